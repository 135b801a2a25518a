// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/principale/grigliastorico.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>

namespace {

// Paints one cell of the model in a header or the corner. The model's background colour wins over
// the palette's button colour, and its foreground colour over the button text colour. Only the
// bold flag is taken from the model's font role. The painter is saved and restored, so the
// caller's pen, font and clip come back unchanged.
void DisegnaCellaFissa(QPainter *painter, const QRect &rettangolo, const QModelIndex &cella,
                       const GrigliaStorico *griglia)
{
    painter->save();
    const QColor riempimento = cella.data(Qt::BackgroundRole).value<QColor>();
    painter->fillRect(rettangolo, riempimento.isValid() ? riempimento
                                                        : griglia->palette().color(QPalette::Button));
    // Grid lines to the right and below, as between the scrolling cells.
    painter->setPen(griglia->palette().color(QPalette::Mid));
    painter->drawLine(rettangolo.topRight(), rettangolo.bottomRight());
    painter->drawLine(rettangolo.bottomLeft(), rettangolo.bottomRight());
    // Below the title row, the first column holds the dates.
    QFont font = cella.row() > 0 ? griglia->CarattereData() : griglia->font();
    font.setBold(cella.data(Qt::FontRole).value<QFont>().bold());
    painter->setFont(font);
    const QColor testo = cella.data(Qt::ForegroundRole).value<QColor>();
    painter->setPen(testo.isValid() ? testo : griglia->palette().color(QPalette::ButtonText));
    PittoreStorico::DisegnaTesto(painter, rettangolo, cella.data().toString());
    painter->restore();
}

// A header that shows the model's first row (horizontal) or first column
// (vertical) as fixed cells.
class IntestazioneFissa final : public QHeaderView
{
public:
    // Sections are fixed at one cell's size and cannot be clicked or highlighted, so the header
    // lines up with the cells it stands beside. A horizontal header is one cell high, a vertical
    // one is one cell wide.
    IntestazioneFissa(Qt::Orientation orientamento, GrigliaStorico *griglia)
        : QHeaderView(orientamento, griglia), m_griglia(griglia)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Fixed);
        setDefaultSectionSize(orientamento == Qt::Horizontal ? GrigliaStorico::LarghezzaCella
                                                             : GrigliaStorico::AltezzaCella);
        setMinimumSectionSize(1);
        if (orientamento == Qt::Horizontal)
            setFixedHeight(GrigliaStorico::AltezzaCella);
        else
            setFixedWidth(GrigliaStorico::LarghezzaCella);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rettangolo, int sezione) const override
    {
        // No model, or an empty rectangle, paints nothing.
        if (!model() || !rettangolo.isValid())
            return;
        // Section n of the horizontal header shows cell (0, n) of the model, and section n of the
        // vertical header shows cell (n, 0). The header's own data is never read.
        const QModelIndex cella = orientation() == Qt::Horizontal ? model()->index(0, sezione)
                                                                  : model()->index(sezione, 0);
        DisegnaCellaFissa(painter, rettangolo, cella, m_griglia);
    }

private:
    GrigliaStorico *m_griglia;
};

} // namespace

// The drawing area starts 5 pixels in and reaches far past the cell, so the text is neither
// wrapped nor elided by the rectangle. The clip to the cell cuts off whatever runs over, and
// save/restore drops that clip afterwards.
void PittoreStorico::DisegnaTesto(QPainter *painter, const QRect &cella, const QString &testo)
{
    painter->save();
    painter->setClipRect(cella);
    const QRect area(cella.left() + 5, cella.top() + 5, 4096, 4096);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, testo);
    painter->restore();
}

// The fill is chosen in order: a fill from the model, then the selection highlight, then nothing,
// which leaves the view's own background and grid.
void PittoreStorico::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    QStyleOptionViewItem opzione = option;
    initStyleOption(&opzione, index);
    const QColor riempimento = index.data(Qt::BackgroundRole).value<QColor>();
    const bool selezionata = opzione.state & QStyle::State_Selected;

    painter->save();
    if (riempimento.isValid()) {
        // The fill covers the selection colour in these columns; the text
        // stays in the normal colour so that it remains legible.
        painter->fillRect(opzione.rect, riempimento);
        const QColor testo = index.data(Qt::ForegroundRole).value<QColor>();
        painter->setPen(testo.isValid() ? testo : opzione.palette.color(QPalette::Text));
    } else if (selezionata) {
        painter->fillRect(opzione.rect, opzione.palette.brush(QPalette::Highlight));
        painter->setPen(opzione.palette.color(QPalette::HighlightedText));
    } else {
        painter->setPen(opzione.palette.color(QPalette::Text));
    }
    // Only the bold flag comes from the model; the family and size stay those of the view's style
    // option.
    QFont font = opzione.font;
    font.setBold(index.data(Qt::FontRole).value<QFont>().bold());
    painter->setFont(font);
    DisegnaTesto(painter, opzione.rect, opzione.text);
    painter->restore();
}

// Worked numbers: with cells 64 wide the space is 64 - 5 - 1 = 58 pixels. A base font that fits is
// returned unchanged.
QFont GrigliaStorico::CarattereData(const QFont &base)
{
    // The text starts 5 pixels in; the grid line takes the last pixel.
    const int spazio = LarghezzaCella - 5 - 1;
    // Digits are as wide as each other in these faces: any full date will do.
    const QString data = QStringLiteral("28/08/2028");
    const auto entra = [&](const QFont &font) { return QFontMetrics(font).horizontalAdvance(data) <= spazio; };
    QFont font = base;
    if (entra(font))
        return font;
    // The size is fixed in pixels first, so the loop below can shrink it one pixel at a time even
    // when the base font was set in points.
    font.setPixelSize(QFontInfo(font).pixelSize());
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Selawik"), QStringLiteral("Nimbus Sans Narrow"),
                      QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed")});
    // The loop stops at 8 pixels even if the date still does not fit. For example, a narrow face
    // at 13 px measuring 60 px is tried again at 12, and so on.
    while (!entra(font) && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

// The date face follows the grid's font. It is recomputed before the base class handles the
// change, so a repaint caused by the change already uses the new face.
void GrigliaStorico::changeEvent(QEvent *evento)
{
    if (evento->type() == QEvent::FontChange)
        m_carattereData = CarattereData(font());
    QTableView::changeEvent(evento);
}

GrigliaStorico::GrigliaStorico(QWidget *parent) : QTableView(parent), m_carattereData(CarattereData(font()))
{
    // Both headers are replaced by ones that paint model cells, so row 0 and column 0 stay in view
    // while the rest scrolls.
    setHorizontalHeader(new IntestazioneFissa(Qt::Horizontal, this));
    setVerticalHeader(new IntestazioneFissa(Qt::Vertical, this));
    setItemDelegate(new PittoreStorico(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The corner cell (row 0, column 0) is painted over the corner button.
    if (auto *angolo = findChild<QAbstractButton *>())
        angolo->installEventFilter(this);
}

void GrigliaStorico::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    if (!model)
        return;
    // Row 0 and column 0 are drawn by the headers, so the scrolling area hides them, and hides
    // them again after each reset of the model.
    NascondiFisse();
    connect(model, &QAbstractItemModel::modelReset, this, &GrigliaStorico::NascondiFisse);
    // The headers paint cells of the model, not header data: a change of
    // those cells must repaint them too, or the dates stay behind the rows.
    connect(model, &QAbstractItemModel::dataChanged, this, [this] {
        horizontalHeader()->viewport()->update();
        verticalHeader()->viewport()->update();
    });
}

void GrigliaStorico::NascondiFisse()
{
    setRowHidden(0, true);
    setColumnHidden(0, true);
}

bool GrigliaStorico::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *angolo = qobject_cast<QAbstractButton *>(oggetto);
    // Only paint events of the corner button are handled here, and only while a model is set.
    // Returning true keeps the button from painting its own face over cell (0, 0).
    if (angolo && evento->type() == QEvent::Paint && model()) {
        QPainter painter(angolo);
        DisegnaCellaFissa(&painter, angolo->rect(), model()->index(0, 0), this);
        return true;
    }
    return QTableView::eventFilter(oggetto, evento);
}
