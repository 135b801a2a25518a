// SPDX-License-Identifier: GPL-3.0-or-later
// The base of every window beyond the tabs, and the table they show.
#include "app/strumenti/finestrastrumento.h"

#include "app/strumenti/campodata.h"

#include "core/esporta.h"
#include "core/impostazioni.h"
#include "app/dialoghi/dialoghi.h"
#include "app/gestorestorico.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

QString ChiaveGeometria(const QString &nome)
{
    return QStringLiteral("Finestre/%1/Geometria").arg(nome);
}

} // namespace

// ---------------------------------------------------------------- table

TabellaStrumento::TabellaStrumento(QAbstractItemModel *modello, int ruoloOrdine, const QString &nome,
                                   QWidget *genitore)
    : QTableView(genitore), m_ordine(new QSortFilterProxyModel(this)), m_fissa(new QTableView(this))
{
    setObjectName(nome);
    m_ordine->setSourceModel(modello);
    m_ordine->setSortRole(ruoloOrdine);
    setModel(m_ordine);
    setSortingEnabled(true);
    sortByColumn(-1, Qt::AscendingOrder); // the model's order until a header is clicked
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);

    // The first column drawn again over the table's own, in a view that
    // shares its model, selection and sorting, and never scrolls sideways.
    m_fissa->setObjectName(nome + QStringLiteral("Fissa"));
    m_fissa->setFocusPolicy(Qt::NoFocus);
    m_fissa->verticalHeader()->hide();
    m_fissa->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_fissa->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_fissa->setModel(m_ordine);
    m_fissa->setSelectionModel(selectionModel());
    m_fissa->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_fissa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fissa->setAlternatingRowColors(true);
    m_fissa->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fissa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fissa->setVerticalScrollMode(verticalScrollMode());
    m_fissa->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    m_fissa->hide();
    // Sorting by the first column from its frozen header.
    m_fissa->horizontalHeader()->setSortIndicatorShown(true);
    connect(m_fissa->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int colonna) {
        horizontalHeader()->setSortIndicator(colonna, horizontalHeader()->sortIndicatorSection() == colonna
                                                              && horizontalHeader()->sortIndicatorOrder()
                                                                     == Qt::AscendingOrder
                                                          ? Qt::DescendingOrder
                                                          : Qt::AscendingOrder);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int colonna, int, int) {
        if (colonna == 0)
            AggiornaFissa();
    });
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_fissa->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(m_fissa->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, this, &TabellaStrumento::AggiornaFissa);
    connect(horizontalScrollBar(), &QAbstractSlider::rangeChanged, this, &TabellaStrumento::AggiornaFissa);
    connect(modello, &QAbstractItemModel::modelReset, this, [this] {
        resizeColumnsToContents();
        AggiornaFissa();
    });
}

void TabellaStrumento::AggiornaFissa()
{
    // Only needed while the first column would scroll out of view.
    const bool serve = m_ordine->columnCount() > 1 && horizontalScrollBar()->value() > 0;
    if (!serve) {
        m_fissa->hide();
        return;
    }
    for (int c = 0; c < m_ordine->columnCount(); ++c)
        m_fissa->setColumnHidden(c, c != 0);
    m_fissa->setColumnWidth(0, columnWidth(0));
    m_fissa->horizontalHeader()->setSortIndicator(horizontalHeader()->sortIndicatorSection(),
                                                  horizontalHeader()->sortIndicatorOrder());
    m_fissa->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                         viewport()->height() + horizontalHeader()->height());
    m_fissa->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_fissa->show();
    m_fissa->raise();
}

void TabellaStrumento::resizeEvent(QResizeEvent *evento)
{
    QTableView::resizeEvent(evento);
    AggiornaFissa();
}

void TabellaStrumento::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0)
        AggiornaFissa();
}

QModelIndex TabellaStrumento::moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori)
{
    // A cell moved to with the keys never hides under the frozen column.
    const QModelIndex attuale = QTableView::moveCursor(azione, modificatori);
    if (m_fissa->isVisible() && azione == MoveLeft && attuale.column() > 0
        && visualRect(attuale).topLeft().x() < m_fissa->columnWidth(0)) {
        const int nuovo = horizontalScrollBar()->value() + visualRect(attuale).topLeft().x() - m_fissa->columnWidth(0);
        horizontalScrollBar()->setValue(nuovo);
    }
    return attuale;
}

// ---------------------------------------------------------------- window

FinestraStrumento::FinestraStrumento(const QString &nome, const QString &titolo, GestoreStorico *storico,
                                     Dialoghi *dialoghi, QWidget *genitore, Opzioni opzioni)
    : QWidget(genitore, Qt::Window), m_titolo(titolo), m_storico(storico), m_dialoghi(dialoghi)
{
    setObjectName(nome);
    setWindowTitle(titolo);
    auto *layout = new QVBoxLayout(this);

    if (opzioni.conPeriodo) {
        auto *barra = new QHBoxLayout;
        auto *etichetta = new QLabel(QStringLiteral("&Periodo:"), this);
        m_tipoPeriodo = new QComboBox(this);
        m_tipoPeriodo->setObjectName(QStringLiteral("TipoPeriodo"));
        m_tipoPeriodo->addItems({QStringLiteral("Tutto lo storico"), QStringLiteral("Ultime estrazioni"),
                                 QStringLiteral("Intervallo di date")});
        etichetta->setBuddy(m_tipoPeriodo);
        m_ultime = new QSpinBox(this);
        m_ultime->setObjectName(QStringLiteral("UltimeEstrazioni"));
        m_ultime->setRange(1, 100'000'000);
        m_ultime->setValue(100);
        m_ultime->setSuffix(QStringLiteral(" estrazioni"));
        m_dal = new CampoData(this);
        m_dal->setObjectName(QStringLiteral("DataDal"));
        m_al = new CampoData(this);
        m_al->setObjectName(QStringLiteral("DataAl"));
        barra->addWidget(etichetta);
        barra->addWidget(m_tipoPeriodo);
        barra->addWidget(m_ultime);
        barra->addWidget(new QLabel(QStringLiteral("dal"), this));
        barra->addWidget(m_dal);
        barra->addWidget(new QLabel(QStringLiteral("al"), this));
        barra->addWidget(m_al);
        barra->addStretch(1);
        layout->addLayout(barra);
        connect(m_tipoPeriodo, &QComboBox::currentIndexChanged, this, [this] {
            AggiornaControlliPeriodo();
            PeriodoModificato();
        });
        connect(m_ultime, &QSpinBox::valueChanged, this, &FinestraStrumento::PeriodoModificato);
        connect(m_dal, &CampoData::dateChanged, this, &FinestraStrumento::PeriodoModificato);
        connect(m_al, &CampoData::dateChanged, this, &FinestraStrumento::PeriodoModificato);
        AggiornaControlliPeriodo();
    }

    m_nota = new QLabel(this);
    m_nota->setObjectName(QStringLiteral("Nota"));
    m_nota->setWordWrap(true);
    m_nota->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_nota->setStyleSheet(QStringLiteral("color: #a00000;"));
    m_nota->hide();
    layout->addWidget(m_nota);

    m_contenuto = new QVBoxLayout;
    layout->addLayout(m_contenuto, 1);

    m_pulsanti = new QHBoxLayout;
    m_esporta = new QPushButton(QStringLiteral("&Esporta…"), this);
    m_esporta->setObjectName(QStringLiteral("ButtonEsporta"));
    connect(m_esporta, &QPushButton::clicked, this, &FinestraStrumento::Esporta);
    m_pulsanti->addWidget(m_esporta);
    m_pulsanti->addStretch(1);
    auto *chiudi = new QPushButton(QStringLiteral("C&hiudi"), this);
    chiudi->setObjectName(QStringLiteral("ButtonChiudi"));
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
    m_pulsanti->addWidget(chiudi);
    layout->addLayout(m_pulsanti);

    for (const QKeySequence &tasti : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto *scorciatoia = new QShortcut(tasti, this);
        scorciatoia->setContext(Qt::WidgetWithChildrenShortcut);
        connect(scorciatoia, &QShortcut::activated, this, &QWidget::close);
    }

    resize(opzioni.dimensione.boundedTo(DimensioneMassima));
    {
        const std::unique_ptr<QSettings> impostazioni(NuovoFileImpostazioni());
        restoreGeometry(impostazioni->value(ChiaveGeometria(nome)).toByteArray());
    }

    if (m_storico)
        connect(m_storico, &GestoreStorico::StoricoCambiato, this, &FinestraStrumento::StoricoCambiato);
}

FinestraStrumento::~FinestraStrumento()
{
    // A window that runs work stops it in its own destructor, while what
    // its callbacks reach still exists; this is the last safety net.
    FermaLavoro();
    SalvaGeometria();
}

void FinestraStrumento::closeEvent(QCloseEvent *evento)
{
    SalvaGeometria();
    QWidget::closeEvent(evento);
}

void FinestraStrumento::SalvaGeometria() const
{
    const std::unique_ptr<QSettings> impostazioni(NuovoFileImpostazioni());
    impostazioni->setValue(ChiaveGeometria(objectName()), saveGeometry());
}

void FinestraStrumento::AggiornaControlliPeriodo()
{
    const int tipo = m_tipoPeriodo->currentIndex();
    m_ultime->setEnabled(tipo == 1);
    m_dal->setEnabled(tipo == 2);
    m_al->setEnabled(tipo == 2);
}

Periodo FinestraStrumento::PeriodoScelto() const
{
    Periodo p;
    if (!m_tipoPeriodo)
        return p;
    p.tipo = static_cast<Periodo::Tipo>(m_tipoPeriodo->currentIndex());
    p.ultime = m_ultime->value();
    p.dal = m_dal->date();
    p.al = m_al->date();
    return p;
}

void FinestraStrumento::ImpostaPeriodo(const Periodo &periodo)
{
    if (!m_tipoPeriodo)
        return;
    m_inAggiornamento = true;
    m_tipoPeriodo->setCurrentIndex(static_cast<int>(periodo.tipo));
    m_ultime->setValue(static_cast<int>(std::min<qsizetype>(periodo.ultime, m_ultime->maximum())));
    if (periodo.dal.isValid())
        m_dal->setDate(periodo.dal);
    if (periodo.al.isValid())
        m_al->setDate(periodo.al);
    m_inAggiornamento = false;
    AggiornaControlliPeriodo();
    PeriodoModificato();
}

void FinestraStrumento::SelezionaPeriodo(const TEstrazioni &estrazioni)
{
    m_estrazioniPeriodo = estrazioni;
    if (m_dal && !estrazioni.isEmpty()) {
        // A date range starts as the whole history, unless one was chosen;
        // the fields take no date outside it.
        m_inAggiornamento = true;
        const auto [prima, ultima] = std::minmax_element(
            estrazioni.cbegin(), estrazioni.cend(),
            [](const TEstrazione &a, const TEstrazione &b) { return a.Data < b.Data; });
        m_dal->setDateRange(prima->Data, ultima->Data);
        m_al->setDateRange(prima->Data, ultima->Data);
        if (m_tipoPeriodo->currentIndex() != 2) {
            m_dal->setDate(prima->Data);
            m_al->setDate(ultima->Data);
        }
        m_inAggiornamento = false;
    }
    PeriodoModificato();
}

void FinestraStrumento::PeriodoModificato()
{
    if (m_inAggiornamento)
        return;
    m_selezione = Seleziona(m_estrazioniPeriodo, PeriodoScelto());
    CancellaNota();
    if (!m_selezione)
        AggiungiNota(m_selezione.Messaggio());
    if (m_tipoPeriodo)
        setWindowTitle(TitoloConPeriodo(m_titolo, m_selezione));
    PeriodoCambiato();
}

std::span<const TEstrazione> FinestraStrumento::EstrazioniScelte() const
{
    if (!m_selezione)
        return {};
    return m_selezione->estrazioni;
}

void FinestraStrumento::AggiungiNota(const QString &testo)
{
    m_nota->setText(m_nota->text().isEmpty() ? testo : m_nota->text() + u' ' + testo);
    m_nota->show();
}

void FinestraStrumento::CancellaNota()
{
    m_nota->clear();
    m_nota->hide();
}

void FinestraStrumento::AggiornaEsporta()
{
    m_esporta->setEnabled(EsportaPossibile());
}

QString FinestraStrumento::NomeFileEsportazione() const
{
    QString nome = NomeFile();
    if (m_tipoPeriodo) {
        const Periodo p = PeriodoScelto();
        switch (p.tipo) {
        case Periodo::Tipo::Tutto:
            break;
        case Periodo::Tipo::Ultime:
            nome += QStringLiteral("_ultime_%1").arg(p.ultime);
            break;
        case Periodo::Tipo::Date:
            nome += QStringLiteral("_%1_%2").arg(p.dal.toString(QStringLiteral("yyyy-MM-dd")),
                                                 p.al.toString(QStringLiteral("yyyy-MM-dd")));
            break;
        }
    }
    return nome + QStringLiteral(".csv");
}

QString FinestraStrumento::FiltriEsportazione() const
{
    return QStringLiteral("File CSV (*.csv)");
}

void FinestraStrumento::Esporta()
{
    if (!EsportaPossibile())
        return;
    const QString percorso = m_dialoghi->NomeFileDaSalvare(QStringLiteral("Esporta in CSV"), NomeFileEsportazione(),
                                                          FiltriEsportazione());
    if (!percorso.isEmpty())
        EsportaIn(percorso);
}

bool FinestraStrumento::EsportaIn(const QString &percorso)
{
    if (const Esito<void> scritto = ::Esporta::ScriviFile(percorso, CsvDaEsportare()); !scritto) {
        m_dialoghi->Messaggio(scritto.Messaggio());
        return false;
    }
    return true;
}

TabellaStrumento *FinestraStrumento::NuovaTabella(QAbstractItemModel *modello, int ruoloOrdine, const QString &nome,
                                                  QWidget *genitore)
{
    return new TabellaStrumento(modello, ruoloOrdine, nome, genitore);
}

// ---------------------------------------------------------------- work off the window's thread

void FinestraStrumento::AggiungiControlliLavoro(QHBoxLayout *riga, QPushButton *avvio, const QString &testoBarra)
{
    m_avvioLavoro = avvio;
    m_annullaLavoro = new QPushButton(QStringLiteral("Annulla"), this);
    m_annullaLavoro->setObjectName(QStringLiteral("ButtonAnnulla"));
    m_annullaLavoro->setEnabled(false);
    connect(m_annullaLavoro, &QPushButton::clicked, this, &FinestraStrumento::Annulla);
    m_barraLavoro = new QProgressBar(this);
    m_barraLavoro->setObjectName(QStringLiteral("BarraAvanzamento"));
    m_barraLavoro->setRange(0, 1000);
    m_barraLavoro->setValue(0);
    m_testoBarra = testoBarra;
    m_barraLavoro->setFormat(testoBarra);
    riga->addWidget(avvio);
    riga->addWidget(m_annullaLavoro);
    riga->addWidget(m_barraLavoro, 1);
}

bool FinestraStrumento::AvviaLavoroGrezzo(std::function<void(const ControlloLavoro &)> lavoro,
                                          std::function<void()> fine)
{
    if (m_lavoro)
        return false;
    const quint64 numero = ++m_numeroLavoro;
    m_controllo = std::make_shared<ControlloLavoro>();
    m_controllo->m_avanza = [this, numero](double frazione, const std::optional<QString> &testo) {
        // Posted to the window, which outlives the thread: FermaLavoro waits for it.
        QMetaObject::invokeMethod(
            this,
            [this, numero, frazione, testo] {
                if (numero != m_numeroLavoro || !m_lavoro || !m_barraLavoro)
                    return;
                const int massimo = m_barraLavoro->maximum();
                m_barraLavoro->setValue(std::clamp(int(frazione * massimo), m_barraLavoro->minimum(), massimo));
                if (testo)
                    m_barraLavoro->setFormat(*testo);
            },
            Qt::QueuedConnection);
    };
    m_fineLavoro = std::move(fine);
    if (m_avvioLavoro)
        m_avvioLavoro->setEnabled(false);
    if (m_annullaLavoro)
        m_annullaLavoro->setEnabled(true);
    if (m_barraLavoro) {
        m_barraLavoro->setValue(0);
        m_barraLavoro->setFormat(m_testoBarra);
    }
    m_esporta->setEnabled(false);
    m_lavoro = QThread::create([controllo = m_controllo, lavoro = std::move(lavoro)] { lavoro(*controllo); });
    connect(m_lavoro, &QThread::finished, this, &FinestraStrumento::ConcludiLavoro);
    m_lavoro->start();
    return true;
}

void FinestraStrumento::Annulla()
{
    if (m_controllo)
        m_controllo->m_annulla = true;
}

void FinestraStrumento::ControlliLavoroARiposo()
{
    if (m_avvioLavoro)
        m_avvioLavoro->setEnabled(true);
    if (m_annullaLavoro)
        m_annullaLavoro->setEnabled(false);
    if (m_barraLavoro)
        m_barraLavoro->setFormat(m_testoBarra);
}

void FinestraStrumento::ConcludiLavoro()
{
    // Work stopped by FermaLavoro has been dealt with already.
    if (!m_lavoro)
        return;
    m_lavoro->wait();
    m_lavoro->deleteLater();
    m_lavoro = nullptr;
    m_controllo.reset();
    const std::function<void()> fine = std::exchange(m_fineLavoro, {});
    ControlliLavoroARiposo();
    fine();
    AggiornaEsporta();
}

bool FinestraStrumento::FermaLavoro()
{
    if (!m_lavoro)
        return false;
    disconnect(m_lavoro, nullptr, this, nullptr);
    m_controllo->m_annulla = true;
    m_lavoro->wait();
    delete m_lavoro;
    m_lavoro = nullptr;
    m_controllo.reset();
    m_fineLavoro = {};
    ControlliLavoroARiposo();
    if (m_barraLavoro)
        m_barraLavoro->setValue(0);
    AggiornaEsporta();
    return true;
}
