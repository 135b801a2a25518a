#pragma once

#include "history/estrazione.h"

#include <QByteArrayView>
#include <QString>

// Reads the history file FileName, appends every accepted draw to estrazioni
// and every log line to log (lines separated by '\n', none at the end; an
// empty log when log was empty and nothing was written). A file that exists
// but cannot be read raises Errore before anything is logged.
void CaricaStorico(const QString &FileName, TEstrazioni &estrazioni, QString &log,
                   int annoCorrente);

// The same on the bytes of a history file, without touching the disk.
void LeggiStorico(QByteArrayView byte, TEstrazioni &estrazioni, QString &log, int annoCorrente);

// A file line longer than this is logged cut, with its length, so that the
// log stays one short line per file line.
inline constexpr qsizetype LunghezzaMassimaRigaLog = 256;
