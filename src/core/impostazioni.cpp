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

void LeggiServizioAI(const QSettings &file, Impostazioni &i)
{
    for (const char *variabile : {"GRANSORTE_API_KEY", "OPENAI_API_KEY"}) {
        i.APIKey = qEnvironmentVariable(variabile);
        if (!i.APIKey.isEmpty()) {
            i.origineChiave = Impostazioni::OrigineChiave::Ambiente;
            i.variabileChiave = QLatin1String(variabile);
            break;
        }
    }
    if (i.APIKey.isEmpty()) {
        i.APIKey = file.value(QStringLiteral("APIKey")).toString();
        if (!i.APIKey.isEmpty())
            i.origineChiave = Impostazioni::OrigineChiave::File;
    }
    i.indirizzoDaAmbiente = !qEnvironmentVariable("GRANSORTE_API_BASE_URL").isEmpty();
    i.APIBaseURL = Valore("GRANSORTE_API_BASE_URL", file, QStringLiteral("APIBaseURL"),
                          QStringLiteral("https://api.openai.com"));
    i.modelloDaAmbiente = !qEnvironmentVariable("GRANSORTE_API_MODEL").isEmpty();
    i.Modello = Valore("GRANSORTE_API_MODEL", file, QStringLiteral("Modello"), QStringLiteral("gpt-3.5-turbo"));
}

Esito<void> Salvate(QSettings &file)
{
    file.sync();
    if (file.status() != QSettings::NoError)
        return Fallimento{QStringLiteral("Impossibile salvare le impostazioni nel file %1.").arg(file.fileName())};
    return {};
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
    LeggiServizioAI(file, i);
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

Esito<void> SalvaServizioAI(const QString &indirizzo, const QString &modello)
{
    const std::unique_ptr<QSettings> file(NuovoFileImpostazioni());
    file->setValue(QStringLiteral("APIBaseURL"), indirizzo);
    file->setValue(QStringLiteral("Modello"), modello);
    return Salvate(*file);
}

Esito<void> TogliChiaveDalFile()
{
    const std::unique_ptr<QSettings> file(NuovoFileImpostazioni());
    if (!file->contains(QStringLiteral("APIKey")))
        return {};
    file->remove(QStringLiteral("APIKey"));
    return Salvate(*file);
}

QString FileImpostazioni()
{
    const std::unique_ptr<const QSettings> file(NuovoFileImpostazioni());
    return file->fileName();
}
