// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/casuale.h"

#include "core/gioco.h"

#include <chrono>

qint32 TCasuale::Random(qint32 n)
{
    RandSeed = RandSeed * 134775813u + 1u;
    // The high end of the product: the low bits of this generator are poor.
    const quint64 prodotto = quint64(RandSeed) * quint64(quint32(n));
    // The state is below 2^32, so the top 32 bits of state times n fall in 0..n-1. For example, a
    // state of 2^31 with n of 100 gives 50.
    return qint32(prodotto >> 32);
}

void TCasuale::Randomize()
{
    const auto orologio = std::chrono::steady_clock::now().time_since_epoch();
    const auto c = quint64(std::chrono::duration_cast<std::chrono::nanoseconds>(orologio).count());
    // This draw also advances the state, but the line below replaces the state.
    const auto a = quint32(Random(2147483647));
    RandSeed = quint32(c) ^ quint32(c >> 32) ^ a;
}

TCasuale &CasualeCondiviso()
{
    static TCasuale condiviso;
    return condiviso;
}

// The function-local static is built on the first call, so this reference is bound correctly
// whatever order the globals are initialized in.
quint32 &RandSeed = CasualeCondiviso().RandSeed;

qint32 Random(qint32 n)
{
    return CasualeCondiviso().Random(n);
}

void Randomize()
{
    CasualeCondiviso().Randomize();
}

qint32 CandidatoIrrazionale(TCasuale &casuale)
{
    // A draw of 0 gives 24 % NumeroMassimo + 1, which is 25 whenever NumeroMassimo exceeds 24.
    return ((casuale.Random(NumeroMassimo) + 1) * 7 + 17) % NumeroMassimo + 1;
}

qint32 CandidatoPariDispari(qsizetype giaScelti, TCasuale &casuale)
{
    constexpr int Meta = NumeroMassimo / 2;
    // With Meta as half of NumeroMassimo, the first branch gives even numbers 2..2*Meta and the
    // second gives odd numbers 1..2*Meta-1.
    return giaScelti < NumeriPerGiocata / 2 ? (casuale.Random(Meta) + 1) * 2 : casuale.Random(Meta) * 2 + 1;
}
