// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window benchmarks share: a history file of any size, a silent
// dialogs interface, the peak memory, a median of a few runs.
#include "app/dialoghi/dialoghi.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

class DialoghiMuti final : public Dialoghi
{
public:
    void Messaggio(const QString &) override {}
    void Errore(const QString &testo) override { std::fprintf(stderr, "errore: %s\n", qPrintable(testo)); }
    bool Conferma(const QString &) override { return true; }
    bool Apri(const QUrl &) override { return true; }
    QString NomeFileDaSalvare(const QString &, const QString &, const QString &) override { return {}; }
    int Scegli(const QString &, const QString &, const QStringList &) override { return -1; }
};

// Three draws a week from 1900 on, from a fixed seed.
inline void ScriviStorico(const QString &percorso, int estrazioni)
{
    QRandomGenerator caso(2015);
    QByteArray testo = "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\r\n";
    testo.reserve(qsizetype(estrazioni) * 40);
    QDate giorno(1900, 1, 2);
    int concorso = 0, anno = giorno.year();
    for (int k = 0; k < estrazioni; ++k) {
        if (giorno.year() != anno) {
            anno = giorno.year();
            concorso = 0;
        }
        testo += giorno.toString(u"dd/MM/yyyy").toLatin1();
        for (int i = 0; i < 8; ++i)
            testo += ';' + QByteArray::number(caso.bounded(1, 91));
        testo += ';' + QByteArray::number(++concorso) + "\r\n";
        giorno = giorno.addDays(k % 3 == 2 ? 3 : 2);
    }
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(testo) != testo.size())
        qFatal("cannot write %s", qPrintable(percorso));
}

inline long PiccoMemoriaKiB()
{
    QFile stato(QStringLiteral("/proc/self/status"));
    if (!stato.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &riga : stato.readAll().split('\n')) {
        if (riga.startsWith("VmHWM:"))
            return riga.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

template<class F>
double Mediana(int ripetizioni, F &&passo)
{
    QList<double> tempi;
    for (int i = 0; i < ripetizioni; ++i) {
        QElapsedTimer t;
        t.start();
        passo();
        tempi.append(t.nsecsElapsed() / 1e6);
    }
    std::sort(tempi.begin(), tempi.end());
    return tempi.at(tempi.size() / 2);
}
