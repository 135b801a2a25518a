#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A table of plain values as every analysis returns it: the window shows it
// through one model and the export writes it, so both read the same cells.
struct Colonna
{
    QString titolo = {};
    int decimali = 0;       // for cells that hold a double
    QString spiegazione = {}; // what the column means, for a tooltip
    QString vuota = {};       // shown for an empty cell
};

struct Tabella
{
    QList<Colonna> colonne;
    // Cells are int, qint64, double (NaN for none), QDate, QString, or
    // invalid for an empty cell; each row has one cell per column.
    QList<QList<QVariant>> righe;
};

// A cell as text: a decimal comma and no group separators, dates as
// dd/MM/yyyy, the column's text for an empty cell or a NaN.
QString TestoCella(const QVariant &valore, const Colonna &colonna);

// dd/MM/yyyy, empty for an invalid date.
QString DataItaliana(const QDate &data);

// A number with a decimal comma, as the windows and the exports write it.
QString NumeroDecimale(double valore, int decimali);
