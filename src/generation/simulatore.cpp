#include "generation/simulatore.h"

#include "core/conversioni.h"
#include "generation/casuale.h"
#include "generation/listainteri.h"
#include "generation/tabelle.h"

namespace {

bool RigaHaNumeroNuovo(const TabelleGeneratore &t, int p, const TListaInteri &scelti)
{
    for (qint32 k = 1; k <= t.ContatoriPosizione[p]; ++k)
        if (scelti.IndexOf(t.NumeriPerPosizione[p][k]) == -1)
            return true;
    return false;
}

} // namespace

QStringList ElencoStrategie()
{
    return {QStringLiteral("Numeri più frequenti"), QStringLiteral("Numeri casuali"),
            QStringLiteral("Numeri ritardatari"), QStringLiteral("Numeri per posizione"),
            QStringLiteral("Equilibrio Pari/Dispari"), QStringLiteral("Numeri irrazionale")};
}

QString DescrizioneStrategia(qint32 strategia)
{
    switch (strategia) {
    case Strategia::Frequenti:
        return QStringLiteral("Strategia: Numeri più frequenti - Considera i numeri che sono stati estratti più spesso.");
    case Strategia::Casuali:
        return QStringLiteral("Strategia: Numeri casuali - I numeri vengono scelti in modo casuale.");
    case Strategia::Ritardatari:
        return QStringLiteral("Strategia: Numeri ritardatari - I numeri che non sono stati estratti da più tempo sono preferiti.");
    case Strategia::PerPosizione:
        return QStringLiteral("Strategia: Numeri per posizione - I numeri vengono scelti per posizione basandosi sulle ultime estrazioni.");
    case Strategia::PariDispari:
        return QStringLiteral("Strategia: Equilibrio Pari/Dispari - Genera 3 numeri pari e 3 dispari..");
    case Strategia::Irrazionale:
        return QStringLiteral("Strategia: Generazione irrazionale - I numeri vengono generati in modo imprevedibile, senza seguire alcuna logica probabilistica.");
    default:
        return QString();
    }
}

std::optional<QString> DescrizioneSimula(qint32 strategia)
{
    if (strategia == Strategia::PariDispari)
        return QStringLiteral("Strategia: Equilibrio Pari/Dispari - Genera 3 numeri pari e 3 dispari.");
    if (strategia == Strategia::Irrazionale)
        return std::nullopt;
    return DescrizioneStrategia(strategia);
}

qint32 GiocateRichieste(const QString &testo)
{
    return TryStrToInt(testo).value_or(10);
}

EsitoSimulazione Simula(const TEstrazioni &estrazioni, qint32 strategia, qint32 giocate)
{
    EsitoSimulazione esito;
    const TabelleGeneratore t = CalcolaTabelle(estrazioni);

    if (strategia == Strategia::PerPosizione && estrazioni.isEmpty()) {
        esito.Messaggio = QStringLiteral("Non ci sono abbastanza dati per generare numeri per posizione.");
        return esito;
    }
    // Without six distinct numbers in the pool a play could never be completed.
    if (strategia == Strategia::Frequenti && t.FrequenteIndex < 6) {
        esito.Messaggio = QStringLiteral("Numeri frequenti insufficienti: per una giocata ne servono 6 diversi, "
                                         "nelle estrazioni recenti ce ne sono %1.")
                              .arg(t.FrequenteIndex);
        return esito;
    }
    if (strategia == Strategia::Ritardatari && t.RitardatarioIndex < 6) {
        esito.Messaggio = QStringLiteral("Numeri ritardatari insufficienti: per una giocata ne servono 6 diversi, "
                                         "nelle estrazioni recenti ce ne sono %1.")
                              .arg(t.RitardatarioIndex);
        return esito;
    }

    TListaInteri NumeriSelezionati;
    for (qint32 i = 1; i <= giocate; ++i) {
        NumeriSelezionati.Clear();
        if (strategia == Strategia::PerPosizione) {
            for (int p = 1; p <= 6; ++p) {
                esito.Registro.append(QStringLiteral("Posizione %1 - ContatoriPosizione: %2")
                                          .arg(p)
                                          .arg(t.ContatoriPosizione[p]));
                if (!RigaHaNumeroNuovo(t, p, NumeriSelezionati)) {
                    esito.Messaggio = QStringLiteral("Numeri per posizione insufficienti: per la posizione %1 "
                                                     "della giocata %2 le estrazioni recenti offrono solo "
                                                     "numeri già scelti.")
                                          .arg(p)
                                          .arg(i);
                    return esito;
                }
                qint32 Num;
                do {
                    Num = t.NumeriPerPosizione[p][Random(t.ContatoriPosizione[p]) + 1];
                    esito.Registro.append(
                        QStringLiteral("Numero selezionato per posizione %1: %2").arg(p).arg(Num));
                } while (NumeriSelezionati.IndexOf(Num) != -1);
                NumeriSelezionati.Add(Num);
                esito.Registro.append(QStringLiteral("Numero aggiunto alla giocata: %1").arg(Num));
            }
        } else {
            while (NumeriSelezionati.Count() < 6) {
                qint32 Num = 0;
                switch (strategia) {
                case Strategia::Frequenti:
                    Num = t.Frequenti[Random(t.FrequenteIndex) + 1];
                    break;
                case Strategia::Ritardatari:
                    Num = t.Ritardatari[Random(t.RitardatarioIndex) + 1];
                    break;
                case Strategia::PariDispari:
                    Num = CandidatoPariDispari(NumeriSelezionati.Count());
                    break;
                case Strategia::Irrazionale:
                    Num = CandidatoIrrazionale();
                    break;
                default:
                    Num = Random(90) + 1;
                    break;
                }
                NumeriSelezionati.AggiungiSeAssente(Num);
            }
        }
        NumeriSelezionati.Sort();
        esito.Giocate.append(QStringLiteral("Giocata %1: %2").arg(i).arg(IntToStrArray(NumeriSelezionati.Valori())));
    }
    return esito;
}
