// SPDX-License-Identifier: GPL-3.0-or-later
// The analyses on small histories written out by hand, without any widget.
// Expected figures come from the fixtures by hand or, for the distributions,
// from an independent 40-digit computation (noted beside each value).
#include "analysis/controllo.h"
#include "core/esporta.h"
#include "generation/simulatore.h"
#include "stats/frequenze.h"
#include "analysis/periodo.h"
#include "analysis/probabilita.h"
#include "analysis/ritardi.h"
#include "analysis/storianumero.h"
#include "analysis/uniformita.h"
#include "history/caricacsv.h"
#include "history/logcaricamento.h"

#include "common/cartellatemporanea.h"
#include "common/storicoprova.h"

#include <QtTest>

#include <cmath>
#include <random>

// The table type must be registered to be a data-table column in tabellaReport_data.
Q_DECLARE_METATYPE(Tabella)

namespace {

using Numeri = std::array<qint32, 6>;

// A non-owning view over the whole list. The list must outlive the span, which is why callers keep
// a named local rather than a temporary.
std::span<const TEstrazione> Tutte(const TEstrazioni &storia)
{
    return {storia.constData(), static_cast<size_t>(storia.size())};
}

// r rounds of the 15 draws that hold every number once, then d draws of 1..6:
// numbers 1..6 are drawn r + d times, the others r times.
TEstrazioni Cicli(int r, int d)
{
    TEstrazioni storia;
    // In each round, draw i holds 6i+1 to 6i+6, so i from 0 to 14 covers 1 to 90 exactly once, and
    // each number gains 1 per round.
    for (int giro = 0; giro < r; ++giro)
        for (int i = 0; i < 15; ++i)
            storia.append(Estrazione({6 * i + 1, 6 * i + 2, 6 * i + 3, 6 * i + 4, 6 * i + 5, 6 * i + 6}));
    for (int i = 0; i < d; ++i)
        storia.append(Estrazione({1, 2, 3, 4, 5, 6}));
    return storia;
}

// r rounds of Jolly (or SuperStar) 1..90, then d more draws with 1.
TEstrazioni CicliSingolo(Estratto estratto, int r, int d)
{
    TEstrazioni storia;
    // The first 90r draws cycle the chosen extra through 1 to 90; the d draws after them all give
    // it 1. The other extra is pinned to 7 or 8 and the six numbers are always 1 to 6, so only the
    // chosen extra varies.
    for (int i = 0; i < 90 * r + d; ++i) {
        // For example r = 2, d = 10: draws 0 to 179 give 1 to 90 twice, and draws 180 to 189 give
        // 1. So 1 appears 12 times and every other number 2 times.
        const qint32 n = i < 90 * r ? i % 90 + 1 : 1;
        storia.append(Estrazione({1, 2, 3, 4, 5, 6}, estratto == Estratto::Jolly ? n : 7,
                                 estratto == Estratto::Superstar ? n : 8));
    }
    return storia;
}

// The history file of the audit after its header, line by line as an editor numbers them.
const char *const FileControllo =
    // 1: the header
    "01/03/2025;1;2;3;4;5;6;7;8;1\r\n"                     // 2
    "03/03/2025;1;2;3;4;5;6;7;8\r\n"                       // 3 nine fields
    "\r\n"                                                 // 4 blank
    "31/02/2025;1;2;3;4;5;6;7;8;2\r\n"                     // 5 no such day
    "04/03/2025;1;2;3;4;5;6;7;8;0\r\n"                     // 6 contest 0
    "04/03/2025;10;20;30;40;50;60;70;80;2\r\n"             // 7
    "02/03/2025;11;12;13;14;15;16;17;18;3\r\n"             // 8 before line 7's date
    "04/03/2025;21;22;23;24;25;26;27;28;5\r\n"             // 9 line 7's date; no contest 4
    "06/03/2025;31;32;33;34;35;95;36;0;5\r\n"              // 10 95; SuperStar 0 (not recorded); contest 5 again
    "07/03/2025;41;42;41;44;45;46;44;9;6\r\n"              // 11 41 twice; Jolly among the six
    "08/03/2025;51;52;53;54;55;56;57;58;7\r\n";            // 12

} // namespace

// Registered for the data columns of the uniformity and period tests.
Q_DECLARE_METATYPE(TEstrazione)
Q_DECLARE_METATYPE(Periodo)

class TestAnalisi : public QObject
{
    Q_OBJECT

private slots:
    // Each "_data" slot fills the row table that the slot of the same name then runs once per row.
    void corrispondenze_data();
    void corrispondenze();
    void pValore_data();
    void pValore();
    void banda_data();
    void banda();

    void ritardi_data();
    void ritardi();
    void ritardiRiepilogo();
    void ritardiValoriFuoriIntervallo();
    void ritardiStoriaVuota();

    void uniformita_data();
    void uniformita();
    void uniformitaFrase();

    void uniformitaLettura_data();
    void uniformitaLettura();

    void storiaNumero();
    void ritardoMassimoUnico();
    void jollySuperstarNonRegistrati();
    void analisiInOrdineDiData();

    void periodo_data();
    void periodo();
    void periodoDateFuoriOrdine();

    void logCaricamento();
    void controllo();
    void controlloGiorniEMesi();
    void controlloSenzaRighe();

    void csv();
    void scriviFile();
    void scriviFileImpossibile_data();
    void scriviFileImpossibile();
    void tabellaReport_data();
    void tabellaReport();
};

void TestAnalisi::corrispondenze_data()
{
    // k outside 0 to 6 is included to check that impossible match counts give exactly 0.
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("attesa");
    // C(6,k)·C(84,6−k) / 622,614,630
    QTest::newRow("0") << 0 << 406481544.0 / 622614630.0;
    QTest::newRow("1") << 1 << 6.0 * 30872016.0 / 622614630.0;
    QTest::newRow("2") << 2 << 15.0 * 1929501.0 / 622614630.0;
    QTest::newRow("3") << 3 << 20.0 * 95284.0 / 622614630.0;
    QTest::newRow("4") << 4 << 15.0 * 3486.0 / 622614630.0;
    QTest::newRow("5") << 5 << 6.0 * 84.0 / 622614630.0;
    QTest::newRow("6") << 6 << 1.0 / 622614630.0;
    QTest::newRow("7") << 7 << 0.0;
    QTest::newRow("-1") << -1 << 0.0;
}

void TestAnalisi::corrispondenze()
{
    QFETCH(int, k);
    QFETCH(double, attesa);
    // The tolerance is relative to the expected value. For the zero rows, max(…, 1e-300) leaves a
    // bound of 1e-300, so the result must be 0. On failure the message prints the value to 17
    // digits.
    QVERIFY2(std::abs(Probabilita::ProbabilitaCorrispondenze(k) - attesa) <= 1e-12 * std::max(attesa, 1e-300),
             qPrintable(QString::number(Probabilita::ProbabilitaCorrispondenze(k), 'g', 17)));
    // On every row the seven probabilities for k from 0 to 6 must sum to 1 within 1e-12.
    double somma = 0;
    for (int j = 0; j <= 6; ++j)
        somma += Probabilita::ProbabilitaCorrispondenze(j);
    QCOMPARE_LE(std::abs(somma - 1.0), 1e-12);
}

void TestAnalisi::pValore_data()
{
    QTest::addColumn<double>("statistica");
    QTest::addColumn<int>("gradi");
    QTest::addColumn<double>("attesa");
    // With 2 degrees of freedom, the chi-square upper tail is e^(−x/2), so x = 2 gives e^−1
    // exactly.
    QTest::newRow("df 2: e^-1") << 2.0 << 2 << std::exp(-1.0);
    QTest::newRow("78, df 89") << 78.0 << 89 << 0.79120344605020778908;
    QTest::newRow("89, df 89") << 89.0 << 89 << 0.48006297779218125019;
    QTest::newRow("120, df 89") << 120.0 << 89 << 0.015906674643860107897;
    // A statistic of 0 leaves the whole distribution above it, so p = 1.
    QTest::newRow("0 gives 1") << 0.0 << 89 << 1.0;
}

void TestAnalisi::pValore()
{
    QFETCH(double, statistica);
    QFETCH(int, gradi);
    QFETCH(double, attesa);
    // An absolute tolerance of 1e-9, tight enough for the tabulated tail values.
    QCOMPARE_LE(std::abs(Probabilita::PValoreChiQuadro(statistica, gradi) - attesa), 1e-9);
}

void TestAnalisi::banda_data()
{
    QTest::addColumn<qint64>("prove");
    QTest::addColumn<double>("p");
    QTest::addColumn<qint64>("minimo");
    QTest::addColumn<qint64>("massimo");
    QTest::addColumn<double>("copertura");
    // From the exact binomial: the smallest k whose cdf reaches 2.5% and 97.5%.
    // n = 15, p = 1/15: cdf(0) = (14/15)^15 = 0.3553, cdf(2) = 0.9259, cdf(3) = 0.9851.
    QTest::newRow("15, 1/15") << qint64(15) << 1.0 / 15 << qint64(0) << qint64(3) << 0.9851335877018743;
    QTest::newRow("150, 1/15") << qint64(150) << 1.0 / 15 << qint64(4) << qint64(16) << 0.9686375307929797;
    QTest::newRow("1872, 1/15") << qint64(1872) << 1.0 / 15 << qint64(104) << qint64(146) << 0.9538622658595538;
    QTest::newRow("90, 1/90") << qint64(90) << 1.0 / 90 << qint64(0) << qint64(3) << 0.9816943163933853;
    QTest::newRow("1872, 1/90") << qint64(1872) << 1.0 / 90 << qint64(12) << qint64(30) << 0.9651041022257104;
    // Zero trials give a band of 0 to 0 that is certain to hold, so coverage is 1.
    QTest::newRow("no draws") << qint64(0) << 1.0 / 15 << qint64(0) << qint64(0) << 1.0;
}

void TestAnalisi::banda()
{
    QFETCH(qint64, prove);
    QFETCH(double, p);
    QFETCH(qint64, minimo);
    QFETCH(qint64, massimo);
    QFETCH(double, copertura);
    const Probabilita::Banda b = Probabilita::Banda95(prove, p);
    QCOMPARE(b.minimo, minimo);
    QCOMPARE(b.massimo, massimo);
    QCOMPARE_LE(std::abs(b.copertura - copertura), 1e-9);
}

void TestAnalisi::ritardi_data()
{
    QTest::addColumn<int>("estratto");
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("frequenza");
    QTest::addColumn<int>("attuale");
    QTest::addColumn<int>("massimo");
    QTest::addColumn<int>("fine"); // index of the draw that ended it, -1 if still running
    QTest::addColumn<double>("intervallo"); // NaN under two
    // NaN marks rows with fewer than two appearances, where no mean gap exists.
    const double nessuno = std::nan("");
    const int numeri = int(Estratto::Numeri);
    // 1 at 0, 1, 3, 5: runs 0, 0, 1, 1 (the latest 1 ends at 5), none since.
    QTest::newRow("1") << numeri << 1 << 4 << 0 << 1 << 5 << 5.0 / 3;
    // 2 at 0, 2: runs 0, 1, then 3 still running.
    QTest::newRow("2, running") << numeri << 2 << 2 << 3 << 3 << -1 << 2.0;
    // 3 at 0, 2, 3: runs 0, 1, 0, then 2 running beats 1.
    QTest::newRow("3, running wins ties") << numeri << 3 << 3 << 2 << 2 << -1 << 1.5;
    // 4 at 0, 4: run 3 ended at 4, then 1.
    QTest::newRow("4") << numeri << 4 << 2 << 1 << 3 << 4 << 4.0;
    // 25 first at 4: the 4 draws before it count as a run.
    QTest::newRow("25, first run") << numeri << 25 << 1 << 1 << 4 << 4 << nessuno;
    // Drawn only at the last index 5: the 5 draws before it form the longest run, ended by that
    // draw, and the current delay is 0.
    QTest::newRow("30, last draw") << numeri << 30 << 1 << 0 << 5 << 5 << nessuno;
    // Never drawn: both the current and the longest run are all 6 draws, and a running run has no
    // ending draw (-1).
    QTest::newRow("90, never") << numeri << 90 << 0 << 6 << 6 << -1 << nessuno;
    const int jolly = int(Estratto::Jolly);
    // The same run rules apply to the Jolly alone, ignoring the six numbers.
    QTest::newRow("Jolly 7") << jolly << 7 << 2 << 1 << 3 << 4 << 4.0;
    QTest::newRow("Jolly 20") << jolly << 20 << 2 << 3 << 3 << -1 << 1.0;
    QTest::newRow("Jolly 1, never") << jolly << 1 << 0 << 6 << 6 << -1 << nessuno;
    const int superstar = int(Estratto::Superstar);
    QTest::newRow("SuperStar 8") << superstar << 8 << 3 << 2 << 2 << -1 << 1.5;
    QTest::newRow("SuperStar 11") << superstar << 11 << 1 << 0 << 5 << 5 << nessuno;
}

void TestAnalisi::ritardi()
{
    QFETCH(int, estratto);
    QFETCH(int, numero);
    QFETCH(int, frequenza);
    QFETCH(int, attuale);
    QFETCH(int, massimo);
    QFETCH(int, fine);
    QFETCH(double, intervallo);
    const TEstrazioni storia = Marzo();
    const RitardiFrequenze r = CalcolaRitardiFrequenze(Tutte(storia), Estratto(estratto));
    // Numbers are stored by value − 1, and each entry also carries its own number, which the next
    // check confirms.
    const RitardoNumero &rn = r.numeri[numero - 1];
    QCOMPARE(rn.numero, numero);
    QCOMPARE(rn.frequenza, frequenza);
    QCOMPARE(rn.ritardoAttuale, attuale);
    QCOMPARE(rn.ritardoMassimo, massimo);
    QCOMPARE(rn.fineMassimo, qsizetype(fine));
    // When the longest run is still running, the ending date is invalid and the ending contest 0.
    QCOMPARE(rn.dataFineMassimo, fine < 0 ? QDate() : storia.at(fine).Data);
    QCOMPARE(rn.concorsoFineMassimo, fine < 0 ? 0 : storia.at(fine).Concorso);
    // NaN never compares equal, so those rows are checked with isnan instead of QCOMPARE.
    if (std::isnan(intervallo))
        QVERIFY(std::isnan(rn.intervalloMedio));
    else
        QCOMPARE(rn.intervalloMedio, intervallo);
}

void TestAnalisi::ritardiRiepilogo()
{
    const TEstrazioni storia = Marzo();
    const RitardiFrequenze numeri = CalcolaRitardiFrequenze(Tutte(storia), Estratto::Numeri);
    QCOMPARE(numeri.estrazioni, 6);
    // Six draws of six numbers out of 90 give 0.4 expected appearances per number, and 90/6 = 15
    // draws between appearances.
    QCOMPARE(numeri.frequenzaAttesa, 6 * 6 / 90.0);
    QCOMPARE(numeri.intervalloAtteso, 15.0);
    // Binomial(6, 1/15): cdf(1) = 0.9415 < 97.5% ≤ cdf(2) = 0.9949.
    QCOMPARE(numeri.banda.minimo, 0);
    QCOMPARE(numeri.banda.massimo, 2);
    // With the band at 0 to 2, the counts 4 and 3 are outside it (above) and 2 is inside.
    QVERIFY(numeri.FuoriBanda(numeri.numeri[0]));  // 1 drawn 4 times
    QVERIFY(numeri.FuoriBanda(numeri.numeri[2]));  // 3 drawn 3 times
    QVERIFY(!numeri.FuoriBanda(numeri.numeri[1])); // 2 drawn twice

    const RitardiFrequenze jolly = CalcolaRitardiFrequenze(Tutte(storia), Estratto::Jolly);
    // One Jolly per draw: 6/90 expected, and one appearance every 90 draws.
    QCOMPARE(jolly.frequenzaAttesa, 6 / 90.0);
    QCOMPARE(jolly.intervalloAtteso, 90.0);
    QCOMPARE(jolly.banda.massimo, 1); // Binomial(6, 1/90): cdf(0) = 0.935, cdf(1) = 0.998

    // The table has one row per number, in number order, so row 0 is number 1. Its run ended with
    // the draw of 11/03 and it is marked above the band.
    const Tabella t = TabellaRitardi(numeri);
    QCOMPARE(t.righe.size(), 90);
    QCOMPARE(t.righe.at(0).at(ColFrequenza).toInt(), 4);
    QCOMPARE(t.righe.at(0).at(ColDataFine).toDate(), QDate(2025, 3, 11));
    QCOMPARE(t.righe.at(0).at(ColFuoriBanda).toString(), QStringLiteral("sopra"));
    // Number 2's longest run is still running, so its end-date cell reads "in corso".
    QCOMPARE(TestoCella(t.righe.at(1).at(ColDataFine), t.colonne.at(ColDataFine)), QStringLiteral("in corso"));
    // Cells are formatted with a comma decimal and two places: 5/3 shows as "1,67". The NaN of
    // number 90 shows as a dash.
    QCOMPARE(TestoCella(t.righe.at(0).at(ColIntervalloMedio), t.colonne.at(ColIntervalloMedio)), QStringLiteral("1,67"));
    QCOMPARE(TestoCella(t.righe.at(89).at(ColIntervalloMedio), t.colonne.at(ColIntervalloMedio)), QStringLiteral("—"));
}

void TestAnalisi::ritardiValoriFuoriIntervallo()
{
    // 0 and 95 are skipped and counted; 12 twice in one draw counts once.
    const TEstrazioni storia = {
        Estrazione({0, 95, 12, 12, 13, 14}, 0, 91, 32, 1),
        Estrazione({12, 20, 21, 22, 23, 24}, 5, 5, 32, 2),
    };
    // In the first draw, 0 and 95 are out of range and counted as ignored. The repeated 12 counts
    // once, so 12 appears in both draws (frequency 2) with no gap between them.
    const RitardiFrequenze numeri = CalcolaRitardiFrequenze(Tutte(storia), Estratto::Numeri);
    QCOMPARE(numeri.ignorati, 2);
    QCOMPARE(numeri.numeri[11].frequenza, 2);
    QCOMPARE(numeri.numeri[11].ritardoMassimo, 0);
    // A Jolly of 0 is one not recorded: that draw is left out, not counted as a bad value.
    const RitardiFrequenze jolly = CalcolaRitardiFrequenze(Tutte(storia), Estratto::Jolly);
    // A Jolly of 0 is counted as missing, not ignored, and that draw leaves the Jolly's count of
    // draws; only the second draw's 5 is used.
    QCOMPARE(jolly.ignorati, 0);
    QCOMPARE(jolly.estrazioni, 1);
    QCOMPARE(jolly.senzaValore, 1);
    // A SuperStar of 91 is out of range and ignored, unlike 0, which means not recorded.
    QCOMPARE(CalcolaRitardiFrequenze(Tutte(storia), Estratto::Superstar).ignorati, 1);
}

void TestAnalisi::ritardiStoriaVuota()
{
    // An empty span gives zero draws and zero delays. The uniformity test is then marked not
    // computable but still carries an explanatory sentence.
    const RitardiFrequenze r = CalcolaRitardiFrequenze({}, Estratto::Numeri);
    QCOMPARE(r.estrazioni, 0);
    QCOMPARE(r.numeri[0].ritardoAttuale, 0);
    QCOMPARE(r.numeri[0].frequenza, 0);
    const TestUniformita t = CalcolaTestUniformita(r);
    QVERIFY(!t.calcolabile);
    QVERIFY(!t.frase.isEmpty());
}

void TestAnalisi::uniformita_data()
{
    QTest::addColumn<TEstrazioni>("storia");
    QTest::addColumn<int>("estratto");
    QTest::addColumn<double>("pearson");
    QTest::addColumn<double>("statistica");
    QTest::addColumn<double>("pValore");
    QTest::addColumn<bool>("compatibile");
    QTest::addColumn<bool>("debole");
    // In the rows below, the weak-approximation flag is set where the expected count per number is
    // small (1, 2/15, 19/9) and cleared at 11 and 164/15.
    const int numeri = int(Estratto::Numeri);
    // Every number once: no deviation at all.
    QTest::newRow("uniform") << Cicli(1, 0) << numeri << 0.0 << 0.0 << 1.0 << true << true;
    // Two draws, 12 numbers once, E = 2/15: sum O²/E − N = 12·7.5 − 12 = 78;
    // × 89/84 = 82.642857…; Q(82.642857…; 89) = 0.66931827131193950987.
    QTest::newRow("two draws") << Cicli(0, 0) + Cicli(1, 0).mid(0, 2) << numeri << 78.0 << 78.0 * 89 / 84
                               << 0.66931827131193950987 << true << true;
    // r rounds and d extra draws of 1..6: E = r + d/15, Pearson = 5.6·d²/E.
    // r = 10, d = 15: E = 11, Pearson = 1260/11, × 89/84 = 1335/11.
    QTest::newRow("10 rounds + 15") << Cicli(10, 15) << numeri << 1260.0 / 11 << 1335.0 / 11
                                    << 0.012862459496070060876 << false << false;
    // r = 10, d = 14: E = 164/15, Pearson = 4116/41, × 89/84 = 4361/41.
    QTest::newRow("10 rounds + 14") << Cicli(10, 14) << numeri << 4116.0 / 41 << 4361.0 / 41
                                    << 0.10120882761940622912 << true << false;
    // Jolly, r rounds of 1..90 then d times 1: Pearson = d²·(89/90)/E with E = r + d/90.
    // r = 2, d = 10: E = 19/9, Pearson = 890/19; no correction for one pick a draw.
    QTest::newRow("Jolly") << CicliSingolo(Estratto::Jolly, 2, 10) << int(Estratto::Jolly) << 890.0 / 19
                           << 890.0 / 19 << 0.99993229321690464642 << true << true;
    // The SuperStar fixture has the same shape as the Jolly one, so every figure matches the row
    // above.
    QTest::newRow("SuperStar") << CicliSingolo(Estratto::Superstar, 2, 10) << int(Estratto::Superstar)
                               << 890.0 / 19 << 890.0 / 19 << 0.99993229321690464642 << true << true;
}

void TestAnalisi::uniformita()
{
    QFETCH(TEstrazioni, storia);
    QFETCH(int, estratto);
    QFETCH(double, pearson);
    QFETCH(double, statistica);
    QFETCH(double, pValore);
    QFETCH(bool, compatibile);
    QFETCH(bool, debole);
    // The test is computed from the frequency summary, so the pipeline runs history, then
    // frequencies, then test.
    const TestUniformita t = CalcolaTestUniformita(CalcolaRitardiFrequenze(Tutte(storia), Estratto(estratto)));
    QVERIFY(t.calcolabile);
    // 89 degrees of freedom are 90 categories minus one, for numbers and for each extra alike.
    QCOMPARE(t.gradiLiberta, 89);
    QCOMPARE_LE(std::abs(t.statisticaPearson - pearson), 1e-9);
    QCOMPARE_LE(std::abs(t.statistica - statistica), 1e-9);
    // In these rows the verdict follows p against 0.05: 0.0129 is incompatible and 0.101 is
    // compatible.
    QCOMPARE_LE(std::abs(t.pValore - pValore), 1e-9);
    QCOMPARE(t.compatibile, compatibile);
    QCOMPARE(t.approssimazioneDebole, debole);
}

void TestAnalisi::uniformitaFrase()
{
    const TestUniformita no = CalcolaTestUniformita(CalcolaRitardiFrequenze(Tutte(Cicli(10, 15)), Estratto::Numeri));
    // The p-value is written with a comma and three significant digits: 0.012862… becomes
    // "0,0129".
    QVERIFY2(no.frase.startsWith(QStringLiteral("Le frequenze dei 90 numeri si discostano da quelle attese più di "
                                                "quanto il caso faccia di solito (p = 0,0129, soglia 0,05)")),
             qPrintable(no.frase));
    const TestUniformita si = CalcolaTestUniformita(CalcolaRitardiFrequenze(Tutte(Cicli(10, 14)), Estratto::Numeri));
    QVERIFY2(si.frase.startsWith(QStringLiteral("Le frequenze dei 90 numeri si discostano da quelle attese quanto "
                                                "capita spesso per puro caso (p = 0,101, soglia 0,05)")),
             qPrintable(si.frase));
    // The note that the result is only indicative is absent when the approximation is not weak,
    // and present for the Jolly over just 15 draws.
    QVERIFY(!si.frase.contains(QStringLiteral("solo indicativo")));
    const TestUniformita poche = CalcolaTestUniformita(CalcolaRitardiFrequenze(Tutte(Cicli(1, 0)), Estratto::Jolly));
    QVERIFY(poche.frase.contains(QStringLiteral("solo indicativo")));
    // Values under 0.0001 are not printed as digits but as a bound.
    QCOMPARE(TestoPValore(1e-7), QStringLiteral("p < 0,0001"));

    // The values of the window's box: a p-value under 0,0001 keeps its "<".
    QCOMPARE(ValoriUniformita(si).at(6), QStringLiteral("0,101"));
    QCOMPARE(ValoriUniformita(si).at(3), QStringLiteral("× 89/84"));
    TestUniformita minimo = si;
    // A copy with p forced very small checks only the formatting of index 6; the other fields are
    // left as they were.
    minimo.pValore = 1e-7;
    QCOMPARE(ValoriUniformita(minimo).at(6), QStringLiteral("< 0,0001"));
    QCOMPARE(ValoriUniformita(poche).at(3), QStringLiteral("nessuna"));
    // A default-constructed test fills all 8 boxes with a dash.
    QCOMPARE(ValoriUniformita(TestUniformita{}), QStringList(8, QStringLiteral("—")));
}

void TestAnalisi::uniformitaLettura_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<QStringList>("dice");
    QTest::addColumn<QStringList>("nonDice");
    // Each row gives phrases the reading must contain and phrases it must not, so each p band gets
    // its own wording.
    QTest::newRow("p = 0.5") << 0.5
                             << QStringList{"(p = 0,500, soglia 0,05)", "il test non trova differenze",
                                            "Non dimostra però che non ce ne siano"}
                             << QStringList{"caldo", "non dicono nulla sulle prossime", "compatibili"};
    QTest::newRow("p = 0.03") << 0.03
                              << QStringList{"(p = 0,0300, soglia 0,05)", "al livello del 5%",
                                             "circa un test su venti", "Controllo storico"}
                              << QStringList{"non aiuta a prevedere", "meno di una volta su mille"};
    // Under 0.0001 the threshold is no longer quoted, and the sentence speaks of odds below one in
    // a thousand.
    QTest::newRow("p < 0.0001") << 0.00001
                                << QStringList{"(p < 0,0001)", "meno di una volta su mille", "Controllo storico",
                                               "il test non dice quale delle due"}
                                << QStringList{"un test su venti", "non aiuta a prevedere", "soglia"};
}

void TestAnalisi::uniformitaLettura()
{
    QFETCH(double, p);
    QFETCH(QStringList, dice);
    QFETCH(QStringList, nonDice);
    const QString frase = FraseUniformita(QStringLiteral("dei 90 numeri"), p);
    for (const QString &parte : dice)
        QVERIFY2(frase.contains(parte), qPrintable(parte + u'\n' + frase));
    for (const QString &parte : nonDice)
        QVERIFY2(!frase.contains(parte), qPrintable(parte + u'\n' + frase));
}

void TestAnalisi::ritardoMassimoUnico()
{
    // Both windows give each number the same longest delay, under the same
    // definition: first run and current run included.
    std::mt19937 motore(7);
    TEstrazioni storia;
    for (int i = 0; i < 300; ++i) {
        std::array<qint32, 6> numeri{};
        for (int j = 0; j < 6; ++j)
            numeri[size_t(j)] = qint32(std::uniform_int_distribution<int>(1, 90)(motore));
        TEstrazione e = Estrazione(numeri, 1, 1, i + 1);
        // The draws are one day apart, so the history is already in date order.
        e.Data = QDate(2025, 1, 1).addDays(i);
        storia.append(e);
    }
    const RitardiFrequenze r = CalcolaRitardiFrequenze(Tutte(storia), Estratto::Numeri);
    for (int n = 1; n <= 90; ++n) {
        const StoriaNumero s = CalcolaStoriaNumero(Tutte(storia), n);
        // The two ways of computing the longest delay must agree for all 90 numbers.
        QCOMPARE(s.ritardoMassimo, r.numeri[size_t(n - 1)].ritardoMassimo);
    }
    // Marzo: 4 appears at indices 0 and 4, so its runs are 0, 3 and the current 1.
    const StoriaNumero quattro = CalcolaStoriaNumero(Tutte(Marzo()), 4);
    // The largest interval (4, from index 0 to index 4) counts positions. The longest delay (3)
    // counts the draws in between, so the two differ by one.
    QCOMPARE(quattro.intervalloMassimo, 4);
    QCOMPARE(quattro.ritardoMassimo, 3);
    QCOMPARE(CalcolaRitardiFrequenze(Tutte(Marzo()), Estratto::Numeri).numeri[3].ritardoMassimo, 3);
    const QString riepilogo = RiepilogoStoriaNumero(quattro);
    QVERIFY2(riepilogo.contains(QStringLiteral("Ritardo massimo: 3 estrazioni (serie più lunga di estrazioni "
                                               "consecutive senza il numero, comprese quella prima della sua prima "
                                               "uscita e quella in corso)")),
             qPrintable(riepilogo));
    QVERIFY(RiepilogoRitardi(r).contains(QStringLiteral("Ritardo massimo: la serie più lunga di estrazioni "
                                                        "consecutive senza il numero, comprese quella prima della "
                                                        "sua prima uscita e quella in corso.")));
    // The table column's explanation is the same text as the summaries use.
    QCOMPARE(TabellaRitardi(r).colonne.at(ColRitardoMassimo).spiegazione, TestoRitardoMassimo());
    // Plurals.
    QVERIFY2(riepilogo.contains(QStringLiteral("è uscito 2 volte tra i sei numeri su 6 estrazioni")), qPrintable(riepilogo));
    QVERIFY2(riepilogo.contains(QStringLiteral("0 volte come Jolly e 0 volte come SuperStar")), qPrintable(riepilogo));
    QVERIFY2(riepilogo.contains(QStringLiteral("ritardo attuale: 1 estrazione.")), qPrintable(riepilogo));
    QVERIFY2(RiepilogoStoriaNumero(CalcolaStoriaNumero(Tutte(Marzo()), 10)).contains(QStringLiteral("1 volta tra i sei numeri")),
             qPrintable(RiepilogoStoriaNumero(CalcolaStoriaNumero(Tutte(Marzo()), 10))));
}

void TestAnalisi::jollySuperstarNonRegistrati()
{
    // Three draws without a SuperStar (0), then three with one; the Jolly of
    // the first draw is missing too.
    const TEstrazioni storia = {
        Estrazione({1, 2, 3, 4, 5, 6}, 0, 0, 1, 1),   Estrazione({1, 2, 3, 4, 5, 7}, 8, 0, 2, 2),
        Estrazione({1, 2, 3, 4, 5, 8}, 9, 0, 3, 3),   Estrazione({1, 2, 3, 4, 5, 9}, 10, 40, 4, 4),
        Estrazione({1, 2, 3, 4, 5, 10}, 11, 41, 5, 5), Estrazione({1, 2, 3, 4, 5, 11}, 12, 40, 6, 6),
    };
    // The SuperStar is 0 in the first three draws, then 40, 41 and 40. Only those three recorded
    // draws count, out of the six in the period.
    const RitardiFrequenze ss = CalcolaRitardiFrequenze(Tutte(storia), Estratto::Superstar);
    QCOMPARE(ss.estrazioni, 3);
    QCOMPARE(ss.estrazioniPeriodo, 6);
    QCOMPARE(ss.senzaValore, 3);
    QCOMPARE(ss.ignorati, 0);
    QCOMPARE(ss.frequenzaAttesa, 3 / 90.0);
    QCOMPARE(ss.banda.massimo, Probabilita::Banda95(3, 1 / 90.0).massimo);
    QCOMPARE(ss.numeri[39].frequenza, 2);
    // 40 appears in the last draw, so its current delay is 0. 41 was last seen one recorded draw
    // earlier, so its delay is 1.
    QCOMPARE(ss.numeri[39].ritardoAttuale, 0);
    QCOMPARE(ss.numeri[40].ritardoAttuale, 1);
    QCOMPARE(ss.numeri[0].ritardoAttuale, 3);  // never drawn: the three draws that have one
    QCOMPARE(ss.numeri[0].ritardoMassimo, 3);
    // 41's longest run is only draw 4. The three draws without a SuperStar are not counted as
    // draws without 41.
    QCOMPARE(ss.numeri[40].ritardoMassimo, 1); // the draw before it, not the three without a SuperStar
    QVERIFY2(RiepilogoRitardi(ss).startsWith(QStringLiteral("SuperStar registrata in 3 estrazioni su 6 (nelle altre "
                                                            "manca: valore 0 nello storico)")),
             qPrintable(RiepilogoRitardi(ss)));
    // Only the first Jolly is 0, so 5 draws count. Jolly 8 is in the second draw and absent from
    // the four after it.
    const RitardiFrequenze jolly = CalcolaRitardiFrequenze(Tutte(storia), Estratto::Jolly);
    QCOMPARE(jolly.estrazioni, 5);
    QCOMPARE(jolly.numeri[7].ritardoAttuale, 4);
    // The six numbers are untouched.
    const RitardiFrequenze numeri = CalcolaRitardiFrequenze(Tutte(storia), Estratto::Numeri);
    QCOMPARE(numeri.estrazioni, 6);
    QCOMPARE(numeri.senzaValore, 0);
    QVERIFY(RiepilogoRitardi(numeri).startsWith(QStringLiteral("6 estrazioni.")));
    // The uniformity test sees only the three recorded SuperStar draws.
    const TestUniformita u = CalcolaTestUniformita(ss);
    QCOMPARE(u.osservazioni, 3);
    QVERIFY(u.frase.contains(QStringLiteral("Contate le 3 estrazioni su 6 che registrano la SuperStar.")));

    // The audit tells it once, as information, with the dates; no line is an error.
    RigheCaricamento righe;
    for (int i = 0; i < storia.size(); ++i)
        righe.righeEstrazioni.append(i + 2);
    const ControlloStorico c = ControllaStorico(storia, righe);
    QCOMPARE(c.segnalazioni.size(), 0);
    // Missing Jolly and SuperStar values are reported as two pieces of information with their
    // dates, and as no per-line warning. The SuperStar one covers 3 draws with a date range.
    QCOMPARE(c.informazioni.size(), 2);
    QCOMPARE(c.informazioni.at(0), QStringLiteral("Lo storico non registra il Jolly (valore 0) in 1 estrazione, del "
                                                  "01/03/2025: le analisi del Jolly usano solo le estrazioni che lo "
                                                  "hanno."));
    QCOMPARE(c.informazioni.at(1), QStringLiteral("Lo storico non registra la SuperStar (valore 0) in 3 estrazioni su "
                                                  "6, dal 01/03/2025 al 03/03/2025: le analisi della SuperStar usano "
                                                  "solo le estrazioni che la hanno."));
    // The summary still reports no problems, with the information appended after.
    QVERIFY(RiepilogoControllo(c).startsWith(QStringLiteral("Nessun problema trovato in 6 estrazioni caricate. Lo "
                                                            "storico non registra il Jolly")));
}

void TestAnalisi::analisiInOrdineDiData()
{
    // The same draws written newest first: every figure as in date order.
    const TEstrazioni storia = Marzo();
    TEstrazioni rovesciata = storia;
    std::reverse(rovesciata.begin(), rovesciata.end());
    // An empty Periodo selects the whole history, sorted by date.
    const Selezione diritta = Seleziona(storia, {}).Valore();
    const Selezione rovescia = Seleziona(rovesciata, {}).Valore();
    QCOMPARE(rovescia.estrazioni.front().Data, QDate(2025, 3, 1));
    const RitardiFrequenze a = CalcolaRitardiFrequenze(diritta.estrazioni, Estratto::Numeri);
    const RitardiFrequenze b = CalcolaRitardiFrequenze(rovescia.estrazioni, Estratto::Numeri);
    for (int n = 0; n < 90; ++n) {
        QCOMPARE(b.numeri[size_t(n)].ritardoAttuale, a.numeri[size_t(n)].ritardoAttuale);
        QCOMPARE(b.numeri[size_t(n)].ritardoMassimo, a.numeri[size_t(n)].ritardoMassimo);
    }
    // After sorting, the reversed list gives the same delays. Number 4's last appearance is at
    // 09/03, one draw before the last, 11/03.
    QCOMPARE(b.numeri[3].ritardoAttuale, 1); // 4 was last drawn on 09/03, one draw before the latest
    // "The last 2" are the latest two by date.
    const Selezione ultime = Seleziona(rovesciata, {Periodo::Tipo::Ultime, 2, {}, {}}).Valore();
    QCOMPARE(ultime.estrazioni.front().Data, QDate(2025, 3, 9));
    QCOMPARE(ultime.estrazioni.back().Data, QDate(2025, 3, 11));
    // Equal dates keep the file's order.
    TEstrazioni pari = storia;
    // Draw 2 takes draw 1's date, and swapping draws 0 and 5 puts the earliest date last in the
    // file. The sort must move that draw to the front while keeping contests 2 and 3 in file
    // order.
    pari[2].Data = pari[1].Data;
    std::swap(pari[0], pari[5]);
    const Selezione stabile = Seleziona(pari, {}).Valore();
    QCOMPARE(stabile.estrazioni[1].Concorso, 2);
    QCOMPARE(stabile.estrazioni[2].Concorso, 3);
    // The story of one number uses the sorted span too, and gives the same current delay of 1.
    QCOMPARE(CalcolaStoriaNumero(rovescia.estrazioni, 4).ritardoAttuale, 1);
}

void TestAnalisi::storiaNumero()
{
    const TEstrazioni storia = Marzo();
    // 1: index 0 position 1, 1 position 1, 3 position 3, 5 position 1.
    const StoriaNumero uno = CalcolaStoriaNumero(Tutte(storia), 1);
    QCOMPARE(uno.comparse.size(), 4);
    QList<int> posizioni, intervalli;
    for (const ComparsaNumero &c : uno.comparse) {
        posizioni.append(c.posizione);
        intervalli.append(c.intervallo);
    }
    QCOMPARE(posizioni, QList<int>({1, 1, 3, 1}));
    // The first appearance has interval 0; each later one stores the distance from the one before:
    // 1−0, 3−1, 5−3.
    QCOMPARE(intervalli, QList<int>({0, 1, 2, 2}));
    QCOMPARE(uno.frequenza, 4);
    QCOMPARE(uno.dataPrima, QDate(2025, 3, 1));
    QCOMPARE(uno.dataUltima, QDate(2025, 3, 11));
    QCOMPARE(uno.ritardoAttuale, 0);
    QCOMPARE(uno.intervalloMassimo, 2);
    QCOMPARE(uno.intervalloMedio, 5.0 / 3);

    // 10: position 2 at index 1, SuperStar at index 4 (not a gap).
    const StoriaNumero dieci = CalcolaStoriaNumero(Tutte(storia), 10);
    QCOMPARE(dieci.comparse.size(), 2);
    QCOMPARE(dieci.comparse.at(1).posizione, 0);
    QVERIFY(dieci.comparse.at(1).superstar);
    QCOMPARE(dieci.comparse.at(1).concorso, 5);
    QCOMPARE(dieci.frequenza, 1);
    QCOMPARE(dieci.volteSuperstar, 1);
    // The delay counts from index 1, its last appearance among the six: indices 2 to 5 give 4.
    QCOMPARE(dieci.ritardoAttuale, 4);
    // A single appearance among the six gives no mean interval.
    QVERIFY(std::isnan(dieci.intervalloMedio));

    // 20: only as Jolly, twice.
    const StoriaNumero venti = CalcolaStoriaNumero(Tutte(storia), 20);
    QCOMPARE(venti.volteJolly, 2);
    QCOMPARE(venti.frequenza, 0);
    // Never among the six: the first index is -1 and the current delay is the whole history of 6
    // draws.
    QCOMPARE(venti.prima, -1);
    QCOMPARE(venti.ritardoAttuale, 6);

    // One table row per appearance. The SuperStar row shows 09/03 as its date, "sì" in column 5,
    // and an empty cell in column 3.
    const Tabella t = TabellaStoriaNumero(dieci);
    QCOMPARE(t.righe.size(), 2);
    QCOMPARE(TestoCella(t.righe.at(1).at(1), t.colonne.at(1)), QStringLiteral("09/03/2025"));
    QCOMPARE(t.righe.at(1).at(5).toString(), QStringLiteral("sì"));
    QVERIFY(!t.righe.at(1).at(3).isValid());
}

void TestAnalisi::periodo_data()
{
    QTest::addColumn<Periodo>("periodo");
    // An index into the unsorted Marzo list. Marzo is already in date order, so it matches the
    // selection's first draw.
    QTest::addColumn<qsizetype>("primo"); // index in the history of the first draw
    QTest::addColumn<qsizetype>("quante");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("errore");
    const auto periodo = [](Periodo::Tipo tipo, qsizetype ultime = 0, QDate dal = {}, QDate al = {}) {
        return Periodo{tipo, ultime, dal, al};
    };
    QTest::newRow("whole") << periodo(Periodo::Tipo::Tutto) << qsizetype(0) << qsizetype(6)
                           << QStringLiteral("tutto lo storico (6 estrazioni)") << QString();
    QTest::newRow("last 2") << periodo(Periodo::Tipo::Ultime, 2) << qsizetype(4) << qsizetype(2)
                            << QStringLiteral("ultime 2 estrazioni") << QString();
    // The singular form "estrazione" is used for 1.
    QTest::newRow("last 1") << periodo(Periodo::Tipo::Ultime, 1) << qsizetype(5) << qsizetype(1)
                            << QStringLiteral("ultime 1 estrazione") << QString();
    // Asking for more draws than exist gives all 6, and the title says how many the history has.
    QTest::newRow("last 10 of 6") << periodo(Periodo::Tipo::Ultime, 10) << qsizetype(0) << qsizetype(6)
                                  << QStringLiteral("ultime 10 estrazioni (lo storico ne ha 6)") << QString();
    QTest::newRow("last 0") << periodo(Periodo::Tipo::Ultime, 0) << qsizetype(0) << qsizetype(0) << QString()
                            << QStringLiteral("Il numero di estrazioni deve essere almeno 1.");
    // Both ends are included: 03/03, 04/03 and 07/03 are indices 1 to 3.
    QTest::newRow("dates, ends included") << periodo(Periodo::Tipo::Date, 0, {2025, 3, 3}, {2025, 3, 7})
                                          << qsizetype(1) << qsizetype(3)
                                          << QStringLiteral("dal 03/03/2025 al 07/03/2025 (3 estrazioni)") << QString();
    // Dates that fall between draws give an error, not an empty success.
    QTest::newRow("dates between draws") << periodo(Periodo::Tipo::Date, 0, {2025, 3, 5}, {2025, 3, 6})
                                         << qsizetype(0) << qsizetype(0) << QString()
                                         << QStringLiteral("Nessuna estrazione nel periodo scelto.");
    QTest::newRow("dates reversed") << periodo(Periodo::Tipo::Date, 0, {2025, 3, 7}, {2025, 3, 3}) << qsizetype(0)
                                    << qsizetype(0) << QString()
                                    << QStringLiteral("Periodo non valido: la data iniziale deve precedere quella finale.");
}

void TestAnalisi::periodo()
{
    QFETCH(Periodo, periodo);
    QFETCH(qsizetype, primo);
    QFETCH(qsizetype, quante);
    QFETCH(QString, titolo);
    QFETCH(QString, errore);
    TEstrazioni storia = Marzo();
    const Esito<Selezione> s = Seleziona(storia, periodo);
    // A period either gives its draws or says why there are none.
    QCOMPARE(s.Riuscito(), errore.isEmpty());
    // On failure the span is empty, so the count and title checks still run.
    const std::span<const TEstrazione> scelte = s ? s->estrazioni : std::span<const TEstrazione>();
    QCOMPARE(qsizetype(scelte.size()), quante);
    if (quante > 0)
        QCOMPARE(scelte.front(), storia.at(primo));
    QCOMPARE(s ? s->titolo : QString(), titolo);
    QCOMPARE(s.Messaggio(), errore);
    // The selection keeps its draws when the list it came from changes.
    storia.clear();
    if (quante > 0)
        QCOMPARE(scelte.back().Data.isValid(), true);
}

void TestAnalisi::periodoDateFuoriOrdine()
{
    TEstrazioni storia = Marzo();
    // Swapping indices 1 and 4 takes the file out of date order.
    std::swap(storia[1], storia[4]); // 09/01 now second
    const Selezione s = Seleziona(storia, {Periodo::Tipo::Date, 0, {2025, 3, 3}, {2025, 3, 7}}).Valore();
    // The dates filter still finds 03/03, 04/03 and 07/03, and returns them sorted.
    QCOMPARE(s.estrazioni.size(), 3u);
    // In date order, whatever the file's.
    QCOMPARE(s.estrazioni[0].Data, QDate(2025, 3, 3));
    QCOMPARE(s.estrazioni[1].Data, QDate(2025, 3, 4));
    QCOMPARE(s.estrazioni[2].Data, QDate(2025, 3, 7));
    // An empty history fails with its own message.
    QCOMPARE(Seleziona({}, {}).Messaggio(), QStringLiteral("Lo storico non contiene estrazioni."));
}

void TestAnalisi::logCaricamento()
{
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(QStringLiteral("DatiGransorte.csv"), RigaIntestazione + FileControllo));
    TEstrazioni estrazioni;
    QString log;
    // The same file is loaded twice, once into a text log and once into a structured log.
    CaricaStorico(QStringLiteral("DatiGransorte.csv"), estrazioni, log, 2025);
    // The log read as text and read from its records give the same.
    LogCaricamento registro;
    TEstrazioni ancora;
    CaricaStorico(QStringLiteral("DatiGransorte.csv"), ancora, registro, 2025);
    // Parsing either log must give the same kept lines and the same discarded lines, each with its
    // line number, reason and text.
    for (const RigheCaricamento &righe : {LeggiLogCaricamento(log), LeggiLogCaricamento(registro)}) {
        QCOMPARE(righe.righeEstrazioni, QList<qsizetype>({2, 7, 8, 9, 10, 11, 12}));
        QCOMPARE(righe.scartate.size(), 4);
        QCOMPARE(righe.scartate.at(0).riga, 3);
        QCOMPARE(righe.scartate.at(0).motivo, QStringLiteral("9 campi invece di 10"));
        QCOMPARE(righe.scartate.at(0).testo, QStringLiteral("03/03/2025;1;2;3;4;5;6;7;8"));
        QCOMPARE(righe.scartate.at(1).riga, 4);
        QCOMPARE(righe.scartate.at(1).motivo, QStringLiteral("riga vuota"));
        QCOMPARE(righe.scartate.at(2).riga, 5);
        QCOMPARE(righe.scartate.at(2).motivo, QStringLiteral("data non valida: 31/02/2025"));
        QCOMPARE(righe.scartate.at(2).testo, QStringLiteral("31/02/2025;1;2;3;4;5;6;7;8;2"));
        QCOMPARE(righe.scartate.at(3).riga, 6);
        // Contest 0 is discarded too; this test checks only its line and text.
        QCOMPARE(righe.scartate.at(3).testo, QStringLiteral("04/03/2025;1;2;3;4;5;6;7;8;0"));
    }
}

void TestAnalisi::controllo()
{
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(QStringLiteral("DatiGransorte.csv"), RigaIntestazione + FileControllo));
    // The bytes are saved before loading, to prove at the end that the audit does not write the
    // file.
    const QByteArray prima = cartella.leggi(QStringLiteral("DatiGransorte.csv"));
    TEstrazioni estrazioni;
    QString log;
    CaricaStorico(QStringLiteral("DatiGransorte.csv"), estrazioni, log, 2025);
    const ControlloStorico c = ControllaStorico(estrazioni, LeggiLogCaricamento(log));
    // With a log that accounts for every draw, warnings are tied to file lines rather than to
    // positions.
    QVERIFY(c.righeNote);

    QList<std::pair<qsizetype, Problema>> trovate;
    for (const Segnalazione &s : c.segnalazioni)
        trovate.append({s.riga, s.problema});
    const QList<std::pair<qsizetype, Problema>> attese = {
        {3, Problema::RigaScartata},          {4, Problema::RigaScartata},
        {5, Problema::RigaScartata},          {6, Problema::RigaScartata},
        {8, Problema::DataFuoriOrdine},       {9, Problema::DataRipetuta},
        {9, Problema::ConcorsiMancanti},      {10, Problema::NumeroFuoriIntervallo},
        {10, Problema::ConcorsoRipetuto},
        {11, Problema::NumeroRipetuto},       {11, Problema::JollyTraINumeri},
    };
    QCOMPARE(trovate, attese);
    const auto descrizione = [&](qsizetype riga, Problema p) {
        for (const Segnalazione &s : c.segnalazioni)
            if (s.riga == riga && s.problema == p)
                return s.descrizione;
        return QString();
    };
    // Each description names the other line involved and quotes the values, with positions counted
    // from 1.
    QCOMPARE(descrizione(8, Problema::DataFuoriOrdine), QStringLiteral("02/03/2025 viene dopo 04/03/2025 (riga 7)"));
    QCOMPARE(descrizione(9, Problema::DataRipetuta), QStringLiteral("04/03/2025, come riga 7"));
    QCOMPARE(descrizione(9, Problema::ConcorsiMancanti), QStringLiteral("manca il concorso 4 del 2025 prima del concorso 5"));
    QCOMPARE(descrizione(10, Problema::ConcorsoRipetuto), QStringLiteral("concorso 5 del 2025, come riga 9"));
    QCOMPARE(descrizione(11, Problema::NumeroRipetuto), QStringLiteral("numero 41 nelle posizioni 1 e 3"));
    // Counts are indexed by problem kind; the four discarded lines are counted under one kind.
    QCOMPARE(c.conteggi[size_t(Problema::RigaScartata)], 4);
    QCOMPARE(descrizione(10, Problema::NumeroFuoriIntervallo), QStringLiteral("numero 95 in posizione 6"));
    // The SuperStar 0 is no error of the line: it is told once, as information.
    QCOMPARE(RiepilogoControllo(c), QStringLiteral("11 segnalazioni su 7 estrazioni caricate. Riga scartata: 4; "
                                                   "Data fuori ordine: 1; Due estrazioni nella stessa data: 1; "
                                                   "Concorso ripetuto: 1; Concorsi mancanti: 1; Numero fuori da "
                                                   "1..90: 1; Numero ripetuto nell'estrazione: 1; Jolly uguale a uno "
                                                   "dei sei: 1. Lo storico non registra la SuperStar (valore 0) in 1 "
                                                   "estrazione, del 06/03/2025: le analisi della SuperStar usano solo "
                                                   "le estrazioni che la hanno."));
    // One table row per warning.
    QCOMPARE(TabellaControllo(c).righe.size(), 11);
    // Read-only: the file is as it was.
    QCOMPARE(cartella.leggi(QStringLiteral("DatiGransorte.csv")), prima);
}

void TestAnalisi::controlloGiorniEMesi()
{
    // The import's fixture, itself a history file: contests 1 to 3 of 1997 on
    // 12/03, 12/06 and 12/10, contest 4 on 13/12.
    QFile fixture(QFINDTESTDATA("../history/dati/giorni_e_mesi.csv"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(QStringLiteral("DatiGransorte.csv"), fixture.readAll()));
    TEstrazioni estrazioni;
    QString log;
    CaricaStorico(QStringLiteral("DatiGransorte.csv"), estrazioni, log, 2026);
    const ControlloStorico c = ControllaStorico(estrazioni, LeggiLogCaricamento(log));
    // No line is wrong by itself: information, in the import's own words.
    QCOMPARE(c.segnalazioni.size(), 0);
    const QString atteso = QStringLiteral(
        "I concorsi da 1 a 4 del 1997 hanno date a mesi di distanza (12/03/1997, 12/06/1997, 12/10/1997, "
        "13/12/1997) che, scambiando giorno e mese, sarebbero in sequenza (03/12/1997, 06/12/1997, 10/12/1997, "
        "13/12/1997): giorno e mese potrebbero essere invertiti.");
    QCOMPARE(c.informazioni, QStringList{atteso});
    QVERIFY(RiepilogoControllo(c).endsWith(atteso));

    // Swapped back, the same draws say nothing.
    for (TEstrazione &e : estrazioni)
        if (e.Data.day() <= 12 && e.Data.month() != 12)
            e.Data = QDate(e.Data.year(), e.Data.day(), e.Data.month());
    QCOMPARE(ControllaStorico(estrazioni, LeggiLogCaricamento(log)).informazioni, QStringList());
}

void TestAnalisi::controlloSenzaRighe()
{
    // A log that does not account for the draws: they are named by place.
    TEstrazioni storia = Marzo();
    // Draw 3 takes draw 2's date, 04/03, to raise a repeated-date warning.
    storia[3].Data = storia[2].Data;
    const ControlloStorico c = ControllaStorico(storia, {});
    QVERIFY(!c.righeNote);
    QCOMPARE(c.segnalazioni.size(), 1);
    QCOMPARE(c.segnalazioni.at(0).riga, 0);
    QCOMPARE(c.segnalazioni.at(0).descrizione, QStringLiteral("04/03/2025, come estrazione n. 3"));
    QCOMPARE(RiepilogoControllo(ControllaStorico(Marzo(), {})),
             QStringLiteral("Nessun problema trovato in 6 estrazioni caricate."));
}

void TestAnalisi::csv()
{
    Tabella t;
    // Each column carries a name, a number of decimals (2 for the mean) and an empty explanation.
    t.colonne = {{QStringLiteral("Numero"), 0, {}}, {QStringLiteral("Media"), 2, {}},
                 {QStringLiteral("Data"), 0, {}}, {QStringLiteral("Nota"), 0, {}}};
    t.righe = {{1, 3.5, QDate(2025, 3, 15), QStringLiteral("a;b")},
               {1234, std::nan(""), QVariant(), QStringLiteral("detto \"sì\"")}};
    // The export starts with a UTF-8 byte order mark and separates fields with semicolons.
    // Decimals use a comma, dates are dd/MM/yyyy, and NaN or invalid cells are empty. Fields with
    // a semicolon or quote are quoted, with inner quotes doubled, and lines end in CRLF.
    QCOMPARE(Esporta::Csv(t), QByteArray("\xEF\xBB\xBF"
                                         "Numero;Media;Data;Nota\r\n"
                                         "1;3,50;15/03/2025;\"a;b\"\r\n"
                                         "1234;;;\"detto \"\"s\xC3\xAC\"\"\"\r\n"));
}

void TestAnalisi::scriviFile()
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("ritardi.csv"));
    // An empty message means success, and writing over an existing file also succeeds.
    QCOMPARE(Esporta::ScriviFile(percorso, "vecchio").Messaggio(), QString());
    QCOMPARE(Esporta::ScriviFile(percorso, "nuovo").Messaggio(), QString());
    QVERIFY(Esporta::ScriviFile(percorso, "nuovo"));
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("nuovo"));
    // Only the final file remains, with no temporary files left beside it.
    QCOMPARE(QDir(cartella.path()).entryList(QDir::Files), QStringList({QStringLiteral("ritardi.csv")}));
}

void TestAnalisi::scriviFileImpossibile_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("messaggio");
    // A path that is an existing folder fails with its own reason.
    QTest::newRow("a folder") << QStringLiteral("cartella") << QStringLiteral("Impossibile salvare cartella: è una cartella.");
    // A path in a missing folder is checked by prefix only, since the rest of the message is not
    // fixed here.
    QTest::newRow("no such folder") << QStringLiteral("manca/ritardi.csv") << QStringLiteral("Impossibile salvare ritardi.csv: ");
}

void TestAnalisi::scriviFileImpossibile()
{
    QFETCH(QString, nome);
    QFETCH(QString, messaggio);
    QTemporaryDir cartella;
    // This folder is the target of the first row and must stay empty in both rows.
    QDir(cartella.path()).mkdir(QStringLiteral("cartella"));
    const Esito<void> scritto = Esporta::ScriviFile(cartella.filePath(nome), "dati");
    QVERIFY(!scritto);
    QVERIFY2(scritto.Messaggio().startsWith(messaggio), qPrintable(scritto.Messaggio()));
    // After the failure nothing new exists in the directory, not even a partial or temporary file.
    QCOMPARE(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({QStringLiteral("cartella")}));
    QVERIFY(QDir(cartella.filePath(QStringLiteral("cartella"))).isEmpty());
}

void TestAnalisi::tabellaReport_data()
{
    using Statistiche::Report;
    QTest::addColumn<Tabella>("tabella");
    QTest::addColumn<QString>("csv");
    QTest::newRow("most") << Statistiche::TabellaDi({Report::PiuFrequenti, {{5, 30}}})
                          << QStringLiteral("Numero;Frequenza\r\n5;30\r\n");
    QTest::newRow("never") << Statistiche::TabellaDi({Report::MaiEstratti, {{7}}}) << QStringLiteral("Numero\r\n7\r\n");
    QTest::newRow("position") << Statistiche::TabellaDi({Report::PerPosizione, {{2, 9, 4}}})
                              << QStringLiteral("Posizione;Numero;Frequenza\r\n2;9;4\r\n");
    // The third draw's sum: 7 reads 1,17; 273 reads 45,50.
    QTest::newRow("average, comma") << Statistiche::TabellaMedie(Statistiche::RigheMedie({21, 21, 7}, QStringLiteral(",")))
                                    << QStringLiteral("Estrazione;Media\r\n3;1,17\r\n");
    QTest::newRow("average, point") << Statistiche::TabellaMedie(Statistiche::RigheMedie({21, 21, 273}, QStringLiteral(".")))
                                    << QStringLiteral("Estrazione;Media\r\n3;45,50\r\n");
    QTest::newRow("pairs") << Statistiche::TabellaDi({Report::Ambi, {{1, 2, 3}}})
                           << QStringLiteral("Primo;Secondo;Frequenza\r\n1;2;3\r\n");
    // Each play has its index and six numbers, giving one column per number.
    QTest::newRow("plays") << TabellaGiocate({{1, {3, 14, 15, 26, 53, 58}}})
                           << QStringLiteral("Giocata;N1;N2;N3;N4;N5;N6\r\n1;3;14;15;26;53;58\r\n");
    // A text cell with the others empty keeps every separator.
    Tabella altra = TabellaGiocate({});
    // A text-only line in the first cell with six empty cells still writes all six separators.
    altra.righe.append({QStringLiteral("Strategia: casuale"), {}, {}, {}, {}, {}, {}});
    QTest::newRow("other line") << altra << QStringLiteral("Giocata;N1;N2;N3;N4;N5;N6\r\nStrategia: casuale;;;;;;\r\n");
}

// A report's last line as the export writes it, from the figures the list
// was made of.
void TestAnalisi::tabellaReport()
{
    QFETCH(Tabella, tabella);
    QFETCH(QString, csv);
    // Only the last row is exported, so each row's expected text is the header plus that one line.
    if (tabella.righe.size() > 1)
        tabella.righe = {tabella.righe.constLast()};
    const QByteArray byte = Esporta::Csv(tabella);
    // The 3-byte byte order mark is skipped before the comparison.
    QCOMPARE(QString::fromUtf8(byte.mid(3)), csv);
}

QTEST_GUILESS_MAIN(TestAnalisi)
#include "tst_analisi.moc"
