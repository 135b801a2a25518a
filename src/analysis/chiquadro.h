// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QtGlobal>

#include <span>

// A class of a chi-square test over counts of whole values: the values from
// Da to A, both included, pooled.
struct ClasseChiQuadro
{
    int Da = 0;
    int A = 0;
    qint64 Osservati = 0;
    double Attesi = 0;
};

// Adjacent values pooled so that every class expects at least 5: from each
// tail toward the most expected value, the class of that value taking what
// is left on either side (and its smaller neighbour when still short of 5).
// osservati[i] and attesi[i] belong to the value primoValore + i; the
// classes come in rising order of value.
QList<ClasseChiQuadro> RaggruppaClassi(std::span<const qint64> osservati, std::span<const double> attesi,
                                       int primoValore = 0);

// Pearson's statistic over classes, its degrees of freedom (classes − 1)
// and its p-value; not computable with fewer than two classes.
struct ChiQuadroClassi
{
    bool calcolabile = false;
    double statistica = 0;
    int gradiLiberta = 0;
    double pValore = 1;
};
ChiQuadroClassi CalcolaChiQuadro(const QList<ClasseChiQuadro> &classi);
