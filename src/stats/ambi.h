// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/estrazione.h"
#include "stats/report.h"

#include <QStringList>

namespace Statistiche {

// "Coppia (%d, %d) - Frequenza %d" for every pair of the six main numbers
// drawn together at least once: falling count, then rising first and second
// number (at most 4,005 lines). A number outside 1..90 raises
// "Range check error".
QStringList AmbiFrequenti(const TEstrazioni &estrazioni);
// The same report as its figures: first, second, count.
ValoriReport ValoriAmbi(const TEstrazioni &estrazioni);

} // namespace Statistiche
