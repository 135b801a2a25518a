#include "core/conversioni.h"

namespace {

int ValoreEsadecimale(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<qint32> TryStrToInt(QStringView testo)
{
    qsizetype i = 0;
    const qsizetype n = testo.size();
    while (i < n && testo[i] == u' ')
        ++i;
    bool negativo = false;
    if (i < n && (testo[i] == u'+' || testo[i] == u'-')) {
        negativo = testo[i] == u'-';
        ++i;
    }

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
            const int cifra = ValoreEsadecimale(testo[i]);
            if (cifra < 0)
                return std::nullopt;
            valore = valore * 16 + quint64(cifra);
            if (valore > 0xFFFFFFFFull)
                return std::nullopt;
        }
        quint32 bit = quint32(valore);
        if (negativo)
            bit = 0u - bit;
        return qint32(bit);
    }

    for (; i < n; ++i) {
        const char16_t u = testo[i].unicode();
        if (u < u'0' || u > u'9')
            return std::nullopt;
        valore = valore * 10 + quint64(u - u'0');
        if (valore > 2147483648ull)
            return std::nullopt;
    }
    if (negativo)
        return qint32(-qint64(valore));
    if (valore > 2147483647ull)
        return std::nullopt;
    return qint32(valore);
}

QString Trim(QStringView testo)
{
    qsizetype inizio = 0;
    qsizetype fine = testo.size();
    while (inizio < fine && testo[inizio].unicode() <= 0x20)
        ++inizio;
    while (fine > inizio && testo[fine - 1].unicode() <= 0x20)
        --fine;
    return testo.mid(inizio, fine - inizio).toString();
}
