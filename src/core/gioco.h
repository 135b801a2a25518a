// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The game's shape, named once: every draw and play holds NumeriPerGiocata
// distinct numbers out of 1..NumeroMassimo.
inline constexpr int NumeroMassimo = 90;
inline constexpr int NumeriPerGiocata = 6;

// Tables indexed by a number or a position from 1, cell 0 unused.
inline constexpr int CelleNumeri = NumeroMassimo + 1;
inline constexpr int CellePosizioni = NumeriPerGiocata + 1;
