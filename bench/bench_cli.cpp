// SPDX-License-Identifier: GPL-3.0-or-later
// gransorte-cli against its own logic: `report ambi` on a history file of a
// million draws (and of 5,000), as a process, beside the same work done in
// this process; then `report forme` and `report ambi-ritardi` the same way,
// with their ratio to `report ambi` measured in the same run.
//
//   bench_cli [CLI]                 the figures, 1,000,000 and 5,000 draws
//   bench_cli --scrivi FILE [N]     only writes the history file of N draws
//                                   (1,000,000), for perf and /usr/bin/time
#include "analysis/forme.h"
#include "analysis/ritardiambi.h"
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

// Five runs per figure, so every median taken here is the third of five sorted times.
constexpr int Ripetizioni = 5;

// The history file: the benchmarks' fixed-seed history as the loader reads it.
QByteArray FileStorico(int estrazioni)
{
    return TestoStorico(StoriaCasuale(estrazioni, QDate(1900, 1, 1)));
}

// Any write that does not return -1 counts as success; the file is closed when `file` leaves
// scope.
bool Scrivi(const QString &percorso, int estrazioni)
{
    QFile file(percorso);
    return file.open(QIODevice::WriteOnly) && file.write(FileStorico(estrazioni)) >= 0;
}

// Takes the times by value, so sorting leaves the caller's array unchanged.
double Mediana(std::array<double, Ripetizioni> tempi)
{
    std::sort(tempi.begin(), tempi.end());
    return tempi[Ripetizioni / 2];
}

// Wall clock only, in milliseconds; whatever the work leaves is dropped after each run.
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

// Medians of the program's runs as a whole process.
struct MedianeProcesso
{
    // Stays false after any failed run, and then the other fields are not medians.
    bool riuscito = false;
    double parete = 0; // ms
    double cpu = 0;    // ms, user + system
    double picco = 0;  // MiB
    // The lines Misurato reports for the program's output, kept from the last successful run.
    qsizetype righe = 0;
};

// Runs the program five times, appending `--storico` and the file to its arguments. The first
// failed run ends the measure with riuscito false. Wall, CPU and peak are sorted separately, so
// each median may come from a different run.
MedianeProcesso MisuraProcesso(const QString &cli, const QStringList &argomenti, const QString &storico)
{
    MedianeProcesso risultato;
    std::array<double, Ripetizioni> parete, cpu, picco;
    for (int volta = 0; volta < Ripetizioni; ++volta) {
        const Processo p = Misurato(cli, argomenti + QStringList{QStringLiteral("--storico"), storico});
        if (!p.riuscito)
            return risultato;
        risultato.righe = p.righe;
        parete[size_t(volta)] = p.pareteMs;
        cpu[size_t(volta)] = p.cpuMs;
        picco[size_t(volta)] = p.piccoMiB;
    }
    risultato.riuscito = true;
    risultato.parete = Mediana(parete);
    risultato.cpu = Mediana(cpu);
    risultato.picco = Mediana(picco);
    return risultato;
}

void Misura(const QString &cli, const QString &cartella, int estrazioni)
{
    // One file per size, for example DatiGransorte-5000.csv, in the temporary folder.
    const QString storico = cartella + QStringLiteral("/DatiGransorte-%1.csv").arg(estrazioni);
    if (!Scrivi(storico, estrazioni)) {
        std::printf("cannot write %s\n", qPrintable(storico));
        return;
    }

    TEstrazioni tutte;
    LogCaricamento log;
    // Loaded once here; `tutte` feeds the logic-only timings of pairs, shapes and pairs' delays,
    // so those exclude reading the file.
    CaricaStorico(storico, tutte, log, 2026);
    const double logica = Mediana([&] { Statistiche::AmbiFrequenti(tutte); });
    // This row and the next differ only in whether the log is kept, so their difference is the
    // log's cost.
    const double carica = Mediana([&] {
        TEstrazioni lette;
        CaricaEstrazioni(storico, lette, 2026);
    });
    const double caricaLog = Mediana([&] {
        TEstrazioni lette;
        LogCaricamento registro;
        CaricaStorico(storico, lette, registro, 2026);
    });

    // Does the program's work for `report ambi` inside this process: read the file, compute, and
    // write each line as text into a string. The ratio below then differs mainly by the process's
    // own start and exit.
    const double inProcesso = Mediana([&] {
        TEstrazioni lette;
        CaricaEstrazioni(storico, lette, 2026);
        QString uscita;
        QTextStream out(&uscita);
        for (const QString &riga : Statistiche::AmbiFrequenti(lette))
            out << riga << '\n';
    });

    const MedianeProcesso ambi = MisuraProcesso(cli, {QStringLiteral("report"), QStringLiteral("ambi")}, storico);
    if (!ambi.riuscito) {
        std::printf("gransorte-cli did not run\n");
        return;
    }
    // The wall median of `report ambi` is also the base of the later ratios for the other reports.
    const qsizetype righe = ambi.righe;
    const double processo = ambi.parete;

    std::printf("report ambi on %d draws (%lld lines), medians of %d runs, ms, load average %.2f\n", estrazioni,
                static_cast<long long>(righe), Ripetizioni, CaricoMedio());
    std::printf("%-52s %10.1f\n", "report logic alone (AmbiFrequenti)", logica);
    std::printf("%-52s %10.1f\n", "loader, draws only (CaricaEstrazioni)", carica);
    std::printf("%-52s %10.1f\n", "loader with its log (CaricaStorico)", caricaLog);
    std::printf("%-52s %10.1f\n", "in process: load the file + report + text", inProcesso);
    std::printf("%-52s %10.1f\n", "gransorte-cli report ambi (whole process), wall", processo);
    std::printf("%-52s %10.1f\n", "gransorte-cli report ambi, user + system CPU", ambi.cpu);
    std::printf("%-52s %10.1f\n", "gransorte-cli peak memory (ru_maxrss), MiB", ambi.picco);
    // The goal is for the large history: on a small one the process's own
    // start, some 10 ms, is most of the time.
    if (estrazioni >= 1000000)
        std::printf("%-52s %10.2f  %s\n", "process / in process (goal <= 2)", processo / inProcesso,
                    processo <= 2 * inProcesso ? "ok" : "OLTRE");
    else
        std::printf("%-52s %10.2f\n", "process / in process", processo / inProcesso);

    // The shapes and the pairs' delays, against `report ambi` of this run.
    const double forme = Mediana([&] { CalcolaForme({tutte.constData(), size_t(tutte.size())}); });
    // Both take a span built over the loaded draws, without copying them.
    const double ritardiAmbi = Mediana([&] { CalcolaRitardiAmbi({tutte.constData(), size_t(tutte.size())}); });
    std::printf("\nreport forme and ambi-ritardi on %d draws, medians of %d runs, ms, load average %.2f\n",
                estrazioni, Ripetizioni, CaricoMedio());
    std::printf("%-52s %10.1f\n", "shapes logic alone (CalcolaForme, with the bands)", forme);
    std::printf("%-52s %10.1f\n", "pairs logic alone (CalcolaRitardiAmbi)", ritardiAmbi);
    // Four process measures, each report in testo and in json. A failing one is reported and
    // skipped, and the others still run.
    for (const char *nome : {"forme", "ambi-ritardi"})
        for (const char *formato : {"testo", "json"}) {
            const MedianeProcesso p = MisuraProcesso(
                cli, {QStringLiteral("report"), QLatin1String(nome), QStringLiteral("--formato"), QLatin1String(formato)},
                storico);
            if (!p.riuscito) {
                std::printf("gransorte-cli report %s did not run\n", nome);
                continue;
            }
            const QByteArray titolo = QByteArray("report ") + nome + " --formato " + formato;
            std::printf("%-52s %10.1f\n", (titolo + ", wall").constData(), p.parete);
            std::printf("%-52s %10.1f\n", (titolo + ", user + system CPU").constData(), p.cpu);
            std::printf("%-52s %10.1f\n", (titolo + ", peak MiB").constData(), p.picco);
            // Ratio to this run's `report ambi` wall time, for example 240 against 160 gives 1.50.
            // The 300 ms goal is judged only on a history of at least 1,000,000 draws; otherwise
            // the column is left blank.
            std::printf("%-52s %10.2f  %s\n", (titolo + ", wall / report ambi").constData(), p.parete / processo,
                        estrazioni < 1000000 ? "" : p.parete <= 300 ? "goal 300 ms: ok" : "goal 300 ms: OLTRE");
        }
}

} // namespace

int main(int argc, char *argv[])
{
    // Checked before any Qt application object exists: with `--figlio` and at least one more
    // argument, the process passes the rest of argv to Figlio and returns its status.
    if (argc >= 3 && std::string_view(argv[1]) == "--figlio")
        return Figlio(argv + 2);
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    // `--scrivi FILE [N]` writes the file and exits with status 0 when written, 1 otherwise; toInt
    // reads a non-numeric N as 0.
    if (argomenti.value(1) == u"--scrivi" && argomenti.size() >= 3)
        return Scrivi(argomenti[2], argomenti.value(3, QStringLiteral("1000000")).toInt()) ? 0 : 1;

    // The first argument, when given, is the program to run; without one, the path built in as
    // PROGRAMMA_CLI is used.
    const QString cli = argomenti.value(1, QStringLiteral(PROGRAMMA_CLI));
    QTemporaryDir cartella;
    Misura(cli, cartella.path(), 5'000);
    std::printf("\n");
    // 5,000 draws first, then the million on which the goals are judged.
    Misura(cli, cartella.path(), 1'000'000);
    return 0;
}
