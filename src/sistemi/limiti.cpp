// SPDX-License-Identifier: GPL-3.0-or-later
#include "sistemi/limiti.h"

#include "sistemi/combinatoria.h"

#include <algorithm>
#include <cmath>

namespace Sistemi {

using namespace Combinatoria;

qint64 LimiteSchonheim(int v, int k, int t)
{
    if (t <= 0)
        return 1;
    const qint64 interno = LimiteSchonheim(v - 1, k - 1, t - 1);
    return (qint64(v) * interno + k - 1) / k;
}

qint64 LimiteInferiore(const ProblemaCopertura &p)
{
    if (p.punti <= p.perBlocco)
        return 1;
    double perBlocco = 0;
    for (int j = p.garantiti; j <= std::min(p.perBlocco, p.su); ++j)
        perBlocco += Cd(p.perBlocco, j) * Cd(p.punti - p.perBlocco, p.su - j);
    const qint64 conteggio = qint64(std::ceil(Cd(p.punti, p.su) / perBlocco - 1e-9));
    if (p.su == p.garantiti)
        return std::max(conteggio, LimiteSchonheim(p.punti, p.perBlocco, p.garantiti));
    return conteggio;
}

} // namespace Sistemi
