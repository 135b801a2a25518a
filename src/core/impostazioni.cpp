// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/impostazioni.h"

#include "core/conversioni.h"

#include <QLocale>
#include <QSettings>
#include <QStringList>

#include <memory>

namespace {

// A non-empty environment variable wins. An empty one counts as unset, so the file's value is
// used, or predefinito when the key is missing.
QString Valore(const char *variabile, const QSettings &file, const QString &chiave,
               const QString &predefinito = {})
{
    const QString ambiente = qEnvironmentVariable(variabile);
    if (!ambiente.isEmpty())
        return ambiente;
    return file.value(chiave, predefinito).toString();
}

// A price in cents from the environment variable or the settings' key; the
// message when it is set but no whole number from minimo to the most.
std::optional<QString> LeggiPrezzo(const char *variabile, const QSettings &file, const QString &chiave,
                                   qint64 minimo, qint64 &prezzo)
{
    // Uses the same precedence as Valore. fonte records where the text came from, so the message
    // can name the variable or the file's key.
    QString testo = qEnvironmentVariable(variabile);
    QString fonte = QString::fromLatin1(variabile);
    if (testo.isEmpty()) {
        // When neither source is set, prezzo keeps its default and no message is returned.
        if (!file.contains(chiave))
            return std::nullopt;
        testo = file.value(chiave).toString();
        fonte = QStringLiteral("%1 (file delle impostazioni)").arg(chiave);
    }
    const QString cifre = testo.trimmed();
    // At most nine digits keeps toLongLong far inside qint64. A sign, a comma or an inner blank
    // makes valore -1, which fails against any minimo of 0 or more. For example, " 150 " gives
    // 150, while "1,50" gives a message.
    bool soloCifre = !cifre.isEmpty() && cifre.size() <= 9;
    for (const QChar c : cifre)
        soloCifre = soloCifre && c >= u'0' && c <= u'9';
    const qint64 valore = soloCifre ? cifre.toLongLong() : -1;
    if (valore < minimo || valore > MassimoPrezzoCentesimi)
        return QStringLiteral("%1 vale «%2»: il prezzo va dato in centesimi di euro, un numero intero da %3 a %4.")
            .arg(fonte, testo, QString::number(minimo), QLocale(QLocale::Italian).toString(MassimoPrezzoCentesimi));
    // prezzo is written only when the value is accepted, so a refused one leaves the field as it
    // was.
    prezzo = valore;
    return std::nullopt;
}

void LeggiServizioAI(const QSettings &file, Impostazioni &i)
{
    // The first variable in this order that holds a non-empty key wins. Its origin and name are
    // kept for the window.
    for (const char *variabile : {"GRANSORTE_API_KEY", "OPENAI_API_KEY"}) {
        i.APIKey = qEnvironmentVariable(variabile);
        if (!i.APIKey.isEmpty()) {
            i.origineChiave = Impostazioni::OrigineChiave::Ambiente;
            i.variabileChiave = QLatin1String(variabile);
            break;
        }
    }
    // The file's key is read only when no variable gave one.
    if (i.APIKey.isEmpty()) {
        i.APIKey = file.value(QStringLiteral("APIKey")).toString();
        if (!i.APIKey.isEmpty())
            i.origineChiave = Impostazioni::OrigineChiave::File;
    }
    // These flags are worked out apart from Valore, because Valore does not say where its result
    // came from.
    i.indirizzoDaAmbiente = !qEnvironmentVariable("GRANSORTE_API_BASE_URL").isEmpty();
    i.APIBaseURL = Valore("GRANSORTE_API_BASE_URL", file, QStringLiteral("APIBaseURL"),
                          QStringLiteral("https://api.openai.com"));
    i.modelloDaAmbiente = !qEnvironmentVariable("GRANSORTE_API_MODEL").isEmpty();
    i.Modello = Valore("GRANSORTE_API_MODEL", file, QStringLiteral("Modello"), QStringLiteral("gpt-3.5-turbo"));
}

// sync writes the pending changes. status() then reports whether that write failed, and a failure
// becomes a sentence that names the file.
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
    // The QSettings is made without a parent, so the unique_ptr deletes it on return.
    const std::unique_ptr<const QSettings> impostazioni(NuovoFileImpostazioni());
    const QSettings &file = *impostazioni;
    Impostazioni i;
    i.IndirizzoPaginaEstrazioni =
        Valore("GRANSORTE_PAGINA_ESTRAZIONI", file, QStringLiteral("IndirizzoPaginaEstrazioni"),
               QStringLiteral("https://www.gransorte.it/estrazioni"));
    LeggiServizioAI(file, i);
    i.CertificatiCA = Valore("GRANSORTE_CA_CERTIFICATES", file, QStringLiteral("CertificatiCA"));
    bool ok = false;
    // A value that is not a number, or is zero or less, keeps the default. ok is reset by the
    // second toInt call before it is read again.
    const int limite = Valore("GRANSORTE_TIMEOUT_MS", file, QStringLiteral("TempoLimiteMs")).toInt(&ok);
    if (ok && limite > 0)
        i.TempoLimiteMs = limite;
    const int massimo = Valore("GRANSORTE_DEADLINE_MS", file, QStringLiteral("TempoMassimoMs")).toInt(&ok);
    if (ok && massimo > 0)
        i.TempoMassimoMs = massimo;
    // Both prices are checked even when the first fails, so the joined message can name both at
    // once.
    QStringList rifiutati;
    if (const auto errore = LeggiPrezzo("GRANSORTE_PREZZO_COLONNA", file, QStringLiteral("PrezzoColonnaCentesimi"), 1,
                                        i.PrezzoColonnaCentesimi))
        rifiutati.append(*errore);
    if (const auto errore = LeggiPrezzo("GRANSORTE_PREZZO_SUPERSTAR", file,
                                        QStringLiteral("PrezzoSuperstarCentesimi"), 0, i.PrezzoSuperstarCentesimi))
        rifiutati.append(*errore);
    i.PrezziRifiutati = rifiutati.join(u' ');
    const QString seme = qEnvironmentVariable("GRANSORTE_SEED");
    // A seed that is blank or only spaces counts as unset. A refused one is quoted in the message
    // exactly as given, spaces included.
    if (!seme.trimmed().isEmpty()) {
        i.Seme = LeggiSeme(seme);
        if (!i.Seme)
            i.SemeRifiutato = QStringLiteral("GRANSORTE_SEED vale «%1»: il seme è un numero decimale da 0 a "
                                             "4294967295.")
                                  .arg(seme);
    }
    return i;
}

QSettings *NuovoFileImpostazioni(QObject *genitore)
{
    // The format is native, the scope is the user's, and the organization and application names
    // are both "Gransorte". genitore, when given, owns the object, and otherwise the caller
    // deletes it.
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Gransorte"),
                         QStringLiteral("Gransorte"), genitore);
}

Esito<void> SalvaServizioAI(const QString &indirizzo, const QString &modello)
{
    const std::unique_ptr<QSettings> file(NuovoFileImpostazioni());
    // setValue only stages the change. Salvate's sync writes it and reports a failure.
    file->setValue(QStringLiteral("APIBaseURL"), indirizzo);
    file->setValue(QStringLiteral("Modello"), modello);
    return Salvate(*file);
}

Esito<void> TogliChiaveDalFile()
{
    const std::unique_ptr<QSettings> file(NuovoFileImpostazioni());
    // When the file holds no key, nothing is written and the call succeeds.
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
