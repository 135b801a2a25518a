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

// The message for the user when the file at percorso is no longer the one
// a writer read (esisteva: whether there was a regular file; letti: its
// bytes), so that someone who ignores the lock (an editor, a spreadsheet)
// and saved meanwhile is not overwritten. Reads the file again to compare.
std::optional<QString> FileCambiato(const QString &percorso, bool esisteva, QByteArrayView letti);

// A print of a file's content, kept instead of the bytes to tell much later
// whether the file is still the one a writer wrote.
struct ImprontaFile
{
    bool esiste = false;
    qint64 dimensione = 0;
    QByteArray hash;

    bool operator==(const ImprontaFile &) const = default;
};

ImprontaFile Impronta(bool esiste, QByteArrayView byte);
