// SPDX-License-Identifier: GPL-3.0-or-later
// Times of the statistics on a large history: each report's logic, then the
// fill and echo of the largest list (the pairs) as the window does them.
#include "app/principale/listbox.h"
#include "app/principale/memorighe.h"
#include "stats/ambi.h"
#include "stats/frequenze.h"
#include "storiacasuale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Estrazioni = 1'000'000;
constexpr int Ripetizioni = 5;

struct Misura
{
    double minimo;
    double mediana;
};

// Best and median of a few runs, in milliseconds. The lines a run returns are
// released after its clock stops: the window keeps them in its list.
Misura Cronometra(const std::function<QStringList()> &lavoro, qsizetype *righe = nullptr)
{
    std::array<double, Ripetizioni> tempi;
    for (double &t : tempi) {
        QElapsedTimer orologio;
        orologio.start();
        const QStringList risultato = lavoro();
        t = orologio.nsecsElapsed() / 1e6;
        if (righe)
            *righe = risultato.size();
    }
    std::sort(tempi.begin(), tempi.end());
    return {tempi.front(), tempi[Ripetizioni / 2]};
}

// A limit of 0 marks a figure given for information.
void Riga(const char *nome, qsizetype righe, Misura m, double limite)
{
    std::printf("%-34s %9lld %10.1f %10.1f", nome, static_cast<long long>(righe), m.minimo, m.mediana);
    if (limite > 0)
        std::printf(" %8.0f  %s\n", limite, m.mediana < limite ? "ok" : "OLTRE");
    else
        std::printf(" %8s\n", "-");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QElapsedTimer orologio;
    orologio.start();
    const TEstrazioni storia = StoriaCasuale(Estrazioni, QDate(2015, 1, 1));
    std::printf("%d estrazioni generate in %.0f ms\n\n", Estrazioni, orologio.nsecsElapsed() / 1e6);
    std::printf("%-34s %9s %10s %10s %8s\n", "report", "righe", "min ms", "mediana ms", "limite");

    const auto report = [&](const char *nome, const std::function<QStringList()> &calcolo) {
        qsizetype righe = 0;
        const Misura misura = Cronometra(calcolo, &righe);
        Riga(nome, righe, misura, 200);
    };
    report("Numeri più frequenti", [&] { return Statistiche::NumeriPiuFrequenti(storia); });
    report("Numeri meno frequenti", [&] { return Statistiche::NumeriMenoFrequenti(storia); });
    report("Mai estratti", [&] { return Statistiche::MaiEstratti(storia); });
    report("num + frequenti x posiz.", [&] { return Statistiche::FrequentiPerPosizione(storia); });
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    report("Media numerica ", [&] { return Statistiche::MediaNumerica(storia, italiano).righe; });
    // The window keeps the sums and formats a line only when it is shown.
    qsizetype righeDifferite = 0;
    const Misura differite = Cronometra([&] {
        righeDifferite = Statistiche::MediaNumericaDifferita(storia, italiano).righe->Conta();
        return QStringList();
    });
    Riga("Media numerica  (come la finestra)", righeDifferite, differite, 200);
    report("Ambi frequenti", [&] { return Statistiche::AmbiFrequenti(storia); });

    // The pair list as the window fills and echoes it, on visible controls.
    const QStringList coppie = Statistiche::AmbiFrequenti(storia);
    QWidget finestra;
    finestra.resize(400, 300);
    auto *lista = new TListBox(15, &finestra);
    lista->setGeometry(0, 0, 184, 112);
    auto *memo = new MemoRighe(&finestra);
    memo->setGeometry(0, 150, 380, 77);
    finestra.show();
    QApplication::processEvents();

    const auto riempiEdEco = [&](const QStringList &righe) {
        lista->ImpostaRighe(righe);
        // The echo hands the list's own lines to the memo, as the window does.
        memo->ImpostaRighe(lista->Sorgente(), lista->count() > 0);
        return QStringList();
    };
    Riga("riempimento ed eco di ListBox6", coppie.size(), Cronometra([&] { return riempiEdEco(coppie); }), 100);
    const Misura conDisegno = Cronometra([&] {
        riempiEdEco(coppie);
        QApplication::processEvents();
        return QStringList();
    });
    Riga("  con il disegno che segue", coppie.size(), conDisegno, 100);

    // For information only: the averages give one line per draw. One run.
    const QStringList medie = Statistiche::MediaNumerica(storia, italiano).righe;
    QElapsedTimer unaVolta;
    unaVolta.start();
    riempiEdEco(medie);
    const double tempoMedie = unaVolta.nsecsElapsed() / 1e6;
    Riga("riempimento ed eco di ListBox5", medie.size(), {tempoMedie, tempoMedie}, 0);
    return 0;
}
