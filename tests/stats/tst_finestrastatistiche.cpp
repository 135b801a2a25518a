// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics as the user meets them: buttons and lists of the history tab.
#include "app/principale/listbox.h"
#include "app/principale/principale.h"
#include "common/finestraprova.h"
#include "common/storicoprova.h"

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

using Numeri = std::array<qint32, 6>;

// A history file: header, then one draw per line with Jolly 77 and SuperStar 78.
QByteArray Storico(const QList<Numeri> &estrazioni)
{
    // Draws are numbered from 1 in the order given, each with Jolly 77 and SuperStar 78.
    TEstrazioni storia;
    for (const Numeri &n : estrazioni)
        storia.append(Estrazione(n, 77, 78, qint32(storia.size()) + 1));
    return ByteStorico(storia);
}

// What the memo shows after the echo of these lines: CR LF ends a paragraph,
// and the final one leaves an empty last block.
QString TestoMemo(const QStringList &righe)
{
    // No lines give an empty memo, not a lone newline. {"a", "b"} gives "a\nb\n".
    return righe.isEmpty() ? QString() : righe.join(u'\n') + u'\n';
}

// An average line as the window prints it: with the user's decimal separator.
QString Media(QString riga)
{
    // With a comma locale, "Media = 3.50" becomes "Media = 3,50", so the expected lines match on
    // any system.
    return riga.replace(u'.', QLocale::system().decimalPoint());
}

// Clicks go to the viewport, which receives a list's mouse events. punto is in viewport
// coordinates.
void Clicca(TListBox *lista, const QPoint &punto)
{
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, punto);
}

} // namespace

// Each test opens the window on a generated history through FinestraProva, clears the recorded
// dialogs, then presses buttons and reads lists found by object name.
class TestFinestraStatistiche : public QObject
{
    Q_OBJECT

private slots:
    void report_data();
    void report();
    void maiEstrattiTuttiEstratti();
    void erroreLasciaListaEMemo_data();
    void erroreLasciaListaEMemo();
    void overflowDellaMedia();
    void sceltaDellaRiga();
    void clickSenzaRigaSelezionata_data();
    void clickSenzaRigaSelezionata();
};

void TestFinestraStatistiche::report_data()
{
    QTest::addColumn<QList<Numeri>>("storia");
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QStringList>("righe");

    // Two draws that share 10 and 20, so those two have frequency 2 and the rest 1.
    const QList<Numeri> due = {{20, 10, 30, 40, 50, 60}, {61, 51, 41, 31, 10, 20}};

    // Higher frequency first, and ties by ascending number.
    QTest::newRow("Numeri più frequenti")
        << due << "Button3" << "ListBox1"
        << QStringList{"Numero 10 - Frequenza 2", "Numero 20 - Frequenza 2", "Numero 30 - Frequenza 1",
                       "Numero 31 - Frequenza 1", "Numero 40 - Frequenza 1", "Numero 41 - Frequenza 1",
                       "Numero 50 - Frequenza 1", "Numero 51 - Frequenza 1", "Numero 60 - Frequenza 1",
                       "Numero 61 - Frequenza 1"};
    // Lower frequency first, still with ties by ascending number.
    QTest::newRow("Numeri meno frequenti")
        << due << "Button4" << "ListBox2"
        << QStringList{"Numero 30 - Frequenza 1", "Numero 31 - Frequenza 1", "Numero 40 - Frequenza 1",
                       "Numero 41 - Frequenza 1", "Numero 50 - Frequenza 1", "Numero 51 - Frequenza 1",
                       "Numero 60 - Frequenza 1", "Numero 61 - Frequenza 1", "Numero 10 - Frequenza 2",
                       "Numero 20 - Frequenza 2"};

    QList<Numeri> quasiTutti;
    // Fifteen draws of six consecutive numbers cover 1 to 90 once each before the edits below.
    for (int i = 0; i < 15; ++i)
        quasiTutti.append({6 * i + 1, 6 * i + 2, 6 * i + 3, 6 * i + 4, 6 * i + 5, 6 * i + 6});
    quasiTutti[14][5] = 89; // 90 is missing, 77 and 78 stand only as Jolly and SuperStar
    // The 77 and 78 of draw 13 become repeats of 1 and 2.
    quasiTutti[12][4] = 1;
    quasiTutti[12][5] = 2;
    QTest::newRow("Mai estratti") << quasiTutti << "Button5" << "ListBox3"
                                  << QStringList{"Numero 77 - Mai estratto", "Numero 78 - Mai estratto",
                                                 "Numero 90 - Mai estratto"};

    // With no draws every position lists all 90 numbers at frequency 0: 6 × 90 = 540 lines, by
    // position then by number.
    QStringList posizioni;
    for (int p = 1; p <= 6; ++p)
        for (int n = 1; n <= 90; ++n)
            posizioni.append(QStringLiteral("Posizione %1: Numero %2 - Frequenza 0").arg(p).arg(n));
    QTest::newRow("num + frequenti x posiz., storico vuoto") << QList<Numeri>() << "Button6" << "ListBox4" << posizioni;

    // 21 / 6 = 3.50, and 7 / 6 = 1.1666… is printed as 1.17.
    QTest::newRow("Media numerica ") << QList<Numeri>{{1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 2}} << "Button7" << "ListBox5"
                                     << QStringList{Media("Estrazione 1: Media = 3.50"),
                                                    Media("Estrazione 2: Media = 1.17")};
    // One draw gives C(6,2) = 15 pairs, each with frequency 1, by first number then second.
    QTest::newRow("Ambi frequenti")
        << QList<Numeri>{{1, 2, 3, 4, 5, 6}} << "Button8" << "ListBox6"
        << QStringList{"Coppia (1, 2) - Frequenza 1", "Coppia (1, 3) - Frequenza 1", "Coppia (1, 4) - Frequenza 1",
                       "Coppia (1, 5) - Frequenza 1", "Coppia (1, 6) - Frequenza 1", "Coppia (2, 3) - Frequenza 1",
                       "Coppia (2, 4) - Frequenza 1", "Coppia (2, 5) - Frequenza 1", "Coppia (2, 6) - Frequenza 1",
                       "Coppia (3, 4) - Frequenza 1", "Coppia (3, 5) - Frequenza 1", "Coppia (3, 6) - Frequenza 1",
                       "Coppia (4, 5) - Frequenza 1", "Coppia (4, 6) - Frequenza 1", "Coppia (5, 6) - Frequenza 1"};
    QTest::newRow("Ambi frequenti, storico vuoto") << QList<Numeri>() << "Button8" << "ListBox6" << QStringList();
}

void TestFinestraStatistiche::report()
{
    QFETCH(QList<Numeri>, storia);
    QFETCH(QString, pulsante);
    QFETCH(QString, lista);
    QFETCH(QStringList, righe);

    FinestraProva f;

    QVERIFY(f.Avvia(Storico(storia)));

    // Clears what loading recorded, so the checks below see only the button's dialogs.
    f.finti.Svuota();
    // Old lines go: the list is refilled, the loader's log replaced.
    f.Lista(lista)->addItem(QStringLiteral("vecchia riga"));
    // The memo holds the loader's log here, so the equality after the press shows it was replaced.
    QVERIFY(!f.Log()->toPlainText().isEmpty());

    f.Premi(pulsante);
    QCOMPARE(f.finti.errori, QStringList());
    QCOMPARE(f.finti.messaggi, QStringList());
    QCOMPARE(f.Righe(lista), righe);
    QCOMPARE(f.Log()->toPlainText(), TestoMemo(righe));

    // A second run gives the same, not twice as much.
    f.Premi(pulsante);
    QCOMPARE(f.Righe(lista), righe);
    QCOMPARE(f.Log()->toPlainText(), TestoMemo(righe));
}

// The fifteen draws cover all 90 numbers, so "Mai estratti" has nothing to list and shows a
// message instead.
void TestFinestraStatistiche::maiEstrattiTuttiEstratti()
{
    QList<Numeri> tutti;
    for (int i = 0; i < 15; ++i)
        tutti.append({6 * i + 1, 6 * i + 2, 6 * i + 3, 6 * i + 4, 6 * i + 5, 6 * i + 6});
    FinestraProva f;
    QVERIFY(f.Avvia(Storico(tutti)));
    f.finti.Svuota();
    f.Lista("ListBox3")->addItem(QStringLiteral("vecchia riga"));
    const QString logCaricamento = f.Log()->toPlainText();

    // While the message is up the list is already empty and the memo not yet echoed.
    QStringList listaAlMessaggio;
    QString memoAlMessaggio;
    // Runs while the message is shown, taking a snapshot of the list and the memo at that moment.
    f.finti.allaDomanda = [&] {
        listaAlMessaggio = f.Righe("ListBox3");
        memoAlMessaggio = f.Log()->toPlainText();
    };
    f.Premi("Button5");

    QCOMPARE(f.finti.messaggi, QStringList{"Tutti i numeri sono stati estratti almeno una volta."});
    QCOMPARE(listaAlMessaggio, QStringList());
    QCOMPARE(memoAlMessaggio, logCaricamento);
    QCOMPARE(f.Lista("ListBox3")->count(), 0);
    // After the message the memo ends empty, as TestoMemo gives for no lines.
    QCOMPARE(f.Log()->toPlainText(), QString());
    QCOMPARE(f.finti.errori, QStringList());
}

void TestFinestraStatistiche::erroreLasciaListaEMemo_data()
{
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("lista");

    QTest::newRow("Numeri più frequenti") << "Button3" << "ListBox1";
    QTest::newRow("Numeri meno frequenti") << "Button4" << "ListBox2";
    QTest::newRow("num + frequenti x posiz.") << "Button6" << "ListBox4";
    QTest::newRow("Ambi frequenti") << "Button8" << "ListBox6";
}

void TestFinestraStatistiche::erroreLasciaListaEMemo()
{
    QFETCH(QString, pulsante);
    QFETCH(QString, lista);

    // The loader lets 0 and numbers above 90 through.
    FinestraProva f;
    // Draw 2 holds 95 and draw 3 holds 0. Each report in the rows stops with "Range check error"
    // and leaves the list lines and the loader's log as they were.
    QVERIFY(f.Avvia(Storico({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 95}, {12, 0, 13, 14, 15, 16}})));
    f.finti.Svuota();
    QCOMPARE(f.finestra->EstrazioniCaricate().size(), 3);
    f.Lista(lista)->addItems({"prima", "seconda"});
    f.Lista(lista)->setCurrentRow(1);
    const QString logCaricamento = f.Log()->toPlainText();

    f.Premi(pulsante);
    QCOMPARE(f.finti.errori, QStringList{"Range check error"});
    QCOMPARE(f.Righe(lista), (QStringList{"prima", "seconda"}));
    QCOMPARE(f.Log()->toPlainText(), logCaricamento);
}

void TestFinestraStatistiche::overflowDellaMedia()
{
    FinestraProva f;
    // Draw 3 holds 2147483647, the largest 32-bit value, so adding 1 to it overflows. Draws 1 and
    // 2 are already listed, 540 / 6 = 90.00 for the second, and draw 4 gets no line.
    QVERIFY(f.Avvia(Storico({{1, 2, 3, 4, 5, 6}, {90, 90, 90, 90, 90, 90}, {2147483647, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}})));
    f.finti.Svuota();
    QCOMPARE(f.finestra->EstrazioniCaricate().size(), 4);
    f.Lista("ListBox5")->addItem(QStringLiteral("vecchia riga"));
    const QString logCaricamento = f.Log()->toPlainText();

    f.Premi("Button7");
    QCOMPARE(f.finti.errori, QStringList{"Integer overflow"});
    QCOMPARE(f.Righe("ListBox5"), (QStringList{Media("Estrazione 1: Media = 3.50"), Media("Estrazione 2: Media = 90.00")}));
    // On the overflow the memo keeps the loader's log instead of echoing the partial list.
    QCOMPARE(f.Log()->toPlainText(), logCaricamento);
}

void TestFinestraStatistiche::sceltaDellaRiga()
{
    FinestraProva f;
    // Two draws that share 1 to 5. Row 1 of ListBox1 is the 2 at frequency 2, and the pair (1, 2)
    // also has frequency 2.
    QVERIFY(f.Avvia(Storico({{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}})));
    f.finti.Svuota();
    // The tab is shown so the lists have a real size and visualRect gives points that can be
    // clicked.
    QVERIFY(f.Mostra(f.Controllo<QWidget>("TabSheet3")));
    f.Premi("Button3");
    f.Premi("Button8");

    TListBox *listBox1 = f.Lista("ListBox1");
    Clicca(listBox1, listBox1->visualRect(listBox1->model()->index(1, 0)).center());
    QCOMPARE(f.Edit("Edit1")->text(), QStringLiteral("Numero 2 - Frequenza 2"));

    TListBox *listBox6 = f.Lista("ListBox6");
    Clicca(listBox6, listBox6->visualRect(listBox6->model()->index(0, 0)).center());
    QCOMPARE(f.Edit("Edit1")->text(), QStringLiteral("Coppia (1, 2) - Frequenza 2"));

    // The keyboard moves the pick too.
    listBox6->setFocus();
    QTest::keyClick(listBox6, Qt::Key_Down);
    QCOMPARE(f.Edit("Edit1")->text(), QStringLiteral("Coppia (1, 3) - Frequenza 2"));
    QCOMPARE(f.finti.errori, QStringList());
}

void TestFinestraStatistiche::clickSenzaRigaSelezionata_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("pulsante");

    // Each row names a list and, when not empty, a button that fills it first.
    QTest::newRow("lista vuota") << "ListBox6" << QString();
    QTest::newRow("area vuota sotto le righe") << "ListBox1" << "Button3";
    QTest::newRow("lista delle giocate vuota") << "ListBox7" << QString();
}

void TestFinestraStatistiche::clickSenzaRigaSelezionata()
{
    QFETCH(QString, lista);
    QFETCH(QString, pulsante);

    // Two report lines leave most of ListBox1 empty.
    FinestraProva f;
    // A single draw gives two lines in ListBox1, so the bottom of its viewport lies below every
    // row.
    QVERIFY(f.Avvia(Storico({{1, 1, 1, 1, 1, 2}})));
    f.finti.Svuota();
    QVERIFY(f.Mostra(f.Controllo<QWidget>("TabSheet3")));
    if (!pulsante.isEmpty())
        f.Premi(pulsante);
    f.Edit("Edit1")->setText(QStringLiteral("testo di prima"));

    TListBox *l = f.Lista(lista);
    const QRect area = l->viewport()->rect();
    // Two pixels above the bottom edge, inside the viewport but past the last row. Edit1 must keep
    // its earlier text.
    Clicca(l, QPoint(area.center().x(), area.bottom() - 2));
    QCOMPARE(f.finti.errori, QStringList());
    QCOMPARE(f.finti.messaggi, QStringList());
    QCOMPARE(f.Edit("Edit1")->text(), QStringLiteral("testo di prima"));
}

GRANSORTE_TEST_FINESTRA(TestFinestraStatistiche)
#include "tst_finestrastatistiche.moc"
