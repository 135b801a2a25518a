// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// Wherever the program paints a background of its own, it picks the text's
// colour too, so a dark desktop theme does not put white text on a light fill.
namespace Contrasto {

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double Luminanza(const QColor &colore);
// The ratio of the lighter colour's luminance to the darker's, 1 to 21.
double Rapporto(const QColor &a, const QColor &b);
// Black or white, whichever reads better on sfondo.
QColor TestoSu(const QColor &sfondo);
// The colour wanted for a text, made lighter or darker as little as it takes
// to read at 4.5 to 1 on sfondo.
QColor Leggibile(const QColor &voluto, const QColor &sfondo);

inline constexpr double Minimo = 4.5;

} // namespace Contrasto
