// SPDX-License-Identifier: GPL-3.0-or-later
// The base of every window beyond the tabs: its frame, its export, its size.
#include "app/strumenti/finestrastrumento.h"

#include "app/contrasto.h"
#include "app/dialoghi/dialoghi.h"
#include "app/guida/finestraguida.h"
#include "app/gestorestorico.h"
#include "app/strumenti/geometriafinestra.h"
#include "app/strumenti/selettoreperiodo.h"
#include "core/esporta.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

// The initializer of m_dialoghi reads m_dialoghiPropri, so it depends on the header declaring
// m_dialoghiPropri before m_dialoghi; swapping the two would read an unset pointer. When
// DellaFinestra returns nothing, or dialoghi is null, the window uses the dialoghi it was given.
FinestraStrumento::FinestraStrumento(const QString &nome, const QString &titolo, GestoreStorico *storico,
                                     Dialoghi *dialoghi, QWidget *genitore, QSize dimensione)
    : QWidget(genitore, Qt::Window), m_titolo(titolo), m_storico(storico),
      m_dialoghiPropri(dialoghi ? dialoghi->DellaFinestra(this) : nullptr),
      m_dialoghi(m_dialoghiPropri ? m_dialoghiPropri.get() : dialoghi)
{
    // The same nome is the key of the window's section in the guide (CollegaF1 below).
    setObjectName(nome);
    setWindowTitle(titolo);
    m_layout = new QVBoxLayout(this);

    // The note starts hidden and is shown only by AggiungiNota.
    m_nota = new QLabel(this);
    m_nota->setObjectName(QStringLiteral("Nota"));
    m_nota->setWordWrap(true);
    m_nota->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette rosso = m_nota->palette();
    // The fixed dark red and the label's background colour go to Contrasto::Leggibile, and its
    // result becomes the note's text colour.
    rosso.setColor(QPalette::WindowText, Contrasto::Leggibile(QColor(0xa0, 0x00, 0x00), rosso.color(QPalette::Window)));
    m_nota->setPalette(rosso);
    m_nota->hide();
    m_layout->addWidget(m_nota);

    // On a small screen the content scrolls; the period above and the
    // buttons below stay in view.
    auto *scorrimento = new QScrollArea(this);
    scorrimento->setObjectName(QStringLiteral("ScorrimentoContenuto"));
    scorrimento->setFrameShape(QFrame::NoFrame);
    // With a resizable widget the page follows the area's size, and scroll bars appear only when
    // the content needs more room than the area has.
    scorrimento->setWidgetResizable(true);
    auto *pagina = new QWidget(scorrimento);
    pagina->setObjectName(QStringLiteral("Contenuto"));
    m_contenuto = new QVBoxLayout(pagina);
    m_contenuto->setContentsMargins(0, 0, 0, 0);
    scorrimento->setWidget(pagina);
    // Stretch 1 gives all spare height to the scroll area, so the note above and the buttons below
    // keep their natural height.
    m_layout->addWidget(scorrimento, 1);

    // Subclasses add their own buttons to this row through Pulsanti(); inserting at index 0 puts
    // them before "Esporta…".
    m_pulsanti = new QHBoxLayout;
    m_esporta = new QPushButton(QStringLiteral("&Esporta…"), this);
    m_esporta->setObjectName(QStringLiteral("ButtonEsporta"));
    connect(m_esporta, &QPushButton::clicked, this, &FinestraStrumento::Esporta);
    m_pulsanti->addWidget(m_esporta);
    // The stretch keeps "Esporta…" on the left and "Chiudi" on the right.
    m_pulsanti->addStretch(1);
    auto *chiudi = new QPushButton(QStringLiteral("C&hiudi"), this);
    chiudi->setObjectName(QStringLiteral("ButtonChiudi"));
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
    m_pulsanti->addWidget(chiudi);
    m_layout->addLayout(m_pulsanti);

    // Both keys call close(), so they go through closeEvent and save the geometry like the button
    // does; the context limits them to focus inside this window.
    for (const QKeySequence &tasti : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto *scorciatoia = new QShortcut(tasti, this);
        scorciatoia->setContext(Qt::WidgetWithChildrenShortcut);
        connect(scorciatoia, &QShortcut::activated, this, &QWidget::close);
    }

    // Each window has its section in the guide, under its own name.
    Guida::CollegaF1(this, nome);
    Guida::Suggerimenti(this, {
        {QStringLiteral("ButtonEsporta"), QStringLiteral("Salva la tabella della finestra in un file CSV per un foglio di calcolo")},
        {QStringLiteral("ButtonChiudi"), QStringLiteral("Chiude la finestra (Esc o Ctrl+W); la sua dimensione resta per la prossima volta")},
    });

    // Runs after the layout is built, with dimensione as the size used when no geometry has been
    // saved.
    RipristinaGeometria(*this, dimensione);

    // With no history the window is never told of changes.
    if (m_storico)
        connect(m_storico, &GestoreStorico::StoricoCambiato, this, &FinestraStrumento::StoricoCambiato);
}

// Also saves when the window is destroyed without receiving a close event.
FinestraStrumento::~FinestraStrumento()
{
    SalvaGeometria(*this);
}

void FinestraStrumento::closeEvent(QCloseEvent *evento)
{
    SalvaGeometria(*this);
    QWidget::closeEvent(evento);
}

void FinestraStrumento::AggiungiPeriodo(SelettorePeriodo *periodo)
{
    m_periodo = periodo;
    // Index 0 puts the period bar above the note and the content.
    m_layout->insertWidget(0, periodo);
    // The title is updated before PeriodoCambiato, so a subclass recomputing there already sees
    // the new title.
    connect(periodo, &SelettorePeriodo::Cambiato, this, [this] {
        setWindowTitle(TitoloConPeriodo(m_titolo, m_periodo->Scelte()));
        PeriodoCambiato();
    });
}

void FinestraStrumento::AggiungiNota(const QString &testo)
{
    // Sentences build up with a space between them until CancellaNota empties the note.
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

// For example, NomeFile "sistema" with the last 50 draws chosen gives "sistema_ultime_50.csv"; a
// date range adds "_yyyy-MM-dd_yyyy-MM-dd". The extension is always .csv, even for windows whose
// filters also offer text.
QString FinestraStrumento::NomeFileEsportazione() const
{
    QString nome = NomeFile();
    if (m_periodo) {
        const Periodo p = m_periodo->Scelto();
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
    // Nothing to write: no dialog is opened at all.
    if (!EsportaPossibile())
        return;
    const QString percorso = m_dialoghi->NomeFileDaSalvare(QStringLiteral("Esporta in CSV"), NomeFileEsportazione(),
                                                          FiltriEsportazione());
    // An empty path means the dialog was cancelled.
    if (!percorso.isEmpty())
        EsportaIn(percorso);
}

bool FinestraStrumento::EsportaIn(const QString &percorso)
{
    // ScriviFile reports failure through the Esito; its message is shown in a box and the caller
    // gets false.
    if (const Esito<void> scritto = ::Esporta::ScriviFile(percorso, CsvDaEsportare()); !scritto) {
        m_dialoghi->Messaggio(scritto.Messaggio());
        return false;
    }
    return true;
}
