// SPDX-License-Identifier: GPL-3.0-or-later
// gransorte-cli against its own logic: `report ambi` on a history file of a
// million draws (and of 5,000), as a process, beside the same work done in
// this process.
//
//   bench_cli [CLI]                 the figures, 1,000,000 and 5,000 draws
//   bench_cli --scrivi FILE [N]     only writes the history file of N draws
//                                   (1,000,000), for perf and /usr/bin/time
#include "history/caricacsv.h"
#include "history/logcaricamento.h"
#include "stats/ambi.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include "processo.h"
#include "storiacasuale.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ctime>
#include <string_view>

namespace {

constexpr int Ripetizioni = 5;

// The history file: the benchmarks' fixed-seed history as the loader reads it.
QByteArray FileStorico(int estrazioni)
{
    return TestoStorico(StoriaCasuale(estrazioni, QDate(1900, 1, 1)));
}

bool Scrivi(const QString &percorso, int estrazioni)
{
    QFile file(percorso);
    return file.open(QIODevice::WriteOnly) && file.write(FileStorico(estrazioni)) >= 0;
}

double Mediana(std::array<double, Ripetizioni> tempi)
{
    std::sort(tempi.begin(), tempi.end());
    return tempi[Ripetizioni / 2];
}

double Mediana(const std::function<void()> &lavoro)
{
    std::array<double, Ripetizioni> tempi;
    for (double &t : tempi) {
        QElapsedTimer orologio;
        orologio.start();
        lavoro();
        t = orologio.nsecsElapsed() / 1e6;
    }
    return Mediana(tempi);
}

void Misura(const QString &cli, const QString &cartella, int estrazioni)
{
    const QString storico = cartella + QStringLiteral("/DatiGransorte-%1.csv").arg(estrazioni);
    if (!Scrivi(storico, estrazioni)) {
        std::printf("cannot write %s\n", qPrintable(storico));
        return;
    }

    TEstrazioni tutte;
    LogCaricamento log;
    CaricaStorico(storico, tutte, log, 2026);
    const double logica = Mediana([&] { Statistiche::AmbiFrequenti(tutte); });
    const double carica = Mediana([&] {
        TEstrazioni lette;
        CaricaEstrazioni(storico, lette, 2026);
    });
    const double caricaLog = Mediana([&] {
        TEstrazioni lette;
        LogCaricamento registro;
        CaricaStorico(storico, lette, registro, 2026);
    });

    const double inProcesso = Mediana([&] {
        TEstrazioni lette;
        CaricaEstrazioni(storico, lette, 2026);
        QString uscita;
        QTextStream out(&uscita);
        for (const QString &riga : Statistiche::AmbiFrequenti(lette))
            out << riga << '\n';
    });

    qsizetype righe = 0;
    std::array<double, Ripetizioni> parete, cpu, picco;
    for (int volta = 0; volta < Ripetizioni; ++volta) {
        const Processo p = Misurato(cli, {QStringLiteral("report"), QStringLiteral("ambi"), QStringLiteral("--storico"), storico});
        if (!p.riuscito) {
            std::printf("gransorte-cli did not run\n");
            return;
        }
        righe = p.righe;
        parete[size_t(volta)] = p.pareteMs;
        cpu[size_t(volta)] = p.cpuMs;
        picco[size_t(volta)] = p.piccoMiB;
    }
    const double processo = Mediana(parete);

    std::printf("report ambi on %d draws (%lld lines), medians of %d runs, ms, load average %.2f\n", estrazioni,
                static_cast<long long>(righe), Ripetizioni, CaricoMedio());
    std::printf("%-52s %10.1f\n", "report logic alone (AmbiFrequenti)", logica);
    std::printf("%-52s %10.1f\n", "loader, draws only (CaricaEstrazioni)", carica);
    std::printf("%-52s %10.1f\n", "loader with its log (CaricaStorico)", caricaLog);
    std::printf("%-52s %10.1f\n", "in process: load the file + report + text", inProcesso);
    std::printf("%-52s %10.1f\n", "gransorte-cli report ambi (whole process), wall", processo);
    std::printf("%-52s %10.1f\n", "gransorte-cli report ambi, user + system CPU", Mediana(cpu));
    std::printf("%-52s %10.1f\n", "gransorte-cli peak memory (ru_maxrss), MiB", Mediana(picco));
    // The goal is for the large history: on a small one the process's own
    // start, some 10 ms, is most of the time.
    if (estrazioni >= 1000000)
        std::printf("%-52s %10.2f  %s\n", "process / in process (goal <= 2)", processo / inProcesso,
                    processo <= 2 * inProcesso ? "ok" : "OLTRE");
    else
        std::printf("%-52s %10.2f\n", "process / in process", processo / inProcesso);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && std::string_view(argv[1]) == "--figlio")
        return Figlio(argv + 2);
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.value(1) == u"--scrivi" && argomenti.size() >= 3)
        return Scrivi(argomenti[2], argomenti.value(3, QStringLiteral("1000000")).toInt()) ? 0 : 1;

    const QString cli = argomenti.value(1, QStringLiteral(PROGRAMMA_CLI));
    QTemporaryDir cartella;
    Misura(cli, cartella.path(), 5'000);
    std::printf("\n");
    Misura(cli, cartella.path(), 1'000'000);
    return 0;
}
