#include "history/data.h"

namespace {

struct Lettore
{
    QStringView testo;
    qsizetype pos = 0;

    void SaltaSpazi()
    {
        while (pos < testo.size() && testo[pos] == u' ')
            ++pos;
    }
    bool Carattere(char16_t atteso)
    {
        SaltaSpazi();
        if (pos < testo.size() && testo[pos] == atteso) {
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
        while (pos < testo.size() && testo[pos] >= u'0' && testo[pos] <= u'9') {
            if (++cifre > maxCifre)
                return false;
            valore = valore * 10 + (testo[pos].unicode() - u'0');
            ++pos;
        }
        return cifre > 0;
    }
};

} // namespace

std::optional<QDate> TryStrToDate(QStringView testo, int annoCorrente)
{
    Lettore l{testo};
    int giorno = 0, mese = 0, anno = annoCorrente, cifre = 0;
    if (!l.Numero(2, giorno, cifre) || !l.Carattere(u'/') || !l.Numero(2, mese, cifre))
        return std::nullopt;
    if (l.Carattere(u'/')) {
        if (!l.Numero(4, anno, cifre))
            return std::nullopt;
        if (cifre <= 2) {
            const int base = annoCorrente - 50;
            anno += base / 100 * 100;
            if (anno < base)
                anno += 100;
        }
    }
    l.SaltaSpazi();
    if (l.pos != testo.size() || anno < 1 || anno > 9999)
        return std::nullopt;
    const QDate data(anno, mese, giorno);
    if (!data.isValid())
        return std::nullopt;
    return data;
}
