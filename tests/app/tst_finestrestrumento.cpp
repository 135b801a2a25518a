// SPDX-License-Identifier: GPL-3.0-or-later
// What every window beyond the tabs shares through its base: Esc and Ctrl+W
// close it, its size is remembered, its default fits a small screen and a
// place off the screen is not kept, its boxes open over it, a reload of the
// history keeps what the user chose; and "Verifica strategie" keeps a run's
// results with what they were computed from.
#include "app/dialoghi/dialoghi.h"
#include "app/strumenti/finestraambi.h"
#include "app/strumenti/finestraforme.h"
#include "app/strumenti/finestraimporta.h"
#include "app/strumenti/finestrasistemi.h"
#include "app/strumenti/finestraverificabiglietti.h"
#include "app/strumenti/finestraverificastrategie.h"
#include "app/strumenti/finestreanalisi.h"
#include "app/gestorestorico.h"
#include "common/controlliprova.h"
#include "common/dialoghifinti.h"
#include "common/finestraprova.h"
#include "common/storicoprova.h"
#include "verification/tabelle.h"
#include "verification/storicoequo.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include "app/strumenti/campodata.h"
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// One value per tool window under test; Crea maps each to its constructor, and Righe and
// tastiChiudono_data list them by hand, so a new window needs a value here, a case in Crea and a
// row in both lists.
enum class Tipo { Ritardi, Grafico, Uniformita, StoriaNumero, Controllo, Forme, Ambi, Biglietti, Strategie, Importa };

// A header and a single draw of six numbers, handed to the import window both as the raw bytes and
// as their parsed result, so it opens with a one-row preview.
const QByteArray Archivio = "Data;N1;N2;N3;N4;N5;N6\n15/03/2025;4;17;23;45;67;88\n";

// Builds the window with no parent, so each is a top-level window owned only by the returned
// pointer and destroyed when the test drops it. The constructors differ in argument order: the two
// verification windows take the Dialoghi last, and Strategie takes the seed that its results later
// show as "seme".
std::unique_ptr<QWidget> Crea(Tipo tipo, GestoreStorico *storico, Dialoghi *dialoghi)
{
    std::unique_ptr<QWidget> f;
    switch (tipo) {
    case Tipo::Ritardi: f = std::make_unique<FinestraRitardi>(storico, dialoghi, nullptr); break;
    case Tipo::Grafico: f = std::make_unique<FinestraGrafico>(storico, dialoghi, nullptr); break;
    case Tipo::Uniformita: f = std::make_unique<FinestraUniformita>(storico, dialoghi, nullptr); break;
    case Tipo::StoriaNumero: f = std::make_unique<FinestraStoriaNumero>(storico, dialoghi, nullptr); break;
    case Tipo::Controllo: f = std::make_unique<FinestraControllo>(storico, dialoghi, nullptr); break;
    case Tipo::Forme: f = std::make_unique<FinestraForme>(storico, dialoghi, nullptr); break;
    case Tipo::Ambi: f = std::make_unique<FinestraAmbi>(storico, dialoghi, nullptr); break;
    case Tipo::Biglietti: f = std::make_unique<FinestraVerificaBiglietti>(storico, nullptr, dialoghi); break;
    case Tipo::Strategie: f = std::make_unique<FinestraVerificaStrategie>(storico, 7u, dialoghi); break;
    // The parse result is unwrapped with Valore() and passed in, together with the file name and
    // bytes it came from.
    case Tipo::Importa:
        f = std::make_unique<FinestraImporta>(QStringLiteral("archivio.csv"), Archivio,
                                              Importa::Analizza(Archivio, 2026).Valore());
        break;
    }
    // dynamic_cast yields null for windows that do not derive from FinestraAnalisi. Only analysis
    // windows are told to read the history before the test looks at them; the others stay as
    // constructed.
    if (auto *analisi = dynamic_cast<FinestraAnalisi *>(f.get()))
        analisi->RileggiStorico();
    return f;
}

// Each test passes its own count and seed, so a reload in a test brings a different history from
// the one the window first showed.
TEstrazioni Storia(int n, unsigned seme)
{
    return StoricoEquo(n, seme);
}

// What makes a window ask: a box, an open or a save dialog.
enum class Richiesta { SistemaSbagliato, BigliettiAssenti, GiocateDaFile, Esporta };

} // namespace

// Needed for QTest::addColumn and QFETCH to carry these enums. The macro must sit at global scope,
// which is why it is outside the anonymous namespace.
Q_DECLARE_METATYPE(Tipo)
Q_DECLARE_METATYPE(Richiesta)

namespace {

// The parent of the modal window that azione opens, which is then closed
// unanswered; none when no window opened.
QWidget *GenitoreDellaRichiesta(const std::function<void()> &azione)
{
    // A QPointer becomes null if the parent is destroyed before azione returns, so the result
    // never points at a deleted widget.
    QPointer<QWidget> genitore;
    bool vista = false;
    // azione blocks inside the modal window's own event loop, so the check cannot follow it. A
    // timer started beforehand still fires from that nested loop every 10 ms, records the modal's
    // parent and closes it, which lets azione return. If no modal ever opens, vista stays false
    // and the result is null. The lambda captures locals by reference, which holds because the
    // timer is stopped before they go.
    QTimer attesa;
    attesa.setInterval(10);
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        QWidget *modale = QApplication::activeModalWidget();
        if (!modale)
            return;
        attesa.stop();
        vista = true;
        genitore = modale->parentWidget();
        modale->close();
    });
    attesa.start();
    azione();
    attesa.stop();
    return vista ? genitore.data() : nullptr;
}

} // namespace

// Tests that reload the history build their own GestoreStorico. m_storico therefore keeps the same
// 120 draws for every test that shares it.
class TestFinestreStrumento : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void tastiChiudono_data();
    void tastiChiudono();
    void dimensioneRicordata_data();
    void dimensioneRicordata();
    void periodoTenutoDopoRicarica_data();
    void periodoTenutoDopoRicarica();
    void bigliettiTengonoLeScelteDopoRicarica();
    void posizioneFuoriSchermo_data();
    void posizioneFuoriSchermo();
    void boxSopraLaFinestra_data();
    void boxSopraLaFinestra();
    void esportaProponeLoStessoNome();

    void strategieRisultatiDellaCorsa();
    void strategieRicaricaSvuota();
    void strategieAnnullaSvuota();

private:
    static void Righe();
    // Read by the windows that Crea builds in the shared tests; only initTestCase sets it.
    GestoreStorico m_storico;
    // Passed to windows in place of DialoghiQt, which only boxSopraLaFinestra uses so that it can
    // see real boxes and their parents.
    DialoghiFinti m_dialoghi;
};

void TestFinestreStrumento::initTestCase()
{
    // Filled once before any test, so every window from Crea sees a non-empty history.
    m_storico.Imposta(Storia(120, 3));
}

// Shared data for the tests that run once per tool window: one column, with the same ten rows as
// tastiChiudono_data.
void TestFinestreStrumento::Righe()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::newRow("Ritardi e frequenze") << Tipo::Ritardi;
    QTest::newRow("Grafico frequenze") << Tipo::Grafico;
    QTest::newRow("Test di uniformità") << Tipo::Uniformita;
    QTest::newRow("Storia di un numero") << Tipo::StoriaNumero;
    QTest::newRow("Controllo storico") << Tipo::Controllo;
    QTest::newRow("Forme delle estrazioni") << Tipo::Forme;
    QTest::newRow("Ambi ritardatari") << Tipo::Ambi;
    QTest::newRow("Verifica biglietti") << Tipo::Biglietti;
    QTest::newRow("Verifica strategie") << Tipo::Strategie;
    QTest::newRow("Importa storico") << Tipo::Importa;
}

void TestFinestreStrumento::tastiChiudono_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QKeySequence>("tasti");
    // The two keys are crossed with the ten windows, giving twenty rows named like "Ambi
    // ritardatari, Ctrl+W".
    const std::pair<const char *, QKeySequence> tasti[] = {{"Esc", QKeySequence(Qt::Key_Escape)},
                                                           {"Ctrl+W", QKeySequence(Qt::CTRL | Qt::Key_W)}};
    const std::pair<const char *, Tipo> tipi[] = {
        {"Ritardi e frequenze", Tipo::Ritardi}, {"Grafico frequenze", Tipo::Grafico},
        {"Test di uniformità", Tipo::Uniformita}, {"Storia di un numero", Tipo::StoriaNumero},
        {"Controllo storico", Tipo::Controllo}, {"Forme delle estrazioni", Tipo::Forme},
        {"Ambi ritardatari", Tipo::Ambi}, {"Verifica biglietti", Tipo::Biglietti},
        {"Verifica strategie", Tipo::Strategie}, {"Importa storico", Tipo::Importa}};
    for (const auto &[nome, tipo] : tipi)
        for (const auto &[nomeTasti, sequenza] : tasti)
            QTest::addRow("%s, %s", nome, nomeTasti) << tipo << sequenza;
}

void TestFinestreStrumento::tastiChiudono()
{
    QFETCH(Tipo, tipo);
    QFETCH(QKeySequence, tasti);
    const auto finestra = Crea(tipo, &m_storico, &m_dialoghi);
    finestra->show();
    finestra->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(finestra.get()));
    // From wherever the focus is inside the window.
    QWidget *bersaglio = QApplication::focusWidget() ? QApplication::focusWidget() : finestra.get();
    QTest::keySequence(bersaglio, tasti);
    // The check only needs the window gone from the screen; it does not tell closing apart from
    // hiding.
    QVERIFY(!finestra->isVisible());
}

void TestFinestreStrumento::dimensioneRicordata_data()
{
    Righe();
}

void TestFinestreStrumento::dimensioneRicordata()
{
    QFETCH(Tipo, tipo);
    // Declared outside the inner block so the second window can be compared with the size the
    // first was left at.
    QSize scelta;
    {
        // The first window is closed and destroyed at the end of this block, before the second
        // exists. The second can only get the chosen size from what the first left behind.
        const auto finestra = Crea(tipo, &m_storico, &m_dialoghi);
        // A default that a 1366x768 screen holds with its title bar and panel.
        QVERIFY2(finestra->width() <= 1366 && finestra->height() <= 700,
                 qPrintable(QStringLiteral("%1x%2").arg(finestra->width()).arg(finestra->height())));
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        // A size of the user's own, above what the window needs.
        scelta = finestra->minimumSizeHint().expandedTo(QSize(811, 533)) + QSize(13, 7);
        finestra->resize(scelta);
        // QTRY_COMPARE retries because the window system may apply the resize after resize()
        // returns.
        QTRY_COMPARE(finestra->size(), scelta);
        finestra->close();
    }
    const auto finestra = Crea(tipo, &m_storico, &m_dialoghi);
    // Compared before show(), so the size must already be restored when the window is constructed.
    QCOMPARE(finestra->size(), scelta);
}

// A place remembered off the screen (a screen since unplugged, a desktop
// made smaller) is not where the window opens again.
void TestFinestreStrumento::posizioneFuoriSchermo_data()
{
    Righe();
}

void TestFinestreStrumento::posizioneFuoriSchermo()
{
    QFETCH(Tipo, tipo);
    {
        const auto finestra = Crea(tipo, &m_storico, &m_dialoghi);
        // A position meant to lie off the primary screen, kept while the window is shown and
        // closed so it is what gets remembered.
        finestra->move(5000, 4000);
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        finestra->close();
    }
    const auto finestra = Crea(tipo, &m_storico, &m_dialoghi);
    const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect posto = finestra->geometry();
    // Its title bar within reach, though the window may be wider than the screen.
    QVERIFY2(posto.top() >= schermo.top() && posto.top() < schermo.bottom()
                 && schermo.intersected(posto).width() >= std::min(posto.width(), schermo.width()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(posto.x()).arg(posto.y()).arg(posto.width()).arg(posto.height())));
}

// A box or a file dialog opens over the window that asks, not over the main
// window, which would come to the front and hide the window.
void TestFinestreStrumento::boxSopraLaFinestra_data()
{
    QTest::addColumn<Richiesta>("richiesta");
    QTest::newRow("Sistemi, un numero sbagliato") << Richiesta::SistemaSbagliato;
    QTest::newRow("Verifica biglietti, nessun biglietto") << Richiesta::BigliettiAssenti;
    QTest::newRow("Verifica biglietti, Aggiungi da file…") << Richiesta::GiocateDaFile;
    QTest::newRow("Ritardi e frequenze, Esporta…") << Richiesta::Esporta;
}

void TestFinestreStrumento::boxSopraLaFinestra()
{
    QFETCH(Richiesta, richiesta);
    // principale stands for the main window. DialoghiQt is given it as its own parent, so the
    // final check shows that boxes not tied to a tool window still go over it.
    QWidget principale;
    DialoghiQt dialoghi(&principale);
    principale.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principale));

    // Declared after principale so it is destroyed first. Deleting a window takes it off
    // principale's children before principale is destroyed, so principale never deletes it a
    // second time.
    std::unique_ptr<FinestraStrumento> finestra;
    std::function<void()> azione;
    switch (richiesta) {
    case Richiesta::SistemaSbagliato: {
        auto *sistemi = new FinestraSistemi(&m_storico, Impostazioni(), &dialoghi, &principale);
        finestra.reset(sistemi);
        // The row calls this set of numbers wrong. Sviluppa is expected to refuse it with a box,
        // and that box's parent is what gets checked.
        Figlio<QLineEdit>(*sistemi, "EditNumeri")->setText(QStringLiteral("1 2 3 4 5 6 95"));
        azione = [sistemi] { sistemi->Sviluppa(); };
        break;
    }
    case Richiesta::BigliettiAssenti:
    case Richiesta::GiocateDaFile: {
        auto *biglietti = new FinestraVerificaBiglietti(&m_storico, {}, &dialoghi, &principale);
        finestra.reset(biglietti);
        // pulsante points at a string literal, so the copy captured by the lambda is still valid
        // when the lambda runs later.
        const char *pulsante = richiesta == Richiesta::GiocateDaFile ? "ButtonFile" : "ButtonBiglietti";
        azione = [biglietti, pulsante] { Figlio<QPushButton>(*biglietti, QLatin1String(pulsante))->click(); };
        break;
    }
    case Richiesta::Esporta: {
        auto *ritardi = new FinestraRitardi(&m_storico, &dialoghi, &principale);
        // As Crea does for analysis windows, the history is read in before the export is asked
        // for.
        ritardi->RileggiStorico();
        finestra.reset(ritardi);
        azione = [ritardi] { Figlio<QPushButton>(*ritardi, "ButtonEsporta")->click(); };
        break;
    }
    }
    finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
    // The parent must be the tool window itself; with principale as parent, the main window would
    // come to the front and hide it.
    QCOMPARE(GenitoreDellaRichiesta(azione), finestra.get());
    // The main window's own boxes stay over it.
    QCOMPARE(GenitoreDellaRichiesta([&] { dialoghi.Messaggio(QStringLiteral("Prova")); }), &principale);
}

void TestFinestreStrumento::periodoTenutoDopoRicarica_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::newRow("Ritardi e frequenze") << Tipo::Ritardi;
    QTest::newRow("Grafico frequenze") << Tipo::Grafico;
    QTest::newRow("Test di uniformità") << Tipo::Uniformita;
    QTest::newRow("Storia di un numero") << Tipo::StoriaNumero;
}

void TestFinestreStrumento::periodoTenutoDopoRicarica()
{
    QFETCH(Tipo, tipo);
    GestoreStorico storico;
    storico.Imposta(Storia(120, 4));
    const auto finestra = Crea(tipo, &storico, &m_dialoghi);
    // Index 1 together with the last-draws count; the title showing 30 proves the choice took
    // effect before the reload.
    Figlio<QComboBox>(*finestra, "TipoPeriodo")->setCurrentIndex(1);
    Figlio<QSpinBox>(*finestra, "UltimeEstrazioni")->setValue(30);
    QVERIFY(finestra->windowTitle().contains(QStringLiteral("30")));

    // Reloading the same GestoreStorico that the open window reads, now with 150 draws, is what
    // must leave the user's choice alone.
    storico.Imposta(Storia(150, 5));
    QCOMPARE(Figlio<QComboBox>(*finestra, "TipoPeriodo")->currentIndex(), 1);
    QCOMPARE(Figlio<QSpinBox>(*finestra, "UltimeEstrazioni")->value(), 30);
    QVERIFY(finestra->windowTitle().contains(QStringLiteral("30")));
}

void TestFinestreStrumento::bigliettiTengonoLeScelteDopoRicarica()
{
    GestoreStorico storico;
    TEstrazioni storia = Storia(60, 6);
    storico.Imposta(storia);
    FinestraVerificaBiglietti finestra(&storico, nullptr, &m_dialoghi);
    // storia holds 60 draws, so constLast has a draw to return. By default the window's date
    // starts at that draw.
    const TEstrazione ultima = storia.constLast();
    QCOMPARE(Figlio<CampoData>(finestra, "EditData")->date(), ultima.Data);

    // The user picks a draw by contest and a period of their own.
    Figlio<QRadioButton>(finestra, "RadioConcorso")->setChecked(true);
    Figlio<QSpinBox>(finestra, "EditConcorso")->setValue(3);
    // Indices 2 and 5 are within the 60 draws and differ from the latest one, so keeping them can
    // be told apart from following the reload.
    Figlio<QSpinBox>(finestra, "EditAnno")->setValue(storia.at(2).Data.year());
    Figlio<CampoData>(finestra, "EditDal")->setDate(storia.at(5).Data);

    // F5 after a new draw was saved: one draw more.
    TEstrazione nuova = ultima;
    // Two days later and the next contest, so the appended draw becomes the latest draw after
    // Imposta.
    nuova.Data = ultima.Data.addDays(2);
    nuova.Concorso = ultima.Concorso + 1;
    storia.append(nuova);
    storico.Imposta(storia);

    QVERIFY(Figlio<QRadioButton>(finestra, "RadioConcorso")->isChecked());
    QCOMPARE(Figlio<QSpinBox>(finestra, "EditConcorso")->value(), 3);
    QCOMPARE(Figlio<QSpinBox>(finestra, "EditAnno")->value(), storia.at(2).Data.year());
    QCOMPARE(Figlio<CampoData>(finestra, "EditDal")->date(), storia.at(5).Data);
    // What the user left alone follows the new latest draw.
    QCOMPARE(Figlio<CampoData>(finestra, "EditData")->date(), nuova.Data);
    QCOMPARE(Figlio<CampoData>(finestra, "EditAl")->date(), nuova.Data);
}

void TestFinestreStrumento::esportaProponeLoStessoNome()
{
    // The same export is reached two ways, through the window's own button and through the main
    // window's AzioneEsporta. The fake dialogs record each file name proposed, so both paths must
    // propose one identical name that carries the chosen 20.
    const QByteArray storico = StoricoDiQuaranta();
    FinestraProva prova;
    QVERIFY(prova.Avvia(storico));
    FinestraAnalisi *ritardi = prova.finestra->ApriAnalisi(T_PRINCIPALE::Analisi::Ritardi);
    Figlio<QComboBox>(*ritardi, "TipoPeriodo")->setCurrentIndex(1);
    Figlio<QSpinBox>(*ritardi, "UltimeEstrazioni")->setValue(20);

    Figlio<QPushButton>(*ritardi, "ButtonEsporta")->click();
    // Queues 0 as the fake dialogs' next answer before the main window's action is triggered. The
    // button click above runs without it.
    prova.finti.scelte = {0};
    prova.finestra->findChild<QAction *>(QStringLiteral("AzioneEsporta"))->trigger();
    QCOMPARE(prova.finti.nomiProposti.size(), 2);
    QCOMPARE(prova.finti.nomiProposti.at(1), prova.finti.nomiProposti.at(0));
    QCOMPARE(prova.finti.nomiProposti.at(0), QStringLiteral("ritardi_numeri_ultime_20.csv"));
}

void TestFinestreStrumento::strategieRisultatiDellaCorsa()
{
    GestoreStorico storico;
    storico.Imposta(Storia(100, 8));
    // The value 12345 given here is the seed that the info line must report.
    FinestraVerificaStrategie finestra(&storico, 12345u, &m_dialoghi);
    QSignalSpy fine(&finestra, &FinestraVerificaStrategie::Terminata);
    Figlio<QSpinBox>(finestra, "EditGiocatePerEstrazione")->setValue(5);
    // Avvia returns while the run goes on, which is why the settings can be changed under it and
    // Terminata is awaited.
    finestra.Avvia();
    // While it runs: another K, and the history reloaded with more draws.
    Figlio<QSpinBox>(finestra, "EditGiocatePerEstrazione")->setValue(9);
    storico.Imposta(Storia(200, 9));
    // Waits up to 60 s for Terminata; the results are read only after it fires.
    QVERIFY(fine.wait(60000));

    const QString info = Figlio<QLabel>(finestra, "LabelInfo")->text();
    QVERIFY2(info.contains(QStringLiteral("70 estrazioni provate")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("5 giocate per estrazione")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("seme 12345")), qPrintable(info));
    // The results shown are labelled as those of the history before the reload.
    QVERIFY2(info.contains(QStringLiteral("ricaricato")), qPrintable(info));
    // Worked example: 70 draws tried times the 5 plays set at Avvia gives 350. The later 9 and the
    // 200-draw history must not reach the first row's Giocate cell.
    QCOMPARE(Figlio<QTableView>(finestra, "TabellaConfronti")->model()->data(
                 Figlio<QTableView>(finestra, "TabellaConfronti")->model()->index(0, ColonneConfronti::Giocate)).toString(),
             QStringLiteral("350"));
}

void TestFinestreStrumento::strategieRicaricaSvuota()
{
    GestoreStorico storico;
    storico.Imposta(Storia(100, 10));
    FinestraVerificaStrategie finestra(&storico, 1u, &m_dialoghi);
    QSignalSpy fine(&finestra, &FinestraVerificaStrategie::Terminata);
    finestra.Avvia();
    QVERIFY(fine.wait(60000));
    const auto *tabella = Figlio<QTableView>(finestra, "TabellaConfronti");
    auto *esporta = Figlio<QPushButton>(finestra, "ButtonEsporta");
    // A completed run fills the table and enables Esporta, so the reload below has something to
    // clear.
    QCOMPARE(tabella->model()->rowCount(), 8);
    QVERIFY(esporta->isEnabled());

    // F5: the table was of the old history.
    storico.Imposta(Storia(130, 11));
    QCOMPARE(tabella->model()->rowCount(), 0);
    QVERIFY(!esporta->isEnabled());
    QVERIFY(Figlio<QLabel>(finestra, "LabelVerdetto")->text().isEmpty());
    QVERIFY(!Figlio<QLabel>(finestra, "LabelInfo")->text().contains(QStringLiteral("estrazioni provate")));
}

void TestFinestreStrumento::strategieAnnullaSvuota()
{
    GestoreStorico storico;
    storico.Imposta(Storia(100, 12));
    FinestraVerificaStrategie finestra(&storico, 1u, &m_dialoghi);
    QSignalSpy fine(&finestra, &FinestraVerificaStrategie::Terminata);
    finestra.Avvia();
    QVERIFY(fine.wait(60000));
    const auto *tabella = Figlio<QTableView>(finestra, "TabellaConfronti");
    auto *esporta = Figlio<QPushButton>(finestra, "ButtonEsporta");
    QCOMPARE(tabella->model()->rowCount(), 8);

    // A rerun called off at once: no table of another run under its header,
    // and "Esporta…" enabled exactly when a table is shown.
    storico.Imposta(Storia(60'000, 13));
    finestra.Avvia();
    finestra.Annulla();
    QVERIFY(fine.wait(60000));
    QCOMPARE(Figlio<QLabel>(finestra, "LabelInfo")->text(), QStringLiteral("Verifica annullata."));
    // Checked before the row count, so Esporta's state must agree with the table whatever the
    // table holds. The next line then requires the table to be empty after the cancel.
    QCOMPARE(esporta->isEnabled(), tabella->model()->rowCount() > 0);
    QCOMPARE(tabella->model()->rowCount(), 0);
}

GRANSORTE_TEST_FINESTRA(TestFinestreStrumento)
#include "tst_finestrestrumento.moc"
