// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/chiquadro.h"
#include "analysis/probabilita.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr double MinimoAtteso = 5;

} // namespace

QList<ClasseChiQuadro> RaggruppaClassi(std::span<const qint64> osservati, std::span<const double> attesi,
                                       int primoValore)
{
    // Only positions present in both spans are used, so longer tails are ignored.
    const auto quanti = static_cast<int>(std::min(osservati.size(), attesi.size()));
    if (quanti == 0)
        return {};
    // max_element gives the first of several equal maxima, so the leftmost most-expected value is
    // the centre.
    const int moda = static_cast<int>(std::max_element(attesi.begin(), attesi.begin() + quanti) - attesi.begin());
    const auto aggiungi = [&](ClasseChiQuadro &classe, int i) {
        classe.Da = std::min(classe.Da, primoValore + i);
        classe.A = std::max(classe.A, primoValore + i);
        classe.Osservati += osservati[size_t(i)];
        classe.Attesi += attesi[size_t(i)];
    };
    const auto unisci = [](ClasseChiQuadro &classe, const ClasseChiQuadro &altra) {
        classe.Da = std::min(classe.Da, altra.Da);
        classe.A = std::max(classe.A, altra.A);
        classe.Osservati += altra.Osservati;
        classe.Attesi += altra.Attesi;
    };
    // Da above A marks a class that is still empty: the first aggiungi sets both bounds.
    const ClasseChiQuadro vuota{std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0, 0};

    // The mode's class takes the mode and what either tail leaves short of 5.
    ClasseChiQuadro centro = vuota;
    aggiungi(centro, moda);
    QList<ClasseChiQuadro> sinistra;
    ClasseChiQuadro aperta = vuota;
    // Left tail, from the lowest value upward: a class closes as soon as its expectation reaches
    // MinimoAtteso.
    for (int i = 0; i < moda; ++i) {
        aggiungi(aperta, i);
        if (aperta.Attesi >= MinimoAtteso)
            sinistra.append(std::exchange(aperta, vuota));
    }
    if (aperta.Da <= aperta.A)
        unisci(centro, aperta);
    QList<ClasseChiQuadro> destra;
    aperta = vuota;
    // Right tail, from the highest value downward. Prepending keeps the classes in rising order.
    for (int i = quanti - 1; i > moda; --i) {
        aggiungi(aperta, i);
        if (aperta.Attesi >= MinimoAtteso)
            destra.prepend(std::exchange(aperta, vuota));
    }
    if (aperta.Da <= aperta.A)
        unisci(centro, aperta);

    // Still short: it joins the smaller of its neighbours, which reach 5.
    if (centro.Attesi < MinimoAtteso && !(sinistra.isEmpty() && destra.isEmpty())) {
        const bool aSinistra =
            destra.isEmpty() || (!sinistra.isEmpty() && sinistra.last().Attesi <= destra.first().Attesi);
        unisci(aSinistra ? sinistra.last() : destra.first(), centro);
    } else {
        // A short centre with no neighbours stays as the only class.
        sinistra.append(centro);
    }
    return sinistra + destra;
}

ChiQuadroClassi CalcolaChiQuadro(const QList<ClasseChiQuadro> &classi)
{
    ChiQuadroClassi c;
    // With fewer than two classes the defaults remain: not computable, p-value 1.
    if (classi.size() < 2)
        return c;
    c.calcolabile = true;
    for (const ClasseChiQuadro &classe : classi) {
        const double scarto = double(classe.Osservati) - classe.Attesi;
        // Each class adds (O−E)²/E: 7 observed against 5 expected adds 0.8.
        c.statistica += scarto * scarto / classe.Attesi;
    }
    c.gradiLiberta = int(classi.size()) - 1;
    c.pValore = Probabilita::PValoreChiQuadro(c.statistica, c.gradiLiberta);
    return c;
}
