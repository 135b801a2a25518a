// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/estrazione.h"

#include <QAbstractTableModel>
#include <QColor>

// The history grid's cells, read straight from the draws: row 0 holds the
// column titles, column 0 the dates. Reversing changes an order flag only.
class ModelloStorico : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Columns 1..6 hold the six numbers in file order.
    enum Colonna { ColonnaData = 0, ColonnaJolly = 7, ColonnaSuperstar = 8, ColonnaConcorso = 9, Colonne = 10 };
    static constexpr int RigheVuote = 5;

    // The date format: the user's short format, with the year in four digits.
    explicit ModelloStorico(QObject *parent = nullptr, const QLocale &locale = QLocale::system());

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Shows the draws (one row each under the title row); without draws the
    // grid keeps its empty rows. The model keeps its own (shared) copy.
    void Riempi(const TEstrazioni &estrazioni);
    void Inverti();

    // The fill the painter gives a cell; invalid for none.
    static QColor Riempimento(int colonna, int riga);

private:
    TEstrazioni m_estrazioni;
    QString m_formatoData;
    QLocale m_locale;
    qsizetype m_righeDati = 0;
    bool m_riempito = false;
    bool m_invertito = false;
};
