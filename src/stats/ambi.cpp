// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/ambi.h"

#include "core/controlli.h"
#include "core/gioco.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Statistiche {

namespace {

struct Coppia
{
    int primo;
    int secondo;
    qint32 frequenza;
};

} // namespace

ValoriReport ValoriAmbi(const TEstrazioni &estrazioni)
{
    // Smaller number first; a number repeated in a draw lands on the
    // diagonal, which is never read back.
    std::array<std::array<qint32, NumeroMassimo + 1>, NumeroMassimo + 1> frequenze{};
    for (const TEstrazione &estrazione : estrazioni) {
        // Every number of the draw stands in some pair, so checking the six
        // first raises the same error before any cell is touched.
        std::array<int, 6> numeri;
        for (int j = 0; j < 6; ++j)
            numeri[j] = Controllo::Numero(estrazione.Numeri[j]);
        for (int j = 0; j < 6; ++j)
            for (int k = j + 1; k < 6; ++k)
                Controllo::Incrementa(frequenze[std::min(numeri[j], numeri[k])][std::max(numeri[j], numeri[k])]);
    }

    // Gathered in rising (first, second) order; a stable sort by falling
    // count keeps that order among equal counts.
    std::vector<Coppia> coppie;
    coppie.reserve(NumeroMassimo * (NumeroMassimo - 1) / 2);
    for (int i = 1; i < NumeroMassimo; ++i)
        for (int j = i + 1; j <= NumeroMassimo; ++j)
            if (frequenze[i][j] > 0)
                coppie.push_back({i, j, frequenze[i][j]});
    std::stable_sort(coppie.begin(), coppie.end(),
                     [](const Coppia &a, const Coppia &b) { return a.frequenza > b.frequenza; });

    ValoriReport valori{Report::Ambi};
    valori.righe.reserve(qsizetype(coppie.size()));
    for (const Coppia &c : coppie)
        valori.righe.append(QList<qint32>{c.primo, c.secondo, c.frequenza});
    return valori;
}

QStringList AmbiFrequenti(const TEstrazioni &estrazioni)
{
    return Righe(ValoriAmbi(estrazioni));
}

} // namespace Statistiche
