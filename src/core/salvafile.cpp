// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/salvafile.h"

#include "core/errorifile.h"
#include "core/testo.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

QString Motivo(const QSaveFile &file)
{
    if (file.error() == QFileDevice::NoError || file.errorString().isEmpty())
        return QStringLiteral("scrittura incompleta");
    return MotivoErroreFile(file.fileName(), file.errorString());
}

// All of byte as one block, then the end.
BloccoSuccessivo UnBlocco(QByteArrayView byte)
{
    return [byte, dato = false]() mutable -> QByteArrayView {
        if (dato)
            return {};
        dato = true;
        return byte;
    };
}

} // namespace

Esito<void> SostituisciFile(const QString &percorso, QByteArrayView byte,
                            const std::function<void()> &primaDelCommit)
{
    return SostituisciFile(percorso, UnBlocco(byte), primaDelCommit);
}

Esito<void> SostituisciFile(const QString &percorso, const BloccoSuccessivo &blocchi,
                            const std::function<void()> &primaDelCommit)
{
    // The save follows a link to a regular file and replaces that file; a
    // FIFO or a device in its place would be replaced by a regular file.
    if (const std::optional<QString> tipo = NonRegolare(percorso))
        return Fallimento{*tipo};

    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly)) {
        // Qt words a read-only target "Existing file … is not writable".
        const QFileInfo info(percorso);
        if (info.isFile() && !info.isWritable())
            return Fallimento{QStringLiteral("il file è in sola lettura")};
        return Fallimento{MotivoErroreFile(percorso, file.errorString())};
    }
    // A short write carries no error of its own: the rest is written again,
    // and a write that then fails tells why.
    for (QByteArrayView byte = blocchi(); !byte.isEmpty(); byte = blocchi()) {
        qint64 scritti = 0;
        while (scritti < byte.size()) {
            const qint64 n = file.write(byte.data() + scritti, byte.size() - scritti);
            if (n <= 0) {
                const QString motivo = Motivo(file);
                file.cancelWriting();
                return Fallimento{motivo};
            }
            scritti += n;
        }
    }
    // Small files stay in Qt's buffer until here, and commit() ignores a
    // failed final flush: it would put an empty or cut file in place.
    if (!file.flush()) {
        const QString motivo = Motivo(file);
        file.cancelWriting();
        return Fallimento{motivo};
    }
    if (primaDelCommit)
        primaDelCommit();
    if (!file.commit())
        return Fallimento{Motivo(file)};
    return {};
}

Esito<void> ScriviFileIntero(const QString &percorso, QByteArrayView byte,
                             const std::function<void()> &primaDelCommit)
{
    return ScriviFileIntero(percorso, UnBlocco(byte), primaDelCommit);
}

Esito<void> ScriviFileIntero(const QString &percorso, const BloccoSuccessivo &blocchi,
                             const std::function<void()> &primaDelCommit)
{
    const Esito<void> scritto = SostituisciFile(percorso, blocchi, primaDelCommit);
    if (!scritto)
        return Fallimento{QStringLiteral("Impossibile scrivere il file %1: %2").arg(percorso, scritto.Messaggio())};
    return {};
}
