// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Why a file could not be read or written, in Italian: Qt gives the system's
// reason in English ("Permission denied"), and a folder in the file's place
// as "file to open is a directory".
QString MotivoErroreFile(const QString &percorso, const QString &erroreQt);

// "Impossibile leggere il file NAME: reason" / "Impossibile scrivere ...".
QString ErroreLettura(const QString &percorso, const QString &erroreQt);
QString ErroreScrittura(const QString &percorso, const QString &erroreQt);
