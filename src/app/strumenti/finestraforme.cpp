// SPDX-License-Identifier: GPL-3.0-or-later
// "Forme delle estrazioni": the draws of each value of a shape as bars, the
// expected number as a line, the band of at least 95% as a shaded area,
// bars outside it red; the table, the test, and a range for Sistemi.
#include "app/strumenti/finestraforme.h"

#include "analysis/uniformita.h"
#include "app/guida/finestraguida.h"
#include "app/modelli/modellotabella.h"
#include "app/strumenti/graficobanda.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The range a shape starts with: the usual ones, and those Sistemi takes.
std::pair<int, int> IntervalloIniziale(Forma forma)
{
    // Each pair is the lowest and highest value of the range. Consecutivi 0–0 and Decine 6–6 are
    // the only ranges that CondizioneSistema turns into a condition for those shapes, so "Usa nel
    // sistema" starts enabled for them. The return after the switch covers a value outside the
    // enum.
    switch (forma) {
    case Forma::Somma: return {230, 320};
    case Forma::Pari: return {2, 4};
    case Forma::Bassi: return {2, 4};
    case Forma::Consecutivi: return {0, 0};
    case Forma::Decine: return {6, 6};
    }
    return {0, 0};
}

// Why a range has no condition in Sistemi; empty when it has one.
QString SenzaCondizione(Forma forma)
{
    // Somma and Pari give an empty text because CondizioneSistema maps any of their ranges. The
    // other texts are added after the range's chance in IntervalloCambiato and become the tooltip
    // of the disabled button.
    switch (forma) {
    case Forma::Somma:
    case Forma::Pari:
        return {};
    case Forma::Bassi:
        return QStringLiteral("Sistemi non ha una condizione sui numeri bassi.");
    case Forma::Consecutivi:
        return QStringLiteral("In Sistemi questa forma diventa una condizione solo da 0 a 0: nessuna coppia di "
                              "consecutivi.");
    case Forma::Decine:
        return QStringLiteral("In Sistemi questa forma diventa una condizione solo da 6 a 6: un numero per decina.");
    }
    return {};
}

} // namespace

// Widgets are built top to bottom: the shape chooser with its explanation, the summary, the chart
// and table side by side, the bar detail, the test, then the range row. Signals are connected only
// after every widget exists.
FinestraForme::FinestraForme(GestoreStorico *storico, Dialoghi *dialoghi, QWidget *parent)
    : FinestraAnalisi(QStringLiteral("FinestraForme"), QStringLiteral("Forme delle estrazioni"), storico, dialoghi,
                      true, parent)
{
    auto *riga = new QHBoxLayout;
    auto *etichetta = new QLabel(QStringLiteral("&Forma:"), this);
    m_forma = new QComboBox(this);
    m_forma->setObjectName(QStringLiteral("FormaScelta"));
    // Items go in TutteLeForme order, so a combo index is a position in TutteLeForme. FormaScelta
    // reads it that way, and ImpostaForma also takes the enum value as that position.
    for (const Forma f : TutteLeForme)
        m_forma->addItem(NomeForma(f));
    etichetta->setBuddy(m_forma);
    m_spiegazione = Testo(this, QStringLiteral("SpiegazioneForma"));
    riga->addWidget(etichetta);
    riga->addWidget(m_forma);
    riga->addWidget(m_spiegazione, 1);
    Contenuto()->addLayout(riga);

    m_riepilogo = Testo(this, QStringLiteral("RiepilogoForme"));
    Contenuto()->addWidget(m_riepilogo);

    // The chart has no parent here; the QChartView below takes ownership of it.
    auto *grafico = new QChart;
    grafico->legend()->setAlignment(Qt::AlignBottom);
    grafico->setMargins(QMargins(4, 4, 4, 4));
    m_vista = new QChartView(grafico, this);
    m_vista->setObjectName(QStringLiteral("GraficoForme"));
    m_vista->setRenderHint(QPainter::Antialiasing);
    m_vista->setMinimumSize(360, 220);
    m_modello = new ModelloTabella(this);
    m_tabella = NuovaTabella(m_modello, QStringLiteral("TabellaForma"), this);
    // Several rows: the range for Sistemi.
    m_tabella->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tabella->setToolTip(QStringLiteral("Selezionare una o più righe per scegliere l'intervallo"));
    auto *divisore = new QSplitter(Qt::Horizontal, this);
    divisore->setObjectName(QStringLiteral("DivisoreForme"));
    divisore->addWidget(m_vista);
    divisore->addWidget(m_tabella);
    divisore->setStretchFactor(0, 3);
    divisore->setStretchFactor(1, 2);
    divisore->setChildrenCollapsible(false);
    // These are the starting widths in pixels; the 3:2 stretch factors decide how later resizes
    // are shared.
    divisore->setSizes({640, 460});
    Contenuto()->addWidget(divisore, 1);

    m_dettaglio = Testo(this, QStringLiteral("DettaglioBarra"));
    Contenuto()->addWidget(m_dettaglio);
    m_test = Testo(this, QStringLiteral("TestForma"));
    Contenuto()->addWidget(m_test);

    auto *intervallo = new QHBoxLayout;
    auto *etichettaDa = new QLabel(QStringLiteral("Intervallo: &da"), this);
    m_da = new QSpinBox(this);
    m_da->setObjectName(QStringLiteral("IntervalloDa"));
    etichettaDa->setBuddy(m_da);
    m_a = new QSpinBox(this);
    m_a->setObjectName(QStringLiteral("IntervalloA"));
    m_probabilita = Testo(this, QStringLiteral("ProbabilitaIntervallo"));
    m_usa = new QPushButton(QStringLiteral("&Usa nel sistema"), this);
    m_usa->setObjectName(QStringLiteral("ButtonUsaNelSistema"));
    intervallo->addWidget(etichettaDa);
    intervallo->addWidget(m_da);
    intervallo->addWidget(new QLabel(QStringLiteral("a"), this));
    intervallo->addWidget(m_a);
    intervallo->addWidget(m_probabilita, 1);
    intervallo->addWidget(m_usa);
    Contenuto()->addLayout(intervallo);
    Guida::Suggerimenti(this, {
        {QStringLiteral("FormaScelta"), QStringLiteral("La forma da contare: somma dei sei, numeri pari, numeri da 1 a 45, coppie di consecutivi, decine toccate")},
        {QStringLiteral("GraficoForme"), QStringLiteral("Le estrazioni per ogni valore della forma, contro quelle attese dal caso e la banda del 95%; in rosso i valori fuori banda")},
        {QStringLiteral("IntervalloDa"), QStringLiteral("Il valore più basso dell'intervallo di cui calcolare la probabilità")},
        {QStringLiteral("IntervalloA"), QStringLiteral("Il valore più alto dell'intervallo di cui calcolare la probabilità")},
        {QStringLiteral("ButtonUsaNelSistema"), QStringLiteral("Apre Sistemi con l'intervallo come condizione sulle colonne")},
    });

    // A new shape resets the range to its starting one before redrawing. ImpostaIntervallo sets
    // the spin boxes' limits to the new shape's law before the values, so a sum such as 230 is not
    // clamped into a small count range and kept.
    connect(m_forma, &QComboBox::currentIndexChanged, this, [this] {
        ImpostaIntervallo(IntervalloIniziale(FormaScelta()).first, IntervalloIniziale(FormaScelta()).second);
        MostraForma();
    });
    connect(m_da, &QSpinBox::valueChanged, this, &FinestraForme::IntervalloCambiato);
    connect(m_a, &QSpinBox::valueChanged, this, &FinestraForme::IntervalloCambiato);
    connect(m_tabella->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FinestraForme::SelezioneCambiata);
    connect(m_usa, &QPushButton::clicked, this, &FinestraForme::UsaNelSistema);
    // The combo already held its items before the connect, so no index change sets the first
    // range; it is set here with Somma's values.
    ImpostaIntervallo(IntervalloIniziale(Forma::Somma).first, IntervalloIniziale(Forma::Somma).second);
}

Forma FinestraForme::FormaScelta() const
{
    // currentIndex is -1 for an empty combo; clamping to 0 keeps the index into TutteLeForme from
    // going negative.
    return TutteLeForme[size_t(std::max(0, m_forma->currentIndex()))];
}

void FinestraForme::ImpostaForma(Forma forma)
{
    // Moving to a different index fires the handler above, which resets the range and redraws.
    m_forma->setCurrentIndex(int(forma));
}

void FinestraForme::ImpostaIntervallo(int da, int a)
{
    const LeggeForma &legge = Legge(FormaScelta());
    // While the flag is set, IntervalloCambiato returns at once. Otherwise setting m_da before m_a
    // would run its "ends follow" step against the old m_a. The single call at the end computes
    // the text. For example, (5, 2) becomes 2–5.
    m_impostando = true;
    for (QSpinBox *s : {m_da, m_a})
        s->setRange(legge.minimo, legge.massimo);
    m_da->setValue(std::min(da, a));
    m_a->setValue(std::max(da, a));
    m_impostando = false;
    IntervalloCambiato();
}

void FinestraForme::Aggiorna()
{
    // Everything is recomputed from the draws chosen; the note on discarded draws is added only
    // when TestoScartate has something to say.
    m_dati = CalcolaForme(EstrazioniScelte());
    m_riepilogo->setText(RiepilogoForme(m_dati));
    if (const QString nota = TestoScartate(m_dati.scartate); !nota.isEmpty())
        AggiungiNota(nota);
    MostraForma();
}

void FinestraForme::MostraForma()
{
    const FormaOsservata &forma = m_dati.Di(FormaScelta());
    const LeggeForma &legge = Legge(forma.forma);
    m_spiegazione->setText(SpiegazioneForma(forma.forma));
    QList<bool> fuori;
    for (const RigaForma &r : forma.righe)
        fuori.append(m_dati.estrazioni > 0 && r.FuoriBanda());
    m_modello->Imposta(TabellaForma(forma), fuori);
    m_test->setText(TestoChiQuadro(forma) + QStringLiteral(". ") + forma.frase);

    QList<BarraConBanda> barre;
    int quantiFuori = 0;
    for (const RigaForma &r : forma.righe) {
        const bool fuoriBanda = m_dati.estrazioni > 0 && r.FuoriBanda();
        quantiFuori += fuoriBanda;
        // The fields are value, observed draws, expected draws, band low, band high and
        // outside-band, all as doubles except the flag.
        barre.append({r.valore, double(r.estrazioni), r.attese, double(r.banda.minimo), double(r.banda.massimo),
                      fuoriBanda});
    }
    QStackedBarSeries *serie = DisegnaBarreConBanda(
        m_vista->chart(), barre,
        {QStringLiteral("%1: estrazioni osservate e attese su %2").arg(NomeForma(forma.forma), NumeroIntero(m_dati.estrazioni)),
         NomeForma(forma.forma), QStringLiteral("Estrazioni"), QStringLiteral("Estrazioni"),
         QStringLiteral("Fuori dalla banda"), QStringLiteral("Banda di almeno il 95%"),
         QStringLiteral("Attese da un'estrazione equa"), legge.massimo - legge.minimo > 20 ? 50 : 1});
    // Each call draws a new series, so the hover connection is made on that series. The hovered
    // index is looked up by TestoBarra as a shape value. Leaving a bar hides the tooltip but keeps
    // the last detail text.
    connect(serie, &QStackedBarSeries::hovered, this, [this](bool passa, int indice, QBarSet *) {
        if (!passa) {
            QToolTip::hideText();
            return;
        }
        const QString testo = TestoBarra(indice);
        m_dettaglio->setText(testo);
        QToolTip::showText(QCursor::pos(), testo, m_vista);
    });
    // This replaces any bar text left in the detail label, with "1 valore" in the singular and "%1
    // valori" otherwise.
    m_dettaglio->setText(m_dati.estrazioni == 0
                             ? QStringLiteral("Nessuna estrazione da mostrare.")
                             : QStringLiteral("%1 su %2 fuori dalla banda (in rosso): la banda contiene almeno il "
                                              "95% dei conteggi di un'estrazione equa, per ogni valore. Passare sopra "
                                              "una barra per i dettagli.")
                                   .arg(quantiFuori == 1 ? QStringLiteral("1 valore") : QStringLiteral("%1 valori").arg(quantiFuori))
                                   .arg(forma.righe.size()));
    // The range is kept across a redraw; only its chance and the button state are refreshed.
    IntervalloCambiato();
    // Where the range starts, not among the sums nobody draws.
    for (int r = 0; r < m_tabella->model()->rowCount(); ++r)
        if (m_tabella->model()->index(r, ColFormaValore).data(ModelloTabella::RuoloOrdine).toInt() == m_da->value()) {
            // Rows are matched through the sort role, which holds the plain value. If no row has
            // the starting value, the table is not scrolled.
            m_tabella->scrollTo(m_tabella->model()->index(r, ColFormaValore), QAbstractItemView::PositionAtTop);
            break;
        }
}

QString FinestraForme::TestoBarra(int valore) const
{
    // This is a linear search over the current shape's rows. A value with no row gives an empty
    // string, and QToolTip hides on empty text.
    for (const RigaForma &r : m_dati.Di(FormaScelta()).righe)
        if (r.valore == valore)
            return QStringLiteral("%1 %2: %3 estrazioni, attese %4, banda da %5 a %6")
                .arg(NomeForma(FormaScelta()))
                .arg(valore)
                .arg(NumeroIntero(r.estrazioni))
                .arg(NumeroDecimale(r.attese, 2))
                .arg(NumeroIntero(r.banda.minimo), NumeroIntero(r.banda.massimo));
    return {};
}

void FinestraForme::SelezioneCambiata()
{
    // selectedRows gives one index per fully selected row. An empty selection leaves the range as
    // it was.
    const QModelIndexList righe = m_tabella->selectionModel()->selectedRows(ColFormaValore);
    if (righe.isEmpty())
        return;
    // The range runs from the lowest to the highest value selected, gaps included. Selecting the
    // rows 240 and 260 gives 240–260.
    int da = std::numeric_limits<int>::max(), a = std::numeric_limits<int>::min();
    for (const QModelIndex &indice : righe) {
        const int valore = indice.data(ModelloTabella::RuoloOrdine).toInt();
        da = std::min(da, valore);
        a = std::max(a, valore);
    }
    ImpostaIntervallo(da, a);
}

void FinestraForme::IntervalloCambiato()
{
    // ImpostaIntervallo calls this once itself after both values are set.
    if (m_impostando)
        return;
    const Forma forma = FormaScelta();
    // The ends follow each other, so the range is never reversed.
    if (sender() == m_da && m_a->value() < m_da->value())
        m_a->setValue(m_da->value());
    // Moving one end re-enters this slot through the other box's valueChanged. For example, with a
    // = 250, raising da to 260 sets a to 260. The nested call sees no inversion and only writes
    // the text, then the outer call writes it again.
    if (sender() == m_a && m_da->value() > m_a->value())
        m_da->setValue(m_a->value());
    const int da = m_da->value(), a = m_a->value();
    QString frase = FraseIntervallo(forma, da, a);
    // Only here is the first letter upper-cased, because NotaCondizione uses the same phrase in
    // the middle of a sentence.
    frase[0] = frase[0].toUpper();
    const bool condizione = CondizioneSistema(forma, da, a).has_value();
    m_probabilita->setText(condizione ? frase + u'.' : frase + QStringLiteral(". ") + SenzaCondizione(forma));
    // The button's state always follows the same check that UsaNelSistema repeats.
    m_usa->setEnabled(condizione);
    m_usa->setToolTip(condizione ? QStringLiteral("Apre Sistemi con questa condizione sulle colonne")
                                 : SenzaCondizione(forma));
}

std::optional<Sistemi::Filtri> FinestraForme::CondizioneSistema(Forma forma, int da, int a)
{
    // The ends are swapped, so reversed ends give the same condition as ordered ones.
    if (da > a)
        std::swap(da, a);
    Sistemi::Filtri filtri;
    switch (forma) {
    case Forma::Somma:
        filtri.somma = {da, a};
        return filtri;
    case Forma::Pari:
        filtri.pari = {da, a};
        return filtri;
    case Forma::Bassi:
        return std::nullopt;
    case Forma::Consecutivi:
        // No pair of neighbours is at most one number in a row.
        if (da != 0 || a != 0)
            return std::nullopt;
        filtri.consecutivi = 1;
        return filtri;
    case Forma::Decine:
        // Six decades touched is at most one number in each.
        if (da != NumeriPerGiocata || a != NumeriPerGiocata)
            return std::nullopt;
        filtri.decina = 1;
        return filtri;
    }
    return std::nullopt;
}

QString FinestraForme::NotaCondizione(Forma forma, int da, int a)
{
    // The chance phrase is built from da and a as passed.
    return QStringLiteral("Condizione da \"Forme delle estrazioni\": %1. Una condizione cambia quali estrazioni il "
                          "sistema copre, non la resa per euro giocato: ogni colonna costa e rende in media come "
                          "una colonna qualsiasi.")
        .arg(FraseIntervallo(forma, da, a));
}

void FinestraForme::UsaNelSistema()
{
    const Forma forma = FormaScelta();
    // The condition is computed again from the spin boxes instead of relying on the button's
    // state, and the signal is emitted only when there is one.
    const std::optional<Sistemi::Filtri> condizione = CondizioneSistema(forma, m_da->value(), m_a->value());
    if (condizione)
        emit SistemaRichiesto(*condizione, NotaCondizione(forma, m_da->value(), m_a->value()));
}

Tabella FinestraForme::TabellaDaEsportare() const
{
    // The export is whatever the model holds, so it is always the table of the shape shown.
    return m_modello->tabella();
}

QString FinestraForme::NomeFile() const
{
    // The shape's key is in the name, so exports of different shapes get different default files.
    return QStringLiteral("forme_") + ChiaveForma(FormaScelta());
}
