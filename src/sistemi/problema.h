// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A set of blocks of `perBlocco` points out of `punti` such that every
// `su`-subset of the points meets some block in at least `garantiti` points:
// a covering design C(v,k,t) when su = garantiti, a lotto design when su >
// garantiti. Points are 0..punti-1, blocks bit masks.
namespace Sistemi {

struct ProblemaCopertura
{
    int punti = 0;
    int perBlocco = 6;
    int garantiti = 0;
    int su = 0;
};

} // namespace Sistemi
