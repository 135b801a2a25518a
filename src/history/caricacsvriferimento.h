// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/estrazione.h"

#include <QByteArray>

class LogCaricamento;

// LeggiStorico with its general line reader alone, every line split into
// fields and each field read by the integer and date rules: the reference
// that the quick reader of the usual line form is compared with in tests.
void LeggiStoricoRiferimento(QByteArray byte, TEstrazioni &estrazioni, LogCaricamento &log, int annoCorrente);
