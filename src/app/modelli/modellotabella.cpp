// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/modelli/modellotabella.h"

#include "app/contrasto.h"

#include <QAbstractProxyModel>
#include <QDate>

#include <cmath>
#include <limits>

ModelloTabella::ModelloTabella(QObject *parent) : QAbstractTableModel(parent) {}

// The reset wraps all three changes, so views re-read everything. Clearing m_extra means any role
// given through ImpostaRuolo must be set again after every new table. A flag list shorter than the
// rows leaves the rows past its end unhighlighted.
void ModelloTabella::Imposta(Tabella tabella, QList<bool> evidenziate)
{
    beginResetModel();
    m_tabella = std::move(tabella);
    m_evidenziate = std::move(evidenziate);
    m_extra.clear();
    endResetModel();
}

// A second call for the same role replaces the first. Only that role is announced as changed, over
// the whole grid; with no rows nothing is emitted.
void ModelloTabella::ImpostaRuolo(int ruolo, int colonna, QList<QVariant> perRiga)
{
    m_extra.insert(ruolo, {colonna, std::move(perRiga)});
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {ruolo});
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
    const QVariant &cella = m_tabella.righe.at(index.row()).at(index.column());
    // Roles set through ImpostaRuolo are looked up before the built-in ones, so such a role
    // overrides even DisplayRole. A column of -1 serves every column; value() gives an invalid
    // QVariant for rows past the end of perRiga.
    if (const auto extra = m_extra.constFind(role); extra != m_extra.cend()) {
        if (extra->colonna >= 0 && extra->colonna != index.column())
            return {};
        return extra->perRiga.value(index.row());
    }
    switch (role) {
    case Qt::DisplayRole:
        return TestoCella(cella, m_tabella.colonne.at(index.column()));
    // The sort key: an empty cell ranks at minus infinity, so it comes first in ascending order; a
    // date becomes its Julian day number (2000-01-01 gives 2451545), so dates compare as numbers;
    // text stays text; a number that is NaN ranks with the empty cells.
    case RuoloOrdine: {
        const QVariant valore = ValoreCella(cella);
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
    }
    case Qt::TextAlignmentRole:
        // Words to the left, numbers and dates to the right.
        return cella.typeId() == QMetaType::QString || cella.typeId() == QMetaType::Bool
                       || cella.typeId() == qMetaTypeId<CellaConTesto>()
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The bounds check lets the flag list be shorter than the table.
        if (index.row() < m_evidenziate.size() && m_evidenziate.at(index.row()))
            return ColoreEvidenziato();
        return {};
    case Qt::ForegroundRole:
        // A dark theme's light text would vanish on the light fill.
        if (index.row() < m_evidenziate.size() && m_evidenziate.at(index.row()))
            return Contrasto::TestoSu(ColoreEvidenziato());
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

// The first loop walks down the proxy chain to the bottom model; a chain ending anywhere but a
// ModelloTabella yields an empty table. Rows come in the view's order and filter, while the
// columns are copied whole from the model, so the proxies' column order is not followed.
Tabella TabellaInVista(const QAbstractItemModel &vista)
{
    const QAbstractItemModel *sorgente = &vista;
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(sorgente))
        sorgente = proxy->sourceModel();
    const auto *modello = qobject_cast<const ModelloTabella *>(sorgente);
    if (!modello)
        return {};
    Tabella tabella;
    tabella.colonne = modello->tabella().colonne;
    for (int r = 0; r < vista.rowCount(); ++r) {
        QModelIndex indice = vista.index(r, 0);
        // Each view row is mapped down one proxy at a time until it reaches the model; column 0
        // serves only to find the row. The first loop has already shown that this chain ends at
        // modello.
        for (const QAbstractItemModel *m = &vista; m != modello;) {
            const auto *proxy = qobject_cast<const QAbstractProxyModel *>(m);
            indice = proxy->mapToSource(indice);
            m = proxy->sourceModel();
        }
        tabella.righe.append(modello->tabella().righe.at(indice.row()));
    }
    return tabella;
}
