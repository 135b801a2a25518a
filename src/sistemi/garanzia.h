// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QtGlobal>

#include <array>

namespace Sistemi {

// One column: six distinct numbers 1..90, ascending.
using Sestina = std::array<qint32, 6>;

// The check of a guarantee "t se m": every m-subset of the system's numbers
// meets some column in at least t numbers.
struct ProvaGaranzia
{
    int garantiti = 0;        // t
    int su = 0;               // m
    bool eseguita = false;    // false when there are too many cases to check
    qint64 casi = 0;          // the m-subsets checked: all of them
    qint64 soddisfatti = 0;   // those some column meets in t or more
    QList<qint32> mancante;   // the first m-subset no column meets, ascending

    bool Verificata() const { return eseguita && casi > 0 && soddisfatti == casi; }
    double Quota() const { return casi > 0 ? double(soddisfatti) / double(casi) : 0.0; }
};

// The most m-subsets the check goes through.
inline constexpr qint64 MassimoCasiProva = 50'000'000;

// Every m-subset of `numeri` (the system's numbers, fixed ones included; at
// most 63) against the columns: the t-subsets of the columns go into a bitset
// and each m-subset looks up its own t-subsets there.
ProvaGaranzia VerificaGaranzia(const QList<Sestina> &colonne, const QList<qint32> &numeri, int t, int m);

} // namespace Sistemi
