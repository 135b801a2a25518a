// SPDX-License-Identifier: GPL-3.0-or-later
#include "sistemi/orbite.h"
#include "sistemi/ricerca.h"

#include <QTest>

#include <algorithm>
#include <bit>
#include <set>

using namespace Sistemi;

// Lets Gruppo travel through a QTest data column and come back out of QFETCH in
// coperturaPerOrbite.
Q_DECLARE_METATYPE(Sistemi::Gruppo)

namespace {

// Sends a set of points, one bit per point, through the permutation: bit i of x becomes bit
// perm[i] of the result, so every set bit must index inside perm. With the rotation of 10, the set
// {0, 9} becomes {1, 0}.
quint64 Immagine(const std::vector<int> &perm, quint64 x)
{
    quint64 y = 0;
    for (int i = 0; i < 64; ++i)
        if (x >> i & 1)
            y |= quint64(1) << perm[std::size_t(i)];
    return y;
}

// Whether every t-subset of the v points lies in some block, tried subset by subset.
bool Coperti(int v, int t, const std::vector<quint64> &blocchi, quint64 *mancante)
{
    // Visits all 2^v masks and keeps those of t bits, so v must stay below 64 and the cost grows
    // as 2^v. The first uncovered t-subset in numeric order is written to *mancante, and the
    // search stops there.
    for (quint64 x = 0; x < (quint64(1) << v); ++x) {
        if (std::popcount(x) != t)
            continue;
        if (std::none_of(blocchi.begin(), blocchi.end(), [&](quint64 b) { return (b & x) == x; })) {
            *mancante = x;
            return false;
        }
    }
    return true;
}

// The rotation of the first `lunghezza` points, the others fixed.
std::vector<int> Rotazione(int v, int lunghezza, int passo = 1)
{
    // Point i below lunghezza goes to (i + passo) mod lunghezza. With v 14 and lunghezza 12, point
    // 11 goes to 0 while 12 and 13 stay where they are.
    std::vector<int> p(std::size_t(v), 0);
    for (int i = 0; i < v; ++i)
        p[std::size_t(i)] = i < lunghezza ? (i + passo) % lunghezza : i;
    return p;
}

// x -> a x on the first `lunghezza` points, the others fixed.
std::vector<int> Moltiplica(int v, int lunghezza, int a)
{
    // This is a bijection only when a shares no factor with lunghezza. With 13 and 3, point 5 goes
    // to 15 mod 13 = 2, and point 0 never moves.
    std::vector<int> p(std::size_t(v), 0);
    for (int i = 0; i < v; ++i)
        p[std::size_t(i)] = i < lunghezza ? i * a % lunghezza : i;
    return p;
}

} // namespace

// QTest runs each private slot as one test; a slot with a _data twin runs once for each row that
// the twin adds.
class TestOrbite : public QObject
{
    Q_OBJECT

private slots:
    void gruppiCandidati_data();
    void gruppiCandidati();
    void coperturaPerOrbite_data();
    void coperturaPerOrbite();
    void stessoSemeStessoSistema_data();
    void stessoSemeStessoSistema();
};

void TestOrbite::gruppiCandidati_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("t");
    QTest::newRow("13, 5") << 13 << 5;
    QTest::newRow("15, 4") << 15 << 4;
    QTest::newRow("20, 3") << 20 << 3;
}

void TestOrbite::gruppiCandidati()
{
    // Every generator a permutation, and the order given the true one:
    // the permutations generated are counted by closure.
    QFETCH(int, v);
    QFETCH(int, t);
    // An empty list already fails; each group must then pass both the permutation check and the
    // order check.
    const std::vector<Gruppo> gruppi = GruppiCandidati(v, 6, t);
    QVERIFY(!gruppi.empty());
    for (const Gruppo &g : gruppi) {
        QVERIFY(!g.generatori.empty());
        for (const auto &gen : g.generatori) {
            QCOMPARE(int(gen.size()), v);
            // Sorting a permutation of 0..v-1 gives back exactly 0..v-1, so the comparison below
            // catches both out-of-range entries and repeated entries.
            std::vector<int> ordinati = gen;
            std::sort(ordinati.begin(), ordinati.end());
            for (int i = 0; i < v; ++i)
                QCOMPARE(ordinati[std::size_t(i)], i);
        }
        std::vector<int> identita(std::size_t(v), 0);
        for (int i = 0; i < v; ++i)
            identita[std::size_t(i)] = i;
        // Closure from the identity: each permutation found is composed with every generator, and
        // only new results are queued. In a finite group this reaches every element, so the size
        // of the set is the true order.
        std::set<std::vector<int>> elementi{identita};
        std::vector<std::vector<int>> nuovi{identita};
        // The cap of 10,000 elements bounds the test's running time.
        while (!nuovi.empty() && elementi.size() <= 10'000) {
            const std::vector<int> x = nuovi.back();
            nuovi.pop_back();
            for (const auto &gen : g.generatori) {
                std::vector<int> y(std::size_t(v), 0);
                // y is gen after x: point i goes first through x, then through gen.
                for (int i = 0; i < v; ++i)
                    y[std::size_t(i)] = gen[std::size_t(x[std::size_t(i)])];
                if (elementi.insert(y).second)
                    nuovi.push_back(y);
            }
        }
        QCOMPARE(qint64(elementi.size()), g.ordine);
    }
}

void TestOrbite::coperturaPerOrbite_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("t");
    QTest::addColumn<Gruppo>("gruppo");
    // A rotation of all ten points has order 10.
    QTest::newRow("10, 3: rotazione di tutti") << 10 << 3 << Gruppo{{Rotazione(10, 10)}, 10};
    // 3 has order 3 modulo 13, since 27 = 2 · 13 + 1, so the rotations and the multipliers
    // together give 13 · 3 = 39 permutations.
    QTest::newRow("13, 4: rotazione e moltiplicatore 3") << 13 << 4 << Gruppo{{Rotazione(13, 13), Moltiplica(13, 13, 3)}, 39};
    QTest::newRow("14, 4: rotazione di 12, due fissi") << 14 << 4 << Gruppo{{Rotazione(14, 12)}, 12};
    QTest::newRow("16, 2: rotazione di 15, uno fisso") << 16 << 2 << Gruppo{{Rotazione(16, 15)}, 15};
    QTest::newRow("12, 5: rotazione di 11, blocchi corti") << 12 << 5 << Gruppo{{Rotazione(12, 11)}, 11};
}

void TestOrbite::coperturaPerOrbite()
{
    // The result is a complete cover, made of whole orbits, of distinct
    // blocks of six, no smaller than Schönheim's bound; the same seed gives it again.
    QFETCH(int, v);
    QFETCH(int, t);
    QFETCH(Gruppo, gruppo);
    OpzioniOrbite o;
    o.seme = 3;
    o.lavoro = 2'000'000;
    const std::vector<quint64> blocchi = CoperturaPerOrbite(v, 6, t, gruppo, o);
    QVERIFY(!blocchi.empty());
    const std::set<quint64> insieme(blocchi.begin(), blocchi.end());
    // The set's size matches the vector's size only if no block repeats.
    QCOMPARE(insieme.size(), blocchi.size());
    for (const quint64 b : blocchi) {
        QCOMPARE(std::popcount(b), 6);
        // No point at v or above may be set.
        QVERIFY(b >> v == 0);
        // A set closed under every generator is closed under the whole group, so the blocks form a
        // union of whole orbits.
        for (const auto &gen : gruppo.generatori)
            QVERIFY(insieme.count(Immagine(gen, b)));
    }
    quint64 mancante = 0;
    // On failure the message prints the uncovered subset in binary, with bit i standing for point
    // i.
    QVERIFY2(Coperti(v, t, blocchi, &mancante), qPrintable(QString::number(mancante, 2)));
    QVERIFY(qint64(blocchi.size()) >= LimiteSchonheim(v, 6, t));
    QCOMPARE(CoperturaPerOrbite(v, 6, t, gruppo, o), blocchi);

    // More runs on the same orbits, the first with the same seed: never larger, still complete.
    OpzioniOrbite piu = o;
    // The first of the three runs uses the same seed, so the best of them can be no larger than
    // the single run above.
    piu.corse = 3;
    const std::vector<quint64> altri = CoperturaPerOrbite(v, 6, t, gruppo, piu);
    QVERIFY(!altri.empty());
    QVERIFY(altri.size() <= blocchi.size());
    QVERIFY(Coperti(v, t, altri, &mancante));

    // Stopped at once: nothing.
    OpzioniOrbite ferma = o;
    // A stop request that is already true before any work starts yields no blocks at all.
    ferma.fermati = [] { return true; };
    QVERIFY(CoperturaPerOrbite(v, 6, t, gruppo, ferma).empty());
}

void TestOrbite::stessoSemeStessoSistema_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("t");
    QTest::newRow("13, 4 se 4") << 13 << 4;
    QTest::newRow("15, 3 se 3") << 15 << 3;
}

void TestOrbite::stessoSemeStessoSistema()
{
    // With the orbit start on two threads, then the two runs.
    QFETCH(int, v);
    QFETCH(int, t);
    // Here every t-subset must lie inside a block, which is the same cover that Coperti checks
    // below.
    const ProblemaCopertura p{v, 6, t, t};
    OpzioniRicerca o;
    o.seme = 99;
    o.lavoro = 2'000'000;
    o.mosseSenzaMiglioramento = 20000;
    const EsitoRicerca a = CercaCopertura(p, o);
    const EsitoRicerca b = CercaCopertura(p, o);
    QVERIFY(!a.fermataPerTempo);
    // Two runs with the same seed and work budget must agree on blocks, moves and work done.
    QCOMPARE(a.blocchi, b.blocchi);
    QCOMPARE(a.mosse, b.mosse);
    QCOMPARE(a.lavoro, b.lavoro);
    QVERIFY(a.blocchi.size() <= a.greedy);
    quint64 mancante = 0;
    // The blocks are copied into a std::vector because Coperti takes one.
    QVERIFY(Coperti(v, t, std::vector<quint64>(a.blocchi.begin(), a.blocchi.end()), &mancante));
}

// Builds main with a QCoreApplication and no GUI, then runs every slot of TestOrbite.
QTEST_GUILESS_MAIN(TestOrbite)
#include "tst_orbite.moc"
