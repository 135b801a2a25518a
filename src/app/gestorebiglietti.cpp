// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gestorebiglietti.h"

#include "core/errori.h"
#include "generation/filebiglietti.h"

#include <algorithm>
#include <limits>

GestoreBiglietti::GestoreBiglietti(QObject *genitore) : GestoreBiglietti(PercorsoFileBiglietti(), genitore) {}

GestoreBiglietti::GestoreBiglietti(const QString &percorso, QObject *genitore)
    : QObject(genitore), m_percorso(percorso)
{
}

void GestoreBiglietti::Imposta(QStringList righe)
{
    // Imposta counts how many leading lines the old and new lists share, comparing only up to the
    // shorter length. For example, old [a,b,c] and new [a,b,x,y] give fine 3; the mismatch falls
    // at index 2, so invariate is 2 and listeners keep the first two rows.
    const auto fine = std::min(m_righe.size(), righe.size());
    const qsizetype invariate =
        std::mismatch(m_righe.cbegin(), m_righe.cbegin() + fine, righe.cbegin()).first - m_righe.cbegin();
    m_righe = std::move(righe);
    emit BigliettiCambiati(invariate);
}

void GestoreBiglietti::Carica()
{
    try {
        Imposta(LeggiBiglietti(m_percorso));
    } catch (...) {
        // A failed read still empties the list and signals the change before the error is
        // rethrown, so nothing keeps showing lines that were not read.
        Imposta({});
        throw;
    }
}

void GestoreBiglietti::Accoda(const QString &riga)
{
    Imposta(AccodaBiglietti(m_percorso, [&riga](qsizetype) { return QStringList{riga}; }));
}

qsizetype GestoreBiglietti::AccodaNumerate(const std::function<QStringList(qint32 primo)> &righe)
{
    qsizetype scritte = 0;
    // presenti is the count of lines already in the file; the overflow check comes first, so primo
    // = presenti + 1 always fits in a qint32.
    Imposta(AccodaBiglietti(m_percorso, [&](qsizetype presenti) {
        // The numbers are the design's 32-bit counters.
        if (presenti >= std::numeric_limits<qint32>::max())
            throw Errore(Errori::IntegerOverflow());
        const QStringList nuove = righe(qint32(presenti) + 1);
        // scritte only changes when the callback runs; if the write throws, Imposta is skipped and
        // the error propagates.
        scritte = nuove.size();
        return nuove;
    }));
    return scritte;
}

void GestoreBiglietti::Svuota()
{
    SvuotaBiglietti(m_percorso);
    Imposta({});
}
