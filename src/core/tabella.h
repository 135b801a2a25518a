// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

// A table of plain values as the logic returns it: the windows show it
// through one model, the export and the command line write it, so all of
// them read the same cells.
struct Colonna
{
    // How a column's numbers read: plain, with thousands grouped ("1.850"),
    // a probability as a percentage with three significant digits
    // ("0,000481 %"), a test's p-value (four decimals, "< 0,0001" below
    // them), one chance in N ("1 su 208.000", N to three significant
    // digits), or three significant digits ("0,00000641"). None of them
    // is ever written with an exponent.
    enum class Forma { Semplice, Migliaia, Probabilita, ValoreP, UnoSu, Cifre };

    QString titolo = {};
    int decimali = 0;         // for cells that hold a double
    QString spiegazione = {}; // what the column means, for a tooltip
    QString vuota = {};       // shown for an empty cell
    Forma forma = Forma::Semplice;
    // When set, a spreadsheet gets a text column of this title after this
    // one, holding `vuota` where the cell is empty: a number or date column
    // holds numbers, dates or nothing, and the remark stands beside it.
    QString notaCsv = {};
};

// A cell whose text is not its value: "punti 5+1" for the category 5, or the
// matched numbers "5 12" for a count of two. Sorting and the exports take the
// value, the window and the command line's text the text.
struct CellaConTesto
{
    QVariant valore;
    QString testo;
};
Q_DECLARE_METATYPE(CellaConTesto)

struct Tabella
{
    QList<Colonna> colonne;
    // Cells are int, qint64, double (NaN for none), bool, QDate, QString,
    // CellaConTesto, or invalid for an empty cell; one cell per column.
    QList<QList<QVariant>> righe;
};

QVariant ConTesto(QVariant valore, QString testo);

// The value of a cell: a CellaConTesto's value, any other cell itself.
QVariant ValoreCella(const QVariant &cella);

// A cell as the window shows it: a decimal comma, dates as dd/MM/yyyy, "sì"
// and "no", the column's text for an empty cell or a NaN.
QString TestoCella(const QVariant &cella, const Colonna &colonna);

// A value as it reads in a spreadsheet cell: as TestoCella, but empty for an
// empty cell or a NaN (never the column's text for them), never with
// thousands grouped, a probability (a share from 0 to 1, not a percentage)
// and a Cifre column with twelve significant digits and no exponent, and
// the value (not the text) of a CellaConTesto.
QString CampoCella(const QVariant &cella, const Colonna &colonna);

// Whether a value is a number, for the text layouts that right-align them.
bool Numerico(const QVariant &valore);

// dd/MM/yyyy, empty for an invalid date.
QString DataItaliana(const QDate &data);

// A number with a decimal comma, as the windows and the exports write it.
QString NumeroDecimale(double valore, int decimali);
// A count as the program's sentences write it, thousands grouped: "4.154".
QString NumeroIntero(qint64 valore);
