// SPDX-License-Identifier: GPL-3.0-or-later
// Times of the analyses on a large generated history (and on 5,000 draws):
// their logic, then their windows opened and painted. bench_analisi [draws]
#include "analysis/controllo.h"
#include "analysis/forme.h"
#include "analysis/ritardiambi.h"
#include "core/esporta.h"
#include "analysis/periodo.h"
#include "analysis/ritardi.h"
#include "analysis/storianumero.h"
#include "analysis/uniformita.h"
#include "app/strumenti/finestraambi.h"
#include "app/strumenti/finestraforme.h"
#include "app/strumenti/finestreanalisi.h"
#include "app/gestorestorico.h"
#include "history/caricacsv.h"
#include "history/logcaricamento.h"
#include "storiacasuale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

// Runs per measure: with five, the best is the first of the sorted times and the median is the
// third.
constexpr int Ripetizioni = 5;

// Six distinct numbers, a Jolly among the other 84 and a SuperStar of its
// own, three draws a week with contests numbered within each year.
TEstrazioni StoriaDelBanco(int quante)
{
    return StoriaCasuale(quante, {FormaStoria::Numeri::SuperStarLibera, FormaStoria::Calendario::TreASettimana,
                                  QDate(2015, 1, 3), 20250315});
}

// The history file of those draws, loaded by the program's own loader: the
// audit reads the loader's log.
std::shared_ptr<const LogCaricamento> LogDelCaricamento(const TEstrazioni &storia, TEstrazioni &caricate)
{
    // The temporary folder and the file in it are removed when this function returns. The loader
    // has read the file by then, so only its log and the draws in `caricate` are kept.
    QTemporaryDir cartella;
    const QString nome = cartella.filePath(QStringLiteral("DatiGransorte.csv"));
    const QByteArray testo = TestoStorico(storia);
    QFile file(nome);
    // On a failed open or a short write, the function returns an empty pointer and leaves
    // `caricate` as it was. For a non-empty history, main's size comparison then stops before the
    // missing log is ever read.
    if (!file.open(QIODevice::WriteOnly) || file.write(testo) != testo.size())
        return {};
    file.close();
    auto log = std::make_shared<LogCaricamento>();
    CaricaStorico(nome, caricate, *log, 2025);
    return log;
}

// Milliseconds of one measured job, as Cronometra fills them and Riga prints them.
struct Misura
{
    double minimo;
    double mediana;
    double cpu; // median of the thread's processor time: what other processes' load does not inflate
};

// Processor time of the calling thread only, in milliseconds: for example, 2 s and 500,000,000 ns
// give 2500.
double TempoCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Best and median of a few runs, in milliseconds; what a run returns is
// released after its clock stops, as a window keeps it.
template<typename Lavoro>
Misura Cronometra(Lavoro lavoro)
{
    std::array<double, Ripetizioni> tempi;
    std::array<double, Ripetizioni> cpu;
    for (int i = 0; i < Ripetizioni; ++i) {
        QElapsedTimer orologio;
        const double inizio = TempoCpu();
        orologio.start();
        // `risultato` lives until the end of the iteration, after both clocks are read, so freeing
        // what the job built is never timed.
        auto risultato = lavoro();
        tempi[i] = orologio.nsecsElapsed() / 1e6;
        cpu[i] = TempoCpu() - inizio;
        (void)risultato;
    }
    // Wall and processor times are sorted separately, so the median cpu need not come from the
    // same run as the median wall time.
    std::sort(tempi.begin(), tempi.end());
    std::sort(cpu.begin(), cpu.end());
    return {tempi.front(), tempi[Ripetizioni / 2], cpu[Ripetizioni / 2]};
}

void Riga(const char *nome, Misura m, double limite)
{
    // Only the median decides between "ok" and "OLTRE"; the minimum and cpu columns are printed
    // but not judged.
    std::printf("%-44s %8.1f %8.1f %8.1f %7.0f  %s\n", nome, m.minimo, m.mediana, m.cpu, limite,
                m.mediana < limite ? "ok" : "OLTRE");
}

void Misura1(const TEstrazioni &storia, const std::shared_ptr<const LogCaricamento> &log, double limite)
{
    // A view over the loaded draws, taken once without copying them, because the analysis
    // functions take spans.
    const std::span<const TEstrazione> tutte(storia.constData(), static_cast<size_t>(storia.size()));
    std::printf("\n%lld estrazioni (ms: tempo reale minimo e mediano, tempo di processore mediano)\n%-44s %8s %8s %8s %7s\n",
                static_cast<long long>(storia.size()), "analisi", "min", "mediana", "cpu", "limite");

    Riga("Periodo: tutto lo storico", Cronometra([&] { return Seleziona(storia, {}); }), limite);
    Riga("Periodo: ultime 1000", Cronometra([&] { return Seleziona(storia, {Periodo::Tipo::Ultime, 1000, {}, {}}); }),
         limite);
    // Dates of the draws at a quarter and at half of the history: with 1,000,000 draws, those at
    // index 250,000 and 500,000.
    const Periodo anni{Periodo::Tipo::Date, 0, storia.at(storia.size() / 4).Data, storia.at(storia.size() / 2).Data};
    Riga("Periodo: intervallo di date", Cronometra([&] { return Seleziona(storia, anni); }), limite);

    Riga("Ritardi e frequenze: numeri + tabella", Cronometra([&] {
             return TabellaRitardi(CalcolaRitardiFrequenze(tutte, Estratto::Numeri));
         }), limite);
    Riga("Ritardi e frequenze: Jolly + tabella", Cronometra([&] {
             return TabellaRitardi(CalcolaRitardiFrequenze(tutte, Estratto::Jolly));
         }), limite);
    Riga("Ritardi e frequenze: SuperStar + tabella", Cronometra([&] {
             return TabellaRitardi(CalcolaRitardiFrequenze(tutte, Estratto::Superstar));
         }), limite);
    Riga("Grafico frequenze (frequenze + banda)", Cronometra([&] {
             return CalcolaRitardiFrequenze(tutte, Estratto::Numeri).banda;
         }), limite);
    Riga("Test di uniformità: numeri, Jolly, SuperStar", Cronometra([&] {
             std::array<TestUniformita, 3> t;
             // Casts 0, 1 and 2 to Estratto, computing one frequency count and one test for each,
             // all inside the timed job.
             for (int i = 0; i < 3; ++i)
                 t[i] = CalcolaTestUniformita(CalcolaRitardiFrequenze(tutte, Estratto(i)));
             return t;
         }), limite);
    Riga("Storia di un numero (1) + tabella", Cronometra([&] {
             return TabellaStoriaNumero(CalcolaStoriaNumero(tutte, 1));
         }), limite);
    Riga("Controllo storico: lettura del log", Cronometra([&] { return LeggiLogCaricamento(*log); }), limite);
    // Read once, outside the clock, so that the next row times only the checks and their table.
    const RigheCaricamento righe = LeggiLogCaricamento(*log);
    Riga("Controllo storico: controlli + tabella", Cronometra([&] {
             return TabellaControllo(ControllaStorico(storia, righe));
         }), limite);
    Riga("Forme delle estrazioni: cinque forme + bande", Cronometra([&] { return CalcolaForme(tutte); }), limite);
    Riga("Ambi ritardatari: 4.005 ambi + tabella", Cronometra([&] {
             return TabellaRitardiAmbi(CalcolaRitardiAmbi(tutte));
         }), limite);
    // Built once beforehand, like storiaUno below, so that the export rows time only the CSV text.
    const Tabella ritardi = TabellaRitardi(CalcolaRitardiFrequenze(tutte, Estratto::Numeri));
    Riga("Esporta: CSV dei ritardi (90 righe)", Cronometra([&] { return Esporta::Csv(ritardi); }), limite);
    const Tabella storiaUno = TabellaStoriaNumero(CalcolaStoriaNumero(tutte, 1));
    // The number of rows in the history of a number grows with the draws, so it is printed to read
    // beside the next export time.
    std::printf("%-44s %10lld\n", "  (righe della storia del numero 1)", static_cast<long long>(storiaUno.righe.size()));
    Riga("Esporta: CSV della storia del numero 1", Cronometra([&] { return Esporta::Csv(storiaUno); }), limite);
}

// A window built, given the history, shown and painted: what the user waits
// for after choosing it from the menu.
template<typename Finestra>
void Apertura(const char *nome, const TEstrazioni &storia, const std::shared_ptr<const LogCaricamento> &log, double limite)
{
    Riga(nome, Cronometra([&] {
             // A fresh manager and window in every run, so no run reuses a window that an earlier
             // run already filled.
             auto storico = std::make_unique<GestoreStorico>();
             storico->Imposta(storia, log);
             auto finestra = std::make_unique<Finestra>(storico.get(), nullptr, nullptr);
             finestra->RileggiStorico();
             finestra->show();
             // Lets the events queued by show() run before repaint() paints synchronously.
             QApplication::processEvents();
             finestra->repaint();
             // Returned so that Cronometra destroys them after its clocks stop. A pair destroys
             // its second member first, so the window goes before the GestoreStorico whose pointer
             // it holds.
             return std::pair(std::move(storico), std::move(finestra));
         }), limite);
}

void MisuraFinestre(const TEstrazioni &storia, const std::shared_ptr<const LogCaricamento> &log, double limite)
{
    std::printf("%-44s\n", "apertura delle finestre");
    Apertura<FinestraRitardi>("Ritardi e frequenze", storia, log, limite);
    Apertura<FinestraGrafico>("Grafico frequenze", storia, log, limite);
    Apertura<FinestraUniformita>("Test di uniformità", storia, log, limite);
    Apertura<FinestraStoriaNumero>("Storia di un numero", storia, log, limite);
    Apertura<FinestraControllo>("Controllo storico", storia, log, limite);
    Apertura<FinestraForme>("Forme delle estrazioni", storia, log, limite);
    Apertura<FinestraAmbi>("Ambi ritardatari", storia, log, limite);
}

} // namespace

int main(int argc, char *argv[])
{
    // Without a display the windows are drawn offscreen; a platform already set in the environment
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows remember their sizes: in a folder of the benchmark's own.
    QTemporaryDir impostazioni;
    // Sends user-scope native settings to the temporary folder, which is removed when main
    // returns.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, impostazioni.path());
    // With no argument the history has a million draws; zero, negative or non-numeric arguments
    // (atoi gives 0) become 1.
    const int quante = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1'000'000;
    // The 5,000-draw history always runs first; an argument of 5000 measures the same size twice.
    for (int dimensione : {5'000, quante}) {
        QElapsedTimer orologio;
        orologio.start();
        const TEstrazioni generate = StoriaDelBanco(dimensione);
        TEstrazioni storia;
        const std::shared_ptr<const LogCaricamento> log = LogDelCaricamento(generate, storia);
        std::printf("\n%d estrazioni generate, scritte e caricate in %.0f ms\n", dimensione, orologio.nsecsElapsed() / 1e6);
        // If the loader returns a different number of draws, the run ends with exit status 1
        // before any timing.
        if (storia.size() != generate.size()) {
            std::printf("caricamento non riuscito\n");
            return 1;
        }
        // Limits are 10 and 100 ms for the analyses, and 100 and 300 ms for the windows. Any size
        // up to 5,000, including a smaller argument, gets the tighter pair.
        Misura1(storia, log, dimensione <= 5'000 ? 10 : 100);
        MisuraFinestre(storia, log, dimensione <= 5'000 ? 100 : 300);
    }
    return 0;
}
