// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sistemi/arresto.h"
#include "sistemi/limiti.h"
#include "sistemi/problema.h"

#include <QList>
#include <QtGlobal>

#include <functional>
#include <optional>

// The search for a small system of blocks for a ProblemaCopertura.
namespace Sistemi {

// How far the search is: the smallest system found so far and the share of
// the work done.
struct Avanzamento
{
    qint64 migliore = 0;
    double frazione = 0.0;
};

struct OpzioniRicerca
{
    quint64 seme = 0;
    // The work of the two closing runs, each, in m-subsets looked up, and of
    // each short run of the orbit start: counted, not timed, so that the same
    // problem and seed give the same system on any machine. 0: no bound.
    qint64 lavoro = 0;
    qint64 lavoroOrbite = 2'000'000;
    // The closing runs also stop after this many moves without a smaller system.
    qint64 mosseSenzaMiglioramento = 30'000'000;
    // A cancel, and a deadline that only a machine far slower or busier than
    // the work is sized for reaches: a search it cuts short may differ.
    Arresto arresto;
    // Which blocks the system may use (all when unset), and a block of them
    // holding the given points, when there is one: the conditions of a
    // conditioned system. m-subsets no such block can meet are left out.
    std::function<bool(quint64 blocco)> ammesso = {};
    std::function<std::optional<quint64>(quint64 parziale)> completa = {};
    std::function<void(const Avanzamento &)> progresso = {};
};

struct EsitoRicerca
{
    QList<quint64> blocchi;  // the smallest complete system found
    qint64 greedy = 0;       // the size of the greedy start
    // False when the greedy start was stopped by the deadline or a cancel
    // and completed at once with plainer blocks: then `greedy` is no plain
    // greedy cover and no local search followed.
    bool greedyCompleto = true;
    // The result is a known design (Steiner's S(3,6,22)), smaller than the greedy start.
    bool costruzioneNota = false;
    // The m-subsets no allowed block meets in t points: none without conditions.
    qint64 esenti = 0;
    qint64 limiteInferiore = 0; // for the m-subsets some allowed block can meet
    qint64 mosse = 0;
    qint64 lavoro = 0;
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
// complete system is found. The result is complete; it is never larger than
// the greedy start. Cancelling keeps the best complete system. With
// conditions every block is allowed, the greedy start takes allowed blocks
// only and neither known designs nor orbits are tried.
EsitoRicerca CercaCopertura(const ProblemaCopertura &p, const OpzioniRicerca &opzioni);

} // namespace Sistemi
