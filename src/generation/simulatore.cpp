// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/simulatore.h"

#include "core/conversioni.h"
#include "generation/casuale.h"
#include "generation/listainteri.h"

#include <functional>

namespace {

// Scans row p of NumeriPerPosizione, entries 1 to ContatoriPosizione[p], and returns true at the
// first number not yet in the play; a count of 0 gives false. The per-position redraw loop in
// CostruisciGiocate only ends on a new number, so it must not start without one: a row holding
// only 7 and 12 against a play already holding 7 and 12 returns false.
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
    // Any text for which TryStrToInt gives no value, such as an empty or non-numeric one, becomes
    // 10; a zero or negative count makes CostruisciGiocate build no play at all.
    return TryStrToInt(testo).value_or(10);
}

namespace {

// One run's plays from the tables, as "Simula" makes them: each completed play
// goes to `giocata` sorted, the per-position steps to `registro` when given.
// Returns why the run stopped early, or nothing.
QString CostruisciGiocate(const TabelleGeneratore &t, bool storicoVuoto, Strategia strategia, qint32 giocate,
                          TCasuale &casuale, QStringList *registro,
                          const std::function<void(qint32, const TListaInteri &)> &giocata)
{
    // The per-position pools are judged only by whether the history is empty; GiocateSimulate
    // passes false here, so its tables must come from a non-empty history.
    if (strategia == Strategia::PerPosizione && storicoVuoto)
        return QStringLiteral("Non ci sono abbastanza dati per generare numeri per posizione.");
    // Without six distinct numbers in the pool a play could never be completed.
    if (strategia == Strategia::Frequenti && t.FrequenteIndex < NumeriPerGiocata)
        return QStringLiteral("Numeri frequenti insufficienti: per una giocata ne servono 6 diversi, "
                              "nelle estrazioni recenti ce ne sono %1.")
            .arg(t.FrequenteIndex);
    if (strategia == Strategia::Ritardatari && t.RitardatarioIndex < NumeriPerGiocata)
        return QStringLiteral("Numeri ritardatari insufficienti: per una giocata ne servono 6 diversi, "
                              "nelle estrazioni recenti ce ne sono %1.")
            .arg(t.RitardatarioIndex);

    // One list serves every play and is cleared at the start of each; its Count is what Candidato
    // receives as giaScelti.
    TListaInteri NumeriSelezionati;
    for (qint32 i = 1; i <= giocate; ++i) {
        NumeriSelezionati.Clear();
        if (strategia == Strategia::PerPosizione) {
            // At each position the play already holds p - 1 numbers, so DaPosizione draws from row
            // p: at p = 3 it holds two numbers and reads row 3.
            for (int p = 1; p <= NumeriPerGiocata; ++p) {
                if (registro)
                    registro->append(QStringLiteral("Posizione %1 - ContatoriPosizione: %2")
                                         .arg(p)
                                         .arg(t.ContatoriPosizione[p]));
                // Stopping here keeps the plays already passed to giocata and makes none after;
                // the message names both the position and the play.
                if (!RigaHaNumeroNuovo(t, p, NumeriSelezionati))
                    return QStringLiteral("Numeri per posizione insufficienti: per la posizione %1 "
                                          "della giocata %2 le estrazioni recenti offrono solo "
                                          "numeri già scelti.")
                        .arg(p)
                        .arg(i);
                qint32 Num;
                // Redraws until the number is new; every draw is logged, rejected duplicates
                // included.
                do {
                    Num = Candidato(t, Strategia::PerPosizione, NumeriSelezionati.Count(), casuale);
                    if (registro)
                        registro->append(QStringLiteral("Numero selezionato per posizione %1: %2").arg(p).arg(Num));
                } while (NumeriSelezionati.IndexOf(Num) != -1);
                NumeriSelezionati.Add(Num);
                if (registro)
                    registro->append(QStringLiteral("Numero aggiunto alla giocata: %1").arg(Num));
            }
        } else {
            while (NumeriSelezionati.Count() < NumeriPerGiocata)
                NumeriSelezionati.AggiungiSeAssente(Candidato(t, strategia, NumeriSelezionati.Count(), casuale));
        }
        // Sorting before the callback hands the play over in ascending order, so the order of
        // positions is not kept.
        NumeriSelezionati.Sort();
        giocata(i, NumeriSelezionati);
    }
    return QString();
}

} // namespace

EsitoSimulazione Simula(const TEstrazioni &estrazioni, Strategia strategia, qint32 giocate, TCasuale &casuale)
{
    EsitoSimulazione esito;
    esito.Messaggio = CostruisciGiocate(
        CalcolaTabelle(estrazioni), estrazioni.isEmpty(), strategia, giocate, casuale, &esito.Registro,
        [&](qint32 i, const TListaInteri &numeri) {
            // Giocate and Valori grow together, so entry k of each describes the same play,
            // numbered from 1.
            const GiocataSimulata giocata{i, numeri.Valori()};
            esito.Giocate.append(QStringLiteral("Giocata %1: %2").arg(giocata.progressivo).arg(IntToStrArray(giocata.numeri)));
            esito.Valori.append(giocata);
        });
    return esito;
}

Tabella TabellaGiocate(const QList<GiocataSimulata> &giocate)
{
    Tabella tabella;
    tabella.colonne.append({QStringLiteral("Giocata")});
    // The header is Giocata followed by N1 to N6; each row puts the play's number first, then its
    // numbers as ints.
    for (int n = 1; n <= 6; ++n)
        tabella.colonne.append({QStringLiteral("N%1").arg(n)});
    for (const GiocataSimulata &giocata : giocate) {
        QList<QVariant> riga{int(giocata.progressivo)};
        for (const qint32 numero : giocata.numeri)
            riga.append(int(numero));
        tabella.righe.append(riga);
    }
    return tabella;
}

std::optional<QList<std::array<qint32, 6>>> GiocateSimulate(const TabelleGeneratore &tabelle, Strategia strategia,
                                                            qint32 giocate, TCasuale &casuale)
{
    QList<std::array<qint32, 6>> fatte;
    fatte.reserve(giocate);
    const QString interrotta =
        CostruisciGiocate(tabelle, false, strategia, giocate, casuale, nullptr, [&](qint32, const TListaInteri &numeri) {
            std::array<qint32, 6> sei{};
            for (int k = 0; k < NumeriPerGiocata; ++k)
                sei[size_t(k)] = numeri[k];
            fatte.append(sei);
        });
    // Any early stop drops the plays already made and returns nothing instead.
    if (!interrotta.isEmpty())
        return std::nullopt;
    return fatte;
}
