// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tabella.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>

// Any table of the logic, shown as it is exported. It owns its table and
// resets around a new one. Sorting (through a QSortFilterProxyModel) reads
// RuoloOrdine: numbers and dates by value, empty cells first.
class ModelloTabella : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int RuoloOrdine = Qt::UserRole + 1;
    // The first role free for a window's own data (ImpostaRuolo).
    static constexpr int PrimoRuoloLibero = Qt::UserRole + 2;

    explicit ModelloTabella(QObject *parent = nullptr);

    void Imposta(Tabella tabella, QList<bool> evidenziate = {});
    const Tabella &tabella() const { return m_tabella; }

    // Data of the window's own under a role, one value per row, for one
    // column or (colonna -1) for every column; a new table clears it.
    void ImpostaRuolo(int ruolo, int colonna, QList<QVariant> perRiga);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The fill of a highlighted row: a number outside the 95% band.
    static QColor ColoreEvidenziato() { return QColor(255, 214, 214); }

private:
    struct Extra
    {
        int colonna = -1;
        QList<QVariant> perRiga;
    };
    Tabella m_tabella;
    QList<bool> m_evidenziate;
    QHash<int, Extra> m_extra;
};

// The table a view shows, in the view's order and with its filter, read
// through any chain of proxies down to a ModelloTabella; empty over any
// other model.
Tabella TabellaInVista(const QAbstractItemModel &vista);
