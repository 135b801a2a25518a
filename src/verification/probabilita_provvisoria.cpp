#include "verification/probabilita_provvisoria.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/special_functions/binomial.hpp>

#include <cmath>

namespace ProbabilitaProvvisoria {

double Ipergeometrica(int popolazione, int successi, int estratti, int k)
{
    if (k < 0 || k > successi || k > estratti || estratti - k > popolazione - successi)
        return 0.0;
    using boost::math::binomial_coefficient;
    return binomial_coefficient<double>(unsigned(successi), unsigned(k))
           * binomial_coefficient<double>(unsigned(popolazione - successi), unsigned(estratti - k))
           / binomial_coefficient<double>(unsigned(popolazione), unsigned(estratti));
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
