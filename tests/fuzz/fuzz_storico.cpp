// SPDX-License-Identifier: GPL-3.0-or-later
// The history loader on any bytes, and its integer and date rules on any
// field; its quick reader of the usual line against its general reader, and
// the draws read from a file in blocks against the draws read whole.
#include "righe.h"
#include "verifica.h"

#include "core/conversioni.h"
#include "history/caricacsv.h"
#include "history/caricacsvriferimento.h"
#include "history/logcaricamento.h"
#include "history/data.h"
#include "core/testo.h"

namespace {

constexpr int AnnoCorrente = 2026;

void VerificaIntero(QStringView campo)
{
    const std::optional<qint32> valore = TryStrToInt(campo);
    if (valore)
        VERIFICA(TryStrToInt(QString::number(*valore)) == valore, campo.toString());

    // Decimal text (blanks, a sign, digits) against Qt's own reader; "$",
    // "x" and "0x" are checked by the round trip above.
    qsizetype i = 0;
    while (i < campo.size() && campo[i] == u' ')
        ++i;
    const bool negativo = i < campo.size() && campo[i] == u'-';
    if (i < campo.size() && (campo[i] == u'+' || negativo))
        ++i;
    QStringView cifre = campo.sliced(i);
    if (cifre.isEmpty())
        return;
    for (const QChar c : cifre)
        if (c < u'0' || c > u'9')
            return;
    while (cifre.size() > 1 && cifre.front() == u'0')
        cifre = cifre.sliced(1);
    bool ok = cifre.size() <= 10;
    qint64 atteso = ok ? cifre.toLongLong(&ok) : 0;
    if (negativo)
        atteso = -atteso;
    ok = ok && atteso >= INT32_MIN && atteso <= INT32_MAX;
    VERIFICA(valore.has_value() == ok, campo.toString());
    if (ok)
        VERIFICA(*valore == atteso, campo.toString());
}

void VerificaData(QStringView campo)
{
    const std::optional<QDate> data = TryStrToDate(campo, AnnoCorrente);
    if (!data)
        return;
    VERIFICA(data->isValid() && data->year() >= 1 && data->year() <= 9999, campo.toString());
    // Written back with a four-digit year it reads as the same day.
    const QString scritta = QStringLiteral("%1/%2/%3")
                                .arg(data->day())
                                .arg(data->month())
                                .arg(data->year(), 4, 10, QLatin1Char('0'));
    VERIFICA(TryStrToDate(scritta, AnnoCorrente) == data, campo.toString() + QStringLiteral(" -> ") + scritta);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    const QByteArrayView byte = Byte(dati, dimensione);
    TEstrazioni estrazioni;
    QString log;
    LeggiStorico(byte, estrazioni, log, AnnoCorrente);

    // Every line read by the general reader alone gives the same draws and
    // the same log.
    TEstrazioni generali;
    LogCaricamento logGenerale;
    LeggiStoricoRiferimento(byte.toByteArray(), generali, logGenerale, AnnoCorrente);
    VERIFICA(generali == estrazioni, QStringLiteral("%1 draws, %2 by the general reader")
                                         .arg(estrazioni.size())
                                         .arg(generali.size()));
    VERIFICA(logGenerale.Testo() == log, log);

    // The draws alone, read from a file a block at a time, are the same.
    {
        const QString percorso = FileDiLavoro(QStringLiteral("DatiGransorte.csv"));
        QFile file(percorso);
        VERIFICA(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(byte.data(), byte.size()) == byte.size(),
                 percorso);
        file.close();
        TEstrazioni soloEstrazioni;
        CaricaEstrazioni(percorso, soloEstrazioni, AnnoCorrente);
        VERIFICA(soloEstrazioni == estrazioni, QStringLiteral("%1 draws, %2 from the file alone")
                                                   .arg(estrazioni.size())
                                                   .arg(soloEstrazioni.size()));
    }

    const QStringList righe = DividiRighe(DecodificaAnsi(byte));
    if (righe.isEmpty()) {
        VERIFICA(log == u"Il file è vuoto!", log);
        return 0;
    }
    const QStringList linee = log.split(u'\n');
    VERIFICA(linee.first() == u"STORICO COPIABILE", linee.first());
    VERIFICA(linee.last() == QStringLiteral("STORICO Estrazioni caricate: %1").arg(estrazioni.size()),
             linee.last());
    // One log line per file line, two for a line rejected after parsing.
    const qsizetype dopoIntestazione = righe.size() - 1;
    VERIFICA(linee.size() >= dopoIntestazione + 2 && linee.size() <= 2 * dopoIntestazione + 2,
             QString::number(linee.size()));
    for (const QString &linea : linee)
        VERIFICA(linea.size() <= LunghezzaMassimaRigaLog + 80, QString::number(linea.size()));
    VERIFICA(estrazioni.size() <= dopoIntestazione, QString::number(estrazioni.size()));

    for (const TEstrazione &e : std::as_const(estrazioni)) {
        VERIFICA(e.Data.isValid(), QString());
        for (qint32 n : e.Numeri)
            VERIFICA(n >= 0, QString::number(n));
        VERIFICA(e.Jolly >= 0 && e.Superstar >= 0 && e.Concorso > 0, QString());
    }

    // The field rules on their own, on the first fields of the file.
    int campi = 0;
    for (const QString &riga : righe) {
        for (QStringView campo : QStringView(riga).split(u';')) {
            if (++campi > 64)
                return 0;
            VerificaIntero(campo);
            VerificaData(campo);
        }
    }
    return 0;
}
