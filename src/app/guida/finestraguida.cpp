// SPDX-License-Identifier: GPL-3.0-or-later
// The guide's folder, F1, the tooltips' tables and the help window.
#include "app/guida/finestraguida.h"

#include "app/strumenti/geometriafinestra.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The override lives in a function-local static, built on first call; an empty string means no
// override.
QString &CartellaImposta()
{
    static QString cartella;
    return cartella;
}

bool HaGuida(const QString &cartella)
{
    // A folder counts as a guide only when its index page exists as a regular file.
    return !cartella.isEmpty() && QFileInfo(QDir(cartella).filePath(QLatin1String(Guida::Pagina))).isFile();
}

// The window the guide belongs to: the main window, reached through the tool
// windows' parents.
QWidget *Radice(QWidget *da)
{
    // Climbs from da's window to each parent's window until one has no parent. For example, a
    // dialog owned by a tool window owned by the main window leads to the main window.
    QWidget *w = da ? da->window() : nullptr;
    while (w && w->parentWidget())
        w = w->parentWidget()->window();
    return w;
}

} // namespace

namespace Guida {

QString Cartella()
{
    // A folder set by ImpostaCartella is final: if it holds no guide, the result is empty rather
    // than falling back to the search.
    if (!CartellaImposta().isEmpty())
        return HaGuida(CartellaImposta()) ? CartellaImposta() : QString();
    // Installed, bin/ beside share/; in the build tree the program sits in
    // build/src and CMake copies the guide to build/share.
    const QString relativa = QStringLiteral("gransorte/guida");
    // For a program in /x/bin this yields /x/share/gransorte/guida; absolutePath removes the "..".
    const QString accanto = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") + relativa)
                                .absolutePath();
    if (HaGuida(accanto))
        return accanto;
    // locate returns an empty string when nothing is found, which HaGuida rejects.
    const QString installata =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, relativa, QStandardPaths::LocateDirectory);
    return HaGuida(installata) ? installata : QString();
}

void ImpostaCartella(const QString &cartella)
{
    CartellaImposta() = cartella;
}

void Apri(QWidget *da, const QString &ancora)
{
    // When F1 is pressed inside a guide window, that same window is reused.
    auto *finestra = qobject_cast<FinestraGuida *>(da ? da->window() : nullptr);
    if (!finestra) {
        // A modal dialog blocks every window but its own children.
        QWidget *genitore = QApplication::activeModalWidget();
        // With no modal dialog open, the guide hangs under the root window.
        if (!genitore)
            genitore = Radice(da);
        // Only direct children are searched, so each parent holds at most one guide made here: one
        // over a modal dialog stays apart from the main window's.
        if (genitore)
            finestra = genitore->findChild<FinestraGuida *>(QString(), Qt::FindDirectChildrenOnly);
        if (!finestra) {
            // A guide with no parent has no owner, so it deletes itself on close; a parented one
            // is only hidden on close and is found again by findChild.
            finestra = new FinestraGuida(genitore);
            if (!genitore)
                finestra->setAttribute(Qt::WA_DeleteOnClose);
        }
    }
    // If the guide was not found, MostraSezione does nothing and the window shows the "not found"
    // page.
    finestra->MostraSezione(ancora);
    finestra->show();
    finestra->raise();
    finestra->activateWindow();
}

void CollegaF1(QWidget *finestra, const QString &ancora)
{
    // WidgetWithChildrenShortcut makes F1 answer only while focus is in finestra or its children,
    // so each window opens its own anchor; the connection ends when finestra is destroyed.
    auto *f1 = new QShortcut(QKeySequence::HelpContents, finestra);
    f1->setObjectName(QStringLiteral("ScorciatoiaGuida"));
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f1, &QShortcut::activated, finestra, [finestra, ancora] { Apri(finestra, ancora); });
}

void Suggerimenti(QWidget *finestra, const QList<QPair<QString, QString>> &voci)
{
    for (const auto &[nome, testo] : voci) {
        // findChild searches recursively and takes the first control with that objectName; a
        // missing name logs a warning instead of failing silently.
        QWidget *controllo = finestra->findChild<QWidget *>(nome);
        if (controllo)
            controllo->setToolTip(testo);
        else
            qWarning("Suggerimenti: %s non ha un controllo %s", qPrintable(finestra->objectName()), qPrintable(nome));
    }
}

} // namespace Guida

// Qt::Window makes it a top-level window with its own frame even when it has a parent.
FinestraGuida::FinestraGuida(QWidget *genitore) : QWidget(genitore, Qt::Window)
{
    setObjectName(QStringLiteral("FinestraGuida"));
    setWindowTitle(QStringLiteral("Guida di Gransorte"));

    m_cerca = new QLineEdit(this);
    m_cerca->setObjectName(QStringLiteral("CercaGuida"));
    m_cerca->setPlaceholderText(QStringLiteral("Cerca nella guida…"));
    m_cerca->setClearButtonEnabled(true);
    m_cerca->setToolTip(QStringLiteral("Scrivere una parola: l'indice mostra solo le sezioni che la contengono e "
                                       "il testo la evidenzia; Invio passa alla successiva"));
    auto *successivo = new QPushButton(QStringLiteral("&Successivo"), this);
    successivo->setObjectName(QStringLiteral("ButtonCercaSuccessivo"));
    successivo->setToolTip(QStringLiteral("Va al punto successivo del testo che contiene la parola cercata"));
    m_esitoRicerca = new QLabel(this);
    m_esitoRicerca->setObjectName(QStringLiteral("LabelRicerca"));
    auto *etichetta = new QLabel(QStringLiteral("C&erca:"), this);
    etichetta->setBuddy(m_cerca);
    auto *riga = new QHBoxLayout;
    riga->addWidget(etichetta);
    riga->addWidget(m_cerca, 1);
    riga->addWidget(successivo);
    riga->addWidget(m_esitoRicerca);

    m_indice = new QTreeWidget(this);
    m_indice->setObjectName(QStringLiteral("IndiceGuida"));
    m_indice->setHeaderHidden(true);
    m_indice->setToolTip(QStringLiteral("Le sezioni della guida: un clic porta alla sezione"));
    m_testo = new QTextBrowser(this);
    m_testo->setObjectName(QStringLiteral("TestoGuida"));
    // Links to the web open in the browser; the guide's own stay here.
    m_testo->setOpenExternalLinks(true);
    m_testo->setToolTip(QStringLiteral("I collegamenti sottolineati portano alle altre sezioni; Ctrl+F cerca"));
    auto *divisore = new QSplitter(Qt::Horizontal, this);
    divisore->setObjectName(QStringLiteral("DivisoreGuida"));
    divisore->addWidget(m_indice);
    divisore->addWidget(m_testo);
    divisore->setStretchFactor(0, 1);
    divisore->setStretchFactor(1, 3);
    // The window starts at 300/700 px; on resize, extra space is split 1:3 between index and text.
    divisore->setSizes({300, 700});

    auto *indietro = new QPushButton(QStringLiteral("&Indietro"), this);
    indietro->setObjectName(QStringLiteral("ButtonIndietro"));
    indietro->setToolTip(QStringLiteral("Torna alla sezione vista prima (Alt+Sinistra)"));
    indietro->setEnabled(false);
    auto *avanti = new QPushButton(QStringLiteral("&Avanti"), this);
    avanti->setObjectName(QStringLiteral("ButtonAvanti"));
    avanti->setToolTip(QStringLiteral("Rifà il passo annullato da \"Indietro\" (Alt+Destra)"));
    avanti->setEnabled(false);
    auto *inizio = new QPushButton(QStringLiteral("I&nizio"), this);
    inizio->setObjectName(QStringLiteral("ButtonInizio"));
    inizio->setToolTip(QStringLiteral("Torna all'inizio della guida, con l'indice delle sezioni"));
    auto *chiudi = new QPushButton(QStringLiteral("C&hiudi"), this);
    chiudi->setObjectName(QStringLiteral("ButtonChiudi"));
    chiudi->setToolTip(QStringLiteral("Chiude la guida (Esc)"));
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(indietro);
    pulsanti->addWidget(avanti);
    pulsanti->addWidget(inizio);
    pulsanti->addStretch(1);
    pulsanti->addWidget(chiudi);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(riga);
    layout->addWidget(divisore, 1);
    layout->addLayout(pulsanti);

    // The browser's history signals keep Indietro and Avanti enabled only when there is a step to
    // take.
    connect(m_testo, &QTextBrowser::backwardAvailable, indietro, &QWidget::setEnabled);
    connect(m_testo, &QTextBrowser::forwardAvailable, avanti, &QWidget::setEnabled);
    connect(indietro, &QPushButton::clicked, m_testo, &QTextBrowser::backward);
    connect(avanti, &QPushButton::clicked, m_testo, &QTextBrowser::forward);
    // An empty anchor means the top of the page.
    connect(inizio, &QPushButton::clicked, this, [this] { MostraSezione(QString()); });
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
    connect(m_indice, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *voce) {
        MostraSezione(voce->data(0, Qt::UserRole).toString());
    });
    connect(m_cerca, &QLineEdit::textChanged, this, &FinestraGuida::Cerca);
    connect(m_cerca, &QLineEdit::returnPressed, this, &FinestraGuida::TrovaSuccessivo);
    connect(successivo, &QPushButton::clicked, this, &FinestraGuida::TrovaSuccessivo);
    // Esc and Ctrl+W close the window, and only while focus is inside the guide.
    for (const QKeySequence &tasti : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto *scorciatoia = new QShortcut(tasti, this);
        scorciatoia->setContext(Qt::WidgetWithChildrenShortcut);
        connect(scorciatoia, &QShortcut::activated, this, &QWidget::close);
    }
    auto *trova = new QShortcut(QKeySequence::Find, this);
    trova->setContext(Qt::WidgetWithChildrenShortcut);
    connect(trova, &QShortcut::activated, this, [this] {
        m_cerca->setFocus();
        m_cerca->selectAll();
    });

    // F1 in the guide reaches Apri, whose qobject_cast finds this same window and reuses it.
    Guida::CollegaF1(this, objectName());

    // The saved geometry is restored, or 1000×680 is used, before the page loads.
    RipristinaGeometria(*this, QSize(1000, 680));
    Carica();
}

FinestraGuida::~FinestraGuida()
{
    // Geometry is saved on destruction as well as on close, since a guide destroyed with its
    // parent gets no close event.
    SalvaGeometria(*this);
}

void FinestraGuida::closeEvent(QCloseEvent *evento)
{
    SalvaGeometria(*this);
    QWidget::closeEvent(evento);
}

void FinestraGuida::Carica()
{
    const QString cartella = Guida::Cartella();
    if (cartella.isEmpty()) {
        // m_caricata stays false, so the index stays empty and MostraSezione does nothing.
        m_testo->setHtml(QStringLiteral(
            "<h2>Guida non trovata</h2><p>La guida di Gransorte non è installata: manca la cartella "
            "<tt>share/gransorte/guida</tt> accanto alla cartella del programma. Reinstallare il pacchetto, o "
            "ricompilare il programma, la ripristina.</p>"));
        return;
    }
    // The search path lets the page's relative links and images resolve inside the guide folder.
    m_testo->setSearchPaths({cartella});
    m_testo->setSource(QUrl::fromLocalFile(QDir(cartella).filePath(QLatin1String(Guida::Pagina))));
    m_caricata = true;
    CostruisciIndice();
}

void FinestraGuida::CostruisciIndice()
{
    // Each level-2 or level-3 heading starts a section, anchored by the first anchor name among
    // the heading's fragments, or empty if there is none.
    m_sezioni.clear();
    m_voci.clear();
    m_indice->clear();
    const QTextDocument *documento = m_testo->document();
    for (QTextBlock blocco = documento->begin(); blocco.isValid(); blocco = blocco.next()) {
        const int livello = blocco.blockFormat().headingLevel();
        if (livello == 2 || livello == 3) {
            QString ancora;
            for (auto it = blocco.begin(); !it.atEnd() && ancora.isEmpty(); ++it) {
                const QStringList nomi = it.fragment().charFormat().anchorNames();
                if (!nomi.isEmpty())
                    ancora = nomi.constFirst();
            }
            m_sezioni.append({ancora, blocco.text().simplified(), livello, QString()});
        }
        // Each block's text, the heading included, goes into the current section's search text;
        // blocks before the first heading belong to no section, so search ignores them.
        if (!m_sezioni.isEmpty())
            m_sezioni.last().testo += blocco.text() + u'\n';
    }
    QTreeWidgetItem *capitolo = nullptr;
    for (const Sezione &s : std::as_const(m_sezioni)) {
        // A level-3 heading nests under the latest level-2 one, or sits at top level if none came
        // before. m_voci stays index-aligned with m_sezioni, which Cerca relies on.
        QTreeWidgetItem *voce = (s.livello == 3 && capitolo) ? new QTreeWidgetItem(capitolo)
                                                             : new QTreeWidgetItem(m_indice);
        if (s.livello == 2)
            capitolo = voce;
        voce->setText(0, s.titolo);
        voce->setData(0, Qt::UserRole, s.ancora);
        m_voci.append(voce);
    }
    m_indice->expandAll();
}

void FinestraGuida::MostraSezione(const QString &ancora)
{
    if (!m_caricata)
        return;
    QUrl indirizzo = QUrl::fromLocalFile(QDir(Guida::Cartella()).filePath(QLatin1String(Guida::Pagina)));
    if (!ancora.isEmpty())
        indirizzo.setFragment(ancora);
    m_testo->setSource(indirizzo);
    // The scroll bar is set to 0 by hand because an empty anchor gives no fragment to scroll to.
    if (ancora.isEmpty())
        m_testo->verticalScrollBar()->setValue(0);
    // "Indietro" leads back to what was read here, not to the page's loading.
    if (!m_mostrata) {
        // The history is cleared once, after the first section shown, so the initial load from
        // Carica is not a step back.
        m_testo->clearHistory();
        m_mostrata = true;
    }
    // The matching index item is selected and scrolled into view.
    for (QTreeWidgetItem *voce : std::as_const(m_voci))
        if (voce->data(0, Qt::UserRole).toString() == ancora) {
            m_indice->setCurrentItem(voce);
            m_indice->scrollToItem(voce);
        }
}

// The anchor comes from the browser's current URL, so links clicked in the text change it too.
QString FinestraGuida::Ancora() const
{
    return m_testo->source().fragment();
}

QStringList FinestraGuida::Ancore() const
{
    QStringList ancore;
    for (const Sezione &s : m_sezioni)
        ancore.append(s.ancora);
    return ancore;
}

void FinestraGuida::Cerca(const QString &testo)
{
    // simplified() collapses whitespace, so a blank search restores every index item and removes
    // the label and highlights.
    const QString cercato = testo.simplified();
    QList<QTextEdit::ExtraSelection> evidenziate;
    if (cercato.isEmpty()) {
        for (QTreeWidgetItem *voce : std::as_const(m_voci))
            voce->setHidden(false);
        m_esitoRicerca->clear();
        m_testo->setExtraSelections(evidenziate);
        return;
    }
    // A chapter stays when one of its sections matches, so the match can be reached.
    int trovate = 0;
    // Subsections follow their chapter in m_sezioni, so walking backwards settles each child
    // before its chapter checks them. If chapter 0 does not match and section 1 does, section 1
    // stays visible and chapter 0 stays because of it; trovate counts 1.
    for (qsizetype i = m_sezioni.size() - 1; i >= 0; --i) {
        bool contiene = m_sezioni.at(i).testo.contains(cercato, Qt::CaseInsensitive);
        if (contiene)
            ++trovate;
        QTreeWidgetItem *voce = m_voci.at(i);
        for (int f = 0; f < voce->childCount() && !contiene; ++f)
            contiene = !voce->child(f)->isHidden();
        voce->setHidden(!contiene);
    }
    QTextCharFormat evidenza;
    // The foreground is set as well as the background, so matches stay readable on the yellow
    // whatever the palette.
    evidenza.setBackground(QColor(0xff, 0xe0, 0x60));
    evidenza.setForeground(Qt::black);
    // With no flags, QTextDocument::find ignores case; each search starts from the previous match
    // until a null cursor ends the loop.
    for (QTextCursor c = m_testo->document()->find(cercato); !c.isNull(); c = m_testo->document()->find(cercato, c))
        evidenziate.append({c, evidenza});
    m_testo->setExtraSelections(evidenziate);
    m_esitoRicerca->setText(trovate == 0 ? QStringLiteral("Nessuna sezione la contiene")
                            : trovate == 1 ? QStringLiteral("1 sezione")
                                           : QStringLiteral("%1 sezioni").arg(trovate));
}

void FinestraGuida::TrovaSuccessivo()
{
    const QString cercato = m_cerca->text().simplified();
    if (cercato.isEmpty())
        return;
    // QTextBrowser::find searches forward from the cursor; after a miss it wraps to the start
    // once, and a second miss means the text has no match.
    if (!m_testo->find(cercato)) {
        // From the top again, as a reader going round expects.
        m_testo->moveCursor(QTextCursor::Start);
        if (!m_testo->find(cercato))
            return;
    }
    // The match a third of the way down, with the lines before it in view.
    QScrollBar *barra = m_testo->verticalScrollBar();
    // cursorRect is in viewport coordinates. With scroll value 500, match top 400 and viewport
    // height 600, the new value is 700 and the match sits 200 px down, a third of the view.
    barra->setValue(barra->value() + m_testo->cursorRect().top() - m_testo->viewport()->height() / 3);
}
