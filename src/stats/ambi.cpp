// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/ambi.h"

#include "core/controlli.h"
#include "core/gioco.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace Statistiche {

namespace {

struct Coppia
{
    int primo;
    int secondo;
    qint32 frequenza;
};

using Frequenze = std::array<std::array<qint32, NumeroMassimo + 1>, NumeroMassimo + 1>;

// Every number of the draw stands in some pair, so checking the six first
// raises the same error before any cell is touched.
Q_ALWAYS_INLINE void ControllaNumeri(const std::array<qint32, 6> &numeri)
{
    bool fuori = false;
    for (const qint32 numero : numeri)
        fuori |= quint32(numero - 1) >= quint32(NumeroMassimo);
    if (fuori)
        for (const qint32 numero : numeri)
            Controllo::Numero(numero);
}

// Each pair in the cell of its two numbers in the order the draw gives them:
// no comparison, so no branch the processor could guess wrong (the smaller
// one first would cost one a pair). The count of a pair is the sum of its
// two cells; a number repeated lands on the diagonal, never read back. Only
// for fewer draws than could overflow a cell.
Frequenze ContaInOrdine(const TEstrazioni &estrazioni)
{
    Frequenze celle{};
    for (const TEstrazione &estrazione : estrazioni) {
        // A copy: the cells are qint32 as well, and a reference would be
        // read again after every increment.
        const std::array<qint32, 6> n = estrazione.Numeri;
        ControllaNumeri(n);
        const auto Conta = [&](int j, int k) { ++celle[size_t(n[j])][size_t(n[k])]; };
        Conta(0, 1), Conta(0, 2), Conta(0, 3), Conta(0, 4), Conta(0, 5);
        Conta(1, 2), Conta(1, 3), Conta(1, 4), Conta(1, 5);
        Conta(2, 3), Conta(2, 4), Conta(2, 5);
        Conta(3, 4), Conta(3, 5);
        Conta(4, 5);
    }
    Frequenze frequenze{};
    for (int i = 1; i < NumeroMassimo; ++i)
        for (int j = i + 1; j <= NumeroMassimo; ++j)
            frequenze[i][j] = celle[i][j] + celle[j][i];
    return frequenze;
}

// Smaller number first, every sum checked.
Frequenze ContaControllando(const TEstrazioni &estrazioni)
{
    Frequenze frequenze{};
    for (const TEstrazione &estrazione : estrazioni) {
        const std::array<qint32, 6> &numeri = estrazione.Numeri;
        ControllaNumeri(numeri);
        for (int j = 0; j < 6; ++j)
            for (int k = j + 1; k < 6; ++k)
                Controllo::Incrementa(frequenze[std::min(numeri[j], numeri[k])][std::max(numeri[j], numeri[k])]);
    }
    return frequenze;
}

} // namespace

ValoriReport ValoriAmbi(const TEstrazioni &estrazioni)
{
    // A draw adds at most 15 to a pair's count: below this many draws none
    // can overflow.
    const Frequenze frequenze = estrazioni.size() <= std::numeric_limits<qint32>::max() / 15
                                    ? ContaInOrdine(estrazioni)
                                    : ContaControllando(estrazioni);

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
