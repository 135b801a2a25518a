// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up on a large history: the loader, the log memo, the grid, and the
// whole window; then "INVERTI". One size per process, so that the peak memory
// printed belongs to that size alone.
//
//   bench_avvio [draws=5000] [repeats=5]
#include "comune.h"

#include "app/dialoghi/dialoghi.h"
#include "app/principale/grigliastorico.h"
#include "app/principale/memorighe.h"
#include "app/principale/principale.h"
#include "history/caricacsv.h"
#include "app/modelli/modellostorico.h"
#include "history/logcaricamento.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication applicazione(argc, argv);
    const int estrazioni = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int ripetizioni = argc > 2 ? std::atoi(argv[2]) : 5;

    QTemporaryDir cartella;
    QDir::setCurrent(cartella.path());
    ScriviStorico(QStringLiteral("DatiGransorte.csv"), estrazioni);

    // The whole start-up as the user meets it: window built, files read,
    // grid filled, first paint of the history tab with the whole log in MemoLog.
    double avvio = 0, logPronto = 0;
    long piccoAvvio = 0;
    double inversione = 0;
    {
        DialoghiMuti dialoghi;
        QElapsedTimer t;
        t.start();
        T_PRINCIPALE finestra(&dialoghi);
        finestra.findChild<QWidget *>(QStringLiteral("PageControl1"))->setProperty("currentIndex", 2);
        finestra.grab();
        avvio = t.nsecsElapsed() / 1e6;
        logPronto = t.nsecsElapsed() / 1e6;
        finestra.grab();
        piccoAvvio = PiccoMemoriaKiB();

        auto *inverti = finestra.findChild<QPushButton *>(QStringLiteral("Button10"));
        inversione = Mediana(ripetizioni, [&] {
            inverti->click();
            finestra.grab();
        });
    }

    const double carica = Mediana(ripetizioni, [] {
        TEstrazioni e;
        LogCaricamento log;
        CaricaStorico(QStringLiteral("DatiGransorte.csv"), e, log, 2026);
    });

    TEstrazioni e;
    auto log = std::make_shared<LogCaricamento>();
    CaricaStorico(QStringLiteral("DatiGransorte.csv"), e, *log, 2026);
    const double memo = Mediana(ripetizioni, [&] {
        MemoRighe memoLog;
        memoLog.resize(776, 77);
        memoLog.ImpostaRighe(log, false);
        memoLog.grab();
    });
    const double griglia = Mediana(ripetizioni, [&] {
        ModelloStorico modello;
        GrigliaStorico vista;
        vista.resize(674, 118);
        vista.setModel(&modello);
        modello.Riempi(e);
        vista.grab();
    });

    std::printf("draws %d (median of %d)\n", estrazioni, ripetizioni);
    std::printf("  load (CaricaStorico)      %9.1f ms\n", carica);
    std::printf("  log set into a memo       %9.1f ms\n", memo);
    std::printf("  grid fill and paint       %9.1f ms\n", griglia);
    std::printf("  window ready (start-up)   %9.1f ms\n", avvio);
    std::printf("  log shown in MemoLog      %9.1f ms after start\n", logPronto);
    std::printf("  peak memory of start-up   %9.1f MiB\n", piccoAvvio / 1024.0);
    std::printf("  INVERTI and repaint       %9.1f ms\n", inversione);
    return 0;
}
