// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/impostazioni.h"

#include <QSettings>

#include <memory>

namespace {

QString Valore(const char *variabile, const QSettings &file, const QString &chiave,
               const QString &predefinito = {})
{
    const QString ambiente = qEnvironmentVariable(variabile);
    if (!ambiente.isEmpty())
        return ambiente;
    return file.value(chiave, predefinito).toString();
}

} // namespace

Impostazioni LeggiImpostazioni()
{
    const std::unique_ptr<const QSettings> impostazioni(NuovoFileImpostazioni());
    const QSettings &file = *impostazioni;
    Impostazioni i;
    i.IndirizzoPaginaEstrazioni =
        Valore("GRANSORTE_PAGINA_ESTRAZIONI", file, QStringLiteral("IndirizzoPaginaEstrazioni"),
               QStringLiteral("https://www.gransorte.it/estrazioni"));
    i.APIKey = qEnvironmentVariable("GRANSORTE_API_KEY");
    if (i.APIKey.isEmpty())
        i.APIKey = Valore("OPENAI_API_KEY", file, QStringLiteral("APIKey"));
    i.APIBaseURL = Valore("GRANSORTE_API_BASE_URL", file, QStringLiteral("APIBaseURL"),
                          QStringLiteral("https://api.openai.com"));
    i.CertificatiCA = Valore("GRANSORTE_CA_CERTIFICATES", file, QStringLiteral("CertificatiCA"));
    bool ok = false;
    const int limite = Valore("GRANSORTE_TIMEOUT_MS", file, QStringLiteral("TempoLimiteMs")).toInt(&ok);
    if (ok && limite > 0)
        i.TempoLimiteMs = limite;
    const int massimo = Valore("GRANSORTE_DEADLINE_MS", file, QStringLiteral("TempoMassimoMs")).toInt(&ok);
    if (ok && massimo > 0)
        i.TempoMassimoMs = massimo;
    const qint64 prezzo = Valore("GRANSORTE_PREZZO_COLONNA", file, QStringLiteral("PrezzoColonnaCentesimi")).toLongLong(&ok);
    if (ok && prezzo >= 0)
        i.PrezzoColonnaCentesimi = prezzo;
    const qint64 superstar =
        Valore("GRANSORTE_PREZZO_SUPERSTAR", file, QStringLiteral("PrezzoSuperstarCentesimi")).toLongLong(&ok);
    if (ok && superstar >= 0)
        i.PrezzoSuperstarCentesimi = superstar;
    const QString seme = qEnvironmentVariable("GRANSORTE_SEED").trimmed();
    if (!seme.isEmpty()) {
        const qulonglong valore = seme.toULongLong(&ok, 0);
        if (ok && valore <= 0xFFFFFFFFull)
            i.Seme = quint32(valore);
    }
    return i;
}

QSettings *NuovoFileImpostazioni(QObject *genitore)
{
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Gransorte"),
                         QStringLiteral("Gransorte"), genitore);
}
