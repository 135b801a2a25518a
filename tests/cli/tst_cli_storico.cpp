// SPDX-License-Identifier: GPL-3.0-or-later
// gransorte-cli and the history as a user keeps it: the installed program's
// history found in the data folder, and "storico" correcting, deleting and
// undoing with the entry's checks, every other byte kept.
#include "common/cartellatemporanea.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString NomeFile = u"DatiGransorte.csv"_s;
// A byte-order mark, a line ended by LF alone and no line end at the end.
const QByteArray Storico = "\xEF\xBB\xBF"
                           "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\r\n"
                           "12/03/2026;4;19;27;45;19;90;12;5;30\n"
                           "14/03/2026;1;2;3;4;5;6;7;8;31\r\n"
                           "14/03/2026;10;20;30;40;50;60;70;80;32\r\n"
                           "17/03/2026;9;8;7;6;5;4;3;2;33";

struct Uscita
{
    int codice = -1;
    QString out;
    QString err;
};

// The program in the test's working folder, its data folder inside it.
Uscita Cli(const CartellaDiLavoro &cartella, const QStringList &argomenti)
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // XDG_DATA_HOME points at "dati" in the temporary folder, so the installed history the program
    // finds is the one Prepara writes under dati/gransorte, never the user's own.
    ambiente.insert(u"XDG_DATA_HOME"_s, cartella.percorso(u"dati"_s));
    processo.setProcessEnvironment(ambiente);
    // The working folder "lavoro" is where the program looks for DatiGransorte.csv before its data
    // folder, as the "quello della cartella corrente prima" row shows.
    processo.setWorkingDirectory(cartella.percorso(u"lavoro"_s));
    processo.start(QStringLiteral(PROGRAMMA_CLI), argomenti);
    // Two minutes. A run that hangs stops the whole test program instead of failing one check.
    if (!processo.waitForFinished(120000))
        qFatal("gransorte-cli did not end");
    // A crash gives -1, which no row expects, so it fails the code comparison. Both streams are
    // read as UTF-8 because the messages compared hold accented letters.
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromUtf8(processo.readAllStandardOutput()), QString::fromUtf8(processo.readAllStandardError())};
}

// A working folder with the history in it (or none), and a data folder.
struct Cartelle
{
    // A null QByteArray means no file. Both the default {} and QByteArray() are null, while an
    // empty but non-null array would write an empty file. Returns false when the folder is
    // inactive or any folder or write fails, so callers wrap it in QVERIFY.
    [[nodiscard]] bool Prepara(const QByteArray &qui, const QByteArray &installato = {})
    {
        // The data folder is made even without an installed history, so the "nessuno" row checks a
        // missing file, not a missing folder.
        if (!c.attiva() || !QDir().mkpath(c.percorso(u"lavoro"_s)) || !QDir().mkpath(c.percorso(u"dati/gransorte"_s)))
            return false;
        if (!qui.isNull() && !c.scrivi(u"lavoro/"_s + NomeFile, qui))
            return false;
        return installato.isNull() || c.scrivi(u"dati/gransorte/"_s + NomeFile, installato);
    }
    Uscita operator()(const QStringList &argomenti) const { return Cli(c, argomenti); }
    // The working folder's history. It is empty when the file is missing or unreadable.
    QByteArray File() const { return c.leggi(u"lavoro/"_s + NomeFile); }

    // Building it also moves this test process into the temporary folder; its destructor moves it
    // back.
    CartellaDiLavoro c;
};

} // namespace

// Each slot builds its own Cartelle, so no test sees another's history or another's undo.
class TestCliStorico : public QObject
{
    Q_OBJECT

private slots:
    void storicoInstallato_data();
    void storicoInstallato();
    void rifiuti_data();
    void rifiuti();
    void correggiEAnnulla();
    void eliminaEAnnullaTraDueAvvii();
    void annullaDopoUnAltroCambio();
};

void TestCliStorico::storicoInstallato_data()
{
    QTest::addColumn<bool>("qui");
    QTest::addColumn<bool>("installato");
    QTest::addColumn<bool>("opzione");
    QTest::addColumn<int>("codice");
    QTest::addColumn<int>("estrazioni"); // what the report counted: 3 here, 4 installed

    QTest::newRow("solo installato") << false << true << false << 0 << 4;
    // The working folder's three draws win over the four installed ones.
    QTest::newRow("quello della cartella corrente prima") << true << true << false << 0 << 3;
    // The file named by --storico, three draws, wins over the installed four.
    QTest::newRow("--storico prima di tutto") << false << true << true << 0 << 3;
    // With no history anywhere, the exit code is 1 and only the error text is checked.
    QTest::newRow("nessuno") << false << false << false << 1 << 0;
}

void TestCliStorico::storicoInstallato()
{
    QFETCH(bool, qui);
    QFETCH(bool, installato);
    QFETCH(bool, opzione);
    QFETCH(int, codice);
    QFETCH(int, estrazioni);

    // Number 1 is in every draw, so its frequency equals the number of draws read: 3 for tre and 4
    // for quattro, whose added draw also starts with 1.
    const QByteArray tre = "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\r\n"
                           "01/03/2025;1;2;3;4;5;6;7;8;1\r\n03/03/2025;1;10;11;12;13;14;20;8;2\r\n"
                           "04/03/2025;1;2;16;17;18;19;20;9;3\r\n";
    const QByteArray quattro = tre + "07/03/2025;1;19;21;22;23;24;25;8;4\r\n";
    Cartelle c;
    QVERIFY(c.Prepara(qui ? tre : QByteArray(), installato ? quattro : QByteArray()));
    // altro.csv sits at the temporary root, outside both folders, so only the option can lead the
    // program to it.
    if (opzione)
        QVERIFY(c.c.scrivi(u"altro.csv"_s, tre));
    QStringList argomenti{u"report"_s, u"frequenti"_s};
    if (opzione)
        argomenti << u"--storico"_s << c.c.percorso(u"altro.csv"_s);
    const Uscita u = c(argomenti);
    QCOMPARE(u.codice, codice);
    if (codice != 0) {
        QCOMPARE(u.err, u"Il file DatiGransorte.csv non esiste!\n"_s);
        return;
    }
    QVERIFY2(u.out.contains(u"Numero 1 - Frequenza %1"_s.arg(estrazioni)), qPrintable(u.out));
    // Only the history nobody named is told, so that nobody wonders which file was read.
    const QString letto = c.c.percorso(u"dati/gransorte/"_s + NomeFile);
    // The expected note names the history under the data folder, the path set through
    // XDG_DATA_HOME.
    QCOMPARE(u.err, !qui && !opzione ? u"Storico usato: %1\n"_s.arg(letto) : QString());
}

void TestCliStorico::rifiuti_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("errore");

    const QStringList correggi{u"storico"_s, u"correggi"_s, u"--data"_s, u"12/03/2026"_s, u"12/03/2026"_s};
    QTest::newRow("ripetuto") << correggi + QStringList{"4", "19", "27", "45", "19", "90", "12", "5", "30"} << 1
                              << "Il numero 19 compare due volte tra i sei numeri: i sei numeri di un'estrazione sono "
                                 "tutti diversi.\n";
    QTest::newRow("jolly tra i sei") << correggi + QStringList{"4", "19", "27", "45", "33", "90", "27", "5", "30"}
                                     << 1 << "Il Jolly 27 è anche tra i sei numeri: il Jolly si estrae tra gli "
                                             "altri 84.\n";
    QTest::newRow("data che non esiste")
        << QStringList{"storico", "correggi", "--riga", "2", "31/02/2026", "4", "19", "27", "45", "33", "90", "12", "5", "30"}
        << 1 << "La data 31/02/2026 non esiste: febbraio 2026 ha 28 giorni.\n";
    QTest::newRow("concorso già usato")
        << correggi + QStringList{"4", "19", "27", "45", "33", "90", "12", "5", "31"} << 1
        << "Il concorso 31 del 2026 è già nello storico, alla riga 3: 14/03/2026;1;2;3;4;5;6;7;8;31 Salvare "
           "comunque?\nNulla è stato scritto: ripetere con --comunque per salvare lo stesso.\n";
    QTest::newRow("due della stessa data") << QStringList{"storico", "elimina", "--data", "14/03/2026"} << 1
                                           << "Nello storico ci sono 2 estrazioni del 14/03/2026, alle righe 3 e 4: "
                                              "indicare quale con il suo numero di riga.\n";
    QTest::newRow("nessuna") << QStringList{"storico", "elimina", "--concorso", "40", "--anno", "2026"} << 1
                             << "Nessuna estrazione con il concorso 40 del 2026 nello storico.\n";
    QTest::newRow("l'intestazione") << QStringList{"storico", "elimina", "--riga", "1"} << 1
                                    << "La riga 1 è l'intestazione del file, non un'estrazione.\n";
    // Rows with code 2 carry no error text, so only their exit code is checked.
    QTest::newRow("due ricerche") << QStringList{"storico", "elimina", "--riga", "2", "--data", "12/03/2026"} << 2
                                  << "";
    // Only two of the nine values are given.
    QTest::newRow("valori mancanti") << correggi + QStringList{"4", "19"} << 2 << "";
    // A fresh folder has had no change, so there is nothing to undo.
    QTest::newRow("niente da annullare") << QStringList{"storico", "annulla"} << 1
                                         << "Non c'è nessuna modifica dello storico DatiGransorte.csv da annullare.\n";
}

// Refused: the file stays byte for byte and no undo is kept.
void TestCliStorico::rifiuti()
{
    QFETCH(QStringList, argomenti);
    QFETCH(int, codice);
    QFETCH(QString, errore);

    Cartelle c;
    QVERIFY(c.Prepara(Storico));
    const Uscita u = c(argomenti);
    QCOMPARE(u.codice, codice);
    if (!errore.isEmpty())
        QCOMPARE(u.err, errore);
    // A refusal prints nothing on standard output.
    QCOMPARE(u.out, QString());
    QCOMPARE(c.File(), Storico);
    // QDir::Hidden is included so that a hidden backup or temporary file left in the working
    // folder would also count. Only the history itself may be there.
    QCOMPARE(QDir(c.c.percorso(u"lavoro"_s)).entryList(QDir::Files | QDir::Hidden), QStringList{NomeFile});
}

void TestCliStorico::correggiEAnnulla()
{
    Cartelle c;
    QVERIFY(c.Prepara(Storico));
    Uscita u = c({u"storico"_s, u"correggi"_s, u"--concorso"_s, u"30"_s, u"--anno"_s, u"2026"_s, u"12/03/2026"_s,
                  u"4"_s, u"19"_s, u"27"_s, u"45"_s, u"33"_s, u"90"_s, u"12"_s, u"5"_s, u"31"_s, u"--comunque"_s});
    QCOMPARE(u.err, QString());
    QCOMPARE(u.codice, 0);
    QCOMPARE(u.out, u"Riga 2 corretta: 12/03/2026;4;19;27;45;33;90;12;5;31\n"_s);
    QByteArray atteso = Storico;
    atteso.replace("45;19;90;12;5;30\n", "45;33;90;12;5;31\n");
    QCOMPARE(c.File(), atteso);

    // Both lines with contest 31 are found, including the duplicate just allowed.
    u = c({u"storico"_s, u"cerca"_s, u"--concorso"_s, u"31"_s, u"--anno"_s, u"2026"_s});
    QCOMPARE(u.out, u"riga 2: 12/03/2026;4;19;27;45;33;90;12;5;31\nriga 3: 14/03/2026;1;2;3;4;5;6;7;8;31\n"_s);

    u = c({u"storico"_s, u"annulla"_s});
    QCOMPARE(u.codice, 0);
    QCOMPARE(u.out, u"Ultima modifica dello storico annullata.\n"_s);
    QCOMPARE(c.File(), Storico);
    // Once only: the undo's copy is gone with it.
    QCOMPARE(c({u"storico"_s, u"annulla"_s}).codice, 1);
    // The refused second undo leaves the file alone.
    QCOMPARE(c.File(), Storico);
}

// Each run a process of its own: the undo outlives the run that made the change.
void TestCliStorico::eliminaEAnnullaTraDueAvvii()
{
    Cartelle c;
    QVERIFY(c.Prepara(Storico));
    Uscita u = c({u"storico"_s, u"elimina"_s, u"--riga"_s, u"5"_s});
    QCOMPARE(u.codice, 0);
    QCOMPARE(u.out, u"Riga 5 eliminata: 17/03/2026;9;8;7;6;5;4;3;2;33\n"_s);
    QByteArray atteso = Storico;
    atteso.replace("\r\n17/03/2026;9;8;7;6;5;4;3;2;33", "\r\n");
    QCOMPARE(c.File(), atteso);

    // Deleting again makes the newer change the one to undo.
    u = c({u"storico"_s, u"elimina"_s, u"--data"_s, u"12/03/2026"_s});
    QCOMPARE(u.codice, 0);
    QVERIFY(!c.File().contains("12/03/2026"));
    // Only the latest deletion is undone. The file returns to its state after the first one, not
    // to Storico.
    QCOMPARE(c({u"storico"_s, u"annulla"_s}).codice, 0);
    QCOMPARE(c.File(), atteso);
}

void TestCliStorico::annullaDopoUnAltroCambio()
{
    Cartelle c;
    QVERIFY(c.Prepara(Storico));
    QCOMPARE(c({u"storico"_s, u"elimina"_s, u"--riga"_s, u"2"_s}).codice, 0);
    // An edit made outside the program after the deletion. The leading CRLF is there because the
    // file still ends without a line end.
    const QByteArray cambiato = c.File() + "\r\n20/03/2026;10;20;30;40;50;60;70;80;34\r\n";
    QVERIFY(c.c.scrivi(u"lavoro/"_s + NomeFile, cambiato));
    const Uscita u = c({u"storico"_s, u"annulla"_s});
    // The undo is refused with code 1, since restoring would lose the later edit.
    QCOMPARE(u.codice, 1);
    QVERIFY2(u.err.contains(u"è stato cambiato dopo la modifica da annullare"_s), qPrintable(u.err));
    // The outside edit is kept byte for byte.
    QCOMPARE(c.File(), cambiato);
}

// No GUI application is needed, since the tests only start processes and read files.
QTEST_GUILESS_MAIN(TestCliStorico)

#include "tst_cli_storico.moc"
