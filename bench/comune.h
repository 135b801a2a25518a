// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window benchmarks share: a history file of any size, a silent
// dialogs interface, the peak memory, a median of a few runs.
#include "app/dialoghi/dialoghi.h"
#include "storiacasuale.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cstdio>

// Answers every dialog without showing anything: confirmations and opening succeed, the save name
// is empty, the choice is -1, and only errors are printed, on standard error.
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

// Peak resident memory of this process in KiB, from a line such as "VmHWM:   123456 kB", which
// gives 123456; -1 if the file cannot be read or has no such line.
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

// Times each call of passo in milliseconds; ripetizioni must be at least 1.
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
    // Sorted times, middle index size/2: with 4 runs the third, the higher of the middle two.
    return tempi.at(tempi.size() / 2);
}
