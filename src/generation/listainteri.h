// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <span>

// The list in which a generator collects the numbers of one play: it keeps
// the order of insertion until sorted, and a read outside it is the list
// index error users know.
class TListaInteri
{
public:
    void Add(qint32 valore) { m_valori.append(valore); }
    qsizetype Count() const { return m_valori.size(); }
    void Clear() { m_valori.clear(); }
    qsizetype IndexOf(qint32 valore) const { return m_valori.indexOf(valore); }
    void Sort();
    qint32 operator[](qsizetype indice) const;

    // Adds the candidate unless the list already holds it; true when added.
    bool AggiungiSeAssente(qint32 valore);

    const QList<qint32> &Valori() const { return m_valori; }

private:
    QList<qint32> m_valori;
};

// Decimal texts joined by a comma alone: 3,17,25,40,61,88.
QString IntToStrArray(std::span<const qint32> Arr);
// The same joined by another separator (", " for the combined generator,
// " " for the ticket line).
QString UnisciNumeri(std::span<const qint32> numeri, const QString &separatore);
