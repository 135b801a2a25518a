// SPDX-License-Identifier: GPL-3.0-or-later
#include "serverprova.h"

#include <QSslSocket>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

// Scans the fields in arrival order; a repeated field yields one entry per occurrence, an absent
// one an empty list.
QList<QByteArray> RichiestaRicevuta::valori(const QByteArray &nome) const
{
    QList<QByteArray> trovati;
    for (const auto &[chiave, valore] : intestazioni)
        if (chiave.compare(nome, Qt::CaseInsensitive) == 0)
            trovati.append(valore);
    return trovati;
}

ServerProva::ServerProva(const QSslConfiguration &tls, QObject *parent) : QObject(parent)
{
    m_server.setSslConfiguration(tls);
    // Counting handshakes lets a test prove that no TLS connection was even attempted.
    connect(&m_server, &QSslServer::startedEncryptionHandshake, this,
            [this](QSslSocket *) { ++handshakeIniziati; });
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        // Drains every pending connection per signal; the socket is parented to this object, so it
        // lives until the server is destroyed.
        while (QTcpSocket *connessione = m_server.nextPendingConnection()) {
            auto *socket = qobject_cast<QSslSocket *>(connessione);
            socket->setParent(this);
            connect(socket, &QIODevice::readyRead, this, [this, socket] { Leggi(socket); });
            // "finita" is set just before this server starts closing on its own; a disconnect
            // without it means the client hung up first.
            connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
                if (!socket->property("finita").toBool())
                    ++chiuseDalClient;
            });
            // Reads at once, in case bytes arrived before readyRead was connected.
            Leggi(socket);
        }
    });
    m_server.listen(QHostAddress::LocalHost);
}

void ServerProva::Leggi(QSslSocket *socket)
{
    // Bytes gather in a dynamic property across readyRead calls until the header block and the
    // whole body are in.
    QByteArray dati = socket->property("ricevuti").toByteArray() + socket->readAll();
    socket->setProperty("ricevuti", dati);
    const qsizetype fineTesta = dati.indexOf("\r\n\r\n");
    if (fineTesta < 0)
        return;

    RichiestaRicevuta r;
    const QList<QByteArray> righe = dati.left(fineTesta).split('\n');
    // The request line "POST /v1 HTTP/1.1" splits into three parts; any other count leaves method,
    // path and version empty.
    const QList<QByteArray> prima = righe.first().trimmed().split(' ');
    if (prima.size() == 3) {
        r.metodo = prima[0];
        r.percorso = prima[1];
        r.versione = prima[2];
    }
    qsizetype lunghezza = 0;
    for (qsizetype i = 1; i < righe.size(); ++i) {
        // Lines were split on '\n', so the '\r' of each CRLF is dropped here.
        const QByteArray riga = righe[i].chopped(righe[i].endsWith('\r') ? 1 : 0);
        const qsizetype duePunti = riga.indexOf(':');
        const QByteArray nome = riga.left(duePunti);
        const QByteArray valore = riga.mid(duePunti + 1).trimmed();
        r.intestazioni.append({nome, valore});
        if (nome.compare("Content-Length", Qt::CaseInsensitive) == 0)
            lunghezza = valore.toLongLong();
    }
    // Body not complete: with the headers ending at 100 and Content-Length 20, 124 bytes are
    // needed, so at 110 it waits.
    if (dati.size() - fineTesta - 4 < lunghezza)
        return;
    r.corpo = dati.mid(fineTesta + 4, lunghezza);
    r.protocollo = socket->sessionProtocol();
    // Cleared so a later request on the same socket starts from nothing.
    socket->setProperty("ricevuti", QByteArray());
    richieste.append(r);
    // Runs before any answering field is read, so it can still change them for this request.
    if (allaRichiesta)
        allaRichiesta();
    if (muto)
        return;
    if (senzaFine) {
        // A little ahead of the wire at any time: the test holds no gigabytes.
        const auto versa = [this, socket] {
            while (socket->state() == QAbstractSocket::ConnectedState
                   && socket->bytesToWrite() + socket->encryptedBytesToWrite() < 256 * 1024)
                socket->write(senzaFine());
        };
        connect(socket, &QSslSocket::encryptedBytesWritten, socket, versa);
        socket->write(risposta);
        versa();
        return;
    }
    if (gocciaMs > 0) {
        auto *goccia = new QTimer(socket);
        // The offset of the next byte, shared by every copy of the lambda.
        auto inviati = std::make_shared<qsizetype>(0);
        connect(goccia, &QTimer::timeout, socket, [socket, goccia, inviati, dati = risposta] {
            // After the last byte: marks the answer complete, then closes.
            if (*inviati >= dati.size()) {
                goccia->stop();
                socket->setProperty("finita", true);
                socket->disconnectFromHost();
                return;
            }
            socket->write(dati.mid((*inviati)++, 1));
        });
        goccia->start(gocciaMs);
        return;
    }
    // Marks the answer complete before writing, so the disconnect that follows is not counted as
    // the client's.
    const auto rispondi = [socket, dati = risposta] {
        socket->setProperty("finita", true);
        socket->write(dati);
        socket->disconnectFromHost();
    };
    // The socket is the timer's context: a socket destroyed first cancels the answer.
    if (attesaMs > 0)
        QTimer::singleShot(attesaMs, socket, rispondi);
    else
        rispondi();
}

QByteArray ServerProva::Http(int codice, const QByteArray &frase, const QByteArray &corpo,
                             const QByteArray &tipo, const QByteArray &altreIntestazioni)
{
    // Http(200, "OK", "{}") gives the status line, Content-Type application/json, Content-Length
    // 2, Connection close, a blank line and {}; each line in altreIntestazioni must end with its
    // own CRLF.
    return "HTTP/1.1 " + QByteArray::number(codice) + ' ' + frase + "\r\n"
           + "Content-Type: " + tipo + "\r\n"
           + "Content-Length: " + QByteArray::number(corpo.size()) + "\r\n"
           + altreIntestazioni + "Connection: close\r\n\r\n" + corpo;
}

QByteArray ServerProva::HttpSenzaLunghezza(const QByteArray &corpo)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n" + corpo;
}

namespace {

// Passed to both s_server and s_client, so each side accepts the TLS 1.1 session.
const QString LivelloZero = QStringLiteral("DEFAULT:@SECLEVEL=0");

} // namespace

ServerTls11::ServerTls11(const QString &certificato, const QString &chiave)
{
    // Its standard input stays open: at its end openssl's server stops.
    m_processo.setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 lets the system choose; the port in use is read back from openssl's "ACCEPT" line.
    m_processo.start(QStringLiteral("openssl"),
                     {"s_server", "-accept", "127.0.0.1:0", "-tls1_1", "-cipher", LivelloZero, "-cert", certificato,
                      "-key", chiave});
    if (!m_processo.waitForStarted(10000)) {
        m_errore = m_processo.errorString();
        return;
    }
    QByteArray uscita;
    QElapsedTimer attesa;
    attesa.start();
    // Polls the output every 200 ms for at most 10 s, stopping early if openssl exits.
    while (attesa.elapsed() < 10000) {
        m_processo.waitForReadyRead(200);
        uscita += m_processo.readAll();
        const qsizetype accetta = uscita.indexOf("ACCEPT ");
        // Waits for the whole line, so a port still half-printed is never read.
        if (accetta >= 0 && uscita.indexOf('\n', accetta) > 0) {
            const QByteArray riga = uscita.mid(accetta, uscita.indexOf('\n', accetta) - accetta).trimmed();
            // The digits after the last colon: a line ending ":43817" gives port 43817.
            m_porta = quint16(riga.mid(riga.lastIndexOf(':') + 1).toUInt());
            return;
        }
        if (m_processo.state() != QProcess::Running)
            break;
    }
    // Reached on timeout or early exit; the port stays 0.
    m_errore = QStringLiteral("openssl s_server non è partito: %1").arg(QString::fromLocal8Bit(uscita));
}

ServerTls11::~ServerTls11()
{
    if (m_processo.state() != QProcess::NotRunning) {
        m_processo.kill();
        m_processo.waitForFinished(5000);
    }
}

QString ServerTls11::ProtocolloConTls11() const
{
    QProcess cliente;
    cliente.setProcessChannelMode(QProcess::MergedChannels);
    cliente.start(QStringLiteral("openssl"), {"s_client", "-connect", QStringLiteral("127.0.0.1:%1").arg(m_porta),
                                               "-tls1_1", "-cipher", LivelloZero});
    // With its input closed, s_client ends after the handshake instead of waiting for text to
    // send.
    cliente.closeWriteChannel();
    if (!cliente.waitForFinished(10000))
        return QStringLiteral("openssl s_client non ha finito");
    const QByteArray uscita = cliente.readAll();
    const qsizetype protocollo = uscita.indexOf("Protocol  : ");
    // No protocol line, or a session with no cipher, means no handshake: the start of openssl's
    // output serves as the reason.
    if (protocollo < 0 || uscita.contains("Cipher is (NONE)"))
        return QString::fromLocal8Bit(uscita.left(400));
    // 12 is the length of "Protocol  : "; the value runs to the end of that line.
    return QString::fromLatin1(uscita.mid(protocollo + 12, uscita.indexOf('\n', protocollo) - protocollo - 12).trimmed());
}
