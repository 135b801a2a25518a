// The two "Verifica" windows, driven as a user would, with the dialogs answered by a fake.
#include "common/controlliprova.h"
#include "common/cartellatemporanea.h"
#include "app/finestraverificabiglietti.h"
#include "app/finestraverificastrategie.h"
#include "app/modelli/modellotabella.h"
#include "core/esporta.h"
#include "common/dialoghifinti.h"
#include "common/finestraprova.h"
#include "generation/casuale.h"
#include "common/storicoprova.h"
#include "storicoequo.h"
#include "verification/tabelle.h"

#include <QAbstractItemModelTester>
#include <QAction>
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
#include <QtTest>

namespace {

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
    void bigliettiEsporta();

    void strategieCompleta();
    void strategieAnnulla();
    void strategieChiusuraAnnulla();
    void dalMenu();

private:
    QTemporaryDir m_cartella;
    DialoghiFinti m_dialoghi;
};

void TestFinestreVerifica::initTestCase()
{
    QVERIFY(m_cartella.isValid());
    // Window sizes go to a private settings folder, not the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_cartella.path());
}

void TestFinestreVerifica::bigliettiUltimaEstrazione()
{
    FinestraVerificaBiglietti finestra(TreEstrazioni(), {}, &m_dialoghi);
    Figlio<QPlainTextEdit>(finestra, "EditGiocate")
        ->setPlainText(QStringLiteral("5 12 33 41 67 20 SS 7\n1 2 3\n5 12 1 2 3 4\n"));
    QVERIFY(Figlio<QRadioButton>(finestra, "RadioData")->isChecked());
    Figlio<QPushButton>(finestra, "ButtonVerifica")->click();

    const auto *risultati = Figlio<QTableView>(finestra, "TabellaRiscontri");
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
    FinestraVerificaBiglietti finestra(TreEstrazioni(), {}, &m_dialoghi);
    Figlio<QPlainTextEdit>(finestra, "EditGiocate")->setPlainText(QStringLiteral("1 2 3 10 20 30"));
    Figlio<QRadioButton>(finestra, "RadioConcorso")->setChecked(true);
    Figlio<QSpinBox>(finestra, "EditConcorso")->setValue(149);
    Figlio<QPushButton>(finestra, "ButtonVerifica")->click();
    const auto *risultati = Figlio<QTableView>(finestra, "TabellaRiscontri");
    QCOMPARE(risultati->model()->rowCount(), 1);
    QCOMPARE(Cella(risultati, 0, ColonneRiscontri::Concorso), "149");
    QCOMPARE(Cella(risultati, 0, ColonneRiscontri::Categoria), "punti 3");

    Figlio<QSpinBox>(finestra, "EditAnno")->setValue(2025);
    Figlio<QPushButton>(finestra, "ButtonVerifica")->click();
    QCOMPARE(risultati->model()->rowCount(), 0);
    QVERIFY(Figlio<QLabel>(finestra, "LabelEsito")->text().endsWith("nessuna estrazione con questa data o questo concorso."));

    // The period is the whole history by default; its losing rows are hidden until asked for.
    Figlio<QRadioButton>(finestra, "RadioPeriodo")->setChecked(true);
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
    QStringList biglietti;
    FinestraVerificaBiglietti finestra(TreEstrazioni(), [&] { return biglietti; }, &m_dialoghi);
    m_dialoghi.Svuota();
    Figlio<QPushButton>(finestra, "ButtonBiglietti")->click();
    QCOMPARE(m_dialoghi.messaggi, QStringList{"Non ci sono biglietti generati: usare \"Genera Numeri\"."});

    biglietti = {QStringLiteral("Estrazione 1: 88 5 12 33 41 67"), QStringLiteral("Estrazione 2: 1 2 3 4 5 6")};
    Figlio<QPushButton>(finestra, "ButtonBiglietti")->click();
    // A file in ANSI with a SuperStar, chosen through the dialogs.
    const QString percorso = m_cartella.filePath(QStringLiteral("giocate.txt"));
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("7 8 9 10 11 12 SuperStar 7\r\nsei numeri \xE0 caso\r\n");
    file.close();
    m_dialoghi.fileScelti = {percorso};
    Figlio<QPushButton>(finestra, "ButtonFile")->click();
    QCOMPARE(Figlio<QPlainTextEdit>(finestra, "EditGiocate")->toPlainText(),
             "Estrazione 1: 88 5 12 33 41 67\nEstrazione 2: 1 2 3 4 5 6\n7 8 9 10 11 12 SuperStar 7\n"
             "sei numeri à caso\n");
    Figlio<QPushButton>(finestra, "ButtonVerifica")->click();
    QCOMPARE(Figlio<QTableView>(finestra, "TabellaRiscontri")->model()->rowCount(), 3);
    QCOMPARE(Cella(Figlio<QTableView>(finestra, "TabellaRiscontri"), 0, ColonneRiscontri::Categoria), "punti 6");
    QCOMPARE(Cella(Figlio<QTableView>(finestra, "TabellaScartate"), 0, ColonneScartate::Motivo),
             "«sei» non è un numero");
}

void TestFinestreVerifica::bigliettiEsporta()
{
    FinestraVerificaBiglietti finestra(TreEstrazioni(), {}, &m_dialoghi);
    Figlio<QPlainTextEdit>(finestra, "EditGiocate")->setPlainText(QStringLiteral("5 12 33 41 67 20 SS 7"));
    Figlio<QPushButton>(finestra, "ButtonVerifica")->click();
    const QString percorso = m_cartella.filePath(QStringLiteral("riscontri.csv"));
    m_dialoghi.nomiFile = {percorso};
    Figlio<QPushButton>(finestra, "ButtonEsporta")->click();
    QCOMPARE(Leggi(percorso),
             "\xEF\xBB\xBFRiga;Giocata;Data;Concorso;Estrazione;Indovinati;Categoria;SuperStar\r\n"
             "1;5 12 33 41 67 20 SS 7;15/12/2026;150;5 12 33 41 67 88  J 20  SS 7;5;5;sì\r\n");

    // An unwritable place: told, nothing left behind.
    m_dialoghi.Svuota();
    finestra.EsportaCsv(m_cartella.filePath(QStringLiteral("manca/riscontri.csv")));
    QCOMPARE(m_dialoghi.messaggi.size(), 1);
    QVERIFY(m_dialoghi.messaggi.constFirst().startsWith("Impossibile salvare il file"));
}

void TestFinestreVerifica::strategieCompleta()
{
    const quint32 prima = RandSeed;
    FinestraVerificaStrategie finestra(StoricoEquo(400, 21), 12345u, &m_dialoghi);
    QSignalSpy fine(&finestra, &FinestraVerificaStrategie::Terminata);
    Figlio<QSpinBox>(finestra, "EditGiocatePerEstrazione")->setValue(5);
    Figlio<QPushButton>(finestra, "ButtonAvvia")->click();
    QVERIFY(fine.wait(60000));
    QCOMPARE(RandSeed, prima);

    const auto *tabella = Figlio<QTableView>(finestra, "TabellaConfronti");
    QCOMPARE(tabella->model()->rowCount(), 8);
    QCOMPARE(Cella(tabella, 7, ColonneConfronti::Generatore), "Genera Numeri");
    QCOMPARE(Cella(tabella, 0, ColonneConfronti::Giocate), "1.850");
    QCOMPARE(Figlio<QProgressBar>(finestra, "BarraAvanzamento")->value(), 1000);
    QVERIFY(Figlio<QLabel>(finestra, "LabelInfo")->text().contains("370 estrazioni provate"));
    QVERIFY(Figlio<QLabel>(finestra, "LabelVerdetto")->text().contains("Numeri più frequenti"));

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
    QVERIFY(righe.at(0).startsWith("\xEF\xBB\xBFGeneratore;Giocate;Estrazioni saltate;0 oss.;0 att.;"));
    QVERIFY(righe.at(1).startsWith("Numeri più frequenti;1850;0;"));
}

void TestFinestreVerifica::strategieAnnulla()
{
    FinestraVerificaStrategie finestra(StoricoEquo(60'000, 22), 1u, &m_dialoghi);
    QSignalSpy fine(&finestra, &FinestraVerificaStrategie::Terminata);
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
    FinestraVerificaStrategie finestra(StoricoEquo(60'000, 23), 1u, &m_dialoghi);
    finestra.show();
    finestra.Avvia();
    QVERIFY(finestra.InCorso());
    finestra.close();
    QVERIFY(!finestra.InCorso());
    QCOMPARE(Figlio<QLabel>(finestra, "LabelInfo")->text(), "Verifica annullata.");
}

void TestFinestreVerifica::dalMenu()
{
    QByteArray storico = RigaIntestazione;
    for (int i = 0; i < 40; ++i)
        storico += QStringLiteral("%1/01/2025;%2;%3;%4;%5;%6;%7;1;2;%8\r\n")
                       .arg(i % 28 + 1)
                       .arg(i % 90 + 1)
                       .arg((i + 10) % 90 + 1)
                       .arg((i + 20) % 90 + 1)
                       .arg((i + 30) % 90 + 1)
                       .arg((i + 40) % 90 + 1)
                       .arg((i + 50) % 90 + 1)
                       .arg(i + 1)
                       .toLatin1();
    FinestraProva prova;
    QVERIFY(prova.Avvia(storico));
    prova.Premi(QStringLiteral("btnGenera"));

    auto *strategie = prova.finestra->findChild<QAction *>(QStringLiteral("AzioneVerificaStrategie"));
    QVERIFY(strategie);
    strategie->trigger();
    auto *finestraStrategie = prova.finestra->findChild<FinestraVerificaStrategie *>();
    QVERIFY(finestraStrategie && finestraStrategie->isVisible());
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
    finestraStrategie->close();
    finestraBiglietti->close();
}

QTEST_MAIN(TestFinestreVerifica)
#include "tst_finestreverifica.moc"
