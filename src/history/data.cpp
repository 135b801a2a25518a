// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/data.h"

#include "core/conversioni.h"

namespace {

// Only ASCII counts, so the bytes of an 8-bit text read as their decoded form.
template <typename Vista>
struct Lettore
{
    Vista testo;
    qsizetype pos = 0;

    void SaltaSpazi()
    {
        // Only the plain space counts as a blank; a tab ends the skipping.
        while (pos < testo.size() && Codice(testo[pos]) == u' ')
            ++pos;
    }
    bool Carattere(char16_t atteso)
    {
        SaltaSpazi();
        if (pos < testo.size() && Codice(testo[pos]) == atteso) {
            ++pos;
            return true;
        }
        return false;
    }
    // Reads 1..maxCifre digits; more digits fail.
    bool Numero(int maxCifre, int &valore, int &cifre)
    {
        SaltaSpazi();
        valore = 0;
        cifre = 0;
        while (pos < testo.size() && Codice(testo[pos]) >= u'0' && Codice(testo[pos]) <= u'9') {
            // Fails on an extra digit rather than stopping: "123" read for a day fails the whole
            // date.
            if (++cifre > maxCifre)
                return false;
            valore = valore * 10 + (Codice(testo[pos]) - u'0');
            ++pos;
        }
        return cifre > 0;
    }
};

template <typename Vista>
std::optional<QDate> LeggiData(Vista testo, int annoCorrente)
{
    // The form the history file holds, dd/mm/yyyy, read without the general reader.
    if (testo.size() == 10 && Codice(testo[2]) == u'/' && Codice(testo[5]) == u'/') {
        int cifre[8];
        int k = 0;
        for (const qsizetype pos : {0, 1, 3, 4, 6, 7, 8, 9}) {
            cifre[k] = Codice(testo[pos]) - u'0';
            // A non-digit leaves k short, and the text goes to the general reader below.
            if (cifre[k] < 0 || cifre[k] > 9)
                break;
            ++k;
        }
        if (k == 8) {
            const int anno = cifre[4] * 1000 + cifre[5] * 100 + cifre[6] * 10 + cifre[7];
            const QDate data(anno, cifre[2] * 10 + cifre[3], cifre[0] * 10 + cifre[1]);
            if (anno >= 1 && data.isValid())
                return data;
            // Digits in the fixed form that make no date, such as day 31 of month 02, fail here
            // without the general reader.
            return std::nullopt;
        }
    }

    Lettore<Vista> l{testo};
    // anno starts at annoCorrente for a text with no year part.
    int giorno = 0, mese = 0, anno = annoCorrente, cifre = 0;
    if (!l.Numero(2, giorno, cifre) || !l.Carattere(u'/') || !l.Numero(2, mese, cifre))
        return std::nullopt;
    if (l.Carattere(u'/')) {
        if (!l.Numero(4, anno, cifre))
            return std::nullopt;
        // With annoCorrente 2000, base is 1950 and 1900 is added: "49" gives 1949, which is below
        // base, so 2049; "50" gives 1950. Four written digits, as in "0049", keep year 49.
        if (cifre <= 2) {
            const int base = annoCorrente - 50;
            anno += base / 100 * 100;
            if (anno < base)
                anno += 100;
        }
    }
    l.SaltaSpazi();
    // Only trailing blanks may follow; any other character left over rejects the date.
    if (l.pos != testo.size() || anno < 1 || anno > 9999)
        return std::nullopt;
    const QDate data(anno, mese, giorno);
    if (!data.isValid())
        return std::nullopt;
    return data;
}

} // namespace

std::optional<QDate> TryStrToDate(QStringView testo, int annoCorrente)
{
    return LeggiData(testo, annoCorrente);
}

std::optional<QDate> TryStrToDate(QByteArrayView testo, int annoCorrente)
{
    return LeggiData(testo, annoCorrente);
}
