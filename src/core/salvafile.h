// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/esito.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

// Every file the program writes goes through here: the bytes go to a file
// beside the target, which takes the target's place only once all of them
// reached the disk, so a failure leaves the old file whole. A FIFO, a device
// or a folder in the target's place is refused rather than replaced.
// primaDelCommit runs once everything is written, just before the rename;
// an exception it raises drops the new file and leaves the function.

// On failure the message is the bare reason, in Italian ("spazio su disco
// esaurito"), for callers that word the sentence themselves.
Esito<void> SostituisciFile(const QString &percorso, QByteArrayView byte,
                            const std::function<void()> &primaDelCommit = {});
// The same with the bytes handed over a block at a time, each block valid
// until the next call; an empty block ends them. A file of many times the
// memory one block takes is written without ever being whole in memory.
using BloccoSuccessivo = std::function<QByteArrayView()>;
Esito<void> SostituisciFile(const QString &percorso, const BloccoSuccessivo &blocchi,
                            const std::function<void()> &primaDelCommit = {});

// The same with a whole message: "Impossibile scrivere il file NAME: reason".
Esito<void> ScriviFileIntero(const QString &percorso, QByteArrayView byte,
                             const std::function<void()> &primaDelCommit = {});
Esito<void> ScriviFileIntero(const QString &percorso, const BloccoSuccessivo &blocchi,
                             const std::function<void()> &primaDelCommit = {});
