// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>

#include <functional>

// One HTTP request as the server read it off the wire, after TLS.
struct RichiestaRicevuta
{
    QByteArray metodo;
    QByteArray percorso;
    QByteArray versione;
    QList<QPair<QByteArray, QByteArray>> intestazioni;
    QByteArray corpo;
    QSsl::SslProtocol protocollo = QSsl::UnknownProtocol;

    // Every value of a header field, by case-insensitive name.
    QList<QByteArray> valori(const QByteArray &nome) const;
};

// A TLS server on 127.0.0.1 that records each request and answers it with
// the raw bytes of `risposta`, or never answers when `muto` is set.
class ServerProva : public QObject
{
    Q_OBJECT

public:
    explicit ServerProva(const QSslConfiguration &tls, QObject *parent = nullptr);

    quint16 porta() const { return m_server.serverPort(); }

    QByteArray risposta;
    bool muto = false;
    // When set, the answer goes out one byte every gocciaMs milliseconds.
    int gocciaMs = 0;
    // When set, the whole answer goes out this many milliseconds after the request.
    int attesaMs = 0;
    QList<RichiestaRicevuta> richieste;
    int handshakeIniziati = 0;
    // Runs when a whole request has arrived, before the answer goes out.
    std::function<void()> allaRichiesta;
    // When set, `risposta` is followed by its pieces for as long as the
    // client keeps the connection open: a server that never stops.
    std::function<QByteArray()> senzaFine;
    // Connections that the client closed before this server had sent all
    // of its answer (a silent or late server included).
    int chiuseDalClient = 0;

    // A reply without Content-Length: the body ends when the connection closes.
    static QByteArray HttpSenzaLunghezza(const QByteArray &corpo);
    // A complete HTTP/1.1 reply that closes the connection.
    static QByteArray Http(int codice, const QByteArray &frase, const QByteArray &corpo,
                           const QByteArray &tipo = "application/json",
                           const QByteArray &altreIntestazioni = {});

private:
    void Leggi(QSslSocket *socket);

    QSslServer m_server;
};

// A TLS peer that speaks TLS 1.1 only: openssl's own test server, allowed
// the old protocol at security level 0 (Qt cannot lower the level, and
// OpenSSL 3 refuses TLS 1.1 above it). It answers no HTTP.
class ServerTls11
{
public:
    ServerTls11(const QString &certificato, const QString &chiave);
    ~ServerTls11();
    ServerTls11(const ServerTls11 &) = delete;
    ServerTls11 &operator=(const ServerTls11 &) = delete;

    // 0 when openssl did not start; errore() says why.
    quint16 porta() const { return m_porta; }
    QString errore() const { return m_errore; }
    // The protocol openssl's own client agrees with this peer at TLS 1.1
    // ("TLSv1.1" when the peer really speaks it), or why it could not.
    QString ProtocolloConTls11() const;

private:
    QProcess m_processo;
    quint16 m_porta = 0;
    QString m_errore;
};
