// SPDX-License-Identifier: GPL-3.0-or-later
// The two "Verifica" windows, driven as a user would, with the dialogs answered by a fake.
#include "app/strumenti/campodata.h"
#include "common/controlliprova.h"
#include "common/cartellatemporanea.h"
#include "app/gestorebiglietti.h"
#include "app/strumenti/finestraverificabiglietti.h"
#include "app/strumenti/finestraverificastrategie.h"
#include "app/modelli/modellotabella.h"
#include "core/esporta.h"
#include "app/gestorestorico.h"
#include "common/dialoghifinti.h"
#include "common/finestraprova.h"
#include "generation/casuale.h"
#include "common/storicoprova.h"
#include "storicoequo.h"
#include "verification/tabelle.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCategoryAxis>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <random>

#include <sys/stat.h>

namespace {

// Three dated draws, numbered 148 to 150. In `Estrazione`, the value after the numbers is the
// Jolly and the next is the SuperStar, as the exported line "J 20  SS 7" shows. The latest draw,
// 15/12/2026, is the one picked by date by default.
TEstrazioni TreEstrazioni()
{
    return {Datata(Estrazione({1, 2, 3, 4, 5, 6}, 7, 9), QDate(2026, 12, 10), 148),
            Datata(Estrazione({10, 20, 30, 40, 50, 60}, 70, 8), QDate(2026, 12, 12), 149),
            Datata(Estrazione({5, 12, 33, 41, 67, 88}, 20, 7), QDate(2026, 12, 15), 150)};
}

} // namespace

class TestFinestreVerifica : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void bigliettiUltimaEstrazione();
    void bigliettiPerConcorsoEPeriodo();
    void bigliettiGeneratiEFile();
    void bigliettiFileRifiutato_data();
    void bigliettiFileRifiutato();
    void bigliettiEsporta();
    void bigliettiInSottofondoComeSubito();
    void bigliettiAnnulla_data();
    void bigliettiAnnulla();
    void bigliettiCosto();
    void bigliettiOrdineDelTab();
    void campoData_data();
    void campoData();
    void potenzaDiDieci_data();
    void potenzaDiDieci();

    void strategieCompleta();
    void strategieAnnulla();
    void strategieChiusuraAnnulla();
    void dalMenu();

private:
    // Holds the redirected settings and every file the tests write. It lives for the whole run.
    QTemporaryDir m_cartella;
    // The fake dialogs shared by every window in these tests. `messaggi` records what was shown,
    // and `fileScelti` and `nomiFile` supply the paths the dialogs would return. Tests call
    // `Svuota` before checking messages, because earlier tests leave theirs behind.
    DialoghiFinti m_dialoghi;
};

void TestFinestreVerifica::initTestCase()
{
    // The folder must exist before settings are pointed at it.
    QVERIFY(m_cartella.isValid());
    // Window sizes go to a private settings folder, not the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_cartella.path());
}

void TestFinestreVerifica::bigliettiUltimaEstrazione()
{
    GestoreStorico storico;
    storico.Imposta(TreEstrazioni());
    FinestraVerificaBiglietti finestra(&storico, {}, &m_dialoghi);
    Figlio<QPlainTextEdit>(finestra, "EditGiocate")
        ->setPlainText(QStringLiteral("5 12 33 41 67 20 SS 7\n1 2 3\n5 12 1 2 3 4\n"));
    QVERIFY(Figlio<QRadioButton>(finestra, "RadioData")->isChecked());
    Figlio<QPushButton>(finestra, "ButtonVerifica")->click();

    const auto *risultati = Figlio<QTableView>(finestra, "TabellaRiscontri");
    // While this object lives, it checks the results model for consistency and reports any breach
    // through QtTest.
    QAbstractItemModelTester controllo(risultati->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(risultati->model()->rowCount(), 2);
    QCOMPARE(Cella(risultati, 0, ColonneRiscontri::Data), "15/12/2026");
    QCOMPARE(Cella(risultati, 0, ColonneRiscontri::Categoria), "punti 5+1");
    QCOMPARE(Cella(risultati, 0, ColonneRiscontri::Superstar), "sì");
    QCOMPARE(Cella(risultati, 1, ColonneRiscontri::Indovinati), "5 12");
    QCOMPARE(Cella(risultati, 1, ColonneRiscontri::Riga), "3");
    const auto *scartate = Figlio<QTableView>(finestra, "TabellaScartate");
    QCOMPARE(scartate->model()->rowCount(), 1);
    QCOMPARE(Cella(scartate, 0, ColonneScartate::Motivo), "servono sei numeri, ce ne sono 3");
    QCOMPARE(Figlio<QLabel>(finestra, "LabelEsito")->text(),
             "2 giocate verificate, 1 riga scartata (vedere \"Righe scartate\") contro l'estrazione del "
             "15/12/2026, concorso 150: 2 vincite, 1 SuperStar indovinato.");
}

void TestFinestreVerifica::bigliettiPerConcorsoEPeriodo()
{
    GestoreStorico storico;
    storico.Imposta(TreEstrazioni());
    FinestraVerificaBiglietti finestra(&storico, {}, &m_dialoghi);
    Figlio<QPlainTextEdit>(finestra, "EditGiocate")->setPlainText(QStringLiteral("1 2 3 10 20 30"));
    Figlio<QRadioButton>(finestra, "RadioConcorso")->setChecked(true);
    // Draw 149 is 10..60 and the play hits 10, 20 and 30, giving "punti 3".
    Figlio<QSpinBox>(finestra, "EditConcorso")->setValue(149);
    Figlio<QPushButton>(finestra, "ButtonVerifica")->click();
    const auto *risultati = Figlio<QTableView>(finestra, "TabellaRiscontri");
    QCOMPARE(risultati->model()->rowCount(), 1);
    QCOMPARE(Cella(risultati, 0, ColonneRiscontri::Concorso), "149");
    QCOMPARE(Cella(risultati, 0, ColonneRiscontri::Categoria), "punti 3");

    // Changing the year makes the same number, 149, match no draw, so the table empties.
    Figlio<QSpinBox>(finestra, "EditAnno")->setValue(2025);
    Figlio<QPushButton>(finestra, "ButtonVerifica")->click();
    QCOMPARE(risultati->model()->rowCount(), 0);
    QVERIFY(Figlio<QLabel>(finestra, "LabelEsito")->text().endsWith("nessuna estrazione con questa data o questo concorso."));

    // The period is the whole history by default; its losing rows are hidden until asked for.
    Figlio<QRadioButton>(finestra, "RadioPeriodo")->setChecked(true);
    // Over the three draws, the play hits 1 2 3 in the first, 10 20 30 in the second and nothing
    // in the third. That gives two winning rows, or three once losses are shown. The totals row
    // then reads 3 checks and 2 at "punti 3".
    Figlio<QPushButton>(finestra, "ButtonVerifica")->click();
    QVERIFY(Figlio<QCheckBox>(finestra, "CheckSoloVincite")->isChecked());
    QCOMPARE(risultati->model()->rowCount(), 2);
    Figlio<QCheckBox>(finestra, "CheckSoloVincite")->setChecked(false);
    QCOMPARE(risultati->model()->rowCount(), 3);
    const auto *riepilogo = Figlio<QTableView>(finestra, "TabellaConteggi");
    QCOMPARE(riepilogo->model()->rowCount(), 2);
    QCOMPARE(Cella(riepilogo, 1, ColonneConteggi::Giocata), "Totale");
    QCOMPARE(Cella(riepilogo, 1, ColonneConteggi::Controlli), "3");
    QCOMPARE(Cella(riepilogo, 1, ColonneConteggi::PrimaCategoria + 1), "2"); // punti 3, twice
}

void TestFinestreVerifica::bigliettiGeneratiEFile()
{
    // The generated tickets file sits in the temporary folder, so nothing outside it is touched.
    GestoreBiglietti biglietti(m_cartella.filePath(QStringLiteral("ngenera/Gransorte_Estrazione_1.txt")), nullptr);
    GestoreStorico storico;
    storico.Imposta(TreEstrazioni());
    FinestraVerificaBiglietti finestra(&storico, &biglietti, &m_dialoghi);
    m_dialoghi.Svuota();
    Figlio<QPushButton>(finestra, "ButtonBiglietti")->click();
    QCOMPARE(m_dialoghi.messaggi, QStringList{"Non ci sono biglietti generati: usare \"Genera Numeri\"."});

    // Generated tickets are copied into the plays box by the button.
    biglietti.Accoda(QStringLiteral("Estrazione 1: 88 5 12 33 41 67"));
    biglietti.Accoda(QStringLiteral("Estrazione 2: 1 2 3 4 5 6"));
    Figlio<QPushButton>(finestra, "ButtonBiglietti")->click();
    // A file in ANSI with a SuperStar, chosen through the dialogs.
    const QString percorso = m_cartella.filePath(QStringLiteral("giocate.txt"));
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The single byte after "numeri" is not valid UTF-8. The expected text shows it read back as
    // à.
    file.write("7 8 9 10 11 12 SuperStar 7\r\nsei numeri \xE0 caso\r\n");
    file.close();
    m_dialoghi.fileScelti = {percorso};
    Figlio<QPushButton>(finestra, "ButtonFile")->click();
    // File lines are appended after the generated ones, each ending with a newline.
    QCOMPARE(Figlio<QPlainTextEdit>(finestra, "EditGiocate")->toPlainText(),
             "Estrazione 1: 88 5 12 33 41 67\nEstrazione 2: 1 2 3 4 5 6\n7 8 9 10 11 12 SuperStar 7\n"
             "sei numeri à caso\n");
    Figlio<QPushButton>(finestra, "ButtonVerifica")->click();
    // Three plays give three rows. "Estrazione 1: 88 5 12 33 41 67" is read past its prefix and
    // hits all six numbers of the last draw.
    QCOMPARE(Figlio<QTableView>(finestra, "TabellaRiscontri")->model()->rowCount(), 3);
    QCOMPARE(Cella(Figlio<QTableView>(finestra, "TabellaRiscontri"), 0, ColonneRiscontri::Categoria), "punti 6");
    QCOMPARE(Cella(Figlio<QTableView>(finestra, "TabellaScartate"), 0, ColonneScartate::Motivo),
             "«sei» non è un numero");
}

void TestFinestreVerifica::bigliettiFileRifiutato_data()
{
    // `tipo` is either a keyword that makes a file below or a path used as it stands.
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("motivo"); // after "Impossibile leggere il file PATH: "; whole when empty
    QTest::newRow("FIFO senza chi vi scriva") << "fifo" << "al suo posto c'è una FIFO";
    QTest::newRow("cartella") << "cartella" << "al suo posto c'è una cartella";
    QTest::newRow("dispositivo") << "/dev/zero" << "al suo posto c'è un dispositivo";
    // 349525 lines of 12 bytes make 4,194,300 bytes, and the five extra newlines bring it to
    // 4,194,305. That is one byte over 4 MiB, or 4,194,304.
    QTest::newRow("un byte oltre i 4 MiB") << "grande" << QString();
}

// "Aggiungi da file…" on what no list of plays is: told by name at once,
// the plays typed so far kept; a FIFO no longer holds the window in open().
void TestFinestreVerifica::bigliettiFileRifiutato()
{
    QFETCH(QString, tipo);
    QFETCH(QString, motivo);
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    QString percorso = cartella.filePath(QStringLiteral("giocate.txt"));
    // The FIFO is created with no writer on its other end.
    if (tipo == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(percorso).constData(), 0600), 0);
    else if (tipo == u"cartella")
        QVERIFY(QDir().mkdir(percorso));
    else if (tipo == u"grande")
        QVERIFY(Scrivi(percorso, QByteArray("1 2 3 4 5 6\n").repeated(349525) + "\n\n\n\n\n"));
    else
        percorso = tipo;

    GestoreStorico storico;
    storico.Imposta(TreEstrazioni());
    FinestraVerificaBiglietti finestra(&storico, {}, &m_dialoghi);
    Figlio<QPlainTextEdit>(finestra, "EditGiocate")->setPlainText(QStringLiteral("5 12 33 41 67 88"));
    m_dialoghi.Svuota();
    // Calls the loader directly with the path, skipping the file dialog.
    finestra.ApriFile(percorso);
    QCOMPARE(m_dialoghi.messaggi,
             QStringList{motivo.isEmpty()
                             ? "Il file " + percorso + " è troppo grande per essere un elenco di giocate: più di 4 MiB."
                             : "Impossibile leggere il file " + percorso + ": " + motivo});
    // The plays typed before the refused file stay exactly as they were.
    QCOMPARE(Figlio<QPlainTextEdit>(finestra, "EditGiocate")->toPlainText(), "5 12 33 41 67 88");
}

void TestFinestreVerifica::bigliettiEsporta()
{
    GestoreStorico storico;
    storico.Imposta(TreEstrazioni());
    FinestraVerificaBiglietti finestra(&storico, {}, &m_dialoghi);
    Figlio<QPlainTextEdit>(finestra, "EditGiocate")->setPlainText(QStringLiteral("5 12 33 41 67 20 SS 7"));
    Figlio<QPushButton>(finestra, "ButtonVerifica")->click();
    // The fake save dialog returns this path.
    const QString percorso = m_cartella.filePath(QStringLiteral("riscontri.csv"));
    m_dialoghi.nomiFile = {percorso};
    Figlio<QPushButton>(finestra, "ButtonEsporta")->click();
    // The export starts with a UTF-8 byte order mark, separates fields with semicolons and ends
    // each row with CRLF, header included.
    QCOMPARE(Leggi(percorso),
             "\xEF\xBB\xBFRiga;Giocata;Data;Concorso;Estrazione;Indovinati;Categoria;SuperStar\r\n"
             "1;5 12 33 41 67 20 SS 7;15/12/2026;150;5 12 33 41 67 88  J 20  SS 7;5;punti 5+1;sì\r\n");

    // An unwritable place: told, nothing left behind.
    m_dialoghi.Svuota();
    // The folder "manca" does not exist, so the save cannot succeed.
    finestra.EsportaCsv(m_cartella.filePath(QStringLiteral("manca/riscontri.csv")));
    QCOMPARE(m_dialoghi.messaggi.size(), 1);
    QVERIFY(m_dialoghi.messaggi.constFirst().startsWith("Impossibile salvare il file"));
}

namespace {

// n plays of six numbers from a fixed seed, one a line, every seventh with a SuperStar.
QString GiocateACaso(int n, unsigned seme)
{
    std::mt19937 motore(seme);
    QStringList righe;
    for (int i = 0; i < n; ++i) {
        QStringList numeri;
        for (const qint32 x : SeiACaso(motore))
            numeri << QString::number(x);
        // Plays 0, 7, 14 and so on get a SuperStar of 1 + i % 90. For example, i = 7 adds "SS 8".
        righe << numeri.join(u' ') + (i % 7 == 0 ? QStringLiteral(" SS %1").arg(1 + i % 90) : QString());
    }
    return righe.join(u'\n');
}

// What the window shows: the sentence, the cost and each tab's table as exported.
QStringList Mostrato(FinestraVerificaBiglietti &finestra)
{
    // The two labels come first, then one CSV per tab. The three windows can be compared as a
    // single list.
    QStringList mostrato{Figlio<QLabel>(finestra, "LabelEsito")->text(), Figlio<QLabel>(finestra, "LabelCosto")->text()};
    for (const char *nome : {"TabellaRiscontri", "TabellaConteggi", "TabellaScartate"})
        mostrato << QString::fromUtf8(Esporta::Csv(TabellaInVista(*Figlio<QTableView>(finestra, nome)->model())));
    return mostrato;
}

} // namespace

// 251 plays over a whole history of 4,154 draws froze the window for two
// minutes. Now the check runs off its thread while the window answers, and
// shows the same as the check done at once.
void TestFinestreVerifica::bigliettiInSottofondoComeSubito()
{
    GestoreStorico storico;
    storico.Imposta(StoricoEquo(4154, 31));
    const QString giocate = GiocateACaso(250, 32) + QStringLiteral("\n1 2 3");

    FinestraVerificaBiglietti subito(&storico, {}, &m_dialoghi);
    // With the threshold at the largest qint64, the press finishes the check before returning, as
    // the `InCorso` check after it confirms.
    subito.ImpostaSoglia(std::numeric_limits<qint64>::max());
    Figlio<QPlainTextEdit>(subito, "EditGiocate")->setPlainText(giocate);
    Figlio<QRadioButton>(subito, "RadioPeriodo")->setChecked(true);
    Figlio<QPushButton>(subito, "ButtonVerifica")->click();
    QVERIFY(!subito.InCorso());

    FinestraVerificaBiglietti finestra(&storico, {}, &m_dialoghi);
    Figlio<QPlainTextEdit>(finestra, "EditGiocate")->setPlainText(giocate);
    Figlio<QRadioButton>(finestra, "RadioPeriodo")->setChecked(true);
    // Both spies are attached before the press, so no emission during the run is missed.
    QSignalSpy fine(&finestra, &FinestraVerificaBiglietti::Terminata);
    QSignalSpy barra(Figlio<QProgressBar>(finestra, "BarraAvanzamento"), &QProgressBar::valueChanged);
    Figlio<QPushButton>(finestra, "ButtonVerifica")->click();
    // The press returns with the work still running, and the window's events go on meanwhile.
    QVERIFY(finestra.InCorso());
    QVERIFY(!Figlio<QPushButton>(finestra, "ButtonVerifica")->isEnabled());
    QVERIFY(Figlio<QPushButton>(finestra, "ButtonAnnulla")->isEnabled());
    QCOMPARE(Figlio<QLabel>(finestra, "LabelEsito")->text(), "Verifica in corso…");
    int giri = 0;
    QTimer battito;
    // Each timer tick while the check runs adds 1. A positive count shows the event loop kept
    // turning during the work.
    connect(&battito, &QTimer::timeout, [&] { giri += finestra.InCorso(); });
    battito.start(0);
    QVERIFY(fine.wait(60000));
    QVERIFY(giri > 0);
    // At least one progress value above 0 must have been set during the run.
    QVERIFY(std::any_of(barra.begin(), barra.end(), [](const QList<QVariant> &v) { return v.at(0).toInt() > 0; }));
    QVERIFY(Figlio<QPushButton>(finestra, "ButtonVerifica")->isEnabled());
    QVERIFY(!Figlio<QPushButton>(finestra, "ButtonAnnulla")->isEnabled());

    const QStringList atteso = Mostrato(subito);
    QCOMPARE(Mostrato(finestra), atteso);
    // A million rows: only the winning ones are held, and the box says so.
    auto *vincenti = Figlio<QCheckBox>(finestra, "CheckSoloVincite");
    QVERIFY(vincenti->isChecked());
    // The box cannot be unchecked, since only winning rows were kept.
    QVERIFY(!vincenti->isEnabled());
    const auto *risultati = Figlio<QTableView>(finestra, "TabellaRiscontri");
    QVERIFY(risultati->model()->rowCount() > 10'000);
    // Samples every 97th row. Each kept row must show a category or a SuperStar hit.
    for (int r = 0; r < risultati->model()->rowCount(); r += 97)
        QVERIFY(!Cella(risultati, r, ColonneRiscontri::Categoria).isEmpty()
                || Cella(risultati, r, ColonneRiscontri::Superstar) == u"sì");
    QVERIFY2(atteso.at(0).contains(" Nella tabella solo le righe vincenti: tutte sarebbero 1.038.500."),
             qPrintable(atteso.at(0)));
    QCOMPARE(Cella(Figlio<QTableView>(finestra, "TabellaScartate"), 0, ColonneScartate::Riga), "251");
}

void TestFinestreVerifica::bigliettiAnnulla_data()
{
    // `chiudi` picks between cancelling with the button and closing the window.
    QTest::addColumn<bool>("chiudi");
    QTest::newRow("Annulla") << false;
    QTest::newRow("chiusura della finestra") << true;
}

void TestFinestreVerifica::bigliettiAnnulla()
{
    QFETCH(bool, chiudi);
    GestoreStorico storico;
    // 60,000 draws times 5,000 plays is large enough that the check is still running when it is
    // cancelled.
    storico.Imposta(StoricoEquo(60'000, 33));
    FinestraVerificaBiglietti finestra(&storico, {}, &m_dialoghi);
    finestra.show();
    Figlio<QPlainTextEdit>(finestra, "EditGiocate")->setPlainText(GiocateACaso(5'000, 34));
    Figlio<QRadioButton>(finestra, "RadioPeriodo")->setChecked(true);
    QSignalSpy fine(&finestra, &FinestraVerificaBiglietti::Terminata);
    finestra.Verifica();
    QVERIFY(finestra.InCorso());
    if (chiudi) {
        // Closing stops the work before returning, so `InCorso` is already false without waiting
        // for `Terminata`.
        finestra.close();
        QVERIFY(!finestra.InCorso());
    } else {
        Figlio<QPushButton>(finestra, "ButtonAnnulla")->click();
        QVERIFY(fine.wait(60000));
    }
    QVERIFY(!finestra.InCorso());
    QCOMPARE(Figlio<QLabel>(finestra, "LabelEsito")->text(), "Verifica annullata.");
    QCOMPARE(Figlio<QTableView>(finestra, "TabellaRiscontri")->model()->rowCount(), 0);
    QCOMPARE(Figlio<QTableView>(finestra, "TabellaConteggi")->model()->rowCount(), 0);
    QVERIFY(Figlio<QLabel>(finestra, "LabelCosto")->text().isEmpty());
    QVERIFY(Figlio<QPushButton>(finestra, "ButtonVerifica")->isEnabled());
}

// What the plays cost at the prices of the settings, beside the wins.
void TestFinestreVerifica::bigliettiCosto()
{
    GestoreStorico storico;
    storico.Imposta(TreEstrazioni());
    FinestraVerificaBiglietti finestra(&storico, {}, &m_dialoghi);
    // Prices are in cents, so 200 and 80 show as 2,00 € and 0,80 €.
    finestra.ImpostaPrezzi({200, 80});
    Figlio<QPlainTextEdit>(finestra, "EditGiocate")->setPlainText(QStringLiteral("5 12 33 41 67 20 SS 7\n1 2 3 4 5 6"));
    Figlio<QRadioButton>(finestra, "RadioPeriodo")->setChecked(true);
    Figlio<QPushButton>(finestra, "ButtonVerifica")->click();
    // Worked total: 2 plays × 3 draws × 2,00 € = 12,00 €, plus 1 SuperStar play × 3 × 0,80 € =
    // 2,40 €, making 14,40 €. The first play alone costs 3 × 2,00 + 3 × 0,80 = 8,40, and row 2 is
    // the totals row.
    QCOMPARE(Figlio<QLabel>(finestra, "LabelCosto")->text(),
             "Costo: 2 giocate (1 con il SuperStar) × 3 estrazioni = 14,40 € (2,00 € a giocata, 0,80 € in più con il "
             "SuperStar). Gli importi delle vincite non sono nello storico.");
    const auto *riepilogo = Figlio<QTableView>(finestra, "TabellaConteggi");
    QCOMPARE(Cella(riepilogo, 0, ColonneConteggi::Costo), "8,40");
    QCOMPARE(Cella(riepilogo, 2, ColonneConteggi::Costo), "14,40");

    // No draw chosen: no cost to state.
    Figlio<QRadioButton>(finestra, "RadioConcorso")->setChecked(true);
    // No draw numbered as set exists in 2020, so there is nothing to price.
    Figlio<QSpinBox>(finestra, "EditAnno")->setValue(2020);
    Figlio<QPushButton>(finestra, "ButtonVerifica")->click();
    QVERIFY(Figlio<QLabel>(finestra, "LabelCosto")->text().isEmpty());
}

// Tab walks each row of "Contro": a choice, then the fields that belong to it.
void TestFinestreVerifica::bigliettiOrdineDelTab()
{
    GestoreStorico storico;
    storico.Imposta(TreEstrazioni());
    FinestraVerificaBiglietti finestra(&storico, {}, &m_dialoghi);
    QStringList ordine;
    QWidget *w = Figlio<QRadioButton>(finestra, "RadioData");
    // Records eight tab stops, starting from the first radio button.
    for (int i = 0; i < 8; ++i) {
        ordine.append(w->objectName());
        // A spin box's own line edit follows it in the chain.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QAbstractSpinBox *>(w->parentWidget()));
    }
    QCOMPARE(ordine, (QStringList{"RadioData", "EditData", "RadioConcorso", "EditConcorso", "EditAnno",
                                  "RadioPeriodo", "EditDal", "EditAl"}));
}

void TestFinestreVerifica::campoData_data()
{
    QTest::addColumn<double>("dove"); // where the click lands, as a share of the width
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("avviso"); // the start of the message, empty for none

    // Dates outside the history are clamped to its nearest end with a warning. Text that is not a
    // date leaves the field on the last draw, with its own message.
    const QDate prima(2026, 12, 10), ultima(2026, 12, 15);
    QTest::newRow("sul giorno") << 0.1 << "12/12/2026" << QDate(2026, 12, 12) << QString();
    QTest::newRow("sull'anno") << 0.55 << "12/12/2026" << QDate(2026, 12, 12) << QString();
    QTest::newRow("sul mese, senza barre") << 0.3 << "12122026" << QDate(2026, 12, 12) << QString();
    QTest::newRow("a una cifra, con i punti") << 0.5 << "11.12.2026" << QDate(2026, 12, 11) << QString();
    QTest::newRow("anno di due cifre") << 0.5 << "11/12/26" << QDate(2026, 12, 11) << QString();
    QTest::newRow("prima dello storico") << 0.2 << "01/01/2020" << prima << "Lo storico va dal 10/12/2026 al 15/12/2026";
    QTest::newRow("dopo lo storico") << 0.2 << "01/02/8022" << ultima << "Lo storico va dal 10/12/2026 al 15/12/2026";
    QTest::newRow("anno zero") << 0.5 << "28/05/0000" << ultima << "«28/05/0000» non è una data";
    QTest::newRow("31 febbraio") << 0.5 << "31/02/2026" << ultima << "«31/02/2026» non è una data";
    QTest::newRow("mezza data") << 0.9 << "12/12" << ultima << "«12/12» non è una data";
}

// Clicked anywhere and typed over, as a user does; the window's date fields are all of this kind.
void TestFinestreVerifica::campoData()
{
    QFETCH(double, dove);
    QFETCH(QString, digitato);
    QFETCH(QDate, data);
    QFETCH(QString, avviso);

    GestoreStorico storico;
    storico.Imposta(TreEstrazioni());
    FinestraVerificaBiglietti finestra(&storico, {}, &m_dialoghi);
    finestra.show();
    finestra.activateWindow();
    // The window must be active for the click to give the field focus.
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
    auto *campo = Figlio<CampoData>(finestra, "EditData");
    QCOMPARE(campo->date(), QDate(2026, 12, 15));
    QCOMPARE(campo->minimumDate(), QDate(2026, 12, 10));
    QCOMPARE(campo->maximumDate(), QDate(2026, 12, 15));

    // Clicks at the given share of the width, halfway down.
    QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(int(campo->width() * dove), campo->height() / 2));
    QVERIFY(campo->hasFocus());
    QTest::keyClicks(campo, digitato);
    // Leaving the field reads it, as Enter does.
    Figlio<QSpinBox>(finestra, "EditConcorso")->setFocus();
    QCOMPARE(campo->date(), data);
    // The shown text is always rewritten as dd/MM/yyyy, so "11/12/26" becomes 11/12/2026.
    QCOMPARE(campo->text(), data.toString(QStringLiteral("dd/MM/yyyy")));
    QVERIFY2(avviso.isEmpty() ? campo->Avviso().isEmpty() : campo->Avviso().startsWith(avviso),
             qPrintable(campo->Avviso()));
}

void TestFinestreVerifica::potenzaDiDieci_data()
{
    QTest::addColumn<int>("esponente");
    QTest::addColumn<QString>("testo");
    // In the Italian locale, negative exponents come out as decimals with a comma and positive
    // ones with dot grouping. For example, 6 gives 1.000.000.
    QTest::newRow("un centomillesimo") << -5 << "0,00001";
    QTest::newRow("un decimo") << -1 << "0,1";
    QTest::newRow("uno") << 0 << "1";
    QTest::newRow("mille") << 3 << "1.000";
    QTest::newRow("un milione") << 6 << "1.000.000";
}

void TestFinestreVerifica::potenzaDiDieci()
{
    QFETCH(int, esponente);
    QFETCH(QString, testo);
    QCOMPARE(PotenzaDiDieci(esponente, QLocale(QLocale::Italian, QLocale::Italy)), testo);
}

void TestFinestreVerifica::strategieCompleta()
{
    // The global seed is saved, so the test can show that a run with its own seed 12345 leaves it
    // unchanged.
    const quint32 prima = RandSeed;
    GestoreStorico storico;
    storico.Imposta(StoricoEquo(400, 21));
    FinestraVerificaStrategie finestra(&storico, 12345u, &m_dialoghi);
    QSignalSpy fine(&finestra, &FinestraVerificaStrategie::Terminata);
    Figlio<QSpinBox>(finestra, "EditGiocatePerEstrazione")->setValue(5);
    Figlio<QPushButton>(finestra, "ButtonAvvia")->click();
    QVERIFY(fine.wait(60000));
    QCOMPARE(RandSeed, prima);

    const auto *tabella = Figlio<QTableView>(finestra, "TabellaConfronti");
    QCOMPARE(tabella->model()->rowCount(), 8);
    QCOMPARE(Cella(tabella, 7, ColonneConfronti::Generatore), "Genera Numeri");
    // 370 draws tried × 5 plays per draw = 1850 plays, shown grouped as 1.850.
    QCOMPARE(Cella(tabella, 0, ColonneConfronti::Giocate), "1.850");
    // At the end, the bar stands at 1000.
    QCOMPARE(Figlio<QProgressBar>(finestra, "BarraAvanzamento")->value(), 1000);
    QVERIFY(Figlio<QLabel>(finestra, "LabelInfo")->text().contains("370 estrazioni provate"));
    QVERIFY(Figlio<QLabel>(finestra, "LabelVerdetto")->text().contains("Numeri più frequenti"));
    // The logarithmic axis reads its powers of ten written out, in the window's locale.
    QCategoryAxis *asse = nullptr;
    // The axis is found among the vertical ones by its object name.
    for (QAbstractAxis *a : Figlio<QChartView>(finestra, "GraficoConfronto")->chart()->axes(Qt::Vertical))
        if (a->objectName() == QLatin1String("AsseGiocate"))
            asse = qobject_cast<QCategoryAxis *>(a);
    QVERIFY(asse);
    const QStringList etichette = asse->categoriesLabels();
    QVERIFY(etichette.size() >= 2);
    for (const QString &etichetta : etichette) {
        // No 'e' means no exponent notation. Each label must equal the written-out power for its
        // rounded end value.
        QVERIFY2(!etichetta.contains(u'e'), qPrintable(etichetta));
        QCOMPARE(etichetta, PotenzaDiDieci(int(std::lround(asse->endValue(etichetta))), finestra.locale()));
    }

    // Same seed, same table.
    const QByteArray primaTabella = Esporta::Csv(TabellaInVista(*tabella->model()));
    Figlio<QPushButton>(finestra, "ButtonAvvia")->click();
    QVERIFY(fine.wait(60000));
    QCOMPARE(Esporta::Csv(TabellaInVista(*tabella->model())), primaTabella);

    const QString percorso = m_cartella.filePath(QStringLiteral("strategie.csv"));
    m_dialoghi.nomiFile = {percorso};
    Figlio<QPushButton>(finestra, "ButtonEsporta")->click();
    const QList<QByteArray> righe = Leggi(percorso).split('\n');
    QCOMPARE(righe.size(), 10); // header, eight generators, the empty end
    QVERIFY(righe.at(0).startsWith("\xEF\xBB\xBFGeneratore;Verdetto;Giocate;Estrazioni saltate;0 oss.;0 att.;"));
    // The export writes the play count ungrouped, 1850, while the table shows 1.850.
    QVERIFY(righe.at(1).startsWith("Numeri più frequenti;"
                                   + Cella(tabella, 0, ColonneConfronti::Giudizio).toUtf8()
                                   + ";1850;0;"));
}

void TestFinestreVerifica::strategieAnnulla()
{
    GestoreStorico storico;
    storico.Imposta(StoricoEquo(60'000, 22));
    FinestraVerificaStrategie finestra(&storico, 1u, &m_dialoghi);
    QSignalSpy fine(&finestra, &FinestraVerificaStrategie::Terminata);
    // Starts the run directly rather than through the button.
    finestra.Avvia();
    QVERIFY(finestra.InCorso());
    QVERIFY(!Figlio<QPushButton>(finestra, "ButtonAvvia")->isEnabled());
    Figlio<QPushButton>(finestra, "ButtonAnnulla")->click();
    QVERIFY(fine.wait(60000));
    QVERIFY(!finestra.InCorso());
    QCOMPARE(Figlio<QLabel>(finestra, "LabelInfo")->text(), "Verifica annullata.");
    QCOMPARE(Figlio<QTableView>(finestra, "TabellaConfronti")->model()->rowCount(), 0);
    QVERIFY(Figlio<QPushButton>(finestra, "ButtonAvvia")->isEnabled());
}

void TestFinestreVerifica::strategieChiusuraAnnulla()
{
    GestoreStorico storico;
    storico.Imposta(StoricoEquo(60'000, 23));
    FinestraVerificaStrategie finestra(&storico, 1u, &m_dialoghi);
    finestra.show();
    finestra.Avvia();
    QVERIFY(finestra.InCorso());
    // Closing cancels a running check before `close` returns.
    finestra.close();
    QVERIFY(!finestra.InCorso());
    QCOMPARE(Figlio<QLabel>(finestra, "LabelInfo")->text(), "Verifica annullata.");
}

void TestFinestreVerifica::dalMenu()
{
    const QByteArray storico = StoricoDiQuaranta();
    FinestraProva prova;
    QVERIFY(prova.Avvia(storico));
    // Generating first leaves tickets behind, which the tickets button copies in below.
    prova.Premi(QStringLiteral("btnGenera"));

    auto *strategie = prova.finestra->findChild<QAction *>(QStringLiteral("AzioneVerificaStrategie"));
    QVERIFY(strategie);
    strategie->trigger();
    auto *finestraStrategie = prova.finestra->findChild<FinestraVerificaStrategie *>();
    QVERIFY(finestraStrategie && finestraStrategie->isVisible());
    // The run may already be over. A spy attached then would wait for a signal already sent, so
    // the test waits only while the run is in progress.
    if (finestraStrategie->InCorso()) {
        QSignalSpy fine(finestraStrategie, &FinestraVerificaStrategie::Terminata);
        QVERIFY(fine.wait(60000));
    }
    QCOMPARE(Figlio<QTableView>(*finestraStrategie, "TabellaConfronti")->model()->rowCount(), 8);
    QCOMPARE(Cella(Figlio<QTableView>(*finestraStrategie, "TabellaConfronti"), 0, ColonneConfronti::Giocate), "100");

    prova.finestra->findChild<QAction *>(QStringLiteral("AzioneVerificaBiglietti"))->trigger();
    auto *finestraBiglietti = prova.finestra->findChild<FinestraVerificaBiglietti *>();
    QVERIFY(finestraBiglietti && finestraBiglietti->isVisible());
    Figlio<QPushButton>(*finestraBiglietti, "ButtonBiglietti")->click();
    QVERIFY(Figlio<QPlainTextEdit>(*finestraBiglietti, "EditGiocate")->toPlainText().startsWith("Estrazione 1: "));
    // Both windows are closed before the test app goes out of scope.
    finestraStrategie->close();
    finestraBiglietti->close();
}

QTEST_MAIN(TestFinestreVerifica)
#include "tst_finestreverifica.moc"
