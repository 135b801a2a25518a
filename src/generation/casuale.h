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

// The candidates that the simulator and the combined generator share.
// The irrational formula: 7 and 90 share no factor, so it permutes 1..90.
qint32 CandidatoIrrazionale();
// Even numbers 2..90 for the first three places of a play, odd 1..89 after.
qint32 CandidatoPariDispari(qsizetype giaScelti);
