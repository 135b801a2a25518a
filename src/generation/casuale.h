#pragma once

#include <QtGlobal>

// The one random source of the process, shared by every generator and used
// only on the interface thread. Tests may read and set RandSeed to replay a run.
extern quint32 RandSeed;

// A value in 0..n-1 (0 when n is 0), from the high 32 bits of the product of
// the new state and n; every call advances the state by one step.
qint32 Random(qint32 n);

// Reseeds from a monotonic high-resolution clock.
void Randomize();
