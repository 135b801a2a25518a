// SPDX-License-Identifier: GPL-3.0-or-later
// Every button of the window on a large history, through the window: from
// the press to the repaint that follows, as the user waits for it. Also the
// start-up: window shown, loader's log visible, peak memory.
//
//   bench_finestra [draws=1000000] [repeats=3]
#include "comune.h"

#include "app/principale/listbox.h"
#include "app/principale/memorighe.h"
#include "app/principale/principale.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

// One press to time: the object name of the tab page to show, the object name of the button or
// list to act on, and the label printed.
struct Azione
{
    const char *scheda;
    const char *controllo;
    const char *nome;
};

// Printing ("STAMPA") needs a printer and is left out.
const Azione Azioni[] = {
    {"TabSheet3", "Button3", "Numeri più frequenti"},
    {"TabSheet3", "Button4", "Numeri meno frequenti"},
    {"TabSheet3", "Button5", "Mai estratti"},
    {"TabSheet3", "Button6", "num + frequenti x posiz."},
    {"TabSheet3", "Button7", "Media numerica"},
    {"TabSheet3", "ListBox5", "click on a line of ListBox5"},
    {"TabSheet3", "Button8", "Ambi frequenti"},
    {"TabSheet3", "ButtonSimula", "Simula (strategy 1)"},
    {"TabSheet3", "Button10", "INVERTI"},
    {"TabSheet3", "Button11", "SoS EXCEL"},
    {"TabSheet3", "Button9", "WEB"},
    {"TabSheet2", "btnGenera", "Genera Numeri"},
    {"TabSheet2", "Button1", "CANCELLA"},
    {"TabSheet4", "ButtonAggiorna", "AGGIORNA LA NUOVA ESTRAZIONE"},
    {"TabSheet5", "ButtonInvia", "invia DOMANDA AI (no key)"},
    {"TabSheet6", "BtnIrr", "IRRAZIONALE"},
    {"TabSheet6", "Button12", "IRRAZIONALE CON GRAFICO"},
};

// CPU time of the window's thread: on a machine shared with other work the
// wall clock also counts the time spent waiting for a core.
double CpuMs()
{
    // Seconds times 1000 plus nanoseconds over a million, for the calling thread only.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One pass over pending events; times read after it include whatever that pass ran.
void AttendiMemo()
{
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication applicazione(argc, argv);
    // Defaults are a million draws and three presses each, so the median is the second of three
    // sorted times.
    const int estrazioni = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int ripetizioni = argc > 2 ? std::atoi(argv[2]) : 3;

    QTemporaryDir cartella;
    QDir::setCurrent(cartella.path());
    ScriviStorico(QStringLiteral("DatiGransorte.csv"), estrazioni);
    // Both keys are emptied before the window exists, so the AI button is timed with no key.
    qputenv("GRANSORTE_API_KEY", "");
    qputenv("OPENAI_API_KEY", "");

    DialoghiMuti dialoghi;
    QElapsedTimer orologio;
    orologio.start();
    const double cpuInizio = CpuMs();
    // The clocks start before the window is built, so `mostrata` covers construction, show, a
    // synchronous repaint and one event pass.
    T_PRINCIPALE finestra(&dialoghi);
    finestra.show();
    finestra.repaint();
    QCoreApplication::processEvents();
    const double mostrata = orologio.nsecsElapsed() / 1e6;
    const double cpuMostrata = CpuMs() - cpuInizio;
    // The whole log is in the memo once the window shows.
    auto *schede = finestra.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    // TabSheet3 is shown and painted before MemoLog is checked, so `logVisibile` includes that
    // paint.
    schede->setCurrentWidget(finestra.findChild<QWidget *>(QStringLiteral("TabSheet3")));
    finestra.repaint();
    // If MemoLog is still empty here, the printed time is marked "(empty!)".
    const bool logPresente = !finestra.findChild<MemoRighe *>(QStringLiteral("MemoLog"))->isEmpty();
    const double logVisibile = orologio.nsecsElapsed() / 1e6;
    AttendiMemo();
    const double logCompleto = orologio.nsecsElapsed() / 1e6;
    const double cpuLogCompleto = CpuMs() - cpuInizio;
    const long piccoAvvio = PiccoMemoriaKiB();

    const char *date[] = {"Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9", "Edit10", "Edit11"};
    // The date field and the nine number fields, Edit3 to Edit11 filled with 1 to 9, are set once
    // before the presses, so every repeat finds the same input.
    finestra.findChild<QLineEdit *>(QStringLiteral("EditData"))->setText(QStringLiteral("15/03/2025"));
    for (int i = 0; i < 9; ++i)
        finestra.findChild<QLineEdit *>(QString::fromLatin1(date[i]))->setText(QString::number(i + 1));

    std::printf("draws %d, median of %d presses, ms from the press to the repaint (wall clock, and CPU of the window's thread)\n",
                estrazioni, ripetizioni);
    std::printf("  window shown                 %9.1f ms after start   cpu %7.1f\n", mostrata, cpuMostrata);
    std::printf("  loader's log visible         %9.1f ms after start%s\n", logVisibile,
                logPresente ? "" : " (empty!)");
    std::printf("  loader's log complete        %9.1f ms after start   cpu %7.1f\n", logCompleto, cpuLogCompleto);
    std::printf("  peak memory of start-up      %9.1f MiB\n", piccoAvvio / 1024.0);
    for (const Azione &azione : Azioni) {
        // The tab is shown and painted and its events are run before the clock starts, so
        // switching tabs is not part of the timed press.
        schede->setCurrentWidget(finestra.findChild<QWidget *>(QString::fromLatin1(azione.scheda)));
        finestra.repaint();
        QCoreApplication::processEvents();
        QList<double> premuta, piena, cpu, salvata;
        for (int r = 0; r < ripetizioni; ++r) {
            QElapsedTimer t;
            t.start();
            const double c0 = CpuMs();
            // findChild with TListBox returns null for a button's name. A list instead gets row 0
            // selected and its Click signal emitted.
            if (auto *lista = finestra.findChild<TListBox *>(QString::fromLatin1(azione.controllo))) {
                lista->setCurrentRow(0);
                emit lista->Click();
            } else {
                finestra.findChild<QPushButton *>(QString::fromLatin1(azione.controllo))->click();
            }
            finestra.repaint();
            // The press time stops after the synchronous repaint that follows the click.
            premuta.append(t.nsecsElapsed() / 1e6);
            cpu.append(CpuMs() - c0);
            // A save on its worker thread: the next press waits for its end.
            while (finestra.AggiornaInCorso())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            salvata.append(t.nsecsElapsed() / 1e6);
            AttendiMemo();
            piena.append(t.nsecsElapsed() / 1e6);
        }
        std::sort(premuta.begin(), premuta.end());
        std::sort(piena.begin(), piena.end());
        std::sort(cpu.begin(), cpu.end());
        std::sort(salvata.begin(), salvata.end());
        // Each list is sorted on its own, so the medians may come from different repeats; with
        // three repeats each is at index 1.
        const double tempo = premuta.at(premuta.size() / 2);
        const double memo = piena.at(piena.size() / 2);
        std::printf("  %-30s %9.1f ms   cpu %7.1f", azione.nome, tempo, cpu.at(cpu.size() / 2));
        // Notes appear only when the worker's end, or the settled time, comes more than 50 ms
        // after the median press.
        if (salvata.at(salvata.size() / 2) > tempo + 50)
            std::printf("   (saved by its worker after %.0f ms)", salvata.at(salvata.size() / 2));
        if (memo > tempo + 50)
            std::printf("   (settled after %.0f ms)", memo);
        // The peak so far tells which press raised it.
        std::printf("   peak %6.1f MiB\n", PiccoMemoriaKiB() / 1024.0);
    }
    std::printf("  peak memory at the end       %9.1f MiB\n", PiccoMemoriaKiB() / 1024.0);
    return 0;
}
