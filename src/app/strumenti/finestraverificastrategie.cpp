// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/strumenti/finestraverificastrategie.h"

#include "app/dialoghi/dialoghi.h"
#include "app/gestorestorico.h"
#include "app/guida/finestraguida.h"
#include "app/modelli/modellotabella.h"
#include "app/strumenti/esecutorelavoro.h"
#include "app/strumenti/tabellastrumento.h"
#include "app/strumenti/verificacomune.h"
#include "core/esporta.h"
#include "verification/generatori.h"
#include "verification/tabelle.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLogValueAxis>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStyle>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

// Builds the controls, the comparison table and the chart, then reads the draws from storico; with
// a null storico the list is empty and the info line counts zero draws. The optional seed is kept
// for every run started by Avvia.
FinestraVerificaStrategie::FinestraVerificaStrategie(GestoreStorico *storico, std::optional<quint32> seme,
                                                     Dialoghi *dialoghi, QWidget *genitore)
    : FinestraStrumento(QStringLiteral("FinestraVerificaStrategie"), QStringLiteral("Verifica strategie"), storico,
                        dialoghi, genitore, QSize(1340, 680)),
      m_semeImpostato(seme), m_lavoro(new EsecutoreLavoro(this))
{
    m_giocatePerEstrazione = new QSpinBox(this);
    m_giocatePerEstrazione->setObjectName(QStringLiteral("EditGiocatePerEstrazione"));
    // From 1 to 100 plays that each generator makes per draw.
    m_giocatePerEstrazione->setRange(1, 100);
    m_giocatePerEstrazione->setValue(GiocatePredefinite);
    m_avvia = new QPushButton(QStringLiteral("Avvia"), this);
    m_avvia->setObjectName(QStringLiteral("ButtonAvvia"));
    auto *comandi = new QHBoxLayout;
    comandi->addWidget(new QLabel(QStringLiteral("Giocate per estrazione:"), this));
    comandi->addWidget(m_giocatePerEstrazione);
    m_lavoro->AggiungiControlli(comandi, m_avvia);
    // Export follows the runner: AggiornaEsporta runs when a job starts and when it ends, and
    // EsportaPossibile is false while one is in progress.
    connect(m_lavoro, &EsecutoreLavoro::Avviato, this, &FinestraVerificaStrategie::AggiornaEsporta);
    connect(m_lavoro, &EsecutoreLavoro::Concluso, this, &FinestraVerificaStrategie::AggiornaEsporta);

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("LabelInfo"));
    m_info->setWordWrap(true);

    m_modello = new ModelloTabella(this);
    m_tabella = new TabellaStrumento(m_modello, ModelloTabella::RuoloOrdine, QStringLiteral("TabellaConfronti"), this);
    // One row at a time: the current row decides which generator the chart and the verdict show.
    m_tabella->setSelectionMode(QAbstractItemView::SingleSelection);
    // Long titles on two lines: fewer columns out of view at 1366 pixels.
    m_tabella->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));

    auto *grafico = new QChart;
    grafico->setTitle(QStringLiteral("Numeri indovinati per giocata: osservate e attese dal caso"));
    // Beside the plot, so the logarithmic axis keeps the height its title needs.
    grafico->legend()->setAlignment(Qt::AlignRight);
    m_grafico = new QChartView(grafico, this);
    m_grafico->setObjectName(QStringLiteral("GraficoConfronto"));
    m_grafico->setRenderHint(QPainter::Antialiasing);
    m_grafico->setMinimumHeight(260);
    m_verdetto = new QLabel(this);
    m_verdetto->setObjectName(QStringLiteral("LabelVerdetto"));
    m_verdetto->setWordWrap(true);
    m_verdetto->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_verdetto->setMinimumWidth(240);
    auto *sotto = new QWidget(this);
    auto *layoutSotto = new QHBoxLayout(sotto);
    layoutSotto->setContentsMargins(0, 0, 0, 0);
    layoutSotto->addWidget(m_grafico, 3);
    layoutSotto->addWidget(m_verdetto, 1);
    auto *divisore = new QSplitter(Qt::Vertical, this);
    divisore->addWidget(m_tabella);
    divisore->addWidget(sotto);
    divisore->setStretchFactor(0, 1);
    divisore->setStretchFactor(1, 1);
    // The eight generators' rows, and the rest to the chart.
    divisore->setSizes({225, 315});

    // Off until a finished run fills the model.
    PulsanteEsporta()->setEnabled(false);
    Guida::Suggerimenti(this, {
        {QStringLiteral("EditGiocatePerEstrazione"), QStringLiteral("Quante giocate fa ogni generatore per ogni estrazione")},
        {QStringLiteral("ButtonAvvia"), QStringLiteral("Rigioca ogni generatore su tutto lo storico e confronta i numeri indovinati con quelli attesi dal caso")},
        {QStringLiteral("TabellaConfronti"), QStringLiteral("Un generatore per riga: il verdetto, poi i conteggi, l'intervallo della media e i p-value")},
        {QStringLiteral("GraficoConfronto"), QStringLiteral("Quante giocate hanno indovinato 0, 1, 2… numeri, contro quante ne darebbe il caso (scala logaritmica)")},
    });

    Contenuto()->addLayout(comandi);
    Contenuto()->addWidget(m_info);
    Contenuto()->addWidget(divisore, 1);

    connect(m_avvia, &QPushButton::clicked, this, &FinestraVerificaStrategie::Avvia);
    // The row arrives as seen in the view, which may be sorted; MostraGeneratore maps it back to
    // the comparisons' order.
    connect(m_tabella->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &attuale) { MostraGeneratore(attuale.row()); });

    m_estrazioni = storico ? storico->Estrazioni() : TEstrazioni();
    m_info->setText(TestoEstrazioniDaProvare(m_estrazioni.size()));
}

FinestraVerificaStrategie::~FinestraVerificaStrategie()
{
    // Stops any run before the members go, since the completion callback captures this and calls
    // Concludi on it.
    m_lavoro->Ferma();
}

bool FinestraVerificaStrategie::InCorso() const
{
    return m_lavoro->InCorso();
}

void FinestraVerificaStrategie::Annulla()
{
    m_lavoro->Annulla();
}

void FinestraVerificaStrategie::StoricoCambiato()
{
    // Always takes the new draws, so the next Avvia uses them even when a run is going on.
    m_estrazioni = storico()->Estrazioni();
    if (InCorso()) {
        // The run in progress keeps its own copy; its results will say so.
        m_storicoCambiato = true;
        return;
    }
    // Idle: the results shown describe the previous history, so they are cleared.
    Svuota();
    m_info->setText(TestoEstrazioniDaProvare(m_estrazioni.size()));
}

void FinestraVerificaStrategie::Svuota()
{
    // Empties the model, the comparisons, the chart's series and axes and the verdict, and
    // restores the chart's default title; export turns off because the model now has no rows.
    m_modello->Imposta(Tabella());
    m_confronti.clear();
    QChart *grafico = m_grafico->chart();
    grafico->removeAllSeries();
    for (QAbstractAxis *asse : grafico->axes())
        grafico->removeAxis(asse);
    grafico->setTitle(QStringLiteral("Numeri indovinati per giocata: osservate e attese dal caso"));
    m_verdetto->clear();
    AggiornaEsporta();
}

bool FinestraVerificaStrategie::EsportaPossibile() const
{
    // Both conditions: a run in progress or an empty table means nothing to export.
    return !InCorso() && m_modello->rowCount() > 0;
}

void FinestraVerificaStrategie::Avvia()
{
    // A second click while a run goes on is ignored.
    if (InCorso())
        return;
    // The parameters travel with the run: what the window shows later is
    // the run's own, whatever changes meanwhile.
    Corsa corsa;
    corsa.seme = SemeVerifica(m_semeImpostato);
    corsa.estrazioni = m_estrazioni.size();
    corsa.giocatePerEstrazione = m_giocatePerEstrazione->value();
    // Cleared here, so only a reload during this run adds the notice in Concludi.
    m_storicoCambiato = false;
    // The previous results are not this run's: they go.
    Svuota();
    m_lavoro->Avvia(
        [corsa, estrazioni = m_estrazioni](const ControlloLavoro &c) mutable {
            OpzioniBacktest opzioni;
            opzioni.GiocatePerEstrazione = corsa.giocatePerEstrazione;
            // Both callbacks hold c by reference; they are used only inside
            // EseguiBacktestProgramma, while c is alive.
            opzioni.Annullato = [&c] { return c.Annullato(); };
            opzioni.Avanzamento = [&c](qint64 fatte, qint64 totali) {
                // The fraction done, e.g. 250 of 1000 gives 0.25; with no total it reports 1.0.
                c.Avanza(totali > 0 ? double(fatte) / double(totali) : 1.0);
            };
            corsa.esito = EseguiBacktestProgramma(estrazioni, corsa.seme, opzioni);
            return corsa;
        },
        [this](Corsa fatta) { Concludi(std::move(fatta)); });
}

void FinestraVerificaStrategie::Concludi(Corsa corsa)
{
    // Cancelled: the bar goes back to zero and m_corsa keeps the previous run, but the model was
    // emptied by Avvia's Svuota, so export stays off.
    if (corsa.esito.Annullato) {
        m_lavoro->Barra()->setValue(0);
        m_info->setText(QStringLiteral("Verifica annullata."));
        AggiornaEsporta();
        emit Terminata();
        return;
    }
    // Kept whole: the info line reads the run's own draws, plays and seed, not the current
    // widgets.
    m_corsa = std::move(corsa);
    m_lavoro->Barra()->setValue(m_lavoro->Barra()->maximum());
    m_confronti = m_corsa.esito.Confronti;
    m_modello->Imposta(TabellaConfronti(m_corsa.esito));
    QList<QVariant> giudizi;
    for (const Confronto &c : m_confronti)
        giudizi.append(TestoGiudizio(c.Giudizio));
    // One tooltip text per comparison, in the same order as the model's rows.
    m_modello->ImpostaRuolo(Qt::ToolTipRole, -1, giudizi);
    AdattaColonne();
    AggiornaEsporta();

    QString info = TestoEsitoBacktest(m_corsa.esito, m_corsa.estrazioni, m_corsa.giocatePerEstrazione, m_corsa.seme);
    // m_storicoCambiato is set by StoricoCambiato only while this run was in progress.
    if (m_storicoCambiato)
        info.prepend(QStringLiteral("Risultati dello storico com'era all'avvio: è stato ricaricato durante la "
                                    "verifica, premere \"Avvia\" per rifarla. "));
    m_info->setText(info);
    // MostraGeneratore is also called directly, so the chart is drawn even if the selection emits
    // no currentRowChanged.
    m_tabella->selectRow(0);
    MostraGeneratore(0);
    emit Terminata();
}

void FinestraVerificaStrategie::AdattaColonne()
{
    // Each column as wide as its values or its title on two lines, split at
    // the blank that makes the wider half narrowest.
    QHeaderView *testata = m_tabella->horizontalHeader();
    const QFontMetrics metrica(testata->font());
    // Twice the style's header margin, plus 14 pixels of room.
    const int margini = 2 * testata->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, testata) + 14;
    const QAbstractItemModel *modello = m_tabella->model();
    for (int c = 0; c < modello->columnCount(); ++c) {
        const QString titolo = modello->headerData(c, Qt::Horizontal).toString();
        int larghezzaTitolo = metrica.horizontalAdvance(titolo);
        // Tries each blank as the line break and keeps the narrowest wider half: for "p-value
        // medio" the width is the larger of "p-value" and "medio". A title with no blank keeps its
        // full width.
        for (qsizetype i = titolo.indexOf(u' '); i >= 0; i = titolo.indexOf(u' ', i + 1))
            larghezzaTitolo = std::min(larghezzaTitolo, std::max(metrica.horizontalAdvance(titolo.left(i)),
                                                                 metrica.horizontalAdvance(titolo.mid(i + 1))));
        // The wider of the values and the title, so neither is cut.
        m_tabella->setColumnWidth(c, std::max(m_tabella->LarghezzaValori(c), larghezzaTitolo + margini));
    }
    // Room for the two lines of a split title, plus 8 pixels.
    testata->setMinimumHeight(2 * metrica.lineSpacing() + 8);
}

QString PotenzaDiDieci(int esponente, const QLocale &locale)
{
    // Decimals only for negative exponents, as many as the exponent's size: -3 gives 0.001 (with
    // the locale's decimal mark), 2 gives 100.
    return locale.toString(std::pow(10.0, esponente), 'f', std::max(0, -esponente));
}

void FinestraVerificaStrategie::MostraGeneratore(int rigaVista)
{
    const QModelIndex indice = m_tabella->model()->index(rigaVista, 0);
    const auto *ordine = qobject_cast<const QSortFilterProxyModel *>(m_tabella->model());
    // Maps through the proxy when the view's model is one; an invalid index or a row past the
    // comparisons draws nothing.
    const int riga = ordine && indice.isValid() ? ordine->mapToSource(indice).row() : rigaVista;
    if (riga < 0 || riga >= m_confronti.size())
        return;
    const Confronto &c = m_confronti.at(riga);

    QChart *grafico = m_grafico->chart();
    grafico->removeAllSeries();
    for (QAbstractAxis *asse : grafico->axes())
        grafico->removeAxis(asse);
    auto *osservate = new QBarSet(QStringLiteral("Osservate"));
    auto *attese = new QBarSet(QStringLiteral("Attese dal caso"));
    QStringList categorie;
    // A logarithmic scale has no zero: it starts a power of ten below the
    // smallest count (down to a millionth) and zeros sit on that floor.
    double minimo = 1;
    // Counts are indexed from 0 to MassimoIndovinati inclusive, one bar pair each.
    for (int k = 0; k <= MassimoIndovinati; ++k) {
        if (c.Osservati[k] > 0)
            minimo = std::min(minimo, double(c.Osservati[k]));
        if (c.Attesi[k] > 0)
            minimo = std::min(minimo, c.Attesi[k]);
    }
    // One power of ten below the smallest positive count: 0.37 has log10 of about -0.43, floor -1,
    // so the floor is 0.01. As minimo starts at 1 the floor is at most 0.1; it never goes below
    // 1e-6.
    const double Pavimento = std::pow(10, std::max(-6.0, std::floor(std::log10(minimo)) - 1));
    double massimo = 1;
    for (int k = 0; k <= MassimoIndovinati; ++k) {
        // Zero counts are lifted to the floor, which the logarithmic axis can show.
        osservate->append(std::max(Pavimento, double(c.Osservati[k])));
        attese->append(std::max(Pavimento, c.Attesi[k]));
        // At least 1, so the top of the axis is at least 10^0.
        massimo = std::max({massimo, double(c.Osservati[k]), c.Attesi[k]});
        categorie.append(QString::number(k));
    }
    auto *serie = new QBarSeries;
    serie->append(osservate);
    serie->append(attese);
    grafico->addSeries(serie);
    auto *asseX = new QBarCategoryAxis;
    asseX->setCategories(categorie);
    asseX->setTitleText(QStringLiteral("Numeri indovinati"));
    grafico->addAxis(asseX, Qt::AlignBottom);
    serie->attachAxis(asseX);
    // Counts from about one to thousands: a logarithmic scale shows the rare
    // categories beside the common ones.
    auto *asseY = new QLogValueAxis;
    asseY->setBase(10);
    // The top rounds up to a power of ten: 3500 gives 10^4.
    asseY->setRange(Pavimento, std::pow(10, std::ceil(std::log10(massimo))));
    asseY->setMinorTickCount(0);
    // The axis's own labels would read "1e-05" and "1e+06": its powers of
    // ten are written in Italian by a second axis, the same scale in log10.
    asseY->setLabelsVisible(false);
    asseY->setLineVisible(false);
    grafico->addAxis(asseY, Qt::AlignLeft);
    serie->attachAxis(asseY);
    auto *etichette = new QCategoryAxis;
    etichette->setObjectName(QStringLiteral("AsseGiocate"));
    // Both ends are powers of ten, so rounding their log10 gives whole exponents: 0.01 to 10^4
    // gives -2 to 4, seven labels.
    const int primo = int(std::lround(std::log10(asseY->min())));
    const int ultimo = int(std::lround(std::log10(asseY->max())));
    etichette->setRange(primo, ultimo);
    etichette->setStartValue(primo);
    for (int esponente = primo; esponente <= ultimo; ++esponente)
        etichette->append(PotenzaDiDieci(esponente, locale()), esponente);
    etichette->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    etichette->setGridLineVisible(false);
    // A category's label is cut to its band by default: these mark values.
    etichette->setTruncateLabels(false);
    etichette->setTitleText(QStringLiteral("Giocate (scala logaritmica)"));
    // Not attached to the series: it only carries the labels beside the hidden axis.
    grafico->addAxis(etichette, Qt::AlignLeft);
    grafico->setTitle(QStringLiteral("%1: numeri indovinati per giocata, osservate e attese dal caso").arg(c.Nome));

    // The name in bold, then one paragraph each.
    QStringList paragrafi = CommentoConfronto(c);
    for (QString &p : paragrafi)
        p = p.toHtmlEscaped();
    paragrafi.first() = QStringLiteral("<b>%1</b>").arg(paragrafi.first());
    const QString testo = paragrafi.join(QStringLiteral("<br><br>"));
    m_verdetto->setText(testo);
}

QByteArray FinestraVerificaStrategie::CsvDaEsportare() const
{
    // The table as sorted and filtered in the view, not the model's own order.
    return Esporta::Csv(TabellaInVista(*m_tabella->model()));
}

bool FinestraVerificaStrategie::EsportaIn(const QString &percorso)
{
    // The outcome is ScriviCsvVerifica's, which also gets the window's dialogs.
    return ScriviCsvVerifica(CsvDaEsportare(), percorso, dialoghi());
}

void FinestraVerificaStrategie::closeEvent(QCloseEvent *evento)
{
    // Closing cancels a run: the window does not wait for work nobody will see.
    if (m_lavoro->Ferma())
        m_info->setText(QStringLiteral("Verifica annullata."));
    FinestraStrumento::closeEvent(evento);
}
