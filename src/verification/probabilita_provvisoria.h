#pragma once

// Stand-in for the analysis area's probability helpers until they land.
namespace ProbabilitaProvvisoria {

// Chance that a play of six numbers matches exactly k of the six drawn out of
// 90: C(6,k)·C(84,6−k)/C(90,6). Zero for k outside 0..6.
double ProbabilitaCorrispondenze(int k);

// Upper tail of the chi-square distribution: P(X >= x) with `gradi` degrees.
double PValoreChiQuadro(double x, int gradi);

} // namespace ProbabilitaProvvisoria
