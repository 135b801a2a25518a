// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace Statistiche {

// The text the log memo takes from a report list: every line followed by
// CR LF, the last one included; empty for no lines.
QString TestoEco(const QStringList &righe);

} // namespace Statistiche
