// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

// A file's bytes; empty when it cannot be read.
inline QByteArray Leggi(const QString &percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a file whole, replacing what it held; false when any byte is not written.
inline bool Scrivi(const QString &percorso, const QByteArray &byte)
{
    QFile file(percorso);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(byte) == byte.size() && file.flush();
}

// A temporary working folder for one test: the program reads and writes its
// files in the working directory. The previous one is restored at the end.
// A check inside a constructor or a void helper would only leave the helper,
// so the checks are the caller's: CARTELLA_DI_LAVORO and QVERIFY(scrivi(...)).
class CartellaDiLavoro
{
public:
    CartellaDiLavoro() : m_precedente(QDir::currentPath())
    {
        m_attiva = m_dir.isValid() && QDir::setCurrent(m_dir.path());
    }
    ~CartellaDiLavoro() { QDir::setCurrent(m_precedente); }

    // Whether the test now runs in the temporary folder.
    bool attiva() const { return m_attiva; }

    QString percorso(const QString &nome) const { return m_dir.filePath(nome); }

    [[nodiscard]] bool scrivi(const QString &nome, const QByteArray &byte) const
    {
        const QString pieno = percorso(nome);
        QFile file(pieno);
        return QDir().mkpath(QFileInfo(pieno).absolutePath()) && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
               && file.write(byte) == byte.size();
    }
    QByteArray leggi(const QString &nome) const
    {
        QFile file(percorso(nome));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

private:
    QString m_precedente;
    QTemporaryDir m_dir;
    bool m_attiva = false;
};

// Moves the test into a new temporary folder, or stops it there.
#define CARTELLA_DI_LAVORO(nome)                                                                                       \
    CartellaDiLavoro nome;                                                                                             \
    QVERIFY2(nome.attiva(), "cartella di lavoro temporanea non creata")
