// The analysis windows: the period bar and export they share, and the
// tables of delays, the test, a number's history and the history audit.
#include "app/finestreanalisi.h"

#include "analysis/controllo.h"
#include "core/esporta.h"
#include "analysis/storianumero.h"
#include "app/dialoghi.h"
#include "app/modelli/modellotabella.h"
#include "history/logcaricamento.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds a native-format, per-user settings object for the "Gransorte" organisation and
// application. Each call makes a new object over the same store, so a size written through one
// call is read back through a later one.
QSettings Impostazioni()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Gransorte"),
                     QStringLiteral("Gransorte"));
}

// The key is the window's object name inside a fixed path. For example, "FinestraRitardi" becomes
// "Finestre/FinestraRitardi/Dimensione", so each window remembers its own size.
QString ChiaveDimensione(const QString &nome)
{
    return QStringLiteral("Finestre/%1/Dimensione").arg(nome);
}

// Makes a wrapped, mouse-selectable label. The object name lets tests find the label.
QLabel *Testo(QWidget *genitore, const QString &nome)
{
    auto *etichetta = new QLabel(genitore);
    etichetta->setObjectName(nome);
    etichetta->setWordWrap(true);
    etichetta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return etichetta;
}

} // namespace

// ---------------------------------------------------------------- base

FinestraAnalisi::FinestraAnalisi(const QString &nome, const QString &titolo, Dialoghi *dialoghi, bool conPeriodo,
                                 QWidget *parent)
    : QWidget(parent, Qt::Window), m_titolo(titolo), m_dialoghi(dialoghi)
{
    // The object name is also the settings key. SalvaDimensione reads objectName() while the
    // constructor reads nome, so renaming the window later would save its size under a different
    // key from the one loaded below.
    setObjectName(nome);
    setWindowTitle(titolo);
    auto *layout = new QVBoxLayout(this);

    // Without a period bar, m_tipoPeriodo, m_ultime, m_dal and m_al stay null. PeriodoScelto,
    // ImpostaPeriodo and ImpostaStorico test for that before touching them.
    if (conPeriodo) {
        auto *barra = new QHBoxLayout;
        auto *etichetta = new QLabel(QStringLiteral("&Periodo:"), this);
        m_tipoPeriodo = new QComboBox(this);
        m_tipoPeriodo->setObjectName(QStringLiteral("TipoPeriodo"));
        // The combo index is cast straight to Periodo::Tipo and tested as 1 and 2 in
        // AggiornaControlliPeriodo. So this item order must match that enum: whole history, last N
        // draws, date range.
        m_tipoPeriodo->addItems({QStringLiteral("Tutto lo storico"), QStringLiteral("Ultime estrazioni"),
                                 QStringLiteral("Intervallo di date")});
        etichetta->setBuddy(m_tipoPeriodo);
        m_ultime = new QSpinBox(this);
        m_ultime->setObjectName(QStringLiteral("UltimeEstrazioni"));
        // ImpostaPeriodo clamps a larger requested count to this maximum before narrowing it to
        // int.
        m_ultime->setRange(1, 100'000'000);
        m_ultime->setValue(100);
        m_ultime->setSuffix(QStringLiteral(" estrazioni"));
        m_dal = new QDateEdit(this);
        m_dal->setObjectName(QStringLiteral("DataDal"));
        m_al = new QDateEdit(this);
        m_al->setObjectName(QStringLiteral("DataAl"));
        for (QDateEdit *data : {m_dal, m_al}) {
            data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            data->setCalendarPopup(true);
        }
        barra->addWidget(etichetta);
        barra->addWidget(m_tipoPeriodo);
        barra->addWidget(m_ultime);
        barra->addWidget(new QLabel(QStringLiteral("dal"), this));
        barra->addWidget(m_dal);
        barra->addWidget(new QLabel(QStringLiteral("al"), this));
        barra->addWidget(m_al);
        barra->addStretch(1);
        layout->addLayout(barra);
        // The controls are enabled for the new kind of period before recomputing.
        connect(m_tipoPeriodo, &QComboBox::currentIndexChanged, this, [this] {
            AggiornaControlliPeriodo();
            Ricalcola();
        });
        // Every edit recomputes at once. Ricalcola returns early while m_inAggiornamento is set,
        // so a batch of changes made in code costs a single recomputation.
        connect(m_ultime, &QSpinBox::valueChanged, this, &FinestraAnalisi::Ricalcola);
        connect(m_dal, &QDateEdit::dateChanged, this, &FinestraAnalisi::Ricalcola);
        connect(m_al, &QDateEdit::dateChanged, this, &FinestraAnalisi::Ricalcola);
        // Sets the starting state for index 0: the count and both dates are disabled.
        AggiornaControlliPeriodo();
    }

    // The note stays hidden until AggiungiNota gives it text. Ricalcola empties and hides it again
    // on every recomputation.
    m_nota = Testo(this, QStringLiteral("Nota"));
    m_nota->setStyleSheet(QStringLiteral("color: #a00000;"));
    m_nota->hide();
    layout->addWidget(m_nota);

    // Stretch 1 gives the subclass content all the spare height, between the note and the buttons.
    m_contenuto = new QVBoxLayout;
    layout->addLayout(m_contenuto, 1);

    m_pulsanti = new QHBoxLayout;
    m_pulsanti->addStretch(1);
    auto *esporta = new QPushButton(QStringLiteral("Esporta &CSV…"), this);
    esporta->setObjectName(QStringLiteral("EsportaCsv"));
    connect(esporta, &QPushButton::clicked, this, &FinestraAnalisi::EsportaCsv);
    m_pulsanti->addWidget(esporta);
    auto *chiudi = new QPushButton(QStringLiteral("C&hiudi"), this);
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
    m_pulsanti->addWidget(chiudi);
    layout->addLayout(m_pulsanti);

    // Restores the saved size, or uses 900×560 the first time a window of this name opens.
    resize(Impostazioni().value(ChiaveDimensione(nome), QSize(900, 560)).toSize());
}

FinestraAnalisi::~FinestraAnalisi()
{
    // Saving here as well covers a window that is destroyed without receiving a close event. A
    // closed window therefore saves at close and again when it is destroyed.
    SalvaDimensione();
}

void FinestraAnalisi::closeEvent(QCloseEvent *evento)
{
    SalvaDimensione();
    QWidget::closeEvent(evento);
}

void FinestraAnalisi::SalvaDimensione() const
{
    Impostazioni().setValue(ChiaveDimensione(objectName()), size());
}

void FinestraAnalisi::AggiornaControlliPeriodo()
{
    // Index 1 enables only the count, index 2 only the two dates, and index 0 disables all three.
    const int tipo = m_tipoPeriodo->currentIndex();
    m_ultime->setEnabled(tipo == 1);
    m_dal->setEnabled(tipo == 2);
    m_al->setEnabled(tipo == 2);
}

const LogCaricamento &FinestraAnalisi::log() const
{
    // With no log set, a function-local static empty log is returned, so callers always get a
    // valid reference.
    static const LogCaricamento vuoto;
    return m_log ? *m_log : vuoto;
}

void FinestraAnalisi::ImpostaStorico(const TEstrazioni &estrazioni, LogCondiviso log)
{
    // Both values are replaced wholesale. The log's shared pointer is moved in, not copied.
    m_estrazioni = estrazioni;
    m_log = std::move(log);
    // m_dal exists only with a period bar. An empty history is skipped because minmax_element
    // would then return end iterators, which must not be dereferenced.
    if (m_dal && !estrazioni.isEmpty()) {
        // A date range starts as the whole history, unless one was chosen.
        const bool sceltoDate = m_tipoPeriodo->currentIndex() == 2;
        if (!sceltoDate) {
            // The flag keeps each setDate from triggering its own Ricalcola. The single call at
            // the end recomputes once, with both dates set.
            m_inAggiornamento = true;
            // The draws need not be sorted by date: minmax_element finds the earliest and latest
            // Data in one pass.
            const auto [prima, ultima] = std::minmax_element(estrazioni.cbegin(), estrazioni.cend(),
                                                             [](const TEstrazione &a, const TEstrazione &b) {
                                                                 return a.Data < b.Data;
                                                             });
            m_dal->setDate(prima->Data);
            m_al->setDate(ultima->Data);
            m_inAggiornamento = false;
        }
    }
    Ricalcola();
}

Periodo FinestraAnalisi::PeriodoScelto() const
{
    // A window without a period bar returns a default Periodo. Otherwise all four fields are
    // filled whatever the kind, and Seleziona decides which of them count.
    Periodo p;
    if (!m_tipoPeriodo)
        return p;
    p.tipo = static_cast<Periodo::Tipo>(m_tipoPeriodo->currentIndex());
    p.ultime = m_ultime->value();
    p.dal = m_dal->date();
    p.al = m_al->date();
    return p;
}

void FinestraAnalisi::ImpostaPeriodo(const Periodo &periodo)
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
    Ricalcola();
}

void FinestraAnalisi::Ricalcola()
{
    // Skipped while values are being set in code; the caller recomputes afterwards.
    if (m_inAggiornamento)
        return;
    m_selezione = Seleziona(m_estrazioni, PeriodoScelto());
    // The note is reset before Aggiorna runs, so notes that Aggiorna adds (ignored values, log
    // mismatch) describe only the current computation.
    m_nota->clear();
    m_nota->hide();
    if (m_selezione.errore)
        AggiungiNota(*m_selezione.errore);
    // The period goes into the title only for windows that have a period bar.
    if (m_tipoPeriodo)
        setWindowTitle(TitoloConPeriodo(m_titolo, m_selezione));
    Aggiorna();
}

void FinestraAnalisi::NotaIgnorati(qint64 ignorati)
{
    // An empty text from TestoIgnorati means there is nothing to report, so no note is added.
    if (const QString nota = TestoIgnorati(ignorati); !nota.isEmpty())
        AggiungiNota(nota);
}

void FinestraAnalisi::AggiungiNota(const QString &testo)
{
    // Sentences accumulate, separated by one space, until the next Ricalcola clears them.
    m_nota->setText(m_nota->text().isEmpty() ? testo : m_nota->text() + u' ' + testo);
    m_nota->show();
}

QTableView *FinestraAnalisi::NuovaTabella(ModelloTabella *modello, const QString &nome, QWidget *genitore)
{
    // The proxy, parented to genitore, sorts by each cell's RuoloOrdine data. The view and its
    // signals therefore work in proxy rows, not source rows.
    auto *ordine = new QSortFilterProxyModel(genitore);
    ordine->setSourceModel(modello);
    ordine->setSortRole(ModelloTabella::RuoloOrdine);
    auto *vista = new QTableView(genitore);
    vista->setObjectName(nome);
    vista->setModel(ordine);
    vista->setSortingEnabled(true);
    vista->sortByColumn(-1, Qt::AscendingOrder); // file order until a header is clicked
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setSelectionMode(QAbstractItemView::SingleSelection);
    vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista->setAlternatingRowColors(true);
    vista->verticalHeader()->hide();
    // The row height is the font height plus 6 pixels.
    vista->verticalHeader()->setDefaultSectionSize(vista->fontMetrics().height() + 6);
    vista->horizontalHeader()->setStretchLastSection(true);
    // Column widths are refitted each time the source model signals a reset.
    connect(modello, &QAbstractItemModel::modelReset, vista, [vista] {
        vista->resizeColumnsToContents();
    });
    return vista;
}

bool FinestraAnalisi::Salva(const QString &titolo, const QString &proposto, const QString &filtri,
                            const std::function<std::optional<QByteArray>(const QString &)> &contenuto)
{
    // There are three exits. A cancelled dialog returns false with no message. The callback, which
    // gets the chosen name, may return nothing to abort. Only a write error is shown to the user.
    const QString nome = m_dialoghi->NomeFileDaSalvare(titolo, proposto, filtri);
    if (nome.isEmpty())
        return false;
    const std::optional<QByteArray> byte = contenuto(nome);
    if (!byte)
        return false;
    if (const std::optional<QString> errore = Esporta::ScriviFile(nome, *byte)) {
        m_dialoghi->Messaggio(*errore);
        return false;
    }
    return true;
}

void FinestraAnalisi::EsportaCsv()
{
    // The table is taken before the dialog opens and captured by reference. The lambda ignores the
    // file name and always writes CSV.
    const Tabella tabella = TabellaDaEsportare();
    Salva(QStringLiteral("Esporta in CSV"), NomeFileProposto(), QStringLiteral("File CSV (*.csv)"),
          [&](const QString &) { return std::optional<QByteArray>(Esporta::Csv(tabella)); });
}

// ---------------------------------------------------------------- delays

FinestraRitardi::FinestraRitardi(Dialoghi *dialoghi, QWidget *parent)
    : FinestraAnalisi(QStringLiteral("FinestraRitardi"), QStringLiteral("Ritardi e frequenze"), dialoghi, true, parent)
{
    // Tabs are added in order: numbers, Jolly, SuperStar. Tab index i matches m_modelli[i],
    // m_riepiloghi[i] and the names in NomeFileProposto, so the current tab index selects all
    // three.
    m_schede = new QTabWidget(this);
    m_schede->setObjectName(QStringLiteral("SchedeRitardi"));
    const char *nomi[] = {"TabellaNumeri", "TabellaJolly", "TabellaSuperstar"};
    for (int i = 0; i < 3; ++i) {
        auto *pagina = new QWidget(m_schede);
        auto *layout = new QVBoxLayout(pagina);
        // mid(7) drops the leading "Tabella", giving RiepilogoNumeri, RiepilogoJolly and
        // RiepilogoSuperstar.
        m_riepiloghi[i] = Testo(pagina, QStringLiteral("Riepilogo%1").arg(QLatin1String(nomi[i]).mid(7)));
        m_modelli[i] = new ModelloTabella(pagina);
        QTableView *vista = NuovaTabella(m_modelli[i], QLatin1String(nomi[i]), pagina);
        vista->setToolTip(QStringLiteral("Un clic su una riga apre la storia del numero"));
        connect(vista, &QTableView::clicked, this, [this, vista](const QModelIndex &indice) {
            // The clicked row is a proxy row, so the number is read through the proxy at ColNumero
            // with RuoloOrdine. This gives the right integer even after the table has been
            // re-sorted.
            const QModelIndex numero = vista->model()->index(indice.row(), ColNumero);
            emit StoriaRichiesta(vista->model()->data(numero, ModelloTabella::RuoloOrdine).toInt());
        });
        layout->addWidget(m_riepiloghi[i]);
        layout->addWidget(vista, 1);
        m_schede->addTab(pagina, Regola(Estratto(i)).nome);
    }
    Contenuto()->addWidget(m_schede);
}

void FinestraRitardi::Aggiorna()
{
    qint64 ignorati = 0;
    for (int i = 0; i < 3; ++i) {
        // Each kind is computed on its own. Their ignored counts are summed into one note under
        // the period bar.
        const RitardiFrequenze r = CalcolaRitardiFrequenze(selezione().estrazioni, Estratto(i));
        QList<bool> fuori;
        for (const RitardoNumero &rn : r.numeri)
            fuori.append(r.estrazioni > 0 && r.FuoriBanda(rn));
        m_modelli[i]->Imposta(TabellaRitardi(r), fuori);
        m_riepiloghi[i]->setText(RiepilogoRitardi(r));
        ignorati += r.ignorati;
    }
    NotaIgnorati(ignorati);
}

Tabella FinestraRitardi::TabellaDaEsportare() const
{
    // All three tabs are always added, so currentIndex is a valid index into the array.
    return m_modelli[static_cast<size_t>(m_schede->currentIndex())]->tabella();
}

QString FinestraRitardi::NomeFileProposto() const
{
    const char *nomi[] = {"ritardi_numeri.csv", "ritardi_jolly.csv", "ritardi_superstar.csv"};
    return QLatin1String(nomi[m_schede->currentIndex()]);
}

// ---------------------------------------------------------------- test

FinestraUniformita::FinestraUniformita(Dialoghi *dialoghi, QWidget *parent)
    : FinestraAnalisi(QStringLiteral("FinestraUniformita"), QStringLiteral("Test di uniformità"), dialoghi, true, parent)
{
    QLabel *spiegazione = Testo(this, QStringLiteral("Spiegazione"));
    // The explanation is set once at construction and does not change with the period.
    spiegazione->setText(SpiegazioneUniformita());
    Contenuto()->addWidget(spiegazione);
    const QStringList etichette = EtichetteUniformita();
    const QString nomi[] = {QStringLiteral("Numeri"), QStringLiteral("Jolly"), QStringLiteral("Superstar")};
    auto *riga = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto *riquadro = new QGroupBox(TitoloUniformita(Estratto(i)), this);
        riquadro->setObjectName(QStringLiteral("Test") + nomi[i]);
        auto *layout = new QVBoxLayout(riquadro);
        auto *modulo = new QFormLayout;
        // Each box has eight label/value rows. Both EtichetteUniformita and ValoriUniformita must
        // yield at least eight strings.
        for (int v = 0; v < 8; ++v) {
            m_riquadri[i].valori[v] = Testo(riquadro, QStringLiteral("Valore%1%2").arg(nomi[i]).arg(v));
            modulo->addRow(etichette.at(v) + u':', m_riquadri[i].valori[v]);
        }
        layout->addLayout(modulo);
        m_riquadri[i].frase = Testo(riquadro, QStringLiteral("Frase") + nomi[i]);
        layout->addWidget(m_riquadri[i].frase, 1, Qt::AlignTop);
        riga->addWidget(riquadro, 1);
    }
    Contenuto()->addLayout(riga, 1);
}

void FinestraUniformita::Aggiorna()
{
    // Rebuilt on every recomputation in the order numbers, Jolly, SuperStar; the export writes
    // this list.
    m_test.clear();
    qint64 ignorati = 0;
    for (int i = 0; i < 3; ++i) {
        const RitardiFrequenze r = CalcolaRitardiFrequenze(selezione().estrazioni, Estratto(i));
        ignorati += r.ignorati;
        const TestUniformita t = CalcolaTestUniformita(r);
        m_test.append(t);
        Riquadro &q = m_riquadri[i];
        const QStringList valori = ValoriUniformita(t);
        for (int v = 0; v < 8; ++v)
            q.valori[v]->setText(valori.at(v));
        // Only the eighth value is coloured. It gets no style when the test cannot be computed,
        // bold green when the result is compatible, and bold red otherwise.
        q.valori[7]->setStyleSheet(!t.calcolabile ? QString()
                                   : t.compatibile ? QStringLiteral("color: #006400; font-weight: bold;")
                                                   : QStringLiteral("color: #b00000; font-weight: bold;"));
        q.frase->setText(t.frase);
    }
    NotaIgnorati(ignorati);
}

Tabella FinestraUniformita::TabellaDaEsportare() const
{
    return TabellaUniformita(m_test);
}

QString FinestraUniformita::NomeFileProposto() const
{
    return QStringLiteral("test_uniformita.csv");
}

// ---------------------------------------------------------------- one number

FinestraStoriaNumero::FinestraStoriaNumero(Dialoghi *dialoghi, QWidget *parent)
    : FinestraAnalisi(QStringLiteral("FinestraStoriaNumero"), QStringLiteral("Storia di un numero"), dialoghi, true,
                      parent)
{
    auto *riga = new QHBoxLayout;
    auto *etichetta = new QLabel(QStringLiteral("&Numero:"), this);
    m_numero = new QSpinBox(this);
    m_numero->setObjectName(QStringLiteral("NumeroScelto"));
    m_numero->setRange(1, NumeroMassimo);
    etichetta->setBuddy(m_numero);
    riga->addWidget(etichetta);
    riga->addWidget(m_numero);
    riga->addStretch(1);
    Contenuto()->addLayout(riga);
    m_riepilogo = Testo(this, QStringLiteral("RiepilogoNumero"));
    Contenuto()->addWidget(m_riepilogo);
    m_modello = new ModelloTabella(this);
    Contenuto()->addWidget(NuovaTabella(m_modello, QStringLiteral("TabellaStoria"), this), 1);
    // A new number reruns only Aggiorna on the current selection, without reselecting the period.
    // Setting the value it already has emits nothing, so nothing is recomputed.
    connect(m_numero, &QSpinBox::valueChanged, this, &FinestraStoriaNumero::Aggiorna);
}

void FinestraStoriaNumero::ImpostaNumero(int numero)
{
    // Goes through valueChanged, so the window refreshes only when the number actually changes.
    m_numero->setValue(numero);
}

int FinestraStoriaNumero::Numero() const
{
    return m_numero->value();
}

void FinestraStoriaNumero::Aggiorna()
{
    const StoriaNumero s = CalcolaStoriaNumero(selezione().estrazioni, m_numero->value());
    m_modello->Imposta(TabellaStoriaNumero(s));
    m_riepilogo->setText(RiepilogoStoriaNumero(s));
    // Replaces a leading "Storia di un numero", or an earlier "Storia del <digits>", with this
    // number's title. The rest of the title, such as the period, is kept. A title starting with
    // neither is left unchanged.
    setWindowTitle(windowTitle().replace(QRegularExpression(QStringLiteral("^Storia (di un numero|del \\d+)")),
                                         TitoloStoriaNumero(s.numero)));
}

Tabella FinestraStoriaNumero::TabellaDaEsportare() const
{
    return m_modello->tabella();
}

QString FinestraStoriaNumero::NomeFileProposto() const
{
    // For example, number 7 proposes "storia_7.csv".
    return QStringLiteral("storia_%1.csv").arg(m_numero->value());
}

// ---------------------------------------------------------------- audit

FinestraControllo::FinestraControllo(Dialoghi *dialoghi, QWidget *parent)
    : FinestraAnalisi(QStringLiteral("FinestraControllo"), QStringLiteral("Controllo storico"), dialoghi, false, parent)
{
    // This window is built without a period bar, so the audit always covers the whole loaded
    // history.
    m_riepilogo = Testo(this, QStringLiteral("RiepilogoControllo"));
    Contenuto()->addWidget(m_riepilogo);
    m_modello = new ModelloTabella(this);
    Contenuto()->addWidget(NuovaTabella(m_modello, QStringLiteral("TabellaControllo"), this), 1);
    QLabel *nota = Testo(this, QStringLiteral("SpiegazioneControllo"));
    nota->setText(QStringLiteral("Righe numerate come in un editor di testo (l'intestazione è la riga 1). "
                                 "Il controllo legge soltanto: il file non viene modificato."));
    Contenuto()->addWidget(nota);
}

void FinestraControllo::Aggiorna()
{
    // Uses the full draws rather than the selection. When no log was given, it reads the static
    // empty one.
    const ControlloStorico c = ControllaStorico(estrazioni(), LeggiLogCaricamento(log()));
    m_modello->Imposta(TabellaControllo(c));
    m_riepilogo->setText(RiepilogoControllo(c));
    // When the log does not match the draws, draws are reported by position, and the note explains
    // why.
    if (!c.righeNote)
        AggiungiNota(QStringLiteral("Il registro del caricamento non corrisponde alle estrazioni: le estrazioni "
                                    "sono indicate per posizione invece che per riga."));
}

Tabella FinestraControllo::TabellaDaEsportare() const
{
    return m_modello->tabella();
}

QString FinestraControllo::NomeFileProposto() const
{
    return QStringLiteral("controllo_storico.csv");
}
