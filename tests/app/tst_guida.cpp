// SPDX-License-Identifier: GPL-3.0-or-later
// The guide behind F1: its page holds a section for every tab and window and
// its links lead somewhere; F1 opens each window's own section, the menu the
// section of the tab in front; the search narrows the contents; and every
// control of the windows, and of the six tabs, says what it does on hover.
#include "app/guida/finestraguida.h"
#include "app/principale/dialogoservizioai.h"
#include "app/strumenti/finestraelenco.h"
#include "app/strumenti/finestraimporta.h"
#include "app/strumenti/finestrastrumento.h"
#include "common/finestraprova.h"
#include "common/storicoprova.h"
#include "history/importa.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The sections F1 leads to: the windows' and the tabs' objectNames.
const QStringList SezioniFinestre = {
    u"FinestraRitardi"_s, u"FinestraGrafico"_s, u"FinestraUniformita"_s, u"FinestraStoriaNumero"_s,
    u"FinestraForme"_s, u"FinestraAmbi"_s, u"FinestraControllo"_s, u"FinestraVerificaBiglietti"_s,
    u"FinestraVerificaStrategie"_s, u"FinestraSistemi"_s, u"FinestraImporta"_s, u"FinestraElenco"_s,
    u"DialogoServizioAI"_s, u"FinestraGuida"_s, u"TabSheet1"_s, u"TabSheet2"_s, u"TabSheet3"_s,
    u"TabSheet4"_s, u"TabSheet5"_s, u"TabSheet6"_s};
// The weekly routine and the glossary.
const QStringList SezioniTesto = {u"settimana"_s, u"glossario"_s, u"ritardo"_s, u"frequenza-attesa"_s,
                                  u"banda"_s, u"p-value"_s, u"intervallo"_s, u"sistema-integrale"_s,
                                  u"sistema-ridotto"_s, u"sistema-condizionato"_s, u"garanzia"_s,
                                  u"variante"_s, u"superstar-non-registrata"_s};

// Reads the guide page from the source tree, not the built copy, and decodes it as UTF-8. If the
// file cannot be opened, qFatal stops the whole test run instead of failing a single test.
QString Sorgente()
{
    // QStringLiteral accepts only a string literal, so GUIDA_SORGENTE has to expand to one.
    QFile file(QStringLiteral(GUIDA_SORGENTE) + u"/index.html"_s);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("guida non leggibile: %s", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

// Whatever the user types into, clicks or reads as a list. Parts of such a
// control (a spin box's edit, a table's frozen column) are its own business.
bool EControllo(const QWidget *w)
{
    // QPlainTextEdit does not derive from QTextEdit, so it is listed on its own. QAbstractItemView
    // covers tree, table and list views. Labels are not in the list, so they never need a tooltip.
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTabBar *>(w);
}

// The controls of finestra without a tooltip; a tab bar needs one on every tab.
QStringList SenzaSuggerimento(const QWidget *finestra)
{
    // Holds one entry per control without a tooltip, in findChildren order. A tab bar adds one
    // entry for each tab that lacks a tooltip.
    QStringList mancanti;
    // findChildren searches recursively, so controls nested in any layout or frame are checked as
    // well.
    for (const QWidget *w : finestra->findChildren<QWidget *>()) {
        // Children whose objectName starts with "qt_" are internals that Qt creates itself, so
        // they are not the window's own controls.
        if (!EControllo(w) || w->objectName().startsWith(u"qt_"_s))
            continue;
        bool parte = false;
        // The walk up the parents stops before finestra itself. A line edit inside a combo box is
        // therefore skipped because the combo box is a control, but being inside the window being
        // checked never counts.
        for (const QWidget *su = w->parentWidget(); su && su != finestra && !parte; su = su->parentWidget())
            parte = EControllo(su);
        if (parte)
            continue;
        // An unnamed control is reported by its class name, so the failure message still says what
        // kind of control lacks the tooltip.
        const QString nome = w->objectName().isEmpty() ? QString::fromUtf8(w->metaObject()->className())
                                                       : w->objectName();
        if (const auto *barra = qobject_cast<const QTabBar *>(w)) {
            // Each tab is checked on its own and reported as "name:text". For example, a bar named
            // Schede whose second tab "Dati" has no tooltip adds "Schede:Dati".
            for (int i = 0; i < barra->count(); ++i)
                if (barra->tabToolTip(i).isEmpty())
                    mancanti.append(nome + u':' + barra->tabText(i));
        } else if (w->toolTip().isEmpty()) {
            mancanti.append(nome);
        }
    }
    return mancanti;
}

// Goes from the window up through its parents and returns the first FinestraGuida that is a direct
// child of one of them. A modal dialog's own guide is therefore found before the main window's
// guide. Returns nullptr when there is none.
FinestraGuida *GuidaDi(const QWidget *finestra)
{
    for (const QWidget *w = finestra; w; w = w->parentWidget())
        if (auto *guida = w->findChild<FinestraGuida *>(QString(), Qt::FindDirectChildrenOnly))
            return guida;
    return nullptr;
}

// The windows the menu bar opens, by their menu entries.
const std::pair<const char *, const char *> VociMenu[] = {
    {"AzioneRitardi", "FinestraRitardi"},
    {"AzioneGrafico", "FinestraGrafico"},
    {"AzioneUniformita", "FinestraUniformita"},
    {"AzioneStoriaNumero", "FinestraStoriaNumero"},
    {"AzioneForme", "FinestraForme"},
    {"AzioneAmbi", "FinestraAmbi"},
    {"AzioneControllo", "FinestraControllo"},
    {"AzioneVerificaBiglietti", "FinestraVerificaBiglietti"},
    {"AzioneVerificaStrategie", "FinestraVerificaStrategie"},
    {"AzioneSistemi", "FinestraSistemi"},
    {"AzioneCorreggi", "FinestraCorreggi"},
    {"AzioneServizioAI", "DialogoServizioAI"},
};

// A semicolon-separated archive: one header line and one draw. The standalone import window is
// built from it.
const QByteArray Archivio = "Data;N1;N2;N3;N4;N5;N6\n15/03/2025;4;17;23;45;67;88\n";

} // namespace

// The slots run in declaration order. init runs before every test and points the guide back at the
// built folder, because guidaMancante moves it to an empty temporary directory.
class TestGuida : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void ancoreNellaPagina();
    void collegamentiInterni();
    void indice();
    void ricerca_data();
    void ricerca();
    void guidaMancante();

    void f1ApreLaSezione_data();
    void f1ApreLaSezione();
    void f1NelleFinestreDaSole_data();
    void f1NelleFinestreDaSole();
    void f1SchedePrincipali_data();
    void f1SchedePrincipali();

    void suggerimentiFinestre_data();
    void suggerimentiFinestre();
    void suggerimentiSchede();
};

void TestGuida::initTestCase()
{
    // Redirects QStandardPaths to test locations, so no run touches the user's real settings or
    // data.
    QStandardPaths::setTestModeEnabled(true);
}

void TestGuida::init()
{
    // This reset is needed again before every test, not only once, because guidaMancante changes
    // the folder.
    Guida::ImpostaCartella(QStringLiteral(GUIDA_COSTRUITA));
}

// Qt reads every section's anchor from the page the build puts in place.
void TestGuida::ancoreNellaPagina()
{
    FinestraGuida guida(nullptr);
    // The anchors come from the page the window actually loads, so a section missing from the
    // build fails here even if the source page has it.
    const QStringList ancore = guida.Ancore();
    for (const QString &ancora : SezioniFinestre + SezioniTesto)
        QVERIFY2(ancore.contains(ancora), qPrintable(u"sezione mancante: "_s + ancora));
    // The set drops repeated anchors, so equal sizes mean no anchor appears twice.
    QCOMPARE(QSet<QString>(ancore.cbegin(), ancore.cend()).size(), ancore.size());
}

void TestGuida::collegamentiInterni()
{
    const QString pagina = Sorgente();
    QSet<QString> ancore;
    // The leading whitespace is required so that attributes such as data-id="x" are not taken for
    // anchors.
    static const QRegularExpression id(u"\\sid=\"([^\"]+)\""_s);
    for (auto m = id.globalMatch(pagina); m.hasNext();) {
        const QString nome = m.next().captured(1);
        // A repeated id would make links to it ambiguous, so the first repeat fails the test.
        QVERIFY2(!ancore.contains(nome), qPrintable(u"ancora ripetuta: "_s + nome));
        ancore.insert(nome);
    }
    static const QRegularExpression collegamento(u"href=\"#([^\"]+)\""_s);
    int collegamenti = 0;
    // The counter rises in the loop step, once per match. If the pattern stops finding links, the
    // count stays low and the check after the loop fails.
    for (auto m = collegamento.globalMatch(pagina); m.hasNext(); ++collegamenti) {
        const QString verso = m.next().captured(1);
        QVERIFY2(ancore.contains(verso), qPrintable(u"collegamento a nulla: #"_s + verso));
    }
    QVERIFY(collegamenti > 40);
    // Offline: nothing fetched from elsewhere.
    QVERIFY(!pagina.contains(u"src=\"http"_s));
    // The copy the program shows is the page in the sources.
    QFile costruita(QStringLiteral(GUIDA_COSTRUITA) + u"/index.html"_s);
    QVERIFY(costruita.open(QIODevice::ReadOnly));
    // Compares the whole text, so any difference between the installed page and the source page
    // fails the test.
    QCOMPARE(QString::fromUtf8(costruita.readAll()), pagina);
}

void TestGuida::indice()
{
    FinestraGuida guida(nullptr);
    auto *indice = guida.findChild<QTreeWidget *>(u"IndiceGuida"_s);
    // Only top-level entries are counted here; the glossary terms sit below their chapter.
    QVERIFY(indice->topLevelItemCount() >= 8);
    // A click on an entry brings its section.
    QTreeWidgetItem *voce = nullptr;
    // The iterator walks the whole tree depth first. Each entry stores its anchor in column 0
    // under Qt::UserRole, and the loop stops at the first entry whose anchor is "garanzia".
    for (QTreeWidgetItemIterator it(indice); *it && !voce; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == u"garanzia"_s)
            voce = *it;
    QVERIFY(voce);
    QCOMPARE(voce->text(0), u"Garanzia"_s);
    QCOMPARE(voce->parent()->data(0, Qt::UserRole).toString(), u"glossario"_s);
    // Emitting the signal directly stands in for a click without needing the tree's on-screen
    // geometry.
    emit indice->itemClicked(voce, 0);
    QCOMPARE(guida.Ancora(), u"garanzia"_s);
    // "Inizio" clears the anchor and scrolls back to the top. "Indietro" then returns to the
    // section shown before, so the guide keeps a history.
    guida.findChild<QPushButton *>(u"ButtonInizio"_s)->click();
    QCOMPARE(guida.Ancora(), QString());
    QCOMPARE(guida.findChild<QTextBrowser *>(u"TestoGuida"_s)->verticalScrollBar()->value(), 0);
    guida.findChild<QPushButton *>(u"ButtonIndietro"_s)->click();
    QCOMPARE(guida.Ancora(), u"garanzia"_s);
}

void TestGuida::ricerca_data()
{
    // Columns: the text typed into the search box, the anchors whose entries must stay visible,
    // the anchors whose entries must be hidden, and the summary label's text.
    QTest::addColumn<QString>("parola");
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QStringList>("assenti");
    QTest::addColumn<QString>("esito");
    QTest::newRow("in poche sezioni") << u"Schönheim"_s << QStringList() << QStringList{u"ritardo"_s} << u"Nessuna sezione la contiene"_s;
    QTest::newRow("maiuscole e minuscole") << u"GARANZIA VERIFICATA SU"_s << QStringList{u"FinestraSistemi"_s}
                                           << QStringList{u"FinestraRitardi"_s, u"ritardo"_s} << u"1 sezione"_s;
    // Only one section holds the words, yet "analisi" stays visible because it is the chapter
    // around FinestraAmbi. The label counts matching sections only, so it says "1 sezione".
    QTest::newRow("nel glossario e nelle finestre") << u"4.005 ambi"_s << QStringList{u"FinestraAmbi"_s, u"analisi"_s}
                                                    << QStringList{u"FinestraSistemi"_s, u"glossario"_s} << u"1 sezione"_s;
}

// The contents keep the sections that hold the words (and the chapter
// around them); the text marks every place.
void TestGuida::ricerca()
{
    QFETCH(QString, parola);
    QFETCH(QStringList, presenti);
    QFETCH(QStringList, assenti);
    QFETCH(QString, esito);
    FinestraGuida guida(nullptr);
    auto *indice = guida.findChild<QTreeWidget *>(u"IndiceGuida"_s);
    // Returns whether the entry with the given anchor is shown. An unknown anchor is a fault in
    // the test data, so qFatal stops the run; qFatal does not return, so the lambda's return type
    // is still bool.
    const auto visibile = [indice](const QString &ancora) {
        for (QTreeWidgetItemIterator it(indice); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == ancora)
                return !(*it)->isHidden();
        qFatal("nessuna voce %s", qPrintable(ancora));
    };
    // setText changes the text without any key events, which is enough to start the search.
    guida.findChild<QLineEdit *>(u"CercaGuida"_s)->setText(parola);
    for (const QString &a : presenti)
        QVERIFY2(visibile(a), qPrintable(a));
    for (const QString &a : assenti)
        QVERIFY2(!visibile(a), qPrintable(a));
    QCOMPARE(guida.findChild<QLabel *>(u"LabelRicerca"_s)->text(), esito);
    auto *testo = guida.findChild<QTextBrowser *>(u"TestoGuida"_s);
    // Highlights must exist exactly when at least one section is expected to match.
    QCOMPARE(testo->extraSelections().isEmpty(), presenti.isEmpty());
    for (const QTextEdit::ExtraSelection &s : testo->extraSelections())
        QCOMPARE(s.cursor.selectedText().toCaseFolded(), parola.toCaseFolded());

    // Emptied, the search gives every section back.
    guida.findChild<QLineEdit *>(u"CercaGuida"_s)->clear();
    // Clearing the search brings back every entry that was hidden, along with the highlights being
    // removed.
    for (const QString &a : assenti)
        QVERIFY(visibile(a));
    QVERIFY(testo->extraSelections().isEmpty());
}

void TestGuida::guidaMancante()
{
    QTemporaryDir vuota;
    Guida::ImpostaCartella(vuota.path());
    // A folder that does not hold the guide is reported as an empty path.
    QCOMPARE(Guida::Cartella(), QString());
    FinestraGuida guida(nullptr);
    // Without a page, the window shows text naming the install folder where the guide is expected.
    QVERIFY(guida.findChild<QTextBrowser *>(u"TestoGuida"_s)->toPlainText().contains(u"share/gransorte/guida"_s));
    QVERIFY(guida.Ancore().isEmpty());
    // Asking for a section when no page is loaded must simply return; the test only requires that
    // the call does not crash.
    guida.MostraSezione(u"FinestraSistemi"_s);
}

void TestGuida::f1ApreLaSezione_data()
{
    QTest::addColumn<QString>("azione");
    QTest::addColumn<QString>("sezione");
    // Each row is named after the window, and both names are ASCII, so fromLatin1 converts them
    // unchanged.
    for (const auto &[azione, finestra] : VociMenu)
        QTest::newRow(finestra) << QString::fromLatin1(azione) << QString::fromLatin1(finestra);
}

// Each window opened from the menu bar, F1 pressed wherever its focus is.
void TestGuida::f1ApreLaSezione()
{
    QFETCH(QString, azione);
    QFETCH(QString, sezione);
    FinestraProva f;
    QVERIFY(f.Avvia(ByteStorico(Marzo())));
    f.finestra->show();
    // Windows opened from the menu are looked up among the main window's descendants by their
    // objectName, which is also their section anchor.
    f.finestra->findChild<QAction *>(azione)->trigger();
    auto *finestra = f.finestra->findChild<QWidget *>(sezione);
    QVERIFY(finestra);
    finestra->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(finestra));
    // F1 goes to whichever widget has focus, or to the window if none does, because F1 must work
    // wherever the focus is.
    QWidget *bersaglio = QApplication::focusWidget() ? QApplication::focusWidget() : finestra;
    QTest::keyClick(bersaglio, Qt::Key_F1);
    FinestraGuida *guida = GuidaDi(finestra);
    QVERIFY(guida);
    QVERIFY(guida->isVisible());
    QCOMPARE(guida->Ancora(), sezione);
    QVERIFY(guida->Ancore().contains(sezione));
    // One guide for the program: closed and asked for again from elsewhere,
    // it comes back at the new section rather than multiplying.
    // (A modal dialog's guide is its own, and goes with it.)
    const bool delModale = guida->parentWidget() != f.finestra.get();
    // QPointer becomes null if the guide is deleted, so it is compared only in the non-modal case.
    QPointer<FinestraGuida> prima = guida;
    guida->close();
    finestra->close();
    f.finestra->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.finestra.get()));
    // Pressed on the main window with the first tab in front, F1 is expected to open TabSheet1.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.finestra.get(), Qt::Key_F1);
    const auto guide = f.finestra->findChildren<FinestraGuida *>();
    // findChildren is recursive, so this counts every guide under the main window and requires
    // exactly one.
    QCOMPARE(guide.size(), 1);
    QVERIFY(guide.constFirst()->isVisible());
    QCOMPARE(guide.constFirst()->Ancora(), u"TabSheet1"_s);
    // Outside a modal dialog, the guide that comes back must be the same object, reused rather
    // than created again.
    if (!delModale)
        QCOMPARE(guide.constFirst(), prima.data());
}

void TestGuida::f1NelleFinestreDaSole_data()
{
    QTest::addColumn<QString>("sezione");
    QTest::newRow("Importa storico") << u"FinestraImporta"_s;
    QTest::newRow("elenco delle righe scartate") << u"FinestraElenco"_s;
    QTest::newRow("la guida stessa") << u"FinestraGuida"_s;
}

// The import's windows come without the main window, and as modal dialogs.
void TestGuida::f1NelleFinestreDaSole()
{
    QFETCH(QString, sezione);
    std::unique_ptr<QWidget> finestra;
    if (sezione == u"FinestraImporta"_s)
        finestra = std::make_unique<FinestraImporta>(u"archivio.csv"_s, Archivio, Importa::Analizza(Archivio, 2026).Valore());
    else if (sezione == u"FinestraElenco"_s)
        finestra = std::make_unique<FinestraElenco>(u"Righe scartate"_s, u"riga 2: data non valida\n"_s);
    else
        finestra = std::make_unique<FinestraGuida>(nullptr);
    // Only windows that are a QDialog are made modal. When the window is the guide itself and it
    // is not a QDialog, this step is skipped.
    if (auto *dialogo = qobject_cast<QDialog *>(finestra.get()))
        dialogo->setModal(true);
    finestra->show();
    finestra->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(finestra.get()));
    QWidget *bersaglio = QApplication::focusWidget() ? QApplication::focusWidget() : finestra.get();
    QTest::keyClick(bersaglio, Qt::Key_F1);
    // When the window is the guide itself, F1 must lead to its own section. Otherwise the guide is
    // looked up as a direct child of the window.
    FinestraGuida *guida = qobject_cast<FinestraGuida *>(finestra.get());
    if (!guida)
        guida = finestra->findChild<FinestraGuida *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(guida);
    QVERIFY(guida->isVisible());
    QCOMPARE(guida->Ancora(), sezione);
    // Over a modal dialog the guide is its child, so it can be read.
    if (qobject_cast<QDialog *>(finestra.get()))
        QCOMPARE(guida->parentWidget(), finestra.get());
}

void TestGuida::f1SchedePrincipali_data()
{
    QTest::addColumn<int>("scheda");
    // The six rows are named TabSheet1 to TabSheet6 and carry the tab indexes 0 to 5.
    for (int i = 0; i < 6; ++i)
        QTest::addRow("TabSheet%d", i + 1) << i;
}

// F1 on the main window, or "Aiuto" > "Guida", opens the tab in front.
void TestGuida::f1SchedePrincipali()
{
    QFETCH(int, scheda);
    FinestraProva f;
    QVERIFY(f.Avvia(ByteStorico(Marzo())));
    auto *schede = f.Controllo<QTabWidget>(u"PageControl1"_s);
    schede->setCurrentIndex(scheda);
    QVERIFY(f.Mostra(schede->currentWidget()));
    // A tab's index maps to its anchor by adding one; for example, index 2 gives TabSheet3.
    const QString sezione = u"TabSheet%1"_s.arg(scheda + 1);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.finestra.get(), Qt::Key_F1);
    auto *guida = f.finestra->findChild<FinestraGuida *>();
    QVERIFY(guida);
    QCOMPARE(guida->Ancora(), sezione);
    // Moving the guide away first makes the menu entry set the anchor again. Otherwise the last
    // check would pass on the anchor left by F1.
    guida->MostraSezione(QString());
    auto *voce = f.finestra->findChild<QAction *>(u"AzioneGuida"_s);
    // The ampersand marks G as the menu entry's mnemonic.
    QCOMPARE(voce->text(), u"&Guida"_s);
    voce->trigger();
    QCOMPARE(guida->Ancora(), sezione);
}

void TestGuida::suggerimentiFinestre_data()
{
    QTest::addColumn<QString>("azione");
    QTest::addColumn<QString>("nome");
    for (const auto &[azione, finestra] : VociMenu)
        QTest::newRow(finestra) << QString::fromLatin1(azione) << QString::fromLatin1(finestra);
    // Rows with an empty action stand for windows that are built directly rather than opened from
    // the menu.
    QTest::newRow("FinestraImporta") << QString() << u"FinestraImporta"_s;
    QTest::newRow("FinestraElenco") << QString() << u"FinestraElenco"_s;
    QTest::newRow("FinestraGuida") << QString() << u"FinestraGuida"_s;
}

// Every control of every window beyond the tabs, the shared parts included.
void TestGuida::suggerimentiFinestre()
{
    QFETCH(QString, azione);
    QFETCH(QString, nome);
    FinestraProva f;
    QVERIFY(f.Avvia(ByteStorico(Marzo())));
    // Owns the standalone windows; windows opened from the menu belong to the main window.
    std::unique_ptr<QWidget> propria;
    QWidget *finestra = nullptr;
    if (!azione.isEmpty()) {
        f.finestra->findChild<QAction *>(azione)->trigger();
        finestra = f.finestra->findChild<QWidget *>(nome);
    } else if (nome == u"FinestraImporta"_s) {
        propria = std::make_unique<FinestraImporta>(u"archivio.csv"_s, Archivio, Importa::Analizza(Archivio, 2026).Valore());
    } else if (nome == u"FinestraElenco"_s) {
        propria = std::make_unique<FinestraElenco>(u"Righe scartate"_s, u"riga 2: data non valida\n"_s);
    } else {
        propria = std::make_unique<FinestraGuida>(nullptr);
    }
    if (propria)
        finestra = propria.get();
    QVERIFY(finestra);
    finestra->show();
    const QStringList mancanti = SenzaSuggerimento(finestra);
    QVERIFY2(mancanti.isEmpty(), qPrintable(u"senza suggerimento: "_s + mancanti.join(u", "_s)));
}

// The six tabs' controls and the tabs themselves; their texts are checked
// where the tabs are.
void TestGuida::suggerimentiSchede()
{
    FinestraProva f;
    QVERIFY(f.Avvia(ByteStorico(Marzo())));
    // Checks everything below the tab widget, which covers the controls of all six tabs.
    const QStringList mancanti = SenzaSuggerimento(f.Controllo<QTabWidget>(u"PageControl1"_s));
    QVERIFY2(mancanti.isEmpty(), qPrintable(u"senza suggerimento: "_s + mancanti.join(u", "_s)));
}

GRANSORTE_TEST_FINESTRA(TestGuida)
#include "tst_guida.moc"
