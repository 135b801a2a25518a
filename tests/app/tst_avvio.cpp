// SPDX-License-Identifier: GPL-3.0-or-later
// How the program starts: its command line, the folder it works in and the
// first start in the user's data folder, answered through the dialogs.
#include "app/avvio.h"
#include "app/strumenti/finestraimporta.h"
#include "common/cartellatemporanea.h"
#include "common/dialoghifinti.h"
#include "common/finestraprova.h"
#include "common/storicoprova.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QTextStream>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Name of the history file, always relative, so reads, writes and QFileInfo::exists checks all
// resolve against whatever folder the test has made current.
const QString Storico = QStringLiteral("DatiGransorte.csv");
// A header plus one draw, used both as the example installed with the program and as an existing
// history; importaStorico's "già presente" row holds the same date and numbers in another order.
const QByteArray Esempio = RigaIntestazione + "02/01/2025;24;11;35;47;58;69;70;1;1\r\n";

// Restores the working folder and XDG_DATA_HOME as they were.
class Ripristina
{
public:
    // Captures the folder and XDG_DATA_HOME at construction; an unset variable comes back null,
    // which lets the destructor tell unset apart from set.
    Ripristina() : m_cartella(QDir::currentPath()), m_dati(qgetenv("XDG_DATA_HOME")) {}
    ~Ripristina()
    {
        // The folder is restored before the variable, so later tests in the same process start
        // where they expect even after cartelle() moved into a temporary folder.
        QDir::setCurrent(m_cartella);
        if (m_dati.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_dati);
    }

private:
    // Working folder at construction, set back as current by the destructor.
    QString m_cartella;
    // Saved XDG_DATA_HOME; null means the variable was unset and is unset again.
    QByteArray m_dati;
};

} // namespace

// Each slot with a _data twin runs once per row, QtTest fetching the row's columns by name.
class TestAvvio : public QObject
{
    Q_OBJECT

private slots:
    void rigaDiComando_data();
    void rigaDiComando();
    void cartelle();
    void primoAvvio_data();
    void primoAvvio();
    void primoAvvioPiuTardi();
    void importaStorico_data();
    void importaStorico();
    void finestraImporta();
    void finestraImportaComePasso_data();
    void finestraImportaComePasso();
    void resocontoDiMoltiScarti_data();
    void resocontoDiMoltiScarti();
    void finestraImportaLimitata_data();
    void finestraImportaLimitata();
};

void TestAvvio::rigaDiComando_data()
{
    QTest::addColumn<QStringList>("argomenti");
    // The test maps an empty optional exit code to -1 so it can sit in an int column.
    QTest::addColumn<int>("uscita"); // -1: the program goes on
    QTest::addColumn<QString>("cartella");
    QTest::addColumn<bool>("datiUtente");
    // Only a prefix is compared: of the standard output, or of the error output when the exit code
    // is 2.
    QTest::addColumn<QString>("testo");

    QTest::newRow("da terminale") << QStringList{} << -1 << QString() << false << QString();
    QTest::newRow("cartella") << QStringList{"--cartella", "/tmp/x"} << -1 << "/tmp/x" << false << QString();
    QTest::newRow("menu") << QStringList{"--dati-utente"} << -1 << QString() << true << QString();
    // The version line depends on the name and version that rigaDiComando sets on the application
    // just before parsing.
    QTest::newRow("versione") << QStringList{"--version"} << 0 << QString() << false << "Gransorte 1.2.3\nLicenza GPLv3+: GNU GPL versione 3 o successiva (GPL-3.0-or-later),";
    QTest::newRow("aiuto") << QStringList{"-h"} << 0 << QString() << false << "Uso: gransorte [opzioni]";
    // Errors begin with the program's name; the text after it is not checked, except for the stray
    // argument.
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
    // The parser expects the program's own name first, as in a real argv, so the options start
    // from the second entry.
    argomenti.prepend(QStringLiteral("gransorte"));
    const OpzioniAvvio opzioni = LeggiRigaDiComando(argomenti, streamOut, streamErr);
    // QTextStream buffers into the strings; without the flushes they could still be empty when
    // compared.
    streamOut.flush();
    streamErr.flush();
    QCOMPARE(opzioni.uscita.value_or(-1), uscita);
    QCOMPARE(opzioni.cartella, cartella);
    QCOMPARE(opzioni.datiUtente, datiUtente);
    // The exit code decides which stream carries the text: 2 means an error on err, anything else
    // means out.
    QVERIFY2((uscita == 2 ? err : out).startsWith(testo), qPrintable(out + err));
}

void TestAvvio::cartelle()
{
    // Declared before the temporary folder, so it is destroyed after it and undoes every change
    // this test makes to the folder and the environment.
    Ripristina ripristina;
    QTemporaryDir base;
    QVERIFY(base.isValid());

    // From the menu: the user's data folder, created on first start.
    qputenv("XDG_DATA_HOME", base.path().toLocal8Bit());
    OpzioniAvvio menu;
    menu.datiUtente = true;
    QVERIFY(EntraNellaCartella(menu));
    QCOMPARE(QDir::currentPath(), base.path() + QStringLiteral("/gransorte"));
    QCOMPARE(CartellaDatiUtente(), base.path() + QStringLiteral("/gransorte"));

    // --cartella wins, and must exist.
    OpzioniAvvio cartella;
    cartella.cartella = base.path();
    // datiUtente is set as well, to show that an explicit folder is preferred over the data
    // folder.
    cartella.datiUtente = true;
    QVERIFY(EntraNellaCartella(cartella));
    QCOMPARE(QDir::currentPath(), base.path());
    cartella.cartella = base.filePath(QStringLiteral("manca"));
    // A missing folder fails with its path in the message, and the current folder stays where the
    // previous call left it.
    QCOMPARE(EntraNellaCartella(cartella).Messaggio(),
             QStringLiteral("La cartella %1 non esiste.").arg(cartella.cartella));
    QCOMPARE(QDir::currentPath(), base.path());

    // From a terminal: where it is.
    QVERIFY(EntraNellaCartella(OpzioniAvvio{}));
    QCOMPARE(QDir::currentPath(), base.path());
}

void TestAvvio::primoAvvio_data()
{
    // A null array means no history file exists before the first start; a non-null one is written
    // first.
    QTest::addColumn<QByteArray>("storico");   // null: none yet
    // The buttons pressed in turn, by index; an empty list means the question was closed.
    QTest::addColumn<QList<int>>("scelte");
    QTest::addColumn<QByteArray>("dopo");      // null: still none
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<bool>("conEsempio");

    const QByteArray importato = RigaIntestazione + "01/03/2025;1;2;3;4;5;6;0;0;1\r\n";
    QTest::newRow("esempio") << QByteArray() << QList<int>{1} << Esempio << QString() << true;
    QTest::newRow("importa") << QByteArray() << QList<int>{0} << importato
                             << "Estrazioni aggiunte: 1\nGià presenti: 0\nRighe scartate: 0" << true;
    // Index 2 is "Più tardi" only while the example is offered as the middle choice.
    QTest::newRow("più tardi") << QByteArray() << QList<int>{2} << QByteArray() << QString() << true;
    QTest::newRow("chiuso") << QByteArray() << QList<int>{} << QByteArray() << QString() << true;
    // An existing history, even just a header, skips the question entirely and is left byte for
    // byte as it was.
    QTest::newRow("storico presente") << QByteArray("Data\r\n") << QList<int>{1} << QByteArray("Data\r\n")
                                      << QString() << true;
    // An example that is not there is not offered: the second button is "later".
    QTest::newRow("senza esempio, più tardi") << QByteArray() << QList<int>{1} << QByteArray() << QString()
                                              << false;
    // Without an example, index 0 still imports, through the same three questions as with one.
    QTest::newRow("senza esempio, importa") << QByteArray() << QList<int>{0} << importato
                                            << "Estrazioni aggiunte: 1\nGià presenti: 0\nRighe scartate: 0"
                                            << false;
}

void TestAvvio::primoAvvio()
{
    QFETCH(QByteArray, storico);
    QFETCH(QList<int>, scelte);
    QFETCH(QByteArray, dopo);
    QFETCH(QString, messaggio);
    QFETCH(bool, conEsempio);

    // Stands in for the folder the program is installed in: the example exists there only when
    // conEsempio is true.
    QTemporaryDir installato;
    QFile esempio(installato.filePath(Storico));
    if (conEsempio) {
        QVERIFY(esempio.open(QIODevice::WriteOnly));
        esempio.write(Esempio);
        esempio.close();
    }
    QFile archivio(installato.filePath(QStringLiteral("archivio.txt")));
    QVERIFY(archivio.open(QIODevice::WriteOnly));
    // The archive offered to the file chooser in every row, though only the import choice reads
    // it.
    archivio.write("2025-03-01,1,2,3,4,5,6\n");
    archivio.close();

    CartellaDiLavoro cartella;
    if (!storico.isNull())
        QVERIFY(cartella.scrivi(Storico, storico));
    DialoghiFinti finti;
    finti.sceltePulsanti = scelte;
    finti.fileScelti = {archivio.fileName()};
    // PrimoAvvio reports true exactly when there was no history, whichever button is then chosen.
    QCOMPARE(PrimoAvvio(finti, finti, esempio.fileName()), storico.isNull());

    if (storico.isNull()) {
        // Importing asks three times (the first question, the file, the mapping step); every other
        // answer asks once.
        QCOMPARE(finti.domande.size(), scelte.value(0, -1) == 0 ? 3 : 1);
        const QString domanda = finti.domande.first();
        if (conEsempio) {
            // The fake dialog records a question as its text, a newline, then the button labels
            // joined by '|', so the ending lists the choices in order.
            QVERIFY(domanda.endsWith(QStringLiteral("\nImporta un file…|Parti dall'esempio|Più tardi")));
            QVERIFY(domanda.contains(QStringLiteral("partire dall'esempio")));
        } else {
            QVERIFY(domanda.endsWith(QStringLiteral("\nImporta un file…|Più tardi")));
            QVERIFY2(!domanda.contains(QStringLiteral("esempio")), qPrintable(domanda));
        }
    } else {
        QVERIFY(finti.domande.isEmpty());
    }
    QCOMPARE(QFileInfo::exists(Storico), !dopo.isNull());
    QCOMPARE(cartella.leggi(Storico), dopo);
    // value(0) gives an empty string when no message was shown, matching the rows that expect
    // none.
    QCOMPARE(finti.messaggi.value(0), messaggio);
}

// The desktop entry's start in an empty home: the question, then the window
// with no second box about the missing draws, and the grid's titles.
void TestAvvio::primoAvvioPiuTardi()
{
    CARTELLA_DI_LAVORO(cartella);
    // Both the value and whether it was set are saved, since the scope guard must restore an unset
    // variable as unset.
    const QByteArray datiPrima = qgetenv("XDG_DATA_HOME");
    const bool cera = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(cartella.percorso(QStringLiteral("dati"))));
    // The guard also runs when a failed check returns early from the test.
    const auto ripristina = qScopeGuard([&] {
        if (cera)
            qputenv("XDG_DATA_HOME", datiPrima);
        else
            qunsetenv("XDG_DATA_HOME");
    });
    OpzioniAvvio opzioni;
    opzioni.datiUtente = true;
    QVERIFY(EntraNellaCartella(opzioni));
    // Compared through canonicalPath so that a temporary folder reached through a symbolic link
    // still matches the current path.
    QCOMPARE(QDir::currentPath(), QDir(cartella.percorso(QStringLiteral("dati/gransorte"))).canonicalPath());

    DialoghiFinti finti;
    finti.sceltePulsanti = {1};
    // An empty example path offers no example, so index 1 is "Più tardi"; true because no history
    // existed.
    QVERIFY(PrimoAvvio(finti, finti, QString()));
    QCOMPARE(finti.domande.size(), 1);
    QVERIFY(finti.domande.first().endsWith(QStringLiteral("|Più tardi")));

    T_PRINCIPALE finestra(&finti, nullptr, true);
    // With no history yet the window must open without any message or error through the fake
    // dialogs.
    QCOMPARE(finti.messaggi, QStringList());
    QCOMPARE(finti.errori, QStringList());
    const QAbstractItemModel *griglia = finestra.findChild<QTableView *>(QStringLiteral("SGEstrazioni"))->model();
    QStringList titoli;
    for (int colonna = 0; colonna < griglia->columnCount(); ++colonna)
        titoli.append(griglia->index(0, colonna).data().toString());
    QCOMPARE(titoli, (QStringList{"Data", "1°", "2°", "3°", "4°", "5°", "6°", "Jolly", "Superstar", "Concorso"}));
    // Choosing later must not create the history file, even after the main window has opened.
    QVERIFY(!QFileInfo::exists(Storico));
}

void TestAvvio::importaStorico_data()
{
    QTest::addColumn<QByteArray>("archivio");
    QTest::addColumn<bool>("rifiuta");
    QTest::addColumn<bool>("cambiato");
    QTest::addColumn<QString>("messaggio");
    // An archive that is recognised asks twice (file, then mapping); an unrecognised one stops
    // after the file.
    QTest::addColumn<int>("domande"); // file, then the mapping step when the archive is one

    QTest::newRow("importato") << QByteArray("2025-03-01,1,2,3,4,5,6\n") << false << true
                               << "Estrazioni aggiunte: 1\nGià presenti: 0\nRighe scartate: 0" << 2;
    // Same date, same numbers in a different order: counted as already present, so the history is
    // not rewritten.
    QTest::newRow("già presente") << QByteArray("02/01/2025;11;24;35;47;58;69\n") << false << false
                                  << "Estrazioni aggiunte: 0\nGià presenti: 1\nRighe scartate: 0" << 2;
    // Refusing the mapping step ends the import without any message and without touching the
    // history.
    QTest::newRow("mappatura rifiutata") << QByteArray("2025-03-01,1,2,3,4,5,6\n") << true << false
                                         << QString() << 2;
    QTest::newRow("non è un archivio") << QByteArray("Caro diario\n") << false << false
                                       << "Il file non è un archivio di estrazioni: nessuna riga ha una data "
                                          "(gg/mm/aaaa, gg/mm/aa o aaaa-mm-gg) e sei numeri da 1 a 90." << 1;
}

void TestAvvio::importaStorico()
{
    QFETCH(QByteArray, archivio);
    QFETCH(bool, rifiuta);
    QFETCH(bool, cambiato);
    QFETCH(QString, messaggio);
    QFETCH(int, domande);

    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(Storico, Esempio));
    QVERIFY(cartella.scrivi(QStringLiteral("archivio.csv"), archivio));
    DialoghiFinti finti;
    finti.fileScelti = {cartella.percorso(QStringLiteral("archivio.csv"))};
    finti.rifiutaMappatura = rifiuta;
    QCOMPARE(ImportaStorico(finti, finti, Storico), cambiato);
    QCOMPARE(finti.domande.size(), domande);
    QCOMPARE(finti.messaggi.value(0), messaggio);
    QCOMPARE(cartella.leggi(Storico) != Esempio, cambiato);
}

void TestAvvio::finestraImporta()
{
    const QByteArray archivio = "Concorso,Data,N1,N2,N3,N4,N5,N6\n"
                                "3,2025-01-07,5,77,12,41,63,88\n";
    // Valore() unwraps the successful analysis; the window starts from its guess of separator,
    // header and mapping.
    const Importa::TAnteprima anteprima = Importa::Analizza(archivio, 2026).Valore();
    FinestraImporta finestra(QStringLiteral("/tmp/archivio.csv"), archivio, anteprima);
    auto *separatore = finestra.findChild<QComboBox *>(QStringLiteral("comboSeparatore"));
    auto *intestazione = finestra.findChild<QCheckBox *>(QStringLiteral("checkIntestazione"));
    auto *tabella = finestra.findChild<QTableView *>(QStringLiteral("tabellaAnteprima"));
    auto *stato = finestra.findChild<QLabel *>(QStringLiteral("labelStato"));
    auto *importa = finestra.findChild<QPushButton *>(QStringLiteral("ButtonImporta"));
    QVERIFY(separatore && intestazione && tabella && stato && importa);
    // Alt+I imports, as the other steps of the program answer to their keys.
    QCOMPARE(importa->text(), QStringLiteral("&Importa"));
    QCOMPARE(QKeySequence::mnemonic(importa->text()), QKeySequence(Qt::ALT | Qt::Key_I));

    // The guess, shown as it is.
    QCOMPARE(separatore->currentData().toChar(), QChar(u','));
    QVERIFY(intestazione->isChecked());
    QCOMPARE(tabella->model()->columnCount(), 8);
    QCOMPARE(tabella->model()->rowCount(), 3);
    QCOMPARE(tabella->model()->index(2, 1).data().toString(), QStringLiteral("2025-01-07"));
    // Without any edit the window's mapping is the analysis's guess unchanged.
    QCOMPARE(finestra.Mappatura(), anteprima.mappatura);
    QVERIFY(importa->isEnabled());

    // A number left out: no import until the mapping is whole again.
    auto *colonna3 = finestra.findChild<QComboBox *>(QStringLiteral("colonna3"));
    // Setting a number's column to Ignora leaves the mapping incomplete, which disables the import
    // button and explains what is missing in the status label.
    colonna3->setCurrentIndex(colonna3->findData(int(Importa::Campo::Ignora)));
    QVERIFY(!importa->isEnabled());
    QVERIFY(stato->text().startsWith(QStringLiteral("Servono la data")));
    colonna3->setCurrentIndex(colonna3->findData(int(Importa::Campo::N1)));
    QVERIFY(importa->isEnabled());

    // Another separator splits the preview again; the header can be turned off.
    separatore->setCurrentIndex(separatore->findData(QVariant(QChar(u';'))));
    // The data line has no ';', so with that separator it stays whole in the first column.
    QCOMPARE(tabella->model()->index(2, 0).data().toString(), QStringLiteral("3,2025-01-07,5,77,12,41,63,88"));
    intestazione->setChecked(false);
    // The mapping read from the window follows both the new separator and the unticked header box.
    QCOMPARE(finestra.Mappatura().separatore, QChar(u';'));
    QVERIFY(!finestra.Mappatura().intestazione);
}

// The window is a step of the import: it waits for the user's answer.
void TestAvvio::finestraImportaComePasso_data()
{
    QTest::addColumn<QString>("azione");
    QTest::addColumn<bool>("importa");
    QTest::newRow("Importa") << "ButtonImporta" << true;
    QTest::newRow("Annulla") << "ButtonChiudi" << false;
    QTest::newRow("Esc") << "Esc" << false;
    QTest::newRow("Ctrl+W") << "Ctrl+W" << false;
}

void TestAvvio::finestraImportaComePasso()
{
    QFETCH(QString, azione);
    QFETCH(bool, importa);
    const QByteArray archivio = "2025-01-07,5,77,12,41,63,88\n";
    const Importa::TAnteprima anteprima = Importa::Analizza(archivio, 2026).Valore();
    FinestraImporta finestra(QStringLiteral("/tmp/archivio.csv"), archivio, anteprima);
    // Queued at zero delay so it runs inside the loop that Esegui enters, once the modal window is
    // up and waiting.
    QTimer::singleShot(0, &finestra, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
        QVERIFY(finestra.isModal());
        if (azione.startsWith(u"Button"))
            finestra.findChild<QPushButton *>(azione)->click();
        else
            QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : &finestra,
                               QKeySequence(azione));
        // A test that failed above leaves the window open: close it.
        finestra.close();
    });
    // Blocks until the window is answered; only the import button yields a mapping, the other
    // three a null optional.
    const std::optional<Importa::TMappatura> mappatura = finestra.Esegui();
    QCOMPARE(mappatura.has_value(), importa);
    if (importa)
        QCOMPARE(*mappatura, anteprima.mappatura);
    // Whatever the answer, the window is hidden when Esegui returns.
    QVERIFY(!finestra.isVisible());
}

// A hundred thousand rejected lines: a box of the counts and the first lines,
// the whole list shown or saved on request.
void TestAvvio::resocontoDiMoltiScarti_data()
{
    // The answers to the report box in turn; answer 1 shows the full list and comes back to the
    // box, empty means closed.
    QTest::addColumn<QList<int>>("pulsanti"); // the answers to the box, in turn
    QTest::addColumn<bool>("mostrato");
    QTest::addColumn<bool>("salvato");
    QTest::newRow("OK") << QList<int>{0} << false << false;
    QTest::newRow("chiuso") << QList<int>{} << false << false;
    QTest::newRow("mostra tutto, poi OK") << QList<int>{1, 0} << true << false;
    QTest::newRow("salva elenco") << QList<int>{2} << false << true;
    QTest::newRow("mostra tutto, poi salva") << QList<int>{1, 2} << true << true;
}

void TestAvvio::resocontoDiMoltiScarti()
{
    QFETCH(QList<int>, pulsanti);
    QFETCH(bool, mostrato);
    QFETCH(bool, salvato);
    QByteArray archivio = "15/03/2025;4;17;23;45;67;88\n";
    QStringList attese;
    for (int i = 0; i < 100000; ++i) {
        archivio += "15/03/2025;4;17;23;45;67;" + QByteArray::number(100 + i % 900) + '\n';
        attese.append(QStringLiteral("Riga %1: sesto numero non valido \"%2\"").arg(i + 2).arg(100 + i % 900));
    }
    // The full list as shown or saved: one line per rejected row, each ending with a newline.
    const QString elenco = attese.join(u'\n') + u'\n';

    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(Storico, Esempio));
    QVERIFY(cartella.scrivi(QStringLiteral("archivio.csv"), archivio));
    DialoghiFinti finti;
    finti.fileScelti = {cartella.percorso(QStringLiteral("archivio.csv"))};
    finti.sceltePulsanti = pulsanti;
    finti.nomiFile = {cartella.percorso(QStringLiteral("scartate.txt"))};
    // True because the valid draw on the first line is added despite the hundred thousand
    // rejections.
    QVERIFY(ImportaStorico(finti, finti, Storico));

    // The file, the mapping step, then the box once per answer (or once, closed).
    QCOMPARE(finti.domande.size(), 2 + std::max<qsizetype>(1, pulsanti.size()));
    QVERIFY(finti.messaggi.isEmpty());
    const QString box = finti.domande.at(2);
    // However many rows are rejected, the box stays short: the counts and the first lines only.
    QVERIFY2(box.size() < 2000, qPrintable(QString::number(box.size())));
    QVERIFY(box.startsWith(u"Estrazioni aggiunte: 1\nGià presenti: 0\nRighe scartate: 100000\n"_s + attese.first()));
    // Twenty lines are listed (indices 0 to 19), then the remainder: 100,000 − 20 = 99.980, with a
    // dot for thousands.
    QVERIFY(box.contains(attese.at(19) + u"\n… e altre 99.980 righe scartate."_s));
    QVERIFY(!box.contains(attese.at(20)));
    QVERIFY(box.endsWith(u"\nOK|Mostra tutto…|Salva elenco…"_s));

    QCOMPARE(finti.elenchi, mostrato ? QStringList{elenco} : QStringList());
    // The save path comes from nomiFile; the file exists only on the rows that pressed "Salva
    // elenco…".
    QCOMPARE(finti.salvataggi.size(), salvato ? 1 : 0);
    QCOMPARE(QFileInfo::exists(cartella.percorso(QStringLiteral("scartate.txt"))), salvato);
    if (salvato)
        QCOMPARE(QString::fromUtf8(cartella.leggi(QStringLiteral("scartate.txt"))), elenco);
}

// Archives built to exhaust the preview: it shows 64 columns at most, a few
// hundred characters of a field, and columns no wider than a few words.
void TestAvvio::finestraImportaLimitata_data()
{
    QTest::addColumn<QByteArray>("archivio");
    QTest::addColumn<int>("colonne");
    const QByteArray draw = "15/03/2025;4;17;23;45;67;88;";
    // 8 << 20 is 8,388,608 letters in one field; 8 columns are the date, six numbers and that
    // field.
    QTest::newRow("un campo di 8 MB") << draw + QByteArray(8 << 20, 'z') + '\n' << 8;
    QByteArray larga = draw;
    // The draw gives 7 fields plus a trailing separator, and 57 more fields follow, so 7 + 57 = 64
    // columns.
    for (int i = 0; i < 57; ++i)
        larga += QByteArray::number(i % 90 + 1) + ';';
    // Drops the separator left after the last field, which would otherwise add an empty 65th
    // column.
    larga.chop(1);
    QTest::newRow("64 colonne") << larga + '\n' << 64;
}

void TestAvvio::finestraImportaLimitata()
{
    QFETCH(QByteArray, archivio);
    QFETCH(int, colonne);
    const Esito<Importa::TAnteprima> anteprima = Importa::Analizza(archivio, 2026);
    QVERIFY2(anteprima.Riuscito(), qPrintable(anteprima.Messaggio()));
    FinestraImporta finestra(QStringLiteral("/tmp/archivio.csv"), archivio, *anteprima);
    // Shown and waited on so the view lays out and the column widths can be measured.
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    auto *tabella = finestra.findChild<QTableView *>(QStringLiteral("tabellaAnteprima"));
    QCOMPARE(tabella->model()->columnCount(), colonne);
    // One mapping combo per preview column, found by their names colonna followed by digits.
    QCOMPARE(finestra.findChildren<QComboBox *>(QRegularExpression(QStringLiteral("^colonna\\d+$"))).size(), colonne);
    for (int c = 0; c < colonne; ++c) {
        // A field's preview text may exceed MassimoCaratteriAnteprima by at most one character.
        QVERIFY(tabella->model()->index(1, c).data().toString().size() <= Importa::MassimoCaratteriAnteprima + 1);
        QVERIFY2(tabella->columnWidth(c) <= 320, qPrintable(QString::number(tabella->columnWidth(c))));
    }
    // Neither the huge field nor the wide row keeps the guessed mapping from being importable.
    QVERIFY(finestra.findChild<QPushButton *>(QStringLiteral("ButtonImporta"))->isEnabled());
}

GRANSORTE_TEST_FINESTRA(TestAvvio)
#include "tst_avvio.moc"
