/*
 * Computes with Boost.Math the chance that six played numbers match exactly k of six drawn from 90
 * (k = 6 gives 1/622614630) and the chi-square upper-tail p-value, which is NaN below one degree
 * and 1 for x ≤ 0.
 */
#include "verification/probabilita_provvisoria.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/special_functions/binomial.hpp>

#include <cmath>

namespace ProbabilitaProvvisoria {

double ProbabilitaCorrispondenze(int k)
{
    if (k < 0 || k > 6)
        return 0.0;
    using boost::math::binomial_coefficient;
    return binomial_coefficient<double>(6, unsigned(k)) * binomial_coefficient<double>(84, unsigned(6 - k))
           / binomial_coefficient<double>(90, 6);
}

double PValoreChiQuadro(double x, int gradi)
{
    if (gradi < 1 || std::isnan(x))
        return std::nan("");
    if (x <= 0)
        return 1.0;
    return boost::math::cdf(boost::math::complement(boost::math::chi_squared(gradi), x));
}

} // namespace ProbabilitaProvvisoria
