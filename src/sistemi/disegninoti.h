// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sistemi/problema.h"

#include <QtGlobal>

#include <vector>

// Systems known from their construction, smaller than a search finds.
namespace Sistemi {

// Steiner's S(3,6,22) from the extended binary Golay code: its 759 words of
// weight 8 (the octads) through two fixed coordinates, less those two.
std::vector<quint64> SistemaSteiner22();

// A known system at least as small as the greedy one would be, when there
// is one; empty otherwise. Not yet checked against the problem.
std::vector<quint64> DisegnoNoto(const ProblemaCopertura &p);

} // namespace Sistemi
