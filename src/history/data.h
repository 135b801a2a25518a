// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QStringView>

#include <optional>

// A date written day/month/year with "/": one or two digits for day and
// month, up to four for the year, blanks allowed before each part and at the
// end. A one- or two-digit year falls in the hundred years starting 50 years
// before annoCorrente; a missing year is annoCorrente.
std::optional<QDate> TryStrToDate(QStringView testo, int annoCorrente);
// The same on the bytes of an ASCII-based 8-bit text, without decoding it.
std::optional<QDate> TryStrToDate(QByteArrayView testo, int annoCorrente);
inline std::optional<QDate> TryStrToDate(QStringView testo)
{
    return TryStrToDate(testo, QDate::currentDate().year());
}
