// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Asks the system to back a large buffer, about to be filled, with huge
// pages: filling a few hundred megabytes a 4 KiB page at a time costs more
// than the work that fills them. A hint only; nothing changes where the
// system does not take it.
void PagineGrandi(void *inizio, qsizetype byte);
