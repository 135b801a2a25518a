// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generation/casuale.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// The ticket file, relative to the working directory, beside the history
// file: written and read at this one place.
QString PercorsoFileBiglietti();

// The ticket lines in file order; no file gives no line. A file that exists
// but cannot be read raises Errore.
QStringList LeggiBiglietti(const QString &percorso);
// The same on the file's bytes.
QStringList LeggiBigliettiDaByte(QByteArrayView byte);

// Six distinct numbers 1..90 drawn uniformly, in draw order.
QList<qint32> GiocataRapida(TCasuale &casuale = CasualeCondiviso());

// "Estrazione 3: 45 3 78 12 90 33": the play in draw order.
QString RigaBiglietto(qint32 numero, const QList<qint32> &giocata);

// Appends one line and CR LF, creating the folder and the file when missing.
// A failure raises Errore with the text of the file error.
void AccodaBiglietto(const QString &percorso, const QString &riga);

// Empties the file, creating it when missing; its folder is not created: a
// missing folder raises Errore("Invalid filename").
void SvuotaBiglietti(const QString &percorso);
