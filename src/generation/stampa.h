// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QPrinter;

// Prints one line per page, each line whole inside the printable area near
// its bottom edge, with no page after the last line. Raises Errore when the
// printer refuses the job.
void StampaRighe(QPrinter &stampante, const QStringList &righe);
