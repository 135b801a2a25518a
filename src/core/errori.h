// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// An error that a handler raises and the window's one error handler shows.
// The texts are fixed, in English as the range and file checks word them,
// so a message reads the same whatever raised it.
class Errore : public std::exception
{
public:
    explicit Errore(const QString &messaggio)
        : m_messaggio(messaggio), m_utf8(messaggio.toUtf8()) {}

    const QString &messaggio() const noexcept { return m_messaggio; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_messaggio;
    QByteArray m_utf8;
};

namespace Errori {
inline QString RangeCheck() { return QStringLiteral("Range check error"); }
inline QString IntegerOverflow() { return QStringLiteral("Integer overflow"); }
inline QString ListIndex(qsizetype indice)
{
    return QStringLiteral("List index out of bounds (%1)").arg(indice);
}
inline QString FileNotFound() { return QStringLiteral("File not found"); }
inline QString InvalidFilename() { return QStringLiteral("Invalid filename"); }
} // namespace Errori
