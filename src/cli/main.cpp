// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/comandi.h"

#include "core/errorifile.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // A closed output is told as such, not as the "Invalid argument" of the
    // write that fails on it; asked first, before Qt opens a file in its place.
    const bool uscitaChiusa = ::fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF;
    QCoreApplication applicazione(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("gransorte-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GRANSORTE_VERSIONE));

    QTextStream out(stdout);
    QTextStream err(stderr);
    int uscita = Cli::DatiErrati;
    // Whatever escapes a command ends here with a message, never with abort().
    try {
        uscita = Cli::Esegui(QCoreApplication::arguments(), out, err);
    } catch (const std::bad_alloc &) {
        err << "gransorte-cli: memoria insufficiente\n";
    } catch (const std::exception &eccezione) {
        err << "gransorte-cli: " << QString::fromLocal8Bit(eccezione.what()) << '\n';
    } catch (...) {
        err << "gransorte-cli: errore imprevisto\n";
    }

    // A failed write leaves its mark on the stream and on stdio: a full disk,
    // /dev/full or a closed output is a failure, not a success.
    out.flush();
    errno = 0;
    const bool flushFallito = std::fflush(stdout) != 0;
    const int codice = errno;
    if (out.status() != QTextStream::Ok || flushFallito || std::ferror(stdout)) {
        const auto *file = qobject_cast<const QFileDevice *>(out.device());
        QString motivo = file && file->error() != QFileDevice::NoError ? file->errorString()
                                                                         : qt_error_string(codice);
        if (codice == 0 && !(file && file->error() != QFileDevice::NoError))
            motivo = QStringLiteral("scrittura non riuscita");
        if (uscitaChiusa)
            motivo = qt_error_string(EBADF);
        err << "gransorte-cli: impossibile scrivere sullo standard output: "
            << MotivoErroreFile(QString(), motivo) << '\n';
        uscita = Cli::DatiErrati;
    }
    err.flush();
    return uscita;
}
