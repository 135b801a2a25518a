// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QTextStream;

// gransorte-cli without its process: the arguments (program name first) and
// the two streams in, the exit code out.
namespace Cli {

enum Uscita { Successo = 0, DatiErrati = 1, UsoErrato = 2 };

int Esegui(const QStringList &argomenti, QTextStream &out, QTextStream &err);

} // namespace Cli
