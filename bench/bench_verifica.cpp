// SPDX-License-Identifier: GPL-3.0-or-later
// Time of the strategy backtest: the program's eight generators, ten plays per
// draw, walk-forward over a fair history of the given size; and the ticket
// check of "Verifica biglietti" on many plays over a whole history.
//
//   bench_verifica [DRAWS] [REPEATS]          the backtest
//   bench_verifica --tabella FILE [SEED]      the README's table of the backtest
//   bench_verifica --simula HISTORIES DRAWS   the verdicts' level
//   bench_verifica --biglietti [PLAYS] [CLI]  gransorte-cli verifica-biglietti --riepilogo,
//                                             PLAYS (349,525: a 4 MiB file) over 4,154 draws
//   bench_verifica --finestra [PLAYS]         the window's check, PLAYS (251) over 4,154 draws
#include "app/gestorestorico.h"
#include "app/strumenti/finestraverificabiglietti.h"
#include "history/caricacsv.h"
#include "history/logcaricamento.h"
#include "verification/backtest.h"
#include "verification/generatori.h"
#include "verification/giocate.h"
#include "verification/riscontro.h"

#include "comune.h"
#include "processo.h"
#include "storiacasuale.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <numeric>
#include <random>

// The backtest table of a history file, in Markdown, as the README shows it.
int Tabella(const QString &percorso, quint32 seme)
{
    // CaricaStorico fills storia and log from the file, with the current year passed along. The
    // load's outcome is not checked here, so the table reflects whatever draws were read.
    TEstrazioni storia;
    LogCaricamento log;
    CaricaStorico(percorso, storia, log, QDate::currentDate().year());
    // The generators are owned by generatori; elenco holds only raw pointers to them, so
    // generatori must outlive EseguiBacktest.
    auto generatori = GeneratoriProgramma(seme);
    QList<GeneratoreBacktest *> elenco;
    for (const auto &g : generatori)
        elenco.append(g.get());
    const EsitoBacktest esito = EseguiBacktest(storia, elenco);
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    std::printf("| Generatore | Giocate | Saltate | 0 | 1 | 2 | 3 | 4 | 5 | 6 | Media (IC corretto) | p | p corretto | Verdetto |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    // The chance row is printed once, from the first comparison's play count and expected counts,
    // before the rows of the generators.
    const auto &primo = esito.Confronti.constFirst();
    std::printf("| *attese dal caso, per %s giocate* | | |", qPrintable(italiano.toString(primo.Giocate)));
    // One cell per number of matches, from 0 to MassimoIndovinati inclusive, in the Italian locale
    // with one decimal.
    for (int k = 0; k <= MassimoIndovinati; ++k)
        std::printf(" %s |", qPrintable(italiano.toString(primo.Attesi[k], 'f', 1)));
    std::printf(" 0,4 | | | |\n");
    for (const Confronto &c : esito.Confronti) {
        std::printf("| %s | %s | %s |", qPrintable(c.Nome), qPrintable(italiano.toString(c.Giocate)),
                    qPrintable(italiano.toString(c.Saltate)));
        for (int k = 0; k <= MassimoIndovinati; ++k)
            std::printf(" %s |", qPrintable(italiano.toString(c.Osservati[k])));
        // Each row shows the mean with its interval MediaMin–MediaMax, the raw and corrected p to
        // three decimals, and the verdict cut at its first colon: a text "X: details" prints as
        // "X".
        std::printf(" %s (%s – %s) | %s | %s | %s |\n", qPrintable(italiano.toString(c.Media, 'f', 3)),
                    qPrintable(italiano.toString(c.MediaMin, 'f', 3)),
                    qPrintable(italiano.toString(c.MediaMax, 'f', 3)),
                    qPrintable(italiano.toString(c.PValore, 'f', 3)),
                    qPrintable(italiano.toString(c.PValoreCorretto, 'f', 3)),
                    qPrintable(TestoGiudizio(c.Giudizio).section(QLatin1Char(':'), 0, 0)));
    }
    return 0;
}

// The level of the verdicts: `storie` fair histories of `estrazioni` draws,
// the eight generators on each, and how often each is flagged, against the
// nominal rates with their binomial standard errors.
int Simula(int storie, int estrazioni)
{
    // nominale splits Alfa evenly over the eight generators; the header prints 100 × nominale as
    // the bound on the rate of flagged verdicts.
    constexpr int Generatori = 8;
    const double nominale = Alfa / Generatori;
    // Per generator: sotto5 counts raw p below Alfa, distribuzione counts corrected p below Alfa,
    // media counts histories whose mean interval leaves out MediaCaso, and segnalati counts any
    // verdict other than Compatibile.
    std::array<int, Generatori> sotto5{}, media{}, distribuzione{}, segnalati{};
    QStringList nomi;
    QElapsedTimer orologio;
    orologio.start();
    for (int s = 0; s < storie; ++s) {
        // History s is seeded 1000 + s and its generators 77 + s, so every history differs from
        // the others and each run of the simulation repeats the same ones.
        const TEstrazioni storia = StoriaCasuale(estrazioni, QDate(2000, 1, 1), quint32(1000 + s));
        const EsitoBacktest esito = EseguiBacktestProgramma(storia, quint32(77 + s), {});
        for (int g = 0; g < Generatori; ++g) {
            const Confronto &c = esito.Confronti.at(g);
            // Names are taken from the first history only, so the table relies on Confronti
            // listing the generators in the same order every time.
            if (s == 0)
                nomi.append(c.Nome);
            // Each comparison adds 1 when true and 0 when false.
            sotto5[size_t(g)] += c.PValore < Alfa;
            distribuzione[size_t(g)] += c.PValoreCorretto < Alfa;
            media[size_t(g)] += c.MediaMin > MediaCaso || c.MediaMax < MediaCaso;
            segnalati[size_t(g)] += c.Giudizio != TGiudizio::Compatibile;
        }
    }
    // The binomial standard error in percent: for p = 0.05 over 100 histories, 100 × sqrt(0.05 ×
    // 0.95 / 100) ≈ 2.18.
    const auto es = [storie](double p) { return 100 * std::sqrt(p * (1 - p) / storie); };
    std::printf("%d fair histories of %d draws, 8 generators, 10 plays per draw (%.0f s)\n", storie, estrazioni,
                double(orologio.elapsed()) / 1000);
    std::printf("| generator | p < 5%% (nominal 5%% ± %.2f) | verdict flags (nominal ≤ %.3f%% ± %.3f) | "
                "by the mean | by the distribution |\n|---|---|---|---|---|\n",
                es(Alfa), 100 * nominale, es(nominale));
    for (int g = 0; g < Generatori; ++g)
        std::printf("| %s | %.2f%% | %.3f%% | %d | %d |\n", qPrintable(nomi.at(g)), 100.0 * sotto5[size_t(g)] / storie,
                    100.0 * segnalati[size_t(g)] / storie, media[size_t(g)], distribuzione[size_t(g)]);
    return 0;
}

// The ticket check's history: three draws a week from 1997, 4,154 of them.
TEstrazioni StoriaBiglietti()
{
    // A fixed start date and seed, so the ticket check sees the same 4,154 draws on every run.
    return StoriaCasuale(4154, {FormaStoria::Numeri::Distinti, FormaStoria::Calendario::TreASettimana,
                                QDate(1997, 1, 7), 20251217});
}

// n plays of six distinct numbers from 1 to 9 in any order, twelve bytes a
// line: 349,525 of them and four blank lines make exactly 4 MiB, the cap.
QByteArray FileGiocate(int n)
{
    // Seed 7 makes the file identical on every run.
    std::mt19937 motore(7);
    QByteArray testo;
    testo.reserve(qsizetype(n) * 12 + 4);
    // Shuffling the nine digits and taking the first six gives six distinct numbers, each a single
    // character. A line is then 6 digits, 5 spaces and a newline, 12 bytes: 349,525 × 12 =
    // 4,194,300 bytes.
    std::array<char, 9> cifre{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    for (int i = 0; i < n; ++i) {
        std::shuffle(cifre.begin(), cifre.end(), motore);
        for (int k = 0; k < 6; ++k) {
            testo += cifre[size_t(k)];
            testo += k < 5 ? ' ' : '\n';
        }
    }
    // The four blank lines go in only if they still fit under MassimoFileGiocate; with 349,525
    // plays they bring the file to 4,194,304 bytes.
    if (testo.size() + 4 <= MassimoFileGiocate)
        testo += "\n\n\n\n";
    return testo;
}

// gransorte-cli verifica-biglietti --riepilogo over the whole history, in
// each format, as a process: the goal is 30 s and 300 MB.
int Biglietti(int giocate, const QString &cli)
{
    // The temporary directory and both files are removed when cartella leaves scope.
    QTemporaryDir cartella;
    const QString storico = cartella.filePath(QStringLiteral("DatiGransorte.csv"));
    const QString file = cartella.filePath(QStringLiteral("giocate.txt"));
    const TEstrazioni storia = StoriaBiglietti();
    ScriviFile(storico, TestoStorico(storia));
    const QByteArray byte = FileGiocate(giocate);
    ScriviFile(file, byte);

    // In this process: the reading and the check alone.
    QElapsedTimer orologio;
    orologio.start();
    // std::clock gives the process's CPU time, measured alongside the wall clock so a shared
    // machine shows in the gap between them.
    std::clock_t cpu = std::clock();
    // The reading time covers both loading the file and parsing its plays.
    const GiocateLette lette = LeggiGiocate(*LeggiFileGiocate(file));
    const double lettura = double(orologio.nsecsElapsed()) / 1e6;
    const double letturaCpu = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
    orologio.restart();
    cpu = std::clock();
    // Every play is checked against every draw of the history.
    const RiscontroPeriodo periodo = ControllaPeriodo(lette.Giocate, storia);
    const double controllo = double(orologio.nsecsElapsed()) / 1e6;
    const double controlloCpu = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;

    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    // Winning checks are all checks minus those in Categoria::Nessuna.
    std::printf("verifica-biglietti --riepilogo: %s plays (%s bytes) over %s draws, %s checks, %s winning; "
                "load average %.2f\n",
                qPrintable(italiano.toString(lette.Giocate.size())), qPrintable(italiano.toString(byte.size())),
                qPrintable(italiano.toString(storia.size())), qPrintable(italiano.toString(periodo.Totale.Controlli)),
                qPrintable(italiano.toString(periodo.Totale.Controlli
                                             - periodo.Totale.PerCategoria[size_t(Categoria::Nessuna)])),
                CaricoMedio());
    std::printf("%-48s wall %6.0f ms, CPU %6.0f ms\n", "in process: read and parse the plays", lettura, letturaCpu);
    std::printf("%-48s wall %6.0f ms, CPU %6.0f ms\n", "in process: the check alone (ControllaPeriodo)", controllo,
                controlloCpu);
    // Each format runs as its own child process through Misurato, with a period from 1900 to 2100
    // so that every draw of the history falls inside it.
    for (const char *formato : {"testo", "csv", "json"}) {
        const Processo p = Misurato(cli, {QStringLiteral("verifica-biglietti"), file, QStringLiteral("--storico"),
                                          storico, QStringLiteral("--dal"), QStringLiteral("01/01/1900"),
                                          QStringLiteral("--al"), QStringLiteral("31/12/2100"),
                                          QStringLiteral("--riepilogo"), QStringLiteral("--formato"),
                                          QString::fromLatin1(formato)});
        if (!p.riuscito) {
            std::printf("gransorte-cli did not run\n");
            return 1;
        }
        // The goal note is printed only for the full 349,525-play file. The goal is met when wall
        // time is at most 30,000 ms and the peak, turned from MiB to bytes, is at most 300e6: 250
        // MiB is 262,144,000 bytes and passes.
        std::printf("gransorte-cli, %-5s exit %d, %s lines: wall %.1f s, CPU %.1f s, peak %.0f MiB%s\n", formato,
                    p.codice, qPrintable(italiano.toString(p.righe)), p.pareteMs / 1000, p.cpuMs / 1000, p.piccoMiB,
                    giocate < 349525                                                ? ""
                    : p.pareteMs <= 30000 && p.piccoMiB * 1024 * 1024 <= 300e6 ? "  (goal 30 s, 300 MB: met)"
                                                                                    : "  (goal 30 s, 300 MB: MISSED)");
    }
    return 0;
}

// "Verifica biglietti" over the whole history: from the press to the
// result, and the longest the window's thread went without turning its
// event loop meanwhile (a frozen window), off its thread and on it.
int Finestra(int giocate)
{
    GestoreStorico storico;
    storico.Imposta(StoriaBiglietti());
    DialoghiMuti dialoghi;
    QStringList righe;
    std::mt19937 motore(11);
    // Shuffling the urn of 1 to 90 and taking its first six gives six distinct numbers per play;
    // seed 11 keeps the plays the same on every run.
    for (int i = 0; i < giocate; ++i) {
        std::array<int, 90> urna{};
        std::iota(urna.begin(), urna.end(), 1);
        std::shuffle(urna.begin(), urna.end(), motore);
        righe << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(urna[0]).arg(urna[1]).arg(urna[2]).arg(urna[3]).arg(urna[4]).arg(urna[5]);
    }
    std::printf("Verifica biglietti: %d plays over %lld draws, load average %.2f\n", giocate,
                qlonglong(storico.Estrazioni().size()), CaricoMedio());
    // The first pass keeps the window's default threshold. The second raises it to the largest
    // qint64, the case the output labels as on the window's thread.
    for (const bool sottofondo : {true, false}) {
        FinestraVerificaBiglietti finestra(&storico, {}, &dialoghi);
        if (!sottofondo)
            finestra.ImpostaSoglia(std::numeric_limits<qint64>::max());
        finestra.show();
        // The plays and the period option are set and one loop turn is run, so the window is shown
        // before the clock starts.
        finestra.findChild<QPlainTextEdit *>(QStringLiteral("EditGiocate"))->setPlainText(righe.join(u'\n'));
        finestra.findChild<QRadioButton *>(QStringLiteral("RadioPeriodo"))->setChecked(true);
        QCoreApplication::processEvents();

        // The spy exists before the click, so a Terminata emitted during the click itself is still
        // caught.
        QSignalSpy fine(&finestra, &FinestraVerificaBiglietti::Terminata);
        QElapsedTimer orologio, battito;
        qint64 fermo = 0;
        // A zero-interval timer fires on each turn of the event loop; battito times the gap
        // between turns and fermo keeps the longest gap.
        QTimer giro;
        QObject::connect(&giro, &QTimer::timeout, [&] {
            fermo = std::max(fermo, battito.nsecsElapsed());
            battito.restart();
        });
        orologio.start();
        battito.start();
        giro.start(0);
        finestra.findChild<QPushButton *>(QStringLiteral("ButtonVerifica"))->click();
        // The gap is measured again right after the click returns, since work done inside the
        // click runs without the timer firing.
        fermo = std::max(fermo, battito.nsecsElapsed());
        battito.restart();
        // The spy waits only while the check is still running, turning the event loop for at most
        // 600,000 ms so the timer keeps firing.
        if (finestra.InCorso())
            fine.wait(600000);
        const double totale = double(orologio.nsecsElapsed()) / 1e6;
        giro.stop();
        const int righeTabella = finestra.findChild<QTableView *>(QStringLiteral("TabellaRiscontri"))->model()->rowCount();
        // A turn of the loop with the table drawn, as the user sees it.
        QCoreApplication::processEvents();
        // The last gap includes the loop turn that drew the table.
        std::printf("%-24s result after %8.0f ms; window's thread busy at most %8.0f ms in a row; %d rows; "
                    "peak so far %ld MiB\n",
                    sottofondo ? "off the window's thread" : "on the window's thread", totale,
                    double(std::max(fermo, battito.nsecsElapsed())) / 1e6, righeTabella, PiccoMemoriaKiB() / 1024);
    }
    return 0;
}

int main(int argc, char *argv[])
{
    // The child mode is dispatched first, before any application object is built.
    if (argc >= 3 && qstrcmp(argv[1], "--figlio") == 0)
        return Figlio(argv + 2);
    // Only the window mode builds a QApplication, since it needs widgets; the other modes run on
    // QCoreApplication.
    if (argc > 1 && qstrcmp(argv[1], "--finestra") == 0) {
        QApplication applicazione(argc, argv);
        return Finestra(argc > 2 ? std::atoi(argv[2]) : 251);
    }
    QCoreApplication applicazione(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--biglietti") == 0)
        return Biglietti(argc > 2 ? std::atoi(argv[2]) : 349525,
                         argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral(PROGRAMMA_CLI));
    if (argc > 3 && qstrcmp(argv[1], "--simula") == 0)
        return Simula(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc > 2 && qstrcmp(argv[1], "--tabella") == 0)
        return Tabella(QString::fromLocal8Bit(argv[2]), argc > 3 ? quint32(std::strtoul(argv[3], nullptr, 0)) : 1u);
    // By default the backtest runs on 5,000 draws, 3 times.
    const int estrazioni = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int ripetizioni = argc > 2 ? std::atoi(argv[2]) : 3;
    const TEstrazioni storia = StoriaCasuale(estrazioni, QDate(2000, 1, 1));

    std::vector<double> tempi;
    std::vector<double> cpu;
    EsitoBacktest esito;
    // Each repeat builds fresh generators from the same seed, so every repeat starts from the same
    // state and only the timing varies.
    for (int r = 0; r < ripetizioni; ++r) {
        auto generatori = GeneratoriProgramma(20251217);
        QList<GeneratoreBacktest *> elenco;
        for (const auto &g : generatori)
            elenco.append(g.get());
        QElapsedTimer orologio;
        orologio.start();
        const std::clock_t inizio = std::clock();
        esito = EseguiBacktest(storia, elenco);
        tempi.push_back(double(orologio.nsecsElapsed()) / 1e6);
        cpu.push_back(double(std::clock() - inizio) * 1000.0 / CLOCKS_PER_SEC);
    }
    // After sorting, front is the best time and the middle index the median: with 3 repeats, index
    // 1.
    std::sort(tempi.begin(), tempi.end());
    std::sort(cpu.begin(), cpu.end());
    qint64 giocate = 0;
    for (const Confronto &c : esito.Confronti)
        giocate += c.Giocate;
    std::printf("%d draws, %lld generators, %lld plays: wall best %.0f ms, median %.0f ms; CPU median %.0f ms\n",
                estrazioni, qlonglong(esito.Confronti.size()), qlonglong(giocate), tempi.front(),
                tempi[tempi.size() / 2], cpu[cpu.size() / 2]);
    // Each generator alone, for where the time goes (CPU time: the machine may be shared).
    auto generatori = GeneratoriProgramma(20251217);
    // Generator i is run alone with a freshly seeded set, and its index is matched to the i-th
    // comparison for the name and figures, which come from the last full run.
    for (qsizetype i = 0; i < esito.Confronti.size(); ++i) {
        const Confronto &c = esito.Confronti.at(i);
        const std::clock_t inizio = std::clock();
        // The result is discarded; only the CPU time is kept.
        EseguiBacktest(storia, {generatori[size_t(i)].get()});
        const double cpu = double(std::clock() - inizio) * 1000.0 / CLOCKS_PER_SEC;
        std::printf("  %-24s %7.0f ms CPU  mean %.4f  p %.3g  %s\n", qPrintable(c.Nome), cpu, c.Media,
                    c.PValoreCorretto, qPrintable(TestoGiudizio(c.Giudizio).section(QLatin1Char(':'), 0, 0)));
    }
    return 0;
}
