// SPDX-License-Identifier: GPL-3.0-or-later
// The table of a tool window, with its first column kept in view.
#include "app/strumenti/tabellastrumento.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSortFilterProxyModel>

// Both the proxy and the frozen view have the table as parent, so they are destroyed with it.
TabellaStrumento::TabellaStrumento(QAbstractItemModel *modello, int ruoloOrdine, const QString &nome,
                                   QWidget *genitore)
    : QTableView(genitore), m_ordine(new QSortFilterProxyModel(this)), m_fissa(new QTableView(this))
{
    setObjectName(nome);
    m_ordine->setSourceModel(modello);
    m_ordine->setSortRole(ruoloOrdine);
    setModel(m_ordine);
    setSortingEnabled(true);
    sortByColumn(-1, Qt::AscendingOrder); // the model's order until a header is clicked
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // The frozen view copies this row height, so its rows line up with the table's.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    setToolTip(QStringLiteral("Un clic su un'intestazione ordina la tabella per quella colonna; "
                              "\"Esporta…\" la salva come è mostrata"));

    // The first column drawn again over the table's own, in a view that
    // shares its model, selection and sorting, and never scrolls sideways.
    m_fissa->setObjectName(nome + QStringLiteral("Fissa"));
    m_fissa->setFocusPolicy(Qt::NoFocus);
    m_fissa->verticalHeader()->hide();
    m_fissa->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_fissa->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_fissa->setModel(m_ordine);
    // Sharing the selection model makes a selected row show as selected in both views.
    m_fissa->setSelectionModel(selectionModel());
    m_fissa->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_fissa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fissa->setAlternatingRowColors(true);
    m_fissa->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fissa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The same scroll mode lets the two vertical scroll bars exchange values that mean the same
    // position.
    m_fissa->setVerticalScrollMode(verticalScrollMode());
    m_fissa->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    // Hidden until AggiornaFissa finds the table scrolled sideways.
    m_fissa->hide();
    // Sorting by the first column from its frozen header.
    m_fissa->horizontalHeader()->setSortIndicatorShown(true);
    // A click on the frozen header flips to descending only when column 0 is already sorted
    // ascending, else sorts ascending; the table, having sorting enabled, sorts when its header's
    // indicator changes.
    connect(m_fissa->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int colonna) {
        horizontalHeader()->setSortIndicator(colonna, horizontalHeader()->sortIndicatorSection() == colonna
                                                              && horizontalHeader()->sortIndicatorOrder()
                                                                     == Qt::AscendingOrder
                                                          ? Qt::DescendingOrder
                                                          : Qt::AscendingOrder);
    });
    // Only the width of column 0 matters to the frozen view.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int colonna, int, int) {
        if (colonna == 0)
            AggiornaFissa();
    });
    // The two vertical scroll bars follow each other; setValue with the value already held emits
    // nothing, so the pair never loops.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_fissa->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(m_fissa->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    // rangeChanged covers a table that grows wide enough to need no sideways scroll, or narrow
    // enough to need it.
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, this, &TabellaStrumento::AggiornaFissa);
    connect(horizontalScrollBar(), &QAbstractSlider::rangeChanged, this, &TabellaStrumento::AggiornaFissa);
    // Connected to the source model: after a reset the columns are sized again and the frozen view
    // follows the new first column.
    connect(modello, &QAbstractItemModel::modelReset, this, [this] {
        resizeColumnsToContents();
        AggiornaFissa();
    });
}

void TabellaStrumento::AggiornaFissa()
{
    // Only needed while the first column would scroll out of view.
    const bool serve = m_ordine->columnCount() > 1 && horizontalScrollBar()->value() > 0;
    if (!serve) {
        m_fissa->hide();
        return;
    }
    // Redone on every update, since the column count can change after a model reset.
    for (int c = 0; c < m_ordine->columnCount(); ++c)
        m_fissa->setColumnHidden(c, c != 0);
    m_fissa->setColumnWidth(0, columnWidth(0));
    m_fissa->horizontalHeader()->setSortIndicator(horizontalHeader()->sortIndicatorSection(),
                                                  horizontalHeader()->sortIndicatorOrder());
    // Set over the first column's area inside the frame, its header included, as tall as the
    // header plus the viewport.
    m_fissa->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                         viewport()->height() + horizontalHeader()->height());
    // While hidden, the frozen view may have missed vertical scrolls, so its position is copied
    // here.
    m_fissa->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_fissa->show();
    // Raised so it is drawn above the table's viewport.
    m_fissa->raise();
}

void TabellaStrumento::resizeEvent(QResizeEvent *evento)
{
    QTableView::resizeEvent(evento);
    AggiornaFissa();
}

void TabellaStrumento::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Vertical scrolls are already followed through the scroll bar connection.
    if (dx != 0)
        AggiornaFissa();
}

QModelIndex TabellaStrumento::moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori)
{
    // A cell moved to with the keys never hides under the frozen column.
    const QModelIndex attuale = QTableView::moveCursor(azione, modificatori);
    // E.g. with the frozen column 80 wide, a cell starting at x = 30 and the scroll at 200, the
    // scroll goes to 150, so the cell starts at x = 80, just right of the frozen column.
    if (m_fissa->isVisible() && azione == MoveLeft && attuale.column() > 0
        && visualRect(attuale).topLeft().x() < m_fissa->columnWidth(0)) {
        const int nuovo = horizontalScrollBar()->value() + visualRect(attuale).topLeft().x() - m_fissa->columnWidth(0);
        horizontalScrollBar()->setValue(nuovo);
    }
    return attuale;
}
