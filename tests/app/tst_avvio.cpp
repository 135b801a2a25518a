// How the program starts: its command line, the folder it works in and the
// first start in the user's data folder, answered through the dialogs.
#include "app/avvio.h"
#include "common/cartellatemporanea.h"
#include "common/dialoghifinti.h"

#include <QTextStream>
#include <QtTest>

namespace {

const QString Storico = QStringLiteral("DatiGransorte.csv");
const QByteArray Esempio = "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\r\n"
                           "02/01/2025;24;11;35;47;58;69;70;1;1\r\n";

// Restores the working folder and XDG_DATA_HOME as they were.
class Ripristina
{
public:
    Ripristina() : m_cartella(QDir::currentPath()), m_dati(qgetenv("XDG_DATA_HOME")) {}
    ~Ripristina()
    {
        QDir::setCurrent(m_cartella);
        if (m_dati.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_dati);
    }

private:
    QString m_cartella;
    QByteArray m_dati;
};

} // namespace

class TestAvvio : public QObject
{
    Q_OBJECT

private slots:
    void rigaDiComando_data();
    void rigaDiComando();
    void cartelle();
    void primoAvvio_data();
    void primoAvvio();
};

void TestAvvio::rigaDiComando_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("uscita"); // -1: the program goes on
    QTest::addColumn<QString>("cartella");
    QTest::addColumn<bool>("datiUtente");
    QTest::addColumn<QString>("testo");

    QTest::newRow("da terminale") << QStringList{} << -1 << QString() << false << QString();
    QTest::newRow("cartella") << QStringList{"--cartella", "/tmp/x"} << -1 << "/tmp/x" << false << QString();
    QTest::newRow("menu") << QStringList{"--dati-utente"} << -1 << QString() << true << QString();
    QTest::newRow("versione") << QStringList{"--version"} << 0 << QString() << false << "Gransorte 1.2.3\n";
    QTest::newRow("aiuto") << QStringList{"-h"} << 0 << QString() << false << "Uso: gransorte [opzioni]";
    QTest::newRow("opzione sconosciuta") << QStringList{"--boh"} << 2 << QString() << false << "gransorte: ";
    QTest::newRow("cartella senza valore") << QStringList{"--cartella"} << 2 << QString() << false << "gransorte: ";
    QTest::newRow("argomento in più") << QStringList{"file.csv"} << 2 << QString() << false << "gransorte: argomento inatteso";
}

void TestAvvio::rigaDiComando()
{
    QFETCH(QStringList, argomenti);
    QFETCH(int, uscita);
    QFETCH(QString, cartella);
    QFETCH(bool, datiUtente);
    QFETCH(QString, testo);
    QCoreApplication::setApplicationName(QStringLiteral("Gransorte"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));

    QString out, err;
    QTextStream streamOut(&out), streamErr(&err);
    argomenti.prepend(QStringLiteral("gransorte"));
    const OpzioniAvvio opzioni = LeggiRigaDiComando(argomenti, streamOut, streamErr);
    streamOut.flush();
    streamErr.flush();
    QCOMPARE(opzioni.uscita.value_or(-1), uscita);
    QCOMPARE(opzioni.cartella, cartella);
    QCOMPARE(opzioni.datiUtente, datiUtente);
    QVERIFY2((uscita == 2 ? err : out).startsWith(testo), qPrintable(out + err));
}

void TestAvvio::cartelle()
{
    Ripristina ripristina;
    QTemporaryDir base;
    QVERIFY(base.isValid());

    // From the menu: the user's data folder, created on first start.
    qputenv("XDG_DATA_HOME", base.path().toLocal8Bit());
    OpzioniAvvio menu;
    menu.datiUtente = true;
    QVERIFY(!EntraNellaCartella(menu));
    QCOMPARE(QDir::currentPath(), base.path() + QStringLiteral("/gransorte"));
    QCOMPARE(CartellaDatiUtente(), base.path() + QStringLiteral("/gransorte"));

    // --cartella wins, and must exist.
    OpzioniAvvio cartella;
    cartella.cartella = base.path();
    cartella.datiUtente = true;
    QVERIFY(!EntraNellaCartella(cartella));
    QCOMPARE(QDir::currentPath(), base.path());
    cartella.cartella = base.filePath(QStringLiteral("manca"));
    QCOMPARE(EntraNellaCartella(cartella).value_or(QString()),
             QStringLiteral("La cartella %1 non esiste.").arg(cartella.cartella));
    QCOMPARE(QDir::currentPath(), base.path());

    // From a terminal: where it is.
    QVERIFY(!EntraNellaCartella(OpzioniAvvio{}));
    QCOMPARE(QDir::currentPath(), base.path());
}

void TestAvvio::primoAvvio_data()
{
    QTest::addColumn<QByteArray>("storico");   // null: none yet
    QTest::addColumn<QList<int>>("scelte");
    QTest::addColumn<QByteArray>("dopo");      // null: still none
    QTest::addColumn<QString>("messaggio");

    const QByteArray importato = "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\r\n"
                                 "01/03/2025;1;2;3;4;5;6;0;0;1\r\n";
    QTest::newRow("esempio") << QByteArray() << QList<int>{1} << Esempio << QString();
    QTest::newRow("importa") << QByteArray() << QList<int>{0} << importato
                             << "Estrazioni aggiunte: 1\nGià presenti: 0\nRighe scartate: 0";
    QTest::newRow("più tardi") << QByteArray() << QList<int>{2} << QByteArray() << QString();
    QTest::newRow("chiuso") << QByteArray() << QList<int>{} << QByteArray() << QString();
    QTest::newRow("storico presente") << QByteArray("Data\r\n") << QList<int>{1} << QByteArray("Data\r\n") << QString();
}

void TestAvvio::primoAvvio()
{
    QFETCH(QByteArray, storico);
    QFETCH(QList<int>, scelte);
    QFETCH(QByteArray, dopo);
    QFETCH(QString, messaggio);

    QTemporaryDir installato;
    QFile esempio(installato.filePath(Storico));
    QVERIFY(esempio.open(QIODevice::WriteOnly));
    esempio.write(Esempio);
    esempio.close();
    QFile archivio(installato.filePath(QStringLiteral("archivio.txt")));
    QVERIFY(archivio.open(QIODevice::WriteOnly));
    archivio.write("2025-03-01,1,2,3,4,5,6\n");
    archivio.close();

    CartellaDiLavoro cartella;
    if (!storico.isNull())
        cartella.scrivi(Storico, storico);
    DialoghiFinti finti;
    finti.scelte = scelte;
    finti.fileScelti = {archivio.fileName()};
    PrimoAvvio(finti, esempio.fileName());

    if (storico.isNull()) {
        QCOMPARE(finti.domande.size(), scelte.value(0, -1) == 0 ? 2 : 1);
        QVERIFY(finti.domande.first().endsWith(
            QStringLiteral("\nImporta un file…|Parti dall'esempio|Più tardi")));
    } else {
        QVERIFY(finti.domande.isEmpty());
    }
    QCOMPARE(QFileInfo::exists(Storico), !dopo.isNull());
    QCOMPARE(cartella.leggi(Storico), dopo);
    QCOMPARE(finti.messaggi.value(0), messaggio);
}

QTEST_MAIN(TestAvvio)
#include "tst_avvio.moc"
