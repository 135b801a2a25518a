// SPDX-License-Identifier: GPL-3.0-or-later
// The shapes of the draws against their exact laws, the chi-square classes,
// and the delays of the pairs. The laws are checked against computations
// written here apart from the program's (a table of sums for the sum,
// counting formulas for the rest), and both against every draw of smaller
// boards; the delays against a plain loop over the draws.
#include "analysis/chiquadro.h"
#include "analysis/forme.h"
#include "analysis/probabilita.h"
#include "analysis/ritardiambi.h"

#include "common/storicoprova.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <random>

using Numeri = std::array<qint32, 6>;
Q_DECLARE_METATYPE(Numeri)

namespace {

using Conteggi = std::map<int, qint64>; // value → draws

qint64 Binomiale(int n, int k)
{
    if (k < 0 || k > n)
        return 0;
    qint64 c = 1;
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return c;
}

// The law as a map of the values with a chance; zero counts left out.
Conteggi DaLegge(const LeggeForma &legge)
{
    Conteggi c;
    for (int v = legge.minimo; v <= legge.massimo; ++v)
        if (legge.Combinazioni(v) > 0)
            c[v] = legge.Combinazioni(v);
    return c;
}

// Every draw of k numbers out of 1..n, its shape by the words of its
// definition: the sorted numbers, looked at one by one.
std::array<Conteggi, 5> ForzaBruta(int n, int k)
{
    std::array<Conteggi, 5> conti;
    std::vector<int> scelta(static_cast<size_t>(k), 0);
    for (int i = 0; i < k; ++i)
        scelta[size_t(i)] = i + 1;
    for (;;) {
        int somma = 0, pari = 0, bassi = 0, consecutivi = 0;
        std::set<int> decine;
        for (int i = 0; i < k; ++i) {
            const int x = scelta[size_t(i)];
            somma += x;
            pari += x % 2 == 0 ? 1 : 0;
            bassi += x <= n / 2 ? 1 : 0;
            if (i > 0 && x == scelta[size_t(i - 1)] + 1)
                ++consecutivi;
            decine.insert((x - 1) / 10);
        }
        ++conti[0][somma];
        ++conti[1][pari];
        ++conti[2][bassi];
        ++conti[3][consecutivi];
        ++conti[4][int(decine.size())];
        int i = k - 1;
        while (i >= 0 && scelta[size_t(i)] == n - k + i + 1)
            --i;
        if (i < 0)
            break;
        ++scelta[size_t(i)];
        for (int j = i + 1; j < k; ++j)
            scelta[size_t(j)] = scelta[size_t(j - 1)] + 1;
    }
    return conti;
}

// The sum: ways[j][s] of j numbers summing to s, one number at a time.
Conteggi TabellaSomme(int n, int k)
{
    const int massimo = k * n;
    std::vector<std::vector<qint64>> modi(size_t(k + 1), std::vector<qint64>(size_t(massimo + 1), 0));
    modi[0][0] = 1;
    for (int x = 1; x <= n; ++x)
        for (int j = k; j >= 1; --j)
            for (int s = massimo; s >= x; --s)
                modi[size_t(j)][size_t(s)] += modi[size_t(j - 1)][size_t(s - x)];
    Conteggi c;
    for (int s = 0; s <= massimo; ++s)
        if (modi[size_t(k)][size_t(s)] > 0)
            c[s] = modi[size_t(k)][size_t(s)];
    return c;
}

// The other four by counting. n a multiple of 10.
Conteggi Formula(Forma forma, int n, int k)
{
    Conteggi c;
    const auto metti = [&c](int v, qint64 x) {
        if (x > 0)
            c[v] = x;
    };
    switch (forma) {
    case Forma::Somma:
        return TabellaSomme(n, k);
    case Forma::Pari: // n/2 even numbers, n − n/2 odd
    case Forma::Bassi: // n/2 low numbers
        for (int e = 0; e <= k; ++e)
            metti(e, Binomiale(n / 2, e) * Binomiale(n - n / 2, k - e));
        break;
    case Forma::Consecutivi:
        // j neighbouring pairs: the k numbers fall in k − j runs; C(k−1, j)
        // ways to cut them, C(n−k+1, k−j) to place runs with gaps between.
        for (int j = 0; j < k; ++j)
            metti(j, Binomiale(k - 1, j) * Binomiale(n - k + 1, k - j));
        break;
    case Forma::Decine: {
        // d decades of ten chosen, then every one of them used (inclusion–exclusion).
        const int decine = n / 10;
        for (int d = 1; d <= std::min(k, decine); ++d) {
            qint64 tutte = 0;
            for (int i = 0; i <= d; ++i)
                tutte += (i % 2 == 0 ? 1 : -1) * Binomiale(d, i) * Binomiale(10 * (d - i), k);
            metti(d, Binomiale(decine, d) * tutte);
        }
        break;
    }
    }
    return c;
}

TEstrazioni StoriaCasuale(int quante, quint32 seme)
{
    std::mt19937 caso(seme);
    std::array<qint32, 90> urna;
    std::iota(urna.begin(), urna.end(), 1);
    TEstrazioni storia;
    for (int i = 0; i < quante; ++i) {
        for (int j = 0; j < 6; ++j)
            std::swap(urna[size_t(j)], urna[size_t(j) + caso() % (90 - size_t(j))]);
        std::array<qint32, 6> numeri;
        std::copy_n(urna.begin(), 6, numeri.begin());
        storia.append(Estrazione(numeri));
    }
    return storia;
}

std::span<const TEstrazione> Tutte(const TEstrazioni &storia)
{
    return {storia.constData(), size_t(storia.size())};
}

} // namespace

class TestForme : public QObject
{
    Q_OBJECT

private slots:
    void valori_data();
    void valori();

    void leggiSuTabelloniPiccoli_data();
    void leggiSuTabelloniPiccoli();
    void leggiDelGioco_data();
    void leggiDelGioco();
    void intervalli_data();
    void intervalli();

    void raggruppaClassi_data();
    void raggruppaClassi();
    void chiQuadro();

    void formeOsservate();
    void formeScartate();
    void formeStoriaVuota();
    void formeTestSuStoriaEqua();

    void ritardiAmbiControCicloSemplice();
    void ritardiAmbiRipetutiEFuoriIntervallo();
    void ritardoPiuLungoAttesoControSimulazione();
    void ritardoPiuLungoAttesoLimiti();
};

// ---------------------------------------------------------------- one draw

void TestForme::valori_data()
{
    QTest::addColumn<Numeri>("numeri");
    QTest::addColumn<QList<int>>("attesi"); // somma, pari, bassi, consecutivi, decine; empty: no shape
    using A = std::array<qint32, 6>;
    QTest::newRow("1 to 6") << A{1, 2, 3, 4, 5, 6} << QList<int>{21, 3, 6, 5, 1};
    QTest::newRow("85 to 90, any order") << A{90, 85, 88, 86, 89, 87} << QList<int>{525, 3, 0, 5, 1};
    QTest::newRow("decade edges") << A{10, 11, 20, 21, 30, 31} << QList<int>{123, 3, 6, 3, 4};
    // 64 and 65 straddle the two words the numbers are kept in.
    QTest::newRow("64 65") << A{64, 65, 1, 3, 70, 90} << QList<int>{293, 3, 2, 1, 3};
    QTest::newRow("45 46: low and high") << A{45, 46, 7, 18, 29, 83} << QList<int>{228, 2, 4, 1, 5};
    QTest::newRow("repeated") << A{5, 5, 12, 33, 41, 67} << QList<int>{};
    QTest::newRow("0") << A{0, 5, 12, 33, 41, 67} << QList<int>{};
    QTest::newRow("91") << A{91, 5, 12, 33, 41, 67} << QList<int>{};
    QTest::newRow("negative") << A{-1, 5, 12, 33, 41, 67} << QList<int>{};
}

void TestForme::valori()
{
    QFETCH(Numeri, numeri);
    QFETCH(QList<int>, attesi);
    const auto valori = ValoriForme(numeri);
    QCOMPARE(valori.has_value(), !attesi.isEmpty());
    if (valori)
        QCOMPARE(QList<int>(valori->begin(), valori->end()), attesi);
}

// ---------------------------------------------------------------- the laws

void TestForme::leggiSuTabelloniPiccoli_data()
{
    QTest::addColumn<int>("numeri");
    QTest::addColumn<int>("estratti");
    QTest::newRow("6 of 20") << 20 << 6;
    QTest::newRow("6 of 30") << 30 << 6;
    QTest::newRow("4 of 40") << 40 << 4;
    QTest::newRow("3 of 10") << 10 << 3;
    QTest::newRow("1 of 10") << 10 << 1;
}

void TestForme::leggiSuTabelloniPiccoli()
{
    QFETCH(int, numeri);
    QFETCH(int, estratti);
    const std::array<Conteggi, 5> tutte = ForzaBruta(numeri, estratti);
    for (const Forma f : TutteLeForme) {
        const LeggeForma legge = CalcolaLegge(f, numeri, estratti);
        QCOMPARE(legge.totale, Binomiale(numeri, estratti));
        QCOMPARE(DaLegge(legge), tutte[size_t(f)]);
        QCOMPARE(Formula(f, numeri, estratti), tutte[size_t(f)]);
    }
}

void TestForme::leggiDelGioco_data()
{
    QTest::addColumn<int>("forma");
    QTest::addColumn<int>("minimo");
    QTest::addColumn<int>("massimo");
    QTest::newRow("somma") << int(Forma::Somma) << 21 << 525;
    QTest::newRow("pari") << int(Forma::Pari) << 0 << 6;
    QTest::newRow("bassi") << int(Forma::Bassi) << 0 << 6;
    QTest::newRow("consecutivi") << int(Forma::Consecutivi) << 0 << 5;
    QTest::newRow("decine") << int(Forma::Decine) << 1 << 6;
}

void TestForme::leggiDelGioco()
{
    QFETCH(int, forma);
    QFETCH(int, minimo);
    QFETCH(int, massimo);
    const LeggeForma &legge = Legge(Forma(forma));
    QCOMPARE(legge.totale, qint64(622'614'630));
    QCOMPARE(legge.minimo, minimo);
    QCOMPARE(legge.massimo, massimo);
    const Conteggi attesi = Formula(Forma(forma), 90, 6);
    QCOMPARE(DaLegge(legge), attesi);
    // Every value of the range can come out.
    QCOMPARE(qsizetype(attesi.size()), qsizetype(massimo - minimo + 1));
    double totale = 0;
    for (int v = minimo; v <= massimo; ++v)
        totale += legge.Probabilita(v);
    QCOMPARE_LE(std::abs(totale - 1), 1e-12);
    QCOMPARE(legge.Probabilita(minimo - 1), 0.0);
    QCOMPARE(legge.Probabilita(massimo + 1), 0.0);
}

void TestForme::intervalli_data()
{
    QTest::addColumn<int>("forma");
    QTest::addColumn<int>("da");
    QTest::addColumn<int>("a");
    QTest::addColumn<QString>("frase");
    // The percentages from the counts of the formulas, by a separate
    // computation to 16 digits (52.8477…%, 79.7229…%, 32.3404…%, 70.2447…%,
    // 13.4915…%, 1.606e-7 %).
    QTest::newRow("sum 230-320") << int(Forma::Somma) << 230 << 320
                                 << QStringLiteral("la somma tra 230 e 320 esce nel 52,8% delle estrazioni");
    QTest::newRow("sum 21") << int(Forma::Somma) << 21 << 21
                            << QStringLiteral("la somma 21 esce nel 0,00000016% delle estrazioni");
    QTest::newRow("sum, every value") << int(Forma::Somma) << 21 << 525
                                      << QStringLiteral("la somma tra 21 e 525 esce nel 100% delle estrazioni");
    QTest::newRow("sum, reversed") << int(Forma::Somma) << 525 << 21
                                   << QStringLiteral("la somma tra 21 e 525 esce nel 100% delle estrazioni");
    QTest::newRow("even 2-4") << int(Forma::Pari) << 2 << 4
                              << QStringLiteral("da 2 a 4 numeri pari escono nel 79,7% delle estrazioni");
    QTest::newRow("even 3") << int(Forma::Pari) << 3 << 3
                            << QStringLiteral("esattamente 3 numeri pari escono nel 32,3% delle estrazioni");
    QTest::newRow("no neighbours") << int(Forma::Consecutivi) << 0 << 0
                                   << QStringLiteral("esattamente 0 coppie di consecutivi escono nel 70,2% delle estrazioni");
    QTest::newRow("six decades") << int(Forma::Decine) << 6 << 6
                                 << QStringLiteral("i sei numeri toccano esattamente 6 decine nel 13,5% delle estrazioni");
}

void TestForme::intervalli()
{
    QFETCH(int, forma);
    QFETCH(int, da);
    QFETCH(int, a);
    QFETCH(QString, frase);
    const Conteggi conti = Formula(Forma(forma), 90, 6);
    qint64 dentro = 0;
    for (const auto &[v, c] : conti)
        if (v >= std::min(da, a) && v <= std::max(da, a))
            dentro += c;
    const double attesa = double(dentro) / 622'614'630.0;
    QCOMPARE(Legge(Forma(forma)).ProbabilitaTra(std::min(da, a), std::max(da, a)), attesa);
    QCOMPARE(FraseIntervallo(Forma(forma), da, a), frase);
}

// ---------------------------------------------------------------- the classes of the test

void TestForme::raggruppaClassi_data()
{
    QTest::addColumn<QList<double>>("attesi");
    QTest::addColumn<int>("primo");
    QTest::addColumn<QList<int>>("limiti"); // Da, A of each class, lowest first

    // The strategy check's law, a random play's matches out of 0..6, for
    // 10, 100, 18,420 and ten million plays: the rare end is the right one.
    const auto caso = [](double giocate) {
        QList<double> a;
        for (int k = 0; k <= 6; ++k)
            a << giocate * Probabilita::ProbabilitaCorrispondenze(k);
        return a;
    };
    QTest::newRow("10 plays: no test") << caso(10) << 0 << QList<int>{0, 6};
    QTest::newRow("100 plays") << caso(100) << 0 << QList<int>{0, 0, 1, 6};
    QTest::newRow("18420 plays") << caso(18420) << 0 << QList<int>{0, 0, 1, 1, 2, 2, 3, 6};
    QTest::newRow("10 million plays") << caso(10'000'000) << 0
                                      << QList<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6};
    // Both tails rare: each pooled toward the middle.
    QTest::newRow("both tails") << QList<double>{1, 2, 3, 10, 20, 10, 3, 1, 1} << 0
                                << QList<int>{0, 2, 3, 3, 4, 4, 5, 5, 6, 8};
    // What either side leaves short of 5 joins the mode's class.
    QTest::newRow("leftovers join the mode") << QList<double>{6, 2, 30, 3, 6} << 10
                                             << QList<int>{10, 10, 11, 13, 14, 14};
    // The mode's class still short: it joins its smaller neighbour.
    QTest::newRow("short mode") << QList<double>{2, 2, 2, 3, 2, 2, 2} << 1 << QList<int>{1, 4, 5, 7};
    QTest::newRow("short mode, right smaller") << QList<double>{2, 2, 2, 3, 2, 3} << 0 << QList<int>{0, 2, 3, 5};
    QTest::newRow("mode first") << QList<double>{6, 3, 2, 1, 0.5, 0.25} << 0 << QList<int>{0, 0, 1, 5};
    QTest::newRow("mode first, short") << QList<double>{4, 3, 2, 1, 0.5, 0.25} << 0 << QList<int>{0, 5};
    QTest::newRow("mode last") << QList<double>{0.5, 3, 3, 6} << 0 << QList<int>{0, 2, 3, 3};
    QTest::newRow("all short") << QList<double>{1, 1, 1} << 0 << QList<int>{0, 2};
    QTest::newRow("nothing expected") << QList<double>{0, 0, 0} << 5 << QList<int>{5, 7};
    QTest::newRow("one value") << QList<double>{100} << 3 << QList<int>{3, 3};
}

void TestForme::raggruppaClassi()
{
    QFETCH(QList<double>, attesi);
    QFETCH(int, primo);
    QFETCH(QList<int>, limiti);
    std::vector<qint64> osservati;
    for (qsizetype i = 0; i < attesi.size(); ++i)
        osservati.push_back(i + 1);
    const std::vector<double> a(attesi.begin(), attesi.end());
    const QList<ClasseChiQuadro> classi = RaggruppaClassi(osservati, a, primo);
    QList<int> trovati;
    double totaleAtteso = 0;
    qint64 totaleOsservato = 0;
    int prossimo = primo;
    for (const ClasseChiQuadro &c : classi) {
        trovati << c.Da << c.A;
        QCOMPARE(c.Da, prossimo); // adjacent, nothing left out
        prossimo = c.A + 1;
        totaleAtteso += c.Attesi;
        totaleOsservato += c.Osservati;
        if (classi.size() > 1)
            QVERIFY(c.Attesi >= 5);
    }
    QCOMPARE(trovati, limiti);
    QCOMPARE(totaleOsservato, qint64(attesi.size() * (attesi.size() + 1) / 2));
    const double somma = std::accumulate(attesi.begin(), attesi.end(), 0.0);
    QCOMPARE_LE(std::abs(totaleAtteso - somma), 1e-12 * std::max(1.0, somma));
}

void TestForme::chiQuadro()
{
    // (10−20)²/20 + (30−20)²/20 = 10 with one degree of freedom.
    const ChiQuadroClassi c = CalcolaChiQuadro({{0, 0, 10, 20}, {1, 1, 30, 20}});
    QVERIFY(c.calcolabile);
    QCOMPARE(c.statistica, 10.0);
    QCOMPARE(c.gradiLiberta, 1);
    QCOMPARE(c.pValore, Probabilita::PValoreChiQuadro(10.0, 1));
    QVERIFY(!CalcolaChiQuadro({{0, 6, 10, 10}}).calcolabile);
    QVERIFY(!CalcolaChiQuadro({}).calcolabile);
}

// ---------------------------------------------------------------- a period

void TestForme::formeOsservate()
{
    const TEstrazioni storia = {
        Estrazione({1, 2, 3, 4, 5, 6}),       // 21, 3 even, 6 low, 5 pairs, 1 decade
        Estrazione({90, 85, 88, 86, 89, 87}), // 525, 3, 0, 5, 1
        Estrazione({10, 11, 20, 21, 30, 31}), // 123, 3, 6, 3, 4
    };
    const FormeOsservate f = CalcolaForme(Tutte(storia));
    QCOMPARE(f.estrazioni, 3);
    QCOMPARE(f.scartate, 0);

    const FormaOsservata &somma = f.Di(Forma::Somma);
    QCOMPARE(somma.righe.size(), 505);
    QCOMPARE(somma.righe.first().valore, 21);
    QCOMPARE(somma.righe.first().estrazioni, 1);
    QCOMPARE(somma.righe.last().valore, 525);
    QCOMPARE(somma.righe.last().estrazioni, 1);
    const RigaForma &centoventitre = somma.righe.at(123 - 21);
    QCOMPARE(centoventitre.estrazioni, 1);
    QCOMPARE(centoventitre.probabilita, Legge(Forma::Somma).Probabilita(123));
    QCOMPARE(centoventitre.attese, 3 * Legge(Forma::Somma).Probabilita(123));
    // A value of chance 1/622,614,630 seen once in three draws is far outside its band.
    QCOMPARE(somma.righe.first().banda.minimo, 0);
    QCOMPARE(somma.righe.first().banda.massimo, 0);
    QVERIFY(somma.righe.first().FuoriBanda());

    const FormaOsservata &pari = f.Di(Forma::Pari);
    QCOMPARE(pari.righe.size(), 7);
    QCOMPARE(pari.righe.at(3).estrazioni, 3);
    const FormaOsservata &decine = f.Di(Forma::Decine);
    QCOMPARE(decine.righe.first().valore, 1);
    QCOMPARE(decine.righe.at(0).estrazioni, 2);
    QCOMPARE(decine.righe.at(3).estrazioni, 1);

    // Three draws expect under 5 anywhere: no test.
    QVERIFY(!pari.test.calcolabile);
    QVERIFY(pari.frase.contains(u"Troppe poche estrazioni"));

    const Tabella t = TabellaForme(f);
    QCOMPARE(t.righe.size(), 505 + 7 + 7 + 6 + 6);
    QCOMPARE(t.righe.first().first().toString(), QStringLiteral("somma"));
    QCOMPARE(t.colonne.size(), 8);
    QCOMPARE(TabellaForma(pari).righe.size(), 7);
}

void TestForme::formeScartate()
{
    const TEstrazioni storia = {Estrazione({1, 2, 3, 4, 5, 6}), Estrazione({1, 1, 3, 4, 5, 6}),
                                Estrazione({1, 2, 3, 4, 5, 95})};
    const FormeOsservate f = CalcolaForme(Tutte(storia));
    QCOMPARE(f.estrazioni, 1);
    QCOMPARE(f.scartate, 2);
    QCOMPARE(f.Di(Forma::Somma).righe.first().attese, Legge(Forma::Somma).Probabilita(21));
    QCOMPARE(TestoScartate(2), QStringLiteral("2 estrazioni con un numero fuori da 1..90 o ripetuto non sono "
                                              "state contate (vedi \"Controllo storico\")."));
    QVERIFY(TestoScartate(0).isEmpty());
}

void TestForme::formeStoriaVuota()
{
    const FormeOsservate f = CalcolaForme({});
    QCOMPARE(f.estrazioni, 0);
    for (const FormaOsservata &forma : f.forme) {
        QVERIFY(!forma.test.calcolabile);
        for (const RigaForma &r : forma.righe)
            QCOMPARE(r.attese, 0.0);
    }
    // Without bands the table has the five columns of the command line.
    QCOMPARE(TabellaForme(f, false).colonne.size(), 5);
}

void TestForme::formeTestSuStoriaEqua()
{
    // A fair history of 20,000 draws: each test groups into classes that
    // expect at least 5, and finds nothing at the 0.1% level.
    const TEstrazioni storia = StoriaCasuale(20'000, 20251217);
    const FormeOsservate f = CalcolaForme(Tutte(storia));
    for (const FormaOsservata &forma : f.forme) {
        QVERIFY2(forma.test.calcolabile, qPrintable(ChiaveForma(forma.forma)));
        QCOMPARE(forma.test.gradiLiberta, forma.classi.size() - 1);
        QVERIFY2(forma.test.pValore > 0.001, qPrintable(ChiaveForma(forma.forma)));
        qint64 contate = 0;
        for (const ClasseChiQuadro &c : forma.classi) {
            QVERIFY(c.Attesi >= 5);
            contate += c.Osservati;
        }
        QCOMPARE(contate, 20'000);
        QVERIFY(forma.frase.startsWith(QStringLiteral("Le frequenze d")));
        // About 5% of the values fall outside a band of at least 95%, not many more.
        qsizetype fuori = 0;
        for (const RigaForma &r : forma.righe) {
            QVERIFY(r.banda.copertura >= 0.95);
            fuori += r.FuoriBanda();
        }
        QVERIFY2(fuori <= std::max<qsizetype>(2, forma.righe.size() / 10), qPrintable(ChiaveForma(forma.forma)));
    }
    // 505 classes would each expect 0 to 146: the sum is pooled in its tails only.
    QVERIFY(f.Di(Forma::Somma).classi.size() > 100);
}

// ---------------------------------------------------------------- pairs

void TestForme::ritardiAmbiControCicloSemplice()
{
    const TEstrazioni storia = StoriaCasuale(3'000, 7);
    const RitardiAmbi r = CalcolaRitardiAmbi(Tutte(storia));
    QCOMPARE(r.estrazioni, 3000);
    QCOMPARE(r.frequenzaAttesa, 3000.0 / 267);
    QCOMPARE(r.ambi.size(), size_t(4005));
    qint32 piuLungo = 0;
    size_t i = 0;
    for (int a = 1; a < 90; ++a)
        for (int b = a + 1; b <= 90; ++b, ++i) {
            // The runs without the pair, read off the draws one by one.
            qint32 frequenza = 0, corsa = 0, lunghissima = 0;
            for (const TEstrazione &e : storia) {
                const bool c = std::count(e.Numeri.begin(), e.Numeri.end(), a) > 0
                               && std::count(e.Numeri.begin(), e.Numeri.end(), b) > 0;
                if (c) {
                    ++frequenza;
                    corsa = 0;
                } else {
                    lunghissima = std::max(lunghissima, ++corsa);
                }
            }
            const RitardoAmbo &ambo = r.ambi[i];
            QCOMPARE(ambo.primo, a);
            QCOMPARE(ambo.secondo, b);
            QCOMPARE(ambo.frequenza, frequenza);
            QCOMPARE(ambo.ritardoAttuale, corsa);
            QCOMPARE(ambo.ritardoMassimo, lunghissima);
            if (lunghissima > 0)
                QCOMPARE(ambo.rapporto, double(corsa) / lunghissima);
            piuLungo = std::max(piuLungo, corsa);
        }
    QCOMPARE(r.ritardoPiuLungo, piuLungo);
    QCOMPARE(r.ritardoPiuLungoAtteso, RitardoPiuLungoAtteso(3000));

    const Tabella t = TabellaRitardiAmbi(r);
    QCOMPARE(t.righe.size(), 4005);
    QCOMPARE(t.righe.first().at(ColAmboPrimo).toInt(), 1);
    QCOMPARE(t.righe.first().at(ColAmboSecondo).toInt(), 2);
    QCOMPARE(t.righe.last().at(ColAmboPrimo).toInt(), 89);
}

void TestForme::ritardiAmbiRipetutiEFuoriIntervallo()
{
    // Draw 1 repeats 1 and holds 95: its pairs among 1, 2, 3, 4 count once,
    // and 95 with none. Draw 2 has a single valid number: no pair at all.
    const TEstrazioni storia = {Estrazione({1, 2, 3, 4, 5, 6}), Estrazione({1, 1, 2, 3, 4, 95}),
                                Estrazione({0, 91, 92, 93, 94, 7}), Estrazione({10, 20, 30, 40, 50, 60})};
    const RitardiAmbi r = CalcolaRitardiAmbi(Tutte(storia));
    QCOMPARE(r.ignorati, 6);
    const auto ambo = [&r](int a, int b) {
        return *std::find_if(r.ambi.begin(), r.ambi.end(),
                             [=](const RitardoAmbo &x) { return x.primo == a && x.secondo == b; });
    };
    QCOMPARE(ambo(1, 2).frequenza, 2);
    QCOMPARE(ambo(1, 2).ritardoAttuale, 2);
    QCOMPARE(ambo(1, 2).ritardoMassimo, 2);
    QCOMPARE(ambo(1, 2).rapporto, 1.0);
    QCOMPARE(ambo(5, 6).frequenza, 1);
    QCOMPARE(ambo(5, 6).ritardoAttuale, 3);
    QCOMPARE(ambo(10, 60).frequenza, 1);
    QCOMPARE(ambo(10, 60).ritardoAttuale, 0);
    QCOMPARE(ambo(10, 60).ritardoMassimo, 3); // the run before its first appearance
    QCOMPARE(ambo(10, 60).rapporto, 0.0);
    QCOMPARE(ambo(7, 8).ritardoAttuale, 4);   // never: all of them
    QCOMPARE(ambo(7, 8).ritardoMassimo, 4);

    // A pair in every draw has no delay to divide by.
    const TEstrazioni sempre = {Estrazione({1, 2, 3, 4, 5, 6})};
    QVERIFY(std::isnan(CalcolaRitardiAmbi(Tutte(sempre)).ambi.front().rapporto));
}

void TestForme::ritardoPiuLungoAttesoControSimulazione()
{
    // 2,000 fair histories, each read backwards from its last draw until
    // every pair has come: the draws before the last new pair are the most
    // delayed pair's current delay (capped at the history's length).
    constexpr int Storie = 2000;
    std::mt19937_64 caso(20251217);
    std::array<int, 90> urna;
    std::iota(urna.begin(), urna.end(), 1);
    std::vector<qint64> attese; // draws until every pair has come
    std::vector<char> visto(91 * 91);
    for (int s = 0; s < Storie; ++s) {
        std::fill(visto.begin(), visto.end(), 0);
        int mancanti = AmbiPossibili;
        qint64 t = 0;
        while (mancanti > 0) {
            ++t;
            for (size_t j = 0; j < 6; ++j)
                std::swap(urna[j], urna[j + caso() % (90 - j)]);
            for (size_t j = 0; j < 6; ++j)
                for (size_t k = j + 1; k < 6; ++k) {
                    char &v = visto[size_t(std::min(urna[j], urna[k]) * 91 + std::max(urna[j], urna[k]))];
                    mancanti -= v == 0;
                    v = 1;
                }
        }
        attese.push_back(t);
    }
    for (const qint64 n : {1500, 2000, 2500, 3000, 10000}) {
        double media = 0, quadrati = 0;
        int almeno2400 = 0;
        for (const qint64 t : attese) {
            const double m = double(std::min(t - 1, n));
            media += m;
            quadrati += m * m;
            almeno2400 += m >= 2400;
        }
        media /= Storie;
        const double errore = std::sqrt((quadrati / Storie - media * media) / Storie);
        const double formula = RitardoPiuLungoAtteso(n);
        QVERIFY2(std::abs(formula - media) <= 4 * errore + 0.5,
                 qPrintable(QStringLiteral("n %1: formula %2, simulation %3 ± %4").arg(n).arg(formula).arg(media).arg(errore)));
        const double p = ProbabilitaRitardoPiuLungo(n, 2400);
        const double frequenza = double(almeno2400) / Storie;
        QVERIFY2(std::abs(p - frequenza) <= 4 * std::sqrt(std::max(p * (1 - p), 1e-4) / Storie),
                 qPrintable(QStringLiteral("n %1: P(≥ 2400) %2 against %3").arg(n).arg(p).arg(frequenza)));
    }
}

void TestForme::ritardoPiuLungoAttesoLimiti()
{
    // In short histories some pair has never come: the longest delay is all of them.
    QCOMPARE(RitardoPiuLungoAtteso(0), 0.0);
    QCOMPARE_LE(std::abs(RitardoPiuLungoAtteso(500) - 500), 1e-6);
    // Long ones forget their length: (ln 4005 + γ) / −ln(266/267), about 2,364.
    const double lungo = RitardoPiuLungoAtteso(1'000'000);
    QCOMPARE_LE(std::abs(lungo - RitardoPiuLungoAtteso(100'000)), 1e-6);
    QCOMPARE_LE(std::abs(lungo - (std::log(4005.0) + 0.5772156649) / -std::log(266.0 / 267)), 2.0);
    QCOMPARE(ProbabilitaRitardoPiuLungo(100, 0), 1.0);
    QCOMPARE(ProbabilitaRitardoPiuLungo(100, 101), 0.0);
    QVERIFY(ProbabilitaRitardoPiuLungo(100'000, 5000) < 0.001);
    QVERIFY(ProbabilitaRitardoPiuLungo(100'000, 1500) > 0.999);
}

QTEST_APPLESS_MAIN(TestForme)
#include "tst_forme.moc"
