// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/modelli/modellostorico.h"

#include "app/contrasto.h"

#include <QFont>

namespace {

const char *const Titoli[ModelloStorico::Colonne] = {
    "Data", "1°", "2°", "3°", "4°", "5°", "6°", "Jolly", "Superstar", "Concorso",
};

// The user's short date format, with the year in four digits.
QString FormatoDataBreve(const QLocale &locale)
{
    QString formato = locale.dateFormat(QLocale::ShortFormat);
    if (!formato.contains(QLatin1String("yyyy")))
        formato.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return formato;
}

} // namespace

ModelloStorico::ModelloStorico(QObject *parent, const QLocale &locale)
    : QAbstractTableModel(parent), m_formatoData(FormatoDataBreve(locale)), m_locale(locale)
{
}

int ModelloStorico::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_riempito ? int(m_righeDati + 1) : RigheVuote;
}

int ModelloStorico::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Colonne;
}

QColor ModelloStorico::Riempimento(int colonna, int riga)
{
    if (riga == 0)
        return QColor(200, 220, 255);
    switch (colonna) {
    case ColonnaData:
    case ColonnaConcorso:
        return QColor(230, 230, 230);
    case ColonnaJolly:
        return QColor(180, 255, 180);
    case ColonnaSuperstar:
        return QColor(255, 200, 200);
    default:
        return {};
    }
}

QVariant ModelloStorico::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int riga = index.row();
    const int colonna = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        // The titles stand even over the empty rows of a history without draws.
        if (riga == 0)
            return QString::fromUtf8(Titoli[colonna]);
        if (!m_riempito)
            return QString();
        const qsizetype k = m_invertito ? m_righeDati - riga : riga - 1;
        const TEstrazione &e = m_estrazioni.at(k);
        switch (colonna) {
        case ColonnaData:
            return m_locale.toString(e.Data, m_formatoData);
        case ColonnaJolly:
            return QString::number(e.Jolly);
        case ColonnaSuperstar:
            return QString::number(e.Superstar);
        case ColonnaConcorso:
            return QString::number(e.Concorso);
        default:
            return QString::number(e.Numeri[colonna - 1]);
        }
    }
    case Qt::BackgroundRole: {
        const QColor colore = Riempimento(colonna, riga);
        return colore.isValid() ? QVariant(colore) : QVariant();
    }
    case Qt::ForegroundRole: {
        // The fills are light: a dark theme's light text would vanish on them.
        const QColor colore = Riempimento(colonna, riga);
        return colore.isValid() ? QVariant(Contrasto::TestoSu(colore)) : QVariant();
    }
    case Qt::FontRole:
        if (riga == 0) {
            QFont grassetto;
            grassetto.setBold(true);
            return grassetto;
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags ModelloStorico::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.row() == 0 || index.column() == ColonnaData)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void ModelloStorico::Riempi(const TEstrazioni &estrazioni)
{
    // With no draws (a reload may find none) the grid goes back to its
    // empty rows. The order INVERTI chose stays: a reload after a save or a
    // correction must not turn the grid round under the user.
    beginResetModel();
    m_estrazioni = estrazioni;
    m_righeDati = m_estrazioni.size();
    m_riempito = !m_estrazioni.isEmpty();
    endResetModel();
}

void ModelloStorico::Inverti()
{
    m_invertito = !m_invertito;
    // Rows 1..N trade places in pairs; the title row never moves.
    if (m_riempito && m_righeDati > 1)
        emit dataChanged(index(1, 0), index(int(m_righeDati), Colonne - 1), {Qt::DisplayRole});
}
