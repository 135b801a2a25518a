// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generation/casuale.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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

// Every writer of the ticket file holds its lock ("NAME.lock", beside it)
// from the read to the commit, writes through a copy, so the file holds all
// of a write's lines or none, and refuses to commit when a program that
// ignores the lock changed the file meanwhile. A failure raises Errore
// naming the file and the reason in Italian, with the file left as it was.
// primaDelCommit, for tests, runs just before the check and the commit.

// Appends the lines righe(presenti) makes, presenti being the lines the file
// holds once the lock is taken (a system's columns are numbered on from
// them), each with CR LF; creates the folder and the file when missing (a
// folder that cannot be made raises Errore("Invalid filename")). Returns
// every line of the file after the write.
QStringList AccodaBiglietti(const QString &percorso, const std::function<QStringList(qsizetype presenti)> &righe,
                            const std::function<void()> &primaDelCommit = {});
// One line.
void AccodaBiglietto(const QString &percorso, const QString &riga);

// Empties the file; with no file nothing is created.
void SvuotaBiglietti(const QString &percorso, const std::function<void()> &primaDelCommit = {});
