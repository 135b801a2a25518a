// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/listainteri.h"

#include "core/errori.h"

#include <QStringList>

#include <algorithm>

void TListaInteri::Sort()
{
    std::sort(m_valori.begin(), m_valori.end());
}

qint32 TListaInteri::operator[](qsizetype indice) const
{
    // Negative indices are refused as well; both cases raise the list index error with the index
    // asked for.
    if (indice < 0 || indice >= m_valori.size())
        throw Errore(Errori::ListIndex(indice));
    return m_valori.at(indice);
}

bool TListaInteri::AggiungiSeAssente(qint32 valore)
{
    // IndexOf is a linear search, which keeps the list free of repeats; a repeat leaves the list
    // unchanged and returns false.
    if (IndexOf(valore) != -1)
        return false;
    Add(valore);
    return true;
}

QString UnisciNumeri(std::span<const qint32> numeri, const QString &separatore)
{
    QStringList testi;
    testi.reserve(qsizetype(numeri.size()));
    // {3, 17} joined with ", " gives "3, 17", and an empty span gives an empty string.
    for (const qint32 numero : numeri)
        testi.append(QString::number(numero));
    return testi.join(separatore);
}

QString IntToStrArray(std::span<const qint32> Arr)
{
    return UnisciNumeri(Arr, QStringLiteral(","));
}
