// gransorte-cli as a shell sees it: the same report lines as the window's
// lists on one history, its formats, its imports and its exit codes.
#include "app/listbox.h"
#include "app/principale.h"
#include "common/cartellatemporanea.h"
#include "common/dialoghifinti.h"
#include "common/finestraprova.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

namespace {

const QString Storico = QStringLiteral("DatiGransorte.csv");

QByteArray Fixture(const QString &nome)
{
    QFile file(QFINDTESTDATA(nome));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(nome));
    return file.readAll();
}

struct Esito
{
    int codice = -1;
    QString out;
    QString err;
};

// Runs the program in the current folder.
Esito Cli(const QStringList &argomenti)
{
    QProcess processo;
    processo.start(QStringLiteral(PROGRAMMA_CLI), argomenti);
    if (!processo.waitForFinished(60000))
        qFatal("gransorte-cli did not end");
    return {processo.exitCode(), QString::fromUtf8(processo.readAllStandardOutput()),
            QString::fromUtf8(processo.readAllStandardError())};
}

QStringList Righe(const QString &testo)
{
    QStringList righe = testo.split(u'\n');
    if (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    return righe;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void stessiTestiDellaFinestra_data();
    void stessiTestiDellaFinestra();
    void formatiCsvEJson();
    void importa();
    void codiciDiUscita_data();
    void codiciDiUscita();
};

void TestCli::stessiTestiDellaFinestra_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("lista");
    QTest::newRow("frequenti") << "frequenti" << "Button3" << "ListBox1";
    QTest::newRow("meno-frequenti") << "meno-frequenti" << "Button4" << "ListBox2";
    QTest::newRow("mai-estratti") << "mai-estratti" << "Button5" << "ListBox3";
    QTest::newRow("posizioni") << "posizioni" << "Button6" << "ListBox4";
    QTest::newRow("medie") << "medie" << "Button7" << "ListBox5";
    QTest::newRow("ambi") << "ambi" << "Button8" << "ListBox6";
}

void TestCli::stessiTestiDellaFinestra()
{
    QFETCH(QString, report);
    QFETCH(QString, pulsante);
    QFETCH(QString, lista);
    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(Storico, Fixture(QStringLiteral("dati/storico.csv"))));

    DialoghiFinti finti;
    T_PRINCIPALE finestra(&finti);
    finestra.findChild<QPushButton *>(pulsante)->click();
    const auto *elenco = finestra.findChild<TListBox *>(lista);
    QVERIFY(elenco);
    const QStringList attese = elenco->Righe();
    QVERIFY(!attese.isEmpty());

    const Esito esito = Cli({QStringLiteral("report"), report});
    QCOMPARE(esito.codice, 0);
    QCOMPARE(Righe(esito.out), attese);
}

void TestCli::formatiCsvEJson()
{
    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(Storico, Fixture(QStringLiteral("dati/storico.csv"))));
    const QStringList testo = Righe(Cli({QStringLiteral("report"), QStringLiteral("ambi")}).out);

    const QStringList csv = Righe(
        Cli({QStringLiteral("report"), QStringLiteral("ambi"), QStringLiteral("--formato"), QStringLiteral("csv")}).out);
    QCOMPARE(csv.size(), testo.size() + 1);
    QCOMPARE(csv.first(), QStringLiteral("numero1;numero2;frequenza"));
    const QStringList campi = csv.at(1).split(u';');
    QCOMPARE(QStringLiteral("Coppia (%1, %2) - Frequenza %3").arg(campi[0], campi[1], campi[2]), testo.first());

    const Esito json = Cli({QStringLiteral("report"), QStringLiteral("medie"), QStringLiteral("--formato=json"),
                            QStringLiteral("--storico"), cartella.percorso(Storico)});
    QCOMPARE(json.codice, 0);
    const QJsonArray righe = QJsonDocument::fromJson(json.out.toUtf8()).object().value(u"righe").toArray();
    QCOMPARE(righe.size(), 14);
    // 16 + 9 + 22 + 17 + 28 + 12 = 104, / 6
    QCOMPARE(righe.at(0).toObject().value(u"media").toDouble(), 17.33);
    QCOMPARE(righe.at(13).toObject().value(u"estrazione").toInt(), 14);
}

void TestCli::importa()
{
    CartellaDiLavoro cartella;
    const QByteArray prima = Fixture(QStringLiteral("dati/storico.csv"));
    QVERIFY(cartella.scrivi(Storico, prima));
    QVERIFY(cartella.scrivi(QStringLiteral("archivio.txt"), "1\t2025-03-01\t1\t2\t3\t4\t5\t6\n"
                                                    "2\t2025-02-30\t1\t2\t3\t4\t5\t6\n"));
    const Esito esito = Cli({QStringLiteral("importa"), QStringLiteral("archivio.txt")});
    QCOMPARE(esito.codice, 0);
    QCOMPARE(Righe(esito.out), QStringList({"Estrazioni aggiunte: 1", "Già presenti: 0", "Righe scartate: 1",
                                            "Riga 2: data non valida \"2025-02-30\""}));
    QCOMPARE(cartella.leggi(Storico), prima + "01/03/2025;1;2;3;4;5;6;0;0;1\r\n");

    // Not an archive: refused, the history as it was.
    QVERIFY(cartella.scrivi(QStringLiteral("lettera.txt"), "Cara Gransorte,\nvorrei vincere.\n"));
    const QByteArray dopo = cartella.leggi(Storico);
    const Esito rifiuto = Cli({QStringLiteral("importa"), QStringLiteral("lettera.txt")});
    QCOMPARE(rifiuto.codice, 1);
    QVERIFY(rifiuto.err.startsWith(QStringLiteral("Il file non è un archivio di estrazioni")));
    QVERIFY(rifiuto.out.isEmpty());
    QCOMPARE(cartella.leggi(Storico), dopo);
}

void TestCli::codiciDiUscita_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("codice");
    QTest::newRow("aiuto") << QStringList{"--help"} << 0;
    QTest::newRow("versione") << QStringList{"--version"} << 0;
    QTest::newRow("nessun comando") << QStringList{} << 2;
    QTest::newRow("comando sconosciuto") << QStringList{"stampa"} << 2;
    QTest::newRow("report senza nome") << QStringList{"report"} << 2;
    QTest::newRow("report sconosciuto") << QStringList{"report", "terni"} << 2;
    QTest::newRow("formato sconosciuto") << QStringList{"report", "ambi", "--formato", "xml"} << 2;
    QTest::newRow("opzione sconosciuta") << QStringList{"report", "ambi", "--colore"} << 2;
    QTest::newRow("colonna sconosciuta") << QStringList{"importa", "DatiGransorte.csv", "--colonne", "data,n7"} << 2;
    QTest::newRow("storico mancante") << QStringList{"report", "ambi", "--storico", "manca.csv"} << 1;
    QTest::newRow("archivio mancante") << QStringList{"importa", "manca.csv"} << 1;
    QTest::newRow("numero fuori intervallo") << QStringList{"report", "frequenti", "--storico", "fuori.csv"} << 1;
}

void TestCli::codiciDiUscita()
{
    QFETCH(QStringList, argomenti);
    QFETCH(int, codice);
    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(Storico, Fixture(QStringLiteral("dati/storico.csv"))));
    QVERIFY(cartella.scrivi(QStringLiteral("fuori.csv"), "Data\r\n15/03/2025;1;2;3;4;5;95;1;1;1\r\n"));
    const Esito esito = Cli(argomenti);
    QCOMPARE(esito.codice, codice);
    if (codice == 0)
        QVERIFY(!esito.out.isEmpty());
    else
        QVERIFY(!esito.err.isEmpty());
    if (argomenti == QStringList{"--version"})
        QVERIFY(esito.out.startsWith(QStringLiteral("gransorte-cli ")));
    if (codice == 1 && argomenti.contains(u"fuori.csv"))
        QCOMPARE(esito.err, QStringLiteral("Range check error\n"));
}

GRANSORTE_TEST_FINESTRA(TestCli)
#include "tst_cli.moc"
