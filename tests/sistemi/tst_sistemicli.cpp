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

struct Uscita
{
    int codice = -1;
    QString out;
    QString err;
};

Uscita Cli(const QStringList &argomenti)
{
    QProcess processo;
    QProcessEnvironment variabili = QProcessEnvironment::systemEnvironment();
    variabili.remove(QStringLiteral("GRANSORTE_SEED"));
    variabili.remove(QStringLiteral("GRANSORTE_PREZZO_COLONNA"));
    variabili.remove(QStringLiteral("GRANSORTE_PREZZO_SUPERSTAR"));
    // The settings file of a test user that has none.
    variabili.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/nonexistent-gransorte-test"));
    processo.setProcessEnvironment(variabili);
    processo.start(QStringLiteral(PROGRAMMA_CLI), QStringList{QStringLiteral("sistema")} + argomenti);
    if (!processo.waitForFinished(120000))
        qFatal("gransorte-cli did not end");
    return {processo.exitCode(), QString::fromUtf8(processo.readAllStandardOutput()),
            QString::fromUtf8(processo.readAllStandardError())};
}

QString Fixture(const QString &nome)
{
    QFile file(QFINDTESTDATA(QStringLiteral("dati/") + nome));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(nome));
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestSistemiCli : public QObject
{
    Q_OBJECT

private slots:
    void integraleTesto();
    void ridottoComeLaLogica();
    void csv();
    void errori_data();
    void errori();
};

void TestSistemiCli::integraleTesto()
{
    const Uscita e = Cli({QStringLiteral("--numeri"), QStringLiteral("3,7,12,25,40,61,88"), QStringLiteral("--fissi"),
                         QStringLiteral("90"), QStringLiteral("--integrale"), QStringLiteral("--somma"),
                         QStringLiteral("100-250"), QStringLiteral("--superstar"), QStringLiteral("--seme"),
                         QStringLiteral("5")});
    QCOMPARE(e.err, QString());
    QCOMPARE(e.codice, 0);
    QCOMPARE(e.out, Fixture(QStringLiteral("integrale.txt")));
}

void TestSistemiCli::ridottoComeLaLogica()
{
    Sistemi::Parametri p;
    p.numeri = {2, 9, 14, 23, 31, 38, 44, 52, 60, 67, 75, 81};
    p.tipo = Sistemi::Tipo::Ridotto;
    p.garantiti = 3;
    p.su = 6;
    p.seme = 99;
    p.tempoMs = 120000;
    const auto atteso = Sistemi::CostruisciSistema(p);
    QVERIFY(atteso.Riuscito());
    const Sistemi::Sistema &s = *atteso;

    const Uscita e = Cli({QStringLiteral("--numeri"), QStringLiteral("2,9,14,23,31,38,44,52,60,67,75,81"),
                         QStringLiteral("--garanzia"), QStringLiteral("3se6"), QStringLiteral("--seme"),
                         QStringLiteral("99"), QStringLiteral("--tempo"), QStringLiteral("120"),
                         QStringLiteral("--formato"), QStringLiteral("json")});
    QCOMPARE(e.codice, 0);
    const QJsonObject json = QJsonDocument::fromJson(e.out.toUtf8()).object();
    const QJsonArray colonne = json.value(QStringLiteral("colonne")).toArray();
    QCOMPARE(colonne.size(), s.colonne.size());
    for (qsizetype i = 0; i < s.colonne.size(); ++i)
        for (int j = 0; j < 6; ++j)
            QCOMPARE(colonne[i].toObject().value(QStringLiteral("numero_%1").arg(j + 1)).toInt(), s.colonne[i][std::size_t(j)]);
    const QJsonObject garanzia = json.value(QStringLiteral("garanzia")).toObject();
    QVERIFY(garanzia.value(QStringLiteral("verificata")).toBool());
    QCOMPARE(garanzia.value(QStringLiteral("combinazioni")).toInteger(), 924);
    QCOMPARE(garanzia.value(QStringLiteral("testo")).toString(), QStringLiteral("Garanzia verificata su 924 combinazioni"));
    QCOMPARE(json.value(QStringLiteral("limite_inferiore")).toInteger(), s.limiteInferiore);
    QCOMPARE(json.value(QStringLiteral("costo_euro")).toDouble(), double(s.colonne.size()));
    QCOMPARE(json.value(QStringLiteral("probabilita")).toArray().size(), 7);
}

void TestSistemiCli::csv()
{
    const Uscita e = Cli({QStringLiteral("--numeri"), QStringLiteral("1,2,3,4,5,6,7"), QStringLiteral("--integrale"),
                         QStringLiteral("--formato"), QStringLiteral("csv")});
    QCOMPARE(e.codice, 0);
    const QStringList righe = e.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(righe.size(), 8);
    QCOMPARE(righe[1], QStringLiteral("1;1;2;3;4;5;6"));
    QCOMPARE(righe[7], QStringLiteral("7;2;3;4;5;6;7"));
}

void TestSistemiCli::errori_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("messaggio");
    const QString sette = QStringLiteral("1,2,3,4,5,6,7");
    QTest::newRow("senza numeri") << QStringList{QStringLiteral("--integrale")} << 2
                                  << QStringLiteral("sistema vuole --numeri.");
    QTest::newRow("sei numeri") << QStringList{QStringLiteral("--numeri"), QStringLiteral("1,2,3,4,5,6"),
                                               QStringLiteral("--integrale")}
                                << 2 << QStringLiteral("Servono almeno sette numeri");
    QTest::newRow("né integrale né garanzia") << QStringList{QStringLiteral("--numeri"), sette} << 2
                                              << QStringLiteral("scegliere --integrale oppure --garanzia");
    QTest::newRow("garanzia malformata") << QStringList{QStringLiteral("--numeri"), sette, QStringLiteral("--garanzia"),
                                                        QStringLiteral("4-6")}
                                         << 2 << QStringLiteral("--garanzia vuole la forma TseM");
    QTest::newRow("t oltre m") << QStringList{QStringLiteral("--numeri"), sette, QStringLiteral("--garanzia"),
                                              QStringLiteral("5se4")}
                               << 2 << QStringLiteral("La garanzia «5 se 4» non è valida");
    QTest::newRow("somma malformata") << QStringList{QStringLiteral("--numeri"), sette, QStringLiteral("--integrale"),
                                                     QStringLiteral("--somma"), QStringLiteral("100")}
                                      << 2 << QStringLiteral("--somma vuole un intervallo A-B");
    QTest::newRow("numero non valido") << QStringList{QStringLiteral("--numeri"), QStringLiteral("1,2,x"),
                                                      QStringLiteral("--integrale")}
                                       << 2 << QStringLiteral("«x» non è un numero");
    QTest::newRow("nessuna colonna") << QStringList{QStringLiteral("--numeri"), sette, QStringLiteral("--integrale"),
                                                    QStringLiteral("--pari"), QStringLiteral("0-1")}
                                     << 1 << QStringLiteral("Nessuna colonna rispetta le condizioni");
    QTest::newRow("opzione d'altro comando") << QStringList{QStringLiteral("--numeri"), sette,
                                                            QStringLiteral("--integrale"), QStringLiteral("--storico"),
                                                            QStringLiteral("x.csv")}
                                             << 2 << QStringLiteral("--storico non vale per sistema");
}

void TestSistemiCli::errori()
{
    QFETCH(QStringList, argomenti);
    QFETCH(int, codice);
    QFETCH(QString, messaggio);
    const Uscita e = Cli(argomenti);
    QCOMPARE(e.codice, codice);
    QVERIFY2(e.err.contains(messaggio), qPrintable(e.err));
    QCOMPARE(e.out, QString());
}

QTEST_GUILESS_MAIN(TestSistemiCli)
#include "tst_sistemicli.moc"
