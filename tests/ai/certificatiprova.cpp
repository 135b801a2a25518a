// SPDX-License-Identifier: GPL-3.0-or-later
#include "certificatiprova.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>

namespace {

// The curve option passed to every key generation below, so each key made here is an EC key on
// prime256v1, which is why Configurazione loads keys as QSsl::Ec.
const QString CurvaEc = QStringLiteral("ec_paramgen_curve:prime256v1");

} // namespace

// Runs one openssl command in the temporary directory, so the bare file names in the arguments are
// read and written there; empty on success, otherwise the command line, Qt's error string and
// openssl's output.
QString CertificatiProva::Openssl(const QStringList &argomenti) const
{
    QProcess processo;
    processo.setWorkingDirectory(m_dir.path());
    // Merged channels let the single readAll below collect both standard output and standard error
    // for the error text.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QStringLiteral("openssl"), argomenti);
    // A run longer than 30 seconds, a crash and a non-zero exit code all count as failure.
    if (!processo.waitForFinished(30000) || processo.exitStatus() != QProcess::NormalExit
        || processo.exitCode() != 0)
        return QStringLiteral("openssl %1: %2 %3")
            .arg(argomenti.join(QLatin1Char(' ')), processo.errorString(),
                 QString::fromLocal8Bit(processo.readAll()));
    return {};
}

QString CertificatiProva::Genera()
{
    if (!m_dir.isValid())
        return QStringLiteral("cartella temporanea non creata");
    // True only when the file opened and every byte was written.
    const auto scrivi = [this](const QString &nome, const QByteArray &testo) {
        QFile file(m_dir.filePath(nome));
        return file.open(QIODevice::WriteOnly) && file.write(testo) == testo.size();
    };
    // EC keys keep generation and handshakes fast.
    const auto nuovaCa = [&](const QString &nome, const QString &soggetto) {
        // Self-signed CA: an unencrypted key (-nodes, so Qt loads it without a passphrase) and its
        // certificate, as <nome>.key and <nome>.pem.
        return Openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", CurvaEc, "-nodes",
                        "-keyout", nome + ".key", "-out", nome + ".pem", "-days", "3650",
                        "-subj", soggetto});
    };
    const auto richiesta = [&](const QString &nome) {
        // A new key and a signing request <nome>.csr whose common name is the file's own base
        // name.
        return Openssl({"req", "-new", "-newkey", "ec", "-pkeyopt", CurvaEc, "-nodes",
                        "-keyout", nome + ".key", "-out", nome + ".csr",
                        "-subj", "/CN=" + nome});
    };
    const auto firma = [&](const QString &nome, const QString &ca, const QString &estensioni) {
        // Signs the request with the given CA; the extension file supplies the names and usage,
        // and -CAcreateserial creates the CA's serial file on first use.
        return Openssl({"x509", "-req", "-in", nome + ".csr", "-CA", ca + ".pem",
                        "-CAkey", ca + ".key", "-CAcreateserial", "-days", "30",
                        "-extfile", estensioni, "-out", nome + ".pem"});
    };

    if (!scrivi("locale.ext", "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                              "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
        || !scrivi("altro.ext", "subjectAltName=DNS:altro.example\n"
                                "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
        || !scrivi("ca.cnf", "[ca]\ndefault_ca=prova\n[prova]\ndatabase=index.txt\n"
                             "new_certs_dir=.\nserial=serial.txt\ndefault_md=sha256\n"
                             "policy=libera\n[libera]\ncommonName=supplied\n")
        || !scrivi("index.txt", "") || !scrivi("serial.txt", "1000\n"))
        return QStringLiteral("file di configurazione non scritti");

    // A braced list evaluates its elements left to right, so each step runs after the files it
    // reads exist; every command runs before the loop looks at any result, and the first non-empty
    // message is returned.
    for (const QString &errore :
         {nuovaCa("ca", "/CN=Gransorte Prova CA"), nuovaCa("estranea", "/CN=CA Sconosciuta"),
          richiesta("valido"), firma("valido", "ca", "locale.ext"),
          richiesta("altrohost"), firma("altrohost", "ca", "altro.ext"),
          richiesta("caestranea"), firma("caestranea", "estranea", "locale.ext"),
          richiesta("scaduto"),
          // Only "openssl ca" takes explicit dates: valid through 2020 only.
          Openssl({"ca", "-batch", "-config", "ca.cnf", "-cert", "ca.pem", "-keyfile", "ca.key",
                   "-in", "scaduto.csr", "-out", "scaduto.pem", "-notext", "-extfile", "locale.ext",
                   "-startdate", "20200101000000Z", "-enddate", "20210101000000Z"})}) {
        if (!errore.isEmpty())
            return errore;
    }
    return {};
}

QString CertificatiProva::Nome(Server quale)
{
    switch (quale) {
    case Server::Valido: return QStringLiteral("valido");
    case Server::AltroHost: return QStringLiteral("altrohost");
    case Server::Scaduto: return QStringLiteral("scaduto");
    case Server::CaEstranea: return QStringLiteral("caestranea");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

QString CertificatiProva::FileCertificato(Server quale) const
{
    return m_dir.filePath(Nome(quale) + ".pem");
}

QString CertificatiProva::FileChiave(Server quale) const
{
    return m_dir.filePath(Nome(quale) + ".key");
}

// Missing or unreadable files leave the key or certificate unset instead of failing, so an
// incomplete Genera shows up later as a failed handshake.
QSslConfiguration CertificatiProva::Configurazione(Server quale) const
{
    const QString nome = Nome(quale);
    QFile chiave(m_dir.filePath(nome + ".key"));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (chiave.open(QIODevice::ReadOnly))
        tls.setPrivateKey(QSslKey(&chiave, QSsl::Ec));
    const auto catena = QSslCertificate::fromPath(m_dir.filePath(nome + ".pem"));
    // Only the first certificate in the file is used; the client receives no chain beyond it.
    if (!catena.isEmpty())
        tls.setLocalCertificate(catena.first());
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    // The server takes any secure version, so a TLS 1.2 session shows the client's choice.
    tls.setProtocol(QSsl::SecureProtocols);
    return tls;
}
