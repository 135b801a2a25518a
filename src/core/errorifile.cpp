// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/errorifile.h"

#include <QFileInfo>
#include <QtGlobal>

#include <cerrno>

// Checks for a folder first, because Qt's text for it matches none of the codes below. Otherwise
// it compares erroreQt with the system's text for each listed code and returns that code's Italian
// reason. For example, the text qt_error_string gives for ENOSPC becomes "spazio su disco
// esaurito".
QString MotivoErroreFile(const QString &percorso, const QString &erroreQt)
{
    if (QFileInfo(percorso).isDir())
        return QStringLiteral("al suo posto c'è una cartella");
    struct Motivo
    {
        int codice;
        const char *testo;
    };
    // Static, so the table is built once. The loop returns the first match, so if two codes share
    // one system text, the earlier entry wins.
    static const Motivo motivi[] = {
        {EACCES, "accesso negato"},
        {EPERM, "operazione non permessa"},
        {ENOENT, "file o cartella inesistente"},
        {ENOSPC, "spazio su disco esaurito"},
        {EDQUOT, "quota del disco superata"},
        {EROFS, "file system in sola lettura"},
        {EISDIR, "al suo posto c'è una cartella"},
        {ENOTDIR, "una parte del percorso non è una cartella"},
        {EIO, "errore di lettura o scrittura sul disco"},
        {ENAMETOOLONG, "nome troppo lungo"},
        {ELOOP, "troppi collegamenti simbolici"},
        {EMFILE, "troppi file aperti"},
        {ENFILE, "troppi file aperti nel sistema"},
        {EBUSY, "risorsa occupata"},
        {ETXTBSY, "file in uso"},
        {EFBIG, "file troppo grande"},
        {EBADF, "il file o l'uscita è chiuso"},
        {EPIPE, "chi leggeva l'uscita l'ha chiusa"},
    };
    // Qt's text is the system's one for the code: match it back to the code.
    for (const Motivo &motivo : motivi)
        if (erroreQt == qt_error_string(motivo.codice))
            return QString::fromUtf8(motivo.testo);
    // Any text that no listed code gives back is shown exactly as Qt worded it.
    return erroreQt;
}

QString ErroreLettura(const QString &percorso, const QString &erroreQt)
{
    // percorso is used twice: once to name the file in the sentence, and once so MotivoErroreFile
    // can check whether a folder stands in its place.
    return QStringLiteral("Impossibile leggere il file %1: %2").arg(percorso, MotivoErroreFile(percorso, erroreQt));
}

QString ErroreScrittura(const QString &percorso, const QString &erroreQt)
{
    return QStringLiteral("Impossibile scrivere il file %1: %2").arg(percorso, MotivoErroreFile(percorso, erroreQt));
}
