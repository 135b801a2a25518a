// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Distributions shared by the analyses and the strategy checks. Boost.Math
// does the special functions; these only name the questions asked of it.
namespace Probabilita {

// Chance that a play of six numbers matches exactly k of the six drawn out of
// 90: C(6,k)·C(84,6−k)/C(90,6). Zero for k outside 0..6.
double ProbabilitaCorrispondenze(int k);

// Upper tail P(X ≥ statistica) of a chi-square with gradiLiberta degrees of
// freedom (gradiLiberta ≥ 1): the p-value of a goodness-of-fit test.
double PValoreChiQuadro(double statistica, int gradiLiberta);
// The same for degrees of freedom that need not be whole (> 0).
double PValoreChiQuadro(double statistica, double gradiLiberta);

// The q-quantile of the standard normal, 0 < q < 1.
double QuantileNormale(double q);

// Smallest k with P(X ≤ k) ≥ q for X binomial with prove trials and chance p.
qint64 QuantileBinomiale(qint64 prove, double p, double q);

// P(X ≤ k) for the same binomial (0 for k < 0).
double CdfBinomiale(qint64 prove, double p, qint64 k);

// The central band that holds at least 95% of a binomial: from its 2.5%
// quantile to its 97.5% quantile, both included, and how much it holds.
struct Banda
{
    qint64 minimo = 0;
    qint64 massimo = 0;
    double copertura = 1.0;
};
Banda Banda95(qint64 prove, double p);

} // namespace Probabilita
