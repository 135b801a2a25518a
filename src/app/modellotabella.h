#pragma once

#include "analysis/tabella.h"

#include <QAbstractTableModel>
#include <QColor>

// Any table of the analyses, shown as it is exported. It owns its table and
// resets around a new one. Sorting (through a QSortFilterProxyModel) reads
// RuoloOrdine: numbers and dates by value, empty cells first.
class ModelloTabella : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int RuoloOrdine = Qt::UserRole + 1;

    explicit ModelloTabella(QObject *parent = nullptr);

    void Imposta(Tabella tabella, QList<bool> evidenziate = {});
    const Tabella &tabella() const { return m_tabella; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The fill of a highlighted row: a number outside the 95% band.
    static QColor ColoreEvidenziato() { return QColor(255, 214, 214); }

private:
    Tabella m_tabella;
    QList<bool> m_evidenziate;
};
