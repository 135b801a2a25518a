// SPDX-License-Identifier: GPL-3.0-or-later
// gransorte-cli as a shell sees it: the same report lines, analyses and
// checks as the windows on one history, its formats, its imports and its
// exit codes.
#include "common/controlliprova.h"
#include "analysis/periodo.h"
#include "analysis/uniformita.h"
#include "app/strumenti/finestraverificabiglietti.h"
#include "app/strumenti/finestraverificastrategie.h"
#include "app/strumenti/finestraambi.h"
#include "app/strumenti/finestraforme.h"
#include "app/strumenti/finestreanalisi.h"
#include "app/principale/listbox.h"
#include "app/principale/principale.h"
#include "common/cartellatemporanea.h"
#include "common/dialoghifinti.h"
#include "common/finestraprova.h"
#include "common/storicoprova.h"
#include "verification/tabelle.h"

#include <QAction>
#include "app/strumenti/campodata.h"
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <random>

namespace {

// Each test writes its history under this name and then runs the program without --storico, so
// every comparison depends on the program finding a file of this name in the folder it runs in.
const QString Storico = QStringLiteral("DatiGransorte.csv");

// QFINDTESTDATA resolves the name against the test's data folders; a fixture that cannot be opened
// stops the whole run with qFatal instead of failing a single row, because no later check could
// mean anything without it.
QByteArray Fixture(const QString &nome)
{
    QFile file(QFINDTESTDATA(nome));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(nome));
    return file.readAll();
}

// One run of the program: exit code and both output streams, decoded as UTF-8.
struct Uscita
{
    // Starts at -1, a value that matches none of the codes the tests expect (0 for success, 1 for
    // a failed run, 2 for a usage mistake).
    int codice = -1;
    QString out;
    QString err;
};

// Runs the program in the current folder, with ingresso on its standard
// input and the environment of the test but for the variables given.
Uscita Cli(const QStringList &argomenti, const QByteArray &ingresso = {},
          const QList<std::pair<QString, QString>> &ambiente = {})
{
    QProcess processo;
    // The child starts from the test's own environment, so locale, PATH and any variable set with
    // qputenv carry over unless ambiente overrides them.
    QProcessEnvironment variabili = QProcessEnvironment::systemEnvironment();
    // Without a history here the program reads the user's installed one:
    // an empty data folder keeps the developer's out of the tests.
    static const QTemporaryDir datiVuoti;
    // Static, so one empty folder serves every call of the run; it is created on the first call
    // and removed when the test program exits.
    variabili.insert(QStringLiteral("XDG_DATA_HOME"), datiVuoti.path());
    // A null QString removes the variable, while an empty but non-null one would set it to the
    // empty string; the backtest tests pass QString() to drop GRANSORTE_SEED entirely.
    for (const auto &[nome, valore] : ambiente) {
        if (valore.isNull())
            variabili.remove(nome);
        else
            variabili.insert(nome, valore);
    }
    processo.setProcessEnvironment(variabili);
    processo.start(QStringLiteral(PROGRAMMA_CLI), argomenti);
    // The input is written and the write channel closed before waiting, so a command reading its
    // plays from standard input sees end of file; without closing it such a command would block
    // until the timeout.
    processo.write(ingresso);
    processo.closeWriteChannel();
    // Sixty seconds for any command, the backtest included; a run that takes longer aborts the
    // whole test program rather than reporting a bogus exit code.
    if (!processo.waitForFinished(60000))
        qFatal("gransorte-cli did not end");
    return {processo.exitCode(), QString::fromUtf8(processo.readAllStandardOutput()),
            QString::fromUtf8(processo.readAllStandardError())};
}

QStringList Righe(const QString &testo)
{
    // Splitting "a\nb\n" gives "a", "b" and a trailing empty string; only that last empty entry is
    // dropped, so the program's final newline adds no line while blank lines inside the output,
    // which Sezione relies on, are kept.
    QStringList righe = testo.split(u'\n');
    if (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    return righe;
}

// A table's header and rows as the window's view shows them, blanks collapsed:
// the command line pads its columns, the comparison ignores how much.
QStringList RigheVista(const QTableView *vista)
{
    // The view's model is read, so the rows come in the model's order, not in any order the view's
    // header sort imposes; formeEAmbiComeLaFinestra resets the sort for that reason.
    const QAbstractItemModel *m = vista->model();
    QStringList righe;
    QStringList celle;
    // The header comes first, so the list always has one line more than the table has rows; a
    // table with no rows still yields its header line.
    for (int c = 0; c < m->columnCount(); ++c)
        celle.append(m->headerData(c, Qt::Horizontal).toString());
    righe.append(celle.join(u' ').simplified());
    for (int r = 0; r < m->rowCount(); ++r) {
        celle.clear();
        for (int c = 0; c < m->columnCount(); ++c)
            celle.append(m->index(r, c).data().toString());
        righe.append(celle.join(u' ').simplified());
    }
    return righe;
}

QStringList Semplificate(const QStringList &righe)
{
    // Applied to the program's lines so they collapse their padding exactly as RigheVista
    // collapses the window's cells.
    QStringList semplici;
    for (const QString &r : righe)
        semplici.append(r.simplified());
    return semplici;
}

// The lines after the one that reads titolo, up to the next blank one.
QStringList Sezione(const QStringList &righe, const QString &titolo)
{
    // The first line equal to titolo wins. Example: for "T", "a", "b", "", "c" and titolo "T",
    // inizio is 0, the blank is found at 2, and mid(1, 2) returns "a" and "b". A missing title
    // returns an empty list, so a comparison against a non-empty table then fails.
    const qsizetype inizio = righe.indexOf(titolo);
    if (inizio < 0)
        return {};
    // The search for the blank starts at the title itself, which is never blank, so it finds the
    // first blank after it; with none, the section runs to the last line.
    qsizetype fine = righe.indexOf(QString(), inizio);
    if (fine < 0)
        fine = righe.size();
    return righe.mid(inizio + 1, fine - inizio - 1);
}


// The window's own menu opens the window of an analysis.
template<class T>
T *Apri(const FinestraProva &p, const QString &azione)
{
    // The named QAction of the main window is triggered, and findChild then searches all of its
    // descendants for a widget of type T; an action that opens nothing stops the run.
    Figlio<QAction>(p.finestra.get(), azione)->trigger();
    auto *finestra = p.finestra->findChild<T *>();
    if (!finestra)
        qFatal("%s non apre la finestra", qPrintable(azione));
    return finestra;
}

// Forty-five draws, one every other day of 2024, from a fixed seed: enough
// for the strategy check, which plays from the 31st on.
QByteArray StoricoLungo()
{
    // A fixed seed gives the same forty-five draws on every run, which the backtest comparisons
    // need to agree with GRANSORTE_SEED.
    std::mt19937 motore(5);
    TEstrazioni storico;
    for (int i = 0; i < 45; ++i) {
        // Each draw shuffles the numbers 1 to 90 and takes the first six as numbers, the seventh
        // as Jolly and the eighth as SuperStar, so all eight values of a draw are distinct.
        std::array<qint32, 90> urna{};
        std::iota(urna.begin(), urna.end(), 1);
        std::shuffle(urna.begin(), urna.end(), motore);
        TEstrazione e;
        // Draw i falls 2*i days after 1 January 2024: the first on 1 January, the 45th (i = 44, 88
        // days later in a leap year) on 29 March 2024; contest numbers run from 1 to 45.
        e.Data = QDate(2024, 1, 1).addDays(2 * i);
        std::copy_n(urna.begin(), 6, e.Numeri.begin());
        e.Jolly = urna[6];
        e.Superstar = urna[7];
        e.Concorso = i + 1;
        storico.append(e);
    }
    return ByteStorico(storico);
}

// Four lines in different shapes; the tests expect exactly one rejected, the second, leaving three
// plays, one of them with the SuperStar, which is the count the cost lines check.
const QByteArray Giocate = "9 8 11 12 27 17 SS 65\n"
                           "1 2 3\n"
                           "6,1,13,27,14,40\n"
                           "Estrazione 3: 22 14 5 18 11 90\n";

} // namespace

// QtTest runs these slots in the order declared here; each slot ending in _data supplies the rows
// for the slot of the same name without the suffix.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void stessiTestiDellaFinestra_data();
    void stessiTestiDellaFinestra();
    void formatiCsvEJson();
    void importa();
    void analisiComeLaFinestra_data();
    void analisiComeLaFinestra();
    void uniformitaComeLaFinestra();
    void verificaBigliettiComeLaFinestra_data();
    void verificaBigliettiComeLaFinestra();
    void backtestComeLaFinestra();
    void formatiDelleAnalisi();
    void formeEAmbiRitardi();
    void formeEAmbiComeLaFinestra();
    void codiciDiUscita_data();
    void codiciDiUscita();
    void aiuto();
    void erroriDUso_data();
    void erroriDUso();
    void opzioniDiOgniComando_data();
    void opzioniDiOgniComando();
    void mediaInterrottaComeLaFinestra();
};

// Each row pairs a report name of the command line with the main window's button that fills the
// same report and the list that button fills.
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

// The history is written before the window is built and the command runs without --storico, so
// both sides are expected to read the same file.
void TestCli::stessiTestiDellaFinestra()
{
    QFETCH(QString, report);
    QFETCH(QString, pulsante);
    QFETCH(QString, lista);
    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(Storico, Fixture(QStringLiteral("dati/storico.csv"))));

    DialoghiFinti finti;
    T_PRINCIPALE finestra(&finti);
    // The click fills the list synchronously; its lines are read right after and form the expected
    // output line for line.
    finestra.findChild<QPushButton *>(pulsante)->click();
    const auto *elenco = finestra.findChild<TListBox *>(lista);
    QVERIFY(elenco);
    const QStringList attese = elenco->Righe();
    // Guards against both sides printing nothing, which would otherwise compare equal.
    QVERIFY(!attese.isEmpty());

    // Without --formato the output is the plain text that must match the list exactly, including
    // order and spacing, since Righe is compared without simplifying.
    const Uscita esito = Cli({QStringLiteral("report"), report});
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
    // CSV adds only a header line to the text report, so both formats list the same pairs.
    QCOMPARE(csv.size(), testo.size() + 1);
    QCOMPARE(csv.first(), QStringLiteral("numero1;numero2;frequenza"));
    const QStringList campi = csv.at(1).split(u';');
    // The first CSV record, substituted into the text's line pattern, must give the text's first
    // line: both formats hold the same pair first with the same frequency.
    QCOMPARE(QStringLiteral("Coppia (%1, %2) - Frequenza %3").arg(campi[0], campi[1], campi[2]), testo.first());

    const Uscita json = Cli({QStringLiteral("report"), QStringLiteral("medie"), QStringLiteral("--formato=json"),
                            QStringLiteral("--storico"), cartella.percorso(Storico)});
    QCOMPARE(json.codice, 0);
    const QJsonArray righe = QJsonDocument::fromJson(json.out.toUtf8()).object().value(u"righe").toArray();
    // Fourteen rows, one per draw of the fixture history, the last numbered 14.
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
    // A tab-separated archive: contest, ISO date, six numbers; 30 February does not exist, so the
    // second row is rejected and reported by its line number.
    QVERIFY(cartella.scrivi(QStringLiteral("archivio.txt"), "1\t2025-03-01\t1\t2\t3\t4\t5\t6\n"
                                                    "2\t2025-02-30\t1\t2\t3\t4\t5\t6\n"));
    const Uscita esito = Cli({QStringLiteral("importa"), QStringLiteral("archivio.txt")});
    QCOMPARE(esito.codice, 0);
    QCOMPARE(Righe(esito.out), QStringList({"Estrazioni aggiunte: 1", "Già presenti: 0", "Righe scartate: 1",
                                            "Riga 2: data non valida \"2025-02-30\""}));
    // The history is the old bytes unchanged plus one appended line ending in CRLF, so importing
    // appends without rewriting what was there.
    QCOMPARE(cartella.leggi(Storico), prima + "01/03/2025;1;2;3;4;5;6;0;0;1\r\n");

    // Not an archive: refused, the history as it was.
    QVERIFY(cartella.scrivi(QStringLiteral("lettera.txt"), "Cara Gransorte,\nvorrei vincere.\n"));
    // The state after the successful import is the baseline: a refused file must leave it byte for
    // byte.
    const QByteArray dopo = cartella.leggi(Storico);
    const Uscita rifiuto = Cli({QStringLiteral("importa"), QStringLiteral("lettera.txt")});
    // A file that is not an archive fails with code 1, a message on stderr and nothing on stdout.
    QCOMPARE(rifiuto.codice, 1);
    QVERIFY(rifiuto.err.startsWith(QStringLiteral("Il file non è un archivio di estrazioni")));
    QVERIFY(rifiuto.out.isEmpty());
    QCOMPARE(cartella.leggi(Storico), dopo);
}

void TestCli::analisiComeLaFinestra_data()
{
    // Columns: the command line, the menu action, the summary label, the table, the tab to select
    // (-1 where the window has no tabs), the number for the history of one number, then the period
    // as type, count of last draws and two dates.
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("azione");
    QTest::addColumn<QString>("riepilogo");
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<int>("scheda");
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("ultime");
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    // The period types travel as int in the data table and are cast back to Periodo::Tipo before
    // ImpostaPeriodo.
    const int tutto = int(Periodo::Tipo::Tutto), ultime = int(Periodo::Tipo::Ultime), date = int(Periodo::Tipo::Date);
    QTest::newRow("ritardi") << QStringList{"report", "ritardi"} << "AzioneRitardi" << "RiepilogoNumeri"
                             << "TabellaNumeri" << 0 << 0 << tutto << 0 << QDate() << QDate();
    QTest::newRow("ritardi del Jolly, ultime 5")
        << QStringList{"report", "ritardi", "--estratto", "jolly", "--ultime", "5"} << "AzioneRitardi"
        << "RiepilogoJolly" << "TabellaJolly" << 1 << 0 << ultime << 5 << QDate() << QDate();
    // The end left out is the last draw, where the window's range starts.
    QTest::newRow("ritardi della SuperStar dal 10/01")
        << QStringList{"report", "ritardi", "--estratto=superstar", "--dal", "10/01/2025"} << "AzioneRitardi"
        << "RiepilogoSuperstar" << "TabellaSuperstar" << 2 << 0 << date << 0 << QDate(2025, 1, 10)
        << QDate(2025, 1, 28);
    // Dates without leading zeros, 6/1/2025, must be accepted as well as dd/MM/yyyy.
    QTest::newRow("storia del 22")
        << QStringList{"report", "storia-numero", "22", "--dal", "6/1/2025", "--al", "20/01/2025"}
        << "AzioneStoriaNumero" << "RiepilogoNumero" << "TabellaStoria" << -1 << 22 << date << 0
        << QDate(2025, 1, 6) << QDate(2025, 1, 20);
    QTest::newRow("controllo") << QStringList{"report", "controllo-storico"} << "AzioneControllo"
                               << "RiepilogoControllo" << "TabellaControllo" << -1 << 0 << tutto << 0 << QDate()
                               << QDate();
}

void TestCli::analisiComeLaFinestra()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QString, azione);
    QFETCH(QString, riepilogo);
    QFETCH(QString, tabella);
    QFETCH(int, scheda);
    QFETCH(int, numero);
    QFETCH(int, tipo);
    QFETCH(int, ultime);
    QFETCH(QDate, dal);
    QFETCH(QDate, al);

    FinestraProva p;
    QVERIFY(p.Avvia(Fixture(QStringLiteral("dati/storico.csv"))));
    auto *finestra = Apri<FinestraAnalisi>(p, azione);
    // Only the history-of-a-number window takes a number; qobject_cast returns null for the other
    // analysis windows, which are left as they are.
    if (auto *storia = qobject_cast<FinestraStoriaNumero *>(finestra))
        storia->ImpostaNumero(numero);
    // Aggregate order is type, count of last draws, start and end; unused fields stay 0 or invalid
    // dates.
    finestra->ImpostaPeriodo({Periodo::Tipo(tipo), ultime, dal, al});
    // The delays window keeps one tab per extraction; the tab matching --estratto is made current
    // before its table is read.
    if (scheda >= 0)
        Figlio<QTabWidget>(finestra, QStringLiteral("SchedeRitardi"))->setCurrentIndex(scheda);
    const QStringList attese = RigheVista(Figlio<QTableView>(finestra, tabella));

    const Uscita esito = Cli(argomenti);
    QCOMPARE(esito.codice, 0);
    // A successful analysis writes nothing on stderr.
    QCOMPARE(esito.err, QString());
    const QStringList righe = Righe(esito.out);
    QCOMPARE(righe.first(), finestra->windowTitle());
    // Nothing is coloured on a terminal: the command line names the column instead.
    QString testo = Figlio<QLabel>(finestra, riepilogo)->text();
    testo.replace(QStringLiteral("le righe colorate ne sono fuori"),
                  QStringLiteral("i numeri fuori banda sono indicati nella colonna \"Fuori banda\""));
    // The summary must appear as a whole line somewhere in the output, after the one wording about
    // colours is swapped for the column name.
    QVERIFY2(righe.contains(testo), qPrintable(testo));
    QVERIFY(!esito.out.contains(QStringLiteral("colorate")));
    // The title and summary come first, so the output must be longer than the table and the table
    // must be its last lines.
    QVERIFY(righe.size() > attese.size());
    QCOMPARE(Semplificate(righe.mid(righe.size() - attese.size())), attese);
}

void TestCli::uniformitaComeLaFinestra()
{
    FinestraProva p;
    QVERIFY(p.Avvia(Fixture(QStringLiteral("dati/storico.csv"))));
    auto *finestra = Apri<FinestraUniformita>(p, QStringLiteral("AzioneUniformita"));
    // The same range as the command below, 4 to 24 January 2025.
    finestra->ImpostaPeriodo({Periodo::Tipo::Date, 0, QDate(2025, 1, 4), QDate(2025, 1, 24)});
    // Expected lines: the title, then for each of the three groups a blank line, the group's
    // title, one line per label indented by two spaces, and the group's closing sentence.
    QStringList attese{finestra->windowTitle()};
    const QStringList etichette = EtichetteUniformita();
    for (const QString &nome : QStringList{"Numeri", "Jolly", "Superstar"}) {
        attese << QString() << Figlio<QGroupBox>(finestra, QStringLiteral("Test") + nome)->title();
        for (int v = 0; v < etichette.size(); ++v)
            attese << QStringLiteral("  %1: %2")
                          .arg(etichette[v], Figlio<QLabel>(finestra, QStringLiteral("Valore%1%2").arg(nome).arg(v))->text());
        attese << Figlio<QLabel>(finestra, QStringLiteral("Frase") + nome)->text();
    }

    const Uscita esito = Cli({"report", "uniformita", "--dal", "04/01/2025", "--al", "24/01/2025"});
    QCOMPARE(esito.codice, 0);
    QCOMPARE(Righe(esito.out), attese);
}

void TestCli::verificaBigliettiComeLaFinestra_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("scelta");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<int>("concorso");
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    // No file and no choice: the plays come from standard input, and the window keeps its date
    // field as it opens, matching the command's default draw.
    QTest::newRow("ultima estrazione, standard input")
        << QStringList{"verifica-biglietti"} << "RadioData" << QDate() << 0 << QDate() << QDate();
    QTest::newRow("per data, da file") << QStringList{"verifica-biglietti", "giocate.txt", "--data", "24/01/2025"}
                                       << "RadioData" << QDate(2025, 1, 24) << 0 << QDate() << QDate();
    // "-" names standard input explicitly; the contest number needs --anno beside it.
    QTest::newRow("per concorso") << QStringList{"verifica-biglietti", "-", "--concorso", "13", "--anno", "2025"}
                                  << "RadioConcorso" << QDate() << 13 << QDate() << QDate();
    // A period lists only the winning lines, under a different section title.
    QTest::newRow("periodo, solo le vincite")
        << QStringList{"verifica-biglietti", "giocate.txt", "--dal", "10/01/2025", "--al", "26/01/2025"}
        << "RadioPeriodo" << QDate() << 0 << QDate(2025, 1, 10) << QDate(2025, 1, 26);
}

void TestCli::verificaBigliettiComeLaFinestra()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QString, scelta);
    QFETCH(QDate, data);
    QFETCH(int, concorso);
    QFETCH(QDate, dal);
    QFETCH(QDate, al);

    FinestraProva p;
    QVERIFY(p.Avvia(Fixture(QStringLiteral("dati/storico.csv"))));
    // Written into the window test's folder so the rows naming giocate.txt read the same bytes the
    // window gets.
    QVERIFY(p.cartella.scrivi(QStringLiteral("giocate.txt"), Giocate));
    auto *finestra = Apri<FinestraVerificaBiglietti>(p, QStringLiteral("AzioneVerificaBiglietti"));
    Figlio<QPlainTextEdit>(finestra, QStringLiteral("EditGiocate"))->setPlainText(QString::fromUtf8(Giocate));
    Figlio<QRadioButton>(finestra, scelta)->setChecked(true);
    if (data.isValid())
        Figlio<CampoData>(finestra, QStringLiteral("EditData"))->setDate(data);
    if (concorso > 0)
        Figlio<QSpinBox>(finestra, QStringLiteral("EditConcorso"))->setValue(concorso);
    if (dal.isValid()) {
        Figlio<CampoData>(finestra, QStringLiteral("EditDal"))->setDate(dal);
        Figlio<CampoData>(finestra, QStringLiteral("EditAl"))->setDate(al);
    }
    Figlio<QPushButton>(finestra, QStringLiteral("ButtonVerifica"))->click();

    // The plays are always sent on standard input too, so the rows reading stdin and those reading
    // the file see identical text.
    const Uscita esito = Cli(argomenti, Giocate);
    QCOMPARE(esito.codice, 0);
    const QStringList righe = Righe(esito.out);
    // The window points to its tab of rejected lines; the command line lists them on stderr.
    QCOMPARE(righe.first(), Figlio<QLabel>(finestra, QStringLiteral("LabelEsito"))
                                ->text()
                                .remove(QStringLiteral(" (vedere \"Righe scartate\")")));
    const auto *scartate = Figlio<QTableView>(finestra, QStringLiteral("TabellaScartate"));
    QStringList errori;
    // Each rejected line becomes "Riga N: «text»: reason", built from the rejected table's three
    // columns in the window's order.
    for (int r = 0; r < scartate->model()->rowCount(); ++r)
        errori << QStringLiteral("Riga %1: «%2»: %3")
                      .arg(scartate->model()->index(r, ColonneScartate::Riga).data().toString(),
                           scartate->model()->index(r, ColonneScartate::Testo).data().toString(),
                           scartate->model()->index(r, ColonneScartate::Motivo).data().toString());
    QCOMPARE(Righe(esito.err), errori);
    // Exactly one rejected line: the second, "1 2 3", too short to be a play.
    QCOMPARE(errori.size(), 1);

    // Only in period mode are the results limited to winning lines, and the section title says so.
    const QString risultati = scelta == u"RadioPeriodo" ? QStringLiteral("Risultati (solo le righe vincenti)")
                                                        : QStringLiteral("Risultati");
    // Sezione stops at the next blank line, so each table section must be followed by a blank line
    // or reach the end of the output.
    QCOMPARE(Semplificate(Sezione(righe, risultati)),
             RigheVista(Figlio<QTableView>(finestra, QStringLiteral("TabellaRiscontri"))));
    QCOMPARE(Semplificate(Sezione(righe, QStringLiteral("Riepilogo"))),
             RigheVista(Figlio<QTableView>(finestra, QStringLiteral("TabellaConteggi"))));
    // The cost closes the summary, as the window states it above its table.
    QCOMPARE(righe.last(), Figlio<QLabel>(finestra, QStringLiteral("LabelCosto"))->text());
    // Three plays, one with the SuperStar, as counted from the accepted lines of Giocate.
    QVERIFY(righe.last().startsWith(QStringLiteral("Costo: 3 giocate (1 con il SuperStar) × ")));
}

void TestCli::backtestComeLaFinestra()
{
    // The window's seed comes from GRANSORTE_SEED, read at start-up; its
    // first run, with ten plays per draw, starts as the window opens.
    qputenv("GRANSORTE_SEED", "77");
    FinestraProva p;
    const bool avviata = p.Avvia(StoricoLungo());
    // The variable is removed before QVERIFY can return, so a failed start cannot leave it set;
    // while set it would also reach every later child, since Cli copies the test's environment.
    qunsetenv("GRANSORTE_SEED");
    QVERIFY(avviata);
    auto *finestra = Apri<FinestraVerificaStrategie>(p, QStringLiteral("AzioneVerificaStrategie"));
    // The spy is made only if the run is still going: created after Terminata had fired, it would
    // wait the whole minute and fail.
    if (finestra->InCorso()) {
        QSignalSpy fine(finestra, &FinestraVerificaStrategie::Terminata);
        QVERIFY(fine.wait(60000));
    }
    const QStringList tabella = RigheVista(Figlio<QTableView>(finestra, QStringLiteral("TabellaConfronti")));
    // A header and eight rows, one per generator, as the JSON below also counts.
    QCOMPARE(tabella.size(), 9);
    QString verdetto = Figlio<QLabel>(finestra, QStringLiteral("LabelVerdetto"))->text();
    // The verdict label holds rich text; paragraph breaks become newlines, bold tags go and two
    // entities are decoded, leaving the plain text the program prints.
    verdetto.replace(QStringLiteral("<br><br>"), QStringLiteral("\n")).remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>"));
    verdetto.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));

    // The same defaults: the seed of GRANSORTE_SEED and ten plays per draw.
    const Uscita esito = Cli({"report", "backtest"}, {}, {{QStringLiteral("GRANSORTE_SEED"), QStringLiteral("77")}});
    QCOMPARE(esito.codice, 0);
    const QStringList righe = Righe(esito.out);
    QCOMPARE(righe.at(0), QStringLiteral("Verifica strategie"));
    QCOMPARE(righe.at(1), Figlio<QLabel>(finestra, QStringLiteral("LabelInfo"))->text());
    // The first output line is the title and the second the window's info line; the table begins
    // at index 3.
    QCOMPARE(Semplificate(righe.mid(3, tabella.size())), tabella);
    // The first generator's verdict, as the window shows it for the row selected.
    const QString primo = righe.at(3 + tabella.size() + 1);
    QCOMPARE((QStringList{primo} + Sezione(righe, primo)).join(u'\n'), verdetto);

    // The seed given on the command line instead.
    const Uscita conSeme = Cli({"report", "backtest", "--seme", "77", "--giocate", "10"}, {},
                              {{QStringLiteral("GRANSORTE_SEED"), QString()}});
    QCOMPARE(conSeme.out, esito.out);
    const Uscita altroSeme = Cli({"report", "backtest", "--seme", "78", "--giocate", "2", "--formato", "json"});
    QCOMPARE(altroSeme.codice, 0);
    const QJsonObject json = QJsonDocument::fromJson(altroSeme.out.toUtf8()).object();
    QCOMPARE(json.value(u"seme").toInt(), 78);
    const QJsonArray generatori = json.value(u"righe").toArray();
    // Eight generators, the last named "Genera Numeri".
    QCOMPARE(generatori.size(), 8);
    // 15 draws played (the 31st to the 45th), two plays each.
    QCOMPARE(generatori.at(0).toObject().value(u"giocate").toInt(), 30);
    QCOMPARE(generatori.at(7).toObject().value(u"generatore").toString(), QStringLiteral("Genera Numeri"));
}

void TestCli::formatiDelleAnalisi()
{
    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(Storico, Fixture(QStringLiteral("dati/storico.csv"))));
    QVERIFY(cartella.scrivi(QStringLiteral("giocate.txt"), Giocate));

    // Number 22: in 8 of the 14 draws, the last one among them; 14/15 expected.
    const QStringList csv = Righe(Cli({"report", "ritardi", "--formato", "csv"}).out);
    QCOMPARE(csv.size(), 91);
    QCOMPARE(csv.first(), QStringLiteral("numero;frequenza;attesa;ritardo_attuale;ritardo_massimo;fine_ritardo_max;"
                                         "concorso_fine;intervallo_medio;fuori_banda"));
    // Number, frequency, expected count and current delay: 22 appeared 8 times, expected 14/15
    // written as 0.933333333333, and its delay is 0 because it is in the last draw.
    QCOMPARE(csv.at(22).section(u';', 0, 3), QStringLiteral("22;8;0.933333333333;0"));

    const QJsonObject ritardi =
        QJsonDocument::fromJson(Cli({"report", "ritardi", "--formato", "json", "--ultime", "2"}).out.toUtf8()).object();
    QCOMPARE(ritardi.value(u"report").toString(), QStringLiteral("ritardi"));
    QCOMPARE(ritardi.value(u"titolo").toString(), QStringLiteral("Ritardi e frequenze — ultime 2 estrazioni"));
    const QJsonObject numero1 = ritardi.value(u"righe").toArray().at(0).toObject();
    // Number 1 is in the older of the two only: frequency 1, current delay 1.
    QCOMPARE(numero1.value(u"frequenza").toInt(), 1);
    // Its longest run is the current one, and one appearance has no interval.
    QVERIFY(numero1.value(u"fine_ritardo_max").isNull());
    QVERIFY(numero1.value(u"intervallo_medio").isNull());

    // The plays against the last draw, 28/01: two of them have two numbers.
    const Uscita biglietti = Cli({"verifica-biglietti", "giocate.txt", "--formato", "json"});
    QCOMPARE(biglietti.codice, 0);
    const QJsonObject verifica = QJsonDocument::fromJson(biglietti.out.toUtf8()).object();
    // The rejected entry keeps its line number in the input, 2.
    QCOMPARE(verifica.value(u"scartate").toArray().at(0).toObject().value(u"riga").toInt(), 2);
    const QJsonArray risultati = verifica.value(u"risultati").toArray();
    QCOMPARE(risultati.size(), 3);
    QCOMPARE(risultati.at(1).toObject().value(u"categoria").toString(), QStringLiteral("punti 2"));
    QCOMPARE(risultati.at(1).toObject().value(u"data").toString(), QStringLiteral("28/01/2025"));
    QCOMPARE(risultati.at(1).toObject().value(u"riga").toInt(), 3);
    // The summary's last row is the total.
    QCOMPARE(verifica.value(u"riepilogo").toArray().last().toObject().value(u"giocata").toString(),
             QStringLiteral("Totale"));
    // --riepilogo leaves the results out of json too, as of the other formats.
    const QJsonObject soloRiepilogo = QJsonDocument::fromJson(
        Cli({"verifica-biglietti", "giocate.txt", "--formato", "json", "--riepilogo"}).out.toUtf8()).object();
    // QJsonObject::keys returns the keys sorted; "risultati" is absent, everything else is kept.
    QCOMPARE(soloRiepilogo.keys(), (QStringList{"costo", "esito", "riepilogo", "scartate"}));
    QCOMPARE(soloRiepilogo.value(u"riepilogo"), verifica.value(u"riepilogo"));
    const QStringList riepilogo =
        Righe(Cli({"verifica-biglietti", "giocate.txt", "--formato", "csv", "--riepilogo"}).out);
    QCOMPARE(riepilogo.first(), QStringLiteral("riga;giocata;estrazioni;punti_2;punti_3;punti_4;punti_5;punti_5_1;"
                                               "punti_6;superstar;costo"));
    // Three plays against one draw: one draw under "Estrazioni", as on each play's row;
    // the cost in euro, one play with the SuperStar.
    QCOMPARE(riepilogo.last(), QStringLiteral(";Totale;1;2;0;0;0;0;0;0;3.5"));
    // The first play, the one with "SS", costs 1.5; the other two cost 1 each, giving the 3.5
    // total.
    QCOMPARE(riepilogo.at(1).section(u';', -1), QStringLiteral("1.5"));
    const QJsonObject costo = verifica.value(u"costo").toObject();
    QCOMPARE(costo.value(u"centesimi").toInt(), 350);
    QCOMPARE(costo.value(u"giocate").toInt(), 3);
    QCOMPARE(costo.value(u"con_superstar").toInt(), 1);
    QCOMPARE(costo.value(u"estrazioni").toInt(), 1);
    QCOMPARE(costo.value(u"testo").toString(), QStringLiteral("3 giocate (1 con il SuperStar) × 1 estrazione = 3,50 €"));
    // At the settings' prices, from the environment as from the file.
    const QStringList cari = Righe(Cli({"verifica-biglietti", "giocate.txt", "--formato", "csv", "--riepilogo"}, {},
                                       {{"GRANSORTE_PREZZO_COLONNA", "250"}, {"GRANSORTE_PREZZO_SUPERSTAR", "100"}})
                                       .out);
    // 3 plays × 2.50 plus one SuperStar at 1.00 gives 8.50, against 3 × 1.00 plus 0.50 at the
    // default prices.
    QCOMPARE(cari.last(), QStringLiteral(";Totale;1;2;0;0;0;0;0;0;8.5"));
    // A price out of range leaves no cost rather than the default one.
    const Uscita rifiutato =
        Cli({"verifica-biglietti", "giocate.txt", "--riepilogo"}, {}, {{"GRANSORTE_PREZZO_SUPERSTAR", "-50"}});
    // The bad price fails the run with code 1 and nothing on stdout.
    QCOMPARE(rifiutato.codice, 1);
    QCOMPARE(rifiutato.out, QString());
    QVERIFY2(rifiutato.err.contains(QStringLiteral("GRANSORTE_PREZZO_SUPERSTAR vale «-50»")), qPrintable(rifiutato.err));
}

void TestCli::formeEAmbiRitardi()
{
    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(Storico, Fixture(QStringLiteral("dati/storico.csv"))));

    // The last two draws: 1 2 6 13 14 27 (sum 63, 3 even, 6 low, 2 neighbours,
    // 3 decades) and 2 7 8 13 14 22 (66, 4, 6, 2, 3).
    const Uscita forme = Cli({"report", "forme", "--ultime", "2", "--formato", "json"});
    QCOMPARE(forme.codice, 0);
    QCOMPARE(forme.err, QString());
    const QJsonObject documento = QJsonDocument::fromJson(forme.out.toUtf8()).object();
    QCOMPARE(documento.value(u"titolo").toString(), QStringLiteral("Forme delle estrazioni — ultime 2 estrazioni"));
    const QJsonArray righe = documento.value(u"righe").toArray();
    // Every value of every shape: 505 sums, 7, 7, 6 and 6.
    QCOMPARE(righe.size(), 531);
    QMap<QString, qint64> perForma;
    QStringList osservate;
    for (const QJsonValue &v : righe) {
        const QJsonObject r = v.toObject();
        // Keys come sorted; every row carries exactly these five.
        QCOMPARE(r.keys(), QStringList({"attese", "estrazioni", "forma", "probabilita", "valore"}));
        // Expected draws are probability times the two draws in the period, compared exactly.
        QCOMPARE(r.value(u"attese").toDouble(), 2 * r.value(u"probabilita").toDouble());
        perForma[r.value(u"forma").toString()] += r.value(u"estrazioni").toInteger();
        if (r.value(u"estrazioni").toInteger() > 0)
            osservate << QStringLiteral("%1 %2 %3").arg(r.value(u"forma").toString()).arg(r.value(u"valore").toInt())
                                                   .arg(r.value(u"estrazioni").toInteger());
    }
    // Five shapes, each row's observed draws summing to 2 per shape, since every draw has exactly
    // one value of each.
    QCOMPARE(perForma.keys(), QStringList({"bassi", "consecutivi", "decine", "pari", "somma"}));
    for (const qint64 n : perForma)
        QCOMPARE(n, 2);
    // Rows come shape by shape in the order somma, pari, bassi, consecutivi, decine, values
    // ascending, which is the order the observed values are collected in.
    QCOMPARE(osservate, QStringList({"somma 63 1", "somma 66 1", "pari 3 1", "pari 4 1", "bassi 6 2",
                                     "consecutivi 2 2", "decine 3 2"}));
    // 1 in 622,614,630 draws has the sum 21.
    QCOMPARE(righe.first().toObject().value(u"probabilita").toDouble(), 1.0 / 622'614'630);
    // One test result per shape.
    QCOMPARE(documento.value(u"test").toArray().size(), 5);

    const QStringList csv = Righe(Cli({"report", "forme", "--formato", "csv"}).out);
    QCOMPARE(csv.first(), QStringLiteral("forma;valore;estrazioni;attese;probabilita"));
    // A header plus the same 531 rows as the JSON, over the whole history this time.
    QCOMPARE(csv.size(), 532);
    // C(45,6)/C(90,6) = 8,145,060/622,614,630 of the draws have six low numbers.
    QVERIFY(csv.contains(QStringLiteral("bassi;6;14;0.183148346514;0.013082024751")));

    // 1 and 2 together only on 26/01, the 13th of the 14 draws: the 12 before
    // it are its longest delay.
    const Uscita ambi = Cli({"report", "ambi-ritardi", "--formato", "json"});
    QCOMPARE(ambi.codice, 0);
    const QJsonObject ritardi = QJsonDocument::fromJson(ambi.out.toUtf8()).object();
    const QJsonArray coppie = ritardi.value(u"righe").toArray();
    // One row per pair of numbers 1 to 90: 90 × 89 / 2 = 4005.
    QCOMPARE(coppie.size(), 4005);
    const QJsonObject primo = coppie.first().toObject();
    QCOMPARE(primo.keys(), QStringList({"ambo", "attese", "frequenza", "rapporto", "ritardo_attuale", "ritardo_massimo"}));
    QCOMPARE(primo.value(u"ambo").toArray(), QJsonArray({1, 2}));
    QCOMPARE(primo.value(u"frequenza").toInt(), 1);
    // One draw, the 14th, has come since the pair's appearance in the 13th.
    QCOMPARE(primo.value(u"ritardo_attuale").toInt(), 1);
    QCOMPARE(primo.value(u"ritardo_massimo").toInt(), 12);
    // A draw of six from 90 holds a given pair with probability 6·5 / (90·89) = 1/267, so over 14
    // draws 14/267 are expected.
    QCOMPARE(primo.value(u"attese").toDouble(), 14.0 / 267);
    // Here 1/12; in the CSV below, from 20/01, the same pair gives 1/3 with a longest delay of 3.
    QCOMPARE(primo.value(u"rapporto").toDouble(), 1.0 / 12);
    // Pairs are ordered by first number, then second, so 89 and 90 close the list.
    QCOMPARE(coppie.last().toObject().value(u"ambo").toArray(), QJsonArray({89, 90}));
    // Fourteen, as many as the draws, the delay of a pair never drawn together.
    QCOMPARE(ritardi.value(u"ritardo_piu_lungo").toInt(), 14);
    QVERIFY(ritardi.value(u"riepilogo").toString().contains(u"non ha più probabilità di uscire"));

    const QStringList csvAmbi = Righe(Cli({"report", "ambi-ritardi", "--formato", "csv", "--dal", "20/01/2025"}).out);
    QCOMPARE(csvAmbi.first(), QStringLiteral("numero_1;numero_2;frequenza;attese;ritardo_attuale;ritardo_massimo;rapporto"));
    // A header plus the 4005 pairs.
    QCOMPARE(csvAmbi.size(), 4006);
    // From 20/01 (five draws) 1 and 2 come together only in the fourth.
    QCOMPARE(csvAmbi.at(1), QStringLiteral("1;2;1;0.0187265917603;1;3;0.333333333333"));
}

void TestCli::formeEAmbiComeLaFinestra()
{
    FinestraProva p;
    QVERIFY(p.Avvia(Fixture(QStringLiteral("dati/storico.csv"))));
    auto *forme = Apri<FinestraForme>(p, QStringLiteral("AzioneForme"));
    // The last ten draws, shown on the even-numbers shape.
    forme->ImpostaPeriodo({Periodo::Tipo::Ultime, 10, {}, {}});
    forme->ImpostaForma(Forma::Pari);
    const QStringList pari = RigheVista(Figlio<QTableView>(forme, QStringLiteral("TabellaForma")));

    const Uscita esito = Cli({"report", "forme", "--ultime", "10"});
    QCOMPARE(esito.codice, 0);
    const QStringList righe = Righe(esito.out);
    QCOMPARE(righe.first(), forme->windowTitle());
    QCOMPARE(righe.at(1), Figlio<QLabel>(forme, QStringLiteral("RiepilogoForme"))->text());
    // Each shape: its name and meaning, a blank line, the table, the test.
    const QString titolo = NomeForma(Forma::Pari) + QStringLiteral(". ") + SpiegazioneForma(Forma::Pari);
    // The shape's title line is its name, ". " and its meaning; a blank line follows, then the
    // table, then the test sentence right after the table.
    const qsizetype inizio = righe.indexOf(titolo);
    QVERIFY(inizio > 0);
    QCOMPARE(Semplificate(righe.mid(inizio + 2, pari.size())), pari);
    QCOMPARE(righe.at(inizio + 2 + pari.size()), Figlio<QLabel>(forme, QStringLiteral("TestForma"))->text());

    auto *ambi = Apri<FinestraAmbi>(p, QStringLiteral("AzioneAmbi"));
    ambi->ImpostaPeriodo({Periodo::Tipo::Date, 0, QDate(2025, 1, 10), QDate(2025, 1, 28)});
    auto *vista = Figlio<QTableView>(ambi, QStringLiteral("TabellaAmbi"));
    vista->sortByColumn(-1, Qt::AscendingOrder); // the model's order, as the command line writes it
    const QStringList attese = RigheVista(vista);
    const Uscita testo = Cli({"report", "ambi-ritardi", "--dal", "10/01/2025", "--al", "28/01/2025"});
    QCOMPARE(testo.codice, 0);
    const QStringList righeAmbi = Righe(testo.out);
    QCOMPARE(righeAmbi.first(), ambi->windowTitle());
    // The command line puts the summary and its explanation on one line, joined by a space.
    QCOMPARE(righeAmbi.at(1), Figlio<QLabel>(ambi, QStringLiteral("RiepilogoAmbi"))->text() + u' '
                                  + Figlio<QLabel>(ambi, QStringLiteral("SpiegazioneAmbi"))->text());
    // The pairs table closes the output, row for row with the unsorted view.
    QCOMPARE(Semplificate(righeAmbi.mid(righeAmbi.size() - attese.size())), attese);
}

void TestCli::codiciDiUscita_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("codice");
    // Help and version succeed; usage mistakes exit with 2, and failures on files or data exit
    // with 1.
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
    // fuori.csv holds a number 95, outside 1 to 90.
    QTest::newRow("numero fuori intervallo") << QStringList{"report", "frequenti", "--storico", "fuori.csv"} << 1;
    QTest::newRow("opzione di un altro report") << QStringList{"report", "ambi", "--ultime", "3"} << 2;
    QTest::newRow("estratto sconosciuto") << QStringList{"report", "ritardi", "--estratto", "ambo"} << 2;
    QTest::newRow("data impossibile") << QStringList{"report", "ritardi", "--dal", "31/02/2025"} << 2;
    // Zero last draws is a usage error, while a period that selects no draws is a data failure
    // with code 1.
    QTest::newRow("ultime zero") << QStringList{"report", "uniformita", "--ultime", "0"} << 2;
    QTest::newRow("ultime e date") << QStringList{"report", "ritardi", "--ultime", "3", "--al", "01/01/2025"} << 2;
    QTest::newRow("periodo vuoto") << QStringList{"report", "ritardi", "--dal", "01/01/2030"} << 1;
    QTest::newRow("periodo rovesciato") << QStringList{"report", "ritardi", "--dal", "20/01/2025", "--al", "10/01/2025"} << 1;
    QTest::newRow("ritardi con un numero") << QStringList{"report", "ritardi", "5"} << 2;
    QTest::newRow("forme con un numero") << QStringList{"report", "forme", "5"} << 2;
    QTest::newRow("forme di un estratto") << QStringList{"report", "forme", "--estratto", "jolly"} << 2;
    QTest::newRow("forme, periodo vuoto") << QStringList{"report", "forme", "--dal", "01/01/2030"} << 1;
    // The shapes report takes --ultime, unlike the report "ambi".
    QTest::newRow("forme, ultime 3") << QStringList{"report", "forme", "--ultime", "3"} << 0;
    QTest::newRow("ambi-ritardi, ultime e date") << QStringList{"report", "ambi-ritardi", "--ultime", "3", "--dal", "01/01/2025"} << 2;
    QTest::newRow("ambi-ritardi dal 10/01") << QStringList{"report", "ambi-ritardi", "--dal", "10/01/2025"} << 0;
    QTest::newRow("storia senza numero") << QStringList{"report", "storia-numero"} << 2;
    QTest::newRow("storia del 91") << QStringList{"report", "storia-numero", "91"} << 2;
    QTest::newRow("giocate per estrazione zero") << QStringList{"report", "backtest", "--giocate", "0"} << 2;
    QTest::newRow("seme non numerico") << QStringList{"report", "backtest", "--seme", "tredici"} << 2;
    QTest::newRow("biglietti: estrazione mancante") << QStringList{"verifica-biglietti", "giocate.txt", "--data", "03/01/2025"} << 1;
    // Contest 15 does not exist in the fourteen-draw history.
    QTest::newRow("biglietti: concorso mancante") << QStringList{"verifica-biglietti", "giocate.txt", "--concorso", "15"} << 1;
    QTest::newRow("biglietti: file mancante") << QStringList{"verifica-biglietti", "manca.txt"} << 1;
    // Both lines of errate.txt are rejected, leaving no play to check.
    QTest::newRow("biglietti: nessuna giocata valida") << QStringList{"verifica-biglietti", "errate.txt"} << 1;
    QTest::newRow("biglietti: due scelte") << QStringList{"verifica-biglietti", "giocate.txt", "--data", "24/01/2025", "--dal", "02/01/2025"} << 2;
    QTest::newRow("biglietti: anno senza concorso") << QStringList{"verifica-biglietti", "giocate.txt", "--anno", "2025"} << 2;
    QTest::newRow("biglietti: due file") << QStringList{"verifica-biglietti", "giocate.txt", "errate.txt"} << 2;
}

void TestCli::codiciDiUscita()
{
    QFETCH(QStringList, argomenti);
    QFETCH(int, codice);
    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(Storico, Fixture(QStringLiteral("dati/storico.csv"))));
    // One draw after a "Data" header line, with 95 among its numbers.
    QVERIFY(cartella.scrivi(QStringLiteral("fuori.csv"), "Data\r\n15/03/2025;1;2;3;4;5;95;1;1;1\r\n"));
    QVERIFY(cartella.scrivi(QStringLiteral("giocate.txt"), Giocate));
    QVERIFY(cartella.scrivi(QStringLiteral("errate.txt"), "1 2 3\n4 5 6 7 8 91\n"));
    const Uscita esito = Cli(argomenti);
    QCOMPARE(esito.codice, codice);
    // Success must write on stdout, any failure on stderr.
    if (codice == 0)
        QVERIFY(!esito.out.isEmpty());
    else
        QVERIFY(!esito.err.isEmpty());
    if (argomenti == QStringList{"--version"})
        QVERIFY(esito.out.startsWith(QStringLiteral("gransorte-cli " GRANSORTE_VERSIONE "\nLicenza GPLv3+: ")));
    if (codice == 1 && argomenti.contains(u"fuori.csv"))
        QCOMPARE(esito.err, QStringLiteral("Range check error\n"));
}

// The help as the manual pages describe it, to the byte.
void TestCli::aiuto()
{
    // The help must equal the fixture byte for byte, final newline included, for both spellings of
    // the option.
    const QString atteso = QString::fromUtf8(Fixture(QStringLiteral("dati/aiuto.txt")));
    for (const QString &opzione : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const Uscita esito = Cli({opzione});
        QCOMPARE(esito.codice, 0);
        QCOMPARE(esito.err, QString());
        QCOMPARE(esito.out, atteso);
    }
    // Asked beside a command, or even a wrong one, it is still the help.
    QCOMPARE(Cli({QStringLiteral("report"), QStringLiteral("--help")}).out, atteso);
    QCOMPARE(Cli({QStringLiteral("stampa"), QStringLiteral("-h")}).out, atteso);
}

// Every usage mistake is told before any file is read, in the order the
// checks come: the command, the option for it, the format, the words after it.
void TestCli::erroriDUso_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("nessun comando") << QStringList{} << "manca il comando.";
    QTest::newRow("comando sconosciuto") << QStringList{"stampa", "--ultime", "3"} << "comando sconosciuto: stampa";
    // Report names are not commands on their own.
    QTest::newRow("un report come comando") << QStringList{"frequenti"} << "comando sconosciuto: frequenti";
    QTest::newRow("report senza nome") << QStringList{"report", "--ultime", "3"} << "report vuole un NOME.";
    QTest::newRow("report sconosciuto") << QStringList{"report", "terni", "--ultime", "3"}
                                        << "report sconosciuto: terni";
    QTest::newRow("un comando come report") << QStringList{"report", "importa"} << "report sconosciuto: importa";
    // An option no command knows is reported in these English texts, unlike the Italian messages
    // of the command checks.
    QTest::newRow("opzione di nessuno") << QStringList{"report", "ambi", "--colore"} << "Unknown option 'colore'.";
    QTest::newRow("opzione senza valore") << QStringList{"report", "ambi", "--storico"}
                                          << "Missing value after '--storico'.";
    QTest::newRow("interruttore con un valore") << QStringList{"importa", "a.csv", "--anteprima=si"}
                                                << "Unexpected value after '--anteprima'.";
    QTest::newRow("sistema: interruttore con un valore") << QStringList{"sistema", "--superstar=x"}
                                                         << "Unexpected value after '--superstar'.";
    // Period options do not apply to the reports of the main window's lists such as "ambi".
    QTest::newRow("periodo ai report della scheda") << QStringList{"report", "ambi", "--ultime", "3"}
                                                    << "--ultime non vale per report ambi.";
    QTest::newRow("periodo al controllo") << QStringList{"report", "controllo-storico", "--dal", "01/01/2025"}
                                          << "--dal non vale per report controllo-storico.";
    QTest::newRow("periodo al backtest") << QStringList{"report", "backtest", "--ultime", "5"}
                                         << "--ultime non vale per report backtest.";
    QTest::newRow("estratto alla storia") << QStringList{"report", "storia-numero", "5", "--estratto", "jolly"}
                                          << "--estratto non vale per report storia-numero.";
    QTest::newRow("estratto alle forme") << QStringList{"report", "forme", "--estratto", "jolly"}
                                         << "--estratto non vale per report forme.";
    QTest::newRow("seme agli ambi") << QStringList{"report", "ambi-ritardi", "--seme", "3"}
                                    << "--seme non vale per report ambi-ritardi.";
    QTest::newRow("forme con una parola in più") << QStringList{"report", "forme", "somma"}
                                                 << "report vuole un solo NOME.";
    QTest::newRow("giocate ai ritardi") << QStringList{"report", "ritardi", "--giocate", "3"}
                                        << "--giocate non vale per report ritardi.";
    QTest::newRow("seme all'uniformità") << QStringList{"report", "uniformita", "--seme", "3"}
                                         << "--seme non vale per report uniformita.";
    QTest::newRow("ultime ai biglietti") << QStringList{"verifica-biglietti", "g.txt", "--ultime", "3"}
                                         << "--ultime non vale per verifica-biglietti.";
    QTest::newRow("formato all'importazione") << QStringList{"importa", "a.csv", "--formato", "json"}
                                              << "--formato non vale per importa.";
    QTest::newRow("storico al sistema") << QStringList{"sistema", "--numeri", "1,2,3,4,5,6,7", "--storico", "x.csv"}
                                        << "--storico non vale per sistema.";
    QTest::newRow("numeri a un report") << QStringList{"report", "frequenti", "--numeri", "1,2"}
                                        << "--numeri non vale per report frequenti.";
    // An option that does not apply is reported before a surplus word, even when the word comes
    // first.
    QTest::newRow("opzione prima del numero di parole") << QStringList{"report", "ambi", "x", "--ultime", "3"}
                                                        << "--ultime non vale per report ambi.";
    QTest::newRow("formato sconosciuto") << QStringList{"report", "ambi", "--formato", "xml"}
                                         << "formato sconosciuto: xml";
    // The format is checked before the count of words, here for "sistema".
    QTest::newRow("formato prima del numero di parole") << QStringList{"sistema", "x", "--formato", "pdf"}
                                                        << "formato sconosciuto: pdf";
    QTest::newRow("report con una parola in più") << QStringList{"report", "frequenti", "extra"}
                                                  << "report vuole un solo NOME.";
    QTest::newRow("analisi con una parola in più") << QStringList{"report", "ritardi", "5"}
                                                   << "report vuole un solo NOME.";
    QTest::newRow("storia senza numero") << QStringList{"report", "storia-numero"}
                                         << "storia-numero vuole il numero, da 1 a 90.";
    QTest::newRow("storia di due numeri") << QStringList{"report", "storia-numero", "5", "6"}
                                          << "storia-numero vuole il numero, da 1 a 90.";
    QTest::newRow("biglietti: due file") << QStringList{"verifica-biglietti", "a.txt", "b.txt"}
                                         << "verifica-biglietti vuole al più un FILE.";
    // Missing and surplus files get the same message.
    QTest::newRow("importa senza file") << QStringList{"importa"} << "importa vuole un solo FILE.";
    QTest::newRow("importa due file") << QStringList{"importa", "a.csv", "b.csv"} << "importa vuole un solo FILE.";
    QTest::newRow("sistema con una parola") << QStringList{"sistema", "x"}
                                            << "sistema non vuole altri argomenti oltre alle opzioni.";
}

void TestCli::erroriDUso()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QString, messaggio);
    // No history, plays or archive here: a mistake that read one would say so instead.
    CartellaDiLavoro cartella;
    // The empty folder makes any read of a file fail; since the expected messages are usage
    // errors, they must be given before any read.
    QVERIFY(cartella.attiva());
    const Uscita esito = Cli(argomenti);
    // Every usage mistake shares the "gransorte-cli: " prefix and the hint line, exits with 2 and
    // prints nothing on stdout.
    QCOMPARE(esito.err, QStringLiteral("gransorte-cli: %1\nProvare «gransorte-cli --help».\n").arg(messaggio));
    QCOMPARE(esito.codice, 2);
    QCOMPARE(esito.out, QString());
}

// Each command takes every option it names in the help, together.
void TestCli::opzioniDiOgniComando_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::newRow("report della scheda") << QStringList{"report", "frequenti", "--storico", "DatiGransorte.csv",
                                                        "--formato", "csv"};
    QTest::newRow("ritardi") << QStringList{"report", "ritardi", "--storico", "DatiGransorte.csv", "--formato",
                                            "json", "--ultime", "5", "--estratto", "jolly"};
    QTest::newRow("uniformita") << QStringList{"report", "uniformita", "--formato", "csv", "--dal", "02/01/2025",
                                               "--al", "20/01/2025", "--estratto", "superstar"};
    QTest::newRow("storia-numero per date") << QStringList{"report", "storia-numero", "16", "--storico",
                                                           "DatiGransorte.csv", "--formato", "json", "--dal",
                                                           "02/01/2025", "--al", "20/01/2025"};
    QTest::newRow("storia-numero per ultime") << QStringList{"report", "storia-numero", "16", "--ultime", "5"};
    QTest::newRow("controllo-storico") << QStringList{"report", "controllo-storico", "--storico",
                                                      "DatiGransorte.csv", "--formato", "csv"};
    QTest::newRow("backtest") << QStringList{"report", "backtest", "--storico", "DatiGransorte.csv", "--formato",
                                             "json", "--giocate", "1", "--seme", "3"};
    QTest::newRow("forme") << QStringList{"report", "forme", "--storico", "DatiGransorte.csv", "--formato", "json",
                                          "--dal", "02/01/2025", "--al", "20/01/2025"};
    QTest::newRow("ambi-ritardi") << QStringList{"report", "ambi-ritardi", "--storico", "DatiGransorte.csv",
                                                 "--formato", "csv", "--ultime", "5"};
    QTest::newRow("biglietti per concorso") << QStringList{"verifica-biglietti", "giocate.txt", "--storico",
                                                           "DatiGransorte.csv", "--formato", "csv", "--concorso",
                                                           "3", "--anno", "2025", "--riepilogo"};
    QTest::newRow("biglietti per data") << QStringList{"verifica-biglietti", "giocate.txt", "--data", "06/01/2025"};
    QTest::newRow("biglietti per periodo") << QStringList{"verifica-biglietti", "giocate.txt", "--dal",
                                                          "02/01/2025", "--al", "20/01/2025"};
    QTest::newRow("importa") << QStringList{"importa", "archivio.txt", "--storico", "DatiGransorte.csv",
                                            "--separatore", "tab", "--intestazione", "no", "--colonne",
                                            "concorso,data,n1,n2,n3,n4,n5,n6", "--anteprima"};
    QTest::newRow("sistema integrale") << QStringList{"sistema", "--numeri", "1,2,3,4,5,6,7,8", "--fissi", "90",
                                                      "--integrale", "--somma", "21-525", "--pari", "0-6",
                                                      "--consecutivi", "5", "--decina", "5", "--insieme", "1,2",
                                                      "--separati", "3,4", "--variante", "1", "--superstar",
                                                      "--formato", "json"};
    QTest::newRow("sistema ridotto") << QStringList{"sistema", "--numeri", "1,2,3,4,5,6,7,8", "--garanzia", "3se6",
                                                    "--tempo", "5", "--variante", "1"};
}

void TestCli::opzioniDiOgniComando()
{
    QFETCH(QStringList, argomenti);
    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(Storico, Fixture(QStringLiteral("dati/storico.csv"))));
    // A single valid play, so no line is rejected and stderr stays empty, as the test requires.
    QVERIFY(cartella.scrivi(QStringLiteral("giocate.txt"), "9 8 11 12 27 17 SS 65\n"));
    QVERIFY(cartella.scrivi(QStringLiteral("archivio.txt"), "1\t2025-03-01\t1\t2\t3\t4\t5\t6\n"));
    // Without GRANSORTE_SEED from the developer's environment, the output depends only on these
    // arguments.
    const Uscita esito = Cli(argomenti, {}, {{QStringLiteral("GRANSORTE_SEED"), QString()}});
    // Stderr is compared before the code, so a failing command shows its message in the test
    // report.
    QCOMPARE(esito.err, QString());
    QCOMPARE(esito.codice, 0);
    QVERIFY(!esito.out.isEmpty());
}

GRANSORTE_TEST_FINESTRA(TestCli)
// A sum out of range: the lines before it as the window lists them, then the
// window's error on the standard error and a failing exit.
void TestCli::mediaInterrottaComeLaFinestra()
{
    CartellaDiLavoro cartella;
    // Four draws; the third holds 2147483647, the largest int, so summing its numbers overflows;
    // the fourth is never reached.
    QVERIFY(cartella.scrivi(Storico, ByteStorico({Estrazione({1, 2, 3, 4, 5, 6}, 20, 7, 1),
                                                  Estrazione({7, 8, 9, 10, 11, 12}, 20, 7, 2),
                                                  Estrazione({2147483647, 1, 0, 0, 0, 0}, 20, 7, 3),
                                                  Estrazione({1, 1, 1, 1, 1, 1}, 20, 7, 4)})));
    DialoghiFinti finti;
    T_PRINCIPALE finestra(&finti);
    // Messages gathered while the window was built are cleared, so errori holds only those caused
    // by the click.
    finti.Svuota();
    finestra.findChild<QPushButton *>(QStringLiteral("Button7"))->click();
    QCOMPARE(finti.errori, QStringList{QStringLiteral("Integer overflow")});
    const QStringList attese = finestra.findChild<TListBox *>(QStringLiteral("ListBox5"))->Righe();
    // The lines of the first two draws, listed before the error stopped the report.
    QCOMPARE(attese.size(), 2);

    const Uscita esito = Cli({QStringLiteral("report"), QStringLiteral("medie")});
    // The same lines on stdout, then exit code 1 and the window's error text on stderr.
    QCOMPARE(esito.codice, 1);
    QCOMPARE(Righe(esito.out), attese);
    QCOMPARE(esito.err, QStringLiteral("Integer overflow\n"));
}

#include "tst_cli.moc"
