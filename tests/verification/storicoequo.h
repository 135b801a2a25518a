// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/estrazione.h"

#include <algorithm>
#include <numeric>
#include <random>

// Six distinct numbers 1..90, each set equally likely.
inline std::array<qint32, 6> SeiACaso(std::mt19937 &motore)
{
    std::array<qint32, 90> urna{};
    std::iota(urna.begin(), urna.end(), 1);
    std::array<qint32, 6> scelti{};
    for (int i = 0; i < 6; ++i) {
        std::uniform_int_distribution<int> d(i, 89);
        std::swap(urna[size_t(i)], urna[size_t(d(motore))]);
        scelti[size_t(i)] = urna[size_t(i)];
    }
    return scelti;
}

// A fair history: every draw uniform and independent of the others, one a day.
inline TEstrazioni StoricoEquo(int n, unsigned seme)
{
    std::mt19937 motore(seme);
    TEstrazioni storico;
    storico.reserve(n);
    for (int i = 0; i < n; ++i)
    {
        TEstrazione e;
        e.Data = QDate(2000, 1, 1).addDays(i);
        e.Numeri = SeiACaso(motore);
        e.Jolly = 1;
        e.Superstar = 1;
        e.Concorso = i + 1;
        storico.append(e);
    }
    return storico;
}
