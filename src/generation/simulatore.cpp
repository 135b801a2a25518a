#include "generation/simulatore.h"

#include "core/conversioni.h"
#include "generation/casuale.h"
#include "generation/listainteri.h"

namespace {

bool RigaHaNumeroNuovo(const TabelleGeneratore &t, int p, const TListaInteri &scelti)
{
    for (qint32 k = 1; k <= t.ContatoriPosizione[p]; ++k)
        if (scelti.IndexOf(t.NumeriPerPosizione[p][k]) == -1)
            return true;
    return false;
}

} // namespace

qint32 GiocateRichieste(const QString &testo)
{
    return TryStrToInt(testo).value_or(10);
}

EsitoSimulazione Simula(const TEstrazioni &estrazioni, Strategia strategia, qint32 giocate)
{
    EsitoSimulazione esito;
    const TabelleGeneratore t = CalcolaTabelle(estrazioni);

    if (strategia == Strategia::PerPosizione && estrazioni.isEmpty()) {
        esito.Messaggio = QStringLiteral("Non ci sono abbastanza dati per generare numeri per posizione.");
        return esito;
    }
    // Without six distinct numbers in the pool a play could never be completed.
    if (strategia == Strategia::Frequenti && t.FrequenteIndex < NumeriPerGiocata) {
        esito.Messaggio = QStringLiteral("Numeri frequenti insufficienti: per una giocata ne servono 6 diversi, "
                                         "nelle estrazioni recenti ce ne sono %1.")
                              .arg(t.FrequenteIndex);
        return esito;
    }
    if (strategia == Strategia::Ritardatari && t.RitardatarioIndex < NumeriPerGiocata) {
        esito.Messaggio = QStringLiteral("Numeri ritardatari insufficienti: per una giocata ne servono 6 diversi, "
                                         "nelle estrazioni recenti ce ne sono %1.")
                              .arg(t.RitardatarioIndex);
        return esito;
    }

    TListaInteri NumeriSelezionati;
    for (qint32 i = 1; i <= giocate; ++i) {
        NumeriSelezionati.Clear();
        if (strategia == Strategia::PerPosizione) {
            for (int p = 1; p <= NumeriPerGiocata; ++p) {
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
                    Num = Candidato(t, Strategia::PerPosizione, NumeriSelezionati.Count());
                    esito.Registro.append(
                        QStringLiteral("Numero selezionato per posizione %1: %2").arg(p).arg(Num));
                } while (NumeriSelezionati.IndexOf(Num) != -1);
                NumeriSelezionati.Add(Num);
                esito.Registro.append(QStringLiteral("Numero aggiunto alla giocata: %1").arg(Num));
            }
        } else {
            while (NumeriSelezionati.Count() < NumeriPerGiocata)
                NumeriSelezionati.AggiungiSeAssente(Candidato(t, strategia, NumeriSelezionati.Count()));
        }
        NumeriSelezionati.Sort();
        esito.Giocate.append(QStringLiteral("Giocata %1: %2").arg(i).arg(IntToStrArray(NumeriSelezionati.Valori())));
    }
    return esito;
}
