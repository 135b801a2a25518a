// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generation/strategie.h"
#include "generation/tabelle.h"

#include <QList>
#include <QString>
#include <QStringList>

// The source for a Scelta of 0..99 by the shares the tab announces:
// 40 irrational, 20 frequent, 15 late, 15 by position, 10 even/odd.
Strategia FontePerScelta(qint32 scelta);

enum class ModoCombinato {
    Dettagliato, // "IRRAZIONALE": logs every attempt, an empty pool draws uniformly
    Grafico      // "IRRAZIONALE CON GRAFICO": logs the result only, an empty pool gives way to irrational
};

struct GiocataCombinata
{
    QList<qint32> Numeri;  // ascending
    QStringList Registro;  // lines for the log, the final one last
    QList<Strategia> Fonti;// the source each attempt drew from
};

// One play of six distinct numbers; without conRegistro no log line is built
// (the backtest makes millions of plays). presenti are the strategies the
// strategy list holds: a source missing there gives way to uniform.
GiocataCombinata GeneraCombinata(const TabelleGeneratore &tabelle, const QList<Strategia> &presenti,
                                 ModoCombinato modo, TCasuale &casuale = CasualeCondiviso(),
                                 bool conRegistro = true);
