// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// Dates written with day and month swapped: an archive whose contests 1 to 3
// of 1997 fall on 12/03, 12/06 and 12/10, and contest 4 on 13/12, plainly
// meant 3, 6 and 10 December. Told as information by the import's report
// and by "Controllo storico", in the same sentence.

// A run of consecutive contests of a year whose dates lie months apart,
// where swapping day and month puts each pair in sequence.
struct SequenzaScambiata
{
    int anno = 0;
    qint32 primo = 0;               // the first contest of the run
    QList<QDate> date;              // one per contest, as written
    QList<std::optional<QDate>> scambiate; // the date with day and month swapped, where that is the fix
};

// Fed with the draws by year, then by contest number; a contest met again
// in its year is passed over (it is its own problem).
class CercaGiornoMese
{
public:
    void Aggiungi(int anno, qint32 concorso, const QDate &data);
    // The runs found, in the order fed.
    QList<SequenzaScambiata> Fine();

private:
    void Coppia(qint32 concorso, const QDate &prima, const QDate &dopo);

    int m_anno = 0;
    qint32 m_concorso = 0;
    QDate m_data;
    bool m_ha = false;
    QList<SequenzaScambiata> m_trovate;
};

// The information sentences, at most a few runs and how many more; empty
// when there is none.
QString TestoGiornoMese(const QList<SequenzaScambiata> &sequenze);

// More apart than this, two consecutive contests lie months apart; this
// close, they are in sequence.
inline constexpr int GiorniLontani = 31;
inline constexpr int GiorniInSequenza = 14;
