// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/finestraimporta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using Importa::Campo;

namespace {

// The field choices that every column offers, in this order in its combo box, with Ignora first.
constexpr Campo Campi[] = {Campo::Ignora, Campo::Data, Campo::N1, Campo::N2,
                           Campo::N3, Campo::N4, Campo::N5, Campo::N6,
                           Campo::Jolly, Campo::SuperStar, Campo::Concorso};

// The six numbers share the default branch, and the label counts from N1, so N1 reads "1° numero".
QString Etichetta(Campo campo)
{
    switch (campo) {
    case Campo::Ignora:
        return QStringLiteral("(ignora)");
    case Campo::Data:
        return QStringLiteral("Data");
    case Campo::Jolly:
        return QStringLiteral("Jolly");
    case Campo::SuperStar:
        return QStringLiteral("SuperStar");
    case Campo::Concorso:
        return QStringLiteral("Concorso");
    default:
        return QStringLiteral("%1° numero").arg(int(campo) - int(Campo::N1) + 1);
    }
}

// The separators the dialog offers, each with its label and the character stored as the combo's
// item data.
const QList<QPair<QString, QChar>> Separatori = {
    {QStringLiteral("punto e virgola ( ; )"), u';'},
    {QStringLiteral("virgola ( , )"), u','},
    {QStringLiteral("tabulazione"), u'\t'},
};

} // namespace

// m_colonne starts from the guessed mapping; Riempi then widens it to the archive's widest line.
FinestraImporta::FinestraImporta(const QString &nomeFile, const QByteArray &byte,
                                 const Importa::TAnteprima &anteprima, QWidget *parent)
    : QDialog(parent), m_byte(byte), m_colonne(anteprima.mappatura.colonne)
{
    setObjectName(QStringLiteral("FinestraImporta"));
    setWindowTitle(QStringLiteral("Importa storico"));

    auto *spiegazione = new QLabel(
        QStringLiteral("Archivio: %1\nScegliere che cosa contiene ogni colonna: servono la data e "
                       "i sei numeri; Jolly, SuperStar e concorso se ci sono.")
            .arg(QFileInfo(nomeFile).fileName()),
        this);
    spiegazione->setWordWrap(true);

    comboSeparatore = new QComboBox(this);
    comboSeparatore->setObjectName(QStringLiteral("comboSeparatore"));
    for (const auto &[nome, carattere] : Separatori)
        comboSeparatore->addItem(nome, QVariant(carattere));
    // findData gives -1 when the guessed separator is not in the list, and std::max turns that
    // into index 0, the semicolon.
    comboSeparatore->setCurrentIndex(
        std::max(0, comboSeparatore->findData(QVariant(anteprima.mappatura.separatore))));

    checkIntestazione = new QCheckBox(QStringLiteral("La prima riga è un'intestazione"), this);
    checkIntestazione->setObjectName(QStringLiteral("checkIntestazione"));
    checkIntestazione->setChecked(anteprima.mappatura.intestazione);

    auto *modulo = new QFormLayout;
    modulo->addRow(QStringLiteral("&Separatore:"), comboSeparatore);
    modulo->addRow(QString(), checkIntestazione);

    tabellaAnteprima = new QTableWidget(this);
    tabellaAnteprima->setObjectName(QStringLiteral("tabellaAnteprima"));
    tabellaAnteprima->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabellaAnteprima->verticalHeader()->hide();
    tabellaAnteprima->horizontalHeader()->hide();

    labelStato = new QLabel(this);
    labelStato->setObjectName(QStringLiteral("labelStato"));

    pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pulsanti->setObjectName(QStringLiteral("pulsanti"));
    pulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Importa"));
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(spiegazione);
    layout->addLayout(modulo);
    layout->addWidget(tabellaAnteprima, 1);
    layout->addWidget(labelStato);
    layout->addWidget(pulsanti);

    // A change of separator or header rebuilds the whole preview. These signals are connected only
    // after every widget exists, and Riempi is called once by hand for the first fill.
    connect(comboSeparatore, &QComboBox::currentIndexChanged, this, &FinestraImporta::Riempi);
    connect(checkIntestazione, &QCheckBox::toggled, this, &FinestraImporta::Riempi);
    Riempi();
    resize(900, 420);
}

// Reads the separator and header from the widgets and the per-column fields from m_colonne, and
// drops trailing Ignora columns: [Data, N1 … N6, Ignora, Ignora] comes out with seven entries.
Importa::TMappatura FinestraImporta::Mappatura() const
{
    Importa::TMappatura mappatura;
    mappatura.separatore = comboSeparatore->currentData().toChar();
    mappatura.intestazione = checkIntestazione->isChecked();
    mappatura.colonne = m_colonne;
    while (!mappatura.colonne.isEmpty() && mappatura.colonne.last() == Campo::Ignora)
        mappatura.colonne.removeLast();
    return mappatura;
}

// Row 0 holds a field choice per column, then the archive's first lines; a
// header line is shown in italics.
void FinestraImporta::Riempi()
{
    // The lines are split with the separator chosen now, so a change of separator redraws the
    // columns it produces.
    const QList<QStringList> righe =
        Importa::PrimeRighe(m_byte, comboSeparatore->currentData().toChar());
    qsizetype colonne = m_colonne.size();
    for (const QStringList &riga : righe)
        colonne = std::max(colonne, riga.size());
    // m_colonne grows to the widest line and never shrinks here, so choices made for columns
    // survive a change of separator or header; new columns start as Ignora.
    m_colonne.resize(colonne, Campo::Ignora);

    tabellaAnteprima->clear();
    tabellaAnteprima->setColumnCount(int(colonne));
    tabellaAnteprima->setRowCount(int(righe.size()) + 1);
    // Each rebuild makes new combo boxes set from m_colonne. A choice is written back at its
    // column index and the state is checked again at once.
    for (int c = 0; c < colonne; ++c) {
        auto *scelta = new QComboBox(tabellaAnteprima);
        scelta->setObjectName(QStringLiteral("colonna%1").arg(c + 1));
        for (Campo campo : Campi)
            scelta->addItem(Etichetta(campo), int(campo));
        scelta->setCurrentIndex(scelta->findData(int(m_colonne[c])));
        connect(scelta, &QComboBox::currentIndexChanged, this, [this, c, scelta] {
            m_colonne[c] = Campo(scelta->currentData().toInt());
            Verifica();
        });
        tabellaAnteprima->setCellWidget(0, c, scelta);
    }
    // Archive lines start at table row 1, under the combos; when the header box is ticked, the
    // first of them is italic.
    for (int r = 0; r < righe.size(); ++r)
        for (int c = 0; c < righe[r].size(); ++c) {
            auto *cella = new QTableWidgetItem(righe[r][c]);
            if (r == 0 && checkIntestazione->isChecked()) {
                QFont corsivo = cella->font();
                corsivo.setItalic(true);
                cella->setFont(corsivo);
            }
            tabellaAnteprima->setItem(r + 1, c, cella);
        }
    tabellaAnteprima->resizeColumnsToContents();
    Verifica();
}

// Importa is enabled only while Completa holds for the current mapping, and the status line says
// which of the two cases it is.
void FinestraImporta::Verifica()
{
    const bool completa = Mappatura().Completa();
    labelStato->setText(completa ? QStringLiteral("Pronto per importare.")
                                 : QStringLiteral("Servono la data e i sei numeri, ciascuno in "
                                                  "una sola colonna."));
    pulsanti->button(QDialogButtonBox::Ok)->setEnabled(completa);
}
