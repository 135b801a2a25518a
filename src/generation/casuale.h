// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// A random source: a linear congruential generator of one 32-bit state.
class TCasuale
{
public:
    constexpr explicit TCasuale(quint32 seme = 0) : RandSeed(seme) {}

    // A value in 0..n-1 (0 when n is 0), from the high 32 bits of the product
    // of the new state and n; every call advances the state by one step.
    qint32 Random(qint32 n);
    // Reseeds from a monotonic high-resolution clock.
    void Randomize();

    quint32 RandSeed;
};

// The one source the window's generators share, used only on the interface
// thread. Work that must leave it alone (the backtest) has sources of its own.
TCasuale &CasualeCondiviso();
// The shared source's state: tests read and set it to replay a run.
extern quint32 &RandSeed;
qint32 Random(qint32 n);
void Randomize();

// The candidates that the simulator and the combined generator share.
// The irrational formula: 7 and 90 share no factor, so it permutes 1..90.
qint32 CandidatoIrrazionale(TCasuale &casuale = CasualeCondiviso());
// Even numbers 2..90 for the first three places of a play, odd 1..89 after.
qint32 CandidatoPariDispari(qsizetype giaScelti, TCasuale &casuale = CasualeCondiviso());
