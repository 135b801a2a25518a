// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTableView>

class QAbstractItemModel;
class QSortFilterProxyModel;

// A table of a tool window: sortable through its proxy, with the first
// column kept in view when the table scrolls sideways.
class TabellaStrumento final : public QTableView
{
    Q_OBJECT

public:
    // ruoloOrdine: the role the proxy sorts by.
    TabellaStrumento(QAbstractItemModel *modello, int ruoloOrdine, const QString &nome, QWidget *genitore);

    QSortFilterProxyModel *Ordine() const { return m_ordine; }
    // The view that keeps the first column in place.
    QTableView *ColonnaFissa() const { return m_fissa; }
    // The width a column's values need, whatever its title.
    int LarghezzaValori(int colonna) const { return sizeHintForColumn(colonna); }

protected:
    void resizeEvent(QResizeEvent *evento) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori) override;

private:
    void AggiornaFissa();

    QSortFilterProxyModel *m_ordine = nullptr;
    QTableView *m_fissa = nullptr;
};
