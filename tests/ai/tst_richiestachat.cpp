// SPDX-License-Identifier: GPL-3.0-or-later
// The chat-completion request against a real TLS server on 127.0.0.1,
// through libcurl on the client's own thread.
#include "ai/clientechat.h"
#include "ai/richiestachat.h"

#include "certificatiprova.h"
#include "serverprova.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using Server = CertificatiProva::Server;
Q_DECLARE_METATYPE(CertificatiProva::Server)

namespace {

const QString Chiave = QStringLiteral("sk-prova-0123456789");
const QString Prefisso = QStringLiteral("Errore durante la richiesta: ");

QByteArray Scelte(const QByteArray &scelte)
{
    return R"({"id":"x","object":"chat.completion","choices":)" + scelte + "}";
}

QByteArray Contenuto(const QByteArray &contenuto)
{
    return Scelte(R"([{"index":0,"message":{"role":"assistant","content":)" + contenuto
                  + R"(},"finish_reason":"stop"}])");
}

// One question, while this thread serves the local servers; the client's
// thread is over when it returns.
EsitoChat InviaRichiestaChat(const QString &domanda, const ImpostazioniChat &impostazioni)
{
    ClienteChat cliente;
    std::optional<EsitoChat> esito;
    QObject::connect(&cliente, &ClienteChat::Conclusa, [&](const EsitoChat &e) { esito = e; });
    if (!cliente.Avvia(domanda, impostazioni))
        return {QString(), QStringLiteral("non avviata"), false};
    if (!QTest::qWaitFor([&] { return esito.has_value(); }, 60000))
        return {QString(), QStringLiteral("nessun esito in 60 s"), false};
    return *esito;
}

} // namespace

class TestRichiestaChat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void stringaJson_data();
    void stringaJson();
    void domandaInviataComeScritta_data();
    void domandaInviataComeScritta();
    void richiestaEsatta();
    void modelloNelCorpo();
    void versioniTls_data();
    void versioniTls();
    void tls11Rifiutato();

    void risposte_data();
    void risposte();

    void testaSenzaFine_data();
    void testaSenzaFine();

    void certificatoRifiutato_data();
    void certificatoRifiutato();
    void tempoLimite_data();
    void tempoLimite();
    void tempoMassimo();
    void connessioneRifiutata();
    void attraversoIlProxy();
    void proxySenzaFine_data();
    void proxySenzaFine();
    void annullata();
    void unaPerVolta();
    void clienteDistrutto();
    void descriviRifiuto_data();
    void descriviRifiuto();
    void indirizzo_data();
    void indirizzo();
    void impostazioniRifiutate_data();
    void impostazioniRifiutate();

    void testoPerMemo_data();
    void testoPerMemo();

private:
    ImpostazioniChat Per(quint16 porta, const QString &host = QStringLiteral("127.0.0.1")) const
    {
        ImpostazioniChat i;
        i.APIKey = Chiave;
        i.APIBaseURL = QStringLiteral("https://%1:%2").arg(host).arg(porta);
        i.CertificatiCA = m_certificati.FileCA();
        i.TempoLimiteMs = 10000;
        return i;
    }

    CertificatiProva m_certificati;
    std::unique_ptr<ServerProva> m_server;
};

void TestRichiestaChat::initTestCase()
{
    const QString errore = m_certificati.Genera();
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    m_server = std::make_unique<ServerProva>(m_certificati.Configurazione(Server::Valido));
    QVERIFY(m_server->porta() != 0);
}

void TestRichiestaChat::stringaJson_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");

    QTest::newRow("vuoto") << QString() << R"("")";
    QTest::newRow("semplice") << "Ciao" << R"("Ciao")";
    QTest::newRow("virgolette") << R"(dice "sì")" << R"("dice \"sì\"")";
    QTest::newRow("barra rovescia") << R"(C:\dati\n)" << R"("C:\\dati\\n")";
    QTest::newRow("barra normale resta") << "1/2" << R"("1/2")";
    QTest::newRow("forme brevi") << "a\nb\rc\td\be\ff" << R"("a\nb\rc\td\be\ff")";
    QTest::newRow("altri controlli") << QStringView(u"\u0000\u0001\u001a\u001f\u0020", 5).toString()
                                     << R"("\u0000\u0001\u001a\u001f ")";
    QTest::newRow("DEL e non ASCII restano") << QString::fromUtf16(u"\u007f perché € 😀")
                                             << QString::fromUtf16(u"\"\u007f perché € 😀\"");
}

void TestRichiestaChat::stringaJson()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(StringaJson(testo), atteso);
}

void TestRichiestaChat::domandaInviataComeScritta_data()
{
    QTest::addColumn<QString>("domanda");
    QTest::addColumn<QByteArray>("contenutoJson");

    QTest::newRow("vuota") << QString() << QByteArray(R"("")");
    QTest::newRow("spazi non tolti") << "  due spazi  " << QByteArray(R"("  due spazi  ")");
    QTest::newRow("virgolette e barre") << R"(il "5" \ il 6)" << QByteArray(R"("il \"5\" \\ il 6")");
    QTest::newRow("a capo") << "riga 1\r\nriga 2\n" << QByteArray(R"("riga 1\r\nriga 2\n")");
    QTest::newRow("controlli") << QString::fromUtf16(u"x\u0001\u0007\t\u001f")
                               << QByteArray(R"("x\u0001\u0007\t\u001f")");
    QTest::newRow("accenti in UTF-8") << QString::fromUtf16(u"perché è così? €")
                                      << QString::fromUtf16(u"\"perché è così? €\"").toUtf8();
    // Past the size at which libcurl would wait for "100 Continue".
    QTest::newRow("2 MiB") << QString(2 * 1024 * 1024, u'q') << '"' + QByteArray(2 * 1024 * 1024, 'q') + '"';
}

void TestRichiestaChat::domandaInviataComeScritta()
{
    QFETCH(QString, domanda);
    QFETCH(QByteArray, contenutoJson);
    m_server->richieste.clear();
    m_server->risposta = ServerProva::Http(200, "OK", Contenuto(R"("ok")"));

    const EsitoChat esito = InviaRichiestaChat(domanda, Per(m_server->porta()));
    QCOMPARE(esito.Messaggio, QString());
    QCOMPARE(esito.Risposta, QStringLiteral("ok"));

    QCOMPARE(m_server->richieste.size(), 1);
    const QByteArray corpo = m_server->richieste.first().corpo;
    QCOMPARE(corpo, R"({"model":"gpt-3.5-turbo","messages":[{"role":"user","content":)"
                        + contenutoJson + "}]}");
    // The service reads back exactly what was typed.
    QJsonParseError errore;
    const QJsonDocument documento = QJsonDocument::fromJson(corpo, &errore);
    QCOMPARE(errore.error, QJsonParseError::NoError);
    QCOMPARE(documento["messages"][0]["content"].toString(), domanda);
}

void TestRichiestaChat::richiestaEsatta()
{
    m_server->richieste.clear();
    m_server->risposta = ServerProva::Http(200, "OK", Contenuto(R"("ok")"));

    // By name too, with a slash after the host as people often write it.
    for (const QString &base : {QStringLiteral("https://127.0.0.1:%1"), QStringLiteral("https://localhost:%1/")}) {
        ImpostazioniChat impostazioni = Per(m_server->porta());
        impostazioni.APIBaseURL = base.arg(m_server->porta());
        const EsitoChat esito = InviaRichiestaChat(QStringLiteral("Domanda"), impostazioni);
        QCOMPARE(esito.Messaggio, QString());
        QCOMPARE(esito.Risposta, QStringLiteral("ok"));
    }

    QCOMPARE(m_server->richieste.size(), 2);
    for (const RichiestaRicevuta &r : std::as_const(m_server->richieste)) {
        QCOMPARE(r.metodo, "POST");
        QCOMPARE(r.percorso, "/v1/chat/completions");
        QCOMPARE(r.versione, "HTTP/1.1");
        // The server takes any secure version: the newest wins.
        QCOMPARE(r.protocollo, QSsl::TlsV1_3);
        QCOMPARE(r.valori("Content-Type"), QList<QByteArray>{"application/json"});
        QCOMPARE(r.valori("Accept"), QList<QByteArray>{"application/json"});
        // No compression on offer: nothing to unfold.
        QCOMPARE(r.valori("Accept-Encoding"), QList<QByteArray>{"identity"});
        QCOMPARE(r.valori("Authorization"), QList<QByteArray>{"Bearer " + Chiave.toUtf8()});
        QCOMPARE(r.valori("Content-Length"), QList<QByteArray>{QByteArray::number(r.corpo.size())});
        QCOMPARE(r.corpo, R"({"model":"gpt-3.5-turbo","messages":[{"role":"user","content":"Domanda"}]})");
        // libcurl adds Host, User-Agent and Content-Length, nothing else:
        // no "Expect", no cookie, no other authorisation.
        QStringList nomi;
        for (const auto &[nome, valore] : r.intestazioni)
            nomi.append(QString::fromLatin1(nome).toLower());
        nomi.sort();
        QCOMPARE(nomi, QStringList({"accept", "accept-encoding", "authorization", "content-length", "content-type",
                                    "host", "user-agent"}));
    }
    QCOMPARE(m_server->richieste[1].valori("Host"),
             QList<QByteArray>{"localhost:" + QByteArray::number(m_server->porta())});
}

void TestRichiestaChat::risposte_data()
{
    QTest::addColumn<QByteArray>("grezza");
    QTest::addColumn<QString>("risposta");
    QTest::addColumn<QString>("messaggio");

    const auto ok = [](const QByteArray &corpo) { return ServerProva::Http(200, "OK", corpo); };
    const QString nonOggetto = Prefisso + "la risposta JSON non è un oggetto.";
    const QString scelteNonArray = Prefisso + "il membro \"choices\" non è un array.";
    const QString messageMancante = Prefisso + "membro \"message\" mancante.";
    const QString contenutoComposto = Prefisso + "il membro \"content\" non è un testo ma un oggetto o un array.";

    QTest::newRow("risposta") << ok(Contenuto(R"("Ciao!")")) << "Ciao!" << QString();
    QTest::newRow("solo la prima scelta")
        << ok(Scelte(R"([{"message":{"content":"prima"}},{"message":{"content":"seconda"}}])"))
        << "prima" << QString();
    QTest::newRow("righe e accenti in UTF-8")
        << ok(Contenuto(QString::fromUtf16(u"\"Sì, è così.\\nSeconda riga\\r\\nterza\"").toUtf8()))
        << QString::fromUtf16(u"Sì, è così.\nSeconda riga\r\nterza") << QString();
    QTest::newRow("UTF-8 anche se il charset dice altro")
        << ServerProva::Http(200, "OK", Contenuto(QString::fromUtf16(u"\"perché\"").toUtf8()),
                             "application/json; charset=iso-8859-1")
        << QString::fromUtf16(u"perché") << QString();
    QTest::newRow("201 è un successo") << ServerProva::Http(201, "Created", Contenuto(R"("fatto")"))
                                       << "fatto" << QString();
    QTest::newRow("nessuna scelta") << ok(Scelte("[]")) << "Nessuna risposta ricevuta." << QString();
    QTest::newRow("content null") << ok(Contenuto("null")) << QString() << QString();
    QTest::newRow("content numero come scritto") << ok(Contenuto("1.50")) << "1.50" << QString();
    QTest::newRow("content numero, chiave con escape")
        << ok(Scelte(R"([ { "message" : { "cont\u0065nt" : -2.0E3 } } ])")) << "-2.0E3" << QString();
    QTest::newRow("content numero ripetuto: vale l'ultimo")
        << ok(Scelte(R"([{"message":{"content":"x","content":7.10}}])")) << "7.10" << QString();
    QTest::newRow("content true") << ok(Contenuto("true")) << "true" << QString();
    QTest::newRow("content false") << ok(Contenuto("false")) << "false" << QString();

    // An unreadable reply says so rather than leaving an empty answer unexplained.
    const QString illeggibile = Prefisso + "la risposta del server non si è potuta leggere: non è JSON "
                                           "valido (forse è arrivata interrotta).";
    QTest::newRow("testo non JSON") << ServerProva::Http(200, "OK", "Servizio attivo", "text/plain")
                                    << QString() << illeggibile;
    QTest::newRow("corpo vuoto") << ok("") << QString() << illeggibile;
    QTest::newRow("JSON troncato") << ok(R"({"choices":[)") << QString() << illeggibile;
    QTest::newRow("JSON interrotto alla chiusura")
        << ServerProva::HttpSenzaLunghezza(Contenuto(R"("risposta")").chopped(5)) << QString() << illeggibile;

    QTest::newRow("array in cima") << ok("[1,2]") << QString() << nonOggetto;
    QTest::newRow("numero in cima") << ok("42") << QString() << nonOggetto;
    QTest::newRow("choices mancante") << ok(R"({"error":"x"})") << QString()
                                      << Prefisso + "membro \"choices\" mancante.";
    QTest::newRow("choices null") << ok(Scelte("null")) << QString() << scelteNonArray;
    QTest::newRow("choices oggetto") << ok(Scelte(R"({"0":{}})")) << QString() << scelteNonArray;
    QTest::newRow("elemento non oggetto") << ok(Scelte("[1]")) << QString() << messageMancante;
    QTest::newRow("message mancante") << ok(Scelte("[{}]")) << QString() << messageMancante;
    QTest::newRow("message non oggetto") << ok(Scelte(R"([{"message":"x"}])")) << QString()
                                         << Prefisso + "il membro \"message\" non è un oggetto.";
    QTest::newRow("content mancante") << ok(Scelte(R"([{"message":{"role":"assistant"}}])")) << QString()
                                      << Prefisso + "membro \"content\" mancante.";
    QTest::newRow("content oggetto") << ok(Contenuto("{}")) << QString() << contenutoComposto;
    QTest::newRow("content array") << ok(Contenuto(R"(["a"])")) << QString() << contenutoComposto;

    // Limits on what a server can make the program hold.
    const qint64 limite = DimensioneMassimaRisposta;
    const QString troppoGrande = Prefisso + "la risposta supera il limite di 4 MiB.";
    QByteArray alLimite = Contenuto(R"("ok")");
    alLimite += QByteArray(limite - alLimite.size(), ' ');
    QTest::newRow("4 MiB esatti") << ok(alLimite) << "ok" << QString();
    QTest::newRow("4 MiB e un byte, dichiarati") << ok(alLimite + ' ') << QString() << troppoGrande;
    QTest::newRow("4 MiB e un byte, senza lunghezza")
        << ServerProva::HttpSenzaLunghezza(alLimite + ' ') << QString() << troppoGrande;
    QTest::newRow("64 MiB senza lunghezza")
        << ServerProva::HttpSenzaLunghezza(QByteArray(64 * 1024 * 1024, '[')) << QString() << troppoGrande;
    QTest::newRow("64 MiB senza lunghezza, a blocchi")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
               + QByteArray("100000\r\n" + QByteArray(0x100000, '[') + "\r\n").repeated(64) + "0\r\n\r\n"
        << QString() << troppoGrande;
    // The header is held to a limit of its own, whatever the body.
    QTest::newRow("intestazione da 1 MiB")
        << ServerProva::Http(200, "OK", Contenuto(R"("ok")"), "application/json",
                             "X-Grande: " + QByteArray(1024 * 1024, 'g') + "\r\n")
        << QString() << Prefisso + "l'intestazione della risposta supera il limite di 64 KiB.";
    QByteArray testaAlLimite = ServerProva::Http(200, "OK", Contenuto(R"("ok")"), "application/json", "X-Piena: \r\n");
    testaAlLimite.insert(testaAlLimite.indexOf("X-Piena: ") + 9,
                         QByteArray(64 * 1024 - testaAlLimite.indexOf("\r\n\r\n") - 4, 'p'));
    QTest::newRow("intestazione di 64 KiB esatti") << testaAlLimite << "ok" << QString();

    // Every way of framing a body reads the same answer.
    const QByteArray intera = Contenuto(R"("a blocchi")");
    QTest::newRow("a blocchi")
        << "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
               + QByteArray::number(intera.size(), 16) + "\r\n" + intera + "\r\n0\r\n\r\n"
        << "a blocchi" << QString();
    QTest::newRow("a blocchi, in tre pezzi")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
               + QByteArray::number(10, 16) + "\r\n" + intera.left(10) + "\r\n"
               + QByteArray::number(intera.size() - 11, 16) + ";ext=1\r\n" + intera.mid(10, intera.size() - 11) + "\r\n"
               + "1\r\n" + intera.right(1) + "\r\n0\r\n\r\n"
        << "a blocchi" << QString();

    // A reply cut short says so; the answer is never silently empty.
    QTest::newRow("interrotta prima della lunghezza dichiarata")
        << ServerProva::Http(200, "OK", Contenuto(R"("risposta")")).chopped(5) << QString()
        << Prefisso + QStringLiteral("la risposta del server non si è potuta leggere: è arrivata interrotta "
                                     "(%1 byte su %2).")
                          .arg(Contenuto(R"("risposta")").size() - 5)
                          .arg(Contenuto(R"("risposta")").size());
    QTest::newRow("interrotta tra i blocchi")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
               + QByteArray::number(intera.size(), 16) + "\r\n" + intera + "\r\n"
        << QString() << Prefisso + "la risposta del server non si è potuta leggere: è arrivata interrotta.";
    QTest::newRow("interrotta nell'intestazione")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Ty") << QString()
        << Prefisso + "la risposta del server non si è potuta leggere: è arrivata interrotta, prima della fine "
                      "dell'intestazione.";
    QTest::newRow("chiusa senza risposta") << QByteArray() << QString()
                                           << Prefisso + "il server ha chiuso la connessione senza rispondere.";
    QTest::newRow("non HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n") << QString()
                              << Prefisso + "la risposta del server non si è potuta leggere: non è una risposta "
                                            "HTTP valida (la prima riga non è una riga di stato HTTP/1.x).";

    // Heads that RFC 9112 and RFC 9110 do not allow are refused, not guessed at.
    const QString nonValida = Prefisso + "la risposta del server non si è potuta leggere: non è una risposta HTTP "
                                         "valida (%1).";
    const QByteArray json = Contenuto(R"("non deve arrivare")");
    const QByteArray lunghezza = "Content-Length: " + QByteArray::number(json.size()) + "\r\n";
    const QString primaRiga = nonValida.arg("la prima riga non è una riga di stato HTTP/1.x");
    QTest::newRow("codice 099") << "HTTP/1.1 099 Basso\r\n" + lunghezza + "\r\n" + json << QString() << primaRiga;
    QTest::newRow("codice 000") << "HTTP/1.1 000 Zero\r\n" + lunghezza + "\r\n" + json << QString() << primaRiga;
    QTest::newRow("codice 600") << "HTTP/1.1 600 Alto\r\n" + lunghezza + "\r\n" + json << QString()
                                << nonValida.arg("riga di stato \"HTTP/1.1 600 Alto\"");
    QTest::newRow("101 non chiesto") << "HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\n\r\n" + json
                                     << QString() << nonValida.arg("101 Switching Protocols non richiesto");
    QTest::newRow("continuazione prima di ogni campo")
        << "HTTP/1.1 200 OK\r\n Content-Length: 5\r\n" + lunghezza + "\r\n" + json << QString()
        << nonValida.arg("intestazione malformata");
    QTest::newRow("spazio prima dei due punti")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding : chunked\r\n" + lunghezza + "\r\n" + json << QString()
        << nonValida.arg("il campo \"Transfer-Encoding \" non ha un nome valido (spazi prima dei due punti?)");
    QTest::newRow("CR isolato in un valore")
        << "HTTP/1.1 200 OK\r\nX-A: uno\rX-B: due\r\n" + lunghezza + "\r\n" + json << QString()
        << nonValida.arg("un carattere nullo o un ritorno a capo isolato nell'intestazione");
    QTest::newRow("NUL in un valore")
        << "HTTP/1.1 200 OK\r\nX-A: u" + QByteArray(1, '\0') + "no\r\n" + lunghezza + "\r\n" + json << QString()
        << nonValida.arg("libcurl: Nul byte in header");
    // A continuation line after a field is old but allowed.
    const QByteArray piegata = Contenuto(R"("piegata")");
    QTest::newRow("continuazione dopo un campo")
        << "HTTP/1.1 200 OK\r\nX-Lungo: uno\r\n due\r\nContent-Length: " + QByteArray::number(piegata.size())
               + "\r\n\r\n" + piegata
        << "piegata" << QString();
    // Transfer-Encoding beside Content-Length: the chunks frame the body,
    // the length is not read (RFC 9112, 6.3).
    const QByteArray aBlocchi = Contenuto(R"("a blocchi")");
    QTest::newRow("a blocchi con Content-Length")
        << "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n"
               + QByteArray::number(aBlocchi.size(), 16) + "\r\n" + aBlocchi + "\r\n0\r\n\r\n"
        << "a blocchi" << QString();
    QTest::newRow("dimensione del blocco di 16 cifre")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
               + QByteArray::number(aBlocchi.size(), 16).rightJustified(16, '0') + "\r\n" + aBlocchi + "\r\n0\r\n\r\n"
        << "a blocchi" << QString();
    QTest::newRow("blocchi con campi in coda")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray::number(aBlocchi.size(), 16) + "\r\n"
               + aBlocchi + "\r\n0\r\nX-Coda: fine\r\n\r\n"
        << "a blocchi" << QString();
    QTest::newRow("100 Continue prima della risposta")
        << "HTTP/1.1 100 Continue\r\n\r\n" + ServerProva::Http(200, "OK", Contenuto(R"("dopo il 100")"))
        << "dopo il 100" << QString();

    QTest::newRow("compressa senza averlo chiesto")
        << ServerProva::Http(200, "OK", QByteArray("\x1f\x8b\x08\x00", 4), "application/json",
                             "Content-Encoding: gzip\r\n")
        << QString() << Prefisso + "la risposta usa la codifica \"gzip\", che non era stata chiesta.";

    // A refusal brings the service's own explanation, without the key.
    QTest::newRow("401") << ServerProva::Http(401, "Unauthorized",
                                              R"({"error":{"message":"Incorrect API key provided: )" + Chiave.toUtf8()
                                                  + R"(.","type":"invalid_request_error"}})")
                         << QString() << Prefisso + "HTTP/1.1 401 Unauthorized\nIncorrect API key provided: [chiave].";
    QTest::newRow("429 senza JSON") << ServerProva::Http(429, "Too Many Requests", "riprovare", "text/plain")
                                    << QString() << Prefisso + "HTTP/1.1 429 Too Many Requests";
    QTest::newRow("frase di 60 KB tagliata")
        << ServerProva::Http(400, QByteArray(60000, 'x'), "") << QString()
        << Prefisso + "HTTP/1.1 400 " + QString(LunghezzaMassimaRigaDiStato - 13, u'x') + QChar(0x2026);
    QTest::newRow("500") << ServerProva::Http(500, "Internal Server Error", Contenuto(R"("no")"))
                         << QString() << Prefisso + "HTTP/1.1 500 Internal Server Error";
    QTest::newRow("redirezione non seguita")
        << ServerProva::Http(307, "Temporary Redirect", "", "text/plain",
                             "Location: https://127.0.0.1:1/v1/chat/completions\r\n")
        << QString() << Prefisso + "HTTP/1.1 307 Temporary Redirect";
    QTest::newRow("la chiave non torna indietro")
        << ServerProva::Http(403, "Bearer " + Chiave.toUtf8(), "")
        << QString() << Prefisso + "HTTP/1.1 403 Bearer [chiave]";
}

void TestRichiestaChat::risposte()
{
    QFETCH(QByteArray, grezza);
    QFETCH(QString, risposta);
    QFETCH(QString, messaggio);
    m_server->richieste.clear();
    m_server->risposta = grezza;

    const EsitoChat esito = InviaRichiestaChat(QStringLiteral("Domanda"), Per(m_server->porta()));
    QCOMPARE(esito.Messaggio, messaggio);
    QCOMPARE(esito.Risposta, risposta);
    QCOMPARE(m_server->richieste.size(), 1);
}

void TestRichiestaChat::testaSenzaFine_data()
{
    QTest::addColumn<QByteArray>("inizio");
    QTest::addColumn<QByteArray>("pezzo");

    QTest::newRow("una riga senza fine") << QByteArray("HTTP/1.1 200 OK\r\nX-Senza-Fine: ")
                                         << QByteArray(64 * 1024, 'a');
    QTest::newRow("righe senza fine") << QByteArray("HTTP/1.1 200 OK\r\n")
                                      << QByteArray("X-Ancora: " + QByteArray(100, 'b') + "\r\n").repeated(500);
    QTest::newRow("riga di stato senza fine") << QByteArray("HTTP/1.1 200 ") << QByteArray(64 * 1024, 'O');
    QTest::newRow("100 Continue senza fine") << QByteArray()
                                             << QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(1000);
}

void TestRichiestaChat::testaSenzaFine()
{
    // A server that never ends its header: the client stops reading at the
    // limit and closes the connection, long before any time limit.
    QFETCH(QByteArray, inizio);
    QFETCH(QByteArray, pezzo);
    ServerProva server(m_certificati.Configurazione(Server::Valido));
    server.risposta = inizio;
    server.senzaFine = [pezzo] { return pezzo; };

    const EsitoChat esito = InviaRichiestaChat(QStringLiteral("Domanda"), Per(server.porta()));
    QCOMPARE(esito.Messaggio, Prefisso + "l'intestazione della risposta supera il limite di 64 KiB.");
    QCOMPARE(esito.Risposta, QString());
    QCOMPARE(server.richieste.size(), 1);
    QTRY_COMPARE(server.chiuseDalClient, 1);
}

void TestRichiestaChat::certificatoRifiutato_data()
{
    QTest::addColumn<Server>("certificato");
    QTest::addColumn<QSsl::SslProtocol>("protocolloServer");
    QTest::addColumn<bool>("conFileCA");
    QTest::addColumn<QString>("indizio");

    QTest::newRow("CA sconosciuta") << Server::CaEstranea << QSsl::SecureProtocols << true
                                    << "issuer certificate";
    QTest::newRow("CA di prova senza il file CA") << Server::Valido << QSsl::SecureProtocols << false
                                                  << "issuer certificate";
    QTest::newRow("altro host") << Server::AltroHost << QSsl::SecureProtocols << true << "host name";
    QTest::newRow("scaduto") << Server::Scaduto << QSsl::SecureProtocols << true << "expired";
}

void TestRichiestaChat::certificatoRifiutato()
{
    QFETCH(Server, certificato);
    QFETCH(QSsl::SslProtocol, protocolloServer);
    QFETCH(bool, conFileCA);
    QFETCH(QString, indizio);
    QSslConfiguration tls = m_certificati.Configurazione(certificato);
    tls.setProtocol(protocolloServer);
    ServerProva server(tls);
    server.risposta = ServerProva::Http(200, "OK", Contenuto(R"("non deve arrivare")"));

    ImpostazioniChat impostazioni = Per(server.porta());
    if (!conFileCA)
        impostazioni.CertificatiCA.clear();
    const EsitoChat esito = InviaRichiestaChat(QStringLiteral("Domanda"), impostazioni);

    QVERIFY2(esito.Messaggio.startsWith(Prefisso) && esito.Messaggio.size() > Prefisso.size(),
             qPrintable(esito.Messaggio));
    QVERIFY2(esito.Messaggio.contains(indizio, Qt::CaseInsensitive), qPrintable(esito.Messaggio));
    QCOMPARE(esito.Risposta, QString());
    QVERIFY(server.handshakeIniziati > 0);
    // The key never went out over the rejected connection.
    QCOMPARE(server.richieste.size(), 0);
}

void TestRichiestaChat::tempoLimite_data()
{
    QTest::addColumn<bool>("rispondeAlTls");
    QTest::newRow("TLS fatto, HTTP senza risposta") << true;
    QTest::newRow("TCP accettato, TLS mai iniziato") << false;
}

void TestRichiestaChat::tempoLimite()
{
    QFETCH(bool, rispondeAlTls);
    ServerProva tls(m_certificati.Configurazione(Server::Valido));
    tls.muto = true;
    QTcpServer tcp;
    QVERIFY(tcp.listen(QHostAddress::LocalHost));

    ImpostazioniChat impostazioni = Per(rispondeAlTls ? tls.porta() : tcp.serverPort());
    impostazioni.TempoLimiteMs = 300;
    const EsitoChat esito = InviaRichiestaChat(QStringLiteral("Domanda"), impostazioni);

    QCOMPARE(esito.Messaggio, Prefisso + "nessuna risposta dal server entro il tempo limite di 300 ms.");
    QCOMPARE(esito.Risposta, QString());
    QCOMPARE(tls.richieste.size(), rispondeAlTls ? 1 : 0);
}

void TestRichiestaChat::tempoMassimo()
{
    // A server that drips one byte at a time never trips the idle limit; the
    // overall deadline ends the request.
    ServerProva server(m_certificati.Configurazione(Server::Valido));
    server.risposta = ServerProva::Http(200, "OK", Contenuto(QByteArray(R"(")") + QByteArray(4000, 'a') + '"'));
    server.gocciaMs = 20;
    ImpostazioniChat impostazioni = Per(server.porta());
    impostazioni.TempoLimiteMs = 5000;
    impostazioni.TempoMassimoMs = 700;

    const EsitoChat esito = InviaRichiestaChat(QStringLiteral("Domanda"), impostazioni);
    QCOMPARE(esito.Messaggio, Prefisso + "la risposta non è arrivata entro il tempo massimo di 700 ms.");
    QCOMPARE(esito.Risposta, QString());
    QCOMPARE(server.richieste.size(), 1);
}

void TestRichiestaChat::connessioneRifiutata()
{
    quint16 porta = 0;
    {
        QTcpServer libero;
        QVERIFY(libero.listen(QHostAddress::LocalHost));
        porta = libero.serverPort();
    }
    const EsitoChat esito = InviaRichiestaChat(QStringLiteral("Domanda"), Per(porta));
    QCOMPARE(esito.Messaggio, Prefisso + QStringLiteral("connessione a 127.0.0.1:%1 non riuscita (Connection refused).").arg(porta));
    QCOMPARE(esito.Risposta, QString());
}

void TestRichiestaChat::attraversoIlProxy()
{
    // The proxy of the user's environment carries the request: a CONNECT
    // tunnel, with the key only inside TLS. The service has a name that only
    // the proxy resolves (to the local server), so no request can go round it.
    ServerProva servizio(m_certificati.Configurazione(Server::AltroHost));
    QTcpServer proxy;
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    QByteArray testaProxy;
    connect(&proxy, &QTcpServer::newConnection, &proxy, [&] {
        QTcpSocket *cliente = proxy.nextPendingConnection();
        auto *server = new QTcpSocket(cliente);
        connect(cliente, &QIODevice::readyRead, cliente, [&, cliente, server] {
            if (server->state() != QAbstractSocket::UnconnectedState) {
                server->write(cliente->readAll());
                return;
            }
            testaProxy += cliente->readAll();
            if (!testaProxy.contains("\r\n\r\n"))
                return;
            connect(server, &QIODevice::readyRead, cliente, [cliente, server] { cliente->write(server->readAll()); });
            connect(server, &QAbstractSocket::connected, cliente, [cliente] {
                cliente->write("HTTP/1.1 200 Connection established\r\n\r\n");
            });
            connect(server, &QAbstractSocket::disconnected, cliente, &QAbstractSocket::disconnectFromHost);
            server->connectToHost(QHostAddress::LocalHost, servizio.porta());
        });
    });
    const QByteArray prima = qgetenv("https_proxy");
    const bool cera = qEnvironmentVariableIsSet("https_proxy");
    qputenv("https_proxy", "http://127.0.0.1:" + QByteArray::number(proxy.serverPort()));
    servizio.risposta = ServerProva::Http(200, "OK", Contenuto(R"("dal tunnel")"));

    const EsitoChat esito =
        InviaRichiestaChat(QStringLiteral("Domanda"), Per(servizio.porta(), QStringLiteral("altro.example")));
    if (cera)
        qputenv("https_proxy", prima);
    else
        qunsetenv("https_proxy");

    QCOMPARE(esito.Messaggio, QString());
    QCOMPARE(esito.Risposta, QStringLiteral("dal tunnel"));
    QVERIFY2(testaProxy.startsWith("CONNECT altro.example:" + QByteArray::number(servizio.porta()) + " HTTP/1.1\r\n"),
             testaProxy.constData());
    QVERIFY(!testaProxy.contains(Chiave.toUtf8()));
    QCOMPARE(servizio.richieste.size(), 1);
    QCOMPARE(servizio.richieste.first().valori("Authorization"), QList<QByteArray>{"Bearer " + Chiave.toUtf8()});
    QCOMPARE(servizio.richieste.first().valori("Host"),
             QList<QByteArray>{"altro.example:" + QByteArray::number(servizio.porta())});
}

void TestRichiestaChat::impostazioniRifiutate_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("fileCA");
    QTest::addColumn<QString>("messaggio");

    const QString https = QStringLiteral("https://127.0.0.1:%1");
    QTest::newRow("senza chiave")
        << QString() << https << QString()
        << Prefisso + "chiave API mancante. Impostarla dal menu Impostazioni > Servizio AI…, nella variabile "
                      "d'ambiente GRANSORTE_API_KEY oppure alla voce APIKey del file\n~/.config/Gransorte/Gransorte.conf";
    QTest::newRow("chiave con a capo")
        << Chiave + "\r\nX-Altro: 1" << https << QString()
        << Prefisso + "la chiave API contiene caratteri di controllo (per esempio un a capo): ricontrollarla.";
    QTest::newRow("http in chiaro")
        << Chiave << QStringLiteral("http://127.0.0.1:%1") << QString()
        << Prefisso + "l'indirizzo del servizio \"http://127.0.0.1:%1\" non è un indirizzo https valido.";
    QTest::newRow("indirizzo senza host")
        << Chiave << QStringLiteral("https://") << QString()
        << Prefisso + "l'indirizzo del servizio \"https://\" non è un indirizzo https valido.";
    QTest::newRow("file CA assente")
        << Chiave << https << QStringLiteral("/non/esiste/ca.pem")
        << Prefisso + "nessun certificato CA leggibile nel file \"/non/esiste/ca.pem\".";
}

void TestRichiestaChat::impostazioniRifiutate()
{
    QFETCH(QString, chiave);
    QFETCH(QString, base);
    QFETCH(QString, fileCA);
    QFETCH(QString, messaggio);
    ServerProva server(m_certificati.Configurazione(Server::Valido));
    server.risposta = ServerProva::Http(200, "OK", Contenuto(R"("non deve arrivare")"));

    ImpostazioniChat impostazioni = Per(server.porta());
    impostazioni.APIKey = chiave;
    impostazioni.APIBaseURL = base.contains(QLatin1String("%1")) ? base.arg(server.porta()) : base;
    if (!fileCA.isEmpty())
        impostazioni.CertificatiCA = fileCA;
    const EsitoChat esito = InviaRichiestaChat(QStringLiteral("Domanda"), impostazioni);

    QCOMPARE(esito.Messaggio, messaggio.contains(QLatin1String("%1")) ? messaggio.arg(server.porta()) : messaggio);
    QCOMPARE(esito.Risposta, QString());
    QTest::qWait(50);
    QCOMPARE(server.handshakeIniziati, 0);
}

void TestRichiestaChat::modelloNelCorpo()
{
    m_server->richieste.clear();
    m_server->risposta = ServerProva::Http(200, "OK", Contenuto(R"("ok")"));
    ImpostazioniChat impostazioni = Per(m_server->porta());
    impostazioni.Modello = QStringLiteral("  gpt-4o \"mini\"  ");
    const EsitoChat esito = InviaRichiestaChat(QStringLiteral("Domanda"), impostazioni);
    QCOMPARE(esito.Messaggio, QString());
    QCOMPARE(m_server->richieste.size(), 1);
    QCOMPARE(m_server->richieste.first().corpo,
             R"({"model":"gpt-4o \"mini\"","messages":[{"role":"user","content":"Domanda"}]})");
}

void TestRichiestaChat::versioniTls_data()
{
    QTest::addColumn<QSsl::SslProtocol>("protocolloServer");
    QTest::addColumn<QSsl::SslProtocol>("sessione");
    QTest::newRow("solo TLS 1.2") << QSsl::TlsV1_2 << QSsl::TlsV1_2;
    QTest::newRow("solo TLS 1.3") << QSsl::TlsV1_3 << QSsl::TlsV1_3;
}

void TestRichiestaChat::versioniTls()
{
    QFETCH(QSsl::SslProtocol, protocolloServer);
    QFETCH(QSsl::SslProtocol, sessione);
    QSslConfiguration tls = m_certificati.Configurazione(Server::Valido);
    tls.setProtocol(protocolloServer);
    ServerProva server(tls);
    server.risposta = ServerProva::Http(200, "OK", Contenuto(R"("ok")"));

    const EsitoChat esito = InviaRichiestaChat(QStringLiteral("Domanda"), Per(server.porta()));
    QCOMPARE(esito.Messaggio, QString());
    QCOMPARE(esito.Risposta, QStringLiteral("ok"));
    QCOMPARE(server.richieste.size(), 1);
    QCOMPARE(server.richieste.first().protocollo, sessione);
}

void TestRichiestaChat::tls11Rifiutato()
{
    ServerTls11 server(m_certificati.FileCertificato(Server::Valido), m_certificati.FileChiave(Server::Valido));
    QVERIFY2(server.porta() != 0, qPrintable(server.errore()));
    // The peer does speak TLS 1.1 to a client that asks for it, so the
    // refusal below is the client's.
    QCOMPARE(server.ProtocolloConTls11(), QStringLiteral("TLSv1.1"));

    const EsitoChat esito = InviaRichiestaChat(QStringLiteral("Domanda"), Per(server.porta()));
    QVERIFY2(esito.Messaggio.startsWith(Prefisso + QStringLiteral("connessione TLS con 127.0.0.1:%1 non riuscita: ")
                                                       .arg(server.porta())),
             qPrintable(esito.Messaggio));
    QVERIFY2(esito.Messaggio.contains(QLatin1String("protocol version")), qPrintable(esito.Messaggio));
    QCOMPARE(esito.Risposta, QString());
}

namespace {

// A proxy on 127.0.0.1 as https_proxy names it. Normally a tunnel to the
// local service; with senzaFine its CONNECT reply never ends, each piece
// sent as the client takes the last.
class ProxyProva : public QObject
{
public:
    ProxyProva(quint16 servizio, std::function<QByteArray()> senzaFine = {})
        : m_servizio(servizio), m_senzaFine(std::move(senzaFine))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] { Accetta(m_server.nextPendingConnection()); });
        m_prima = qgetenv("https_proxy");
        m_cera = qEnvironmentVariableIsSet("https_proxy");
        qputenv("https_proxy", "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()));
    }
    ~ProxyProva() override
    {
        if (m_cera)
            qputenv("https_proxy", m_prima);
        else
            qunsetenv("https_proxy");
    }

    QByteArray testa;        // what the client sent before the tunnel
    qint64 inviati = 0;      // bytes of the endless reply written
    bool chiusoDalCliente = false;

private:
    void Accetta(QTcpSocket *cliente)
    {
        auto *server = new QTcpSocket(cliente);
        connect(cliente, &QAbstractSocket::disconnected, this, [this] { chiusoDalCliente = true; });
        connect(cliente, &QIODevice::readyRead, cliente, [this, cliente, server] {
            if (server->state() != QAbstractSocket::UnconnectedState) {
                server->write(cliente->readAll());
                return;
            }
            testa += cliente->readAll();
            if (!testa.contains("\r\n\r\n"))
                return;
            if (m_senzaFine) {
                const auto versa = [this, cliente] {
                    while (cliente->state() == QAbstractSocket::ConnectedState && cliente->bytesToWrite() < 256 * 1024) {
                        const QByteArray pezzo = m_senzaFine();
                        inviati += pezzo.size();
                        cliente->write(pezzo);
                    }
                };
                connect(cliente, &QIODevice::bytesWritten, cliente, versa);
                cliente->write("HTTP/1.1 200 Connection established\r\n");
                versa();
                return;
            }
            connect(server, &QIODevice::readyRead, cliente, [cliente, server] { cliente->write(server->readAll()); });
            connect(server, &QAbstractSocket::connected, cliente, [cliente] {
                cliente->write("HTTP/1.1 200 Connection established\r\n\r\n");
            });
            connect(server, &QAbstractSocket::disconnected, cliente, &QAbstractSocket::disconnectFromHost);
            server->connectToHost(QHostAddress::LocalHost, m_servizio);
        });
    }

    QTcpServer m_server;
    quint16 m_servizio;
    std::function<QByteArray()> m_senzaFine;
    QByteArray m_prima;
    bool m_cera = false;
};

} // namespace

void TestRichiestaChat::proxySenzaFine_data()
{
    QTest::addColumn<QByteArray>("pezzo");
    QTest::newRow("righe senza fine") << QByteArray("X-Ancora: " + QByteArray(100, 'p') + "\r\n").repeated(100);
    QTest::newRow("una riga senza fine") << QByteArray("X-Senza-Fine: ") + QByteArray(64 * 1024, 'p');
}

void TestRichiestaChat::proxySenzaFine()
{
    // A proxy whose CONNECT reply never ends: the client stops at its
    // limit and closes, with nothing sent to the service.
    QFETCH(QByteArray, pezzo);
    ServerProva servizio(m_certificati.Configurazione(Server::AltroHost));
    bool prima = true;
    ProxyProva proxy(servizio.porta(), [&] {
        const QByteArray dati = prima ? "X-Primo: 1\r\n" + pezzo : pezzo;
        prima = false;
        return dati;
    });

    const EsitoChat esito =
        InviaRichiestaChat(QStringLiteral("Domanda"), Per(servizio.porta(), QStringLiteral("altro.example")));
    QCOMPARE(esito.Messaggio, Prefisso + "l'intestazione della risposta supera il limite di 64 KiB.");
    QCOMPARE(esito.Risposta, QString());
    QTRY_VERIFY(proxy.chiusoDalCliente);
    // Stopped near the limit: what was written beyond it is the socket's buffers.
    QVERIFY2(proxy.inviati < 8 * 1024 * 1024, qPrintable(QString::number(proxy.inviati)));
    QCOMPARE(servizio.richieste.size(), 0);
    QVERIFY(!proxy.testa.contains(Chiave.toUtf8()));
}

void TestRichiestaChat::annullata()
{
    // A reply that takes 3 s: "Annulla" ends the request at once, the
    // connection is closed and the thread is gone.
    ServerProva server(m_certificati.Configurazione(Server::Valido));
    server.risposta = ServerProva::Http(200, "OK", Contenuto(R"("troppo tardi")"));
    server.attesaMs = 3000;
    ClienteChat cliente;
    std::optional<EsitoChat> esito;
    connect(&cliente, &ClienteChat::Conclusa, this, [&](const EsitoChat &e) { esito = e; });
    QVERIFY(cliente.Avvia(QStringLiteral("Domanda"), Per(server.porta())));
    QVERIFY(cliente.InCorso());
    QTRY_COMPARE(server.richieste.size(), 1);

    cliente.Annulla();
    QTRY_VERIFY(esito.has_value());
    // Ended before the reply came: called off, not answered.
    QVERIFY(esito->Annullata);
    QCOMPARE(esito->Messaggio, QString());
    QCOMPARE(esito->Risposta, QString());
    QVERIFY(!cliente.InCorso());
    QCOMPARE(ClienteChat::ThreadAttivi(), 0);
    QTRY_COMPARE(server.chiuseDalClient, 1);
}

void TestRichiestaChat::unaPerVolta()
{
    ServerProva server(m_certificati.Configurazione(Server::Valido));
    server.risposta = ServerProva::Http(200, "OK", Contenuto(R"("una")"));
    server.attesaMs = 500;
    ClienteChat cliente;
    QList<EsitoChat> esiti;
    connect(&cliente, &ClienteChat::Conclusa, this, [&](const EsitoChat &e) { esiti.append(e); });
    QVERIFY(cliente.Avvia(QStringLiteral("Prima"), Per(server.porta())));
    QVERIFY(!cliente.Avvia(QStringLiteral("Seconda"), Per(server.porta())));
    QTRY_COMPARE(esiti.size(), 1);
    QCOMPARE(esiti.first().Risposta, QStringLiteral("una"));
    QCOMPARE(server.richieste.size(), 1);
    QVERIFY(server.richieste.first().corpo.contains("Prima"));
    // Once it is over, the next one goes.
    QVERIFY(cliente.Avvia(QStringLiteral("Terza"), Per(server.porta())));
    QTRY_COMPARE(esiti.size(), 2);
    QCOMPARE(server.richieste.size(), 2);
}

void TestRichiestaChat::clienteDistrutto()
{
    // The client destroyed while its question is out (the window closed):
    // its thread is called off and waited for, nothing arrives afterwards.
    ServerProva server(m_certificati.Configurazione(Server::Valido));
    server.muto = true;
    bool concluso = false;
    QElapsedTimer tempo;
    {
        ClienteChat cliente;
        connect(&cliente, &ClienteChat::Conclusa, this, [&] { concluso = true; });
        ImpostazioniChat impostazioni = Per(server.porta());
        impostazioni.TempoLimiteMs = 60000;
        QVERIFY(cliente.Avvia(QStringLiteral("Domanda"), impostazioni));
        QTRY_COMPARE(server.richieste.size(), 1);
        QCOMPARE(ClienteChat::ThreadAttivi(), 1);
        tempo.start();
    }
    // The destructor waits for the thread, not for the server's idle limit.
    QVERIFY2(tempo.elapsed() < 30000, qPrintable(QString::number(tempo.elapsed())));
    QCOMPARE(ClienteChat::ThreadAttivi(), 0);
    QTest::qWait(50);
    QVERIFY(!concluso);
    QTRY_COMPARE(server.chiuseDalClient, 1);
}

void TestRichiestaChat::descriviRifiuto_data()
{
    QTest::addColumn<QByteArray>("riga");
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<QString>("testo");

    QTest::newRow("solo la riga") << QByteArray("HTTP/1.1 503 Service Unavailable") << QByteArray("<html>")
                                  << "HTTP/1.1 503 Service Unavailable";
    QTest::newRow("con il messaggio") << QByteArray("HTTP/1.1 404 Not Found")
                                      << QByteArray(R"({"error":{"message":"The model `x` does not exist"}})")
                                      << "HTTP/1.1 404 Not Found\nThe model `x` does not exist";
    QTest::newRow("messaggio su più righe, in una")
        << QByteArray("HTTP/1.1 400 Bad Request") << QByteArray(R"({"error":{"message":" uno\r\ndue\tfine "}})")
        << "HTTP/1.1 400 Bad Request\nuno  due fine";
    QTest::newRow("messaggio non testo") << QByteArray("HTTP/1.1 400 Bad Request")
                                         << QByteArray(R"({"error":{"message":{"a":1}}})") << "HTTP/1.1 400 Bad Request";
    QTest::newRow("messaggio lungo tagliato a 500")
        << QByteArray("HTTP/1.1 400 Bad Request") << QByteArray(R"({"error":{"message":")" + QByteArray(5000, 'm') + R"("}})")
        << "HTTP/1.1 400 Bad Request\n" + QString(LunghezzaMassimaMessaggioServizio, u'm') + QChar(0x2026);
    // Masked before the cut: no piece of the key survives a cut inside it.
    QTest::newRow("chiave mascherata prima del taglio")
        << QByteArray("HTTP/1.1 401 Unauthorized")
        << QByteArray(R"({"error":{"message":")" + QByteArray(495, 'm') + Chiave.toUtf8() + R"("}})")
        << "HTTP/1.1 401 Unauthorized\n" + QString(495, u'm') + "[chia" + QChar(0x2026);
    QTest::newRow("chiave nella riga") << "HTTP/1.1 403 Bearer " + Chiave.toUtf8() << QByteArray()
                                       << "HTTP/1.1 403 Bearer [chiave]";
    QTest::newRow("coppia surrogata intera")
        << QByteArray("HTTP/1.1 400 Bad Request")
        << QByteArray(R"({"error":{"message":")" + QByteArray(499, 'm') + R"(\ud83d\ude00"}})")
        << "HTTP/1.1 400 Bad Request\n" + QString(499, u'm') + QChar(0x2026);
}

void TestRichiestaChat::descriviRifiuto()
{
    QFETCH(QByteArray, riga);
    QFETCH(QByteArray, corpo);
    QFETCH(QString, testo);
    QCOMPARE(DescriviRifiuto(riga, corpo, Chiave), testo);
}

void TestRichiestaChat::indirizzo_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("atteso"); // empty: refused

    QTest::newRow("predefinito") << "https://api.openai.com" << "https://api.openai.com/v1/chat/completions";
    QTest::newRow("barre in fondo") << "https://api.openai.com//" << "https://api.openai.com/v1/chat/completions";
    QTest::newRow("con porta e cartella") << " https://ai.example:8443/proxy " << "https://ai.example:8443/proxy/v1/chat/completions";
    QTest::newRow("maiuscole") << "HTTPS://AI.Example" << "https://ai.example/v1/chat/completions";
    QTest::newRow("http") << "http://api.openai.com" << QString();
    QTest::newRow("senza host") << "https://" << QString();
    QTest::newRow("utente nell'indirizzo") << "https://utente:segreto@ai.example" << QString();
    QTest::newRow("query") << "https://ai.example?x=1" << QString();
    QTest::newRow("frammento") << "https://ai.example#a" << QString();
    QTest::newRow("a capo") << "https://ai.example\r\nX: 1" << QString();
    QTest::newRow("vuoto") << "" << QString();
}

void TestRichiestaChat::indirizzo()
{
    QFETCH(QString, base);
    QFETCH(QString, atteso);
    const Esito<QUrl> indirizzo = IndirizzoCompletamenti(base);
    if (atteso.isEmpty()) {
        QVERIFY(!indirizzo);
        QVERIFY(indirizzo.Messaggio().contains(QStringLiteral("non è un indirizzo https valido")));
    } else {
        QVERIFY2(indirizzo, qPrintable(indirizzo.Messaggio()));
        QCOMPARE(indirizzo->toString(), atteso);
    }
}

void TestRichiestaChat::testoPerMemo_data()
{
    QTest::addColumn<QString>("risposta");
    QTest::addColumn<QString>("memo");
    QTest::newRow("LF") << "a\nb" << "a\nb";
    QTest::newRow("CR LF") << "a\r\nb\r\n" << "a\nb\n";
    QTest::newRow("CR solo") << "a\rb" << "a\nb";
    QTest::newRow("righe vuote restano") << "a\r\n\r\nb" << "a\n\nb";
    const QString a = QString(LunghezzaMassimaRigaMemo, u'a');
    QTest::newRow("riga al limite intatta") << a + "\r\n" + a << a + "\n" + a;
    QTest::newRow("riga lunga senza spazi a pezzi")
        << a + a + "aaa\nfine" << a + "\n" + a + "\naaa\nfine";
    QTest::newRow("riga lunga spezzata dopo uno spazio")
        << a.left(1990) + " " + QString(20, u'b') << a.left(1990) + " \n" + QString(20, u'b');
    QTest::newRow("spazio troppo lontano: taglio al limite")
        << "x " + a << "x " + a.left(LunghezzaMassimaRigaMemo - 2) + "\naa";
    QTest::newRow("coppia surrogata mai divisa")
        << a.left(1999) + QString::fromUtf16(u"😀b") << a.left(1999) + QString::fromUtf16(u"\n😀b");
}

void TestRichiestaChat::testoPerMemo()
{
    QFETCH(QString, risposta);
    QFETCH(QString, memo);
    QCOMPARE(TestoPerMemo(risposta), memo);
}

QTEST_GUILESS_MAIN(TestRichiestaChat)
#include "tst_richiestachat.moc"
