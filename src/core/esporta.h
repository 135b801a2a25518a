// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tabella.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Export to CSV the way an Italian spreadsheet opens it with a double click:
// ";" between fields, decimal comma, UTF-8 with a byte-order mark, CR LF
// after every line.
namespace Esporta {

QByteArray Csv(const Tabella &tabella);

// The table as plain text, one line a row after the titles: columns padded
// to line up, numbers to the right, no blanks at a line's end.
QString Testo(const Tabella &tabella);

// Writes the bytes to percorso through a file written beside it and then
// renamed, so the target is either the old file or the whole new one.
// Returns the message to show when that fails; nothing is changed then.
std::optional<QString> ScriviFile(const QString &percorso, const QByteArray &byte);

// The report lists of the history tab, as tables: each line split into the
// values it carries. A line of another form goes whole into the first column.
enum class Report { PiuFrequenti, MenoFrequenti, MaiEstratti, PerPosizione, Medie, Ambi, Giocate };
Tabella TabellaReport(Report report, const QStringList &righe);

} // namespace Esporta
