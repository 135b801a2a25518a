// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

// A small tmpfs, for a disk that fills up. Unmounted at the end.
class DiscoPiccolo
{
public:
    // Mounts only as root and with a valid temporary folder. Otherwise montato() stays false, and
    // callers must check it before relying on the small disk.
    explicit DiscoPiccolo(int kibibyte)
    {
        if (geteuid() != 0 || !m_dir.isValid())
            return;
        QProcess mount;
        // The size is in kibibytes, e.g. 64 gives "size=64k".
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=%1k").arg(kibibyte), QStringLiteral("tmpfs"),
                     m_dir.path()});
        // The disk counts as mounted only when mount ends normally with exit code 0 within 30
        // seconds.
        m_montato = mount.waitForFinished(30000) && mount.exitStatus() == QProcess::NormalExit
            && mount.exitCode() == 0;
    }
    ~DiscoPiccolo()
    {
        // Unmounts only what it mounted. m_dir is destroyed after this body runs, so the folder is
        // removed only once it is unmounted.
        if (m_montato)
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    bool montato() const { return m_montato; }
    QString percorso(const QString &nome) const { return m_dir.filePath(nome); }

private:
    QTemporaryDir m_dir;
    bool m_montato = false;
};
