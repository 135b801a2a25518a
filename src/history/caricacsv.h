#pragma once

#include "history/estrazione.h"

#include <QString>

// Reads the history file FileName, appends every accepted draw to estrazioni
// and every log line to log (lines separated by '\n', none at the end; an
// empty log when log was empty and nothing was written). A file that exists
// but cannot be read raises Errore before anything is logged.
void CaricaStorico(const QString &FileName, TEstrazioni &estrazioni, QString &log,
                   int annoCorrente);
