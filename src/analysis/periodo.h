// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/esito.h"
#include "history/estrazione.h"

#include <QDate>
#include <QString>

#include <span>

// The draws an analysis runs over: the whole history, the last N draws, or
// the draws dated within a range (both ends included).
struct Periodo
{
    enum class Tipo { Tutto, Ultime, Date };
    Tipo tipo = Tipo::Tutto;
    qsizetype ultime = 100;
    QDate dal;
    QDate al;
};

// The draws of a period in date order (file order among draws of the same
// date), and the text that names it in a window's title. It shares the
// history's list (or holds a sorted copy of it), so the span stays valid
// whatever later happens to the list it was chosen from.
class Selezione
{
public:
    std::span<const TEstrazione> estrazioni;
    QString titolo;

private:
    TEstrazioni m_dati; // never changed, so never detached
    friend Esito<Selezione> Seleziona(const TEstrazioni &storia, const Periodo &periodo);
};

// The period's draws, never none; fails when the choice is no period (fewer
// than one draw, dates reversed) or the period holds no draw.
Esito<Selezione> Seleziona(const TEstrazioni &storia, const Periodo &periodo);

// A window's title with its period: "Ritardi e frequenze — ultime 2 estrazioni",
// or "… — nessuna estrazione" when the period gave none.
QString TitoloConPeriodo(const QString &titolo, const Selezione &selezione);
QString TitoloConPeriodo(const QString &titolo, const Esito<Selezione> &selezione);

// The draws by date, file order kept among equal dates; the list itself
// (shared, not copied) when it is in order already.
TEstrazioni InOrdineDiData(const TEstrazioni &storia);

// The draws dated from `da` to `a`, both included, in date order (file order
// among equal dates); none when `a` precedes `da`.
TEstrazioni EstrazioniTra(const TEstrazioni &storia, QDate da, QDate a);
