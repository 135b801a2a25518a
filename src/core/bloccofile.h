// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/esito.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QLockFile;

// Writers of one file, in this process or in others, take turns: each holds
// a lock file beside it ("NAME.lock") from the read to the commit. A lock
// left by a process that died is taken over.
class BloccoFile
{
public:
    explicit BloccoFile(const QString &percorso);
    ~BloccoFile();
    BloccoFile(const BloccoFile &) = delete;
    BloccoFile &operator=(const BloccoFile &) = delete;

    // Waits up to attesaMs for the lock; the message for the user when
    // another writer keeps it, or when something other than a lock file
    // (a FIFO, a folder, a link to either) stands in its place. Where no lock file can be made (a full disk,
    // a folder not writable) nothing else can be written either: the writer
    // goes on and meets the true reason, still checked before its commit.
    Esito<void> Prendi(int attesaMs = 3000);

private:
    QString m_percorso;
    QString m_nomeBlocco;
    std::unique_ptr<QLockFile> m_blocco;
};

// A file as a writer read it, to tell before the commit whether someone
// that ignores the lock (an editor, a spreadsheet) changed it meanwhile.
struct ImprontaFile
{
    bool esiste = false;
    qint64 dimensione = 0;
    QByteArray hash;
};

ImprontaFile Impronta(bool esiste, QByteArrayView byte);

// The message for the user when the file at percorso is no longer the one
// read; reads it again to compare.
std::optional<QString> FileCambiato(const QString &percorso, const ImprontaFile &letta);
