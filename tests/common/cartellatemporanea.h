#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

// A temporary working folder for one test: the program reads and writes its
// files in the working directory. The previous one is restored at the end.
class CartellaDiLavoro
{
public:
    CartellaDiLavoro() : m_precedente(QDir::currentPath())
    {
        QVERIFY(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
    }
    ~CartellaDiLavoro() { QDir::setCurrent(m_precedente); }

    QString percorso(const QString &nome) const { return m_dir.filePath(nome); }

    void scrivi(const QString &nome, const QByteArray &byte) const
    {
        const QString pieno = percorso(nome);
        QDir().mkpath(QFileInfo(pieno).absolutePath());
        QFile file(pieno);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(byte), byte.size());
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
};
