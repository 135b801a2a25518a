#pragma once

#include <QStringList>

// The lines of the history file as the new-draw entry last loaded them, with
// the encoding they came in.
struct TListaRighe
{
    enum class Codifica { Ansi, Utf8, Utf16LE, Utf16BE };
    QStringList Righe;
    Codifica codifica = Codifica::Ansi;
};
