// SPDX-License-Identifier: GPL-3.0-or-later
// The quick reader of the usual history line against the general one: on
// every line, in every place and after every line end, the same draws and
// the same log, line by line and verdict by verdict.
#include "common/cartellatemporanea.h"
#include "common/storicoprova.h"
#include "core/errori.h"
#include "core/righe.h"
#include "core/testo.h"
#include "history/caricacsv.h"
#include "history/caricacsvriferimento.h"
#include "history/logcaricamento.h"

#include <QDir>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The year handed to both readers, so both complete dates with the same year.
constexpr int Anno = 2025;

// Draws and log of the quick reader, then of the general one, compared.
void Confronta(const QByteArray &file)
{
    TEstrazioni rapide, generali;
    LogCaricamento logRapido, logGenerale;
    LeggiStorico(file, rapide, logRapido, Anno);
    LeggiStoricoRiferimento(file, generali, logGenerale, Anno);
    QCOMPARE(rapide, generali);
    QCOMPARE(TutteLeRighe(logRapido), TutteLeRighe(logGenerale));
    QCOMPARE(logRapido.ContaRigheFile(), logGenerale.ContaRigheFile());
    for (qsizetype i = 1; i <= logRapido.ContaRigheFile(); ++i) {
        QCOMPARE(logRapido.EsitoRiga(i), logGenerale.EsitoRiga(i));
        QCOMPARE(logRapido.RigheDi(i), logGenerale.RigheDi(i));
    }
}

} // namespace

class TestLetturaRapida : public QObject
{
    Q_OBJECT

private slots:
    void righe_data();
    void righe();
    void soloEstrazioni_data();
    void soloEstrazioni();
    void soloEstrazioniIlleggibili();
};

void TestLetturaRapida::righe_data()
{
    QTest::addColumn<QByteArray>("riga");
    // The count is what the reference reader loads from the line placed alone after the header. It
    // pins the verdict that the quick reader must then match everywhere.
    QTest::addColumn<int>("caricate"); // by the reference, the line alone after the header

    // The usual form, and what only looks like it.
    QTest::newRow("buona") << QByteArray("15/03/2025;5;12;33;41;67;88;20;7;32") << 1;
    QTest::newRow("la più corta") << QByteArray("15/03/2025;1;2;3;4;5;6;7;8;9") << 1;
    // Leading zeros do not change a field: 05 and 012 load as any number would.
    QTest::newRow("zeri davanti") << QByteArray("15/03/2025;05;012;0033;41;67;88;20;7;032") << 1;
    // Both 0 and 95 are accepted as the second number.
    QTest::newRow("numeri 0 e 95") << QByteArray("15/03/2025;0;95;0;0;0;0;0;0;1") << 1;
    QTest::newRow("nove cifre") << QByteArray("15/03/2025;123456789;1;1;1;1;1;1;1;999999999") << 1;
    // 2147483647, the largest 32-bit int, still loads in a number field.
    QTest::newRow("dieci cifre nel limite") << QByteArray("15/03/2025;2147483647;1;1;1;1;1;1;1;1234567890") << 1;
    // One more, 2147483648, and the line is refused.
    QTest::newRow("dieci cifre oltre") << QByteArray("15/03/2025;2147483648;1;1;1;1;1;1;1;1") << 0;
    // Ten digits are judged by their value, so 0000000001 loads.
    QTest::newRow("dieci cifre zero") << QByteArray("15/03/2025;0000000001;1;1;1;1;1;1;1;1") << 1;
    QTest::newRow("venti cifre") << QByteArray("15/03/2025;99999999999999999999;1;1;1;1;1;1;1;1") << 0;
    // A contest of zero is refused, however many zeros spell it.
    QTest::newRow("concorso 0") << QByteArray("15/03/2025;5;12;33;41;67;88;20;7;0") << 0;
    QTest::newRow("concorso 00") << QByteArray("15/03/2025;5;12;33;41;67;88;20;7;00") << 0;
    // A plus sign is accepted. A minus sign is refused unless the value is zero.
    QTest::newRow("segni") << QByteArray("15/03/2025;+5;12;33;41;67;88;20;7;32") << 1;
    QTest::newRow("negativo") << QByteArray("15/03/2025;-5;12;33;41;67;88;20;7;32") << 0;
    QTest::newRow("meno zero") << QByteArray("15/03/2025;-0;12;33;41;67;88;20;7;32") << 1;
    // A space before a field is accepted. A space after one, or a tab before one, is refused.
    QTest::newRow("spazio prima") << QByteArray("15/03/2025; 5;12;33;41;67;88;20;7; 32") << 1;
    QTest::newRow("spazio dopo") << QByteArray("15/03/2025;5 ;12;33;41;67;88;20;7;32") << 0;
    QTest::newRow("spazio in fondo") << QByteArray("15/03/2025;5;12;33;41;67;88;20;7;32 ") << 0;
    QTest::newRow("tabulazione") << QByteArray("15/03/2025;\t5;12;33;41;67;88;20;7;32") << 0;
    // The reference accepts these hex-looking forms, so the quick reader must accept them too.
    QTest::newRow("esadecimali") << QByteArray("15/03/2025;$1F;0x1f;X2;41;67;88;20;7;32") << 1;
    QTest::newRow("campo vuoto") << QByteArray("15/03/2025;5;;33;41;67;88;20;7;32") << 0;
    QTest::newRow("ultimo campo vuoto") << QByteArray("15/03/2025;5;12;33;41;67;88;20;7;") << 0;
    QTest::newRow("accanto alle cifre") << QByteArray("15/03/2025;5:;12;33;41;67;88;20;7/;32") << 0;
    QTest::newRow("solo separatori") << QByteArray(";;;;;;;;;") << 0;

    // Field counts.
    QTest::newRow("vuota") << QByteArray() << 0;
    QTest::newRow("spazi") << QByteArray("   ") << 0;
    QTest::newRow("corta") << QByteArray("15/03/2025;1;2") << 0;
    QTest::newRow("nove campi") << QByteArray("15/03/2025;5;12;33;41;67;88;20;7") << 0;
    // A trailing separator makes an eleventh, empty field, and the line is refused.
    QTest::newRow("punto e virgola in fondo") << QByteArray("15/03/2025;5;12;33;41;67;88;20;7;32;") << 0;
    QTest::newRow("campo in più") << QByteArray("15/03/2025;5;12;33;41;67;88;20;7;32;1") << 0;

    // Dates.
    QTest::newRow("31/02") << QByteArray("31/02/2024;5;12;33;41;67;88;20;7;32") << 0;
    QTest::newRow("29/02 bisestile") << QByteArray("29/02/2024;5;12;33;41;67;88;20;7;32") << 1;
    QTest::newRow("29/02 non bisestile") << QByteArray("29/02/2023;5;12;33;41;67;88;20;7;32") << 0;
    // 1900 is not a leap year and 2000 is, so 29/02 fails in one and loads in the other.
    QTest::newRow("29/02/1900") << QByteArray("29/02/1900;5;12;33;41;67;88;20;7;32") << 0;
    QTest::newRow("29/02/2000") << QByteArray("29/02/2000;5;12;33;41;67;88;20;7;32") << 1;
    QTest::newRow("31/04") << QByteArray("31/04/2025;5;12;33;41;67;88;20;7;32") << 0;
    QTest::newRow("31/12") << QByteArray("31/12/2025;5;12;33;41;67;88;20;7;32") << 1;
    QTest::newRow("giorno 00") << QByteArray("00/03/2025;5;12;33;41;67;88;20;7;32") << 0;
    QTest::newRow("giorno 32") << QByteArray("32/01/2025;5;12;33;41;67;88;20;7;32") << 0;
    QTest::newRow("mese 00") << QByteArray("15/00/2025;5;12;33;41;67;88;20;7;32") << 0;
    QTest::newRow("mese 13") << QByteArray("15/13/2025;5;12;33;41;67;88;20;7;32") << 0;
    // Year 0000 is refused and year 0001 loads, so the range starts at year 1.
    QTest::newRow("anno 0000") << QByteArray("01/01/0000;5;12;33;41;67;88;20;7;32") << 0;
    QTest::newRow("anno 0001") << QByteArray("01/01/0001;5;12;33;41;67;88;20;7;32") << 1;
    QTest::newRow("anno 9999") << QByteArray("31/12/9999;5;12;33;41;67;88;20;7;32") << 1;
    // Short fields, a two-digit year, a missing year and spaces around the date all load by the
    // reference.
    QTest::newRow("cifre brevi") << QByteArray("1/3/2025;5;12;33;41;67;88;20;7;32") << 1;
    QTest::newRow("anno di due cifre") << QByteArray("15/03/25;5;12;33;41;67;88;20;7;32") << 1;
    QTest::newRow("senza anno") << QByteArray("15/03;5;12;33;41;67;88;20;7;32") << 1;
    QTest::newRow("spazio davanti alla data") << QByteArray(" 15/03/2025;5;12;33;41;67;88;20;7;32") << 1;
    QTest::newRow("spazio dopo la data") << QByteArray("15/03/2025 ;5;12;33;41;67;88;20;7;32") << 1;
    QTest::newRow("trattini") << QByteArray("15-03-2025;5;12;33;41;67;88;20;7;32") << 0;
    QTest::newRow("lettera nel mese") << QByteArray("15/0a/2025;5;12;33;41;67;88;20;7;32") << 0;
    QTest::newRow("lettera nel giorno") << QByteArray("1a/03/2025;5;12;33;41;67;88;20;7;32") << 0;
    QTest::newRow("lettera nell'anno") << QByteArray("15/03/20x5;5;12;33;41;67;88;20;7;32") << 0;
    QTest::newRow("data lunga") << QByteArray("15/03/02025;5;12;33;41;67;88;20;7;32") << 0;

    // Bytes beyond ASCII, and a NUL.
    QTest::newRow("ANSI in un numero") << QByteArray("15/03/2025;5;12;33;41;67;88;20;7;3\xE8") << 0;
    QTest::newRow("apice due") << QByteArray("15/03/2025;5;1\xB2;33;41;67;88;20;7;32") << 0;
    // A byte-order mark at the start of a later line is not skipped, so the line is refused.
    QTest::newRow("BOM a metà file") << QByteArray("\xEF\xBB\xBF" "15/03/2025;5;12;33;41;67;88;20;7;32") << 0;
    QTest::newRow("UTF-8 nella data") << QByteArray("15/03/2025\xC2\xA0;5;12;33;41;67;88;20;7;32") << 0;
    // The literal is split so that the \0 escape does not take the following '2' as an octal
    // digit. The length is given because the bytes hold a NUL.
    QTest::newRow("NUL") << QByteArray("15/03/2025;5;12;33;41;67;88;20;7;3\0" "2", 36) << 0;
}

// Each line after the header, before and after a good line of its own month
// and of another (the quick reader remembers the month of the line before),
// with every line end and as the last line with none.
void TestLetturaRapida::righe()
{
    QFETCH(QByteArray, riga);
    QFETCH(int, caricate);

    {
        TEstrazioni estrazioni;
        LogCaricamento log;
        // The reference alone first, to confirm the expected count before the readers are
        // compared.
        LeggiStoricoRiferimento(RigaIntestazione + riga, estrazioni, log, Anno);
        QCOMPARE(estrazioni.size(), caricate);
    }

    // A good line of the same month, one of another month and year, and one of year 1, since the
    // quick reader remembers the month of the line before.
    const QList<QByteArray> prima = {"14/03/2025;1;2;3;4;5;6;7;8;9", "14/02/2024;1;2;3;4;5;6;7;8;9",
                                     "01/01/0001;1;2;3;4;5;6;7;8;9"};
    // Four line ends, including the unusual LF CR.
    for (const QByteArray fine : {"\r\n", "\n", "\r", "\n\r"}) {
        Confronta(RigaIntestazione + riga);
        Confronta(RigaIntestazione + riga + fine);
        // Three copies, the last one with no end.
        Confronta(RigaIntestazione + riga + fine + riga + fine + riga);
        for (const QByteArray &altra : prima) {
            Confronta(RigaIntestazione + altra + fine + riga);
            Confronta(RigaIntestazione + altra + fine + riga + fine + altra + fine);
            Confronta(RigaIntestazione + riga + fine + altra + fine + riga + fine + altra);
        }
        // The line as the header, and nothing after it.
        Confronta(riga + fine + riga);
        Confronta(riga);
    }
}

// The command line reads the draws without a log, a block of a megabyte at a
// time: the same draws, wherever a block ends.
void TestLetturaRapida::soloEstrazioni_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("caricate");

    // Seven lines, of which only the first, the sixth (short date) and the seventh (leading space)
    // load.
    const QList<QByteArray> righe = {"15/03/2025;5;12;33;41;67;88;20;7;32", "31/02/2024;5;12;33;41;67;88;20;7;32",
                                     "16/03/2025;5;12;33;41;67;88;20;7;0", "x", "17/03/2025;1;2;3;4;5;6;7;8;9;",
                                     "1/4/25;1;2;3;4;5;6;7;8;9", "18/04/2025; 1;2;3;4;5;6;7;8;9"};
    // Three good lines in each seven, the first, the sixth and the seventh.
    const auto Storia = [&](int quante, const std::function<QByteArray(int)> &fine) {
        QByteArray file = RigaIntestazione;
        for (int i = 0; i < quante; ++i)
            file += righe[i % righe.size()] + fine(i);
        return file;
    };
    // Three good lines per full seven. A remainder of at least one adds the first line, and a
    // remainder of at least six adds the sixth. For example, 500 lines are 71 sevens, giving 213,
    // plus 1 for the remainder of 3, making 214.
    const auto Buone = [&](int quante) { return quante / 7 * 3 + int(quante % 7 >= 1) + int(quante % 7 >= 6); };

    QTest::newRow("fini miste, un blocco")
        << Storia(500, [](int i) -> QByteArray { return i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r"; })
        << Buone(500);
    // About 3.5 MB: blocks end in every kind of line.
    QTest::newRow("fini miste, molti blocchi")
        << Storia(120000, [](int i) -> QByteArray { return i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r"; })
        << Buone(120000);
    QTest::newRow("CR LF, molti blocchi") << Storia(100000, [](int) -> QByteArray { return "\r\n"; })
                                          << Buone(100000);
    QTest::newRow("LF CR, molti blocchi") << Storia(100000, [](int) -> QByteArray { return "\n\r"; })
                                          << Buone(100000);
    // With bare CR ends, a block never contains an LF at which it could end.
    QTest::newRow("solo CR: nessun LF dove finire un blocco")
        << Storia(100000, [](int) -> QByteArray { return "\r"; }) << Buone(100000);
    // 70,001 lines, the last one without an end.
    QTest::newRow("senza fine riga in fondo")
        << Storia(70001, [](int i) -> QByteArray { return i == 70000 ? "" : "\n"; }) << Buone(70001);

    QByteArray lunga = Storia(40000, [](int) -> QByteArray { return "\n"; });
    // A 3 MiB line of 'x', which is refused, then one good draw with no end, hence the +1.
    lunga += QByteArray(3 << 20, 'x') + "\n15/03/2025;5;12;33;41;67;88;20;7;32";
    QTest::newRow("riga di 3 MB") << lunga << Buone(40000) + 1;
    QTest::newRow("intestazione di 3 MB")
        << QByteArray(3 << 20, 'y') + "\r\n" + Storia(1000, [](int) -> QByteArray { return "\r\n"; }).mid(RigaIntestazione.size())
        << Buone(1000);
    QTest::newRow("vuoto") << QByteArray() << 0;
    QTest::newRow("solo intestazione senza fine") << QByteArray("Data") << 0;
}

void TestLetturaRapida::soloEstrazioni()
{
    QFETCH(QByteArray, file);
    QFETCH(int, caricate);

    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(u"DatiGransorte.csv"_s, file));
    // Added after what the list holds, which stays.
    const TEstrazione prima = Estrazione({1, 2, 3, 4, 5, 6});
    TEstrazioni soloEstrazioni{prima};
    CaricaEstrazioni(u"DatiGransorte.csv"_s, soloEstrazioni, Anno);
    TEstrazioni generali{prima};
    LogCaricamento log;
    LeggiStoricoRiferimento(file, generali, log, Anno);
    // Confirms the expected count against the reference, the +1 being the draw already in the
    // list.
    QCOMPARE(generali.size(), caricate + 1);
    QCOMPARE(soloEstrazioni, generali);
}

// A file that cannot be read adds nothing and raises what LeggiFile raises.
void TestLetturaRapida::soloEstrazioniIlleggibili()
{
    CARTELLA_DI_LAVORO(cartella);
    // A directory of that name, which cannot be read as a file.
    QVERIFY(QDir().mkdir(u"cartella"_s));
    TEstrazioni estrazioni{Estrazione({1, 2, 3, 4, 5, 6})};
    // A directory and a name with no file behind it.
    for (const QString &nome : {u"cartella"_s, u"manca.csv"_s}) {
        QString attesa, data;
        try {
            // Whatever LeggiFile throws for this name is the message expected from
            // CaricaEstrazioni.
            LeggiFile(nome);
        } catch (const Errore &errore) {
            attesa = errore.messaggio();
        }
        try {
            CaricaEstrazioni(nome, estrazioni, Anno);
        } catch (const Errore &errore) {
            data = errore.messaggio();
        }
        QVERIFY(!attesa.isEmpty());
        // The message must be non-empty and equal to LeggiFile's. The list keeps its single draw.
        QCOMPARE(data, attesa);
        QCOMPARE(estrazioni.size(), 1);
    }
}

QTEST_GUILESS_MAIN(TestLetturaRapida)
#include "tst_letturarapida.moc"
