// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QtGlobal>

#include <atomic>
#include <functional>

// The search for a small set of blocks of k points out of v such that every
// m-subset of the v points meets some block in at least t points: a covering
// design when m = t, a lotto design when m > t. Points are 0..v-1, blocks
// bit masks.
namespace Sistemi {

struct ProblemaCopertura
{
    int v = 0;
    int k = 6;
    int t = 0;
    int m = 0;
};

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

// Schönheim's bound for covering designs C(v,k,t).
qint64 LimiteSchonheim(int v, int k, int t);
// A counting bound valid for every m >= t: the m-subsets divided by the
// most one block can meet in t or more points. For m = t the larger of this
// and Schönheim's.
qint64 LimiteInferiore(const ProblemaCopertura &p);

} // namespace Sistemi
