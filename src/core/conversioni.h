#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Text to a signed 32-bit integer: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits behind "$", "x" or "0x". Nothing may
// follow. A decimal value outside the signed range fails; a hexadecimal one
// of up to 32 bits wraps into it.
std::optional<qint32> TryStrToInt(QStringView testo);

// Removes blanks and control characters (everything up to U+0020) at both ends.
QString Trim(QStringView testo);
