// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar and the analysis windows as the user meets them: opened from
// the menu, over a small history file, answered through the fake dialogs.
#include "common/controlliprova.h"
#include "analysis/ritardi.h"
#include "analysis/uniformita.h"
#include "app/strumenti/finestraambi.h"
#include "app/strumenti/finestraforme.h"
#include "app/strumenti/finestrasistemi.h"
#include "app/strumenti/finestreanalisi.h"
#include "app/principale/memorighe.h"
#include "app/principale/principale.h"
#include "common/finestraprova.h"
#include "common/storicoprova.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include "app/strumenti/campodata.h"
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The logic tests' six draws of March 2025 as a file: 1 is drawn four
// times, 3 three times; with 6 draws the 95% band is 0..2.
const QByteArray FileMarzo = ByteStorico(Marzo());

// The window started on a history through the shared fixture, with the
// menu's actions and windows at hand.
struct Programma
{
    // Starts the shared fixture on the given history, which is the March file unless a test passes
    // its own. It returns false if the fixture fails, and then w stays null. Every caller wraps
    // this in QVERIFY, so a failed start ends the slot before any member touches w.
    [[nodiscard]] bool Avvia(const QByteArray &storico = FileMarzo)
    {
        if (!prova.Avvia(storico))
            return false;
        w = prova.finestra.get();
        // The fake dialogs are emptied after start-up, so anything shown while loading is dropped.
        // Checks such as messaggi.size() then count only what the test itself triggers.
        prova.finti.Svuota();
        return true;
    }

    // Looks the action up by objectName among the main window's descendants. A missing name aborts
    // the whole run with qFatal instead of returning null, so callers never test the result. It
    // needs a successful Avvia, because it dereferences w.
    QAction *azione(const QString &nome) const
    {
        auto *a = w->findChild<QAction *>(nome);
        if (!a)
            qFatal("no action %s", qPrintable(nome));
        return a;
    }
    // Triggers the menu action, then demands exactly one child of type T; none or two is fatal. So
    // one call both opens the window and proves that a repeated trigger reuses it. The ritardi
    // slot relies on this when it compares the second result with the first pointer.
    template<typename T>
    T *finestra(const QString &azioneMenu) const
    {
        azione(azioneMenu)->trigger();
        const QList<T *> trovate = w->findChildren<T *>();
        if (trovate.size() != 1)
            qFatal("window not open");
        return trovate.first();
    }

    // prova owns the window and the helpers. cartella and finti are references into it, so they
    // live exactly as long as prova. They are declared after it so they bind to members that are
    // already built.
    FinestraProva prova;
    CartellaDiLavoro &cartella = prova.cartella;
    DialoghiFinti &finti = prova.finti;
    // Borrowed from prova.finestra and never owned here; it stays null until Avvia succeeds.
    T_PRINCIPALE *w = nullptr;
};

} // namespace

// Each slot builds its own Programma, so windows and dialog records never carry from one slot to
// the next. The one exception is what the program saves between runs, which dimensioneRicordata
// checks within a single slot.
class TestFinestreAnalisi : public QObject
{
    Q_OBJECT

private slots:
    void menu();
    void informazioni();
    void ritardi();
    void grafico();
    void uniformita();
    void storiaNumero();
    void controllo();
    void forme();
    void formeNelSistema_data();
    void formeNelSistema();
    void ambi();
    void entranoInUnoSchermoPiccolo();
    void ricarica();
    void ricaricaLogLungo();
    void importa();
    void esporta();
    void esportaImpossibile();
    void dimensioneRicordata();
};

void TestFinestreAnalisi::menu()
{
    Programma p;
    QVERIFY(p.Avvia());
    QMenuBar *barra = p.w->menuBar();
    QStringList titoli;
    for (QAction *a : barra->actions())
        titoli.append(a->text());
    // Compares the top-level menu titles in order, including their & mnemonics, so renaming or
    // reordering a menu fails here.
    QCOMPARE(titoli, QStringList({u"&File"_s, u"S&torico"_s, u"&Analisi"_s, u"&Verifica"_s, u"&Sistemi"_s,
                                  u"I&mpostazioni"_s, u"A&iuto"_s}));
    // "Sistemi" opens its window once and shows the same one again.
    p.azione(u"AzioneSistemi"_s)->trigger();
    // The Sistemi window is found as a child of the main window by objectName, not by type.
    QWidget *sistemi = p.w->findChild<QWidget *>(u"FinestraSistemi"_s);
    QVERIFY(sistemi && sistemi->isVisible());
    sistemi->close();
    p.azione(u"AzioneSistemi"_s)->trigger();
    // After a close and a second trigger there is still exactly one such child, and the old
    // pointer is visible again. The next line dereferences that same pointer, so the test relies
    // on close hiding the window rather than deleting it.
    QCOMPARE(p.w->findChildren<QWidget *>(u"FinestraSistemi"_s).size(), 1);
    QVERIFY(sistemi->isVisible());
    sistemi->close();
    QCOMPARE(p.azione(u"AzioneRicarica"_s)->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(p.azione(u"AzioneEsci"_s)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(p.azione(u"AzioneEsporta"_s)->text(), u"&Esporta…"_s);
    // The strip and the tabs keep the size they had without a menu bar.
    p.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.w));
    QCOMPARE(p.w->centralWidget()->size(), QSize(828, 629));
    // Panel1 starts at the top-left corner of the central widget and takes its full width of 828,
    // as the central widget's size above shows.
    QCOMPARE(Figlio<QWidget>(p.w, u"Panel1"_s)->geometry(), QRect(0, 0, 828, 37));
    p.azione(u"AzioneEsci"_s)->trigger();
    // Esci is checked by the main window being hidden, not by the process ending.
    QVERIFY(!p.w->isVisible());
}

void TestFinestreAnalisi::informazioni()
{
    Programma p;
    QVERIFY(p.Avvia());
    p.azione(u"AzioneInformazioni"_s)->trigger();
    QCOMPARE(p.finti.messaggi.size(), 1);
    // The about text reaches the test as a fake-dialog message. It must begin with the program
    // name, the version macro and a newline.
    QVERIFY(p.finti.messaggi.at(0).startsWith(u"Gransorte " GRANSORTE_VERSIONE "\n"_s));
    QVERIFY(p.finti.messaggi.at(0).contains(u"GNU GPL versione 3 o successiva (GPL-3.0-or-later)"_s));
    QVERIFY(p.finti.messaggi.at(0).contains(u"Le estrazioni sono casuali"_s));
}

void TestFinestreAnalisi::ritardi()
{
    Programma p;
    QVERIFY(p.Avvia());
    // The analysis window is a separate top-level window and is not modal, so the main window
    // stays usable while it is open.
    auto *f = p.finestra<FinestraRitardi>(u"AzioneRitardi"_s);
    QVERIFY(f->isVisible());
    QVERIFY(f->isWindow());
    QVERIFY(!f->isModal());
    QCOMPARE(f->windowTitle(), u"Ritardi e frequenze — tutto lo storico (6 estrazioni)"_s);

    auto *numeri = Figlio<QTableView>(f, u"TabellaNumeri"_s);
    // The tester watches the model for the rest of the slot and reports any inconsistent signal or
    // index through QtTest. Sorting and period changes below therefore also check the model's
    // bookkeeping.
    QAbstractItemModelTester tester(numeri->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // There is one row per number. In the default order row r is number r+1, so row 0 is 1 and row
    // 89 is 90.
    QCOMPARE(numeri->model()->rowCount(), 90);
    // Number 1: 4 draws, in the last one, longest run 1 ended on 11/01.
    QCOMPARE(Cella(numeri, 0, ColFrequenza), u"4"_s);
    // Number 1 was in the last draw, so its current delay is 0.
    QCOMPARE(Cella(numeri, 0, ColRitardoAttuale), u"0"_s);
    QCOMPARE(Cella(numeri, 0, ColDataFine), u"11/03/2025"_s);
    // For number 2 the date column holds a text instead of a date.
    QCOMPARE(Cella(numeri, 1, ColDataFine), u"in corso"_s);
    // Number 90 was never drawn, so its delay equals the whole history: 6 draws.
    QCOMPARE(Cella(numeri, 89, ColRitardoAttuale), u"6"_s);
    // Four draws exceed the band 0..2, so the row is marked "sopra" and painted with a fixed
    // background colour.
    QCOMPARE(Cella(numeri, 0, ColFuoriBanda), u"sopra"_s);
    QCOMPARE(numeri->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 214, 214));

    // Sorted by delay, longest first: the 61 numbers never drawn (6), then 5 and 6 (5).
    numeri->sortByColumn(ColRitardoAttuale, Qt::DescendingOrder);
    QCOMPARE(Cella(numeri, 0, ColRitardoAttuale), u"6"_s);
    // Rows 0 to 60 hold the 61 never-drawn numbers, so index 61 is the first row of the next
    // group, which has delay 5.
    QCOMPARE(Cella(numeri, 61, ColNumero), u"5"_s);
    QCOMPARE(Cella(numeri, 61, ColRitardoAttuale), u"5"_s);

    auto *jolly = Figlio<QTableView>(f, u"TabellaJolly"_s);
    // The Jolly table uses the same layout, with row r holding value r+1.
    QCOMPARE(Cella(jolly, 6, ColFrequenza), u"2"_s); // Jolly 7

    // The last two draws only: the period shows in the title.
    Figlio<QComboBox>(f, u"TipoPeriodo"_s)->setCurrentIndex(1);
    Figlio<QSpinBox>(f, u"UltimeEstrazioni"_s)->setValue(2);
    QCOMPARE(f->windowTitle(), u"Ritardi e frequenze — ultime 2 estrazioni"_s);
    // Sorting goes back to ascending by number, so row 0 is number 1 again. In the last two draws
    // it appears once.
    numeri->sortByColumn(ColNumero, Qt::AscendingOrder);
    QCOMPARE(Cella(numeri, 0, ColFrequenza), u"1"_s);

    // A click on a row opens that number's history over the same period.
    QVERIFY(QTest::qWaitForWindowExposed(f));
    // After the ascending sort row 3 is number 4.
    const QModelIndex riga4 = numeri->model()->index(3, ColFrequenza);
    QTest::mouseClick(numeri->viewport(), Qt::LeftButton, {}, numeri->visualRect(riga4).center());
    auto *storia = p.w->findChild<FinestraStoriaNumero *>();
    QVERIFY(storia);
    QVERIFY(storia->isVisible());
    QCOMPARE(storia->Numero(), 4);
    // The history window inherits the period type from the delays window, and its title shows the
    // same last-2 span.
    QCOMPARE(storia->PeriodoScelto().tipo, Periodo::Tipo::Ultime);
    QCOMPARE(storia->windowTitle(), u"Storia del 4 — ultime 2 estrazioni"_s);

    // A second trigger shows the same window again.
    QCOMPARE(p.finestra<FinestraRitardi>(u"AzioneRitardi"_s), f);
}

void TestFinestreAnalisi::grafico()
{
    Programma p;
    QVERIFY(p.Avvia());
    auto *f = p.finestra<FinestraGrafico>(u"AzioneGrafico"_s);
    auto *vista = Figlio<QChartView>(f, u"GraficoFrequenze"_s);
    QStackedBarSeries *barre = nullptr;
    // The chart holds three series. Only the stacked bar series is kept, found by type and not by
    // position.
    for (QAbstractSeries *s : vista->chart()->series())
        if (auto *b = qobject_cast<QStackedBarSeries *>(s))
            barre = b;
    QVERIFY(barre);
    QCOMPARE(vista->chart()->series().size(), 3); // band, bars, expected line
    const QList<QBarSet *> insiemi = barre->barSets();
    QCOMPARE(insiemi.size(), 2);
    // There are 91 bars, so index i is the number i, as the checks on 1 and 3 below show.
    QCOMPARE(insiemi.at(0)->count(), 91);
    // 1 (4 times) and 3 (3 times) are above the band 0..2: drawn in the second set.
    QCOMPARE(insiemi.at(1)->at(1), 4.0);
    QCOMPARE(insiemi.at(1)->at(3), 3.0);
    QCOMPARE(insiemi.at(0)->at(1), 0.0);
    QCOMPARE(insiemi.at(0)->at(2), 2.0);
    QVERIFY(Figlio<QLabel>(f, u"DettaglioBarra"_s)->text().startsWith(u"2 numeri fuori dalla banda"_s));

    // Hovering bar 4 tells its number, frequency and delay.
    emit barre->hovered(true, 4, insiemi.at(0));
    QCOMPARE(Figlio<QLabel>(f, u"DettaglioBarra"_s)->text(), u"Numero 4: frequenza 2, ritardo 1"_s);

    // The Jolly instead.
    Figlio<QComboBox>(f, u"EstrattoGrafico"_s)->setCurrentIndex(1);
    // Index 1 of the combo switches the data to the Jolly. TestoBarra gives the hover text for any
    // bar without a hover event.
    QCOMPARE(f->Dati().estratto, Estratto::Jolly);
    QCOMPARE(f->TestoBarra(20), u"Numero 20: frequenza 2, ritardo 3"_s);

    // Export as PNG and PDF through the save dialog.
    p.finti.nomiFile = {p.cartella.percorso(u"grafico.png"_s), p.cartella.percorso(u"grafico.pdf"_s)};
    Figlio<QPushButton>(f, u"EsportaPng"_s)->click();
    Figlio<QPushButton>(f, u"EsportaPdf"_s)->click();
    // Each file is checked only by its format's leading signature bytes, not by its content.
    QVERIFY(p.cartella.leggi(u"grafico.png"_s).startsWith("\x89PNG"));
    QVERIFY(p.cartella.leggi(u"grafico.pdf"_s).startsWith("%PDF"));
    QVERIFY(p.finti.messaggi.isEmpty());
}

void TestFinestreAnalisi::uniformita()
{
    Programma p;
    QVERIFY(p.Avvia());
    auto *f = p.finestra<FinestraUniformita>(u"AzioneUniformita"_s);
    TEstrazioni storia = p.w->EstrazioniCaricate();
    // The expected result comes from the analysis library on the same loaded draws, so the window
    // must show the library's own sentence and p-value, not fixed text.
    const TestUniformita atteso = CalcolaTestUniformita(
        CalcolaRitardiFrequenze({storia.constData(), static_cast<size_t>(storia.size())}, Estratto::Numeri));
    QCOMPARE(Figlio<QLabel>(f, u"FraseNumeri"_s)->text(), atteso.frase);
    // Six draws of six numbers each give 36 values.
    QCOMPARE(Figlio<QLabel>(f, u"ValoreNumeri0"_s)->text(), u"36"_s);       // numbers counted
    // This is one fewer than the 90 possible numbers.
    QCOMPARE(Figlio<QLabel>(f, u"ValoreNumeri5"_s)->text(), u"89"_s);       // degrees of freedom
    // The label holds the p-value text without its first four characters.
    QCOMPARE(Figlio<QLabel>(f, u"ValoreNumeri6"_s)->text(), TestoPValore(atteso.pValore).mid(4));
    QVERIFY(Figlio<QLabel>(f, u"FraseJolly"_s)->text().contains(u"solo indicativo"_s));

    // The date fields keep to the history's dates.
    Figlio<QComboBox>(f, u"TipoPeriodo"_s)->setCurrentIndex(2);
    // Dates outside the history are pulled back to its ends: a date in 2024 becomes 01/03/2025,
    // and one in 2026 becomes 11/03/2025, the first and last draws.
    Figlio<CampoData>(f, u"DataDal"_s)->setDate(QDate(2024, 1, 1));
    QCOMPARE(Figlio<CampoData>(f, u"DataDal"_s)->date(), QDate(2025, 3, 1));
    Figlio<CampoData>(f, u"DataAl"_s)->setDate(QDate(2026, 12, 31));
    QCOMPARE(Figlio<CampoData>(f, u"DataAl"_s)->date(), QDate(2025, 3, 11));

    // A period with no draw: a note, the title says so, nothing is computed.
    Figlio<CampoData>(f, u"DataDal"_s)->setDate(QDate(2025, 3, 5));
    Figlio<CampoData>(f, u"DataAl"_s)->setDate(QDate(2025, 3, 6));
    QCOMPARE(f->windowTitle(), u"Test di uniformità — nessuna estrazione"_s);
    QVERIFY(!Figlio<QLabel>(f, u"Nota"_s)->isHidden());
    QCOMPARE(Figlio<QLabel>(f, u"Nota"_s)->text(), u"Nessuna estrazione nel periodo scelto."_s);
    // With nothing to compute, the value labels show a dash instead of numbers.
    QCOMPARE(Figlio<QLabel>(f, u"ValoreNumeri6"_s)->text(), u"—"_s);
}

void TestFinestreAnalisi::storiaNumero()
{
    Programma p;
    QVERIFY(p.Avvia());
    auto *f = p.finestra<FinestraStoriaNumero>(u"AzioneStoriaNumero"_s);
    auto *numero = Figlio<QSpinBox>(f, u"NumeroScelto"_s);
    // The old value is selected and 10 is typed over it, so the path through the spin box's text
    // is tested, not setValue.
    numero->selectAll();
    QTest::keyClicks(numero, u"10"_s);
    QCOMPARE(f->Numero(), 10);
    auto *tabella = Figlio<QTableView>(f, u"TabellaStoria"_s);
    // There is one row per appearance of the number: one as a drawn number and one as SuperStar.
    QCOMPARE(tabella->model()->rowCount(), 2); // position 2 on 03/01, SuperStar on 09/01
    // Column 1 is the date and column 5 the SuperStar flag.
    QCOMPARE(Cella(tabella, 1, 1), u"09/03/2025"_s);
    QCOMPARE(Cella(tabella, 1, 5), u"sì"_s);
    QVERIFY(Figlio<QLabel>(f, u"RiepilogoNumero"_s)->text().startsWith(u"Il numero 10 è uscito 1 volta"_s));

    p.finti.nomiFile = {p.cartella.percorso(u"storia.csv"_s)};
    Figlio<QPushButton>(f, u"ButtonEsporta"_s)->click();
    // salvataggi records the title of each save dialog shown.
    QCOMPARE(p.finti.salvataggi, QStringList({u"Esporta in CSV"_s}));
    // The file starts with marker bytes, uses semicolons and CRLF endings, and leaves empty fields
    // for columns that do not apply to a row. Here that means no position on the SuperStar row and
    // no flags on the number row.
    QCOMPARE(p.cartella.leggi(u"storia.csv"_s),
             QByteArray("\xEF\xBB\xBF"
                        "Estrazione;Data;Concorso;Posizione;Jolly;SuperStar;Intervallo\r\n"
                        "2;03/03/2025;2;2;;;\r\n"
                        "5;09/03/2025;5;;;s\xC3\xAC;\r\n"));
}

void TestFinestreAnalisi::controllo()
{
    const QByteArray storico = RigaIntestazione +
                               "05/03/2025;1;2;3;4;5;6;7;8;1\r\n"
                               "03/03/2025;1;2;3;4;5;6;7;8\r\n"           // line 3: nine fields
                               "02/03/2025;11;12;13;14;15;95;17;18;3\r\n"; // line 4: earlier date, 95, no contest 2
    Programma p;
    QVERIFY(p.Avvia(storico));
    auto *f = p.finestra<FinestraControllo>(u"AzioneControllo"_s);
    auto *tabella = Figlio<QTableView>(f, u"TabellaControllo"_s);
    QCOMPARE(tabella->model()->rowCount(), 4);
    QStringList righe;
    for (int r = 0; r < 4; ++r)
        righe.append(Cella(tabella, r, 0) + u' ' + Cella(tabella, r, 1));
    QCOMPARE(righe, QStringList({u"3 Riga scartata"_s, u"4 Data fuori ordine"_s, u"4 Numero fuori da 1..90"_s,
                                 u"4 Concorsi mancanti"_s}));
    QVERIFY(Figlio<QLabel>(f, u"RiepilogoControllo"_s)->text().startsWith(u"4 segnalazioni su 2 estrazioni"_s));
    // Checking only reports and never rewrites: the history file is byte for byte what was
    // written.
    QCOMPARE(p.cartella.leggi(u"DatiGransorte.csv"_s), storico);
    // Numbers out of range are skipped by the other analyses, with a note.
    auto *ritardi = p.finestra<FinestraRitardi>(u"AzioneRitardi"_s);
    // The delays window counts the single 95 as one skipped value and points to the check window.
    QCOMPARE(Figlio<QLabel>(ritardi, u"Nota"_s)->text(),
             u"1 valore fuori da 1..90 non è stato contato (vedi \"Controllo storico\")."_s);
}

void TestFinestreAnalisi::forme()
{
    Programma p;
    QVERIFY(p.Avvia());
    auto *f = p.finestra<FinestraForme>(u"AzioneForme"_s);
    QVERIFY(f->isVisible());
    QCOMPARE(f->windowTitle(), u"Forme delle estrazioni — tutto lo storico (6 estrazioni)"_s);
    auto *tabella = Figlio<QTableView>(f, u"TabellaForma"_s);
    QAbstractItemModelTester tester(tabella->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The sums of the six draws: 21, 61, 71, 89, 139 and 161, one each.
    QCOMPARE(f->FormaScelta(), Forma::Somma);
    // Six distinct numbers sum to between 1+2+…+6 = 21 and 85+…+90 = 525, which gives 525 − 21 + 1
    // = 505 rows, starting at 21.
    QCOMPARE(tabella->model()->rowCount(), 505);
    QCOMPARE(Cella(tabella, 0, ColFormaValore), u"21"_s);
    QCOMPARE(Cella(tabella, 0, ColFormaEstrazioni), u"1"_s);
    QCOMPARE(Cella(tabella, 0, ColFormaFuoriBanda), u"sopra"_s);
    // Row 1 is the sum 22, which no draw has.
    QCOMPARE(Cella(tabella, 1, ColFormaEstrazioni), u"0"_s);
    auto *vista = Figlio<QChartView>(f, u"GraficoForme"_s);
    QCOMPARE(vista->chart()->series().size(), 3); // band, bars, expected line
    QStackedBarSeries *barre = nullptr;
    for (QAbstractSeries *serie : vista->chart()->series())
        if (auto *b = qobject_cast<QStackedBarSeries *>(serie))
            barre = b;
    QVERIFY(barre);
    // Bar i is the value i: the sum 21 is the 22nd, and far above its band.
    QCOMPARE(barre->barSets().at(0)->count(), 526);
    // The one draw with sum 21 lies above its band, so it sits in set 1 with 0 in set 0.
    QCOMPARE(barre->barSets().at(1)->at(21), 1.0);
    QCOMPARE(barre->barSets().at(0)->at(21), 0.0);
    emit barre->hovered(true, 61, barre->barSets().at(1));
    QVERIFY(Figlio<QLabel>(f, u"DettaglioBarra"_s)->text().startsWith(u"Somma dei sei 61: 1 estrazioni, attese 0,"_s));
    QVERIFY(Figlio<QLabel>(f, u"TestForma"_s)->text().contains(u"Troppe poche estrazioni"_s));
    // The range starts at 230–320, and the label gives that range's chance.
    QCOMPARE(Figlio<QLabel>(f, u"ProbabilitaIntervallo"_s)->text(),
             u"La somma tra 230 e 320 esce nel 52,8% delle estrazioni."_s);

    // Even numbers: five draws with three, one with one.
    f->ImpostaForma(Forma::Pari);
    // Zero to six even numbers give 7 rows, and row e is e evens.
    QCOMPARE(tabella->model()->rowCount(), 7);
    QCOMPARE(Cella(tabella, 3, ColFormaEstrazioni), u"5"_s);
    QCOMPARE(Cella(tabella, 1, ColFormaEstrazioni), u"1"_s);
    // The range ends move to 2 and 4 when the shape changes.
    QCOMPARE(Figlio<QSpinBox>(f, u"IntervalloDa"_s)->value(), 2);
    QCOMPARE(Figlio<QSpinBox>(f, u"IntervalloA"_s)->value(), 4);
    // Rows selected are the range; its chance is that of the counts C(45,e)·C(45,6−e).
    tabella->selectionModel()->select(tabella->model()->index(0, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The two selected rows, 0 and 1, become the range 0..1, and the chance is recomputed for that
    // range.
    tabella->selectionModel()->select(tabella->model()->index(1, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(Figlio<QSpinBox>(f, u"IntervalloDa"_s)->value(), 0);
    QCOMPARE(Figlio<QSpinBox>(f, u"IntervalloA"_s)->value(), 1);
    QCOMPARE(Figlio<QLabel>(f, u"ProbabilitaIntervallo"_s)->text(),
             u"Da 0 a 1 numeri pari escono nel 10,1% delle estrazioni."_s);
    // An end moved past the other drags it along.
    Figlio<QSpinBox>(f, u"IntervalloDa"_s)->setValue(5);
    // Raising the lower end to 5, past the upper end of 1, pushes the upper end to 5 too.
    QCOMPARE(Figlio<QSpinBox>(f, u"IntervalloA"_s)->value(), 5);

    // The low numbers have no condition in Sistemi.
    f->ImpostaForma(Forma::Bassi);
    // Low numbers have no matching Sistemi condition, so the button is disabled and the text says
    // why.
    QVERIFY(!Figlio<QPushButton>(f, u"ButtonUsaNelSistema"_s)->isEnabled());
    QVERIFY(Figlio<QLabel>(f, u"ProbabilitaIntervallo"_s)->text().endsWith(
        u"Sistemi non ha una condizione sui numeri bassi."_s));

    // The table of the shape in view is exported.
    p.finti.nomiFile = {p.cartella.percorso(u"forme.csv"_s)};
    Figlio<QPushButton>(f, u"ButtonEsporta"_s)->click();
    const QByteArray csv = p.cartella.leggi(u"forme.csv"_s);
    QVERIFY(csv.startsWith("\xEF\xBB\xBFValore;Estrazioni;Attese;Probabilità;Banda min;Banda max;Fuori banda\r\n"));
    // There are eight line ends: the header plus one per row of the shape in view.
    QCOMPARE(csv.count("\r\n"), 8);
    // The suggested file name follows the current shape.
    QCOMPARE(f->NomeFileEsportazione(), u"forme_bassi.csv"_s);
}

void TestFinestreAnalisi::formeNelSistema_data()
{
    QTest::addColumn<int>("forma");
    QTest::addColumn<int>("da");
    QTest::addColumn<int>("a");
    // An empty field name marks a shape and range that Sistemi cannot express. For those the
    // button must be disabled and CondizioneSistema must return nothing.
    QTest::addColumn<QString>("campo");   // the Sistemi field that takes it; empty: none does
    QTest::addColumn<QString>("valore");
    QTest::newRow("sum") << int(Forma::Somma) << 230 << 320 << u"EditSomma"_s << u"230-320"_s;
    QTest::newRow("even") << int(Forma::Pari) << 2 << 4 << u"EditPari"_s << u"2-4"_s;
    QTest::newRow("even, one value") << int(Forma::Pari) << 3 << 3 << u"EditPari"_s << u"3-3"_s;
    // No neighbours: at most one number in a row; six decades: one in each.
    QTest::newRow("no neighbours") << int(Forma::Consecutivi) << 0 << 0 << u"SpinConsecutivi"_s << u"1"_s;
    QTest::newRow("six decades") << int(Forma::Decine) << 6 << 6 << u"SpinDecina"_s << u"1"_s;
    QTest::newRow("some neighbours") << int(Forma::Consecutivi) << 0 << 1 << QString() << QString();
    QTest::newRow("five decades") << int(Forma::Decine) << 5 << 6 << QString() << QString();
    QTest::newRow("low") << int(Forma::Bassi) << 3 << 3 << QString() << QString();
}

void TestFinestreAnalisi::formeNelSistema()
{
    // The shape travels through the data table as an int and is cast back to Forma at each use.
    QFETCH(int, forma);
    QFETCH(int, da);
    QFETCH(int, a);
    QFETCH(QString, campo);
    QFETCH(QString, valore);
    Programma p;
    QVERIFY(p.Avvia());
    auto *f = p.finestra<FinestraForme>(u"AzioneForme"_s);
    f->ImpostaForma(Forma(forma));
    f->ImpostaIntervallo(da, a);
    auto *usa = Figlio<QPushButton>(f, u"ButtonUsaNelSistema"_s);
    // The button state and the static CondizioneSistema must agree, both with each other and with
    // the data row.
    QCOMPARE(usa->isEnabled(), !campo.isEmpty());
    QCOMPARE(FinestraForme::CondizioneSistema(Forma(forma), da, a).has_value(), !campo.isEmpty());
    if (campo.isEmpty())
        return;
    usa->click();
    auto *sistemi = p.w->findChild<FinestraSistemi *>();
    QVERIFY(sistemi && sistemi->isVisible());
    QWidget *w = Figlio<QWidget>(sistemi, campo);
    // The target field may be a line edit or a spin box, so the check branches on which cast
    // succeeds.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        QCOMPARE(e->text(), valore);
    else
        QCOMPARE(qobject_cast<QSpinBox *>(w)->value(), valore.toInt());
    // The condition is the one the columns are filtered by.
    Figlio<QLineEdit>(sistemi, u"EditNumeri"_s)->setText(u"1 2 3 4 5 6 7 8 9 10 11 12"_s);
    const Esito<Sistemi::Parametri> parametri = sistemi->Parametri();
    QVERIFY2(parametri.Riuscito(), qPrintable(parametri.Messaggio()));
    // The expected filters come from the same static function. Each field is compared, so a
    // condition landing in the wrong filter fails.
    const Sistemi::Filtri attesi = *FinestraForme::CondizioneSistema(Forma(forma), da, a);
    QCOMPARE(parametri->filtri.somma, attesi.somma);
    QCOMPARE(parametri->filtri.pari, attesi.pari);
    QCOMPARE(parametri->filtri.consecutivi, attesi.consecutivi);
    QCOMPARE(parametri->filtri.decina, attesi.decina);

    auto *nota = Figlio<QLabel>(sistemi, u"LabelNotaCondizione"_s);
    QVERIFY(nota->isVisible());
    // The note shows NotaCondizione's text, which says that a condition changes which draws are
    // covered but not the return.
    QCOMPARE(nota->text(), FinestraForme::NotaCondizione(Forma(forma), da, a));
    QVERIFY(nota->text().contains(u"Una condizione cambia quali estrazioni il sistema copre, non la resa per euro "
                                  "giocato"_s));
    if (forma == int(Forma::Somma))
        QVERIFY(nota->text().contains(u"la somma tra 230 e 320 esce nel 52,8% delle estrazioni"_s));
    // A condition changed by hand is no longer the one the note speaks of.
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Backspace);
    } else {
        qobject_cast<QSpinBox *>(w)->setValue(3);
    }
    QVERIFY(!nota->isVisible());
}

void TestFinestreAnalisi::ambi()
{
    Programma p;
    QVERIFY(p.Avvia());
    auto *f = p.finestra<FinestraAmbi>(u"AzioneAmbi"_s);
    QCOMPARE(f->windowTitle(), u"Ambi ritardatari — tutto lo storico (6 estrazioni)"_s);
    auto *tabella = Figlio<QTableView>(f, u"TabellaAmbi"_s);
    QAbstractItemModelTester tester(tabella->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // 90 numbers make 90·89/2 = 4005 pairs, one row each.
    QCOMPARE(tabella->model()->rowCount(), 4005);
    // The most delayed first: pairs never drawn, 6 draws.
    QCOMPARE(Cella(tabella, 0, ColAmboRitardoAttuale), u"6"_s);
    QVERIFY(Figlio<QLabel>(f, u"SpiegazioneAmbi"_s)->text().contains(u"un ambo in ritardo non ha più probabilità"_s));
    QVERIFY(Figlio<QLabel>(f, u"RiepilogoAmbi"_s)->text().contains(u"frequenza attesa 0,02"_s));

    // Only the pairs with 1: 89 of them; 1 3 came out in draws 0 and 3.
    Figlio<QSpinBox>(f, u"FiltroNumero"_s)->setValue(1);
    // Only pairs containing 1 remain: 89 of them, one per other number.
    QCOMPARE(tabella->model()->rowCount(), 89);
    tabella->sortByColumn(ColAmboFrequenza, Qt::DescendingOrder);
    QCOMPARE(Cella(tabella, 0, ColAmboPrimo), u"1"_s);
    QCOMPARE(Cella(tabella, 0, ColAmboSecondo), u"3"_s);
    QCOMPARE(Cella(tabella, 0, ColAmboFrequenza), u"2"_s);
    // After sorting by frequency, the pair 1 3 (drawn twice) comes first with its delays.
    QCOMPARE(Cella(tabella, 0, ColAmboRitardoAttuale), u"2"_s);
    QCOMPARE(Cella(tabella, 0, ColAmboRitardoMassimo), u"2"_s);
    for (int r = 0; r < tabella->model()->rowCount(); ++r)
        QVERIFY(Cella(tabella, r, ColAmboPrimo) == u"1"_s || Cella(tabella, r, ColAmboSecondo) == u"1"_s);

    // The export writes the rows in view, in the view's order.
    p.finti.nomiFile = {p.cartella.percorso(u"ambi.csv"_s)};
    Figlio<QPushButton>(f, u"ButtonEsporta"_s)->click();
    const QByteArray csv = p.cartella.leggi(u"ambi.csv"_s);
    // There are 90 line ends: the header plus the 89 filtered rows. The first data row is 1;3, so
    // the export keeps the view's sort.
    QCOMPARE(csv.count("\r\n"), 90);
    QVERIFY(csv.contains("Numero 1;Numero 2;Frequenza;Attese;Ritardo attuale;Ritardo massimo;Rapporto\r\n1;3;2;"));
    // The suggested name carries the filter number.
    QCOMPARE(f->NomeFileEsportazione(), u"ambi_ritardatari_1.csv"_s);

    Figlio<QSpinBox>(f, u"FiltroNumero"_s)->setValue(0);
    // Zero clears the filter, and all 4005 pairs return.
    QCOMPARE(tabella->model()->rowCount(), 4005);
}

void TestFinestreAnalisi::entranoInUnoSchermoPiccolo()
{
    // 1280x720 logical pixels (1920x1080 at 150%), less the title bar and a panel.
    const QSize schermo(1280, 720 - 60);
    Programma p;
    QVERIFY(p.Avvia());
    auto *forme = p.finestra<FinestraForme>(u"AzioneForme"_s);
    auto *ambi = p.finestra<FinestraAmbi>(u"AzioneAmbi"_s);
    // The button is clicked so that Sistemi is measured with its condition note showing.
    Figlio<QPushButton>(forme, u"ButtonUsaNelSistema"_s)->click();
    auto *sistemi = p.w->findChild<FinestraSistemi *>();
    QVERIFY(Figlio<QLabel>(sistemi, u"LabelNotaCondizione"_s)->isVisible());
    for (QWidget *f : {static_cast<QWidget *>(forme), static_cast<QWidget *>(ambi), static_cast<QWidget *>(sistemi)}) {
        // A window cannot shrink below the larger of its size hint and its explicit minimum, so
        // that larger size must fit the screen.
        const QSize minimo = f->minimumSizeHint().expandedTo(f->minimumSize());
        QVERIFY2(minimo.width() <= schermo.width() && minimo.height() <= schermo.height(),
                 qPrintable(u"%1: %2x%3"_s.arg(f->objectName()).arg(minimo.width()).arg(minimo.height())));
    }
    // The sizes at which Forme and Ambi open must also fit. Sistemi is only held to its minimum.
    for (QWidget *f : {static_cast<QWidget *>(forme), static_cast<QWidget *>(ambi)})
        QVERIFY(f->width() <= schermo.width() && f->height() <= schermo.height());
}

void TestFinestreAnalisi::ricarica()
{
    Programma p;
    QVERIFY(p.Avvia());
    auto *ritardi = p.finestra<FinestraRitardi>(u"AzioneRitardi"_s);
    auto *controllo = p.finestra<FinestraControllo>(u"AzioneControllo"_s);
    // A draw saved meanwhile (as "AGGIORNA ESTRAZIONI" does) shows after F5.
    QVERIFY(p.cartella.scrivi(u"DatiGransorte.csv"_s, FileMarzo + "13/03/2025;90;89;88;87;86;85;84;83;7\r\n"));
    p.azione(u"AzioneRicarica"_s)->trigger();
    QCOMPARE(p.w->EstrazioniCaricate().size(), 7);
    // Windows that are already open update their titles and tables on reload.
    QCOMPARE(ritardi->windowTitle(), u"Ritardi e frequenze — tutto lo storico (7 estrazioni)"_s);
    // Number 90 is in the new draw, so its delay drops from 6 to 0.
    QCOMPARE(Cella(Figlio<QTableView>(ritardi, u"TabellaNumeri"_s), 89, ColRitardoAttuale), u"0"_s);
    QVERIFY(Figlio<QLabel>(controllo, u"RiepilogoControllo"_s)->text().contains(u"7 estrazioni"_s));
    QVERIFY(Figlio<MemoRighe>(p.w, u"MemoLog"_s)->toPlainText().endsWith(u"STORICO Estrazioni caricate: 7"_s));
    // The draws grid has one row more than the 7 loaded draws.
    QCOMPARE(p.w->findChild<QTableView *>(u"SGEstrazioni"_s)->model()->rowCount(), 8);
    QVERIFY(p.finti.messaggi.isEmpty());

    // A history gone: the message of start-up, an empty grid, empty analyses.
    QFile::remove(p.cartella.percorso(u"DatiGransorte.csv"_s));
    p.azione(u"AzioneRicarica"_s)->trigger();
    QCOMPARE(p.finti.messaggi, QStringList({u"Nessuna estrazione disponibile."_s}));
    QCOMPARE(p.w->EstrazioniCaricate().size(), 0);
    QCOMPARE(Figlio<QLabel>(ritardi, u"Nota"_s)->text(), u"Lo storico non contiene estrazioni."_s);
}

void TestFinestreAnalisi::importa()
{
    Programma p;
    QVERIFY(p.Avvia());
    // An archive laid out another way: commas, ISO dates, no contest column;
    // one draw already there, one new, one broken line.
    QVERIFY(p.cartella.scrivi(u"archivio.csv"_s, "Data,N1,N2,N3,N4,N5,N6,Jolly,SuperStar\n"
                                                 "2025-03-01,1,2,3,4,5,6,7,8\n"
                                                 "2025-03-13,90,89,88,87,86,85,84,83\n"
                                                 "2025-03-14,1,2,3\n"));
    p.finti.fileScelti = {p.cartella.percorso(u"archivio.csv"_s)};
    p.azione(u"AzioneImporta"_s)->trigger();
    QCOMPARE(p.finti.errori, QStringList());
    QCOMPARE(p.finti.messaggi.size(), 1);
    // The single summary counts 1 added, 1 already present and 1 discarded, and no error dialog
    // appears.
    QVERIFY2(p.finti.messaggi.first().startsWith(u"Estrazioni aggiunte: 1\nGià presenti: 1\nRighe scartate: 1"_s),
             qPrintable(p.finti.messaggi.first()));
    // Reloaded at once: the grid and the loaded draws hold the new one.
    QCOMPARE(p.w->EstrazioniCaricate().size(), 7);
    // The import reloads at once: the new draw is last, with 90 as its first number.
    QCOMPARE(p.w->EstrazioniCaricate().last().Numeri[0], 90);
    // The old history stays as the start of the file, and the new draw is added after it.
    QVERIFY(p.cartella.leggi(u"DatiGransorte.csv"_s).startsWith(FileMarzo));
}

void TestFinestreAnalisi::ricaricaLogLungo()
{
    // Reloading a long history leaves one log, the new one.
    constexpr qsizetype estrazioni = 100000;
    QByteArray storico = RigaIntestazione;
    for (qsizetype i = 0; i < estrazioni; ++i)
        storico += "01/03/2025;1;2;3;4;5;6;7;8;1\r\n";
    Programma p;
    QVERIFY(p.Avvia(storico));
    p.azione(u"AzioneRicarica"_s)->trigger();
    const QString log = Figlio<MemoRighe>(p.w, u"MemoLog"_s)->toPlainText();
    // After a reload the heading appears once, so the new log replaces the old one instead of
    // being added to it.
    QCOMPARE(log.count(u"STORICO COPIABILE"_s), 1);
    QVERIFY(log.endsWith(QStringLiteral("STORICO Estrazioni caricate: %1").arg(estrazioni)));
}

void TestFinestreAnalisi::esporta()
{
    Programma p;
    QVERIFY(p.Avvia());
    // Nothing to export yet.
    p.azione(u"AzioneEsporta"_s)->trigger();
    QCOMPARE(p.finti.messaggi.size(), 1);
    QVERIFY(p.finti.salvataggi.isEmpty());
    p.finti.Svuota();

    // This button makes a result list that the export can offer.
    p.w->findChild<QPushButton *>(u"Button3"_s)->click(); // "Numeri più frequenti"
    p.finestra<FinestraRitardi>(u"AzioneRitardi"_s);
    // scelte answers the choice dialog, and 0 picks the first option.
    p.finti.scelte = {0};
    p.finti.nomiFile = {p.cartella.percorso(u"frequenti.csv"_s)};
    p.azione(u"AzioneEsporta"_s)->trigger();
    QCOMPARE(p.finti.domandeScelta, QStringList({u"Che cosa esportare in CSV?"_s}));
    const QByteArray csv = p.cartella.leggi(u"frequenti.csv"_s);
    // The list is ordered by frequency: 1 with 4 draws, then 3 with 3.
    QVERIFY(csv.startsWith("\xEF\xBB\xBFNumero;Frequenza\r\n1;4\r\n3;3\r\n"));
    QVERIFY(p.finti.messaggi.isEmpty());

    // The second choice: the open analysis window's table.
    p.finti.scelte = {1};
    p.finti.nomiFile = {p.cartella.percorso(u"ritardi.csv"_s)};
    p.azione(u"AzioneEsporta"_s)->trigger();
    QVERIFY(p.cartella.leggi(u"ritardi.csv"_s).startsWith("\xEF\xBB\xBFNumero;Frequenza;Attesa;"));
    QVERIFY(p.cartella.leggi(u"ritardi.csv"_s).contains("\r\n1;4;0,40;0;1;11/03/2025;;6;1,67;sopra\r\n"));

    // Cancelled at the choice or at the file name: nothing written.
    p.finti.scelte = {};
    p.azione(u"AzioneEsporta"_s)->trigger();
    p.finti.scelte = {0};
    p.azione(u"AzioneEsporta"_s)->trigger();
    // Three CSV files: the history DatiGransorte.csv and the two exports. Neither cancelled export
    // wrote a file.
    QCOMPARE(QDir(p.cartella.percorso({})).entryList({u"*.csv"_s}).size(), 3);
}

void TestFinestreAnalisi::esportaImpossibile()
{
    Programma p;
    QVERIFY(p.Avvia());
    auto *f = p.finestra<FinestraRitardi>(u"AzioneRitardi"_s);
    QDir(p.cartella.percorso({})).mkdir(u"cartella"_s);
    // The first name is an existing directory. The second lies in a directory that does not exist.
    p.finti.nomiFile = {p.cartella.percorso(u"cartella"_s), p.cartella.percorso(u"manca/ritardi.csv"_s)};
    Figlio<QPushButton>(f, u"ButtonEsporta"_s)->click();
    Figlio<QPushButton>(f, u"ButtonEsporta"_s)->click();
    QCOMPARE(p.finti.messaggi.size(), 2);
    // A directory gets its own message. The missing path gets the same opening followed by a
    // reason.
    QCOMPARE(p.finti.messaggi.at(0), u"Impossibile salvare cartella: è una cartella."_s);
    QVERIFY(p.finti.messaggi.at(1).startsWith(u"Impossibile salvare ritardi.csv: "_s));
    QVERIFY(QDir(p.cartella.percorso(u"cartella"_s)).isEmpty());
    // Neither failure creates anything: the directory stays empty and the missing one is not made.
    QVERIFY(!QFileInfo::exists(p.cartella.percorso(u"manca"_s)));
}

void TestFinestreAnalisi::dimensioneRicordata()
{
    {
        // The inner block destroys the first program before the second starts, so the size must be
        // stored outside the window objects.
        Programma p;
        QVERIFY(p.Avvia());
        auto *f = p.finestra<FinestraGrafico>(u"AzioneGrafico"_s);
        f->resize(950, 640);
        f->close();
    }
    Programma p;
    QVERIFY(p.Avvia());
    // The reopened chart window comes back at the size it had when it was closed.
    QCOMPARE(p.finestra<FinestraGrafico>(u"AzioneGrafico"_s)->size(), QSize(950, 640));
}

GRANSORTE_TEST_FINESTRA(TestFinestreAnalisi)
#include "tst_finestreanalisi.moc"
