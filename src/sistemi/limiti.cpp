// SPDX-License-Identifier: GPL-3.0-or-later
#include "sistemi/limiti.h"

#include "sistemi/combinatoria.h"

#include <algorithm>
#include <cmath>

namespace Sistemi {

using namespace Combinatoria;

// Recursive: ceil(v/k · ceil((v-1)/(k-1) · ...)) down to t = 0, with each ceiling taken as (a + k
// - 1) / k. E.g. v=7, k=3, t=2: the inner value is (6·1+1)/2 = 3, then (7·3+2)/3 = 7.
qint64 LimiteSchonheim(int v, int k, int t)
{
    if (t <= 0)
        return 1;
    const qint64 interno = LimiteSchonheim(v - 1, k - 1, t - 1);
    return (qint64(v) * interno + k - 1) / k;
}

namespace {

// The most m-subsets one block meets in t or more points.
double PerBlocco(const ProblemaCopertura &p)
{
    double perBlocco = 0;
    // A block meets an m-subset in exactly j points in C(k,j)·C(v-k,m-j) ways; these are summed
    // for j from t to min(k,m).
    for (int j = p.garantiti; j <= std::min(p.perBlocco, p.su); ++j)
        perBlocco += Cd(p.perBlocco, j) * Cd(p.punti - p.perBlocco, p.su - j);
    return perBlocco;
}

} // namespace

qint64 LimiteInferiore(const ProblemaCopertura &p, qint64 bersagli)
{
    if (bersagli <= 0)
        return 0;
    // The small epsilon keeps floating error from pushing an exact quotient up to the next
    // integer.
    return std::max<qint64>(1, qint64(std::ceil(double(bersagli) / PerBlocco(p) - 1e-9)));
}

qint64 LimiteInferiore(const ProblemaCopertura &p)
{
    if (p.punti <= p.perBlocco)
        return 1;
    const qint64 conteggio = qint64(std::ceil(Cd(p.punti, p.su) / PerBlocco(p) - 1e-9));
    if (p.su == p.garantiti)
        return std::max(conteggio, LimiteSchonheim(p.punti, p.perBlocco, p.garantiti));
    return conteggio;
}

} // namespace Sistemi
