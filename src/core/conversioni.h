// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// The code of one unit of a text: a UTF-16 unit, or a byte of an 8-bit text.
inline int Codice(QChar c) { return c.unicode(); }
inline int Codice(char c) { return static_cast<unsigned char>(c); }

// Text to a signed 32-bit integer: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits behind "$", "x" or "0x". Nothing may
// follow. A decimal value outside the signed range fails; a hexadecimal one
// of up to 32 bits wraps into it.
std::optional<qint32> TryStrToInt(QStringView testo);
// The same on the bytes of an ASCII-based 8-bit text, without decoding it.
std::optional<qint32> TryStrToInt(QByteArrayView testo);

// Removes blanks and control characters (everything up to U+0020) at both ends.
QString Trim(QStringView testo);

// A seed or a variant: decimal digits only (blanks around them allowed), from
// 0 to 4294967295. "010" is ten: no octal, no hexadecimal, no sign.
std::optional<quint32> LeggiSeme(QStringView testo);
