// SPDX-License-Identifier: GPL-3.0-or-later
// Reduced systems against the best covering designs published (La Jolla
// Covering Repository, k = 6), lotto designs against the plain greedy
// cover, and the time of the proof, the odds and an integral system.
//
//   bench_sistemi [tempo_ms] [variante] [tetto_ms]   the whole table, the work of
//                       tempo_ms, the time cap tetto_ms (tempo_ms by default)
//   bench_sistemi --riga V T M [tempo_ms] [variante] [tetto_ms]
//   bench_sistemi --varianti [tempo_ms] [da] [a] [tetto_ms]
//                       the covering designs' sizes, variant by variant: the
//                       work of tempo_ms, the time cap tetto_ms (tempo_ms by
//                       default; longer on a busy machine, so that the cap
//                       cuts nothing and the sizes are the quiet machine's)
//   bench_sistemi --quote                    the timings below the tables only
#include "sistemi/sistemi.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace Sistemi;

namespace {

double CpuSecondi()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The load averages of the last 1, 5 and 15 minutes.
QString Carico()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readLine()).section(u' ', 0, 2);
}

struct Riga
{
    int v, t, m;
    qint64 record;
};

Parametri Ridotto(int v, int t, int m, qint64 tempoMs, quint32 variante)
{
    Parametri p;
    for (int i = 1; i <= v; ++i)
        p.numeri.append(i);
    p.tipo = Tipo::Ridotto;
    p.garantiti = t;
    p.su = m;
    p.tempoMs = tempoMs;
    p.variante = variante;
    return p;
}

struct Costruito
{
    Sistema sistema;
    double pareteSecondi;
    double cpuSecondi;
};

// The row's system with the work of tempoMs, under the time cap tettoMs.
Costruito Costruisci(const Riga &r, qint64 tempoMs, quint32 variante, qint64 tettoMs)
{
    QElapsedTimer orologio;
    orologio.start();
    const double cpu = CpuSecondi();
    Parametri p = Ridotto(r.v, r.t, r.m, tettoMs, variante);
    p.lavoro = LavoroRicerca(tempoMs);
    auto esito = CostruisciSistema(p);
    return {std::move(esito).Valore(), orologio.elapsed() / 1000.0, CpuSecondi() - cpu};
}

// The size found, for the summary of the covering designs; a star marks a
// search the time allowed cut short.
qint64 Misura(const Riga &r, qint64 tempoMs, quint32 variante, qint64 tettoMs)
{
    const Costruito costruito = Costruisci(r, tempoMs, variante, tettoMs);
    const Sistema &s = costruito.sistema;
    // Lotto designs have no published record to compare with.
    const QString record = r.record ? QString::number(r.record) : QString();
    const QString rapporto = r.record ? QString::number(double(s.colonne.size()) / r.record, 'f', 3) : QString();
    std::printf("| %d | %d se %d | %lld | %lld | %lld%s | %s | %s | %.1f / %.1f s | %s | %s |\n", r.v, r.t, r.m,
                qlonglong(s.limiteInferiore), qlonglong(s.greedy), qlonglong(s.colonne.size()),
                s.fermataPerTempo ? "*" : "",
                qPrintable(record), qPrintable(rapporto),
                costruito.pareteSecondi, costruito.cpuSecondi, s.Garantito() ? "sì" : "NO",
                qPrintable(Carico().section(u' ', 0, 0)));
    std::fflush(stdout);
    return s.colonne.size();
}


// Every covering design in every variant: the sizes, which do not depend on
// the machine's load, and the wall and CPU time of each row.
void Varianti(const QList<Riga> &coperture, qint64 tempoMs, quint32 da, quint32 a, qint64 tettoMs)
{
    std::printf("carico medio all'inizio: %s\n\n| v | garanzia | record |", qPrintable(Carico()));
    for (quint32 v = da; v <= a; ++v)
        std::printf(" %u |", v);
    std::printf(" peggiore / record | tempo medio (parete / CPU) |\n|---|---|---|");
    for (quint32 v = da; v <= a; ++v)
        std::printf("---|");
    std::printf("---|---|\n");
    std::vector<double> logaritmi(a - da + 1, 0.0);
    int fuori = 0;
    for (const Riga &r : coperture) {
        std::printf("| %d | %d se %d | %lld |", r.v, r.t, r.m, qlonglong(r.record));
        qint64 peggiore = 0;
        double parete = 0;
        double cpu = 0;
        for (quint32 v = da; v <= a; ++v) {
            const Costruito costruito = Costruisci(r, tempoMs, v, tettoMs);
            const Sistema &s = costruito.sistema;
            parete += costruito.pareteSecondi;
            cpu += costruito.cpuSecondi;
            const qint64 n = s.colonne.size();
            peggiore = std::max(peggiore, n);
            logaritmi[v - da] += std::log(double(n) / double(r.record));
            std::printf(" %lld%s%s |", qlonglong(n), s.fermataPerTempo ? "*" : "", s.Garantito() ? "" : " NO");
            std::fflush(stdout);
        }
        const double rapporto = double(peggiore) / double(r.record);
        fuori += rapporto > 1.03;
        const double quante = double(a - da + 1);
        std::printf(" %.3f | %.1f / %.1f s |\n", rapporto, parete / quante, cpu / quante);
    }
    std::printf("\nmedia geometrica di trovato / record per variante:");
    double peggiore = 0;
    for (quint32 v = da; v <= a; ++v) {
        const double media = std::exp(logaritmi[v - da] / double(coperture.size()));
        peggiore = std::max(peggiore, media);
        std::printf(" %u: %.4f", v, media);
    }
    std::printf("\nla peggiore: %.4f; righe oltre il 3%% del record in qualche variante: %d di %d\n", peggiore, fuori,
                int(coperture.size()));
    std::printf("carico medio alla fine: %s\n", qPrintable(Carico()));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() >= 5 && a[1] == u"--riga") {
        const qint64 tempoMs = a.value(5, QStringLiteral("10000")).toLongLong();
        Misura({a[2].toInt(), a[3].toInt(), a[4].toInt(), 0}, tempoMs, a.value(6, QStringLiteral("1")).toUInt(),
               a.value(7, QString::number(tempoMs)).toLongLong());
        return 0;
    }
    const QList<Riga> coperture = {{11, 5, 5, 100}, {12, 5, 5, 132}, {13, 5, 5, 245}, {14, 4, 4, 80},
                                   {14, 5, 5, 371}, {15, 4, 4, 117}, {15, 5, 5, 578}, {16, 4, 4, 152},
                                   {16, 5, 5, 808}, {17, 4, 4, 188}, {20, 3, 3, 71},  {22, 3, 3, 77},
                                   {31, 2, 2, 31}};
    if (a.value(1) == u"--varianti") {
        const qint64 tempoMs = a.value(2, QStringLiteral("10000")).toLongLong();
        Varianti(coperture, tempoMs, a.value(3, QStringLiteral("1")).toUInt(), a.value(4, QStringLiteral("10")).toUInt(),
                 a.value(5, QString::number(tempoMs)).toLongLong());
        return 0;
    }
    const bool soloQuote = a.value(1) == u"--quote";
    const qint64 tempoMs = a.value(1, QStringLiteral("10000")).toLongLong();
    const quint32 variante = a.value(2, QStringLiteral("1")).toUInt();
    const qint64 tettoMs = a.value(3, QString::number(tempoMs)).toLongLong();

    std::printf("carico medio all'inizio: %s\n", qPrintable(Carico()));
    const char *intestazione = "| v | garanzia | limite inferiore | prima copertura | trovato | record | trovato / record | tempo (parete / CPU) | verificato | carico |\n"
                               "|---|---|---|---|---|---|---|---|---|---|\n";
    if (!soloQuote) {
        std::printf("%s", intestazione);
        double logaritmi = 0;
        int entroDieci = 0;
        for (const Riga &r : coperture) {
            const double rapporto = double(Misura(r, tempoMs, variante, tettoMs)) / double(r.record);
            logaritmi += std::log(rapporto);
            entroDieci += rapporto <= 1.10;
        }
        std::printf("\nmedia geometrica di trovato / record: %.3f; entro il 10%% del record: %d righe di %d\n\n",
                    std::exp(logaritmi / double(coperture.size())), entroDieci, int(coperture.size()));
        std::printf("%s", intestazione);
    }
    const QList<Riga> lotto = {{10, 3, 6, 0}, {15, 3, 6, 0}, {20, 3, 6, 0}, {30, 3, 6, 0},
                               {10, 4, 6, 0}, {15, 4, 6, 0}, {20, 4, 6, 0}, {12, 5, 6, 0}, {15, 5, 6, 0}};
    for (const Riga &r : lotto)
        if (!soloQuote)
            Misura(r, tempoMs, variante, tettoMs);

    // The proof on 30 numbers, the odds of 1,000 columns on 30 numbers, an integral of 100,000 columns or so.
    QList<Sestina> colonne;
    quint64 stato = 1;
    while (colonne.size() < 1000) {
        Sestina c{};
        QList<qint32> presi;
        while (presi.size() < 6) {
            stato = stato * 6364136223846793005ull + 1442695040888963407ull;
            const qint32 x = qint32(stato >> 33) % 30 + 1;
            if (!presi.contains(x))
                presi.append(x);
        }
        std::sort(presi.begin(), presi.end());
        std::copy(presi.begin(), presi.end(), c.begin());
        colonne.append(c);
    }
    QList<qint32> trenta;
    for (int i = 1; i <= 30; ++i)
        trenta.append(i);
    QElapsedTimer orologio;
    double cpu = CpuSecondi();
    orologio.start();
    const ProvaGaranzia prova = VerificaGaranzia(colonne, trenta, 4, 6);
    std::printf("\nprova 4 se 6 su 30 numeri (1.000 colonne, %lld combinazioni): %lld ms (CPU %.0f ms)\n",
                qlonglong(prova.casi), qlonglong(orologio.elapsed()), (CpuSecondi() - cpu) * 1000);
    cpu = CpuSecondi();
    orologio.restart();
    const Probabilita p = ProbabilitaColonne(colonne, QList<qint32>(colonne.size(), 17));
    std::printf("probabilità esatte, 30 numeri e 1.000 colonne: %lld ms (CPU %.0f ms), calcolate %d\n",
                qlonglong(orologio.elapsed()), (CpuSecondi() - cpu) * 1000, int(p.calcolate));
    Parametri vicino;
    for (int i = 1; i <= 28; ++i)
        vicino.numeri.append(i * 3);
    vicino.fissi = {89};
    cpu = CpuSecondi();
    orologio.restart();
    const auto esitoVicino = CostruisciSistema(vicino);
    const Tabella tabellaVicino = TabellaColonne(*esitoVicino);
    std::printf("integrale di 28 numeri e un fisso (%lld colonne) sviluppato, verificato, con probabilità e tabella: %lld ms (CPU %.0f ms)\n",
                qlonglong(esitoVicino->colonne.size()), qlonglong(orologio.elapsed()), (CpuSecondi() - cpu) * 1000);
    Parametri integrale;
    for (int i = 1; i <= 22; ++i)
        integrale.numeri.append(i * 4);
    cpu = CpuSecondi();
    orologio.restart();
    const auto esito = CostruisciSistema(integrale);
    const Sistema &s = *esito;
    const Tabella tabella = TabellaColonne(s);
    std::printf("integrale di 22 numeri (%lld colonne) sviluppato, verificato, con probabilità e tabella: %lld ms (CPU %.0f ms)\n",
                qlonglong(s.colonne.size()), qlonglong(orologio.elapsed()), (CpuSecondi() - cpu) * 1000);
    Parametri filtrato = integrale;
    filtrato.filtri.somma = std::pair(150, 350);
    cpu = CpuSecondi();
    orologio.restart();
    const auto esitoFiltrato = CostruisciSistema(filtrato);
    std::printf("lo stesso con la somma 150-350 (%lld colonne, probabilità enumerate): %lld ms (CPU %.0f ms)\n",
                qlonglong(esitoFiltrato->colonne.size()), qlonglong(orologio.elapsed()),
                (CpuSecondi() - cpu) * 1000);
    // The most numbers the odds enumerate: 5 fixed and 58 more, 58 columns on 63 numbers.
    Parametri largo;
    for (int i = 6; i <= 63; ++i)
        largo.numeri.append(i);
    largo.fissi = {1, 2, 3, 4, 5};
    largo.filtri.somma = std::pair(21, 525);
    cpu = CpuSecondi();
    orologio.restart();
    const auto esitoLargo = CostruisciSistema(largo);
    std::printf("5 fissi e 58 numeri con una condizione (%lld colonne su 63 numeri, probabilità enumerate): %lld ms (CPU %.0f ms)\n",
                qlonglong(esitoLargo->colonne.size()), qlonglong(orologio.elapsed()), (CpuSecondi() - cpu) * 1000);
    std::printf("carico medio alla fine: %s\n", qPrintable(Carico()));
    return 0;
}
