// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/giornomese.h"

#include <QLocale>
#include <QStringList>

#include <cstdlib>
#include <utility>

namespace {

// The same date with day and month swapped, when that is another date.
std::optional<QDate> Scambiata(const QDate &data)
{
    // A day above 12 cannot be a month, and a day equal to the month swaps into the same date: 3
    // July gives 7 March, while 15 July and 5 May give nothing.
    if (data.day() > 12 || data.day() == data.month())
        return std::nullopt;
    const QDate scambiata(data.year(), data.day(), data.month());
    if (!scambiata.isValid())
        return std::nullopt;
    return scambiata;
}

// True only when dopo falls from 1 to GiorniInSequenza days after prima; the same day or an
// earlier one is never a sequence.
bool InSequenza(const QDate &prima, const QDate &dopo)
{
    const qint64 giorni = prima.daysTo(dopo);
    return giorni >= 1 && giorni <= GiorniInSequenza;
}

QString Data(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

constexpr int SequenzeNelTesto = 5;

} // namespace

void CercaGiornoMese::Aggiungi(int anno, qint32 concorso, const QDate &data)
{
    // A repeated draw with the same year and number is ignored, keeping the date first seen for
    // it; any other jump in number or year only restarts the chain from this draw.
    if (m_ha && anno == m_anno && concorso == m_concorso)
        return;
    if (m_ha && anno == m_anno && concorso == m_concorso + 1)
        Coppia(m_concorso, m_data, data);
    m_ha = true;
    m_anno = anno;
    m_concorso = concorso;
    m_data = data;
}

void CercaGiornoMese::Coppia(qint32 concorso, const QDate &prima, const QDate &dopo)
{
    // Dates of consecutive draws within GiorniLontani of each other, in either order, are taken as
    // right and never reported.
    if (std::abs(prima.daysTo(dopo)) <= GiorniLontani)
        return;
    // One date swapped before both: the fewer changes the likelier.
    const std::optional<QDate> a = Scambiata(prima);
    const std::optional<QDate> b = Scambiata(dopo);
    std::optional<QDate> sa, sb;
    if (a && InSequenza(*a, dopo))
        sa = a;
    else if (b && InSequenza(prima, *b))
        sb = b;
    else if (a && b && InSequenza(*a, *b))
        sa = a, sb = b;
    else
        return;

    // The pair extends the last run only when that run, in the same year, ends at this pair's
    // first draw, that is when its primo plus its length minus one equals concorso.
    const bool continua = !m_trovate.isEmpty() && m_trovate.last().anno == m_anno
        && m_trovate.last().primo + m_trovate.last().date.size() - 1 == concorso;
    // A continued run already holds the shared first draw, so its swap is filled in only when the
    // run had none recorded for it.
    if (!continua) {
        SequenzaScambiata nuova;
        nuova.anno = m_anno;
        nuova.primo = concorso;
        nuova.date = {prima};
        nuova.scambiate = {sa};
        m_trovate.append(nuova);
    } else if (sa && !m_trovate.last().scambiate.last()) {
        m_trovate.last().scambiate.last() = sa;
    }
    // date and scambiate always grow together, so index i of both belongs to draw primo + i.
    m_trovate.last().date.append(dopo);
    m_trovate.last().scambiate.append(sb);
}

QList<SequenzaScambiata> CercaGiornoMese::Fine()
{
    // Clearing m_ha makes the next Aggiungi start a new chain instead of pairing with the last
    // draw before Fine.
    m_ha = false;
    return std::exchange(m_trovate, {});
}

QString TestoGiornoMese(const QList<SequenzaScambiata> &sequenze)
{
    QStringList frasi;
    // Only the first SequenzeNelTesto runs get a sentence each; the rest are only counted in a
    // closing one.
    for (qsizetype k = 0; k < sequenze.size() && k < SequenzeNelTesto; ++k) {
        const SequenzaScambiata &s = sequenze[k];
        const qint32 ultimo = s.primo + qint32(s.date.size()) - 1;
        const QString concorsi = s.date.size() == 2
            ? QStringLiteral("I concorsi %1 e %2 del %3").arg(s.primo).arg(ultimo).arg(s.anno)
            : QStringLiteral("I concorsi da %1 a %2 del %3").arg(s.primo).arg(ultimo).arg(s.anno);
        QStringList scritte, corrette;
        for (qsizetype i = 0; i < s.date.size(); ++i) {
            scritte.append(Data(s.date[i]));
            // A date with no swap appears unchanged in both lists, so the two lists line up draw
            // by draw.
            corrette.append(Data(s.scambiate[i].value_or(s.date[i])));
        }
        frasi.append(QStringLiteral("%1 hanno date a mesi di distanza (%2) che, scambiando giorno e mese, "
                                    "sarebbero in sequenza (%3): giorno e mese potrebbero essere invertiti.")
                         .arg(concorsi, scritte.join(QStringLiteral(", ")), corrette.join(QStringLiteral(", "))));
    }
    // With seven runs, five are described and the closing sentence counts 2 others, the number
    // written in the Italian format.
    if (sequenze.size() > SequenzeNelTesto) {
        const qsizetype altre = sequenze.size() - SequenzeNelTesto;
        frasi.append(altre == 1 ? QStringLiteral("Lo stesso vale per un'altra serie di concorsi.")
                                : QStringLiteral("Lo stesso vale per altre %1 serie di concorsi.")
                                      .arg(QLocale(QLocale::Italian, QLocale::Italy).toString(qlonglong(altre))));
    }
    return frasi.join(u' ');
}
