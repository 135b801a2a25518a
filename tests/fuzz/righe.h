// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines of a history file as bytes, in the file's own encoding: what the
// rewrite harnesses compare before and after a save.
#include "history/listarighe.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QList>
#include <QTemporaryDir>

struct Formato
{
    QByteArray marca;
    int unita = 1;       // bytes per code unit
    bool grandeFine = false;
};

inline Formato FormatoDi(TListaRighe::Codifica codifica)
{
    switch (codifica) {
    case TListaRighe::Codifica::Utf8: return {"\xEF\xBB\xBF", 1, false};
    case TListaRighe::Codifica::Utf16LE: return {"\xFF\xFE", 2, false};
    case TListaRighe::Codifica::Utf16BE: return {"\xFE\xFF", 2, true};
    case TListaRighe::Codifica::Ansi: break;
    }
    return {};
}

// The lines of a file as bytes, split at CR LF, LF or CR code units.
inline QList<QByteArray> RigheGrezze(QByteArrayView byte, const Formato &f)
{
    const auto unita = [&](qsizetype i) -> unsigned {
        if (f.unita == 1)
            return static_cast<unsigned char>(byte[i]);
        const unsigned a = static_cast<unsigned char>(byte[i]);
        const unsigned b = static_cast<unsigned char>(byte[i + 1]);
        return f.grandeFine ? (a << 8 | b) : (b << 8 | a);
    };
    QList<QByteArray> righe;
    qsizetype inizio = 0;
    const qsizetype n = byte.size() - byte.size() % f.unita;
    for (qsizetype i = 0; i < n; i += f.unita) {
        const unsigned c = unita(i);
        if (c != '\r' && c != '\n')
            continue;
        righe.append(byte.sliced(inizio, i - inizio).toByteArray());
        if (c == '\r' && i + f.unita < n && unita(i + f.unita) == '\n')
            i += f.unita;
        inizio = i + f.unita;
    }
    if (inizio < byte.size())
        righe.append(byte.sliced(inizio).toByteArray());
    return righe;
}


// A file in a folder made once per process and removed at its end; on tmpfs
// where there is one, so that the save's fsync costs nothing.
inline QString FileDiLavoro(const QString &nome)
{
    static QTemporaryDir cartella(QDir(QStringLiteral("/dev/shm")).exists()
                                      ? QStringLiteral("/dev/shm/gransorte-fuzz-XXXXXX")
                                      : QDir::tempPath() + QStringLiteral("/gransorte-fuzz-XXXXXX"));
    return cartella.filePath(nome);
}
