// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sistemi/arresto.h"

#include <QList>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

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
    bool interrotta = false;  // the deadline came first: nothing is proven

    // With conditions, when some m-subset is unmet: whether the guarantee
    // still holds for every draw that meets them, that is whether no unmet
    // m-subset can stand among six numbers that meet them.
    enum class Condizionata { NonChiesta, Verificata, NonVerificata, Indecisa };
    Condizionata condizionata = Condizionata::NonChiesta;
    QList<qint32> mancanteCondizionata; // an unmet m-subset that can, ascending

    bool Verificata() const { return eseguita && casi > 0 && soddisfatti == casi; }
    bool VerificataConLeCondizioni() const
    {
        return Verificata() || (eseguita && condizionata == Condizionata::Verificata);
    }
    double Quota() const { return casi > 0 ? double(soddisfatti) / double(casi) : 0.0; }
};

// Whether an m-subset (its numbers ascending) can stand among six drawn
// numbers that meet the conditions; none when that could not be decided.
using Rilevante = std::function<std::optional<bool>(const QList<qint32> &sottoinsieme)>;

// The most m-subsets the check goes through.
inline constexpr qint64 MassimoCasiProva = 50'000'000;

// Every m-subset of `numeri` (the system's numbers, fixed ones included; at
// most 63) against the columns: the t-subsets of the columns go into a bitset
// and each m-subset looks up its own t-subsets there.
// With `rilevante`, every unmet m-subset is also asked about the conditions.
// The deadline of `arresto` stops the check, which then proves nothing.
ProvaGaranzia VerificaGaranzia(const QList<Sestina> &colonne, const QList<qint32> &numeri, int t, int m,
                               const Rilevante &rilevante = {}, const Arresto &arresto = {});

} // namespace Sistemi
