// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/conversioni.h"

namespace {

// Returns -1 for anything that is not a hexadecimal digit of either case; the caller treats that
// as failure.
int ValoreEsadecimale(int u)
{
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// One reading for UTF-16 text and for the bytes of the history file: only
// ASCII counts, so an 8-bit text gives what its decoded form gives.
template <typename Vista>
std::optional<qint32> LeggiIntero(Vista testo)
{
    const qsizetype n = testo.size();
    // The common case first: a few decimal digits and nothing else.
    if (n > 0 && n <= 9) {
        qint32 breve = 0;
        qsizetype j = 0;
        for (; j < n; ++j) {
            const int u = Codice(testo[j]);
            if (u < u'0' || u > u'9')
                break;
            breve = breve * 10 + (u - u'0');
        }
        if (j == n)
            return breve;
    }

    qsizetype i = 0;
    // Only the space character is skipped here, not tabs or other blanks.
    while (i < n && testo[i] == u' ')
        ++i;
    bool negativo = false;
    if (i < n && (testo[i] == u'+' || testo[i] == u'-')) {
        negativo = testo[i] == u'-';
        ++i;
    }

    // A prefix with nothing after it, such as "$" or "-0x", fails at the check below.
    bool esadecimale = false;
    if (i < n && testo[i] == u'$') {
        esadecimale = true;
        ++i;
    } else if (i < n && (testo[i] == u'x' || testo[i] == u'X')) {
        esadecimale = true;
        ++i;
    } else if (i + 1 < n && testo[i] == u'0' && (testo[i + 1] == u'x' || testo[i + 1] == u'X')) {
        esadecimale = true;
        i += 2;
    }
    if (i >= n)
        return std::nullopt;

    quint64 valore = 0;
    if (esadecimale) {
        for (; i < n; ++i) {
            const int cifra = ValoreEsadecimale(Codice(testo[i]));
            if (cifra < 0)
                return std::nullopt;
            valore = valore * 16 + quint64(cifra);
            // The value is capped at 32 bits and then wraps into the signed range: "$FFFFFFFF"
            // gives -1, and "-$1" gives 0u - 1, which is also -1.
            if (valore > 0xFFFFFFFFull)
                return std::nullopt;
        }
        quint32 bit = quint32(valore);
        if (negativo)
            bit = 0u - bit;
        return qint32(bit);
    }

    for (; i < n; ++i) {
        const int u = Codice(testo[i]);
        if (u < u'0' || u > u'9')
            return std::nullopt;
        valore = valore * 10 + quint64(u - u'0');
        // Up to 2147483648 is allowed so that "-2147483648" can be read; the same magnitude
        // without a sign is refused below.
        if (valore > 2147483648ull)
            return std::nullopt;
    }
    if (negativo)
        return qint32(-qint64(valore));
    if (valore > 2147483647ull)
        return std::nullopt;
    return qint32(valore);
}

} // namespace

std::optional<qint32> TryStrToInt(QStringView testo)
{
    return LeggiIntero(testo);
}

std::optional<qint32> TryStrToInt(QByteArrayView testo)
{
    return LeggiIntero(testo);
}

QString Trim(QStringView testo)
{
    qsizetype inizio = 0;
    qsizetype fine = testo.size();
    // Every code unit up to U+0020 counts as blank at either end, including tabs, newlines and
    // other control characters.
    while (inizio < fine && testo[inizio].unicode() <= 0x20)
        ++inizio;
    while (fine > inizio && testo[fine - 1].unicode() <= 0x20)
        --fine;
    return testo.mid(inizio, fine - inizio).toString();
}

std::optional<quint32> LeggiSeme(QStringView testo)
{
    const QStringView cifre = testo.trimmed();
    // More than ten characters cannot be a 32-bit value. Ten digits can still be too large, so
    // "4294967296" fails at the check below.
    if (cifre.isEmpty() || cifre.size() > 10)
        return std::nullopt;
    quint64 valore = 0;
    for (const QChar c : cifre) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        valore = valore * 10 + quint64(c.unicode() - u'0');
    }
    if (valore > 0xFFFFFFFFull)
        return std::nullopt;
    return quint32(valore);
}
