// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis windows: the period bar and export they share, and the
// tables of delays, the test, a number's history and the history audit.
#include "app/strumenti/finestreanalisi.h"
#include "app/contrasto.h"

#include "analysis/controllo.h"
#include "core/esporta.h"
#include "analysis/storianumero.h"
#include "app/strumenti/campodata.h"
#include "app/dialoghi/dialoghi.h"
#include "app/gestorestorico.h"
#include "app/modelli/modellotabella.h"
#include "app/strumenti/selettoreperiodo.h"
#include "app/strumenti/tabellastrumento.h"
#include "history/logcaricamento.h"
#include "app/guida/finestraguida.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

// ---------------------------------------------------------------- base

FinestraAnalisi::FinestraAnalisi(const QString &nome, const QString &titolo, GestoreStorico *storico, Dialoghi *dialoghi,
                                 bool conPeriodo, QWidget *parent)
    : FinestraStrumento(nome, titolo, storico, dialoghi, parent, QSize(1120, 620))
{
    // A window without a selector has no period of its own; StoricoCambiato then fills m_tutte
    // with the whole history and recomputes directly.
    if (conPeriodo) {
        m_periodo = new SelettorePeriodo(this);
        AggiungiPeriodo(m_periodo);
    }
}

// The object name is what Guida::Suggerimenti and the constructors below use to address a widget.
// Word wrap lets long sentences fit the window width, and mouse selection lets the user copy
// figures.
QLabel *FinestraAnalisi::Testo(QWidget *genitore, const QString &nome)
{
    auto *etichetta = new QLabel(genitore);
    etichetta->setObjectName(nome);
    etichetta->setWordWrap(true);
    etichetta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return etichetta;
}

// Both the draws and the log are taken again from the owner on every change. With a selector, the
// draws are handed to it and this method stops without recomputing. Without one, it rebuilds the
// whole-history selection and runs PeriodoCambiato itself, so the note and Aggiorna follow.
void FinestraAnalisi::StoricoCambiato()
{
    m_estrazioni = storico()->Estrazioni();
    m_log = storico()->LogDelCaricamento();
    if (m_periodo) {
        m_periodo->ImpostaEstrazioni(m_estrazioni);
        return;
    }
    // A default Periodo asks for the whole history. The result is an Esito, so it can be a
    // failure, whose message PeriodoCambiato shows as the note.
    m_tutte = Seleziona(m_estrazioni, Periodo{});
    PeriodoCambiato();
}

void FinestraAnalisi::PeriodoCambiato()
{
    // The note is cleared first, so it only holds what this recomputation adds: the period's
    // failure here, and then anything Aggiorna adds, such as NotaIgnorati.
    CancellaNota();
    if (!Scelte())
        AggiungiNota(Scelte().Messaggio());
    // Aggiorna runs even when the period failed; EstrazioniScelte is then empty and each window
    // shows its empty case.
    Aggiorna();
}

const Esito<Selezione> &FinestraAnalisi::Scelte() const
{
    // m_tutte starts as Fallimento{}, so a window without a period reports a failure until the
    // first StoricoCambiato.
    return m_periodo ? m_periodo->Scelte() : m_tutte;
}

std::span<const TEstrazione> FinestraAnalisi::EstrazioniScelte() const
{
    // On failure there is no Selezione to point into, so an empty span stands for "no draws".
    if (!Scelte())
        return {};
    return Scelte()->estrazioni;
}

Periodo FinestraAnalisi::PeriodoScelto() const
{
    return m_periodo ? m_periodo->Scelto() : Periodo{};
}

void FinestraAnalisi::ImpostaPeriodo(const Periodo &periodo)
{
    if (m_periodo)
        m_periodo->Imposta(periodo);
}

const LogCaricamento &FinestraAnalisi::log() const
{
    // m_log is only set in StoricoCambiato; before that the shared pointer is empty and must not
    // be dereferenced.
    return *m_log;
}

QByteArray FinestraAnalisi::CsvDaEsportare() const
{
    return Esporta::Csv(TabellaDaEsportare());
}

void FinestraAnalisi::NotaIgnorati(qint64 ignorati)
{
    // An empty text from TestoIgnorati means nothing was left out, and then no note is added.
    if (const QString nota = TestoIgnorati(ignorati); !nota.isEmpty())
        AggiungiNota(nota);
}

QTableView *FinestraAnalisi::NuovaTabella(ModelloTabella *modello, const QString &nome, QWidget *genitore)
{
    // Sorting goes by RuoloOrdine, not by the shown text. Single selection is the default;
    // FinestraRitardi widens it for its own tables.
    auto *vista = new TabellaStrumento(modello, ModelloTabella::RuoloOrdine, nome, genitore);
    vista->setSelectionMode(QAbstractItemView::SingleSelection);
    return vista;
}

bool FinestraAnalisi::Salva(const QString &titolo, const QString &proposto, const QString &filtri,
                            const std::function<std::optional<QByteArray>(const QString &)> &contenuto)
{
    // An empty name means the dialog was cancelled: false, with no message.
    const QString nome = dialoghi()->NomeFileDaSalvare(titolo, proposto, filtri);
    if (nome.isEmpty())
        return false;
    // The callback receives the chosen file name, so it can build bytes to suit it. Returning
    // nullopt aborts without writing and without any message from here.
    const std::optional<QByteArray> byte = contenuto(nome);
    if (!byte)
        return false;
    // Only a write failure is shown to the user; cancelling and an aborted callback both stay
    // silent.
    if (const Esito<void> scritto = Esporta::ScriviFile(nome, *byte); !scritto) {
        dialoghi()->Messaggio(scritto.Messaggio());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- delays

FinestraRitardi::FinestraRitardi(GestoreStorico *storico, Dialoghi *dialoghi, QWidget *parent)
    : FinestraAnalisi(QStringLiteral("FinestraRitardi"), QStringLiteral("Ritardi e frequenze"), storico, dialoghi, true, parent)
{
    m_schede = new QTabWidget(this);
    m_schede->setObjectName(QStringLiteral("SchedeRitardi"));
    // These names double as object names. Their mid(7) drops the seven letters of "Tabella", so
    // "TabellaJolly" gives the label "RiepilogoJolly".
    const char *nomi[] = {"TabellaNumeri", "TabellaJolly", "TabellaSuperstar"};
    for (int i = 0; i < 3; ++i) {
        auto *pagina = new QWidget(m_schede);
        auto *layout = new QVBoxLayout(pagina);
        m_riepiloghi[i] = Testo(pagina, QStringLiteral("Riepilogo%1").arg(QLatin1String(nomi[i]).mid(7)));
        m_modelli[i] = new ModelloTabella(pagina);
        QTableView *vista = NuovaTabella(m_modelli[i], QLatin1String(nomi[i]), pagina);
        // Several rows for "Usa i numeri selezionati" of the Sistemi window.
        vista->setSelectionMode(QAbstractItemView::ExtendedSelection);
        vista->setToolTip(QStringLiteral("Un clic su una riga apre la storia del numero; "
                                         "Ctrl+clic o Maiusc+clic seleziona più righe"));
        m_viste[i] = vista;
        // Each page's lambda captures its own view, so a click is read from the table it came
        // from.
        connect(vista, &QTableView::clicked, this, [this, vista](const QModelIndex &indice) {
            // A click that adds to the selection is not a request for one number.
            if (QGuiApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
                return;
            // The number is always read from ColNumero, whichever column was clicked, through
            // RuoloOrdine, which is read here as an int.
            const QModelIndex numero = vista->model()->index(indice.row(), ColNumero);
            emit StoriaRichiesta(vista->model()->data(numero, ModelloTabella::RuoloOrdine).toInt());
        });
        layout->addWidget(m_riepiloghi[i]);
        layout->addWidget(vista, 1);
        // Index i maps to a kind through Estratto, so tab order, model order and the file names in
        // NomeFile must stay aligned.
        m_schede->addTab(pagina, Regola(Estratto(i)).nome);
    }
    m_schede->setTabToolTip(0, QStringLiteral("I 90 numeri, contati tra i sei estratti di ogni estrazione"));
    m_schede->setTabToolTip(1, QStringLiteral("Il Jolly, contato sulle estrazioni che lo registrano"));
    m_schede->setTabToolTip(2, QStringLiteral("Il SuperStar, contato sulle estrazioni che lo registrano"));
    Contenuto()->addWidget(m_schede);
}

void FinestraRitardi::Aggiorna()
{
    qint64 ignorati = 0;
    // The three kinds are computed independently over the same draws. Their ignored values are
    // summed into a single note after the loop.
    for (int i = 0; i < 3; ++i) {
        const RitardiFrequenze r = CalcolaRitardiFrequenze(EstrazioniScelte(), Estratto(i));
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
    // The current tab picks which of the three models is exported; there are always three tabs, so
    // the index is in range.
    return m_modelli[static_cast<size_t>(m_schede->currentIndex())]->tabella();
}

QList<qint32> FinestraRitardi::NumeriSelezionati() const
{
    const QTableView *vista = m_viste[static_cast<size_t>(m_schede->currentIndex())];
    // selectedRows gives one index per fully selected row at ColNumero, in selection order.
    // Sorting by row turns that into the order the view shows, including after the user re-sorted
    // the table.
    QModelIndexList righe = vista->selectionModel()->selectedRows(ColNumero);
    std::sort(righe.begin(), righe.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QList<qint32> numeri;
    for (const QModelIndex &indice : righe)
        numeri.append(indice.data(ModelloTabella::RuoloOrdine).toInt());
    return numeri;
}

QString FinestraRitardi::NomeFile() const
{
    const char *nomi[] = {"ritardi_numeri", "ritardi_jolly", "ritardi_superstar"};
    // Same 0..2 order as the tabs built in the constructor.
    return QLatin1String(nomi[m_schede->currentIndex()]);
}

// ---------------------------------------------------------------- test

FinestraUniformita::FinestraUniformita(GestoreStorico *storico, Dialoghi *dialoghi, QWidget *parent)
    : FinestraAnalisi(QStringLiteral("FinestraUniformita"), QStringLiteral("Test di uniformità"), storico, dialoghi, true, parent)
{
    QLabel *spiegazione = Testo(this, QStringLiteral("Spiegazione"));
    spiegazione->setText(SpiegazioneUniformita());
    Contenuto()->addWidget(spiegazione);
    // at() is used for indices 0..7, so EtichetteUniformita must supply at least eight labels.
    const QStringList etichette = EtichetteUniformita();
    const QString nomi[] = {QStringLiteral("Numeri"), QStringLiteral("Jolly"), QStringLiteral("Superstar")};
    auto *riga = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto *riquadro = new QGroupBox(TitoloUniformita(Estratto(i)), this);
        riquadro->setObjectName(QStringLiteral("Test") + nomi[i]);
        auto *layout = new QVBoxLayout(riquadro);
        auto *modulo = new QFormLayout;
        for (int v = 0; v < 8; ++v) {
            // Object names such as "ValoreJolly3" combine the kind and the row index.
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
    // m_test is rebuilt on each recomputation so the export always matches the three boxes shown.
    m_test.clear();
    qint64 ignorati = 0;
    for (int i = 0; i < 3; ++i) {
        const RitardiFrequenze r = CalcolaRitardiFrequenze(EstrazioniScelte(), Estratto(i));
        ignorati += r.ignorati;
        const TestUniformita t = CalcolaTestUniformita(r);
        m_test.append(t);
        Riquadro &q = m_riquadri[i];
        const QStringList valori = ValoriUniformita(t);
        for (int v = 0; v < 8; ++v)
            q.valori[v]->setText(valori.at(v));
        // Green or red, lightened as much as a dark theme needs.
        const QColor sfondo = q.valori[7]->palette().color(QPalette::Window);
        // When the test cannot be computed, an empty style sheet drops any colour left from a
        // previous period.
        q.valori[7]->setStyleSheet(!t.calcolabile ? QString()
                                   : QStringLiteral("color: %1; font-weight: bold;")
                                         .arg(Contrasto::Leggibile(t.compatibile ? QColor(0x00, 0x64, 0x00)
                                                                                 : QColor(0xb0, 0x00, 0x00),
                                                                   sfondo)
                                                  .name()));
        q.frase->setText(t.frase);
    }
    NotaIgnorati(ignorati);
}

Tabella FinestraUniformita::TabellaDaEsportare() const
{
    return TabellaUniformita(m_test);
}

QString FinestraUniformita::NomeFile() const
{
    return QStringLiteral("test_uniformita");
}

// ---------------------------------------------------------------- one number

FinestraStoriaNumero::FinestraStoriaNumero(GestoreStorico *storico, Dialoghi *dialoghi, QWidget *parent)
    : FinestraAnalisi(QStringLiteral("FinestraStoriaNumero"), QStringLiteral("Storia di un numero"), storico, dialoghi, true,
                      parent)
{
    auto *riga = new QHBoxLayout;
    auto *etichetta = new QLabel(QStringLiteral("&Numero:"), this);
    m_numero = new QSpinBox(this);
    m_numero->setObjectName(QStringLiteral("NumeroScelto"));
    // Values outside 1..NumeroMassimo cannot be entered, so CalcolaStoriaNumero only receives
    // valid numbers from here.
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
    Guida::Suggerimenti(this, {
        {QStringLiteral("NumeroScelto"), QStringLiteral("Il numero da seguire, da 1 a 90")},
        {QStringLiteral("TabellaStoria"), QStringLiteral("Ogni estrazione del periodo che contiene il numero: la posizione, se era Jolly o SuperStar, e le estrazioni passate dalla precedente")},
    });
    // QSpinBox emits valueChanged only on a real change, so ImpostaNumero with the current number
    // recomputes nothing.
    connect(m_numero, &QSpinBox::valueChanged, this, &FinestraStoriaNumero::Aggiorna);
}

void FinestraStoriaNumero::ImpostaNumero(int numero)
{
    m_numero->setValue(numero);
}

int FinestraStoriaNumero::Numero() const
{
    return m_numero->value();
}

void FinestraStoriaNumero::Aggiorna()
{
    const StoriaNumero s = CalcolaStoriaNumero(EstrazioniScelte(), m_numero->value());
    m_modello->Imposta(TabellaStoriaNumero(s));
    m_riepilogo->setText(RiepilogoStoriaNumero(s));
    // The pattern matches either the starting title or one already replaced, such as "Storia del
    // 17". Going from 17 to 42 swaps only that prefix for TitoloStoriaNumero(42) and keeps the
    // rest of the title.
    setWindowTitle(windowTitle().replace(QRegularExpression(QStringLiteral("^Storia (di un numero|del \\d+)")),
                                         TitoloStoriaNumero(s.numero)));
}

Tabella FinestraStoriaNumero::TabellaDaEsportare() const
{
    return m_modello->tabella();
}

QString FinestraStoriaNumero::NomeFile() const
{
    // The proposed name follows the spin box, for example "storia_42".
    return QStringLiteral("storia_%1").arg(m_numero->value());
}

// ---------------------------------------------------------------- audit

FinestraControllo::FinestraControllo(GestoreStorico *storico, Dialoghi *dialoghi, QWidget *parent)
    : FinestraAnalisi(QStringLiteral("FinestraControllo"), QStringLiteral("Controllo storico"), storico, dialoghi, false, parent)
{
    m_riepilogo = Testo(this, QStringLiteral("RiepilogoControllo"));
    Contenuto()->addWidget(m_riepilogo);
    m_modello = new ModelloTabella(this);
    Contenuto()->addWidget(NuovaTabella(m_modello, QStringLiteral("TabellaControllo"), this), 1);
    Guida::Suggerimenti(this, {
        {QStringLiteral("TabellaControllo"), QStringLiteral("Ogni riga sospetta del file dello storico, con il suo numero di riga e il motivo; il file non viene modificato")},
    });
    QLabel *nota = Testo(this, QStringLiteral("SpiegazioneControllo"));
    nota->setText(QStringLiteral("Righe numerate come in un editor di testo (l'intestazione è la riga 1). "
                                 "Il controllo legge soltanto: il file non viene modificato."));
    Contenuto()->addWidget(nota);
}

void FinestraControllo::Aggiorna()
{
    // The audit ignores periods: it always checks the whole history against the parsed load log.
    const ControlloStorico c = ControllaStorico(estrazioni(), LeggiLogCaricamento(log()));
    m_modello->Imposta(TabellaControllo(c));
    m_riepilogo->setText(RiepilogoControllo(c));
    // When the log's lines cannot be matched to the draws, the table falls back to positions, and
    // the note tells the user so.
    if (!c.righeNote)
        AggiungiNota(QStringLiteral("Il registro del caricamento non corrisponde alle estrazioni: le estrazioni "
                                    "sono indicate per posizione invece che per riga."));
}

Tabella FinestraControllo::TabellaDaEsportare() const
{
    return m_modello->tabella();
}

QString FinestraControllo::NomeFile() const
{
    return QStringLiteral("controllo_storico");
}
