// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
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
    QList<RichiestaRicevuta> richieste;
    int handshakeIniziati = 0;
    // Runs when a whole request has arrived, before the answer goes out.
    std::function<void()> allaRichiesta;
    // When set, `risposta` is followed by its pieces for as long as the
    // client keeps the connection open: a server that never stops.
    std::function<QByteArray()> senzaFine;
    // Connections that the client closed while this server was still sending.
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
