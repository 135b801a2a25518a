// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

class QHeaderView;

// Paints one cell of the history grid: its fill (if any) over the grid's own
// background, bold text for the title row, the text 5 pixels in from the
// top-left corner and clipped to the cell.
class PittoreStorico : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {64, 24};
    }

    static void DisegnaTesto(QPainter *painter, const QRect &cella, const QString &testo);
};

// The history grid: cells of 64 x 24 with grid lines; the title row and the
// date column stay in view while the rest scrolls and cannot be selected.
// They are drawn by the grid's headers from row 0 and column 0 of the model.
class GrigliaStorico : public QTableView
{
    Q_OBJECT

public:
    static constexpr int LarghezzaCella = 64;
    static constexpr int AltezzaCella = 24;

    explicit GrigliaStorico(QWidget *parent = nullptr);
    void setModel(QAbstractItemModel *model) override;

    // The face the dates are painted in: the grid's own where a date fits
    // its cell, else a narrow face of the family, then a smaller size.
    const QFont &CarattereData() const { return m_carattereData; }
    static QFont CarattereData(const QFont &base);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void changeEvent(QEvent *evento) override;

private:
    void NascondiFisse();

    QFont m_carattereData;
};
