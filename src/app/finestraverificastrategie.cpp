/*
 * Runs the program's backtest of strategies over a set of draws on a worker thread, then shows one
 * table row per generator and, for the row in view, a bar chart and a verdict of the hits observed
 * against those expected by chance. Avvia copies the draws, the plays per draw and the seed into a
 * QThread that calls EseguiBacktestProgramma, which polls the shared atomic m_annulla and posts
 * progress to the bar. The thread's finished signal runs Concludi on the window's thread, which
 * fills the table and selects row 0. Ferma, used on close and destruction, disconnects, cancels
 * and waits, so Concludi does not run for that thread.
 */
#include "app/finestraverificastrategie.h"

#include "app/dialoghi.h"
#include "app/modelli/modellotabella.h"
#include "app/verificacomune.h"
#include "verification/generatori.h"
#include "verification/tabelle.h"

#include <QBarCategoryAxis>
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
#include <QSplitter>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>

FinestraVerificaStrategie::FinestraVerificaStrategie(const TEstrazioni &estrazioni, std::optional<quint32> seme,
                                                     Dialoghi *dialoghi, QWidget *genitore)
    : QWidget(genitore, Qt::Window), m_semeImpostato(seme), m_dialoghi(dialoghi)
{
    setObjectName(QStringLiteral("FinestraVerificaStrategie"));
    setWindowTitle(QStringLiteral("Verifica strategie"));

    m_giocatePerEstrazione = new QSpinBox(this);
    m_giocatePerEstrazione->setObjectName(QStringLiteral("EditGiocatePerEstrazione"));
    m_giocatePerEstrazione->setRange(1, 100);
    m_giocatePerEstrazione->setValue(GiocatePredefinite);
    m_avvia = new QPushButton(QStringLiteral("Avvia"), this);
    m_avvia->setObjectName(QStringLiteral("ButtonAvvia"));
    m_annullaPulsante = new QPushButton(QStringLiteral("Annulla"), this);
    m_annullaPulsante->setObjectName(QStringLiteral("ButtonAnnulla"));
    m_annullaPulsante->setEnabled(false);
    m_avanzamento = new QProgressBar(this);
    m_avanzamento->setObjectName(QStringLiteral("BarraAvanzamento"));
    // Progress is counted in thousandths, matching the per-mille value the worker computes.
    m_avanzamento->setRange(0, 1000);
    m_avanzamento->setValue(0);
    auto *comandi = new QHBoxLayout;
    comandi->addWidget(new QLabel(QStringLiteral("Giocate per estrazione:"), this));
    comandi->addWidget(m_giocatePerEstrazione);
    comandi->addWidget(m_avvia);
    comandi->addWidget(m_annullaPulsante);
    comandi->addWidget(m_avanzamento, 1);

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("LabelInfo"));
    m_info->setWordWrap(true);

    m_modello = new ModelloTabella(this);
    // Exports and MostraGeneratore read this table through m_tabella->model(), which may be a sort
    // proxy over m_modello.
    m_tabella = TabellaOrdinabile(m_modello, this, "TabellaConfronti");
    m_tabella->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *grafico = new QChart;
    grafico->setTitle(QStringLiteral("Numeri indovinati per giocata: osservate e attese dal caso"));
    grafico->legend()->setAlignment(Qt::AlignBottom);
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

    // RigaInBasso sets m_esporta; export stays off until a finished run has filled the table.
    auto *fondo = RigaInBasso(this, m_esporta);
    m_esporta->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(comandi);
    layout->addWidget(m_info);
    layout->addWidget(divisore, 1);
    layout->addLayout(fondo);

    connect(m_avvia, &QPushButton::clicked, this, &FinestraVerificaStrategie::Avvia);
    connect(m_annullaPulsante, &QPushButton::clicked, this, &FinestraVerificaStrategie::Annulla);
    connect(m_esporta, &QPushButton::clicked, this, [this] {
        EsportaCsvScelto(*m_tabella->model(), QStringLiteral("verifica_strategie.csv"), m_dialoghi);
    });
    // The row number here is the view's row; MostraGeneratore maps it back to the comparison it
    // shows.
    connect(m_tabella->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &attuale) { MostraGeneratore(attuale.row()); });

    ImpostaEstrazioni(estrazioni);
    RipristinaDimensioni(this, QSize(1100, 760));
}

FinestraVerificaStrategie::~FinestraVerificaStrategie()
{
    // Stops and joins any run before the widgets that its progress callback and Concludi use are
    // destroyed.
    Ferma();
    SalvaDimensioni(this);
}

void FinestraVerificaStrategie::ImpostaEstrazioni(const TEstrazioni &estrazioni)
{
    // Only the next Avvia uses these draws; a run in progress works on its own copy.
    m_estrazioni = estrazioni;
    m_info->setText(TestoEstrazioniDaProvare(m_estrazioni.size()));
}

void FinestraVerificaStrategie::Avvia()
{
    // One run at a time: a second press while a thread exists does nothing.
    if (m_lavoro)
        return;
    m_seme = SemeVerifica(m_semeImpostato);
    // Cleared before each run, so an earlier Annulla does not stop this one.
    m_annulla = false;
    m_avvia->setEnabled(false);
    m_annullaPulsante->setEnabled(true);
    m_esporta->setEnabled(false);
    m_avanzamento->setValue(0);

    // Everything the worker needs is copied here, so it reads neither widgets nor m_estrazioni
    // while it runs.
    const int quante = m_giocatePerEstrazione->value();
    const TEstrazioni estrazioni = m_estrazioni;
    const quint32 seme = m_seme;
    m_lavoro = QThread::create([this, estrazioni, quante, seme] {
        OpzioniBacktest opzioni;
        opzioni.GiocatePerEstrazione = quante;
        opzioni.Annullato = [this] { return m_annulla.load(std::memory_order_relaxed); };
        opzioni.Avanzamento = [this](qint64 fatte, qint64 totali) {
            // Per mille of the work done: 37 of 148 gives 250. With no work to count, the bar
            // shows full.
            const int valore = totali > 0 ? int(fatte * 1000 / totali) : 1000;
            // Queued with the bar as context, so setValue runs on the window's thread and not on
            // the worker's.
            QMetaObject::invokeMethod(m_avanzamento, [barra = m_avanzamento, valore] { barra->setValue(valore); },
                                      Qt::QueuedConnection);
        };
        // Written on the worker thread; Concludi reads it only after wait has returned.
        m_esito = EseguiBacktestProgramma(estrazioni, seme, opzioni);
    });
    connect(m_lavoro, &QThread::finished, this, &FinestraVerificaStrategie::Concludi);
    m_lavoro->start();
}

void FinestraVerificaStrategie::Annulla()
{
    // Only raises the flag. The backtest sees it through Annullato, and Concludi reports the
    // cancellation.
    m_annulla = true;
}

void FinestraVerificaStrategie::Ferma()
{
    if (!m_lavoro)
        return;
    // Disconnected first, so the finished signal cannot queue Concludi for a thread deleted here.
    // wait then blocks until the backtest has noticed m_annulla and returned.
    disconnect(m_lavoro, nullptr, this, nullptr);
    m_annulla = true;
    m_lavoro->wait();
    delete m_lavoro;
    m_lavoro = nullptr;
    m_avvia->setEnabled(true);
    m_annullaPulsante->setEnabled(false);
    m_avanzamento->setValue(0);
    m_info->setText(QStringLiteral("Verifica annullata."));
}

void FinestraVerificaStrategie::Concludi()
{
    // A run stopped by closing the window has been dealt with already.
    if (!m_lavoro)
        return;
    // wait makes m_esito final before it is read, and deleteLater avoids deleting the sender
    // inside the handling of its own signal.
    m_lavoro->wait();
    m_lavoro->deleteLater();
    m_lavoro = nullptr;
    m_avvia->setEnabled(true);
    m_annullaPulsante->setEnabled(false);

    if (m_esito.Annullato) {
        m_avanzamento->setValue(0);
        m_info->setText(QStringLiteral("Verifica annullata."));
        emit Terminata();
        return;
    }
    m_avanzamento->setValue(m_avanzamento->maximum());
    m_confronti = m_esito.Confronti;
    m_modello->Imposta(TabellaConfronti(m_esito));
    QList<QVariant> giudizi;
    for (const Confronto &c : m_confronti)
        giudizi.append(TestoGiudizio(c.Giudizio));
    // The tooltips carry each comparison's judgement text, one per entry in m_confronti order.
    m_modello->ImpostaRuolo(Qt::ToolTipRole, -1, giudizi);
    m_tabella->resizeColumnsToContents();
    m_esporta->setEnabled(true);

    m_info->setText(TestoEsitoBacktest(m_esito, m_estrazioni.size(), m_giocatePerEstrazione->value(), m_seme));
    m_tabella->selectRow(0);
    // The chart is also drawn directly, because selecting row 0 when it is already current emits
    // no row change.
    MostraGeneratore(0);
    emit Terminata();
}

void FinestraVerificaStrategie::MostraGeneratore(int rigaVista)
{
    // rigaVista counts rows in the view; through a sort proxy it is mapped to the source row that
    // indexes m_confronti.
    const QModelIndex indice = m_tabella->model()->index(rigaVista, 0);
    const auto *ordine = qobject_cast<const QSortFilterProxyModel *>(m_tabella->model());
    const int riga = ordine && indice.isValid() ? ordine->mapToSource(indice).row() : rigaVista;
    // Nothing is drawn for an invalid row, -1 included, or before a run has filled m_confronti.
    if (riga < 0 || riga >= m_confronti.size())
        return;
    const Confronto &c = m_confronti.at(riga);

    QChart *grafico = m_grafico->chart();
    // The previous generator's series and axes are removed before the chart is rebuilt.
    grafico->removeAllSeries();
    for (QAbstractAxis *asse : grafico->axes())
        grafico->removeAxis(asse);
    auto *osservate = new QBarSet(QStringLiteral("Osservate"));
    auto *attese = new QBarSet(QStringLiteral("Attese dal caso"));
    QStringList categorie;
    // A logarithmic scale has no zero: it starts a power of ten below the
    // smallest count (down to a millionth) and zeros sit on that floor.
    double minimo = 1;
    for (int k = 0; k <= MassimoIndovinati; ++k) {
        if (c.Osservati[k] > 0)
            minimo = std::min(minimo, double(c.Osservati[k]));
        if (c.Attesi[k] > 0)
            minimo = std::min(minimo, c.Attesi[k]);
    }
    // For example, a smallest count of 0.03 gives floor(log10) = -2, so the floor is 10^-3. With
    // every count zero, minimo stays 1 and the floor is 0.1.
    const double Pavimento = std::pow(10, std::max(-6.0, std::floor(std::log10(minimo)) - 1));
    double massimo = 1;
    for (int k = 0; k <= MassimoIndovinati; ++k) {
        // Bars below the floor, zeros included, are raised to it so the logarithmic axis can draw
        // them.
        osservate->append(std::max(Pavimento, double(c.Osservati[k])));
        attese->append(std::max(Pavimento, c.Attesi[k]));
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
    // The top is the next power of ten at or above the largest count, so 4321 gives 10000. Since
    // massimo starts at 1, the top is at least 1.
    asseY->setRange(Pavimento, std::pow(10, std::ceil(std::log10(massimo))));
    asseY->setLabelFormat(QStringLiteral("%g"));
    asseY->setMinorTickCount(0);
    asseY->setTitleText(QStringLiteral("Giocate (scala logaritmica)"));
    grafico->addAxis(asseY, Qt::AlignLeft);
    serie->attachAxis(asseY);
    grafico->setTitle(QStringLiteral("%1: numeri indovinati per giocata, osservate e attese dal caso").arg(c.Nome));

    // The name in bold, then one paragraph each.
    QStringList paragrafi = CommentoConfronto(c);
    // The text is escaped before the bold tags are added, so a name with < or & shows literally in
    // the rich-text label.
    for (QString &p : paragrafi)
        p = p.toHtmlEscaped();
    paragrafi.first() = QStringLiteral("<b>%1</b>").arg(paragrafi.first());
    const QString testo = paragrafi.join(QStringLiteral("<br><br>"));
    m_verdetto->setText(testo);
}

void FinestraVerificaStrategie::EsportaCsv(const QString &percorso)
{
    ScriviCsv(*m_tabella->model(), percorso, m_dialoghi);
}

void FinestraVerificaStrategie::closeEvent(QCloseEvent *evento)
{
    // Closing cancels a run: the window does not wait for work nobody will see.
    Ferma();
    QWidget::closeEvent(evento);
}
