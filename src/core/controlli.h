// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/errori.h"
#include "core/gioco.h"

#include <QtGlobal>

// Checked arithmetic and bounds: a violation raises the same texts the user
// sees for any escaped error.
namespace Controllo {

inline qint32 Somma(qint32 a, qint32 b)
{
    qint32 risultato;
    if (qAddOverflow(a, b, &risultato))
        throw Errore(Errori::IntegerOverflow());
    return risultato;
}

inline qint32 Incrementa(qint32 &valore)
{
    valore = Somma(valore, 1);
    return valore;
}

// Index of a valid number 1..90, or the range error.
inline int Numero(qint32 numero)
{
    if (numero < 1 || numero > NumeroMassimo)
        throw Errore(Errori::RangeCheck());
    return numero;
}

} // namespace Controllo
