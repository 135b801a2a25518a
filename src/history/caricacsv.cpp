#include "history/caricacsv.h"

#include "core/conversioni.h"
#include "core/testo.h"
#include "history/data.h"

#include <QFileInfo>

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

} // namespace

void CaricaStorico(const QString &FileName, TEstrazioni &estrazioni, QString &log,
                   int annoCorrente)
{
    if (!QFileInfo::exists(FileName)) {
        Aggiungi(log, QStringLiteral("Il file %1 non esiste!").arg(FileName));
        return;
    }
    const QString testo = DecodificaAnsi(LeggiFile(FileName));
    const QStringList FileLines = DividiRighe(testo);
    if (FileLines.isEmpty()) {
        Aggiungi(log, QStringLiteral("Il file è vuoto!"));
        return;
    }

    log.reserve(log.size() + testo.size() + FileLines.size() * 32);
    Aggiungi(log, u"STORICO COPIABILE");
    for (qsizetype i = 1; i < FileLines.size(); ++i) {
        const QString &riga = FileLines.at(i);
        const QList<QStringView> Colonne = QStringView(riga).split(u';');
        if (Colonne.size() != 10) {
            Aggiungi(log, u"Riga ignorata (numero di colonne errato): ");
            log.append(riga);
            continue;
        }
        const QString LogMessage = QStringLiteral("Riga ") + QString::number(i) + QStringLiteral(": ") + riga;
        Aggiungi(log, u"Parsing riga: ");
        log.append(LogMessage);
        try {
            const std::optional<QDate> TempDate = TryStrToDate(Colonne[0], annoCorrente);
            if (!TempDate) {
                Aggiungi(log, QStringLiteral("Errore conversione data riga %1: ").arg(i));
                log.append(Colonne[0]);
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
                log.append(LogMessage);
            }
        } catch (const std::exception &errore) {
            Aggiungi(log, QStringLiteral("Errore durante il parsing della riga %1: %2")
                              .arg(i)
                              .arg(QString::fromUtf8(errore.what())));
        }
    }
    Aggiungi(log, QStringLiteral("STORICO Estrazioni caricate: %1").arg(estrazioni.size()));
}
