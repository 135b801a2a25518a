// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/strumenti/finestraimporta.h"

#include "app/guida/finestraguida.h"
#include "app/modelli/modellotabella.h"
#include "app/strumenti/geometriafinestra.h"
#include "app/strumenti/tabellastrumento.h"
#include "core/tabella.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

using Importa::Campo;

namespace {

// The order of every column's choice list, "(ignora)" first. Each entry stores int(campo) as its
// data, so Riempi finds a stored field with findData and its lambda turns the data back into a
// Campo.
constexpr Campo Campi[] = {Campo::Ignora, Campo::Data, Campo::N1, Campo::N2,
                           Campo::N3, Campo::N4, Campo::N5, Campo::N6,
                           Campo::Jolly, Campo::SuperStar, Campo::Concorso};

// Named fields get a fixed label. Any other value falls to the default and is counted from N1, so
// a field two places after N1 gives 2 + 1 = 3 and reads "3° numero".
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

// These are the only separators on offer. Each stores its QChar as item data, which Riempi and
// Mappatura read back with toChar().
const QList<QPair<QString, QChar>> Separatori = {
    {QStringLiteral("punto e virgola ( ; )"), u';'},
    {QStringLiteral("virgola ( , )"), u','},
    {QStringLiteral("tabulazione"), u'\t'},
};

// A column of the preview is never wider than this at first: a field of a
// few hundred characters is read by widening it.
constexpr int LarghezzaMassimaColonna = 280;

} // namespace

// m_byte keeps the whole archive so that Riempi can split it again whenever the separator changes.
// m_colonne starts from the guessed mapping and is the one copy of the user's choices that
// Mappatura reads.
FinestraImporta::FinestraImporta(const QString &nomeFile, const QByteArray &byte,
                                 const Importa::TAnteprima &anteprima, QWidget *genitore)
    : QDialog(genitore), m_byte(byte), m_colonne(anteprima.mappatura.colonne)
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
    // findData gives -1 when the guessed separator is none of the three. std::max turns that into
    // 0, so the semicolon is selected rather than no entry.
    comboSeparatore->setCurrentIndex(
        std::max(0, comboSeparatore->findData(QVariant(anteprima.mappatura.separatore))));

    checkIntestazione = new QCheckBox(QStringLiteral("La prima riga è un'intestazione"), this);
    checkIntestazione->setObjectName(QStringLiteral("checkIntestazione"));
    checkIntestazione->setChecked(anteprima.mappatura.intestazione);

    auto *modulo = new QFormLayout;
    modulo->addRow(QStringLiteral("&Separatore:"), comboSeparatore);
    modulo->addRow(QString(), checkIntestazione);

    // Row 0 holds the choices, so the rows keep the archive's order.
    m_modello = new ModelloTabella(this);
    tabellaAnteprima = new TabellaStrumento(m_modello, ModelloTabella::RuoloOrdine, QStringLiteral("tabellaAnteprima"), this);
    tabellaAnteprima->setSortingEnabled(false);
    tabellaAnteprima->setSelectionMode(QAbstractItemView::NoSelection);
    // With no stretched last section, the widths Riempi sets hold exactly. Interactive lets the
    // user widen a column that was cut at the maximum width.
    tabellaAnteprima->horizontalHeader()->setStretchLastSection(false);
    tabellaAnteprima->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    labelStato = new QLabel(this);
    labelStato->setObjectName(QStringLiteral("labelStato"));

    // The bottom row: "Importa", and "Annulla" where the tool windows have "Chiudi".
    m_importa = new QPushButton(QStringLiteral("&Importa"), this);
    m_importa->setObjectName(QStringLiteral("ButtonImporta"));
    m_importa->setDefault(true);
    auto *annulla = new QPushButton(QStringLiteral("Annulla"), this);
    annulla->setObjectName(QStringLiteral("ButtonChiudi"));
    // Enter presses Importa, and Annulla never becomes the default even when it has the focus.
    annulla->setAutoDefault(false);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(m_importa);
    pulsanti->addWidget(annulla);
    // Importa goes through Conferma rather than straight to accept, so the dialog ends "Accepted"
    // only with a complete mapping.
    connect(m_importa, &QPushButton::clicked, this, &FinestraImporta::Conferma);
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    // Esc gives up, as in every dialog; Ctrl+W too, as in the tool windows.
    auto *chiudi = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    chiudi->setContext(Qt::WidgetWithChildrenShortcut);
    connect(chiudi, &QShortcut::activated, this, &QDialog::reject);

    // The help receives the object name, so setObjectName has to come first, as it does at the
    // top.
    Guida::CollegaF1(this, objectName());
    Guida::Suggerimenti(this, {
        {QStringLiteral("comboSeparatore"), QStringLiteral("Il carattere che separa i campi di una riga dell'archivio")},
        {QStringLiteral("checkIntestazione"), QStringLiteral("Spuntare se la prima riga dà i nomi delle colonne: "
                                                             "non è un'estrazione e non viene importata")},
        {QStringLiteral("tabellaAnteprima"), QStringLiteral("Le prime righe dell'archivio come verranno lette; "
                                                            "nella prima riga si sceglie che cosa contiene ogni colonna")},
        {QStringLiteral("ButtonImporta"), QStringLiteral("Aggiunge allo storico le estrazioni che non ci sono già; "
                                                         "alla fine un riepilogo dice quante e quali righe sono state scartate")},
        {QStringLiteral("ButtonChiudi"), QStringLiteral("Chiude senza importare nulla (Esc)")},
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(spiegazione);
    layout->addLayout(modulo);
    layout->addWidget(tabellaAnteprima, 1);
    layout->addWidget(labelStato);
    layout->addLayout(pulsanti);

    // These are connected only now: the separator and header box were set from the guess without
    // building anything, and the single Riempi call below builds the first preview.
    connect(comboSeparatore, &QComboBox::currentIndexChanged, this, &FinestraImporta::Riempi);
    connect(checkIntestazione, &QCheckBox::toggled, this, &FinestraImporta::Riempi);
    Riempi();
    // The keys start on the first choice of the step, not on its default button.
    comboSeparatore->setFocus();
    RipristinaGeometria(*this, QSize(1000, 440));
}

FinestraImporta::~FinestraImporta()
{
    // Saved here as well as in done(), so a dialog that is destroyed without being closed still
    // keeps its size and place.
    SalvaGeometria(*this);
}

// Trailing "(ignora)" columns are dropped, because Riempi pads m_colonne with them up to the
// widest line. Leading and middle ones stay, since they keep the later columns in place. [Data,
// N1…N6, Ignora, Ignora] gives seven entries, and a list that is all "(ignora)" gives an empty
// one.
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

// exec() blocks modally. Any way out other than Conferma's accept (Annulla, Esc, Ctrl+W, the title
// bar) returns nullopt. The mapping is read while the widgets still exist.
std::optional<Importa::TMappatura> FinestraImporta::Esegui()
{
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return Mappatura();
}

void FinestraImporta::Conferma()
{
    // Checked again even though Verifica disables the button while the mapping is incomplete, so
    // accept never follows an incomplete mapping.
    if (Mappatura().Completa())
        accept();
}

void FinestraImporta::done(int esito)
{
    // Every way out of exec() ends in done(), whether accepted or not, so the geometry is saved
    // before the dialog hides.
    SalvaGeometria(*this);
    QDialog::done(esito);
}

// Row 0 holds a field choice per column, then the archive's first lines; a
// header line is shown in italics. The fields come cut to a few hundred
// characters and the columns to 64, so laying them out costs little.
void FinestraImporta::Riempi()
{
    // The lines are split again with the separator now selected. Each change of separator or
    // header box rebuilds the whole table.
    const QList<QStringList> righe =
        Importa::PrimeRighe(m_byte, comboSeparatore->currentData().toChar());
    // The column count is the mapping's length, capped at MassimoColonne and then grown to the
    // widest line: 8 mapped columns and lines of up to 10 fields give 10.
    qsizetype colonne = std::min<qsizetype>(m_colonne.size(), Importa::MassimoColonne);
    for (const QStringList &riga : righe)
        colonne = std::max(colonne, riga.size());
    // New columns start as "(ignora)". When a new separator yields fewer columns, the list is cut
    // and the choices of the dropped columns are lost.
    m_colonne.resize(colonne, Campo::Ignora);

    Tabella tabella;
    for (int c = 0; c < colonne; ++c)
        tabella.colonne.append(Colonna{QStringLiteral("Colonna %1").arg(c + 1)});
    // Row 0 stays empty, because setIndexWidget lays a choice box over each of its cells. Lines
    // shorter than the widest keep empty cells at their end.
    tabella.righe.append(QList<QVariant>(colonne));
    for (const QStringList &riga : righe) {
        QList<QVariant> celle(colonne);
        for (qsizetype c = 0; c < riga.size(); ++c)
            celle[c] = riga[c];
        tabella.righe.append(celle);
    }
    m_modello->Imposta(std::move(tabella));
    if (checkIntestazione->isChecked() && !righe.isEmpty()) {
        QFont corsivo = tabellaAnteprima->font();
        corsivo.setItalic(true);
        m_modello->ImpostaRuolo(Qt::FontRole, -1, {QVariant(), corsivo});
    }

    int altezza = 0;
    for (int c = 0; c < colonne; ++c) {
        auto *scelta = new QComboBox(tabellaAnteprima);
        scelta->setObjectName(QStringLiteral("colonna%1").arg(c + 1));
        scelta->setToolTip(QStringLiteral("Che cosa contiene la colonna %1 dell'archivio; \"(ignora)\" la salta")
                               .arg(c + 1));
        for (Campo campo : Campi)
            scelta->addItem(Etichetta(campo), int(campo));
        // The stored field is looked up by its int data. A value not in Campi would leave the box
        // with no entry selected.
        scelta->setCurrentIndex(scelta->findData(int(m_colonne[c])));
        // The lambda keeps its column index c by value. A change writes only m_colonne[c] and
        // re-checks completeness without rebuilding the table, so the box the user is working in
        // stays in place.
        connect(scelta, &QComboBox::currentIndexChanged, this, [this, c, scelta] {
            m_colonne[c] = Campo(scelta->currentData().toInt());
            Verifica();
        });
        tabellaAnteprima->setIndexWidget(tabellaAnteprima->model()->index(0, c), scelta);
        altezza = std::max(altezza, scelta->sizeHint().height());
        // Wide enough for the choice, never wider than a few words of a field.
        const int larghezza = std::clamp(tabellaAnteprima->columnWidth(c), scelta->sizeHint().width(),
                                         std::max(LarghezzaMassimaColonna, scelta->sizeHint().width()));
        tabellaAnteprima->setColumnWidth(c, larghezza);
    }
    // Row 0 takes the height of the tallest box. The view from ColonnaFissa gets the same height
    // so that its row 0 stays level with the main table.
    tabellaAnteprima->setRowHeight(0, altezza);
    tabellaAnteprima->ColonnaFissa()->setRowHeight(0, altezza);
    // Called here because setting each box's index before its connect emits nothing that would
    // reach Verifica.
    Verifica();
}

void FinestraImporta::Verifica()
{
    const bool completa = Mappatura().Completa();
    labelStato->setText(completa ? QStringLiteral("Pronto per importare.")
                                 : QStringLiteral("Servono la data e i sei numeri, ciascuno in "
                                                  "una sola colonna."));
    m_importa->setEnabled(completa);
}
