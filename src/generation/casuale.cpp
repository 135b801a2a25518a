#include "generation/casuale.h"

#include <chrono>

quint32 RandSeed = 0;

qint32 Random(qint32 n)
{
    RandSeed = RandSeed * 134775813u + 1u;
    // The high end of the product: the low bits of this generator are poor.
    const quint64 prodotto = quint64(RandSeed) * quint64(quint32(n));
    return qint32(prodotto >> 32);
}

void Randomize()
{
    const auto orologio = std::chrono::steady_clock::now().time_since_epoch();
    const auto c = quint64(std::chrono::duration_cast<std::chrono::nanoseconds>(orologio).count());
    const auto a = quint32(Random(2147483647));
    RandSeed = quint32(c) ^ quint32(c >> 32) ^ a;
}

qint32 CandidatoIrrazionale()
{
    return ((Random(90) + 1) * 7 + 17) % 90 + 1;
}

qint32 CandidatoPariDispari(qsizetype giaScelti)
{
    return giaScelti < 3 ? (Random(45) + 1) * 2 : Random(45) * 2 + 1;
}
