// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/storianumero.h"
#include "core/gioco.h"

#include "analysis/ritardi.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Makes one pass over the draws. A draw is recorded in comparse when the number is among the six,
// is the Jolly or is the SuperStar. Intervals, first and last draw, and frequency count only the
// six.
StoriaNumero CalcolaStoriaNumero(std::span<const TEstrazione> estrazioni, int numero)
{
    StoriaNumero s;
    s.numero = numero;
    s.estrazioni = static_cast<qsizetype>(estrazioni.size());
    for (qsizetype i = 0; i < s.estrazioni; ++i) {
        const TEstrazione &e = estrazioni[static_cast<size_t>(i)];
        ComparsaNumero c;
        // Stops at the first match, so the position is the number's first occurrence in file
        // order.
        for (int j = 0; j < NumeriPerGiocata && c.posizione == 0; ++j)
            if (e.Numeri[j] == numero)
                c.posizione = j + 1;
        c.jolly = e.Jolly == numero;
        c.superstar = e.Superstar == numero;
        if (c.posizione == 0 && !c.jolly && !c.superstar)
            continue;
        c.indice = i;
        c.data = e.Data;
        c.concorso = e.Concorso;
        if (c.posizione > 0) {
            if (s.ultima >= 0) {
                // Consecutive draws give 1, so the run of absences between them is intervallo − 1.
                c.intervallo = static_cast<qint32>(i - s.ultima);
                s.intervalloMassimo = std::max(s.intervalloMassimo, c.intervallo);
            } else {
                s.prima = i;
                s.dataPrima = e.Data;
            }
            s.ultima = i;
            s.dataUltima = e.Data;
            ++s.frequenza;
        }
        s.volteJolly += c.jolly;
        s.volteSuperstar += c.superstar;
        s.comparse.append(c);
    }
    // Never among the six leaves ultima at -1, so the current delay is the whole run.
    s.ritardoAttuale = static_cast<qint32>(s.estrazioni - 1 - s.ultima);
    // Takes the largest of the current run, the longest interior gap, and the run before the first
    // appearance (all draws when there is none). Example: 10 draws with appearances at 2 and 7
    // gives max(2, 4, 2) = 4.
    s.ritardoMassimo = std::max({s.ritardoAttuale, s.intervalloMassimo - 1,
                                 static_cast<qint32>(s.prima >= 0 ? s.prima : s.estrazioni)});
    // The gaps telescope to ultima − prima, the same way as in CalcolaRitardiFrequenze.
    s.intervalloMedio = s.frequenza >= 2 ? static_cast<double>(s.ultima - s.prima) / (s.frequenza - 1)
                                         : std::numeric_limits<double>::quiet_NaN();
    return s;
}

Tabella TabellaStoriaNumero(const StoriaNumero &storia)
{
    Tabella t;
    t.colonne = {
        {QStringLiteral("Estrazione"), 0, QStringLiteral("Posizione dell'estrazione nel periodo, dalla prima")},
        {QStringLiteral("Data"), 0, {}},
        {QStringLiteral("Concorso"), 0, {}},
        {QStringLiteral("Posizione"), 0, QStringLiteral("Posizione tra i sei numeri, nell'ordine del file")},
        {QStringLiteral("Jolly"), 0, {}},
        {QStringLiteral("SuperStar"), 0, {}},
        {QStringLiteral("Intervallo"), 0, QStringLiteral("Estrazioni dalla precedente uscita tra i sei numeri")},
    };
    t.righe.reserve(storia.comparse.size());
    for (const ComparsaNumero &c : storia.comparse) {
        const QString si = QStringLiteral("sì");
        // indice + 1 numbers the draws from 1. An intervallo of 0, meaning the first appearance or
        // an appearance only as Jolly or SuperStar, is left empty.
        t.righe.append({QVariant::fromValue(c.indice + 1), c.data, c.concorso,
                        c.posizione > 0 ? QVariant(c.posizione) : QVariant(),
                        c.jolly ? QVariant(si) : QVariant(), c.superstar ? QVariant(si) : QVariant(),
                        c.intervallo > 0 ? QVariant(c.intervallo) : QVariant()});
    }
    return t;
}

// The expected count is estrazioni / 15, from the chance of 1/15 per draw. A number never drawn
// has invalid dates, which show as "—".
QString RiepilogoStoriaNumero(const StoriaNumero &s)
{
    const auto data = [](const QDate &d) { return d.isValid() ? DataItaliana(d) : QStringLiteral("—"); };
    const auto volte = [](qint32 n) {
        return n == 1 ? QStringLiteral("1 volta") : QStringLiteral("%1 volte").arg(NumeroIntero(n));
    };
    const auto estrazioni = [](qint64 n) {
        return n == 1 ? QStringLiteral("1 estrazione") : QStringLiteral("%1 estrazioni").arg(NumeroIntero(n));
    };
    return QStringLiteral("Il numero %1 è uscito %2 tra i sei numeri su %3 (attese %4), %5 come Jolly e %6 come "
                          "SuperStar. Prima uscita: %7; ultima: %8; ritardo attuale: %9. Intervallo medio tra due "
                          "uscite: %10 (atteso 15). Ritardo massimo: %11 (%12).")
        .arg(s.numero)
        .arg(volte(s.frequenza), estrazioni(s.estrazioni))
        .arg(NumeroDecimale(s.estrazioni / 15.0, 1))
        .arg(volte(s.volteJolly), volte(s.volteSuperstar))
        .arg(data(s.dataPrima), data(s.dataUltima))
        .arg(estrazioni(s.ritardoAttuale))
        .arg(std::isnan(s.intervalloMedio) ? QStringLiteral("—") : NumeroDecimale(s.intervalloMedio, 1))
        .arg(estrazioni(s.ritardoMassimo), TestoRitardoMassimo().toLower());
}

QString TitoloStoriaNumero(int numero)
{
    return QStringLiteral("Storia del %1").arg(numero);
}
