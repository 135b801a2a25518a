// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/probabilita.h"
#include "core/gioco.h"

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/normal.hpp>

#include <cmath>

namespace Probabilita {

double ProbabilitaCorrispondenze(int k)
{
    // Outside 0..6 the chance is 0, and Boost is never asked.
    if (k < 0 || k > NumeriPerGiocata)
        return 0.0;
    // Six "good" numbers among 90, six taken.
    const boost::math::hypergeometric_distribution<double> distribuzione(NumeriPerGiocata, NumeriPerGiocata,
                                                                          NumeroMassimo);
    return boost::math::pdf(distribuzione, static_cast<unsigned>(k));
}

double PValoreChiQuadro(double statistica, int gradiLiberta)
{
    return PValoreChiQuadro(statistica, static_cast<double>(gradiLiberta));
}

double QuantileNormale(double q)
{
    return boost::math::quantile(boost::math::normal_distribution<double>(), q);
}

double PValoreChiQuadro(double statistica, double gradiLiberta)
{
    // The negated test also sends NaN, along with zero and negative values, to 1.
    if (!(statistica > 0.0))
        return 1.0;
    // An infinite statistic gives 0 directly, without calling Boost.
    if (std::isinf(statistica))
        return 0.0;
    const boost::math::chi_squared_distribution<double> distribuzione(gradiLiberta);
    return boost::math::cdf(boost::math::complement(distribuzione, statistica));
}

double CdfBinomiale(qint64 prove, double p, qint64 k)
{
    // Beyond the support the answer is certain, so Boost only sees k from 0 to prove − 1.
    if (k < 0)
        return 0.0;
    if (k >= prove)
        return 1.0;
    const boost::math::binomial_distribution<double> distribuzione(static_cast<double>(prove), p);
    return boost::math::cdf(distribuzione, static_cast<double>(k));
}

qint64 QuantileBinomiale(qint64 prove, double p, double q)
{
    if (prove <= 0)
        return 0;
    // Boost's discrete quantile lands on or next to the answer; the walk
    // below makes it exactly the smallest k whose cdf reaches q.
    using Politica = boost::math::policies::policy<
        boost::math::policies::discrete_quantile<boost::math::policies::integer_round_up>>;
    const boost::math::binomial_distribution<double, Politica> distribuzione(static_cast<double>(prove), p);
    // Example: 10 trials, p 0.5, q 0.025. P(X ≤ 1) = 11/1024 ≈ 0.011 and P(X ≤ 2) = 56/1024 ≈
    // 0.055, so the walks settle on 2.
    auto k = static_cast<qint64>(boost::math::quantile(distribuzione, q));
    while (k > 0 && CdfBinomiale(prove, p, k - 1) >= q)
        --k;
    while (k < prove && CdfBinomiale(prove, p, k) < q)
        ++k;
    return k;
}

Banda Banda95(qint64 prove, double p)
{
    Banda banda;
    if (prove <= 0)
        return banda;
    // With 10 trials at 0.5 the band runs from 2 to 8, since P(X ≤ 7) ≈ 0.945 falls short of 0.975
    // and P(X ≤ 8) ≈ 0.989 reaches it.
    banda.minimo = QuantileBinomiale(prove, p, 0.025);
    banda.massimo = QuantileBinomiale(prove, p, 0.975);
    // The band's actual mass P(minimo ≤ X ≤ massimo), at least 0.95 as each tail left out is under
    // 2.5%. For the example, (1013 − 11)/1024 ≈ 0.979.
    banda.copertura = CdfBinomiale(prove, p, banda.massimo) - CdfBinomiale(prove, p, banda.minimo - 1);
    return banda;
}

} // namespace Probabilita
