// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of an HTTP reply off the wire, without a network: its framing,
// its limits and what it says when a reply is cut short.
#include "ai/rispostahttp.h"

#include <QtTest>

using Stato = LettoreRispostaHttp::Stato;
// Registering the reader's state enum lets it serve as a data-table column (addColumn<Stato>
// below) and be read back with QFETCH.
Q_DECLARE_METATYPE(LettoreRispostaHttp::Stato)

namespace {

// Small limits keep the fixtures small; the program uses 64 KiB and 4 MiB.
constexpr qsizetype Testa = 1024;
// The body limit is 16 bytes and the head limit 1024 bytes. The expected messages spell both out
// ("1 KiB", "16 byte"), so a change here must change those strings too.
constexpr qsizetype Corpo = 16;

// Prefix shared by every framing or syntax failure. Each row appends its own reason, such as the
// cut-short counts or the quoted bad value.
const QString Illeggibile = QStringLiteral("la risposta del server non si è potuta leggere: ");
const QString TroppaTesta = QStringLiteral("l'intestazione della risposta supera il limite di 1 KiB.");

// Builds the status line, then the header lines the caller gives (each ending in its own CRLF),
// then the blank line that closes the head. Ok("") gives a head with no headers, so its body is
// framed only by the close.
QByteArray Ok(const QByteArray &intestazioni)
{
    return "HTTP/1.1 200 OK\r\n" + intestazioni + "\r\n";
}

} // namespace

class TestRispostaHttp : public QObject
{
    Q_OBJECT

private slots:
    void letture_data();
    void letture();
    void intestazioni();
};

void TestRispostaHttp::letture_data()
{
    QTest::addColumn<QByteArray>("grezza");
    QTest::addColumn<bool>("chiusa");
    QTest::addColumn<Stato>("stato");
    QTest::addColumn<int>("codice");
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<bool>("troppoGrande");

    // Row helper whose last two arguments default to no error and not too large, so successful
    // rows can leave them out. The loop for bad Content-Length values further down writes its rows
    // by hand because each name is formatted.
    const auto riga = [](const char *nome, const QByteArray &grezza, bool chiusa, Stato stato, int codice,
                         const QByteArray &corpo, const QString &errore = {}, bool troppoGrande = false) {
        QTest::newRow(nome) << grezza << chiusa << stato << codice << corpo << errore << troppoGrande;
    };

    // Framing.
    riga("per lunghezza, il resto ignorato", Ok("Content-Length: 5\r\n") + "helloALTRO", false, Stato::Finita, 200,
         "hello");
    // Only 3 of the 5 declared bytes have come, so the reader is still in the body state, already
    // shows the partial body and reports no error.
    riga("per lunghezza, manca ancora", Ok("Content-Length: 5\r\n") + "hel", false, Stato::Corpo, 200, "hel");
    // A declared length of 0 finishes the reply as soon as the head ends, with an empty body.
    riga("lunghezza zero", Ok("Content-Length: 0\r\n"), false, Stato::Finita, 200, "");
    // Two headers plus a comma list all agreeing on 2 are accepted. Compare the "5, 6" row in the
    // loop further down, whose values disagree and are rejected.
    riga("lunghezza ripetuta uguale", Ok("Content-Length: 2, 2\r\nContent-Length: 2\r\n") + "ok", false,
         Stato::Finita, 200, "ok");
    // With neither length nor chunked encoding, the body is everything until the close. The next
    // row shows that without the close the reply stays open in the body state.
    riga("fino alla chiusura", Ok("") + "abc", true, Stato::Finita, 200, "abc");
    riga("fino alla chiusura, ancora aperta", Ok("") + "abc", false, Stato::Corpo, 200, "abc");
    // The chunks are 3 bytes, then 2 bytes carrying a ";name=value" extension, then A hex, which
    // is 10 bytes: 15 in all, under the 16-byte limit. The zero chunk is followed by a trailer
    // line, and the trailing "ALTRO" after the end is not part of the body.
    riga("a blocchi", Ok("Transfer-Encoding: chunked\r\n") + "3\r\nabc\r\n2;nome=valore\r\nde\r\nA\r\n0123456789\r\n"
                                                           "0\r\nCoda: 1\r\n\r\nALTRO",
         false, Stato::Finita, 200, "abcde0123456789");
    // The encoding name is matched without regard to case.
    riga("a blocchi, codifica scritta in maiuscolo", Ok("Transfer-Encoding: Chunked\r\n") + "1\r\nx\r\n0\r\n\r\n",
         false, Stato::Finita, 200, "x");
    // When both framings are present, chunked wins: the declared length of 1 is ignored and the
    // body is the 2 chunked bytes.
    riga("a blocchi vince sulla lunghezza", Ok("Content-Length: 1\r\nTransfer-Encoding: chunked\r\n")
                                                + "2\r\nab\r\n0\r\n\r\n",
         false, Stato::Finita, 200, "ab");
    // Lines ended by a bare LF are accepted everywhere: the status line, headers, chunk sizes and
    // the final empty trailer.
    riga("righe finite dal solo LF", "HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n2\nab\n0\n\n", false,
         Stato::Finita, 200, "ab");
    // The interim 100 head is skipped, and the code and body are those of the 201 reply that
    // follows it.
    riga("100 Continue prima della risposta",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok", false, Stato::Finita,
         201, "ok");
    // A 204 with no length header ends at its head, with an empty body, rather than reading to the
    // close.
    riga("204 senza corpo", "HTTP/1.1 204 No Content\r\n\r\n", false, Stato::Finita, 204, "");
    // An error status is framed and read like any other; the reader itself raises no error for it.
    riga("401 letto come gli altri", "HTTP/1.1 401 Unauthorized\r\nContent-Length: 2\r\n\r\nno", false,
         Stato::Finita, 401, "no");
    // A status line with no reason phrase after the code is still valid.
    riga("frase vuota", "HTTP/1.1 200\r\nContent-Length: 0\r\n\r\n", false, Stato::Finita, 200, "");

    // Limits: the head, then the body by each framing.
    const QByteArray stato = "HTTP/1.1 200 OK\r\n";
    // The head is exactly Testa bytes: 17 for the status line, 3 for "X: ", 1000 'a's and 4 for
    // the CRLF CRLF, giving 1024.
    const QByteArray piena = stato + "X: " + QByteArray(Testa - stato.size() - 3 - 4, 'a') + "\r\n\r\n";
    riga("testa al limite", piena + "z", true, Stato::Finita, 200, "z");
    // The same head with one more 'a' inserted after "X: " is 1025 bytes and fails even though it
    // is complete. Codice is already 200 because the status line was parsed.
    riga("testa un byte oltre", stato + "X: a" + piena.mid(stato.size() + 3), true, Stato::Errore, 200, "",
         TroppaTesta);
    // A header line that never ends fails as soon as the budget is passed, without waiting for a
    // close.
    riga("riga d'intestazione senza fine", stato + "X: " + QByteArray(3000, 'a'), false, Stato::Errore, 200, "",
         TroppaTesta);
    // The status line itself is over budget, so no code was ever parsed and Codice stays 0.
    riga("riga di stato senza fine", "HTTP/1.1 200 " + QByteArray(3000, 'a'), false, Stato::Errore, 0, "",
         TroppaTesta);
    // 300 lines of "a:1\r\n" are 1500 bytes: short lines fail by their sum, not only a single long
    // line.
    riga("troppe righe brevi", stato + QByteArray(300, 'X').replace("X", "a:1\r\n"), false, Stato::Errore, 200, "",
         TroppaTesta);
    // Each "HTTP/1.1 100 Continue\r\n\r\n" is 25 bytes, so 60 of them are 1500 bytes. Interim
    // heads share the one head budget, and Codice keeps the 100 last parsed.
    riga("100 Continue contano nella testa", QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(60), false,
         Stato::Errore, 100, "", TroppaTesta);
    // A declared length equal to the limit is allowed.
    riga("corpo al limite, dichiarato", Ok("Content-Length: 16\r\n") + QByteArray(16, 'x'), false, Stato::Finita,
         200, QByteArray(16, 'x'));
    const QString grande = QStringLiteral("la risposta supera il limite di 16 byte.");
    // A declared length over the limit fails when the head ends, before any body byte arrives, and
    // sets TroppoGrande.
    riga("corpo oltre, dichiarato", Ok("Content-Length: 17\r\n"), false, Stato::Errore, 200, "", grande, true);
    // A length beyond any sensible size is still reported as too large, not as an invalid
    // Content-Length.
    riga("corpo oltre, lunghezza enorme", Ok("Content-Length: 99999999999999999\r\n"), false, Stato::Errore, 200, "",
         grande, true);
    // Reading to the close, exactly 16 bytes is accepted.
    riga("corpo al limite, fino alla chiusura", Ok("") + QByteArray(16, 'x'), true, Stato::Finita, 200,
         QByteArray(16, 'x'));
    // The 17th byte fails at once, with no close needed. The expected body is empty, so what was
    // read is not kept after this error.
    riga("corpo oltre, fino alla chiusura", Ok("") + QByteArray(17, 'x'), false, Stato::Errore, 200, "", grande,
         true);
    // Two 8-byte chunks total exactly the limit.
    riga("corpo al limite, a blocchi", Ok("Transfer-Encoding: chunked\r\n") + "8\r\n12345678\r\n8\r\n12345678\r\n0\r\n\r\n",
         false, Stato::Finita, 200, "1234567812345678");
    // The second chunk's declared 9 would bring the total to 17, so it fails at the size line
    // before its data. The first 8 bytes are dropped from the body.
    riga("corpo oltre, a blocchi", Ok("Transfer-Encoding: chunked\r\n") + "8\r\n12345678\r\n9\r\n", false,
         Stato::Errore, 200, "", grande, true);
    // This chunk size is reported as an invalid size, not as too large (TroppoGrande stays false),
    // unlike the huge Content-Length above.
    riga("blocco enorme dichiarato", Ok("Transfer-Encoding: chunked\r\n") + "7fffffffffffffff\r\n", false,
         Stato::Errore, 200, "", Illeggibile + "non è una risposta HTTP valida (dimensione di blocco "
                                               "\"7fffffffffffffff\").");
    // A chunk-size line that never ends has its own message, distinct from the head limit.
    riga("riga di blocco senza fine", Ok("Transfer-Encoding: chunked\r\n") + "1;" + QByteArray(5000, 'e'), false,
         Stato::Errore, 200, "", Illeggibile + "non è una risposta HTTP valida (blocco troppo lungo).");
    // The trailer after the zero chunk counts against the head budget and gets the head-limit
    // message.
    riga("coda senza fine", Ok("Transfer-Encoding: chunked\r\n") + "0\r\nCoda: " + QByteArray(3000, 'c'), false,
         Stato::Errore, 200, "", TroppaTesta);

    // Cut short by the close.
    riga("chiusa senza nulla", "", true, Stato::Errore, 0, "",
         QStringLiteral("il server ha chiuso la connessione senza rispondere."));
    // A close inside the head gives the interrupted-head message; the status code parsed before
    // the cut is kept.
    riga("chiusa nella testa", "HTTP/1.1 200 OK\r\nContent-Le", true, Stato::Errore, 200, "",
         Illeggibile + "è arrivata interrotta, prima della fine dell'intestazione.");
    // With a declared length, the message gives the bytes received against those expected, and the
    // partial body stays readable.
    riga("chiusa prima della lunghezza", Ok("Content-Length: 5\r\n") + "ab", true, Stato::Errore, 200, "ab",
         Illeggibile + "è arrivata interrotta (2 byte su 5).");
    // The close comes after a whole chunk but before the zero chunk. No total is known, so the
    // message has no counts; the body read so far is kept.
    riga("chiusa tra i blocchi", Ok("Transfer-Encoding: chunked\r\n") + "2\r\nab\r\n", true, Stato::Errore, 200,
         "ab", Illeggibile + "è arrivata interrotta.");
    // Even after the zero chunk, the reply is cut short until the blank line that ends the trailer
    // arrives.
    riga("chiusa prima della coda", Ok("Transfer-Encoding: chunked\r\n") + "2\r\nab\r\n0\r\n", true, Stato::Errore,
         200, "ab", Illeggibile + "è arrivata interrotta.");

    // Not HTTP, or not as asked.
    riga("non HTTP", "SSH-2.0-OpenSSH_9.2\r\n\r\n", false, Stato::Errore, 0, "",
         Illeggibile + "non è una risposta HTTP valida (riga di stato \"SSH-2.0-OpenSSH_9.2\").");
    // A non-numeric code rejects the whole status line, so Codice stays 0 and the line is quoted
    // back.
    riga("codice non numerico", "HTTP/1.1 2x0 OK\r\n\r\n", false, Stato::Errore, 0, "",
         Illeggibile + "non è una risposta HTTP valida (riga di stato \"HTTP/1.1 2x0 OK\").");
    // Only the HTTP/1.x form of the status line is accepted.
    riga("HTTP/2 in chiaro", "HTTP/2 200\r\n\r\n", false, Stato::Errore, 0, "",
         Illeggibile + "non è una risposta HTTP valida (riga di stato \"HTTP/2 200\").");
    // A header line with no colon is rejected, naming the fault rather than quoting the line.
    riga("riga senza due punti", stato + "Senza valore\r\n\r\n", false, Stato::Errore, 200, "",
         Illeggibile + "non è una risposta HTTP valida (riga d'intestazione senza nome).");
    // Bad Content-Length values are a sign, hex, disagreeing list items and empty. Each row is
    // named after its value and expects that value quoted back. The five body bytes present are
    // not read into the body.
    for (const char *valore : {"abc", "-1", "+5", "5, 6", "0x10", ""}) {
        QTest::newRow(qPrintable(QStringLiteral("Content-Length \"%1\"").arg(QLatin1String(valore))))
            << Ok("Content-Length: " + QByteArray(valore) + "\r\n") + "12345" << false << Stato::Errore << 200
            << QByteArray()
            << Illeggibile
                   + QStringLiteral("non è una risposta HTTP valida (Content-Length \"%1\").").arg(QLatin1String(valore))
            << false;
    }
    // Sizes must be hexadecimal; "zz" is quoted back.
    riga("dimensione di blocco non esadecimale", Ok("Transfer-Encoding: chunked\r\n") + "zz\r\n", false,
         Stato::Errore, 200, "", Illeggibile + "non è una risposta HTTP valida (dimensione di blocco \"zz\").");
    // A chunk followed by more data than its size fails at the extra byte. The 2 declared bytes
    // stay in the body.
    riga("blocco più lungo della dimensione", Ok("Transfer-Encoding: chunked\r\n") + "2\r\nabc\r\n", false,
         Stato::Errore, 200, "ab", Illeggibile + "non è una risposta HTTP valida (blocco più lungo della sua "
                                                 "dimensione).");
    // Any transfer coding other than chunked alone is refused, and the whole header value is
    // quoted.
    riga("codifica di trasferimento non chiesta", Ok("Transfer-Encoding: gzip, chunked\r\n") + "1\r\nx\r\n", false,
         Stato::Errore, 200, "",
         QStringLiteral("la risposta usa la codifica di trasferimento \"gzip, chunked\", che non era stata chiesta."));
}

void TestRispostaHttp::letture()
{
    QFETCH(QByteArray, grezza);
    QFETCH(bool, chiusa);
    QFETCH(Stato, stato);
    QFETCH(int, codice);
    QFETCH(QByteArray, corpo);
    QFETCH(QString, errore);
    QFETCH(bool, troppoGrande);

    // All at once, a byte at a time and in uneven pieces: the split never matters.
    for (const qsizetype pezzo : {grezza.size() + 1, qsizetype(1), qsizetype(7)}) {
        // A fresh reader for each split, so no state carries over from the previous feeding.
        LettoreRispostaHttp lettore(Testa, Corpo);
        // std::min trims the last piece to the bytes that are left.
        for (qsizetype i = 0; i < grezza.size(); i += pezzo)
            lettore.Aggiungi(QByteArrayView(grezza).sliced(i, std::min(pezzo, grezza.size() - i)));
        // The close is signalled only after all the data, matching a connection that ends after
        // its last bytes.
        if (chiusa)
            lettore.Chiusura();
        QCOMPARE(lettore.stato(), stato);
        QCOMPARE(lettore.Errore(), errore);
        QCOMPARE(lettore.Codice(), codice);
        QCOMPARE(lettore.Corpo(), corpo);
        QCOMPARE(lettore.TroppoGrande(), troppoGrande);
    }
}

void TestRispostaHttp::intestazioni()
{
    LettoreRispostaHttp lettore(Testa, Corpo);
    // Covers a reason phrase with spaces and non-ASCII bytes, and a header repeated under another
    // case with trailing spaces. It also covers a folded continuation line that starts with a
    // space and a tab.
    lettore.Aggiungi("HTTP/1.1 200 Va bene così\r\nContent-Encoding: gzip\r\nX-Doppia: a\r\nx-doppia:b \r\n"
                     "X-Piegata: prima\r\n \t seconda\r\nContent-Length: 0\r\n\r\n");
    QCOMPARE(lettore.stato(), Stato::Finita);
    QCOMPARE(lettore.Frase(), QByteArray("Va bene così"));
    // Lookups ignore case.
    QCOMPARE(lettore.Intestazione("content-encoding"), QByteArray("gzip"));
    // Repeated headers are joined with ", " in arrival order, with surrounding spaces trimmed.
    QCOMPARE(lettore.Intestazione("X-DOPPIA"), QByteArray("a, b"));
    // The folded line is joined to the previous one by a single space.
    QCOMPARE(lettore.Intestazione("X-Piegata"), QByteArray("prima seconda"));
    // A missing header gives an empty array, with no error.
    QCOMPARE(lettore.Intestazione("Assente"), QByteArray());
}

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestRispostaHttp)
#include "tst_rispostahttp.moc"
