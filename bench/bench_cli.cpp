// SPDX-License-Identifier: GPL-3.0-or-later
// gransorte-cli against its own logic: `report ambi` on a history file of a
// million draws, as a process, beside the same work done in this process.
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

#include "storiacasuale.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Estrazioni = 1'000'000;
constexpr int Ripetizioni = 5;

// The history file: the benchmarks' fixed-seed history as the loader reads it.
QByteArray FileStorico()
{
    return TestoStorico(StoriaCasuale(Estrazioni, QDate(1900, 1, 1)));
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
    std::sort(tempi.begin(), tempi.end());
    return tempi[Ripetizioni / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString cli = app.arguments().value(1, QStringLiteral(PROGRAMMA_CLI));
    QTemporaryDir cartella;
    const QString storico = cartella.filePath(QStringLiteral("DatiGransorte.csv"));
    QFile file(storico);
    if (!file.open(QIODevice::WriteOnly) || file.write(FileStorico()) < 0)
        return 1;
    file.close();

    TEstrazioni estrazioni;
    LogCaricamento log;
    CaricaStorico(storico, estrazioni, log, 2026);
    const double logica = Mediana([&] { Statistiche::AmbiFrequenti(estrazioni); });

    const double inProcesso = Mediana([&] {
        TEstrazioni lette;
        LogCaricamento registro;
        CaricaStorico(storico, lette, registro, 2026);
        QString uscita;
        QTextStream out(&uscita);
        for (const QString &riga : Statistiche::AmbiFrequenti(lette))
            out << riga << '\n';
    });

    qsizetype righe = 0;
    const double processo = Mediana([&] {
        QProcess p;
        p.start(cli, {QStringLiteral("report"), QStringLiteral("ambi"), QStringLiteral("--storico"), storico});
        p.waitForFinished(-1);
        righe = p.readAllStandardOutput().count('\n');
    });

    std::printf("report ambi on %d draws (%lld lines), medians of %d runs, ms\n", Estrazioni,
                static_cast<long long>(righe), Ripetizioni);
    std::printf("%-48s %10.1f\n", "report logic alone (AmbiFrequenti)", logica);
    std::printf("%-48s %10.1f\n", "in process: load the file + report + text", inProcesso);
    std::printf("%-48s %10.1f\n", "gransorte-cli report ambi (whole process)", processo);
    std::printf("%-48s %10.2f  %s\n", "process / in process (goal <= 2)", processo / inProcesso,
                processo <= 2 * inProcesso ? "ok" : "OLTRE");

    return 0;
}
