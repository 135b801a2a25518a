// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/strumenti/graficobanda.h"

#include <QAreaSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

// The same color is set as fill and as border for each set, so a bar only one or two pixels wide
// still shows one solid color.
const QColor ColoreEntro(70, 110, 190);
const QColor ColoreFuori(205, 40, 40);

} // namespace

QStackedBarSeries *DisegnaBarreConBanda(QChart *grafico, const QList<BarraConBanda> &barre, const TestiGrafico &testi)
{
    // The old series and axes are removed first, so calling this again on the same chart replaces
    // the drawing instead of adding to it.
    grafico->removeAllSeries();
    for (QAbstractAxis *asse : grafico->axes())
        grafico->removeAxis(asse);
    grafico->setTitle(testi.titolo);

    // No border: with hundreds of values a bar is a pixel or two wide.
    auto *entro = new QBarSet(testi.barre);
    auto *esterno = new QBarSet(testi.fuori);
    entro->setColor(ColoreEntro);
    entro->setBorderColor(ColoreEntro);
    esterno->setColor(ColoreFuori);
    esterno->setBorderColor(ColoreFuori);
    // The axis spans the x of the first bar in the list to the x of the last one, so the list is
    // expected in ascending x; an empty list gives the range -0.5 to 0.5.
    const int primo = barre.isEmpty() ? 0 : barre.first().x;
    const int ultimo = barre.isEmpty() ? 0 : barre.last().x;
    // Empty bars fill the categories before the first x, so that bar i stands at x = i; e.g. a
    // first x of 3 adds three zero bars at 0, 1 and 2, left of the axis start at 2.5.
    for (int x = 0; x < primo; ++x) {
        entro->append(0);
        esterno->append(0);
    }
    auto *sotto = new QLineSeries;
    auto *sopra = new QLineSeries;
    auto *atteso = new QLineSeries;
    atteso->setName(testi.atteso);
    // Starting at 1 keeps the y axis from collapsing to 0..0 when there are no bars or every value
    // is zero.
    double massimo = 1;
    for (const BarraConBanda &b : barre) {
        // Each count goes to exactly one of the two stacked sets and the other gets 0, so a bar
        // shows in one color only.
        entro->append(b.fuori ? 0 : b.osservato);
        esterno->append(b.fuori ? b.osservato : 0);
        // Two points per bar, at x - 0.5 and x + 0.5, make the band a flat step across the bar's
        // width; e.g. x = 5 with minimo 2 adds (4.5, 2) and (5.5, 2).
        for (const double x : {b.x - 0.5, b.x + 0.5}) {
            sotto->append(x, b.minimo);
            sopra->append(x, b.massimo);
        }
        atteso->append(b.x, b.atteso);
        massimo = std::max({massimo, b.osservato, b.massimo, b.atteso});
    }
    auto *serieBarre = new QStackedBarSeries;
    serieBarre->append(entro);
    serieBarre->append(esterno);
    serieBarre->setBarWidth(0.8);
    auto *banda = new QAreaSeries(sopra, sotto);
    banda->setName(testi.banda);
    banda->setColor(QColor(60, 170, 90, 60));
    banda->setBorderColor(QColor(60, 170, 90, 140));
    QPen penna(QColor(20, 20, 20));
    penna.setWidthF(1.5);
    penna.setStyle(Qt::DashLine);
    atteso->setPen(penna);
    grafico->addSeries(banda);
    grafico->addSeries(serieBarre);
    grafico->addSeries(atteso);

    auto *asseX = new QValueAxis;
    asseX->setRange(primo - 0.5, ultimo + 0.5);
    asseX->setTickType(QValueAxis::TicksDynamic);
    asseX->setTickAnchor(0);
    asseX->setTickInterval(testi.passoX);
    asseX->setLabelFormat(QStringLiteral("%d"));
    asseX->setTitleText(testi.asseX);
    auto *asseY = new QValueAxis;
    // 8% of headroom over the highest value, which applyNiceNumbers then widens to round ticks.
    asseY->setRange(0, massimo * 1.08);
    asseY->applyNiceNumbers();
    asseY->setLabelFormat(QStringLiteral("%d"));
    asseY->setTitleText(testi.asseY);
    grafico->addAxis(asseX, Qt::AlignBottom);
    grafico->addAxis(asseY, Qt::AlignLeft);
    for (QAbstractSeries *serie : grafico->series()) {
        serie->attachAxis(asseX);
        serie->attachAxis(asseY);
    }
    return serieBarre;
}
