// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tabella.h"

#include <QList>
#include <QStringList>

namespace Statistiche {

enum class Report { PiuFrequenti, MenoFrequenti, MaiEstratti, PerPosizione, Ambi };

// A counting report of the history tab as its figures: for each line of its
// list, the integers it shows, in the order it shows them. The list's text
// and the exported table are both made from these.
struct ValoriReport
{
    Report tipo = Report::PiuFrequenti;
    QList<QList<qint32>> righe = {};
};

// The lines of the list: "Numero 5 - Frequenza 30", "Coppia (1, 2) - Frequenza 3", …
QStringList Righe(const ValoriReport &valori);

// The figures as a table of integers, its columns named for a spreadsheet
// ("Numero", "Frequenza"; "Posizione", …; "Primo", "Secondo", …).
Tabella TabellaDi(const ValoriReport &valori);

} // namespace Statistiche
