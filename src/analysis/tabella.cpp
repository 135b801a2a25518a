/*
 * Turns table cells into the text that windows and exports show. NumeroDecimale writes doubles
 * through an Italian locale, with a decimal comma and no group separators. DataItaliana writes
 * dates as dd/MM/yyyy. TestoCella chooses between them by the variant's type and gives the
 * column's vuota text for invalid cells and NaN.
 */
#include "analysis/tabella.h"

#include <QDate>
#include <QLocale>

#include <cmath>

QString NumeroDecimale(double valore, int decimali)
{
    if (std::isnan(valore))
        return {};
    // Built once, on the first call.
    static const QLocale italiano = [] {
        QLocale l(QLocale::Italian, QLocale::Italy);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return italiano.toString(valore, 'f', decimali);
}

QString DataItaliana(const QDate &data)
{
    if (!data.isValid())
        return {};
    // Written out by hand: a format string is parsed again at every call.
    int anno = 0, mese = 0, giorno = 0;
    data.getDate(&anno, &mese, &giorno);
    // Only years with four digits or fewer fit the fixed ten characters built below; any other
    // year goes through toString.
    if (anno < 1 || anno > 9999)
        return data.toString(QStringLiteral("dd/MM/yyyy"));
    const QChar testo[10] = {
        QChar(u'0' + giorno / 10), QChar(u'0' + giorno % 10), u'/',
        QChar(u'0' + mese / 10),   QChar(u'0' + mese % 10),   u'/',
        QChar(u'0' + anno / 1000), QChar(u'0' + anno / 100 % 10), QChar(u'0' + anno / 10 % 10), QChar(u'0' + anno % 10),
    };
    return QString(testo, 10);
}

QString TestoCella(const QVariant &valore, const Colonna &colonna)
{
    // Any other type, such as int, qint64 or QString, goes through QVariant::toString.
    switch (valore.typeId()) {
    case QMetaType::UnknownType:
        return colonna.vuota;
    case QMetaType::Double:
        return std::isnan(valore.toDouble()) ? colonna.vuota : NumeroDecimale(valore.toDouble(), colonna.decimali);
    case QMetaType::QDate:
        return DataItaliana(valore.toDate());
    default:
        return valore.toString();
    }
}
