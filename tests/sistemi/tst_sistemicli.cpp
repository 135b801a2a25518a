// SPDX-License-Identifier: GPL-3.0-or-later
// gransorte-cli sistema against the logic the window calls, on fixtures.
#include "sistemi/sistemi.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

using Ambiente = QList<std::pair<QString, QString>>;

struct Uscita
{
    int codice = -1;
    QString out;
    QString err;
};

// Runs the program at PROGRAMMA_CLI with the subcommand first and the arguments after it, so
// {"--numeri", "1,2"} becomes "sistema --numeri 1,2". The child starts from the system
// environment, and the pairs in ambiente are applied last, so a test can set any variable again,
// the removed ones included.
Uscita Cli(const QStringList &argomenti, const QList<std::pair<QString, QString>> &ambiente = {},
           const QString &comando = QStringLiteral("sistema"))
{
    QProcess processo;
    QProcessEnvironment variabili = QProcessEnvironment::systemEnvironment();
    // The seed and the two prices are dropped from the inherited environment so a value set in the
    // shell running the tests cannot change costs, variants or error messages. Only a test row
    // that passes them in ambiente sets them.
    variabili.remove(QStringLiteral("GRANSORTE_SEED"));
    variabili.remove(QStringLiteral("GRANSORTE_PREZZO_COLONNA"));
    variabili.remove(QStringLiteral("GRANSORTE_PREZZO_SUPERSTAR"));
    // The settings file of a test user that has none.
    variabili.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/nonexistent-gransorte-test"));
    // Applied after the removals and the XDG_CONFIG_HOME insert, so a pair can override any of
    // them.
    for (const auto &[nome, valore] : ambiente)
        variabili.insert(nome, valore);
    processo.setProcessEnvironment(variabili);
    processo.start(QStringLiteral(PROGRAMMA_CLI), QStringList{comando} + argomenti);
    // Waits at most 120000 ms, two minutes. A run that does not end stops the whole test binary
    // through qFatal instead of failing one case.
    if (!processo.waitForFinished(120000))
        qFatal("gransorte-cli did not end");
    // Both streams are read only after the process has ended, so each holds everything the run
    // printed.
    return {processo.exitCode(), QString::fromUtf8(processo.readAllStandardOutput()),
            QString::fromUtf8(processo.readAllStandardError())};
}

// Reads a whole file from dati/, found through QFINDTESTDATA, as UTF-8. A missing or unreadable
// fixture stops the run through qFatal.
QString Fixture(const QString &nome)
{
    QFile file(QFINDTESTDATA(QStringLiteral("dati/") + nome));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(nome));
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Each slot runs the command line as a child process through Cli. Each slot ending in _data
// supplies the rows for the slot of the same name without it.
class TestSistemiCli : public QObject
{
    Q_OBJECT

private slots:
    void integraleTesto();
    void ridottoComeLaLogica();
    void csv();
    void errori_data();
    void errori();
    void valoriAccettati_data();
    void valoriAccettati();
    void semeDelBacktest_data();
    void semeDelBacktest();
    void tempoPerTuttoIlComando();
};

// An integrale system with seven numbers, the fixed 90, a sum filter and one SuperStar number,
// printed in the default text format and compared byte for byte with integrale.txt. stderr and the
// exit code are checked first, so a failing run shows its message rather than a text diff.
void TestSistemiCli::integraleTesto()
{
    const Uscita e = Cli({QStringLiteral("--numeri"), QStringLiteral("3,7,12,25,40,61,88"), QStringLiteral("--fissi"),
                         QStringLiteral("90"), QStringLiteral("--integrale"), QStringLiteral("--somma"),
                         QStringLiteral("100-250"), QStringLiteral("--numeri-superstar"), QStringLiteral("13")});
    QCOMPARE(e.err, QString());
    QCOMPARE(e.codice, 0);
    QCOMPARE(e.out, Fixture(QStringLiteral("integrale.txt")));
}

// Builds the same reduced system in process with Sistemi::CostruisciSistema and checks that the
// JSON from the command line matches it. "3se6" pairs with garantiti 3 and su 6, and "--tempo 120"
// in seconds with tempoMs 120000.
void TestSistemiCli::ridottoComeLaLogica()
{
    Sistemi::Parametri p;
    p.numeri = {2, 9, 14, 23, 31, 38, 44, 52, 60, 67, 75, 81};
    p.tipo = Sistemi::Tipo::Ridotto;
    p.garantiti = 3;
    p.su = 6;
    p.variante = 99;
    p.tempoMs = 120000;
    const auto atteso = Sistemi::CostruisciSistema(p);
    // Stops here if the library build failed, because the dereference below needs a built system.
    QVERIFY(atteso.Riuscito());
    const Sistemi::Sistema &s = *atteso;

    const Uscita e = Cli({QStringLiteral("--numeri"), QStringLiteral("2,9,14,23,31,38,44,52,60,67,75,81"),
                         QStringLiteral("--garanzia"), QStringLiteral("3se6"), QStringLiteral("--variante"),
                         QStringLiteral("99"), QStringLiteral("--tempo"), QStringLiteral("120"),
                         QStringLiteral("--formato"), QStringLiteral("json")});
    QCOMPARE(e.codice, 0);
    const QJsonObject json = QJsonDocument::fromJson(e.out.toUtf8()).object();
    const QJsonArray colonne = json.value(QStringLiteral("colonne")).toArray();
    // The counts are compared first, so the index loop below stays within both arrays.
    QCOMPARE(colonne.size(), s.colonne.size());
    // Each JSON column is an object with keys numero_1 to numero_6. Compared by index, the order
    // of the columns and of the numbers inside each column must both match the library.
    for (qsizetype i = 0; i < s.colonne.size(); ++i)
        for (int j = 0; j < 6; ++j)
            QCOMPARE(colonne[i].toObject().value(QStringLiteral("numero_%1").arg(j + 1)).toInt(), s.colonne[i][std::size_t(j)]);
    const QJsonObject garanzia = json.value(QStringLiteral("garanzia")).toObject();
    QVERIFY(garanzia.value(QStringLiteral("verificata")).toBool());
    // 924 is C(12,6), the number of sixes that can be drawn from the twelve given numbers.
    QCOMPARE(garanzia.value(QStringLiteral("combinazioni")).toInteger(), 924);
    QCOMPARE(garanzia.value(QStringLiteral("testo")).toString(), QStringLiteral("Garanzia verificata su 924 combinazioni"));
    QCOMPARE(json.value(QStringLiteral("limite_inferiore")).toInteger(), s.limiteInferiore);
    // With no price variable set, the cost in euros equals the column count, one euro per column.
    QCOMPARE(json.value(QStringLiteral("costo_euro")).toDouble(), double(s.colonne.size()));
    QCOMPARE(json.value(QStringLiteral("probabilita")).toArray().size(), s.probabilita.voci.size());
    QCOMPARE(json.value(QStringLiteral("variante")).toInteger(), 99);
    QVERIFY(!json.value(QStringLiteral("fermata_per_tempo")).toBool());
}

// Seven numbers taken six at a time give C(7,6) = 7 columns. Each row is a running index followed
// by six numbers joined by ';', and the first line is a header, so 8 lines in all.
void TestSistemiCli::csv()
{
    const Uscita e = Cli({QStringLiteral("--numeri"), QStringLiteral("1,2,3,4,5,6,7"), QStringLiteral("--integrale"),
                         QStringLiteral("--formato"), QStringLiteral("csv")});
    QCOMPARE(e.codice, 0);
    // SkipEmptyParts drops the empty piece after the final newline. Without it the count would be
    // 9.
    const QStringList righe = e.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(righe.size(), 8);
    // Column 1 leaves out the 7, and column 7 leaves out the 1.
    QCOMPARE(righe[1], QStringLiteral("1;1;2;3;4;5;6"));
    QCOMPARE(righe[7], QStringLiteral("7;2;3;4;5;6;7"));
}

// Each row gives the arguments, the extra environment, the exit code and a piece of text that
// stderr must contain. Input errors exit with 2. Only "nessuna colonna" expects 1, a valid request
// with no result.
void TestSistemiCli::errori_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<Ambiente>("ambiente");
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("messaggio");
    const QString sette = QStringLiteral("1,2,3,4,5,6,7");
    const QStringList integrale{QStringLiteral("--numeri"), sette, QStringLiteral("--integrale")};
    const QList<std::pair<QString, QString>> nessuno;
    // Builds a one-pair environment from Latin-1 literals, used for the price rows.
    const auto conPrezzo = [](const char *nome, const char *valore) {
        return QList<std::pair<QString, QString>>{{QString::fromLatin1(nome), QString::fromLatin1(valore)}};
    };
    QTest::newRow("senza numeri") << QStringList{QStringLiteral("--integrale")} << nessuno << 2
                                  << QStringLiteral("sistema vuole --numeri.");
    QTest::newRow("sei numeri") << QStringList{QStringLiteral("--numeri"), QStringLiteral("1,2,3,4,5,6"),
                                               QStringLiteral("--integrale")}
                                << nessuno << 2 << QStringLiteral("Servono almeno sette numeri");
    QTest::newRow("né integrale né garanzia") << QStringList{QStringLiteral("--numeri"), sette} << nessuno << 2
                                              << QStringLiteral("scegliere --integrale oppure --garanzia");
    QTest::newRow("garanzia malformata") << QStringList{QStringLiteral("--numeri"), sette, QStringLiteral("--garanzia"),
                                                        QStringLiteral("4-6")}
                                         << nessuno << 2 << QStringLiteral("--garanzia vuole la forma TseM");
    QTest::newRow("t oltre m") << QStringList{QStringLiteral("--numeri"), sette, QStringLiteral("--garanzia"),
                                              QStringLiteral("5se4")}
                               << nessuno << 2 << QStringLiteral("La garanzia «5 se 4» non è valida");
    QTest::newRow("somma malformata") << integrale + QStringList{QStringLiteral("--somma"), QStringLiteral("100")}
                                      << nessuno << 2 << QStringLiteral("--somma vuole un intervallo A-B");
    QTest::newRow("somma enorme") << integrale + QStringList{QStringLiteral("--somma"), QStringLiteral("1-99999999999")}
                                  << nessuno << 2 << QStringLiteral("--somma vuole un intervallo A-B");
    QTest::newRow("numero non valido") << QStringList{QStringLiteral("--numeri"), QStringLiteral("1,2,x"),
                                                      QStringLiteral("--integrale")}
                                       << nessuno << 2 << QStringLiteral("«x» non è un numero");
    QTest::newRow("numero anche fisso") << integrale + QStringList{QStringLiteral("--fissi"), QStringLiteral("5")}
                                        << nessuno << 2 << QStringLiteral("Il 5 è già tra i numeri fissi.");
    // The --pari filter 0-1 leaves none of the seven columns, so the run fails with exit code 1.
    QTest::newRow("nessuna colonna") << integrale + QStringList{QStringLiteral("--pari"), QStringLiteral("0-1")}
                                     << nessuno << 1 << QStringLiteral("Nessuna colonna rispetta le condizioni");
    // An option that belongs to another command is refused by name.
    QTest::newRow("opzione d'altro comando") << integrale + QStringList{QStringLiteral("--storico"), QStringLiteral("x.csv")}
                                             << nessuno << 2 << QStringLiteral("--storico non vale per sistema");
    // --seme is refused here, while the report backtest command in semeDelBacktest still takes it.
    QTest::newRow("il seme non è più un'opzione") << integrale + QStringList{QStringLiteral("--seme"), QStringLiteral("5")}
                                                  << nessuno << 2 << QStringLiteral("--seme non vale per sistema");
    // One cap for every kind of system.
    QStringList quaranta;
    // Forty numbers with 6se6. 3.838.380 is C(40,6), well over the cap of 100.000 stated in the
    // message.
    for (int n = 1; n <= 40; ++n)
        quaranta.append(QString::number(n));
    QTest::newRow("ridotto oltre il massimo")
        << QStringList{QStringLiteral("--numeri"), quaranta.join(u','), QStringLiteral("--garanzia"), QStringLiteral("6se6"),
                       QStringLiteral("--tempo"), QStringLiteral("5")}
        << nessuno << 2 << QStringLiteral("Il sistema ridotto avrebbe almeno 3.838.380 colonne: al massimo 100.000.");
    // The time: seconds from more than 0 to a day, nothing else.
    for (const char *tempo : {"nan", "NaN", "inf", "-inf", "-1", "0", "0,0001", "86401", "1e9", "1e3", "0x10", "10s", ""})
        QTest::newRow(qPrintable(QStringLiteral("--tempo %1").arg(QLatin1String(tempo))))
            << integrale + QStringList{QStringLiteral("--tempo"), QLatin1String(tempo)} << nessuno << 2
            << QStringLiteral("--tempo vuole i secondi, da più di 0 a 86400");
    // The variant: decimal only.
    for (const char *variante : {"0x10", "0", "-1", "4294967296", "1e3", "+5", "dieci", ""})
        QTest::newRow(qPrintable(QStringLiteral("--variante %1").arg(QLatin1String(variante))))
            << integrale + QStringList{QStringLiteral("--variante"), QLatin1String(variante)} << nessuno << 2
            << QStringLiteral("--variante vuole un numero decimale da 1 a 4294967295");
    // 0 is outside the 1 to 90 range of the SuperStar number.
    QTest::newRow("SuperStar fuori") << integrale + QStringList{QStringLiteral("--numeri-superstar"), QStringLiteral("0")}
                                     << nessuno << 2 << QStringLiteral("Il SuperStar 0 non è tra 1 e 90.");
    // Prices: whole cents in a sane range, never wrapped or negative.
    for (const char *prezzo : {"2635249153387078803", "-5", "0", "10001", "1.5", "cento", "0x64"})
        QTest::newRow(qPrintable(QStringLiteral("prezzo colonna %1").arg(QLatin1String(prezzo))))
            << integrale << conPrezzo("GRANSORTE_PREZZO_COLONNA", prezzo) << 2
            << QStringLiteral("GRANSORTE_PREZZO_COLONNA vale «%1»: il prezzo va dato in centesimi di euro, un numero "
                              "intero da 1 a 10.000.")
                   .arg(QLatin1String(prezzo));
    // The SuperStar price range starts at 0, unlike the column price. 9223372036854775807 is the
    // largest signed 64-bit value and must be refused, not wrapped. These rows also pass
    // --superstar.
    for (const char *prezzo : {"9223372036854775807", "-1", "10001"})
        QTest::newRow(qPrintable(QStringLiteral("prezzo SuperStar %1").arg(QLatin1String(prezzo))))
            << integrale + QStringList{QStringLiteral("--superstar")} << conPrezzo("GRANSORTE_PREZZO_SUPERSTAR", prezzo)
            << 2
            << QStringLiteral("GRANSORTE_PREZZO_SUPERSTAR vale «%1»: il prezzo va dato in centesimi di euro, un numero "
                              "intero da 0 a 10.000.")
                   .arg(QLatin1String(prezzo));
}

// Besides the exit code and the message, stdout must stay empty, so a refused request prints no
// partial result. QVERIFY2 shows the whole stderr when the message is missing.
void TestSistemiCli::errori()
{
    QFETCH(QStringList, argomenti);
    QFETCH(Ambiente, ambiente);
    QFETCH(int, codice);
    QFETCH(QString, messaggio);
    const Uscita e = Cli(argomenti, ambiente);
    QCOMPARE(e.codice, codice);
    QVERIFY2(e.err.contains(messaggio), qPrintable(e.err));
    QCOMPARE(e.out, QString());
}

// Inputs that must be accepted. Each row names a JSON key and the number expected there, and the
// base arguments ask for JSON output.
void TestSistemiCli::valoriAccettati_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<Ambiente>("ambiente");
    QTest::addColumn<QString>("chiave"); // of the JSON
    QTest::addColumn<double>("valore");
    const QStringList integrale{QStringLiteral("--numeri"), QStringLiteral("1,2,3,4,5,6,7"), QStringLiteral("--integrale"),
                                QStringLiteral("--formato"), QStringLiteral("json")};
    const QList<std::pair<QString, QString>> nessuno;
    // "010" is ten, not eight; "08" is eight, not an error.
    QTest::newRow("variante 010") << integrale + QStringList{QStringLiteral("--variante"), QStringLiteral("010")}
                                  << nessuno << "variante" << 10.0;
    QTest::newRow("variante 08") << integrale + QStringList{QStringLiteral("--variante"), QStringLiteral("08")}
                                 << nessuno << "variante" << 8.0;
    // 4294967295 is 2^32 - 1, the top of the range named in the error message, and 4294967296 is
    // refused in errori_data.
    QTest::newRow("variante massima") << integrale + QStringList{QStringLiteral("--variante"), QStringLiteral("4294967295")}
                                      << nessuno << "variante" << 4294967295.0;
    // A comma works as the decimal separator for --tempo. Seven columns at one euro each give 7.0.
    QTest::newRow("tempo con la virgola") << integrale + QStringList{QStringLiteral("--tempo"), QStringLiteral("2,5")}
                                          << nessuno << "costo_euro" << 7.0;
    // Spaces around the value are accepted. 250 cents × 7 columns = 17.50 euro.
    QTest::newRow("prezzo") << integrale << QList<std::pair<QString, QString>>{{QStringLiteral("GRANSORTE_PREZZO_COLONNA"),
                                                                                 QStringLiteral(" 250 ")}}
                            << "costo_euro" << 17.5;
    // A SuperStar price of 0 cents is inside its range and leaves the cost at 7.0 for seven
    // columns.
    QTest::newRow("SuperStar gratis") << integrale + QStringList{QStringLiteral("--superstar")}
                                      << QList<std::pair<QString, QString>>{{QStringLiteral("GRANSORTE_PREZZO_SUPERSTAR"),
                                                                              QStringLiteral("0")}}
                                      << "costo_euro" << 7.0;
}

void TestSistemiCli::valoriAccettati()
{
    QFETCH(QStringList, argomenti);
    QFETCH(Ambiente, ambiente);
    QFETCH(QString, chiave);
    QFETCH(double, valore);
    const Uscita e = Cli(argomenti, ambiente);
    QCOMPARE(e.err, QString());
    QCOMPARE(e.codice, 0);
    QCOMPARE(QJsonDocument::fromJson(e.out.toUtf8()).object().value(chiave).toDouble(), valore);
}

// Rows for report backtest: extra arguments, the value of GRANSORTE_SEED (empty means left unset)
// and a piece of text that stderr must contain.
void TestSistemiCli::semeDelBacktest_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("seme"); // GRANSORTE_SEED
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("GRANSORTE_SEED esadecimale") << QStringList() << "0x10"
                                                << "GRANSORTE_SEED vale «0x10»: il seme è un numero decimale da 0 a 4294967295.";
    // 4294967296 is one more than the largest accepted seed, 2^32 - 1.
    QTest::newRow("GRANSORTE_SEED troppo grande") << QStringList() << "4294967296"
                                                  << "GRANSORTE_SEED vale «4294967296»";
    QTest::newRow("--seme esadecimale") << QStringList{QStringLiteral("--seme"), QStringLiteral("0x10")} << ""
                                        << "--seme vuole un numero decimale da 0 a 4294967295.";
    QTest::newRow("--seme negativo") << QStringList{QStringLiteral("--seme"), QStringLiteral("-3")} << ""
                                     << "--seme vuole un numero decimale da 0 a 4294967295.";
}

void TestSistemiCli::semeDelBacktest()
{
    // "Verifica strategie" reads its seed the same way: decimal only, and a
    // seed that is set but wrong is refused rather than replaced by the clock.
    QFETCH(QStringList, argomenti);
    QFETCH(QString, seme);
    QFETCH(QString, messaggio);
    QList<std::pair<QString, QString>> ambiente;
    // An empty value adds nothing, and Cli has already removed any inherited GRANSORTE_SEED.
    if (!seme.isEmpty())
        ambiente.append({QStringLiteral("GRANSORTE_SEED"), seme});
    // "report" is the subcommand and "backtest" its first argument. The history path lies under a
    // directory that does not exist, yet the seed message must still appear with exit code 2.
    const Uscita e = Cli(QStringList{QStringLiteral("backtest"), QStringLiteral("--storico"),
                                     QStringLiteral("/nonexistent-gransorte-test/DatiGransorte.csv")}
                             + argomenti,
                         ambiente, QStringLiteral("report"));
    QCOMPARE(e.codice, 2);
    QVERIFY2(e.err.contains(messaggio), qPrintable(e.err));
}

void TestSistemiCli::tempoPerTuttoIlComando()
{
    // 5 fixed numbers and 58 more with a condition: 58 columns whose odds are
    // enumerated over 63 numbers, a second or more of work. With half a
    // second allowed the odds are cut short, and the text says so.
    QStringList numeri;
    // 6 to 63 is 58 numbers. With the five fixed numbers, each integrale column is the fixed five
    // plus one of them, hence 58 columns.
    for (int n = 6; n <= 63; ++n)
        numeri.append(QString::number(n));
    const Uscita e = Cli({QStringLiteral("--numeri"), numeri.join(u','), QStringLiteral("--fissi"),
                          QStringLiteral("1,2,3,4,5"), QStringLiteral("--integrale"), QStringLiteral("--somma"),
                          QStringLiteral("21-525"), QStringLiteral("--tempo"), QStringLiteral("0,5")});
    // Running out of time on the odds is not a failure: the run still exits with 0.
    QCOMPARE(e.codice, 0);
    QVERIFY2(e.out.contains(QStringLiteral("Probabilità non calcolate: il tempo massimo è finito prima.")),
             qPrintable(e.out.right(300)));
    // Every column is still printed even though the odds were cut short.
    QVERIFY(e.out.contains(QStringLiteral("Colonne: 58\n")));
}

QTEST_GUILESS_MAIN(TestSistemiCli)
#include "tst_sistemicli.moc"
