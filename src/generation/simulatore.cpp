#include "generation/simulatore.h"

#include "core/conversioni.h"
#include "generation/casuale.h"
#include "generation/listainteri.h"
#include "generation/tabelle.h"

#include <functional>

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

namespace {

// One run's plays from the tables, as "Simula" makes them: each completed play
// goes to `giocata` sorted, the per-position steps to `registro` when given.
// Returns why the run stopped early, or nothing.
QString CostruisciGiocate(const TabelleGeneratore &t, bool storicoVuoto, qint32 strategia, qint32 giocate,
                          TCasuale &casuale, QStringList *registro,
                          const std::function<void(qint32, const TListaInteri &)> &giocata)
{
    if (strategia == Strategia::PerPosizione && storicoVuoto)
        return QStringLiteral("Non ci sono abbastanza dati per generare numeri per posizione.");
    // Without six distinct numbers in the pool a play could never be completed.
    if (strategia == Strategia::Frequenti && t.FrequenteIndex < 6)
        return QStringLiteral("Numeri frequenti insufficienti: per una giocata ne servono 6 diversi, "
                              "nelle estrazioni recenti ce ne sono %1.")
            .arg(t.FrequenteIndex);
    if (strategia == Strategia::Ritardatari && t.RitardatarioIndex < 6)
        return QStringLiteral("Numeri ritardatari insufficienti: per una giocata ne servono 6 diversi, "
                              "nelle estrazioni recenti ce ne sono %1.")
            .arg(t.RitardatarioIndex);

    TListaInteri NumeriSelezionati;
    for (qint32 i = 1; i <= giocate; ++i) {
        NumeriSelezionati.Clear();
        if (strategia == Strategia::PerPosizione) {
            for (int p = 1; p <= 6; ++p) {
                if (registro)
                    registro->append(QStringLiteral("Posizione %1 - ContatoriPosizione: %2")
                                         .arg(p)
                                         .arg(t.ContatoriPosizione[p]));
                if (!RigaHaNumeroNuovo(t, p, NumeriSelezionati))
                    return QStringLiteral("Numeri per posizione insufficienti: per la posizione %1 "
                                          "della giocata %2 le estrazioni recenti offrono solo "
                                          "numeri già scelti.")
                        .arg(p)
                        .arg(i);
                qint32 Num;
                do {
                    Num = t.NumeriPerPosizione[p][casuale.Random(t.ContatoriPosizione[p]) + 1];
                    if (registro)
                        registro->append(QStringLiteral("Numero selezionato per posizione %1: %2").arg(p).arg(Num));
                } while (NumeriSelezionati.IndexOf(Num) != -1);
                NumeriSelezionati.Add(Num);
                if (registro)
                    registro->append(QStringLiteral("Numero aggiunto alla giocata: %1").arg(Num));
            }
        } else {
            while (NumeriSelezionati.Count() < 6) {
                qint32 Num = 0;
                switch (strategia) {
                case Strategia::Frequenti:
                    Num = t.Frequenti[casuale.Random(t.FrequenteIndex) + 1];
                    break;
                case Strategia::Ritardatari:
                    Num = t.Ritardatari[casuale.Random(t.RitardatarioIndex) + 1];
                    break;
                case Strategia::PariDispari:
                    Num = CandidatoPariDispari(NumeriSelezionati.Count(), casuale);
                    break;
                case Strategia::Irrazionale:
                    Num = CandidatoIrrazionale(casuale);
                    break;
                default:
                    Num = casuale.Random(90) + 1;
                    break;
                }
                NumeriSelezionati.AggiungiSeAssente(Num);
            }
        }
        NumeriSelezionati.Sort();
        giocata(i, NumeriSelezionati);
    }
    return QString();
}

} // namespace

EsitoSimulazione Simula(const TEstrazioni &estrazioni, qint32 strategia, qint32 giocate, TCasuale &casuale)
{
    EsitoSimulazione esito;
    esito.Messaggio = CostruisciGiocate(
        CalcolaTabelle(estrazioni), estrazioni.isEmpty(), strategia, giocate, casuale, &esito.Registro,
        [&](qint32 i, const TListaInteri &numeri) {
            esito.Giocate.append(QStringLiteral("Giocata %1: %2").arg(i).arg(IntToStrArray(numeri.Valori())));
        });
    return esito;
}

std::optional<QList<std::array<qint32, 6>>> GiocateSimulate(const TabelleGeneratore &tabelle, qint32 strategia,
                                                            qint32 giocate, TCasuale &casuale)
{
    QList<std::array<qint32, 6>> fatte;
    fatte.reserve(giocate);
    const QString interrotta =
        CostruisciGiocate(tabelle, false, strategia, giocate, casuale, nullptr, [&](qint32, const TListaInteri &numeri) {
            std::array<qint32, 6> sei{};
            for (int k = 0; k < 6; ++k)
                sei[size_t(k)] = numeri[k];
            fatte.append(sei);
        });
    if (!interrotta.isEmpty())
        return std::nullopt;
    return fatte;
}
