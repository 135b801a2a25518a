// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sistemi/limiti.h"
#include "sistemi/problema.h"

#include <QList>
#include <QtGlobal>

#include <atomic>
#include <functional>

// The search for a small system of blocks for a ProblemaCopertura.
namespace Sistemi {

// How far the search is: the smallest system found so far and the share of
// the time budget used.
struct Avanzamento
{
    qint64 migliore = 0;
    double frazioneTempo = 0.0;
};

struct OpzioniRicerca
{
    quint32 seme = 0;
    qint64 tempoMs = 10000;
    // The search stops by itself after this many moves without a smaller
    // system, so that the same input and seed give the same system whenever
    // the time budget is not reached first.
    qint64 mosseSenzaMiglioramento = 30'000'000;
    std::function<void(const Avanzamento &)> progresso = {};
    const std::atomic<bool> *annulla = nullptr;
};

struct EsitoRicerca
{
    QList<quint64> blocchi;  // the smallest complete system found
    qint64 greedy = 0;       // the size of the greedy start
    // False when the greedy start was stopped by the budget or a cancel and
    // completed at once with plainer blocks: then `greedy` is no plain
    // greedy cover and no local search followed.
    bool greedyCompleto = true;
    // The result is a known design (Steiner's S(3,6,22)), smaller than the greedy start.
    bool costruzioneNota = false;
    qint64 mosse = 0;
    bool fermataPerTempo = false;
    bool annullata = false;
    double secondi = 0.0;
};

// The largest number of m-subsets the search keeps a count for.
inline constexpr quint64 MassimoSottoinsiemi = 4'000'000;
// Whether the search takes the problem (v at most 63, C(v,m) within the limit).
bool RicercaPossibile(const ProblemaCopertura &p);
// The largest v the search takes for this m.
int MassimoPunti(int m);

// A plain greedy cover: each m-subset not yet met, in order, gets a block
// holding its t smallest points, completed point by point with the point
// that meets most m-subsets still unmet (the smallest on a tie).
QList<quint64> CoperturaGreedy(const ProblemaCopertura &p);

// The greedy start (or a known design when it is smaller; for m = t also a
// system made of whole orbits of a group of permutations of the points, the
// smallest over a list of groups, when smaller), then a weighted tabu search
// and simulated annealing, one on each core, one block fewer each time a
// complete system is found. The result is complete; it is never larger than the greedy start.
// Cancelling keeps the best complete system.
EsitoRicerca CercaCopertura(const ProblemaCopertura &p, const OpzioniRicerca &opzioni);

} // namespace Sistemi
