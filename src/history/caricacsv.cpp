#include "history/caricacsv.h"

#include "core/conversioni.h"
#include "core/testo.h"
#include "history/data.h"

#include <QFileInfo>
#include <QLocale>

#include <array>

namespace {

void Aggiungi(QString &log, QStringView riga)
{
    if (!log.isEmpty())
        log.append(u'\n');
    log.append(riga);
}

qint32 Intero(QStringView campo)
{
    return TryStrToInt(campo).value_or(-1);
}

// A line of a megabyte would freeze the memo that shows the log.
void AccodaPerLog(QString &log, QStringView testo)
{
    if (testo.size() <= LunghezzaMassimaRigaLog) {
        log.append(testo);
        return;
    }
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    log.append(testo.first(LunghezzaMassimaRigaLog));
    log.append(QStringLiteral("… (%1 caratteri)").arg(italiano.toString(qlonglong(testo.size()))));
}

void AccodaNumero(QString &log, qsizetype numero)
{
    char16_t cifre[24];
    qsizetype k = std::size(cifre);
    do {
        cifre[--k] = char16_t(u'0' + numero % 10);
        numero /= 10;
    } while (numero > 0);
    log.append(QStringView(cifre + k, std::size(cifre) - k));
}

// The end of the line that starts at inizio: the first CR or LF, or the end.
qsizetype FineRiga(QByteArrayView byte, qsizetype inizio)
{
    const char *dati = byte.data();
    const qsizetype n = byte.size();
    qsizetype i = inizio;
    while (i < n && dati[i] != '\r' && dati[i] != '\n')
        ++i;
    return i;
}

// Past the line break at fine (CR LF counts as one).
qsizetype DopoFineRiga(QByteArrayView byte, qsizetype fine)
{
    if (fine < byte.size() && byte[fine] == '\r' && fine + 1 < byte.size() && byte[fine + 1] == '\n')
        return fine + 2;
    return fine + 1;
}

} // namespace

void CaricaStorico(const QString &FileName, TEstrazioni &estrazioni, QString &log,
                   int annoCorrente)
{
    if (!QFileInfo::exists(FileName)) {
        Aggiungi(log, QStringLiteral("Il file %1 non esiste!").arg(FileName));
        return;
    }
    LeggiStorico(LeggiFile(FileName), estrazioni, log, annoCorrente);
}

// One pass over the bytes, a line at a time, into one reused buffer: no list
// of lines and no string per field, so a million draws load in a blink.
void LeggiStorico(QByteArrayView byte, TEstrazioni &estrazioni, QString &log, int annoCorrente)
{
    if (byte.isEmpty()) {
        Aggiungi(log, u"Il file è vuoto!");
        return;
    }

    qsizetype righe = 0;
    for (const char c : byte)
        righe += c == '\n' || c == '\r';
    log.reserve(log.size() + byte.size() + (righe + 2) * 32);
    estrazioni.reserve(estrazioni.size() + righe + 1);
    Aggiungi(log, u"STORICO COPIABILE");

    QString riga;
    std::array<QStringView, 10> Colonne;
    // Line 0, the header, is never parsed.
    qsizetype inizio = DopoFineRiga(byte, FineRiga(byte, 0));
    for (qsizetype i = 1; inizio < byte.size(); ++i) {
        const qsizetype fine = FineRiga(byte, inizio);
        riga = DecodificaAnsi(byte.sliced(inizio, fine - inizio));
        inizio = DopoFineRiga(byte, fine);

        qsizetype campi = 0;
        qsizetype da = 0;
        for (qsizetype k = 0; k <= riga.size(); ++k) {
            if (k < riga.size() && riga[k] != u';')
                continue;
            if (campi < qsizetype(Colonne.size()))
                Colonne[campi] = QStringView(riga).sliced(da, k - da);
            ++campi;
            da = k + 1;
        }
        if (campi != qsizetype(Colonne.size())) {
            Aggiungi(log, u"Riga ignorata (numero di colonne errato): ");
            AccodaPerLog(log, riga);
            continue;
        }

        const auto LogMessage = [&] {
            log.append(u"Riga ");
            AccodaNumero(log, i);
            log.append(u": ");
            AccodaPerLog(log, riga);
        };
        Aggiungi(log, u"Parsing riga: ");
        LogMessage();
        try {
            const std::optional<QDate> TempDate = TryStrToDate(Colonne[0], annoCorrente);
            if (!TempDate) {
                Aggiungi(log, QStringLiteral("Errore conversione data riga %1: ").arg(i));
                AccodaPerLog(log, Colonne[0]);
                continue;
            }
            TEstrazione Estrazione;
            Estrazione.Data = *TempDate;
            for (int j = 0; j < 6; ++j)
                Estrazione.Numeri[j] = Intero(Colonne[j + 1]);
            Estrazione.Jolly = Intero(Colonne[7]);
            Estrazione.Superstar = Intero(Colonne[8]);
            Estrazione.Concorso = Intero(Colonne[9]);

            bool valida = Estrazione.Jolly >= 0 && Estrazione.Superstar >= 0 && Estrazione.Concorso > 0;
            for (qint32 numero : Estrazione.Numeri)
                valida = valida && numero >= 0;
            if (valida) {
                estrazioni.append(Estrazione);
            } else {
                Aggiungi(log, u"Riga con valori non validi: ");
                LogMessage();
            }
        } catch (const std::exception &errore) {
            Aggiungi(log, QStringLiteral("Errore durante il parsing della riga %1: %2")
                              .arg(i)
                              .arg(QString::fromUtf8(errore.what())));
        }
    }
    Aggiungi(log, QStringLiteral("STORICO Estrazioni caricate: %1").arg(estrazioni.size()));
}
