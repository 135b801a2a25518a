// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/principale/listbox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// Keeps the width the base delegate computes and replaces only the height, so every row has the
// height given to the list box.
class AltezzaFissa final : public QStyledItemDelegate
{
public:
    AltezzaFissa(int altezza, QObject *parent) : QStyledItemDelegate(parent), m_altezza(altezza) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_altezza};
    }

private:
    int m_altezza;
};

} // namespace

int ModelloRighe::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children. The count comes from the shared line source.
    return parent.isValid() ? 0 : int(m_righe->Conta());
}

QVariant ModelloRighe::data(const QModelIndex &index, int role) const
{
    // An index that is invalid, or belongs to another model or parent, yields an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Lines are built on request through the source; display and edit roles give the same text,
    // and other roles give nothing.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_righe->Riga(index.row());
    return {};
}

Qt::ItemFlags ModelloRighe::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows can be selected but not edited or dragged.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void ModelloRighe::Imposta(RigheCondivise righe)
{
    // A whole new source is installed inside one reset, so views drop every row and read the count
    // again.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

void ModelloRighe::Aggiungi(const QStringList &righe)
{
    // An empty list adds nothing and emits no signals.
    if (righe.isEmpty())
        return;
    // Lists that grow a line at a time are short: they are made in full.
    const auto *lista = dynamic_cast<const RigheDiLista *>(m_righe.get());
    // The current lines are gathered, either as the list itself or by building every line of
    // another source. The new lines are appended and a new list source replaces the old one, so
    // others holding the old shared source keep it unchanged.
    QStringList tutte = lista ? lista->Lista() : TutteLeRighe(*m_righe);
    // Example: with 3 lines and 2 added, rows 3 to 4 are announced as inserted.
    beginInsertRows({}, int(tutte.size()), int(tutte.size() + righe.size() - 1));
    tutte.append(righe);
    m_righe = std::make_shared<const RigheDiLista>(std::move(tutte));
    endInsertRows();
}

TListBox::TListBox(int altezzaRiga, QWidget *parent)
    : QListView(parent), m_modello(new ModelloRighe(this))
{
    setModel(m_modello);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Uniform sizes let the view measure one row and assume that height for every row, which
    // AltezzaFissa makes true.
    setUniformItemSizes(true);
    setItemDelegate(new AltezzaFissa(altezzaRiga, this));
}

void TListBox::ImpostaRighe(QStringList righe)
{
    m_modello->Imposta(std::make_shared<const RigheDiLista>(std::move(righe)));
}

void TListBox::ImpostaRighe(RigheCondivise righe)
{
    m_modello->Imposta(std::move(righe));
}

QString TListBox::Riga(int indice) const
{
    return m_modello->Sorgente()->Riga(indice);
}

QStringList TListBox::Righe() const
{
    const auto *lista = dynamic_cast<const RigheDiLista *>(m_modello->Sorgente().get());
    return lista ? lista->Lista() : TutteLeRighe(*m_modello->Sorgente());
}

void TListBox::addItems(const QStringList &righe)
{
    m_modello->Aggiungi(righe);
}

int TListBox::currentRow() const
{
    return currentIndex().row();
}

void TListBox::setCurrentRow(int riga)
{
    // A row out of range gives an invalid index, which clears the current item.
    setCurrentIndex(m_modello->index(riga));
}

int TListBox::IndiceSelezionato() const
{
    const QModelIndexList selezione = selectionModel()->selectedIndexes();
    // Single selection means at most one selected index; the first one's row is returned.
    return selezione.isEmpty() ? -1 : selezione.first().row();
}

void TListBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class updates the selection first, so a Click handler already sees the new row. A
    // release outside the viewport, such as after dragging out, fires nothing.
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && viewport()->rect().contains(event->position().toPoint()))
        emit Click();
}

void TListBox::keyPressEvent(QKeyEvent *event)
{
    // Click fires only when the key actually changed the selected row, so keys that leave it alone
    // stay silent.
    const int prima = IndiceSelezionato();
    QListView::keyPressEvent(event);
    if (IndiceSelezionato() != prima)
        emit Click();
}
