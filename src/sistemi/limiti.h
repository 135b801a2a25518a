// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sistemi/problema.h"

#include <QtGlobal>

// Lower bounds on the size of a system: no system of the kind is smaller.
namespace Sistemi {

// Schönheim's bound for covering designs C(v,k,t).
qint64 LimiteSchonheim(int v, int k, int t);
// A counting bound valid for every m >= t: the m-subsets divided by the
// most one block can meet in t or more points. For m = t the larger of this
// and Schönheim's.
qint64 LimiteInferiore(const ProblemaCopertura &p);
// The counting bound when only `bersagli` of the m-subsets are to be met.
qint64 LimiteInferiore(const ProblemaCopertura &p, qint64 bersagli);

} // namespace Sistemi
