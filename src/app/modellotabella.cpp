/*
 * Feeds a Qt view from a Tabella: rows and columns are the table's own, DisplayRole text comes
 * from TestoCella with the column's settings, RuoloOrdine gives a sortable value, and a parallel
 * list of flags marks rows for highlighting. Imposta swaps table and flags inside one model reset,
 * so every view must re-read after it. Header titles and tooltips come from the table's column
 * descriptions.
 */
#include "app/modellotabella.h"

#include <QDate>

#include <cmath>
#include <limits>

ModelloTabella::ModelloTabella(QObject *parent) : QAbstractTableModel(parent) {}

void ModelloTabella::Imposta(Tabella tabella, QList<bool> evidenziate)
{
    beginResetModel();
    m_tabella = std::move(tabella);
    m_evidenziate = std::move(evidenziate);
    endResetModel();
}

int ModelloTabella::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_tabella.righe.size());
}

int ModelloTabella::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_tabella.colonne.size());
}

QVariant ModelloTabella::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const QVariant &valore = m_tabella.righe.at(index.row()).at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return TestoCella(valore, m_tabella.colonne.at(index.column()));
    // The stored cell value is read directly; a NaN number ranks with the empty cells at minus
    // infinity.
    case RuoloOrdine:
        switch (valore.typeId()) {
        case QMetaType::UnknownType:
            return -std::numeric_limits<double>::infinity();
        case QMetaType::QDate:
            return static_cast<double>(valore.toDate().toJulianDay());
        case QMetaType::QString:
            return valore;
        default: {
            const double numero = valore.toDouble();
            return std::isnan(numero) ? -std::numeric_limits<double>::infinity() : numero;
        }
        }
    case Qt::TextAlignmentRole:
        // Only strings are left-aligned; every other type, booleans included, goes to the right.
        return valore.typeId() == QMetaType::QString ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                      : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Rows past the end of the flag list are never highlighted.
        if (index.row() < m_evidenziate.size() && m_evidenziate.at(index.row()))
            return ColoreEvidenziato();
        return {};
    default:
        return {};
    }
}

QVariant ModelloTabella::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_tabella.colonne.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Colonna &colonna = m_tabella.colonne.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return colonna.titolo;
    case Qt::ToolTipRole:
        return colonna.spiegazione.isEmpty() ? QVariant() : QVariant(colonna.spiegazione);
    default:
        return {};
    }
}
