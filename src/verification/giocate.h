// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/esito.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <variant>

// A play to check: six distinct numbers 1..90 as written, and a SuperStar
// when the player chose one.
struct TGiocata
{
    std::array<qint32, 6> Numeri{};
    std::optional<qint32> Superstar;
    QString Testo; // the line it was read from, trimmed
    int Riga = 0;  // its line number, from 1

    friend bool operator==(const TGiocata &, const TGiocata &) = default;
};

// A line that is not a play, with the reason shown to the user.
struct RigaNonValida
{
    int Riga = 0;
    QString Testo;
    QString Motivo;

    friend bool operator==(const RigaNonValida &, const RigaNonValida &) = default;
};

struct GiocateLette
{
    QList<TGiocata> Giocate;
    QList<RigaNonValida> Scartate;
};

// One line: a quick ticket ("Estrazione 3: 45 3 78 12 90 33"), a play of the
// simulator ("Giocata 1: 3,17,25,40,61,88") or six numbers
// typed with blanks, commas, semicolons or dashes between them, optionally
// followed by a SuperStar after "SS", "SuperStar", "+" or "|". Seven or more
// bare numbers are not a play. The play, or the reason it is not one.
Esito<TGiocata> LeggiGiocata(const QString &riga);

// Every line of a text (a pasted block, the ticket list, a file): blank lines
// are passed over, a bad line is set aside with its reason, and reading goes on.
GiocateLette LeggiGiocate(const QStringList &righe);
GiocateLette LeggiGiocate(const QString &testo);

// Plays are short lines of digits: a larger file is no list of plays.
inline constexpr qint64 MassimoFileGiocate = 4 * 1024 * 1024;

// A text file's bytes: UTF-8 (with or without its mark) when valid, else ANSI.
QString TestoDaByte(const QByteArray &byte);

// Whether a pipe given by name (a FIFO, a shell's "<(…)") is read like
// standard input, to its end within the cap: the command line does; the
// window takes regular files only, as a pipe could keep it waiting.
enum class TubiAmmessi { No, Si };

// The text of a file of plays, read whole, or the message that tells why it
// was not read: anything but a regular file (or a pipe, when admitted) is
// refused by name, and so is more than MassimoFileGiocate bytes. A FIFO
// nobody writes to gives nothing at once rather than a wait.
Esito<QString> LeggiFileGiocate(const QString &percorso, TubiAmmessi tubi = TubiAmmessi::No);
// Standard input to its end, within the same cap.
Esito<QString> LeggiStandardInputGiocate();
