// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tabella.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace {

const QLocale &Italiano()
{
    // A function-local static, built on first use and shared by every caller afterwards.
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    return italiano;
}

const QLocale &SenzaGruppi()
{
    // The same locale with no thousands separator, used for short figures and for CSV fields that
    // a spreadsheet must read back as numbers.
    static const QLocale italiano = [] {
        QLocale l(QLocale::Italian, QLocale::Italy);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return italiano;
}

// x with `cifre` significant digits, no exponent, no trailing zeros after the comma.
QString Significative(double x, int cifre, const QLocale &locale)
{
    // log10 would fail on zero, infinity and NaN, so these are printed directly without rounding.
    if (x == 0 || !std::isfinite(x))
        return locale.toString(x, 'f', 0);
    // For example, x = 1234.5 with 3 digits gives esponente 3 and decimali -1, so it rounds to
    // 1230. x = 0.012345 gives esponente -2 and decimali 4, so it prints "0,0123".
    const int esponente = int(std::floor(std::log10(std::abs(x))));
    const int decimali = cifre - 1 - esponente;
    if (decimali <= 0) {
        const double scala = std::pow(10.0, -decimali);
        return locale.toString(std::round(x / scala) * scala, 'f', 0);
    }
    QString testo = locale.toString(x, 'f', decimali);
    const QString virgola = locale.decimalPoint();
    // Zeros are trimmed only after a decimal comma, so an integer such as "1230" keeps its zeros.
    if (testo.contains(virgola)) {
        while (testo.endsWith(u'0'))
            testo.chop(1);
        if (testo.endsWith(virgola))
            testo.chop(virgola.size());
    }
    return testo;
}

QString Probabilita(double p)
{
    if (p <= 0)
        return QStringLiteral("0 %");
    if (p >= 1)
        return QStringLiteral("100 %");
    // A chance short of certainty never reads as 100 %.
    int cifre = 3;
    QString testo = Significative(p * 100, cifre, SenzaGruppi());
    // For example, p = 0.9999 gives "100" with 3 digits but "99,99" with 4. Digits are added until
    // the text falls below 100, up to 15.
    while (testo == u"100" && cifre < 15)
        testo = Significative(p * 100, ++cifre, SenzaGruppi());
    // Beyond 15 significant digits a double can no longer show the gap, so a fixed text states it
    // instead.
    if (testo == u"100")
        return QStringLiteral("> 99,9999999999999 %");
    return testo + QStringLiteral(" %");
}

QString UnoSu(double n)
{
    // For example, n = 1234567 rounds to 3 digits as 1230000, which prints as "1 su 1.230.000".
    return QStringLiteral("1 su ") + Significative(n, 3, Italiano());
}

QString ValoreP(double p)
{
    // Rounded to four decimals a tiny p-value would read as zero.
    return p < 0.0001 ? QStringLiteral("< 0,0001") : SenzaGruppi().toString(p, 'f', 4);
}

} // namespace

QVariant ConTesto(QVariant valore, QString testo)
{
    // TestoCella shows testo. ValoreCella, and through it Numerico and CampoCella, sees valore.
    return QVariant::fromValue(CellaConTesto{std::move(valore), std::move(testo)});
}

QVariant ValoreCella(const QVariant &cella)
{
    return cella.typeId() == qMetaTypeId<CellaConTesto>() ? cella.value<CellaConTesto>().valore : cella;
}

// Bool, dates, strings and wrapped cells are not numeric, so TestoAColonne aligns them to the
// left.
bool Numerico(const QVariant &valore)
{
    switch (valore.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

QString NumeroIntero(qint64 valore)
{
    return Italiano().toString(valore);
}

QString NumeroDecimale(double valore, int decimali)
{
    // A NaN marks a missing value and gives an empty string.
    if (std::isnan(valore))
        return {};
    return SenzaGruppi().toString(valore, 'f', decimali);
}

QString DataItaliana(const QDate &data)
{
    if (!data.isValid())
        return {};
    // Written out by hand: a format string is parsed again at every call.
    int anno = 0, mese = 0, giorno = 0;
    data.getDate(&anno, &mese, &giorno);
    // Years outside 1..9999 would not fit the four digits built below, so Qt's format handles
    // them.
    if (anno < 1 || anno > 9999)
        return data.toString(QStringLiteral("dd/MM/yyyy"));
    // The day and month take two digits each, and the year takes four, all zero-padded.
    const QChar testo[10] = {
        QChar(u'0' + giorno / 10), QChar(u'0' + giorno % 10), u'/',
        QChar(u'0' + mese / 10),   QChar(u'0' + mese % 10),   u'/',
        QChar(u'0' + anno / 1000), QChar(u'0' + anno / 100 % 10), QChar(u'0' + anno / 10 % 10), QChar(u'0' + anno % 10),
    };
    return QString(testo, 10);
}

QString TestoCella(const QVariant &cella, const Colonna &colonna)
{
    switch (cella.typeId()) {
    case QMetaType::UnknownType:
        return colonna.vuota;
    // A NaN is a missing value and shows colonna.vuota. Other doubles are formatted by the
    // column's forma, with Semplice falling through to NumeroDecimale.
    case QMetaType::Double: {
        const double valore = cella.toDouble();
        if (std::isnan(valore))
            return colonna.vuota;
        switch (colonna.forma) {
        case Colonna::Forma::Probabilita:
            return Probabilita(valore);
        case Colonna::Forma::ValoreP:
            return ValoreP(valore);
        case Colonna::Forma::UnoSu:
            return UnoSu(valore);
        case Colonna::Forma::Cifre:
            return Significative(valore, 3, SenzaGruppi());
        case Colonna::Forma::Migliaia:
            return Italiano().toString(valore, 'f', colonna.decimali);
        case Colonna::Forma::Semplice:
            break;
        }
        return NumeroDecimale(valore, colonna.decimali);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
        // Int and LongLong values are grouped by thousands only in Migliaia columns. UInt and
        // ULongLong fall to the default branch, which uses plain toString.
        return colonna.forma == Colonna::Forma::Migliaia ? Italiano().toString(cella.toLongLong()) : cella.toString();
    case QMetaType::Bool:
        return cella.toBool() ? QStringLiteral("sì") : QStringLiteral("no");
    case QMetaType::QDate:
        return DataItaliana(cella.toDate());
    default:
        if (cella.typeId() == qMetaTypeId<CellaConTesto>())
            return cella.value<CellaConTesto>().testo;
        return cella.toString();
    }
}

// Gives the CSV form of a cell. Probabilita and Cifre values keep 12 significant digits, where the
// screen keeps 3. For example, a probability of 0.123456789 exports as "0,123456789" and shows as
// "12,3 %". Fields carry no thousands separators.
QString CampoCella(const QVariant &cella, const Colonna &colonna)
{
    const QVariant valore = ValoreCella(cella);
    switch (valore.typeId()) {
    case QMetaType::UnknownType:
        // An empty cell gives an empty field here, while the screen shows colonna.vuota. Csv puts
        // vuota in the note field instead.
        return {};
    case QMetaType::Int:
    case QMetaType::LongLong:
        return valore.toString();
    case QMetaType::Double:
        if ((colonna.forma == Colonna::Forma::Probabilita || colonna.forma == Colonna::Forma::Cifre)
            && !std::isnan(valore.toDouble()))
            return Significative(valore.toDouble(), 12, SenzaGruppi());
        if (colonna.forma == Colonna::Forma::ValoreP && !std::isnan(valore.toDouble()))
            return SenzaGruppi().toString(valore.toDouble(), 'g', 12);
        return std::isnan(valore.toDouble()) ? QString() : NumeroDecimale(valore.toDouble(), colonna.decimali);
    default:
        // The unwrapped value is passed on, so a CellaConTesto exports its value's formatting, not
        // its shown text.
        return TestoCella(valore, colonna);
    }
}
