// SPDX-License-Identifier: GPL-3.0-or-later
// The chat-completion request against a real TLS server on 127.0.0.1.
#include "ai/richiestachat.h"

#include "certificatiprova.h"
#include "serverprova.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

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
        QCOMPARE(r.protocollo, QSsl::TlsV1_2);
        QCOMPARE(r.valori("Content-Type"), QList<QByteArray>{"application/json"});
        QCOMPARE(r.valori("Accept"), QList<QByteArray>{"application/json"});
        // No compression on offer: nothing to unfold.
        QCOMPARE(r.valori("Accept-Encoding"), QList<QByteArray>{"identity"});
        QCOMPARE(r.valori("Authorization"), QList<QByteArray>{"Bearer " + Chiave.toUtf8()});
        QCOMPARE(r.valori("Content-Length"), QList<QByteArray>{QByteArray::number(r.corpo.size())});
        QCOMPARE(r.corpo, R"({"model":"gpt-3.5-turbo","messages":[{"role":"user","content":"Domanda"}]})");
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
                                            "HTTP valida (riga di stato \"SSH-2.0-OpenSSH_9.2\").";

    QTest::newRow("compressa senza averlo chiesto")
        << ServerProva::Http(200, "OK", QByteArray("\x1f\x8b\x08\x00", 4), "application/json",
                             "Content-Encoding: gzip\r\n")
        << QString() << Prefisso + "la risposta usa la codifica \"gzip\", che non era stata chiesta.";

    QTest::newRow("401") << ServerProva::Http(401, "Unauthorized", R"({"error":{"message":"bad key"}})")
                         << QString() << Prefisso + "HTTP/1.1 401 Unauthorized";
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
    QTest::newRow("server solo TLS 1.3") << Server::Valido << QSsl::TlsV1_3OrLater << true
                                         << "handshake";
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
    QCOMPARE(esito.Messaggio, Prefisso + "Connection refused");
    QCOMPARE(esito.Risposta, QString());
}

void TestRichiestaChat::attraversoIlProxy()
{
    // The proxy of the user's environment carries the request as Qt's own
    // client did: a CONNECT tunnel, with the key only inside TLS. Qt takes
    // no proxy for a loopback address, so the service has a name that only
    // the proxy resolves (to the local server).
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
        << Prefisso + "chiave API mancante. Impostarla nella variabile d'ambiente GRANSORTE_API_KEY "
                      "oppure alla voce APIKey del file\n~/.config/Gransorte/Gransorte.conf";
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
