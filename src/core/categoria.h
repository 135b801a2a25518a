// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

// The prize categories of one column against one draw, lowest first: two to
// six numbers matched, with the five whose sixth number is the Jolly between
// the five and the six; then the SuperStar, won beside any of them on a
// number drawn apart. Nessuna is fewer than two numbers; AlmenoUna is any
// category from punti 2 to punti 6, the last row of a system's odds.
enum class Categoria { Nessuna, Punti2, Punti3, Punti4, Punti5, Punti5Piu1, Punti6, Superstar, AlmenoUna };
inline constexpr int NumeroCategorie = 9;

// The categories the numbers matched give, in their order.
inline constexpr std::array CategoriePunti{Categoria::Punti2, Categoria::Punti3,     Categoria::Punti4,
                                           Categoria::Punti5, Categoria::Punti5Piu1, Categoria::Punti6};

// "punti 2" … "punti 5", "punti 5+1", "punti 6", "SuperStar", "almeno una
// vincita"; empty for Nessuna. Tables, csv and json keys are made from them.
QString TestoCategoria(Categoria categoria);
