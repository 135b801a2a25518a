/*
 * Wraps QListWidget with single selection, fixed row height set by a delegate, and a Click signal.
 * Click is emitted by a left mouse release inside the viewport, or by a key that changes the
 * selection. SelezionaSenzaClick goes through setCurrentRow, which reaches neither event handler,
 * so selecting from code stays silent.
 */
#include "app/listbox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

class AltezzaFissa final : public QStyledItemDelegate
{
public:
    AltezzaFissa(int altezza, QObject *parent) : QStyledItemDelegate(parent), m_altezza(altezza) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base class decides the width; the height is always the fixed one.
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_altezza};
    }

private:
    int m_altezza;
};

} // namespace

TListBox::TListBox(int altezzaRiga, QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Uniform sizes let the view measure one item for all, matching the delegate's fixed height.
    setUniformItemSizes(true);
    setItemDelegate(new AltezzaFissa(altezzaRiga, this));
}

int TListBox::IndiceSelezionato() const
{
    const QModelIndexList selezione = selectionModel()->selectedIndexes();
    // Single selection means at most one selected index, or none, which gives -1.
    return selezione.isEmpty() ? -1 : selezione.first().row();
}

void TListBox::SelezionaSenzaClick(int riga)
{
    setCurrentRow(riga);
}

QStringList TListBox::Righe() const
{
    QStringList righe;
    righe.reserve(count());
    for (int i = 0; i < count(); ++i)
        righe.append(item(i)->text());
    return righe;
}

void TListBox::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    // A release dragged outside the viewport is not a click; a release on empty space below the
    // items still fires.
    if (event->button() == Qt::LeftButton && viewport()->rect().contains(event->position().toPoint()))
        emit Click();
}

void TListBox::keyPressEvent(QKeyEvent *event)
{
    // Selection is compared before and after the key, so a key that does not move it, such as Down
    // on the last line, fires nothing.
    const int prima = IndiceSelezionato();
    QListWidget::keyPressEvent(event);
    if (IndiceSelezionato() != prima)
        emit Click();
}
