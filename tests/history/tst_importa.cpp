// SPDX-License-Identifier: GPL-3.0-or-later
// The importer without its window: which layouts it recognises, which lines
// it refuses and why, and what the history file holds afterwards.
#include "common/cartellatemporanea.h"
#include "common/storicoprova.h"
#include "history/caricacsv.h"
#include "history/importa.h"

#include <QtTest>

using namespace Importa;
using namespace Qt::StringLiterals;

// Registers TMappatura with the Qt meta-type system, which QTest::addColumn and QFETCH need in
// order to carry a mapping as a column of test data.
Q_DECLARE_METATYPE(Importa::TMappatura)

namespace {

// The year handed to every analysis, read and import call in this file. Each case dates its draws
// in 2025 or earlier, or gives a two-digit year.
constexpr int Anno = 2026;
// A bare relative name that the tests hand both to the folder helper and to ImportaInStorico, so
// both must resolve it to the same file inside the work folder.
const QString Storico = QStringLiteral("DatiGransorte.csv");

// Our own header with a Windows-1252 byte, two draws and a blank last line.
const QByteArray StoricoAnsi = "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso \xE8\r\n"
                               "02/01/2025;24;11;35;47;58;69;70;1;1\r\n"
                               "03/01/2025;1;2;3;4;5;6;7;8;2\r\n";

// The sentence that the import and "Controllo storico" share.
const QString GiorniEMesiAtteso = QStringLiteral(
    "I concorsi da 1 a 4 del 1997 hanno date a mesi di distanza (12/03/1997, 12/06/1997, 12/10/1997, "
    "13/12/1997) che, scambiando giorno e mese, sarebbero in sequenza (03/12/1997, 06/12/1997, 10/12/1997, "
    "13/12/1997): giorno e mese potrebbero essere invertiti.");

// Reads a file from the dati/ folder next to the test, found through QFINDTESTDATA. It returns an
// empty array when the file cannot be opened, so a missing fixture shows up as a refused empty
// archive or as a failed isEmpty check, never as an exception.
QByteArray Fixture(const char *nome)
{
    QFile file(QFINDTESTDATA(QStringLiteral("dati/") + QString::fromLatin1(nome)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The ten columns in the order of the program's own history line, the same order as the header in
// StoricoAnsi.
QList<Campo> Nostre()
{
    return {Campo::Data, Campo::N1, Campo::N2, Campo::N3, Campo::N4, Campo::N5,
            Campo::N6, Campo::Jolly, Campo::SuperStar, Campo::Concorso};
}

// Builds an expected or chosen mapping in one expression, for data rows and for the calls that
// take a mapping.
TMappatura Mappatura(QChar separatore, bool intestazione, const QList<Campo> &colonne)
{
    TMappatura m;
    m.separatore = separatore;
    m.intestazione = intestazione;
    m.colonne = colonne;
    return m;
}

// The report, or why there is none.
QString Resoconto(const Esito<TEsito> &esito)
{
    // An Esito converts to true on success. The report is then taken from the value, and the
    // failure message otherwise, so QVERIFY2 always has some text to print.
    return esito ? esito->Resoconto() : esito.Messaggio();
}

} // namespace

// Every slot that imports works in a fresh CartellaDiLavoro, so no case sees the history file of
// another.
class TestImporta : public QObject
{
    Q_OBJECT

private slots:
    void riconosceIlFormato_data();
    void riconosceIlFormato();
    void intestazioneNellaSuaCodifica_data();
    void intestazioneNellaSuaCodifica();
    void rifiutaCioCheNonEArchivio_data();
    void rifiutaCioCheNonEArchivio();
    void aggiungeSoloLeNuoveInOrdineDiData();
    void storicoIlleggibileTornaNellEsito();
    void codificaERigheRestano_data();
    void codificaERigheRestano();
    void concorsoMancanteDalPostoNellAnno();
    void mappaturaScelta();
    void mappaturaIncompleta();
    void senzaStoricoCreaIntestazione();
    void motivoCitaIlCampoTagliato_data();
    void motivoCitaIlCampoTagliato();
    void rileggeCioCheScrive_data();
    void rileggeCioCheScrive();
    void concorsoOltreIlLimiteScartato();
    void anteprimaLimitata();
    void inizioBinario_data();
    void inizioBinario();
    void anteprimaDallInizio_data();
    void anteprimaDallInizio();
    void riepilogoLimitato();
    void giorniEMesiScambiati();
};

// Each row pairs raw archive bytes with the separator, header flag and column order that Analizza
// must guess from them.
void TestImporta::riconosceIlFormato_data()
{
    QTest::addColumn<QByteArray>("archivio");
    QTest::addColumn<TMappatura>("attesa");

    // The program's own layout: the header line followed by one CR LF draw, which must map to the
    // ten columns of Nostre.
    QTest::newRow("nostro") << (RigaIntestazione + "15/03/2025;4;17;23;45;67;88;12;5;33\r\n")
                            << Mappatura(u';', true, Nostre());
    QTest::newRow("virgole, iso, concorso prima")
        << Fixture("archivio_virgole.csv")
        << Mappatura(u',', true,
                     {Campo::Concorso, Campo::Data, Campo::N1, Campo::N2, Campo::N3, Campo::N4,
                      Campo::N5, Campo::N6, Campo::Jolly, Campo::SuperStar});
    // With no header and only seven tab-separated fields, the mapping holds just the date and six
    // numbers. Jolly, SuperStar and contest are then absent rather than guessed.
    QTest::newRow("tab, anno a due cifre, senza intestazione")
        << QByteArray("15/03/25\t4\t17\t23\t45\t67\t88\n")
        << Mappatura(u'\t', false,
                     {Campo::Data, Campo::N1, Campo::N2, Campo::N3, Campo::N4, Campo::N5, Campo::N6});
    // Without a header, the leading 12 must be recognised as the contest number from its position
    // before a date-shaped field.
    QTest::newRow("senza intestazione, concorso prima della data")
        << QByteArray("12,15/03/2025,1,2,3,4,5,6,7,8\n")
        << Mappatura(u',', false,
                     {Campo::Concorso, Campo::Data, Campo::N1, Campo::N2, Campo::N3, Campo::N4,
                      Campo::N5, Campo::N6, Campo::Jolly, Campo::SuperStar});
    // Foreign header names in quotes are mapped by what the fields hold. The unknown "Note"
    // column, holding "x", becomes Ignora, and "SS" becomes SuperStar.
    QTest::newRow("nomi altrui, virgolette, colonna in più")
        << QByteArray("\"Giorno\";\"1°\";\"2°\";\"3°\";\"4°\";\"5°\";\"6°\";\"Note\";\"SS\"\n"
                      "\"15/03/2025\";\"4\";\"17\";\"23\";\"45\";\"67\";\"88\";\"x\";\"5\"\n")
        << Mappatura(u';', true,
                     {Campo::Data, Campo::N1, Campo::N2, Campo::N3, Campo::N4, Campo::N5, Campo::N6,
                      Campo::Ignora, Campo::SuperStar});
    // Header names a to f mean nothing, yet the six fields after the date still map to N1 to N6,
    // and "jolly" maps to Jolly.
    QTest::newRow("intestazione con i numeri senza nome")
        << QByteArray("data estrazione;a;b;c;d;e;f;jolly\n15/03/2025;4;17;23;45;67;88;12\n")
        << Mappatura(u';', true,
                     {Campo::Data, Campo::N1, Campo::N2, Campo::N3, Campo::N4, Campo::N5, Campo::N6,
                      Campo::Jolly});
}

void TestImporta::riconosceIlFormato()
{
    QFETCH(QByteArray, archivio);
    QFETCH(TMappatura, attesa);
    const Esito<TAnteprima> anteprima = Analizza(archivio, Anno);
    QVERIFY2(anteprima.Riuscito(), qPrintable(anteprima.Messaggio()));
    QCOMPARE(anteprima->mappatura.separatore, attesa.separatore);
    QCOMPARE(anteprima->mappatura.intestazione, attesa.intestazione);
    QCOMPARE(anteprima->mappatura.colonne, attesa.colonne);
    QVERIFY(!anteprima->righe.isEmpty());
    // The preview rows are split fields, so the first row must have at least one field for every
    // mapped column.
    QVERIFY(anteprima->righe.first().size() >= attesa.colonne.size());
}

// Downloaded archives are mostly UTF-8 without a mark; the preview and the
// header's names must not turn "1°" into "1Â°".
void TestImporta::intestazioneNellaSuaCodifica_data()
{
    QTest::addColumn<QByteArray>("archivio");
    const QByteArray righe = "15/03/2025,4,17,23,45,67,88\n";
    // "\xC2\xB0" is the UTF-8 encoding of the degree sign.
    QTest::newRow("utf-8 senza marca") << QByteArray("Data,1\xC2\xB0,2,3,4,5,6\n" + righe);
    // The literal is split after the mark because 'D' and 'a' are hex digits, which a \x escape
    // would otherwise absorb.
    QTest::newRow("utf-8 con marca") << QByteArray("\xEF\xBB\xBF" "Data,1\xC2\xB0,2,3,4,5,6\n" + righe);
    // A lone \xB0 is the degree sign in Windows-1252. It must decode to the same "1°" as the UTF-8
    // rows.
    QTest::newRow("windows-1252") << QByteArray("Data,1\xB0,2,3,4,5,6\n" + righe);
}

void TestImporta::intestazioneNellaSuaCodifica()
{
    QFETCH(QByteArray, archivio);
    const Esito<TAnteprima> anteprima = Analizza(archivio, Anno);
    QVERIFY2(anteprima.Riuscito(), qPrintable(anteprima.Messaggio()));
    QVERIFY(anteprima->mappatura.intestazione);
    // With a header, the first preview row is the header line itself, so field 1 is the second
    // header name.
    QCOMPARE(anteprima->righe.first().value(1), QStringLiteral("1°"));
}

void TestImporta::rifiutaCioCheNonEArchivio_data()
{
    QTest::addColumn<QByteArray>("archivio");
    QTest::newRow("vuoto") << QByteArray();
    QTest::newRow("testo") << QByteArray("Caro diario,\noggi ho giocato 4 17 23 45 67 88.\n");
    QTest::newRow("numeri senza data") << QByteArray("1;2;3;4;5;6;7;8;9\n");
    // The length is passed explicitly because the bytes hold NULs, which would end the literal if
    // it were read as a C string.
    QTest::newRow("binario") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR15/03/2025;1;2;3;4;5;6", 36);
    // The header is well formed, but 31/02 is not a date and the second draw repeats 1, so no line
    // is a draw and the file counts as no archive at all.
    QTest::newRow("solo righe sbagliate") << QByteArray("Data;N1;N2;N3;N4;N5;N6\n"
                                                        "31/02/2025;1;2;3;4;5;6\n"
                                                        "15/03/2025;1;1;1;1;1;1\n");
}

void TestImporta::rifiutaCioCheNonEArchivio()
{
    QFETCH(QByteArray, archivio);
    CartellaDiLavoro cartella;
    // A history is written first so that the last check can prove a refused import leaves its
    // bytes untouched.
    QVERIFY(cartella.scrivi(Storico, StoricoAnsi));

    const Esito<TEsito> esito = ImportaInStorico(archivio, Storico, Anno);
    QVERIFY(!esito.Riuscito()); // nothing added
    QVERIFY(esito.Messaggio().startsWith(QStringLiteral("Il file non è un archivio di estrazioni")));
    QCOMPARE(cartella.leggi(Storico), StoricoAnsi);
}

void TestImporta::storicoIlleggibileTornaNellEsito()
{
    // A folder where the history should be: told in the result, not thrown.
    CartellaDiLavoro cartella;
    // A directory under the history's name makes the file impossible to open or write.
    QVERIFY(QDir(cartella.percorso({})).mkdir(Storico));
    // The result starts as a failure, so a success reaching the checks below can only come from
    // the call itself.
    Esito<TEsito> esito = Fallimento{};
    try {
        esito = ImportaInStorico(Fixture("archivio_virgole.csv"), Storico, Anno);
    } catch (...) {
        QFAIL("ImportaInStorico threw");
    }
    QVERIFY(!esito.Riuscito()); // nothing added
    QVERIFY(!esito.Messaggio().isEmpty());
    // The directory must still be there: the failed import neither removes nor replaces it.
    QVERIFY(QFileInfo(cartella.percorso(Storico)).isDir());
}

void TestImporta::aggiungeSoloLeNuoveInOrdineDiData()
{
    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(Storico, StoricoAnsi));
    const QByteArray archivio = Fixture("archivio_virgole.csv");
    QVERIFY(!archivio.isEmpty());

    const Esito<TEsito> esito = ImportaInStorico(archivio, Storico, Anno);
    QVERIFY2(esito.Riuscito(), qPrintable(esito.Messaggio()));
    // The fixture holds six draws: two are new, one is already in the history, and three lines are
    // refused.
    QCOMPARE(esito->aggiunte, 2);
    QCOMPARE(esito->presenti, 1); // 02/01/2025, its numbers in another order
    QCOMPARE(esito->scartate.size(), 3);
    // Line numbers count the archive's lines from 1, header included, so the refused lines are the
    // sixth to the eighth.
    QCOMPARE(esito->scartate[0].riga, 6);
    QCOMPARE(esito->scartate[0].motivo, QStringLiteral("numero 5 ripetuto"));
    QCOMPARE(esito->scartate[1].riga, 7);
    // The reason quotes the date as the archive writes it, in ISO form, not in the history's
    // day/month/year.
    QCOMPARE(esito->scartate[1].motivo, QStringLiteral("data non valida \"2025-02-30\""));
    QCOMPARE(esito->scartate[2].riga, 8);
    QCOMPARE(esito->scartate[2].motivo, QStringLiteral("5 colonne invece di almeno 10"));

    // The history's own bytes, including its Windows-1252 header byte, stay as they were. The new
    // draws follow in date order, in the program's format with CR LF.
    QCOMPARE(cartella.leggi(Storico), StoricoAnsi
                                          + "04/01/2025;2;14;26;38;50;62;74;86;2\r\n"
                                            "07/01/2025;5;77;12;41;63;88;20;9;3\r\n");
    QVERIFY(esito->Resoconto().contains(QStringLiteral("Riga 7: data non valida")));

    // A second import finds everything there and writes nothing.
    const Esito<TEsito> ancora = ImportaInStorico(archivio, Storico, Anno);
    QVERIFY2(ancora.Riuscito(), qPrintable(ancora.Messaggio()));
    QCOMPARE(ancora->aggiunte, 0);
    QCOMPARE(ancora->presenti, 3);

    TEstrazioni estrazioni;
    QString log;
    CaricaStorico(Storico, estrazioni, log, Anno);
    // Two draws were in StoricoAnsi and two were added, so the history read back holds four.
    QCOMPARE(estrazioni.size(), 4);
}

void TestImporta::codificaERigheRestano_data()
{
    QTest::addColumn<QByteArray>("prima");
    QTest::addColumn<QByteArray>("dopo");
    // The draw that the ISO line below becomes: the date rewritten as dd/MM/yyyy, Jolly and
    // SuperStar written as 0, and contest 1 because the history has no draw of 2025.
    const QByteArray nuova = "10/02/2025;1;2;3;4;5;6;0;0;1\r\n";
    // The byte-order mark and the UTF-8 "è" stay as they are, and the draw is appended after them.
    // The split literal keeps 'D' and 'a' out of the \x escape.
    QTest::newRow("utf-8 con marca") << QByteArray("\xEF\xBB\xBF" "Data \xC3\xA8\r\n") << QByteArray("\xEF\xBB\xBF" "Data \xC3\xA8\r\n" + nuova);
    // The blank last line stays, and the new draw follows it rather than taking its place.
    QTest::newRow("ansi, riga vuota finale") << QByteArray("Data \xE8\r\n\r\n") << QByteArray("Data \xE8\r\n\r\n" + nuova);
    // A history ending in a bare LF comes back with that line ending in CR LF before the appended
    // draw.
    QTest::newRow("solo LF") << QByteArray("Data\n") << QByteArray("Data\r\n" + nuova);
}

void TestImporta::codificaERigheRestano()
{
    QFETCH(QByteArray, prima);
    QFETCH(QByteArray, dopo);
    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(Storico, prima));
    const Esito<TEsito> esito = ImportaInStorico("2025-02-10;1;2;3;4;5;6\n", Storico, Anno);
    QVERIFY2(esito.Riuscito(), qPrintable(esito.Messaggio()));
    QCOMPARE(cartella.leggi(Storico), dopo);
}

void TestImporta::concorsoMancanteDalPostoNellAnno()
{
    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(Storico, StoricoAnsi));
    // Four draws without contest numbers, out of order, two on the same day.
    const Esito<TEsito> esito = ImportaInStorico("05/01/2025;10;20;30;40;50;60\n"
                                          "01/01/2025;11;21;31;41;51;61\n"
                                          "05/01/2025;12;22;32;42;52;62\n"
                                          "01/01/2024;13;23;33;43;53;63\n",
                                          Storico, Anno);
    QVERIFY2(esito.Riuscito(), qPrintable(esito.Messaggio()));
    QCOMPARE(esito->aggiunte, 4);
    // Contests come from each draw's place in its year, counting the history's draws too. In 2025,
    // 01/01 comes before the 02/01 and 03/01 already there, so it gets 1, and the two draws of
    // 05/01 get 4 and 5 in their input order. New lines are appended after the history sorted by
    // date, not merged into it.
    QCOMPARE(cartella.leggi(Storico), StoricoAnsi
                                          + "01/01/2024;13;23;33;43;53;63;0;0;1\r\n"
                                            "01/01/2025;11;21;31;41;51;61;0;0;1\r\n"
                                            "05/01/2025;10;20;30;40;50;60;0;0;4\r\n"
                                            "05/01/2025;12;22;32;42;52;62;0;0;5\r\n");
}

void TestImporta::mappaturaScelta()
{
    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(Storico, StoricoAnsi));
    // Guessed, the SuperStar would be taken for the first number.
    const QByteArray archivio = "09/01/2025|7|81|2|3|4|5|6|44\n";
    // The mapping given by the caller is used as is: the second field is SuperStar, the next six
    // are the numbers, and the last is the contest.
    const TMappatura m = Mappatura(u'|', false,
                                   {Campo::Data, Campo::SuperStar, Campo::N1, Campo::N2, Campo::N3,
                                    Campo::N4, Campo::N5, Campo::N6, Campo::Concorso});
    const Esito<TEsito> esito = ImportaInStorico(archivio, m, Storico, Anno);
    QVERIFY2(esito.Riuscito(), qPrintable(esito.Messaggio()));
    QCOMPARE(esito->aggiunte, 1);
    // Written back in the program's order: the numbers 81 to 6, Jolly 0 because the mapping has
    // none, SuperStar 7 and contest 44.
    QVERIFY(cartella.leggi(Storico).endsWith("09/01/2025;81;2;3;4;5;6;0;7;44\r\n"));
}

void TestImporta::mappaturaIncompleta()
{
    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(Storico, StoricoAnsi));
    TMappatura m = Mappatura(u';', false, Nostre());
    // Index 3 is N3's place (Data, N1, N2, N3), so the mapping names N1 twice and leaves N3 out.
    m.colonne[3] = Campo::N1; // N1 twice, no N3
    const Esito<TEsito> esito = ImportaInStorico("15/03/2025;4;17;23;45;67;88;12;5;33\n", m, Storico, Anno);
    QVERIFY(!esito.Riuscito());
    QVERIFY(esito.Messaggio().startsWith(QStringLiteral("Colonne non valide")));
    // The mapping is refused before any line is read, and the history stays byte for byte.
    QCOMPARE(cartella.leggi(Storico), StoricoAnsi);
}

void TestImporta::senzaStoricoCreaIntestazione()
{
    CartellaDiLavoro cartella;
    const Esito<TEsito> esito = ImportaInStorico("15/03/2025;4;17;23;45;67;88;12;5;33\n", Storico, Anno);
    QVERIFY2(esito.Riuscito(), qPrintable(esito.Messaggio()));
    QCOMPARE(esito->aggiunte, 1);
    // When no history exists, the importer creates one starting with the program's own header
    // line.
    QCOMPARE(cartella.leggi(Storico),
             RigaIntestazione + "15/03/2025;4;17;23;45;67;88;12;5;33\r\n");
}

void TestImporta::motivoCitaIlCampoTagliato_data()
{
    QTest::addColumn<QByteArray>("riga");
    QTest::addColumn<QString>("motivo");
    // 256 characters is the longest field that a reason quotes whole.
    const QString cifre256(256, u'1');
    const QString x256(256, u'x');
    QTest::newRow("256 caratteri, interi")
        << "09/01/2025;1;2;3;4;5;" + cifre256.toLatin1() + ";0;0;1"
        << QStringLiteral("sesto numero non valido \"%1\"").arg(cifre256);
    // One character over, the quote is cut to 256 characters plus an ellipsis, and the full length
    // is given.
    QTest::newRow("257 caratteri, tagliati")
        << "09/01/2025;1;2;3;4;5;" + QByteArray(257, '1') + ";0;0;1"
        << QStringLiteral("sesto numero non valido \"%1…\" (257 caratteri)").arg(cifre256);
    // Said as the sixth number: "numero 6 non valido" reads as if 6 were the bad value.
    QTest::newRow("terzo numero") << QByteArray("09/01/2025;1;2;95;4;5;6;0;0;1") << QStringLiteral("terzo numero non valido \"95\"");
    // A single field yields the singular "colonna", and the count asked for is the ten columns of
    // Nostre.
    QTest::newRow("una colonna") << QByteArray("09/01/2025") << QStringLiteral("1 colonna invece di almeno 10");
    QTest::newRow("numero ripetuto") << QByteArray("09/01/2025;7;2;3;4;5;7;0;0;1") << QStringLiteral("numero 7 ripetuto");
    // 1 << 20 is 1,048,576 characters, written with Italian digit grouping. Only the first 256 are
    // quoted.
    QTest::newRow("un milione, nella data")
        << QByteArray(1 << 20, 'x') + ";1;2;3;4;5;6;0;0;1"
        << QStringLiteral("data non valida \"%1…\" (1.048.576 caratteri)").arg(x256);
}

// The report goes whole into a message box: a huge field must not freeze it.
void TestImporta::motivoCitaIlCampoTagliato()
{
    QFETCH(QByteArray, riga);
    QFETCH(QString, motivo);
    const TLettura lettura = Leggi(riga, Mappatura(u';', false, Nostre()), Anno).Valore();
    QCOMPARE(lettura.scartate.size(), 1);
    QCOMPARE(lettura.scartate[0].riga, 1);
    QCOMPARE(lettura.scartate[0].motivo, motivo);
}

void TestImporta::rileggeCioCheScrive_data()
{
    QTest::addColumn<QByteArray>("archivio");
    // With no Jolly or SuperStar columns, the importer writes zeros, and reading those zeros back
    // must add the same draws.
    QTest::newRow("senza Jolly e SuperStar") << QByteArray("05/01/2025;10;20;30;40;50;60\n"
                                                           "01/01/2025;11;21;31;41;51;61\n");
    QTest::newRow("Jolly e SuperStar vuoti")
        << QByteArray("Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\n"
                      "05/01/2025;10;20;30;40;50;60;;;7\n"
                      "06/01/2025;10;20;30;40;50;61;3;;\n"
                      "07/01/2025;10;20;30;40;50;62;;9;8\n");
    // An empty field and 0 both mean the value was not recorded, so they must write and read back
    // the same way.
    QTest::newRow("0 come non registrato")
        << QByteArray("05/01/2025;10;20;30;40;50;60;0;0;7\n"
                      "06/01/2025;10;20;30;40;50;61;3;0;8\n");
}

// What the importer writes, read back into an empty history, is the same.
void TestImporta::rileggeCioCheScrive()
{
    QFETCH(QByteArray, archivio);
    CartellaDiLavoro cartella;
    // The history starts absent, so the importer creates it with our header.
    const Esito<TEsito> prima = ImportaInStorico(archivio, Storico, Anno);
    QVERIFY2(prima.Riuscito() && prima->scartate.isEmpty(), qPrintable(Resoconto(prima)));
    const QByteArray scritto = cartella.leggi(Storico);

    const QString altro = QStringLiteral("copia.csv");
    // The written file becomes the archive for a second, empty history. Its own header must be
    // recognised and every line must pass.
    const Esito<TEsito> dopo = ImportaInStorico(scritto, altro, Anno);
    QVERIFY2(dopo.Riuscito() && dopo->scartate.isEmpty(), qPrintable(Resoconto(dopo)));
    QCOMPARE(dopo->aggiunte, prima->aggiunte);
    // The second history must match the first byte for byte, so nothing changes on a round trip.
    QCOMPARE(cartella.leggi(altro), scritto);
}

void TestImporta::concorsoOltreIlLimiteScartato()
{
    // 1,001 draws of one year without contest numbers: the last two would pass 999.
    QByteArray archivio;
    for (int i = 0; i < 1001; ++i) {
        // i / 3 gives three draws per day, so the 1,001 draws span 334 days of 2025 and all fall
        // in one year.
        const QDate data = QDate(2025, 1, 1).addDays(i / 3);
        // The first number runs 1, 2, 3 within each day, so draws sharing a date are never
        // duplicates of one another.
        archivio += data.toString(u"dd/MM/yyyy").toLatin1() + ';'
            + QByteArray::number(1 + i % 3) + ";10;20;30;40;50\n";
    }
    CartellaDiLavoro cartella;
    const Esito<TEsito> esito = ImportaInStorico(archivio, Storico, Anno);
    QVERIFY2(esito.Riuscito(), qPrintable(esito.Messaggio()));
    QCOMPARE(esito->aggiunte, 999);
    QCOMPARE(esito->scartate.size(), 2);
    // There is no header, so line numbers are i + 1. The thousandth draw would get contest 1000,
    // and it and the next are refused.
    QCOMPARE(esito->scartate[0].riga, 1000);
    QCOMPARE(esito->scartate[0].motivo, u"numero di concorso 1000 oltre 999: l'anno ha troppe estrazioni"_s);
    QCOMPARE(esito->scartate[1].riga, 1001);

    // The 999 written draws, read into a new history, keep their contest numbers and pass.
    const Esito<TEsito> riletto = ImportaInStorico(cartella.leggi(Storico), QStringLiteral("copia.csv"), Anno);
    QVERIFY2(riletto->scartate.isEmpty(), qPrintable(Resoconto(riletto)));
    QVERIFY2(riletto.Riuscito(), qPrintable(riletto.Messaggio()));
    QCOMPARE(riletto->aggiunte, 999);
}

void TestImporta::anteprimaLimitata()
{
    // A line of more columns than any archive of draws has is refused.
    QByteArray larga = "15/03/2025;4;17;23;45;67;88";
    // The line grows to 7 plus 100,000 fields, far above the limit.
    for (int i = 0; i < 100000; ++i)
        larga += ";1";
    const Esito<TAnteprima> rifiutata = Analizza(larga + "\n", Anno);
    QCOMPARE(rifiutata.Messaggio(),
             u"Il file non è un archivio di estrazioni: una riga ha più di 64 colonne."_s);
    QVERIFY(!rifiutata.Riuscito()); // no preview lines

    // A long field shows its first few hundred characters.
    const QByteArray lungo(1 << 20, 'z');
    const Esito<TAnteprima> anteprima = Analizza("15/03/2025;4;17;23;45;67;88;" + lungo + "\n", Anno);
    QVERIFY(anteprima.Riuscito());
    QCOMPARE(anteprima->righe.size(), 1);
    QCOMPARE(anteprima->righe[0].size(), 8);
    // The preview cuts a one-mebibyte field to 300 characters plus an ellipsis. The row keeps its
    // 8 fields.
    QCOMPARE(anteprima->righe[0][7], QString(300, u'z') + u'…');

    // The preview under another separator shows 64 columns at most.
    const QList<QStringList> prime = PrimeRighe(larga, u';');
    QCOMPARE(prime.size(), 1);
    // PrimeRighe caps each row at 64 fields and keeps the first ones, starting with the date.
    QCOMPARE(prime[0].size(), 64);
    QCOMPARE(prime[0].first(), u"15/03/2025"_s);
}

void TestImporta::inizioBinario_data()
{
    QTest::addColumn<QByteArray>("inizio");
    QTest::addColumn<bool>("binario");
    QTest::newRow("testo") << QByteArray("15/03/2025;4;17;23;45;67;88\n") << false;
    // A NUL in plain text marks the start as binary. The length is given because the literal holds
    // a NUL.
    QTest::newRow("byte zero") << QByteArray("15/03/2025;4\0;17", 16) << true;
    // After a UTF-16LE mark, zero bytes are half of each character, not binary. The literal is
    // split so that "\xFE" does not swallow the hex digit '1'.
    QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE" "1\0" "5\0" ";\0", 8) << false;
    // An odd length, with the last character cut in half, must still count as text.
    QTest::newRow("UTF-16LE tagliato a metà") << QByteArray("\xFF\xFE" "1\0" "5", 5) << false;
    // After a UTF-16BE mark, the final pair of zero bytes is a NUL character, which does count as
    // binary.
    QTest::newRow("UTF-16BE con zero") << QByteArray("\xFE\xFF" "\0" "1" "\0\0", 6) << true;
}

void TestImporta::inizioBinario()
{
    QFETCH(QByteArray, inizio);
    QFETCH(bool, binario);
    // InizioBinario returns a value only when it judges the start binary.
    QCOMPARE(InizioBinario(inizio).has_value(), binario);
    // Whatever the start refuses, the whole file is refused for too.
    if (binario)
        QVERIFY(Analizza(inizio, Anno).Messaggio().contains(u"dati binari"));
}

// The preview reads the archive's first mebibyte only: a line of megabytes
// shows its fields cut, between characters of its encoding; what lies past
// that start is for the import to judge.
void TestImporta::anteprimaDallInizio_data()
{
    QTest::addColumn<QByteArray>("archivio");
    QTest::addColumn<QString>("campo"); // the eighth field of the first line as shown
    // The draw prefix is 28 bytes long, an even number. That fixes where the one-mebibyte cut
    // falls in the rows below.
    const QByteArray draw = "15/03/2025;4;17;23;45;67;88;";
    // A 4 MiB field: only its first 300 characters are shown.
    QTest::newRow("una riga di 4 MB") << draw + QByteArray(4 << 20, 'z') << QString(300, u'z') + u'…';
    // 'è' is two bytes in UTF-8: the cut must not split one.
    QByteArray accenti;
    // 3 << 19 two-byte characters make 3 MiB. With the even prefix, the cut at one mebibyte falls
    // between two characters.
    for (int i = 0; i < (3 << 19); ++i)
        accenti += "\xC3\xA8";
    QTest::newRow("UTF-8 tagliato tra due caratteri") << draw + accenti << QString(300, u'è') + u'…';
    // The extra "x" makes the offset odd, so the cut falls after the first byte of an "è", and
    // that half character must not appear.
    QTest::newRow("UTF-8, taglio dopo il primo byte") << draw + "x" + accenti << u'x' + QString(299, u'è') + u'…';
    // Four bytes a character in UTF-16: the cut falls inside a surrogate pair.
    QString lunga = QString::fromLatin1(draw);
    // Each emoji is two UTF-16 code units, four bytes, so (1 << 19) + 1 of them pass the mebibyte
    // with the cut inside a pair.
    for (int i = 0; i < (1 << 19) + 1; ++i)
        lunga += QStringLiteral("😀");
    QByteArray utf16("\xFF\xFE");
    utf16 += QByteArray(reinterpret_cast<const char *>(lunga.utf16()), lunga.size() * 2);
    QString attesa;
    // 150 emoji are 300 code units, so the 300 limit counts UTF-16 units and does not split a
    // pair.
    for (int i = 0; i < 150; ++i)
        attesa += QStringLiteral("😀");
    QTest::newRow("UTF-16, una riga oltre il limite") << utf16 << attesa + u'…';
    // The first line is a good draw with eighth field "1". A NUL lies past 2 MiB of separators,
    // beyond what the preview reads.
    QTest::newRow("dati binari oltre l'inizio")
        << draw + "1\n" + QByteArray(2 << 20, ';') + QByteArray(1, '\0') << u"1"_s;
}

void TestImporta::anteprimaDallInizio()
{
    QFETCH(QByteArray, archivio);
    QFETCH(QString, campo);
    // Each archive must be larger than the preview's byte limit, or the case would not test the
    // cut.
    QVERIFY(archivio.size() > ByteAnteprima);
    const Esito<TAnteprima> anteprima = Analizza(archivio, Anno);
    QVERIFY2(anteprima.Riuscito(), qPrintable(anteprima.Messaggio()));
    QCOMPARE(anteprima->righe.first().value(7), campo);
    QCOMPARE(anteprima->mappatura.colonne.mid(0, 7),
             (QList<Campo>{Campo::Data, Campo::N1, Campo::N2, Campo::N3, Campo::N4, Campo::N5, Campo::N6}));
    // PrimeRighe, asked with the guessed separator, must show the same eighth field as Analizza.
    QCOMPARE(PrimeRighe(archivio, anteprima->mappatura.separatore).first().value(7), campo);

    // The import reads every byte: a NUL past the start refuses it.
    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(Storico, StoricoAnsi));
    // The last case ends in a NUL byte, a mebibyte past the start.
    if (archivio.endsWith('\0')) {
        // The mapping that the preview guessed is passed on, so only the full read of every byte
        // can refuse this file.
        const Esito<TEsito> esito = ImportaInStorico(archivio, anteprima->mappatura, Storico, Anno);
        QVERIFY(!esito.Riuscito());
        QCOMPARE(esito.Messaggio(), u"Il file non è un archivio di estrazioni: contiene dati binari."_s);
        QCOMPARE(cartella.leggi(Storico), StoricoAnsi);
    }
}

// A hundred thousand rejected lines: the box shows the counts and the first
// twenty, the list every one of them.
void TestImporta::riepilogoLimitato()
{
    // The first line is the only good draw, and every following line has the impossible date
    // 31/02.
    QByteArray archivio = "15/03/2025;4;17;23;45;67;88\n";
    for (int i = 0; i < 100000; ++i)
        archivio += "31/02/2025;4;17;23;45;67;88\n";
    CartellaDiLavoro cartella;
    const Esito<TEsito> esito = ImportaInStorico(archivio, Storico, Anno);
    QVERIFY2(esito.Riuscito(), qPrintable(esito.Messaggio()));
    QCOMPARE(esito->aggiunte, 1);
    QCOMPARE(esito->scartate.size(), 100000);

    const QStringList riepilogo = esito->Riepilogo().split(u'\n');
    // Three count lines, the first twenty reasons and one closing line.
    QCOMPARE(riepilogo.size(), 3 + 20 + 1);
    QCOMPARE(riepilogo.at(2), u"Righe scartate: 100000"_s);
    QCOMPARE(riepilogo.at(3), u"Riga 2: data non valida \"31/02/2025\""_s);
    QCOMPARE(riepilogo.at(22), u"Riga 21: data non valida \"31/02/2025\""_s);
    // 99,980 is 100,000 less the twenty shown, written with Italian digit grouping.
    QCOMPARE(riepilogo.last(), u"… e altre 99.980 righe scartate."_s);

    const QStringList elenco = esito->ElencoScartate().split(u'\n');
    // Every entry ends in a newline, so splitting gives 100,000 entries and an empty tail.
    QCOMPARE(elenco.size(), 100001);
    QVERIFY(elenco.last().isEmpty());
    for (int i = 0; i < 100000; ++i)
        if (elenco.at(i) != u"Riga %1: data non valida \"31/02/2025\""_s.arg(i + 2))
            QFAIL(qPrintable(elenco.at(i)));
    // The report is the three counts followed by every reason, with no newline after the last one.
    QCOMPARE(esito->Resoconto(),
             u"Estrazioni aggiunte: 1\nGià presenti: 0\nRighe scartate: 100000\n"_s + elenco.mid(0, 100000).join(u'\n'));
}

void TestImporta::giorniEMesiScambiati()
{
    // The archive the user tried: contests 1 to 3 of 1997 on 12/03, 12/06 and
    // 12/10, contest 4 on 13/12. Imported as written, and told as information.
    CartellaDiLavoro cartella;
    const Esito<TEsito> esito = ImportaInStorico(Fixture("giorni_e_mesi.csv"), Storico, Anno);
    QVERIFY2(esito.Riuscito(), qPrintable(esito.Messaggio()));
    QCOMPARE(esito->aggiunte, 5);
    // The draws are still imported as written. The possible swap is reported only as information,
    // in the sentence that GiorniEMesiAtteso holds.
    QCOMPARE(esito->informazioni, GiorniEMesiAtteso);
    QCOMPARE(esito->Resoconto(), QStringLiteral("Estrazioni aggiunte: 5\nGià presenti: 0\nRighe scartate: 0\n") + GiorniEMesiAtteso);

    // Draws in sequence say nothing, nor do contests far apart that no swap mends.
    CartellaDiLavoro altra;
    // 1997 contests 1 and 2 on 03/12 and 06/12 are already in order. The 1998 contests, in March
    // and September, would give months 15 and 20 if swapped, so no swap puts them in order.
    const Esito<TEsito> normale = ImportaInStorico("Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\n"
                                                   "03/12/1997;17;23;45;60;71;88;5;40;1\n"
                                                   "06/12/1997;3;9;28;50;66;90;12;18;2\n"
                                                   "15/03/1998;2;14;33;47;58;81;70;9;1\n"
                                                   "20/09/1998;6;11;22;39;64;77;30;51;2\n",
                                                   Storico, Anno);
    QVERIFY2(normale.Riuscito(), qPrintable(normale.Messaggio()));
    QCOMPARE(normale->informazioni, QString());
}

QTEST_GUILESS_MAIN(TestImporta)
#include "tst_importa.moc"
