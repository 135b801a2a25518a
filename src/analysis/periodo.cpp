// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/periodo.h"
#include "core/tabella.h"

#include <algorithm>

namespace {

// One draw takes the singular noun.
QString Conteggio(qsizetype n)
{
    return n == 1 ? QStringLiteral("1 estrazione") : QStringLiteral("%1 estrazioni").arg(NumeroIntero(n));
}

} // namespace

TEstrazioni InOrdineDiData(const TEstrazioni &storia)
{
    // Draws compare by date only, so equal dates keep their file order through the stable sort
    // below.
    const auto prima = [](const TEstrazione &a, const TEstrazione &b) { return a.Data < b.Data; };
    if (std::is_sorted(storia.cbegin(), storia.cend(), prima))
        return storia;
    TEstrazioni ordinate = storia;
    std::stable_sort(ordinate.begin(), ordinate.end(), prima);
    return ordinate;
}

Esito<Selezione> Seleziona(const TEstrazioni &storia, const Periodo &periodo)
{
    Selezione selezione;
    // A history written newest first, or with a line out of place, is read
    // in date order: delays and "the last N" mean the latest draws.
    selezione.m_dati = InOrdineDiData(storia);
    // The span views the date-ordered list kept inside the selection, which has the history's
    // size.
    const std::span<const TEstrazione> tutte(selezione.m_dati.constData(), static_cast<size_t>(storia.size()));
    switch (periodo.tipo) {
    case Periodo::Tipo::Tutto:
        selezione.estrazioni = tutte;
        selezione.titolo = QStringLiteral("tutto lo storico (%1)").arg(Conteggio(storia.size()));
        break;
    case Periodo::Tipo::Ultime: {
        if (periodo.ultime < 1)
            return Fallimento{QStringLiteral("Il numero di estrazioni deve essere almeno 1.")};
        // Asking for more draws than exist takes them all, and the title reports how many the
        // history holds.
        const auto n = std::min<size_t>(static_cast<size_t>(periodo.ultime), tutte.size());
        selezione.estrazioni = tutte.last(n);
        selezione.titolo = n == static_cast<size_t>(periodo.ultime)
                               ? QStringLiteral("ultime %1").arg(Conteggio(periodo.ultime))
                               : QStringLiteral("ultime %1 (lo storico ne ha %2)").arg(Conteggio(periodo.ultime)).arg(n);
        break;
    }
    case Periodo::Tipo::Date: {
        // Equal dates are allowed, giving a single day.
        if (!periodo.dal.isValid() || !periodo.al.isValid() || periodo.al < periodo.dal)
            return Fallimento{QStringLiteral("Periodo non valido: la data iniziale deve precedere quella finale.")};
        // Binary search relies on the date order. lower_bound finds the first draw on or after
        // dal; upper_bound finds the first draw after al, so both ends are included.
        const auto inizio = std::lower_bound(tutte.begin(), tutte.end(), periodo.dal,
                                             [](const TEstrazione &e, const QDate &d) { return e.Data < d; });
        const auto fine = std::upper_bound(inizio, tutte.end(), periodo.al,
                                           [](const QDate &d, const TEstrazione &e) { return d < e.Data; });
        selezione.estrazioni = tutte.subspan(static_cast<size_t>(inizio - tutte.begin()),
                                             static_cast<size_t>(fine - inizio));
        selezione.titolo = QStringLiteral("dal %1 al %2 (%3)")
                               .arg(DataItaliana(periodo.dal), DataItaliana(periodo.al), Conteggio(static_cast<qsizetype>(selezione.estrazioni.size())));
        break;
    }
    }
    // An empty result is a failure, so a selection never holds zero draws; the message tells an
    // empty history apart from an empty period.
    if (selezione.estrazioni.empty())
        return Fallimento{storia.isEmpty() ? QStringLiteral("Lo storico non contiene estrazioni.")
                                           : QStringLiteral("Nessuna estrazione nel periodo scelto.")};
    return selezione;
}

QString TitoloConPeriodo(const QString &titolo, const Selezione &selezione)
{
    return QStringLiteral("%1 — %2").arg(titolo, selezione.titolo);
}

QString TitoloConPeriodo(const QString &titolo, const Esito<Selezione> &selezione)
{
    return selezione ? TitoloConPeriodo(titolo, *selezione)
                     : QStringLiteral("%1 — nessuna estrazione").arg(titolo);
}

TEstrazioni EstrazioniTra(const TEstrazioni &storia, QDate da, QDate a)
{
    Periodo periodo;
    periodo.tipo = Periodo::Tipo::Date;
    periodo.dal = da;
    periodo.al = a;
    const Esito<Selezione> selezione = Seleziona(storia, periodo);
    // Invalid or reversed dates and an empty period all give an empty list here.
    if (!selezione)
        return {};
    // The span is copied into a new list.
    return TEstrazioni(selezione->estrazioni.begin(), selezione->estrazioni.end());
}
