// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <functional>
#include <vector>

// Covering designs made of whole orbits of a permutation group on the
// points: a block orbit meets every t-subset in the orbits of the t-subsets
// its first block holds, so the design becomes a weighted cover of the
// t-subset orbits by block orbits, far smaller than the cover of the t-subsets
// by blocks. Points are 0..v-1, blocks bit masks.
namespace Sistemi {

// A permutation group given by its generators, each the image of every point.
struct Gruppo
{
    std::vector<std::vector<int>> generatori;
    qint64 ordine = 1; // its order, for the size of the orbit problem
};

// Groups worth a try on v points for blocks of k: rotations of all points or
// of all but a few, several equal cycles rotated together, with the cycles
// also shifted into one another or multiplied by a unit. Those with too many
// or too few block orbits are left out.
std::vector<Gruppo> GruppiCandidati(int v, int k, int t);

struct OpzioniOrbite
{
    quint64 seme = 0;
    // The work allowed, counted in elementary steps so that the same seed
    // gives the same system on any machine.
    qint64 lavoro = 50'000'000;
    // The search also stops after this many moves without a smaller system.
    qint64 mosseSenzaMiglioramento = 200'000;
    // Runs on the same orbits, each with a seed of its own drawn from `seme`
    // and the work above; the smallest result is kept, the first on a tie.
    int corse = 1;
    // Runs after the first start from a greedy cover whose choices are
    // shaken by up to this share, so that they end in other places.
    double scossa = 0.2;
    qint64 limite = 0;          // a known lower bound: the search stops there
    std::function<bool()> fermati = {}; // a cancel or the end of the budget
};

// The smallest system of whole G-orbits found: a greedy cover of the orbits,
// then a weighted tabu search swapping orbits within a total size one below
// the best so far. Empty when the problem is too large or there is none.
std::vector<quint64> CoperturaPerOrbite(int v, int k, int t, const Gruppo &gruppo, const OpzioniOrbite &opzioni);

} // namespace Sistemi
