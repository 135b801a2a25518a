// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class QChart;
class QStackedBarSeries;

// One bar of a chart of counts against chance: at x, what was seen, what a
// fair draw gives on average, and the band that holds 95% of its counts.
struct BarraConBanda
{
    int x = 0;
    double osservato = 0;
    double atteso = 0;
    double minimo = 0;
    double massimo = 0;
    bool fuori = false; // drawn red
};

struct TestiGrafico
{
    QString titolo;
    QString asseX;
    QString asseY;
    QString barre;
    QString fuori;
    QString banda;
    QString atteso;
    int passoX = 10; // between the labels of the x axis
};

// Fills grafico anew: the bars (bar i stands at x = i, those before the
// first x empty and out of the axis range, so that the axis reads the
// values themselves), the band as a shaded area a step per bar, the
// expected counts as a dashed line. The bars, for their hover signal.
QStackedBarSeries *DisegnaBarreConBanda(QChart *grafico, const QList<BarraConBanda> &barre, const TestiGrafico &testi);
