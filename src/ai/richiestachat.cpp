// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/richiestachat.h"

#include "ai/rispostahttp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

const QString PercorsoCompletamenti = QStringLiteral("/v1/chat/completions");

EsitoChat Fallimento(const QString &testo)
{
    return {QString(), PrefissoErroreRichiesta + testo};
}

// Walks a document that Qt has already accepted as valid JSON, to give a
// number's text exactly as the reply wrote it (QJsonValue keeps a double).
class LettoreGrezzo
{
public:
    explicit LettoreGrezzo(const QByteArray &testo) : t(testo)
    {
        if (t.startsWith("\xEF\xBB\xBF"))
            i = 3;
    }

    // Positions on the value of the last member named nome (Qt keeps the last).
    bool Membro(const QString &nome)
    {
        Spazi();
        if (!Vede('{'))
            return false;
        ++i;
        std::optional<qsizetype> trovato;
        for (;;) {
            Spazi();
            if (!Vede('"'))
                break;
            const QString chiave = Stringa();
            Spazi();
            ++i; // ':'
            Spazi();
            if (chiave == nome)
                trovato = i;
            Salta();
            Spazi();
            if (!Vede(','))
                break;
            ++i;
        }
        if (!trovato)
            return false;
        i = *trovato;
        return true;
    }

    bool PrimoElemento()
    {
        Spazi();
        if (!Vede('['))
            return false;
        ++i;
        Spazi();
        return !Vede(']');
    }

    QString NumeroGrezzo()
    {
        Spazi();
        const qsizetype inizio = i;
        while (i < t.size() && QByteArrayView("+-.eE0123456789").contains(t[i]))
            ++i;
        return QString::fromLatin1(t.mid(inizio, i - inizio));
    }

private:
    bool Vede(char c) const { return i < t.size() && t[i] == c; }

    void Spazi()
    {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r'))
            ++i;
    }

    // Decodes the string literal at i, so that escaped keys compare by value.
    QString Stringa()
    {
        ++i; // opening quote
        QByteArray utf8;
        QString testo;
        const auto versa = [&] {
            testo += QString::fromUtf8(utf8);
            utf8.clear();
        };
        while (i < t.size() && t[i] != '"') {
            if (t[i] != '\\') {
                utf8 += t[i++];
                continue;
            }
            versa();
            const char e = t[i + 1];
            i += 2;
            switch (e) {
            case 'b': testo += QChar(0x08); break;
            case 'f': testo += QChar(0x0C); break;
            case 'n': testo += QChar(0x0A); break;
            case 'r': testo += QChar(0x0D); break;
            case 't': testo += QChar(0x09); break;
            case 'u':
                testo += QChar(char16_t(t.mid(i, 4).toUShort(nullptr, 16)));
                i += 4;
                break;
            default: testo += QLatin1Char(e); break;
            }
        }
        versa();
        ++i; // closing quote
        return testo;
    }

    void Salta()
    {
        Spazi();
        if (Vede('"')) {
            Stringa();
        } else if (Vede('{') || Vede('[')) {
            int profondita = 0;
            do {
                if (Vede('"')) {
                    Stringa();
                    continue;
                }
                if (Vede('{') || Vede('['))
                    ++profondita;
                else if (Vede('}') || Vede(']'))
                    --profondita;
                ++i;
            } while (profondita > 0 && i < t.size());
        } else {
            while (i < t.size() && !QByteArrayView(",]} \t\r\n").contains(t[i]))
                ++i;
        }
    }

    const QByteArray &t;
    qsizetype i = 0;
};

QString ContenutoNumerico(const QByteArray &testo, const QJsonValue &valore)
{
    LettoreGrezzo lettore(testo);
    if (lettore.Membro(QStringLiteral("choices")) && lettore.PrimoElemento()
        && lettore.Membro(QStringLiteral("message")) && lettore.Membro(QStringLiteral("content"))) {
        const QString grezzo = lettore.NumeroGrezzo();
        if (!grezzo.isEmpty())
            return grezzo;
    }
    return QString::number(valore.toDouble(), 'g', 17);
}

// Qt's reader takes only an object or an array as a document: a lone
// scalar is valid JSON that is not an object, which is a failure, not "not JSON".
bool ScalareJson(const QByteArray &testo)
{
    QJsonParseError errore;
    const QJsonDocument avvolto = QJsonDocument::fromJson('[' + testo + ']', &errore);
    return errore.error == QJsonParseError::NoError && avvolto.array().size() == 1;
}

QString RigaDiStato(int codice, const QByteArray &frase)
{
    return QStringLiteral("HTTP/1.1 %1 %2").arg(codice).arg(QString::fromUtf8(frase.trimmed())).trimmed();
}

bool HaCaratteriDiControllo(const QString &testo)
{
    for (const QChar c : testo)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// The Host field: the name as sent on the wire, the port when not the default.
QByteArray CampoHost(const QUrl &indirizzo)
{
    QByteArray host = indirizzo.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (indirizzo.port() != -1 && indirizzo.port() != 443)
        host += ':' + QByteArray::number(indirizzo.port());
    return host;
}

// The proxy that the system settings name for this address, as Qt's own
// HTTP client would take it; a plain socket alone would not ask for https.
QNetworkProxy ProxyPer(const QUrl &indirizzo)
{
    for (const QNetworkProxy &proxy : QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(indirizzo))) {
        if (proxy.type() == QNetworkProxy::NoProxy || proxy.type() == QNetworkProxy::Socks5Proxy
            || proxy.type() == QNetworkProxy::HttpProxy)
            return proxy;
    }
    return QNetworkProxy(QNetworkProxy::NoProxy);
}

// One POST over a socket of our own: Qt's HTTP client bounds the body but
// not the header, which a server could make endless.
EsitoChat Scambia(const QUrl &indirizzo, const QSslConfiguration &tls, const QByteArray &corpo,
                  const ImpostazioniChat &impostazioni)
{
    QByteArray percorso = indirizzo.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!percorso.startsWith('/'))
        percorso.prepend('/');
    QByteArray agente = "Gransorte";
    if (!QCoreApplication::applicationVersion().isEmpty())
        agente += '/' + QCoreApplication::applicationVersion().toLatin1();
    // One request a connection: the server closes it after the reply.
    const QByteArray richiesta = "POST " + percorso + " HTTP/1.1\r\n"
                                 + "Host: " + CampoHost(indirizzo) + "\r\n"
                                 + "Content-Type: application/json\r\n"
                                 + "Accept: application/json\r\n"
                                 // The answer is a few kilobytes of JSON: no compression is offered, so
                                 // no archive can unfold into gigabytes.
                                 + "Accept-Encoding: identity\r\n"
                                 + "Authorization: Bearer " + impostazioni.APIKey.toUtf8() + "\r\n"
                                 + "User-Agent: " + agente + "\r\n"
                                 + "Content-Length: " + QByteArray::number(corpo.size()) + "\r\n"
                                 + "Connection: close\r\n\r\n" + corpo;

    QSslSocket socket;
    socket.setSslConfiguration(tls);
    socket.setProxy(ProxyPer(indirizzo));
    LettoreRispostaHttp lettore(DimensioneMassimaTesta, DimensioneMassimaRisposta);

    enum class Fine { No, Letta, Rifiutata, TempoLimite, TempoMassimo, Socket, Lettore };
    Fine fine = Fine::No;
    QString rifiuto;
    QStringList erroriTls;
    bool cifrata = false;
    QEventLoop ciclo;
    const auto termina = [&](Fine motivo) {
        if (fine == Fine::No) {
            fine = motivo;
            ciclo.quit();
        }
    };

    // The idle limit restarts with every byte: a server that drips is held to
    // an overall deadline, and one that floods to a size.
    QTimer inattivita;
    inattivita.setSingleShot(true);
    QObject::connect(&inattivita, &QTimer::timeout, &ciclo, [&] { termina(Fine::TempoLimite); });
    QTimer scadenza;
    scadenza.setSingleShot(true);
    QObject::connect(&scadenza, &QTimer::timeout, &ciclo, [&] { termina(Fine::TempoMassimo); });

    // A reply that is not a success, or that is compressed, is judged by its
    // header: its body is never read.
    const auto giudicaTesta = [&] {
        const int codice = lettore.Codice();
        if (codice < 200 || codice > 299) {
            rifiuto = RigaDiStato(codice, lettore.Frase());
            termina(Fine::Rifiutata);
            return;
        }
        const QByteArray codifica = lettore.Intestazione("Content-Encoding").trimmed();
        if (!codifica.isEmpty() && codifica.compare("identity", Qt::CaseInsensitive) != 0) {
            rifiuto = QStringLiteral("la risposta usa la codifica \"%1\", che non era stata chiesta.")
                          .arg(QString::fromLatin1(codifica.left(40)));
            termina(Fine::Rifiutata);
        }
    };
    const auto leggi = [&] {
        while (fine == Fine::No && socket.bytesAvailable() > 0) {
            const bool primaDellaTesta = !lettore.TestaLetta();
            const QByteArray pezzo = socket.read(64 * 1024);
            inattivita.start();
            const LettoreRispostaHttp::Stato stato = lettore.Aggiungi(pezzo);
            if (primaDellaTesta && lettore.TestaLetta())
                giudicaTesta();
            if (stato == LettoreRispostaHttp::Stato::Errore)
                termina(Fine::Lettore);
            else if (stato == LettoreRispostaHttp::Stato::Finita)
                termina(Fine::Letta);
        }
    };
    const auto chiusa = [&] {
        leggi();
        if (fine != Fine::No)
            return;
        const bool primaDellaTesta = !lettore.TestaLetta();
        const LettoreRispostaHttp::Stato stato = lettore.Chiusura();
        if (primaDellaTesta && lettore.TestaLetta())
            giudicaTesta();
        termina(stato == LettoreRispostaHttp::Stato::Finita ? Fine::Letta : Fine::Lettore);
    };

    QObject::connect(&socket, &QSslSocket::sslErrors, &ciclo, [&](const QList<QSslError> &errori) {
        for (const QSslError &errore : errori)
            erroriTls.append(errore.errorString());
    });
    QObject::connect(&socket, &QAbstractSocket::connected, &ciclo, [&] { inattivita.start(); });
    QObject::connect(&socket, &QSslSocket::encrypted, &ciclo, [&] {
        cifrata = true;
        inattivita.start();
        socket.write(richiesta);
    });
    QObject::connect(&socket, &QSslSocket::encryptedBytesWritten, &ciclo, [&] { inattivita.start(); });
    QObject::connect(&socket, &QIODevice::readyRead, &ciclo, leggi);
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &ciclo, [&](QAbstractSocket::SocketError errore) {
        if (cifrata && errore == QAbstractSocket::RemoteHostClosedError)
            chiusa();
        else
            termina(Fine::Socket);
    });
    QObject::connect(&socket, &QAbstractSocket::disconnected, &ciclo, [&] {
        if (cifrata)
            chiusa();
        else
            termina(Fine::Socket);
    });

    inattivita.start(impostazioni.TempoLimiteMs);
    scadenza.start(impostazioni.TempoMassimoMs);
    socket.connectToHostEncrypted(indirizzo.host(QUrl::FullyEncoded), quint16(indirizzo.port(443)));
    if (fine == Fine::No)
        ciclo.exec(QEventLoop::ExcludeUserInputEvents);
    // The handlers above point into this frame: none may run while it unwinds.
    QObject::disconnect(&socket, nullptr, nullptr, nullptr);
    const QString erroreSocket = socket.errorString();
    socket.abort();

    switch (fine) {
    case Fine::No:
    case Fine::Letta: break;
    case Fine::Rifiutata: return Fallimento(rifiuto);
    case Fine::TempoMassimo:
        return Fallimento(QStringLiteral("la risposta non è arrivata entro il tempo massimo di %1 ms.")
                              .arg(impostazioni.TempoMassimoMs));
    case Fine::TempoLimite:
        return Fallimento(QStringLiteral("nessuna risposta dal server entro il tempo limite di %1 ms.")
                              .arg(impostazioni.TempoLimiteMs));
    case Fine::Lettore:
        if (lettore.TroppoGrande())
            return Fallimento(QStringLiteral("la risposta supera il limite di %1 MiB.")
                                  .arg(DimensioneMassimaRisposta / (1024 * 1024)));
        return Fallimento(lettore.Errore());
    case Fine::Socket: {
        // Qt names only the first certificate error; the others help too.
        QString testo = erroreSocket;
        QStringList altri;
        for (const QString &errore : std::as_const(erroriTls))
            if (!testo.contains(errore) && !altri.contains(errore))
                altri.append(errore);
        if (!altri.isEmpty())
            testo += QStringLiteral(" (%1)").arg(altri.join(QStringLiteral("; ")));
        return Fallimento(testo);
    }
    }
    return InterpretaRispostaChat(lettore.Corpo());
}

EsitoChat Invia(const QString &domanda, const ImpostazioniChat &impostazioni)
{
    if (impostazioni.APIKey.isEmpty())
        return Fallimento(QStringLiteral("chiave API mancante. ") + ComeImpostareLaChiave());
    // A line break in the key would split the header and inject lines of its own.
    if (HaCaratteriDiControllo(impostazioni.APIKey))
        return Fallimento(QStringLiteral(
            "la chiave API contiene caratteri di controllo (per esempio un a capo): ricontrollarla."));

    QString base = impostazioni.APIBaseURL;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl indirizzo(base + PercorsoCompletamenti, QUrl::StrictMode);
    // The key travels in the header: never over plain HTTP.
    if (!indirizzo.isValid() || indirizzo.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || indirizzo.host().isEmpty())
        return Fallimento(QStringLiteral("l'indirizzo del servizio \"%1\" non è un indirizzo https valido.")
                              .arg(impostazioni.APIBaseURL));

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!impostazioni.CertificatiCA.isEmpty()) {
        const QList<QSslCertificate> aggiunti = QSslCertificate::fromPath(
            impostazioni.CertificatiCA, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
        if (aggiunti.isEmpty())
            return Fallimento(QStringLiteral("nessun certificato CA leggibile nel file \"%1\".")
                                  .arg(impostazioni.CertificatiCA));
        // Setting the list replaces the system's roots, so they go in first;
        // reading them takes a few hundred milliseconds, so only once.
        static const QList<QSslCertificate> sistema = QSslConfiguration::systemCaCertificates();
        tls.setCaCertificates(sistema + aggiunti);
    }

    return Scambia(indirizzo, tls, CorpoRichiestaChat(domanda), impostazioni);
}

} // namespace

QString ComeImpostareLaChiave()
{
    // The path on a line of its own: a box would break it at a slash.
    return QStringLiteral("Impostarla nella variabile d'ambiente GRANSORTE_API_KEY "
                          "oppure alla voce APIKey del file\n~/.config/Gransorte/Gransorte.conf");
}

QString StringaJson(const QString &testo)
{
    QString json;
    json.reserve(testo.size() + 2);
    json += QLatin1Char('"');
    for (const QChar c : testo) {
        switch (c.unicode()) {
        case u'"': json += QLatin1String("\\\""); break;
        case u'\\': json += QLatin1String("\\\\"); break;
        case 0x08: json += QLatin1String("\\b"); break;
        case 0x0C: json += QLatin1String("\\f"); break;
        case 0x0A: json += QLatin1String("\\n"); break;
        case 0x0D: json += QLatin1String("\\r"); break;
        case 0x09: json += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                json += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                json += c;
        }
    }
    json += QLatin1Char('"');
    return json;
}

QByteArray CorpoRichiestaChat(const QString &domanda)
{
    const QString JSONString = QStringLiteral(R"({"model":"gpt-3.5-turbo","messages":[{"role":"user","content":)")
                               + StringaJson(domanda) + QStringLiteral("}]}");
    return JSONString.toUtf8();
}

EsitoChat InterpretaRispostaChat(const QByteArray &corpo)
{
    const QString APIResponse = QString::fromUtf8(corpo);
    const QByteArray testo = APIResponse.toUtf8();
    QJsonParseError errore;
    const QJsonDocument documento = QJsonDocument::fromJson(testo, &errore);
    if (errore.error != QJsonParseError::NoError) {
        if (ScalareJson(testo))
            return Fallimento(QStringLiteral("la risposta JSON non è un oggetto."));
        // An empty answer with no word would look like the service had nothing to say.
        return Fallimento(QStringLiteral("la risposta del server non si è potuta leggere: non è JSON "
                                         "valido (forse è arrivata interrotta)."));
    }
    if (!documento.isObject())
        return Fallimento(QStringLiteral("la risposta JSON non è un oggetto."));

    const QJsonObject JSONObject = documento.object();
    if (!JSONObject.contains(QLatin1String("choices")))
        return Fallimento(QStringLiteral("membro \"choices\" mancante."));
    const QJsonValue scelte = JSONObject.value(QLatin1String("choices"));
    if (!scelte.isArray())
        return Fallimento(QStringLiteral("il membro \"choices\" non è un array."));
    const QJsonArray ChoicesArray = scelte.toArray();
    if (ChoicesArray.isEmpty())
        return {QStringLiteral("Nessuna risposta ricevuta."), QString()};

    const QJsonObject primo = ChoicesArray.at(0).toObject();
    if (!primo.contains(QLatin1String("message")))
        return Fallimento(QStringLiteral("membro \"message\" mancante."));
    const QJsonValue messaggio = primo.value(QLatin1String("message"));
    if (!messaggio.isObject())
        return Fallimento(QStringLiteral("il membro \"message\" non è un oggetto."));
    const QJsonObject oggetto = messaggio.toObject();
    if (!oggetto.contains(QLatin1String("content")))
        return Fallimento(QStringLiteral("membro \"content\" mancante."));

    const QJsonValue contenuto = oggetto.value(QLatin1String("content"));
    switch (contenuto.type()) {
    case QJsonValue::String: return {contenuto.toString(), QString()};
    case QJsonValue::Double: return {ContenutoNumerico(testo, contenuto), QString()};
    case QJsonValue::Bool: return {contenuto.toBool() ? QStringLiteral("true") : QStringLiteral("false"), QString()};
    case QJsonValue::Null: return {};
    default: return Fallimento(QStringLiteral("il membro \"content\" non è un testo ma un oggetto o un array."));
    }
}

EsitoChat InviaRichiestaChat(const QString &domanda, const ImpostazioniChat &impostazioni)
{
    EsitoChat esito = Invia(domanda, impostazioni);
    // Texts from the client or the server (a reason phrase, a URL) could echo
    // the key back: it never reaches a box.
    if (!impostazioni.APIKey.isEmpty())
        esito.Messaggio.replace(impostazioni.APIKey, QStringLiteral("[chiave]"));
    return esito;
}

QString TestoPerMemo(const QString &risposta)
{
    QString testo = risposta;
    testo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    testo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    qsizetype inizio = 0;
    bool lunga = false;
    for (qsizetype i = 0; i <= testo.size() && !lunga; ++i) {
        if (i == testo.size() || std::as_const(testo)[i] == u'\n') {
            lunga = i - inizio > LunghezzaMassimaRigaMemo;
            inizio = i + 1;
        }
    }
    if (!lunga)
        return testo;

    // A memo lays out a whole line at once, in time that grows with the
    // square of its length: a long line goes in pieces, each broken after a
    // blank near its end where there is one, never inside a character.
    const QStringView vista(testo);
    QString spezzato;
    spezzato.reserve(testo.size() + testo.size() / LunghezzaMassimaRigaMemo + 1);
    inizio = 0;
    while (inizio < testo.size()) {
        qsizetype fine = testo.indexOf(u'\n', inizio);
        if (fine < 0)
            fine = testo.size();
        while (fine - inizio > LunghezzaMassimaRigaMemo) {
            qsizetype taglio = inizio + LunghezzaMassimaRigaMemo;
            for (qsizetype j = taglio; j > taglio - 200; --j) {
                if (vista[j - 1].isSpace()) {
                    taglio = j;
                    break;
                }
            }
            if (vista[taglio - 1].isHighSurrogate())
                --taglio;
            spezzato += vista.sliced(inizio, taglio - inizio);
            spezzato += u'\n';
            inizio = taglio;
        }
        spezzato += vista.sliced(inizio, std::min(fine + 1, testo.size()) - inizio);
        inizio = fine + 1;
    }
    return spezzato;
}
