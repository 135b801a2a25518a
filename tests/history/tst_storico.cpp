// SPDX-License-Identifier: GPL-3.0-or-later
// The history file's rules: text and line ends, dates, integers, the
// loader's log, and the grid's cells.
#include "app/principale/grigliastorico.h"
#include "common/cartellatemporanea.h"
#include "common/storicoprova.h"
#include "core/conversioni.h"
#include "core/errori.h"
#include "core/errorifile.h"
#include "core/testo.h"
#include "history/caricacsv.h"
#include "history/data.h"
#include "app/modelli/modellostorico.h"
#include "history/logcaricamento.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

constexpr int Anno = 2025;

// The grid at its size on the history tab, filled and on screen.
void MostraGriglia(GrigliaStorico &griglia, ModelloStorico &modello, const TEstrazioni &estrazioni)
{
    // The grid gets a fixed size, so the cell rectangles that pittura computes and the scrolling
    // in invertiRidipingeLeDate always come from the same layout.
    griglia.resize(674, 118);
    // The model is attached while still empty and filled afterwards, so the grid learns of the
    // draws through the model's change notifications and not through setModel.
    griglia.setModel(&modello);
    modello.Riempi(estrazioni);
    griglia.show();
    // The grab and the screen reads need an exposed window to give real pixels. A failing QVERIFY
    // here returns only from this helper, not from the calling test.
    QVERIFY(QTest::qWaitForWindowExposed(&griglia));
}

} // namespace

// QtTest runs each slot once for every row added by the xxx_data slot of the same name. Slots
// without a _data partner run once.
class TestStorico : public QObject
{
    Q_OBJECT

private slots:
    void interi_data();
    void interi();
    void date_data();
    void date();
    void ansiRestituisceOgniByte();
    void righe_data();
    void righe();
    void caricamento_data();
    void caricamento();
    void caricamentoAggiungeSenzaSvuotare();
    void fileIlleggibile();
    void motivoErroreFile_data();
    void motivoErroreFile();
    void celle_data();
    void celle();
    void dataNelFormatoBreve_data();
    void dataNelFormatoBreve();
    void inverti_data();
    void inverti();
    void pittura_data();
    void pittura();
    void invertiRidipingeLeDate();
};

// Rows give the text, whether TryStrToInt must accept it, and the value it must give. Leading
// spaces are accepted but trailing ones are not. A sign is allowed. Hexadecimal can use a "$", "x"
// or "0x" prefix, and it can also take a sign.
void TestStorico::interi_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<int>("valore");

    QTest::newRow("decimale") << u"4"_s << true << 4;
    QTest::newRow("zero iniziale") << u"04"_s << true << 4;
    QTest::newRow("spazi prima") << u"  4"_s << true << 4;
    QTest::newRow("spazio dopo") << u"4 "_s << false << 0;
    QTest::newRow("segno +") << u"+12"_s << true << 12;
    QTest::newRow("segno -") << u"-12"_s << true << -12;
    QTest::newRow("dollaro") << u"$A"_s << true << 10;
    QTest::newRow("x") << u"x1f"_s << true << 31;
    QTest::newRow("0x") << u"0X1F"_s << true << 31;
    QTest::newRow("esadecimale negativo") << u"-$10"_s << true << -16;
    // In hexadecimal the limit is 32 bits: $80000000 is accepted and gives the negative int with
    // those bits. Decimal is held to the signed range, so 2147483648 below is rejected.
    QTest::newRow("esadecimale a 32 bit") << u"$80000000"_s << true << int(0x80000000u);
    QTest::newRow("esadecimale oltre 32 bit") << u"$100000000"_s << false << 0;
    QTest::newRow("nove cifre") << u"987654321"_s << true << 987654321;
    QTest::newRow("dieci cifre") << u"1987654321"_s << true << 1987654321;
    QTest::newRow("cifre e lettera") << u"12a"_s << false << 0;
    // Superscript two is not a digit to the parser. It is also a byte above 0x7F once encoded, and
    // the row expects it rejected in both forms.
    QTest::newRow("byte alto") << u"1\u00B2"_s << false << 0;
    QTest::newRow("massimo") << u"2147483647"_s << true << 2147483647;
    QTest::newRow("minimo") << u"-2147483648"_s << true << int(-2147483647 - 1);
    QTest::newRow("oltre il massimo") << u"2147483648"_s << false << 0;
    QTest::newRow("oltre il minimo") << u"-2147483649"_s << false << 0;
    QTest::newRow("vuoto") << u""_s << false << 0;
    QTest::newRow("solo segno") << u"-"_s << false << 0;
    QTest::newRow("solo dollaro") << u"$"_s << false << 0;
    QTest::newRow("solo 0x") << u"0x"_s << false << 0;
    QTest::newRow("esponente") << u"1e3"_s << false << 0;
    QTest::newRow("lettere") << u"dodici"_s << false << 0;
    QTest::newRow("cifra non latina") << u"\u0663"_s << false << 0;
}

void TestStorico::interi()
{
    QFETCH(QString, testo);
    QFETCH(bool, valido);
    QFETCH(int, valore);
    // The loader reads the file's bytes without decoding them: same rules.
    const QByteArray byte = CodificaAnsi(testo);
    // Both overloads must agree on every row. The value is compared only on rows marked valid; on
    // the others the only check is that no value comes back.
    for (const std::optional<qint32> risultato : {TryStrToInt(testo), TryStrToInt(QByteArrayView(byte))}) {
        QCOMPARE(risultato.has_value(), valido);
        if (valido)
            QCOMPARE(*risultato, valore);
    }
}

// The accepted form is day/month with an optional year. Day and month may have one or two digits,
// and spaces are allowed around each part. With Anno at 2025, a short year of 75 goes to 1975,
// while 74 and 0 go to 2074 and 2000. A four-character year is taken as written, so 0075 is year
// 75.
void TestStorico::date_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QDate>("attesa");

    QTest::newRow("completa") << u"15/03/2025"_s << QDate(2025, 3, 15);
    QTest::newRow("una cifra") << u"1/2/2024"_s << QDate(2024, 2, 1);
    QTest::newRow("spazi") << u" 15 / 3 /2025 "_s << QDate(2025, 3, 15);
    // With no year, the date takes the reference year passed in, here 2025.
    QTest::newRow("senza anno") << u"15/03"_s << QDate(Anno, 3, 15);
    QTest::newRow("anno 75") << u"15/03/75"_s << QDate(1975, 3, 15);
    QTest::newRow("anno 74") << u"15/03/74"_s << QDate(2074, 3, 15);
    QTest::newRow("anno 0") << u"15/03/0"_s << QDate(2000, 3, 15);
    QTest::newRow("anno 0075") << u"15/03/0075"_s << QDate(75, 3, 15);
    QTest::newRow("bisestile") << u"29/02/2024"_s << QDate(2024, 2, 29);
    QTest::newRow("non bisestile") << u"29/02/2023"_s << QDate();
    QTest::newRow("31 febbraio") << u"31/02/2024"_s << QDate();
    QTest::newRow("31 aprile") << u"31/04/2025"_s << QDate();
    QTest::newRow("lettera nell'anno") << u"15/03/2O25"_s << QDate();
    // The space makes " 025" a four-character year, so it is taken as written and gives year 25,
    // not 2025.
    QTest::newRow("spazio nel formato pieno") << u"15/03/ 025"_s << QDate(25, 3, 15);
    QTest::newRow("giorno 0") << u"00/03/2025"_s << QDate();
    QTest::newRow("mese 13") << u"15/13/2025"_s << QDate();
    // QDate has no year zero, so 0000 gives no date.
    QTest::newRow("anno 0000") << u"15/03/0000"_s << QDate();
    // There are width limits: a five-digit year and a three-digit day are rejected, even when the
    // extra digit is a leading zero.
    QTest::newRow("anno a 5 cifre") << u"15/03/20250"_s << QDate();
    QTest::newRow("giorno a 3 cifre") << u"015/03/2025"_s << QDate();
    QTest::newRow("trattini") << u"15-03-2025"_s << QDate();
    QTest::newRow("coda") << u"15/03/2025x"_s << QDate();
    QTest::newRow("solo giorno") << u"15"_s << QDate();
    QTest::newRow("vuota") << u""_s << QDate();
    // The parser must be given the date field alone; a trailing ";1" makes it fail. The loader
    // therefore splits the line on ';' before reading the date.
    QTest::newRow("punto e virgola") << u"15/03/2025;1"_s << QDate();
}

void TestStorico::date()
{
    QFETCH(QString, testo);
    QFETCH(QDate, attesa);
    // value_or turns a failure into a null QDate, so failure rows compare equal to QDate(). The
    // second line runs the same text through the byte overload.
    QCOMPARE(TryStrToDate(testo, Anno).value_or(QDate()), attesa);
    QCOMPARE(TryStrToDate(QByteArrayView(CodificaAnsi(testo)), Anno).value_or(QDate()), attesa);
}

// All 256 byte values are decoded in one go. 0x80 becomes the euro sign and 0xE8 becomes è. 0x81
// becomes U+0081, so that encoding again gives back the very same bytes.
void TestStorico::ansiRestituisceOgniByte()
{
    QByteArray tutti;
    for (int b = 0; b < 256; ++b)
        tutti.append(char(b));
    const QString testo = DecodificaAnsi(tutti);
    QCOMPARE(testo.at(0x80), QChar(0x20AC));
    QCOMPARE(testo.at(0xE8), QChar(u'è'));
    QCOMPARE(testo.at(0x81), QChar(0x81));
    QCOMPARE(CodificaAnsi(testo), tutti);
    // Encoding is lossy only in this direction: a character with no byte becomes '?'.
    QCOMPARE(CodificaAnsi(u"€ è \u4e2d"), QByteArray("\x80 \xE8 ?"));
}

// CR LF, a lone LF and a lone CR each end a line. A final line end adds no empty trailing line. LF
// followed by CR counts as two line ends, with an empty line between them. Empty text gives no
// lines, while a lone CR LF gives one empty line.
void TestStorico::righe_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("righe");

    QTest::newRow("vuoto") << u""_s << QStringList();
    QTest::newRow("CR LF") << u"a\r\nb\r\n"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("senza fine") << u"a\r\nb"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("LF") << u"a\nb\n"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("CR") << u"a\rb\r"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("LF CR") << u"a\n\rb"_s << QStringList{u"a"_s, u""_s, u"b"_s};
    QTest::newRow("riga vuota") << u"a\r\n\r\nb"_s << QStringList{u"a"_s, u""_s, u"b"_s};
    QTest::newRow("solo fine riga") << u"\r\n"_s << QStringList{u""_s};
}

void TestStorico::righe()
{
    QFETCH(QString, testo);
    QFETCH(QStringList, righe);
    QCOMPARE(DividiRighe(testo), righe);
}

// Each row gives the file's bytes, the log lines expected, and how many draws must be kept. When
// the file has content, the log opens with "STORICO COPIABILE" and closes with the count. An empty
// file gives a single message instead.
void TestStorico::caricamento_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("caricate");

    const QString inizio = u"STORICO COPIABILE"_s;
    const auto fine = [](int n) { return u"STORICO Estrazioni caricate: %1"_s.arg(n); };

    QTest::newRow("file vuoto") << QByteArray() << QStringList{u"Il file è vuoto!"_s} << 0;
    QTest::newRow("solo intestazione")
        << RigaIntestazione << QStringList{inizio, fine(0)} << 0;
    // The three kinds of line end are mixed in one file, and the last line has no terminator, yet
    // it still loads. "Riga n" counts data lines after the header.
    QTest::newRow("tre righe senza fine riga")
        << RigaIntestazione + "15/03/2025;5;12;33;41;67;88;20;7;32\r\n"
                          "18/03/2025;1;2;3;4;5;6;7;8;33\n"
                          "20/03/2025;7;8;9;10;11;12;13;14;34"
        << QStringList{inizio,
                       u"Parsing riga: Riga 1: 15/03/2025;5;12;33;41;67;88;20;7;32"_s,
                       u"Parsing riga: Riga 2: 18/03/2025;1;2;3;4;5;6;7;8;33"_s,
                       u"Parsing riga: Riga 3: 20/03/2025;7;8;9;10;11;12;13;14;34"_s, fine(3)}
        << 3;
    // An empty line and a line with a trailing ';' (eleven fields) both fail the column count.
    // They are logged without "Parsing riga" and without a number.
    QTest::newRow("riga vuota e colonne")
        << RigaIntestazione + "\r\n15/03/2025;5;12;33;41;67;88;20;7;32;\r\n"
        << QStringList{inizio, u"Riga ignorata (numero di colonne errato): "_s,
                       u"Riga ignorata (numero di colonne errato): 15/03/2025;5;12;33;41;67;88;20;7;32;"_s,
                       fine(0)}
        << 0;
    // Ten fields pass the column count. The empty last field then fails as a number, so the line
    // is parsed but rejected for its values.
    QTest::newRow("ultimo campo vuoto")
        << RigaIntestazione + "15/03/2025;5;12;33;41;67;88;20;7;\r\n"
        << QStringList{inizio, u"Parsing riga: Riga 1: 15/03/2025;5;12;33;41;67;88;20;7;"_s,
                       u"Riga con valori non validi: Riga 1: 15/03/2025;5;12;33;41;67;88;20;7;"_s,
                       fine(0)}
        << 0;
    // A date error names the line number and quotes only the date field.
    QTest::newRow("data impossibile")
        << RigaIntestazione + "31/02/2024;5;12;33;41;67;88;20;7;32\r\n"
        << QStringList{inizio, u"Parsing riga: Riga 1: 31/02/2024;5;12;33;41;67;88;20;7;32"_s,
                       u"Errore conversione data riga 1: 31/02/2024"_s, fine(0)}
        << 0;
    // Numbers of 0 and 95 are accepted in row 1. A last field of 0 is rejected in row 2, so only
    // one draw loads.
    QTest::newRow("numeri 0 e 95, concorso 0")
        << RigaIntestazione + "15/03/2025;0;95;33;41;67;88;20;7;32\r\n"
                          "16/03/2025;1;2;3;4;5;6;7;8;0\r\n"
        << QStringList{inizio, u"Parsing riga: Riga 1: 15/03/2025;0;95;33;41;67;88;20;7;32"_s,
                       u"Parsing riga: Riga 2: 16/03/2025;1;2;3;4;5;6;7;8;0"_s,
                       u"Riga con valori non validi: Riga 2: 16/03/2025;1;2;3;4;5;6;7;8;0"_s,
                       fine(1)}
        << 1;
    // The same rules as TryStrToInt apply: " 4" and "04" are accepted, "4 " is rejected.
    QTest::newRow("spazi nei numeri")
        << RigaIntestazione + "15/03/2025; 4;04;33;41;67;88;20;7;32\r\n"
                          "16/03/2025;4 ;5;33;41;67;88;20;7;32\r\n"
        << QStringList{inizio, u"Parsing riga: Riga 1: 15/03/2025; 4;04;33;41;67;88;20;7;32"_s,
                       u"Parsing riga: Riga 2: 16/03/2025;4 ;5;33;41;67;88;20;7;32"_s,
                       u"Riga con valori non validi: Riga 2: 16/03/2025;4 ;5;33;41;67;88;20;7;32"_s,
                       fine(1)}
        << 1;
    // Lines logged twice among lines logged once: each keeps its place.
    QTest::newRow("scarti mescolati")
        << RigaIntestazione + "31/02/2024;5;12;33;41;67;88;20;7;32\r\n"
                          "15/03/2025;5;12;33;41;67;88;20;7;32\r\n"
                          "x;1\r\n"
                          "16/03/2025;1;2;3;4;5;6;7;8;0\r\n"
                          "17/03/2025;1;2;3;4;5;6;7;8;9\r\n"
                          "30/02/2024;1\r\n"
                          "31/04/2025;1;2;3;4;5;6;7;8;9\r\n"
                          "18/03/2025;1;2;3;4;5;6;7;8;-1\r\n"
        << QStringList{inizio,
                       u"Parsing riga: Riga 1: 31/02/2024;5;12;33;41;67;88;20;7;32"_s,
                       u"Errore conversione data riga 1: 31/02/2024"_s,
                       u"Parsing riga: Riga 2: 15/03/2025;5;12;33;41;67;88;20;7;32"_s,
                       u"Riga ignorata (numero di colonne errato): x;1"_s,
                       u"Parsing riga: Riga 4: 16/03/2025;1;2;3;4;5;6;7;8;0"_s,
                       u"Riga con valori non validi: Riga 4: 16/03/2025;1;2;3;4;5;6;7;8;0"_s,
                       u"Parsing riga: Riga 5: 17/03/2025;1;2;3;4;5;6;7;8;9"_s,
                       u"Riga ignorata (numero di colonne errato): 30/02/2024;1"_s,
                       u"Parsing riga: Riga 7: 31/04/2025;1;2;3;4;5;6;7;8;9"_s,
                       u"Errore conversione data riga 7: 31/04/2025"_s,
                       u"Parsing riga: Riga 8: 18/03/2025;1;2;3;4;5;6;7;8;-1"_s,
                       u"Riga con valori non validi: Riga 8: 18/03/2025;1;2;3;4;5;6;7;8;-1"_s,
                       fine(2)}
        << 2;
    // A UTF-8 byte-order mark before the header does not stop the header from being skipped. LF
    // line ends load the same way.
    QTest::newRow("BOM UTF-8 e LF")
        << "\xEF\xBB\xBF" + RigaIntestazione + "15/03/2025;5;12;33;41;67;88;20;7;32\n"
        << QStringList{inizio, u"Parsing riga: Riga 1: 15/03/2025;5;12;33;41;67;88;20;7;32"_s, fine(1)}
        << 1;
    // Whatever the first line holds, here just "Data", it is taken as the header. Lone CR line
    // ends split the lines, and byte 0xE8 reaches the log as è.
    QTest::newRow("CR soli e ANSI")
        << QByteArray("Data\r15/03/2025;5;12;33;41;67;88;20;7;32\rcaff\xE8\r")
        << QStringList{inizio, u"Parsing riga: Riga 1: 15/03/2025;5;12;33;41;67;88;20;7;32"_s,
                       u"Riga ignorata (numero di colonne errato): caffè"_s, fine(1)}
        << 1;

    // Bytes 0x80, 0xE8, 0x93 and 0x94 appear in the log as the characters shown, and 0x81 as
    // U+0081. The line has three fields, so it is skipped.
    QTest::newRow("ANSI in una riga lunga")
        << RigaIntestazione + "costo \x80 5, caff\xE8 \x93lungo\x94 e ancora testo ASCII;1\x81;2\r\n"
        << QStringList{inizio,
                       u"Riga ignorata (numero di colonne errato): costo € 5, caffè “lungo” e ancora testo ASCII;1\u0081;2"_s,
                       fine(0)}
        << 0;

    // A long line is logged cut, with its length, and stays one log line.
    const QByteArray mega(1048576, 'x');
    // A line over 256 characters is logged as its first 256, an ellipsis and its full length with
    // Italian thousand separators: 1048576 becomes "1.048.576".
    const QString taglio = QString(256, u'x') + u"… (1.048.576 caratteri)"_s;
    QTest::newRow("riga di 1 MB")
        << RigaIntestazione + mega + "\r\n" << QStringList{inizio, u"Riga ignorata (numero di colonne errato): "_s + taglio, fine(0)}
        << 0;
    const QByteArray blank(1000, ' ');
    // The line is 11 + 1000 + 24 = 1035 characters long. Leading spaces before the 5 are accepted,
    // so it loads; only its log line is cut.
    const QByteArray buona = "15/03/2025;" + blank + "5;12;33;41;67;88;20;7;32";
    const QString buonaTagliata = QString::fromLatin1(buona.left(256)) + u"… (1.035 caratteri)"_s;
    QTest::newRow("riga buona di 1.035 caratteri")
        << RigaIntestazione + buona << QStringList{inizio, u"Parsing riga: Riga 1: "_s + buonaTagliata, fine(1)}
        << 1;
    // The date field is 4 + 300 + 1 = 305 characters and the line is 305 + 18 = 323. Each log line
    // is cut on its own and carries its own length. The 301-digit year is rejected.
    const QByteArray dataLunga = "1/1/" + QByteArray(300, '0') + "1;1;1;1;1;1;1;1;1;1";
    QTest::newRow("data di 305 caratteri")
        << RigaIntestazione + dataLunga
        << QStringList{inizio,
                       u"Parsing riga: Riga 1: "_s + QString::fromLatin1(dataLunga.left(256)) + u"… (323 caratteri)"_s,
                       u"Errore conversione data riga 1: "_s + QString::fromLatin1(dataLunga.left(256)) + u"… (305 caratteri)"_s,
                       fine(0)}
        << 0;
    // Exactly 256 characters are not cut: the ellipsis appears only beyond 256.
    QTest::newRow("256 caratteri restano interi")
        << RigaIntestazione + QByteArray(256, 'y')
        << QStringList{inizio, u"Riga ignorata (numero di colonne errato): "_s + QString(256, u'y'), fine(0)}
        << 0;
}

void TestStorico::caricamento()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QStringList, log);
    QFETCH(int, caricate);

    CARTELLA_DI_LAVORO(cartella);
    // The file is written and then loaded by the same relative name.
    QVERIFY(cartella.scrivi(u"DatiGransorte.csv"_s, contenuto));
    TEstrazioni estrazioni;
    QString testo;
    CaricaStorico(u"DatiGransorte.csv"_s, estrazioni, testo, Anno);
    // The QString overload joins log lines with '\n' and leaves no trailing newline, so splitting
    // must give back the list exactly.
    QCOMPARE(testo.split(u'\n'), log);
    QCOMPARE(estrazioni.size(), caricate);

    // The log as the memo reads it, a line at a time from the file's bytes.
    LogCaricamento registro;
    TEstrazioni ancora;
    CaricaStorico(u"DatiGransorte.csv"_s, ancora, registro, Anno);
    QCOMPARE(TutteLeRighe(registro), log);
    QCOMPARE(ancora, estrazioni);
    // The length stored for each line, including cut ones, must match that line's text.
    for (qsizetype i = 0; i < registro.Conta(); ++i)
        QCOMPARE(registro.Lunghezza(i), log.at(i).size());
}

void TestStorico::caricamentoAggiungeSenzaSvuotare()
{
    CARTELLA_DI_LAVORO(cartella);
    // Loading appends: a draw already in the list must stay in front of the loaded ones.
    TEstrazioni estrazioni{Estrazione({1, 2, 3, 4, 5, 6}, 20, 7, 32, 1)};
    QString log = u"prima"_s;
    CaricaStorico(u"DatiGransorte.csv"_s, estrazioni, log, Anno);
    // A missing file does not throw. Its message is appended after the existing log on a new line,
    // and the list is left alone.
    QCOMPARE(log, u"prima\nIl file DatiGransorte.csv non esiste!"_s);

    QVERIFY(cartella.scrivi(u"DatiGransorte.csv"_s,
                    RigaIntestazione + "15/03/2025;5;12;33;41;67;88;20;7;32\r\n"));
    CaricaStorico(u"DatiGransorte.csv"_s, estrazioni, log, Anno);
    QCOMPARE(estrazioni.size(), 2);
    // The count in the closing line is the size of the whole list, 2, although the file held one
    // draw.
    QVERIFY(log.endsWith(u"STORICO Estrazioni caricate: 2"_s));
    const TEstrazione attesa = Estrazione({5, 12, 33, 41, 67, 88});
    // The loaded line must equal an Estrazione built from its six numbers alone, so that helper's
    // other values must match the rest of the line.
    QCOMPARE(estrazioni.at(1), attesa);
}

void TestStorico::fileIlleggibile()
{
    CARTELLA_DI_LAVORO(cartella);
    // A directory with the file's name exists but cannot be read as a file. Unlike a missing file,
    // this throws Errore and leaves both the log and the list empty.
    QVERIFY(QDir().mkdir(u"DatiGransorte.csv"_s));
    TEstrazioni estrazioni;
    QString log;
    QVERIFY_THROWS_EXCEPTION(Errore, CaricaStorico(u"DatiGransorte.csv"_s, estrazioni, log, Anno));
    QVERIFY(log.isEmpty());
    QVERIFY(estrazioni.isEmpty());
}

void TestStorico::motivoErroreFile_data()
{
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("motivo");
    // qt_error_string gives the system's text for each errno code. ErroreLettura must turn that
    // text into the Italian reason.
    QTest::newRow("accesso") << int(EACCES) << u"accesso negato"_s;
    QTest::newRow("disco pieno") << int(ENOSPC) << u"spazio su disco esaurito"_s;
    QTest::newRow("sola lettura") << int(EROFS) << u"file system in sola lettura"_s;
    QTest::newRow("inesistente") << int(ENOENT) << u"file o cartella inesistente"_s;
}

// The system's reasons, as Qt gives them, come out in Italian with the name.
void TestStorico::motivoErroreFile()
{
    QFETCH(int, codice);
    QFETCH(QString, motivo);
    // The message is built from the file name and the translated reason.
    QCOMPARE(ErroreLettura(u"DatiGransorte.csv"_s, qt_error_string(codice)),
             u"Impossibile leggere il file DatiGransorte.csv: "_s + motivo);
    // A reason it does not know is kept as it is.
    QCOMPARE(MotivoErroreFile(u"DatiGransorte.csv"_s, u"strano"_s), u"strano"_s);
}

// Row 0 holds bold blue titles that cannot be selected. Column 0 holds grey dates that cannot be
// selected. Number cells have no background. The jolly column is green, the superstar column red,
// and the concorso column grey but selectable.
void TestStorico::celle_data()
{
    QTest::addColumn<int>("riga");
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QColor>("riempimento");
    QTest::addColumn<bool>("grassetto");
    QTest::addColumn<bool>("selezionabile");

    const QColor azzurro(200, 220, 255), grigio(230, 230, 230), verde(180, 255, 180),
        rosso(255, 200, 200);
    QTest::newRow("titolo data") << 0 << 0 << u"Data"_s << azzurro << true << false;
    QTest::newRow("titolo 1°") << 0 << 1 << u"1°"_s << azzurro << true << false;
    QTest::newRow("titolo concorso") << 0 << 9 << u"Concorso"_s << azzurro << true << false;
    QTest::newRow("data") << 1 << 0 << u"15/03/2025"_s << grigio << false << false;
    QTest::newRow("numero") << 1 << 3 << u"33"_s << QColor() << false << true;
    QTest::newRow("jolly") << 1 << 7 << u"20"_s << verde << false << true;
    QTest::newRow("superstar") << 1 << 8 << u"7"_s << rosso << false << true;
    QTest::newRow("concorso") << 1 << 9 << u"32"_s << grigio << false << true;
}

void TestStorico::celle()
{
    QFETCH(int, riga);
    QFETCH(int, colonna);
    QFETCH(QString, testo);
    QFETCH(QColor, riempimento);
    QFETCH(bool, grassetto);
    QFETCH(bool, selezionabile);

    const TEstrazioni estrazioni{Estrazione({5, 12, 33, 41, 67, 88})};
    ModelloStorico modello(nullptr, QLocale(QLocale::Italian, QLocale::Italy));
    // The tester checks the model's consistency while Riempi changes it and reports problems as
    // QtTest failures.
    QAbstractItemModelTester verifica(&modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
    modello.Riempi(estrazioni);
    const QModelIndex cella = modello.index(riga, colonna);
    QCOMPARE(cella.data().toString(), testo);
    // An invalid QColor means the model returns no background for that cell.
    QCOMPARE(cella.data(Qt::BackgroundRole).value<QColor>(), riempimento);
    QCOMPARE(cella.data(Qt::FontRole).value<QFont>().bold(), grassetto);
    QCOMPARE(bool(modello.flags(cella) & Qt::ItemIsSelectable), selezionabile);

    // Without draws the grid keeps five empty rows under its titles, painted all the same.
    const TEstrazioni nessuna;
    ModelloStorico vuoto;
    // A model that has never been filled already shows its titles in row 0 and empty text below.
    QCOMPARE(vuoto.index(riga, colonna).data().toString(), riga == 0 ? testo : QString());
    vuoto.Riempi(nessuna);
    // The count of 5 includes the title row.
    QCOMPARE(vuoto.rowCount(), 5);
    QCOMPARE(vuoto.index(riga, colonna).data().toString(), riga == 0 ? testo : QString());
    QCOMPARE(vuoto.index(riga, colonna).data(Qt::BackgroundRole).value<QColor>(), riempimento);
}

// The date text follows the locale's short format. The same day reads 15/03/2025 in Italian and
// 3/15/2025 in US English.
void TestStorico::dataNelFormatoBreve_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("testo");
    QTest::newRow("italiano") << QLocale(QLocale::Italian, QLocale::Italy) << u"15/03/2025"_s;
    QTest::newRow("inglese USA") << QLocale(QLocale::English, QLocale::UnitedStates) << u"3/15/2025"_s;
}

void TestStorico::dataNelFormatoBreve()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, testo);
    const TEstrazioni estrazioni{Estrazione({5, 12, 33, 41, 67, 88})};
    ModelloStorico modello(nullptr, locale);
    modello.Riempi(estrazioni);
    QCOMPARE(modello.index(1, 0).data().toString(), testo);
}

// There is one title row plus one row per draw, except that no draws keeps 5 rows: 0→5, 1→2, 2→3,
// 5→6.
void TestStorico::inverti_data()
{
    QTest::addColumn<int>("estrazioni");
    QTest::addColumn<int>("righe");
    for (int n : {0, 1, 2, 5})
        QTest::addRow("%d estrazioni", n) << n << (n == 0 ? 5 : n + 1);
}

void TestStorico::inverti()
{
    QFETCH(int, estrazioni);
    QFETCH(int, righe);

    TEstrazioni storico;
    for (int k = 0; k < estrazioni; ++k)
        storico.append(Estrazione({k + 1, 2, 3, 4, 5, 6}, 20, 7, k + 1, k + 1));
    ModelloStorico modello(nullptr, QLocale(QLocale::Italian, QLocale::Italy));
    QAbstractItemModelTester verifica(&modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
    modello.Riempi(storico);
    QCOMPARE(modello.rowCount(), righe);

    // Reads column c as text across every row, title row included.
    const auto colonna = [&](int c) {
        QStringList testi;
        for (int r = 0; r < modello.rowCount(); ++r)
            testi.append(modello.index(r, c).data().toString());
        return testi;
    };
    const QStringList date = colonna(0);
    const QStringList concorsi = colonna(9);

    // Inverti reverses the data rows only; row 0 keeps its titles, so the expected lists are
    // reversed from their second element.
    modello.Inverti();
    QStringList attese = date;
    std::reverse(attese.begin() + 1, attese.end());
    QCOMPARE(colonna(0), attese);
    QCOMPARE(colonna(0).first(), date.first());
    QStringList concorsiAttesi = concorsi;
    std::reverse(concorsiAttesi.begin() + 1, concorsiAttesi.end());
    QCOMPARE(colonna(9), concorsiAttesi);

    // A second Inverti must restore the original order exactly.
    modello.Inverti();
    QCOMPARE(colonna(0), date);
    QCOMPARE(colonna(9), concorsi);
}

// The expected pixel colour for each cell. A selected number cell shows the palette highlight,
// while a selected jolly cell keeps its green.
void TestStorico::pittura_data()
{
    QTest::addColumn<int>("riga");
    QTest::addColumn<int>("colonna");
    QTest::addColumn<bool>("selezionata");
    QTest::addColumn<QColor>("colore");

    const QColor azzurro(200, 220, 255), grigio(230, 230, 230), verde(180, 255, 180),
        rosso(255, 200, 200);
    const QColor base = QApplication::palette().color(QPalette::Base);
    const QColor selezione = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    QTest::newRow("angolo") << 0 << 0 << false << azzurro;
    QTest::newRow("titolo") << 0 << 4 << false << azzurro;
    QTest::newRow("data") << 1 << 0 << false << grigio;
    QTest::newRow("numero") << 1 << 2 << false << base;
    QTest::newRow("numero selezionato") << 1 << 2 << true << selezione;
    QTest::newRow("jolly") << 1 << 7 << false << verde;
    QTest::newRow("jolly selezionato") << 1 << 7 << true << verde;
    QTest::newRow("superstar") << 1 << 8 << false << rosso;
    QTest::newRow("concorso") << 2 << 9 << false << grigio;
}

void TestStorico::pittura()
{
    QFETCH(int, riga);
    QFETCH(int, colonna);
    QFETCH(bool, selezionata);
    QFETCH(QColor, colore);

    // Two draws, so that rows 1 and 2 both exist.
    const TEstrazioni estrazioni{Estrazione({5, 12, 33, 41, 67, 88}),
                                 Estrazione({1, 2, 3, 4, 5, 6}, 20, 7, 32, 16)};
    ModelloStorico modello;
    GrigliaStorico griglia;
    MostraGriglia(griglia, modello, estrazioni);
    // The highlight is compared with the Active colour group, so the window must be active before
    // the selection is drawn.
    griglia.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&griglia));
    if (selezionata)
        griglia.selectionModel()->select(modello.index(riga, colonna), QItemSelectionModel::Select);

    // The cell's rectangle in the grid's own coordinates: the first row and
    // column are drawn by the headers, the rest by the viewport.
    QRect cella;
    // The corner cell lies between the two headers. Its origin comes from their geometries and its
    // size from the grid's constants.
    if (riga == 0 && colonna == 0) {
        cella = QRect(griglia.verticalHeader()->geometry().left(), griglia.horizontalHeader()->geometry().top(),
                      GrigliaStorico::LarghezzaCella, GrigliaStorico::AltezzaCella);
    } else if (riga == 0) {
        const QHeaderView *testata = griglia.horizontalHeader();
        cella = QRect(testata->mapTo(&griglia, QPoint(testata->sectionViewportPosition(colonna), 0)),
                      QSize(testata->sectionSize(colonna), testata->height()));
    } else if (colonna == 0) {
        const QHeaderView *fianco = griglia.verticalHeader();
        cella = QRect(fianco->mapTo(&griglia, QPoint(0, fianco->sectionViewportPosition(riga))),
                      QSize(fianco->width(), fianco->sectionSize(riga)));
    } else {
        const QRect visuale = griglia.visualRect(modello.index(riga, colonna));
        cella = QRect(griglia.viewport()->mapTo(&griglia, visuale.topLeft()), visuale.size());
    }
    // These checks tie real section sizes to the constants used for the corner rectangle.
    if (colonna > 0)
        QCOMPARE(griglia.columnWidth(colonna), GrigliaStorico::LarghezzaCella);
    if (riga > 0)
        QCOMPARE(griglia.rowHeight(riga), GrigliaStorico::AltezzaCella);

    // The grabbed image is in device pixels, so the sample point is scaled by the device pixel
    // ratio. Only rgb is compared, so alpha is ignored.
    const QImage immagine = griglia.grab().toImage();
    // Away from the text (which starts 5 pixels in) and from the grid lines.
    const QPoint punto = cella.bottomRight() - QPoint(4, 4);
    QCOMPARE(immagine.pixelColor(punto * immagine.devicePixelRatio()).rgb(), colore.rgb());
}

namespace {

// What the window shows now, read from its backing store.
QImage Schermo(QWidget *finestra, const QWidget *parte)
{
    // Posted events are flushed first so pending updates are painted before the read. The result
    // is what was last painted, not a fresh render, so stale areas show up.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QPoint origine = parte->mapTo(finestra, QPoint(0, 0));
    return finestra->screen()
        ->grabWindow(finestra->winId(), origine.x(), origine.y(), parte->width(), parte->height())
        .toImage();
}

} // namespace

// The dates are painted by the vertical header: after "INVERTI", and after
// a scroll, what is on screen must be what a full repaint shows.
void TestStorico::invertiRidipingeLeDate()
{
    TEstrazioni storico;
    for (int k = 0; k < 12; ++k)
        storico.append(Estrazione({k + 1, 2, 3, 4, 5, 6}, 20, 7, k + 1, k + 1));
    ModelloStorico modello(nullptr, QLocale(QLocale::Italian, QLocale::Italy));
    GrigliaStorico griglia;
    MostraGriglia(griglia, modello, storico);
    QWidget *date = griglia.verticalHeader()->viewport();

    // repaint paints the whole date viewport at once, giving the reference that the screen must
    // match.
    const auto ridipinto = [&] {
        date->repaint();
        return Schermo(&griglia, date);
    };
    const QImage prima = Schermo(&griglia, date);
    QVERIFY(!prima.isNull());
    // Before any change, the screen must already match a full repaint.
    QCOMPARE(prima, ridipinto());

    modello.Inverti();
    const QImage invertito = Schermo(&griglia, date);
    // The dates shown must change, otherwise the next comparison would prove nothing.
    QVERIFY(invertito != prima);
    QCOMPARE(invertito, ridipinto());

    // Moves the scroll bar three steps, so the header has to draw rows it did not show before.
    griglia.verticalScrollBar()->setValue(griglia.verticalScrollBar()->value() + 3);
    const QImage scorso = Schermo(&griglia, date);
    QCOMPARE(scorso, ridipinto());

    // Inverting again and scrolling back must give exactly the first image.
    modello.Inverti();
    griglia.verticalScrollBar()->setValue(0);
    QCOMPARE(Schermo(&griglia, date), prima);
}

// QTEST_MAIN creates the application object and runs every slot; the moc include is needed because
// TestStorico is declared in this .cpp.
QTEST_MAIN(TestStorico)
#include "tst_storico.moc"
