// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A program measured as a process of its own: wall time, CPU and peak memory
// are the child's, not those of the benchmark that starts it.
#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs argv[0] with its arguments as a child of this small process, so its
// peak memory (ru_maxrss) is its own and not that of the benchmark it was
// forked from; writes "wall_ms cpu_ms peak_KiB" on standard error. A
// benchmark calls it from main() when started with "--figlio".
inline int Figlio(char *argv[])
{
    timespec inizio{}, fine{};
    clock_gettime(CLOCK_MONOTONIC, &inizio);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    int stato = 0;
    rusage uso{};
    if (pid < 0 || wait4(pid, &stato, 0, &uso) != pid)
        return 1;
    clock_gettime(CLOCK_MONOTONIC, &fine);
    const double parete = (fine.tv_sec - inizio.tv_sec) * 1e3 + (fine.tv_nsec - inizio.tv_nsec) / 1e6;
    const double cpu = (uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1e3
                       + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e3;
    std::fprintf(stderr, "%.3f %.3f %ld\n", parete, cpu, uso.ru_maxrss);
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : 1;
}

struct Processo
{
    bool riuscito = false; // it ran and its figures came back
    int codice = -1;
    double pareteMs = 0;
    double cpuMs = 0;
    double piccoMiB = 0;
    qsizetype righe = 0; // lines it wrote on standard output
};

// programma with its arguments, through this benchmark's own "--figlio".
inline Processo Misurato(const QString &programma, const QStringList &argomenti)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--figlio"), programma} + argomenti);
    Processo esito;
    // Read as it comes: a long output would fill the pipe and stall the child.
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(1000);
        esito.righe += p.readAllStandardOutput().count('\n');
    }
    esito.righe += p.readAllStandardOutput().count('\n');
    const QList<QByteArray> cifre = p.readAllStandardError().trimmed().split('\n').last().split(' ');
    esito.codice = p.exitCode();
    if (cifre.size() != 3)
        return esito;
    esito.riuscito = true;
    esito.pareteMs = cifre[0].toDouble();
    esito.cpuMs = cifre[1].toDouble();
    esito.piccoMiB = cifre[2].toDouble() / 1024;
    return esito;
}

inline double CaricoMedio()
{
    double carico[1] = {0};
    return getloadavg(carico, 1) == 1 ? carico[0] : -1;
}
