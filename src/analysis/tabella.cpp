#include "analysis/tabella.h"

#include <QDate>
#include <QLocale>

#include <cmath>

QString NumeroDecimale(double valore, int decimali)
{
    if (std::isnan(valore))
        return {};
    QLocale italiano(QLocale::Italian, QLocale::Italy);
    italiano.setNumberOptions(QLocale::OmitGroupSeparator);
    return italiano.toString(valore, 'f', decimali);
}

QString TestoCella(const QVariant &valore, int decimali)
{
    switch (valore.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Double:
        return NumeroDecimale(valore.toDouble(), decimali);
    case QMetaType::QDate:
        return valore.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return valore.toString();
    }
}
