// SPDX-License-Identifier: GPL-3.0-or-later
// Time of the strategy backtest: the program's eight generators, ten plays per
// draw, walk-forward over a fair history of the given size.
#include "history/caricacsv.h"
#include "history/logcaricamento.h"
#include "verification/backtest.h"
#include "verification/generatori.h"

#include "storiacasuale.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <random>

// The backtest table of a history file, in Markdown, as the README shows it.
int Tabella(const QString &percorso, quint32 seme)
{
    TEstrazioni storia;
    LogCaricamento log;
    CaricaStorico(percorso, storia, log, QDate::currentDate().year());
    auto generatori = GeneratoriProgramma(seme);
    QList<GeneratoreBacktest *> elenco;
    for (const auto &g : generatori)
        elenco.append(g.get());
    const EsitoBacktest esito = EseguiBacktest(storia, elenco);
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    std::printf("| Generatore | Giocate | Saltate | 0 | 1 | 2 | 3 | 4 | 5 | 6 | Media (IC corretto) | p | p corretto | Verdetto |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    const auto &primo = esito.Confronti.constFirst();
    std::printf("| *attese dal caso, per %s giocate* | | |", qPrintable(italiano.toString(primo.Giocate)));
    for (int k = 0; k <= MassimoIndovinati; ++k)
        std::printf(" %s |", qPrintable(italiano.toString(primo.Attesi[k], 'f', 1)));
    std::printf(" 0,4 | | | |\n");
    for (const Confronto &c : esito.Confronti) {
        std::printf("| %s | %s | %s |", qPrintable(c.Nome), qPrintable(italiano.toString(c.Giocate)),
                    qPrintable(italiano.toString(c.Saltate)));
        for (int k = 0; k <= MassimoIndovinati; ++k)
            std::printf(" %s |", qPrintable(italiano.toString(c.Osservati[k])));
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
    constexpr int Generatori = 8;
    const double nominale = Alfa / Generatori;
    std::array<int, Generatori> sotto5{}, media{}, distribuzione{}, segnalati{};
    QStringList nomi;
    QElapsedTimer orologio;
    orologio.start();
    for (int s = 0; s < storie; ++s) {
        const TEstrazioni storia = StoriaCasuale(estrazioni, QDate(2000, 1, 1), quint32(1000 + s));
        const EsitoBacktest esito = EseguiBacktestProgramma(storia, quint32(77 + s), {});
        for (int g = 0; g < Generatori; ++g) {
            const Confronto &c = esito.Confronti.at(g);
            if (s == 0)
                nomi.append(c.Nome);
            sotto5[size_t(g)] += c.PValore < Alfa;
            distribuzione[size_t(g)] += c.PValoreCorretto < Alfa;
            media[size_t(g)] += c.MediaMin > MediaCaso || c.MediaMax < MediaCaso;
            segnalati[size_t(g)] += c.Giudizio != TGiudizio::Compatibile;
        }
    }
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

int main(int argc, char *argv[])
{
    QCoreApplication applicazione(argc, argv);
    if (argc > 3 && qstrcmp(argv[1], "--simula") == 0)
        return Simula(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc > 2 && qstrcmp(argv[1], "--tabella") == 0)
        return Tabella(QString::fromLocal8Bit(argv[2]), argc > 3 ? quint32(std::strtoul(argv[3], nullptr, 0)) : 1u);
    const int estrazioni = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int ripetizioni = argc > 2 ? std::atoi(argv[2]) : 3;
    const TEstrazioni storia = StoriaCasuale(estrazioni, QDate(2000, 1, 1));

    std::vector<double> tempi;
    std::vector<double> cpu;
    EsitoBacktest esito;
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
    for (qsizetype i = 0; i < esito.Confronti.size(); ++i) {
        const Confronto &c = esito.Confronti.at(i);
        const std::clock_t inizio = std::clock();
        EseguiBacktest(storia, {generatori[size_t(i)].get()});
        const double cpu = double(std::clock() - inizio) * 1000.0 / CLOCKS_PER_SEC;
        std::printf("  %-24s %7.0f ms CPU  mean %.4f  p %.3g  %s\n", qPrintable(c.Nome), cpu, c.Media,
                    c.PValoreCorretto, qPrintable(TestoGiudizio(c.Giudizio).section(QLatin1Char(':'), 0, 0)));
    }
    return 0;
}
