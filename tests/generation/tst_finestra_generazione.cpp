// SPDX-License-Identifier: GPL-3.0-or-later
// The generators as the user drives them: the window's controls, clicked.
#include "app/principale/listbox.h"
#include "app/principale/principale.h"
#include "common/finestraprova.h"
#include "common/storicoprova.h"
#include "generation/casuale.h"
#include "generation/tabelle.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// The six draws the exact expectations below are worked out on.
QByteArray StoricoPiccolo()
{
    // The first six fields after the date are the drawn numbers. In these six draws, 12, 33 and 67
    // each come out three times and 88 twice, which is what the table checks below rest on.
    return RigaIntestazione +
           "15/03/2025;5;12;33;41;67;88;20;7;32\r\n"
           "18/03/2025;3;12;45;50;67;90;21;8;33\r\n"
           "20/03/2025;7;18;33;52;71;84;22;9;34\r\n"
           "22/03/2025;1;12;29;41;60;88;23;10;35\r\n"
           "25/03/2025;10;22;35;47;59;80;24;11;36\r\n"
           "27/03/2025;2;14;33;44;67;89;25;12;37\r\n";
}

// This path is relative to the window's working folder. The quick generator writes one ticket per
// line here with CR LF endings, as the ticket tests read back.
const QString FileBiglietti = QStringLiteral("ngenera/Gransorte_Estrazione_1.txt");

// The memo's lines; a line break after the last line adds no line.
// Either kind of memo.
template<class Memo>
QStringList RigheMemo(const Memo *memo)
{
    // Removing CR first makes CR LF and LF memos split alike.
    QString testo = memo->toPlainText();
    testo.remove(QLatin1Char('\r'));
    QStringList righe = testo.split(QLatin1Char('\n'));
    // Splitting "a\nb\n" gives "a", "b", "" and this drops the "". An empty memo gives one empty
    // string, so it yields an empty list.
    if (righe.constLast().isEmpty())
        righe.removeLast();
    return righe;
}

// A real mouse click on a line of a list, on its own tab.
[[nodiscard]] bool ClicRiga(FinestraProva &banco, const QString &nomeLista, int riga)
{
    TListBox *lista = banco.Lista(nomeLista);
    // The list may sit on a tab that is not shown; a hidden row has no geometry to click.
    if (!banco.Mostra(lista))
        return false;
    const QRect area = lista->visualRect(lista->model()->index(riga, 0));
    // An empty rectangle means the row is out of range or not laid out; returning false lets the
    // caller's QVERIFY fail instead of clicking nothing.
    if (area.isEmpty())
        return false;
    // The click goes to the viewport at the row's centre in viewport coordinates, so selection and
    // the click handler run as they would for a user.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, area.center());
    return true;
}

QList<qint32> NumeriFinali(const QString &riga)
{
    const QString prefisso = QStringLiteral("Numeri finali selezionati: ");
    // Any other line gives an empty list, so a later size check of 6 fails instead of reading
    // garbage.
    if (!riga.startsWith(prefisso))
        return {};
    QList<qint32> numeri;
    // "1, 9, 12" gives 1, 9, 12; a piece that is not a number becomes 0 through toInt.
    for (const QString &testo : riga.mid(prefisso.size()).split(QStringLiteral(", ")))
        numeri.append(testo.toInt());
    return numeri;
}

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake.
class TestFinestraGenerazione : public QObject
{
    Q_OBJECT

private slots:
    // Start-up
    void avvioRiempieTabelle();
    void avvioConNumeroFuoriIntervallo();

    // Simulator
    void clicStrategia_data();
    void clicStrategia();
    void simulaEsatto();
    void simulaEtichetta_data();
    void simulaEtichetta();
    void simulaNumeroGiocate_data();
    void simulaNumeroGiocate();
    void simulaPosizioneRegistroEdEco();
    void simulaPoolPiccolo();
    void simulaPoolPiccoloDopoEco();
    void simulaSenzaSelezione();

    // Combined generator and chart
    void irrazionaleAccodaAlRegistro();
    void graficoSeiBarreOrdinate();
    void graficoSenzaSerie();

    // Quick generator and ticket file
    void bigliettiNumerazioneECancella();
    void bigliettiRilettiAlProssimoAvvio();
    void cancellaSenzaCartella();
    void generaConCartellaImpossibile();
    void stampaSenzaBiglietti_data();
    void stampaSenzaBiglietti();
};

void TestFinestraGenerazione::avvioRiempieTabelle()
{
    FinestraProva banco;
    QVERIFY(banco.Avvia(StoricoPiccolo()));
    // The expectations come from CalcolaTabelle on the same loaded draws, so start-up must have
    // built every table from exactly those six draws.
    const TabelleGeneratore attese = CalcolaTabelle(banco.finestra->EstrazioniCaricate());
    const TabelleGeneratore &t = banco.finestra->Tabelle();
    QCOMPARE(banco.finestra->EstrazioniCaricate().size(), 6);
    QCOMPARE(t.FrequenteIndex, attese.FrequenteIndex);
    QCOMPARE(t.Frequenti, attese.Frequenti);
    QCOMPARE(t.RitardatarioIndex, attese.RitardatarioIndex);
    QCOMPARE(t.Ritardatari, attese.Ritardatari);
    QCOMPARE(t.ContatoriPosizione, attese.ContatoriPosizione);
    QCOMPARE(t.NumeriPerPosizione, attese.NumeriPerPosizione);
    // These two literal values pin the results, so a change inside CalcolaTabelle also fails here
    // and not only a change in start-up.
    QCOMPARE(t.FrequenteIndex, 28);
    QCOMPARE(t.ContatoriPosizione[6], 6);
}

void TestFinestraGenerazione::avvioConNumeroFuoriIntervallo()
{
    // The loader accepts 0 and 95; start-up must still reach the strategy list.
    FinestraProva banco;
    // The fifth and sixth numbers are 95 and 0, and the loader accepts both.
    QVERIFY(banco.Avvia(RigaIntestazione + "15/03/2025;5;12;33;41;95;0;20;7;32\r\n"));
    QCOMPARE(banco.finti.errori, QStringList{});
    // Six entries means the strategy list was still filled after the odd numbers.
    QCOMPARE(banco.Lista("ListBox8")->count(), 6);
    QCOMPARE(banco.finestra->Tabelle().FrequenteIndex, 4);

    // The simulator reports the bad number when run.
    RandSeed = 1;
    banco.Pulsante("ButtonSimula")->click();
    QCOMPARE(banco.finti.errori, QStringList{"Range check error"});
    // The failed run adds no play.
    QCOMPARE(banco.Lista("ListBox7")->count(), 0);
}

// There is one row per entry of the strategy list, in list order.
void TestFinestraGenerazione::clicStrategia_data()
{
    QTest::addColumn<int>("riga");
    QTest::addColumn<QString>("etichetta");
    QTest::newRow("0") << 0 << "Strategia: Numeri più frequenti - Considera i numeri che sono stati estratti più spesso.";
    QTest::newRow("1") << 1 << "Strategia: Numeri casuali - I numeri vengono scelti in modo casuale.";
    QTest::newRow("2") << 2 << "Strategia: Numeri ritardatari - I numeri che non sono stati estratti da più tempo sono preferiti.";
    QTest::newRow("3") << 3 << "Strategia: Numeri per posizione - I numeri vengono scelti per posizione basandosi sulle ultime estrazioni.";
    // Clicking this row gives text ending in two dots, while running the simulator with it sets
    // one dot, as simulaEtichetta expects.
    QTest::newRow("4") << 4 << "Strategia: Equilibrio Pari/Dispari - Genera 3 numeri pari e 3 dispari..";
    QTest::newRow("5") << 5 << "Strategia: Generazione irrazionale - I numeri vengono generati in modo imprevedibile, senza seguire alcuna logica probabilistica.";
}

void TestFinestraGenerazione::clicStrategia()
{
    QFETCH(int, riga);
    QFETCH(QString, etichetta);
    FinestraProva banco;
    QVERIFY(banco.Avvia(StoricoPiccolo()));
    // A real click, not SelezionaSenzaClick, so the label is set by the same handler a user
    // triggers.
    QVERIFY(ClicRiga(banco, "ListBox8", riga));
    QCOMPARE(banco.Lista("ListBox8")->IndiceSelezionato(), riga);
    QCOMPARE(banco.Controllo<QLabel>("LabelInfo")->text(), etichetta);
}

void TestFinestraGenerazione::simulaEsatto()
{
    FinestraProva banco;
    QVERIFY(banco.Avvia(StoricoPiccolo()));
    // Row 1 is the random strategy; selecting without the click leaves the label untouched.
    banco.Lista("ListBox8")->SelezionaSenzaClick(1);
    banco.Controllo<QLineEdit>("EditNumeroGiocate")->setText(QStringLiteral("2"));
    // With seed 12345 and two plays, the numbers below are exact; any change to the random
    // sequence or how it is consumed shows here.
    RandSeed = 12345;
    banco.Pulsante("ButtonSimula")->click();
    const QStringList attese{"Giocata 1: 8,27,31,35,50,58", "Giocata 2: 3,8,29,40,84,88"};
    QCOMPARE(banco.Righe("ListBox7"), attese);
    // The log memo holds exactly the same lines as the list.
    QCOMPARE(RigheMemo(banco.Log()), attese);

    // A second click replaces the lines and numbers from 1 again.
    banco.Pulsante("ButtonSimula")->click();
    // Two lines and not four, so the list is cleared before each run.
    QCOMPARE(banco.Lista("ListBox7")->count(), 2);
    QVERIFY(banco.Lista("ListBox7")->Riga(0).startsWith(QStringLiteral("Giocata 1: ")));
    // A valid run shows no message box.
    QCOMPARE(banco.finti.messaggi, QStringList{});
}

void TestFinestraGenerazione::simulaEtichetta_data()
{
    QTest::addColumn<int>("strategia");
    QTest::addColumn<QString>("etichetta");
    QTest::newRow("pari/dispari, un punto") << 4 << "Strategia: Equilibrio Pari/Dispari - Genera 3 numeri pari e 3 dispari.";
    QTest::newRow("irrazionale, invariata") << 5 << "prima";
    QTest::newRow("ritardatari") << 2 << "Strategia: Numeri ritardatari - I numeri che non sono stati estratti da più tempo sono preferiti.";
}

void TestFinestraGenerazione::simulaEtichetta()
{
    QFETCH(int, strategia);
    QFETCH(QString, etichetta);
    FinestraProva banco;
    QVERIFY(banco.Avvia(StoricoPiccolo()));
    // Setting "prima" first shows whether the run writes the label: row 5 leaves it as is.
    banco.Controllo<QLabel>("LabelInfo")->setText(QStringLiteral("prima"));
    banco.Lista("ListBox8")->SelezionaSenzaClick(strategia);
    banco.Pulsante("ButtonSimula")->click();
    QCOMPARE(banco.Controllo<QLabel>("LabelInfo")->text(), etichetta);
    // The edit's starting text gives three plays.
    QCOMPARE(banco.Lista("ListBox7")->count(), 3);
}

void TestFinestraGenerazione::simulaNumeroGiocate_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("righe");
    QTest::addColumn<bool>("messaggio");
    // An empty edit gives ten plays, 99 gives 99, and zero or a negative count is refused with a
    // message; -1 is never read, because those rows take the message branch.
    QTest::newRow("vuoto") << "" << 10 << false;
    QTest::newRow("99") << "99" << 99 << false;
    QTest::newRow("zero") << "0" << -1 << true;
    QTest::newRow("negativo") << "-5" << -1 << true;
}

void TestFinestraGenerazione::simulaNumeroGiocate()
{
    QFETCH(QString, testo);
    QFETCH(int, righe);
    QFETCH(bool, messaggio);
    FinestraProva banco;
    QVERIFY(banco.Avvia(StoricoPiccolo()));
    TListBox *ListBox7 = banco.Lista("ListBox7");
    // A line put in beforehand shows that a valid run replaces the list and a refused one keeps
    // it.
    ListBox7->addItem(QStringLiteral("riga di prima"));
    const QString logPrima = banco.Log()->toPlainText();
    banco.Controllo<QLineEdit>("EditNumeroGiocate")->setText(testo);
    banco.Pulsante("ButtonSimula")->click();
    if (messaggio) {
        QCOMPARE(banco.finti.messaggi, QStringList{"Il numero di giocate deve essere almeno 1."});
        QCOMPARE(ListBox7->Righe(), QStringList{"riga di prima"});
        // A refused count also leaves the log memo exactly as it was.
        QCOMPARE(banco.Log()->toPlainText(), logPrima);
    } else {
        QCOMPARE(banco.finti.messaggi, QStringList{});
        QCOMPARE(ListBox7->count(), righe);
        // The text before the colon of the last line is "Giocata N", so numbering runs from 1 up
        // to exactly the count.
        QCOMPARE(ListBox7->Riga(righe - 1).section(QLatin1Char(':'), 0, 0),
                 QStringLiteral("Giocata %1").arg(righe));
    }
}

void TestFinestraGenerazione::simulaPosizioneRegistroEdEco()
{
    // With one draw, every play is that draw sorted, and the log gives way to the echo.
    FinestraProva banco;
    // With one draw, each position offers a single number, so every play is forced.
    QVERIFY(banco.Avvia(RigaIntestazione + "15/03/2025;45;3;78;12;90;33;20;7;32\r\n"));
    banco.Lista("ListBox8")->SelezionaSenzaClick(3);
    banco.Pulsante("ButtonSimula")->click();
    const QStringList attese{"Giocata 1: 3,12,33,45,78,90", "Giocata 2: 3,12,33,45,78,90",
                             "Giocata 3: 3,12,33,45,78,90"};
    QCOMPARE(banco.Righe("ListBox7"), attese);
    // The memo holds only the plays; nothing from start-up is left above them.
    QCOMPARE(RigheMemo(banco.Log()), attese);
}

void TestFinestraGenerazione::simulaPoolPiccolo()
{
    // Position 2 offers only 5: the third play cannot be completed.
    FinestraProva banco;
    // Position 1 offers 5 and 6, position 2 offers only 5, and the later positions offer two
    // numbers each.
    QVERIFY(banco.Avvia(RigaIntestazione + "15/03/2025;5;5;7;8;9;10;20;7;32\r\n"
                                           "18/03/2025;6;5;17;18;19;20;21;8;33\r\n"));
    MemoRighe *MemoLog = banco.Log();
    const QStringList logPrima = RigheMemo(MemoLog);
    banco.Lista("ListBox8")->SelezionaSenzaClick(3);
    banco.Controllo<QLineEdit>("EditNumeroGiocate")->setText(QStringLiteral("5"));
    // Seed 16, with five plays asked, gives two complete plays before the third gets stuck at
    // position 2.
    RandSeed = 16;
    banco.Pulsante("ButtonSimula")->click();

    QCOMPARE(banco.Righe("ListBox7"), (QStringList{"Giocata 1: 5,6,7,8,10,19", "Giocata 2: 5,6,7,9,10,18"}));
    // The message names the position and the play that could not be completed.
    QCOMPARE(banco.finti.messaggi,
             QStringList{"Numeri per posizione insufficienti: per la posizione 2 della giocata 3 le estrazioni "
                         "recenti offrono solo numeri già scelti."});
    // No echo: the memo keeps what it had, followed by the log of the run.
    const QStringList log = RigheMemo(MemoLog);
    QCOMPARE(log.mid(0, logPrima.size()), logPrima);
    // The run appends exactly 40 log lines, so a change in how much the run logs fails here.
    QCOMPARE(log.size(), logPrima.size() + 40);
    // The run's log starts directly after the old contents and ends at position 2, where it
    // stopped.
    QCOMPARE(log.at(logPrima.size()), QStringLiteral("Posizione 1 - ContatoriPosizione: 2"));
    QCOMPARE(log.constLast(), QStringLiteral("Posizione 2 - ContatoriPosizione: 2"));

}

void TestFinestraGenerazione::simulaPoolPiccoloDopoEco()
{
    // The echo ends with a line break; the run's log follows it directly.
    FinestraProva banco;
    QVERIFY(banco.Avvia(RigaIntestazione + "15/03/2025;5;5;7;8;9;10;20;7;32\r\n"
                                           "18/03/2025;6;5;17;18;19;20;21;8;33\r\n"));
    MemoRighe *MemoLog = banco.Log();
    // Button5 fills the memo with the echo, which ends with a line break.
    banco.Pulsante("Button5")->click();
    const QString eco = MemoLog->toPlainText();
    QVERIFY(eco.endsWith(u'\n'));
    banco.Lista("ListBox8")->SelezionaSenzaClick(3);
    banco.Controllo<QLineEdit>("EditNumeroGiocate")->setText(QStringLiteral("5"));
    RandSeed = 16;
    banco.Pulsante("ButtonSimula")->click();

    const QString testo = MemoLog->toPlainText();
    // The run's first log line follows the echo with no blank line in between.
    QVERIFY(testo.startsWith(eco + QStringLiteral("Posizione 1 - ContatoriPosizione: 2\n")));
    // No blank line anywhere means no extra break is added after the echo.
    QVERIFY(!testo.contains(QStringLiteral("\n\n")));
    QVERIFY(testo.endsWith(QStringLiteral("Posizione 2 - ContatoriPosizione: 2")));
}

void TestFinestraGenerazione::simulaSenzaSelezione()
{
    FinestraProva banco;
    QVERIFY(banco.Avvia(StoricoPiccolo()));
    TListBox *ListBox8 = banco.Lista("ListBox8");
    // Both the current row and the selection are cleared so that the index reads -1, as checked
    // next.
    ListBox8->setCurrentRow(-1);
    ListBox8->clearSelection();
    QCOMPARE(ListBox8->IndiceSelezionato(), -1);
    banco.Controllo<QLabel>("LabelInfo")->setText(QString());
    RandSeed = 12345;
    banco.Pulsante("ButtonSimula")->click();
    // With nothing selected, the run falls back to the most-frequent strategy and sets its label.
    QCOMPARE(banco.Controllo<QLabel>("LabelInfo")->text(),
             QStringLiteral("Strategia: Numeri più frequenti - Considera i numeri che sono stati estratti più spesso."));
    // Only the first two plays are pinned; with seed 12345 they differ from the random strategy's
    // plays in simulaEsatto.
    QCOMPARE(banco.Righe("ListBox7").mid(0, 2),
             (QStringList{"Giocata 1: 3,18,22,29,45,50", "Giocata 2: 1,3,18,35,88,90"}));
}

void TestFinestraGenerazione::irrazionaleAccodaAlRegistro()
{
    FinestraProva banco;
    QVERIFY(banco.Avvia(StoricoPiccolo()));
    QPlainTextEdit *memo = banco.Memo("MemoIrrazionale");
    // Seed 44 fixes every choice in the trace below, including the duplicate 33 that is skipped.
    RandSeed = 44;
    banco.Pulsante("BtnIrr")->click();
    const QStringList primo{"Posizione scelta: 12", "Posizione scelta: 33", "Frequenti scelto: 33",
                            "Duplicato evitato: 33", "Ritardatari scelto: 30", "Pari/Dispari scelto: 43",
                            "Numeri finali selezionati: 1, 9, 12, 30, 33, 43"};
    QCOMPARE(RigheMemo(memo), primo);

    banco.Pulsante("BtnIrr")->click();
    const QStringList dopo = RigheMemo(memo);
    // A second click appends: the first run's lines stay unchanged at the top.
    QCOMPARE(dopo.mid(0, primo.size()), primo);
    QVERIFY(dopo.size() > primo.size());
    // The second run ends with its own line of six final numbers.
    QCOMPARE(NumeriFinali(dopo.constLast()).size(), 6);
}

void TestFinestraGenerazione::graficoSeiBarreOrdinate()
{
    FinestraProva banco;
    QVERIFY(banco.Avvia(StoricoPiccolo()));
    QPlainTextEdit *memo = banco.Memo("MemoIrrazionale");
    auto *Chart1 = banco.Controllo<QChartView>("Chart1");
    // Two clicks: the second proves the chart is replaced and not added to, and the memo gains
    // exactly one line per click.
    for (int clic = 1; clic <= 2; ++clic) {
        banco.Pulsante("Button12")->click();
        const QStringList righe = RigheMemo(memo);
        QCOMPARE(righe.size(), clic); // one line per click
        const QList<qint32> numeri = NumeriFinali(righe.constLast());
        QCOMPARE(numeri.size(), 6);

        QCOMPARE(Chart1->chart()->series().size(), 1);
        auto *serie = qobject_cast<QBarSeries *>(Chart1->chart()->series().constFirst());
        QVERIFY(serie);
        // The series keeps the name "Series2"; code that looks the series up by name relies on it.
        QCOMPARE(serie->objectName(), QStringLiteral("Series2"));
        QCOMPARE(serie->barSets().size(), 1); // the second click replaced the bars
        const QBarSet *barre = serie->barSets().constFirst();
        QCOMPARE(barre->count(), 6);
        QStringList attese;
        for (int i = 0; i < 6; ++i) {
            // Bar i has the value of the i-th final number, in the order the memo line lists them.
            QCOMPARE(barre->at(i), double(numeri.at(i)));
            attese.append(QString::number(numeri.at(i)));
        }
        QBarCategoryAxis *categorie = nullptr;
        for (QAbstractAxis *asse : serie->attachedAxes())
            if (auto *c = qobject_cast<QBarCategoryAxis *>(asse))
                categorie = c;
        QVERIFY(categorie);
        // The category labels are the same numbers as text, in the same order.
        QCOMPARE(categorie->categories(), attese);
    }
    QCOMPARE(banco.finti.messaggi, QStringList{});
}

void TestFinestraGenerazione::graficoSenzaSerie()
{
    FinestraProva banco;
    QVERIFY(banco.Avvia(StoricoPiccolo()));
    QChart *grafico = banco.Controllo<QChartView>("Chart1")->chart();
    // With every series removed, the button must report the error instead of drawing.
    grafico->removeAllSeries();
    banco.Pulsante("Button12")->click();
    QCOMPARE(banco.finti.messaggi, QStringList{"Errore: Nessuna serie nel grafico!"});
    // The memo stays empty, so nothing is logged when the chart check fails.
    QCOMPARE(banco.Memo("MemoIrrazionale")->toPlainText(), QString());
}

void TestFinestraGenerazione::bigliettiNumerazioneECancella()
{
    FinestraProva banco;
    QVERIFY(banco.Avvia(StoricoPiccolo()));
    TListBox *lst = banco.Lista("lstEstrazioni");
    QPushButton *genera = banco.Pulsante("btnGenera");
    genera->click();
    genera->click();
    // Each click adds one ticket, numbered from 1 in this session.
    QCOMPARE(lst->count(), 2);
    QVERIFY(lst->Riga(0).startsWith(QStringLiteral("Estrazione 1: ")));
    QVERIFY(lst->Riga(1).startsWith(QStringLiteral("Estrazione 2: ")));

    // The edits show the last play in draw order, as its line does.
    QStringList edits;
    for (int i = 1; i <= 6; ++i)
        edits.append(banco.Controllo<QLineEdit>(qPrintable(QStringLiteral("E%1").arg(i)))->text());
    // The six edits, joined by spaces, rebuild the second ticket's line, so they show the last
    // play in the same order.
    QCOMPARE(QStringLiteral("Estrazione 2: ") + edits.join(QLatin1Char(' ')), lst->Riga(1));
    QSet<QString> distinti(edits.begin(), edits.end());
    // The six numbers are distinct and each lies from 1 to 90.
    QCOMPARE(distinti.size(), 6);
    for (const QString &e : edits)
        QVERIFY(e.toInt() >= 1 && e.toInt() <= 90);

    // The file holds each listed line with CR LF, in Latin-1, and nothing else.
    QCOMPARE(banco.cartella.leggi(FileBiglietti),
             (lst->Riga(0) + "\r\n" + lst->Riga(1) + "\r\n").toLatin1());

    // Button1 empties the list and the file, but leaves the edits showing the last play.
    banco.Pulsante("Button1")->click();
    QCOMPARE(lst->count(), 0);
    QCOMPARE(banco.cartella.leggi(FileBiglietti), QByteArray());
    QCOMPARE(banco.Controllo<QLineEdit>("E6")->text(), edits.constLast());

    genera->click();
    QCOMPARE(lst->count(), 1);
    // Numbering goes on from 3: emptying the list does not reset the counter.
    QVERIFY(lst->Riga(0).startsWith(QStringLiteral("Estrazione 3: ")));
    QCOMPARE(banco.cartella.leggi(FileBiglietti), (lst->Riga(0) + "\r\n").toLatin1());
    QCOMPARE(banco.finti.errori, QStringList{});
}

void TestFinestraGenerazione::bigliettiRilettiAlProssimoAvvio()
{
    FinestraProva banco;
    QVERIFY(banco.Avvia(StoricoPiccolo()));
    banco.Pulsante("btnGenera")->click();
    banco.Pulsante("btnGenera")->click();
    const QStringList scritte = banco.Righe("lstEstrazioni");

    // The next start in the same folder reads them back and numbers from 1 again.
    QVERIFY(banco.Avvia());
    TListBox *lst = banco.Lista("lstEstrazioni");
    QCOMPARE(lst->Righe(), scritte);
    banco.Pulsante("btnGenera")->click();
    QCOMPARE(lst->count(), 3);
    // The new window numbers from 1 again, even though old tickets 1 and 2 are already listed.
    QVERIFY(lst->Riga(2).startsWith(QStringLiteral("Estrazione 1: ")));
    // The new ticket is appended after the old lines; the file is not rewritten from the list.
    QCOMPARE(banco.cartella.leggi(FileBiglietti),
             (scritte.join(QStringLiteral("\r\n")) + "\r\n" + lst->Riga(2) + "\r\n").toLatin1());
}

void TestFinestraGenerazione::cancellaSenzaCartella()
{
    FinestraProva banco;
    QVERIFY(banco.Avvia(StoricoPiccolo()));
    // A line is added by hand, so the list has something to clear while no ticket folder exists.
    banco.Lista("lstEstrazioni")->addItem(QStringLiteral("Estrazione 1: 1 2 3 4 5 6"));
    banco.Pulsante("Button1")->click();
    // Nothing to delete: the list empties, nothing is said or created.
    QCOMPARE(banco.finti.errori, QStringList());
    QCOMPARE(banco.finti.messaggi, QStringList());
    QCOMPARE(banco.Lista("lstEstrazioni")->count(), 0);
    // Clearing does not create the folder.
    QVERIFY(!QFileInfo::exists(banco.cartella.percorso(QStringLiteral("ngenera"))));

    // With an empty folder present, clearing still creates no ticket file.
    QVERIFY(QDir::current().mkdir(QStringLiteral("ngenera")));
    banco.Pulsante("Button1")->click();
    QCOMPARE(banco.finti.errori, QStringList());
    QVERIFY(!QFileInfo::exists(banco.cartella.percorso(FileBiglietti)));
}

void TestFinestraGenerazione::generaConCartellaImpossibile()
{
    // A plain file named like the folder: the folder cannot be made.
    FinestraProva banco;
    QVERIFY(banco.Avvia(StoricoPiccolo()));
    // A plain file named ngenera is written where the folder should be made.
    QVERIFY(banco.cartella.scrivi(QStringLiteral("ngenera"), "non una cartella"));
    banco.Pulsante("btnGenera")->click();
    // The failure is reported as an error, and no ticket is listed.
    QCOMPARE(banco.finti.errori, QStringList{"Invalid filename"});
    QCOMPARE(banco.Lista("lstEstrazioni")->count(), 0);
    // The play is still drawn and shown in the edits before the save fails.
    QCOMPARE(banco.finestra->EstrazioneCount(), 1);
    QVERIFY(!banco.Controllo<QLineEdit>("E1")->text().isEmpty());
}

void TestFinestraGenerazione::stampaSenzaBiglietti_data()
{
    QTest::addColumn<bool>("fileEsiste");
    QTest::addColumn<QString>("messaggio");
    // Each case gives a message naming the file: missing in one, empty in the other.
    QTest::newRow("nessun file") << false
                                 << "Nessun biglietto da stampare: il file ngenera/Gransorte_Estrazione_1.txt non esiste.";
    QTest::newRow("file vuoto") << true
                                << "Nessun biglietto da stampare: il file ngenera/Gransorte_Estrazione_1.txt è vuoto.";
}

void TestFinestraGenerazione::stampaSenzaBiglietti()
{
    QFETCH(bool, fileEsiste);
    QFETCH(QString, messaggio);
    FinestraProva banco;
    QVERIFY(banco.Avvia(StoricoPiccolo()));
    // An empty ticket file is created only for the second row.
    if (fileEsiste)
        QVERIFY(banco.cartella.scrivi(FileBiglietti, QByteArray()));
    banco.Pulsante("Button2")->click();
    QCOMPARE(banco.finti.messaggi, QStringList{messaggio});
    // Neither case is reported as an error.
    QCOMPARE(banco.finti.errori, QStringList{});
}

GRANSORTE_TEST_FINESTRA(TestFinestraGenerazione)
#include "tst_finestra_generazione.moc"
