// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/estrazione.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class LogCaricamento;

// Reads the history file FileName, appends every accepted draw to estrazioni
// and replaces log with the loader's account of every line. A file that
// exists but cannot be read raises Errore before anything is logged.
void CaricaStorico(const QString &FileName, TEstrazioni &estrazioni, LogCaricamento &log,
                   int annoCorrente);
// The same on the bytes of a history file, without touching the disk; the
// log keeps the bytes.
void LeggiStorico(QByteArray byte, TEstrazioni &estrazioni, LogCaricamento &log, int annoCorrente);

// Only the draws of an existing file, with no log: what a report needs.
void CaricaEstrazioni(const QString &FileName, TEstrazioni &estrazioni, int annoCorrente);
// The same on the bytes of a history file.
void LeggiEstrazioni(QByteArray byte, TEstrazioni &estrazioni, int annoCorrente);

// The same, the log's lines appended to log as text (separated by '\n',
// none at the end; an empty log when log was empty and nothing was written).
void CaricaStorico(const QString &FileName, TEstrazioni &estrazioni, QString &log,
                   int annoCorrente);
void LeggiStorico(QByteArrayView byte, TEstrazioni &estrazioni, QString &log, int annoCorrente);

// A file line longer than this is logged cut, with its length, so that the
// log stays one short line per file line.
inline constexpr qsizetype LunghezzaMassimaRigaLog = 256;
