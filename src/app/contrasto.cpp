// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/contrasto.h"

#include <algorithm>
#include <cmath>

namespace Contrasto {

namespace {

double Lineare(double canale)
{
    return canale <= 0.04045 ? canale / 12.92 : std::pow((canale + 0.055) / 1.055, 2.4);
}

} // namespace

double Luminanza(const QColor &colore)
{
    const QColor rgb = colore.toRgb();
    return 0.2126 * Lineare(rgb.redF()) + 0.7152 * Lineare(rgb.greenF()) + 0.0722 * Lineare(rgb.blueF());
}

double Rapporto(const QColor &a, const QColor &b)
{
    const double la = Luminanza(a);
    const double lb = Luminanza(b);
    // Adding 0.05 to both luminances keeps black from dividing by zero: white against black gives
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TestoSu(const QColor &sfondo)
{
    const QColor nero(Qt::black);
    const QColor bianco(Qt::white);
    return Rapporto(sfondo, nero) >= Rapporto(sfondo, bianco) ? nero : bianco;
}

QColor Leggibile(const QColor &voluto, const QColor &sfondo)
{
    const QColor verso = TestoSu(sfondo);
    QColor colore = voluto.toRgb();
    // Each step mixes the original colour a further tenth toward black or white, always starting
    // from voluto. Step 10 is pure black or white, and the last mix is returned even if it is
    // still under Minimo.
    for (int passo = 1; passo <= 10 && Rapporto(colore, sfondo) < Minimo; ++passo) {
        const double t = passo / 10.0;
        const QColor v = voluto.toRgb();
        colore = QColor::fromRgbF(float(v.redF() + (verso.redF() - v.redF()) * t),
                                  float(v.greenF() + (verso.greenF() - v.greenF()) * t),
                                  float(v.blueF() + (verso.blueF() - v.blueF()) * t));
    }
    return colore;
}

} // namespace Contrasto
