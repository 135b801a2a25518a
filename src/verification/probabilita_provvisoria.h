#pragma once

// Stand-in for the analysis area's probability helpers until they land.
namespace ProbabilitaProvvisoria {

// P(k successes in `estratti` draws without replacement from `popolazione`
// items of which `successi` are successes).
double Ipergeometrica(int popolazione, int successi, int estratti, int k);

// Upper tail of the chi-square distribution: P(X >= x) with `gradi` degrees.
double PValoreChiQuadro(double x, int gradi);

} // namespace ProbabilitaProvvisoria
