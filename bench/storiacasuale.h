// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/estrazione.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>

// A history for the benchmarks, from a fixed seed: six distinct numbers, then
// a Jolly and a SuperStar from the rest, one draw a day from `inizio`.
inline TEstrazioni StoriaCasuale(int estrazioni, QDate inizio, quint32 seme = 20250315)
{
    std::mt19937 generatore(seme);
    std::array<qint32, 90> urna;
    std::iota(urna.begin(), urna.end(), 1);
    TEstrazioni storia;
    storia.reserve(estrazioni);
    for (int i = 0; i < estrazioni; ++i) {
        TEstrazione e;
        for (int j = 0; j < 8; ++j) {
            std::uniform_int_distribution<int> scelta(j, 89);
            std::swap(urna[j], urna[scelta(generatore)]);
        }
        std::copy_n(urna.begin(), 6, e.Numeri.begin());
        e.Jolly = urna[6];
        e.Superstar = urna[7];
        e.Concorso = i % 150 + 1;
        e.Data = inizio.addDays(i);
        storia.append(e);
    }
    return storia;
}
