// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>

// Certificates made by openssl for one test run: a CA that the client is told
// to trust, server certificates signed by it (valid for 127.0.0.1 and
// localhost, for another host, expired) and one under an unknown CA.
class CertificatiProva
{
public:
    enum class Server { Valido, AltroHost, Scaduto, CaEstranea };

    // Empty on success, else what went wrong (openssl's own output).
    QString Genera();
    QString FileCA() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    QSslConfiguration Configurazione(Server quale) const;
    // The PEM files of a server's certificate and key, for peers that are not Qt's.
    QString FileCertificato(Server quale) const;
    QString FileChiave(Server quale) const;

private:
    static QString Nome(Server quale);
    QString Openssl(const QStringList &argomenti) const;

    QTemporaryDir m_dir;
};
