// SPDX-License-Identifier: GPL-3.0-or-later
// The random source, the play helpers, the simulator, the combined generator
// and the ticket file, without any widget.
#include "common/cartellatemporanea.h"
#include "common/erroreprova.h"
#include "common/storicoprova.h"
#include "core/errori.h"
#include "generation/casuale.h"
#include "generation/combinato.h"
#include "generation/filebiglietti.h"
#include "generation/listainteri.h"
#include "generation/simulatore.h"
#include "generation/tabelle.h"

#include <QtTest>

#include <map>
#include <set>

namespace {

// Builds a history from literal rows in the given order, so the last row becomes the newest draw;
// each row goes through Estrazione unchanged, with no check on range or duplicates here.
TEstrazioni Storico(std::initializer_list<std::array<qint32, 6>> righe)
{
    TEstrazioni storico;
    for (const auto &numeri : righe)
        storico.append(Estrazione(numeri));
    return storico;
}

// Six draws, the fixture of the exact plays below.
TEstrazioni StoricoPiccolo()
{
    // Across these six draws 12, 33 and 67 come out three times each, 41 and 88 twice, and every
    // other number once; the exact-play expectations depend on these counts and on the row order.
    return Storico({{5, 12, 33, 41, 67, 88},
                    {3, 12, 45, 50, 67, 90},
                    {7, 18, 33, 52, 71, 84},
                    {1, 12, 29, 41, 60, 88},
                    {10, 22, 35, 47, 59, 80},
                    {2, 14, 33, 44, 67, 89}});
}

// n draws of numbers spread over 1..60, deterministic: 61..90 stay late.
TEstrazioni StoricoLungo(int n)
{
    TEstrazioni storico;
    for (int i = 0; i < n; ++i) {
        std::array<qint32, 6> numeri{};
        for (int p = 0; p < 6; ++p)
            numeri[p] = (i * 7 + p * 13) % 60 + 1;
        storico.append(Estrazione(numeri));
    }
    return storico;
}

// QString::section with start 1 and the default end keeps everything after the first ": ". A piece
// that is not a number becomes 0 through toInt, and the range checks of the caller then reject it.
QList<qint32> NumeriDiRiga(const QString &riga)
{
    // "Giocata 3: 1,2,3,4,5,6"
    const QString elenco = riga.section(QStringLiteral(": "), 1);
    QList<qint32> numeri;
    for (const QString &testo : elenco.split(QLatin1Char(',')))
        numeri.append(testo.toInt());
    return numeri;
}

} // namespace

// Qt Test runs each private slot as one test. Each _data slot fills a table of rows that the slot
// of the same name reads with QFETCH. Most tests first assign the global RandSeed, because their
// expected plays and logs hold only for that starting seed.
class TestGenerazione : public QObject
{
    Q_OBJECT

private slots:
    // Random source
    void randomDaStatoZero();
    void randomCasiLimite();
    void randomUniforme();
    void randomizeDipendeDalClock();

    // Play helpers
    void listaInteri();
    void intToStrArray_data();
    void intToStrArray();

    // Tables of the recent draws
    void tabelleFinestraRecente();
    void tabelleNumeroFuoriIntervallo();

    // Simulator
    void simulaGiocateEsatte_data();
    void simulaGiocateEsatte();
    void simulaInvarianti_data();
    void simulaInvarianti();
    void simulaRegistroPosizione();
    void simulaPosizioneUnaEstrazione();
    void simulaPoolPiccolo_data();
    void simulaPoolPiccolo();
    void simulaPosizioneSiFermaTenendoLeGiocate();
    void giocateRichieste_data();
    void giocateRichieste();
    void descrizioni();

    // Combined generator
    void fontePerScelta_data();
    void fontePerScelta();
    void combinatoRegistro_data();
    void combinatoRegistro();
    void combinatoQuote();
    void combinatoGraficoPoolVuoti();

    // Ticket file
    void giocataRapida();
    void rigaBiglietto();
    void fileBigliettiByte();
    void accodaNumerateDalleRighePresenti();
    void svuotaSenzaCartella();
    void svuotaConCartella();
};

void TestGenerazione::randomDaStatoZero()
{
    RandSeed = 0;
    QList<qint32> valori;
    for (int i = 0; i < 8; ++i)
        valori.append(Random(90));
    // Pins the first eight values from seed 0, so any change to the generator step or to its
    // scaling into 0..n-1 breaks this list.
    QCOMPARE(valori, (QList<qint32>{0, 2, 77, 18, 24, 60, 28, 14}));
}

void TestGenerazione::randomCasiLimite()
{
    RandSeed = 987654321;
    // With a bound of 1 the only value in range is 0, whatever the seed.
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(Random(1), 0);

    // Random(0) gives 0 and still takes exactly one step.
    RandSeed = 42;
    QCOMPARE(Random(0), 0);
    // Running Random(90) from the same seed and comparing shows that the step does not depend on
    // the argument. The last comparison pins the step as seed*134775813+1, which wraps modulo 2^32
    // in quint32.
    const quint32 dopoZero = RandSeed;
    RandSeed = 42;
    Random(90);
    QCOMPARE(RandSeed, dopoZero);
    QCOMPARE(dopoZero, quint32(42u * 134775813u + 1u));

    // The largest argument still stays in range.
    RandSeed = 0xFFFFFFFFu;
    for (int i = 0; i < 1000; ++i) {
        const qint32 v = Random(2147483647);
        QVERIFY(v >= 0 && v < 2147483647);
    }
}

void TestGenerazione::randomUniforme()
{
    RandSeed = 20250315;
    // 900000 draws over 90 values give an expected 10000 per value, which keeps the chi-square
    // statistic meaningful.
    constexpr int prove = 900000;
    std::array<int, 90> conteggi{};
    for (int i = 0; i < prove; ++i) {
        // Shifts 0..89 to the lottery range 1..90; the counter index is v-1.
        const qint32 v = Random(90) + 1;
        QVERIFY2(v >= 1 && v <= 90, qPrintable(QString::number(v)));
        ++conteggi[v - 1];
    }
    // Chi-square with 89 degrees of freedom: 135 is its 0.1 % tail.
    const double atteso = prove / 90.0;
    double chi = 0;
    for (const int c : conteggi)
        chi += (c - atteso) * (c - atteso) / atteso;
    QVERIFY2(chi < 135, qPrintable(QStringLiteral("chi-quadro %1").arg(chi)));
}

void TestGenerazione::randomizeDipendeDalClock()
{
    // Both calls start from the same seed 7 with a wait of at least 2 ms between them. A new seed
    // that differs shows it is not derived from the old seed alone.
    RandSeed = 7;
    Randomize();
    const quint32 primo = RandSeed;
    QTest::qWait(2);
    RandSeed = 7;
    Randomize();
    QVERIFY(RandSeed != primo);
}

void TestGenerazione::listaInteri()
{
    TListaInteri lista;
    // 3 and 45 come twice, so AggiungiSeAssente ignores their second insertion and the list keeps
    // first-insertion order with six values.
    for (const qint32 v : {45, 3, 78, 12, 3, 90, 45, 33})
        lista.AggiungiSeAssente(v);
    QCOMPARE(lista.Valori(), (QList<qint32>{45, 3, 78, 12, 90, 33}));
    // IndexOf gives the position in the current order, and -1 for a value that is absent.
    QCOMPARE(lista.IndexOf(78), 2);
    QCOMPARE(lista.IndexOf(5), -1);
    // Sort reorders in place in ascending order, so indices taken before Sort no longer hold.
    lista.Sort();
    QCOMPARE(lista.Valori(), (QList<qint32>{3, 12, 33, 45, 78, 90}));
    QCOMPARE(lista[5], 90);
    // The index operator checks both bounds and raises an error whose text carries the bad index,
    // for 6 past the end and for -1.
    QCOMPARE(TestoErrore([&] { (void)lista[6]; }), QStringLiteral("List index out of bounds (6)"));
    QCOMPARE(TestoErrore([&] { (void)lista[-1]; }), QStringLiteral("List index out of bounds (-1)"));
}

void TestGenerazione::intToStrArray_data()
{
    QTest::addColumn<QList<qint32>>("numeri");
    QTest::addColumn<QString>("testo");
    // The rows cover comma joining without spaces, a single value with no separator, an empty list
    // giving an empty string, and a negative kept with its sign.
    QTest::newRow("giocata") << QList<qint32>{5, 12, 33, 47, 61, 90} << "5,12,33,47,61,90";
    QTest::newRow("uno") << QList<qint32>{7} << "7";
    QTest::newRow("vuoto") << QList<qint32>{} << "";
    QTest::newRow("negativo") << QList<qint32>{-4, 10} << "-4,10";
}

void TestGenerazione::intToStrArray()
{
    QFETCH(QList<qint32>, numeri);
    QFETCH(QString, testo);
    QCOMPARE(IntToStrArray(numeri), testo);
}

void TestGenerazione::tabelleFinestraRecente()
{
    // Of 100 draws only the last 30 count: draw i holds i%90+1 at every position.
    TEstrazioni storico;
    for (int i = 0; i < 100; ++i) {
        const qint32 n = i % 90 + 1;
        storico.append(Estrazione({n, n, n, n, n, n}));
    }
    // Worked example: the window is draws 70..99. i%90+1 gives 71..90 for i = 70..89 and 1..10 for
    // i = 90..99, so there are 30 distinct frequent numbers and 90-30 = 60 late ones. The pools
    // are 1-based and ascending, which puts 1..10 before 71..90 and makes the late pool run
    // 11..70.
    const TabelleGeneratore t = CalcolaTabelle(storico);
    QCOMPARE(t.FrequenteIndex, 30);
    QCOMPARE(t.RitardatarioIndex, 60);
    // Draws 70..99 give the numbers 71..90 and 1..10, ascending in the pool.
    QCOMPARE(t.Frequenti[1], 1);
    QCOMPARE(t.Frequenti[10], 10);
    QCOMPARE(t.Frequenti[11], 71);
    QCOMPARE(t.Frequenti[30], 90);
    QCOMPARE(t.Ritardatari[1], 11);
    QCOMPARE(t.Ritardatari[60], 70);
    for (int p = 1; p <= 6; ++p) {
        // Each position saw 30 draws, and NumeriPerPosizione lists them oldest first.
        QCOMPARE(t.ContatoriPosizione[p], 30);
        QCOMPARE(t.NumeriPerPosizione[p][1], 71);   // draw 70, the oldest of the window
        QCOMPARE(t.NumeriPerPosizione[p][30], 10);  // draw 99, the newest
    }

    // An empty history gives no frequent numbers, all 90 numbers late, and position counters of
    // zero.
    const TabelleGeneratore vuote = CalcolaTabelle({});
    QCOMPARE(vuote.FrequenteIndex, 0);
    QCOMPARE(vuote.RitardatarioIndex, 90);
    QCOMPARE(vuote.ContatoriPosizione[1], 0);
}

void TestGenerazione::tabelleNumeroFuoriIntervallo()
{
    // The second draw holds 0 and 95, which lie outside 1..90.
    const TEstrazioni storico = Storico({{5, 12, 33, 41, 67, 88}, {3, 0, 45, 50, 95, 90}});
    // By default both the table builder and the simulator reject the history with "Range check
    // error".
    QCOMPARE(TestoErrore([&] { CalcolaTabelle(storico); }), QStringLiteral("Range check error"));
    QCOMPARE(TestoErrore([&] { Simula(storico, Strategia::Casuali, 3); }), QStringLiteral("Range check error"));

    // At start-up the bad numbers are left out and the rest still counts.
    const TabelleGeneratore t = CalcolaTabelle(storico, FuoriIntervallo::Ignora);
    // With Ignora the valid numbers still count. The first draw gives 6 frequent numbers and the
    // second adds 3, 45, 50 and 90, for 10 distinct. Position 1 keeps 5 and 3 for a count of 2,
    // while positions 2 and 5 lose the 0 and the 95 and keep only 12 and 67.
    QCOMPARE(t.FrequenteIndex, 10);
    QCOMPARE(t.ContatoriPosizione[1], 2);
    QCOMPARE(t.ContatoriPosizione[2], 1);
    QCOMPARE(t.ContatoriPosizione[5], 1);
    QCOMPARE(t.NumeriPerPosizione[5][1], 67);
}

void TestGenerazione::simulaGiocateEsatte_data()
{
    // Two plays for each strategy from seed 12345 on the small fixture. They pin the order in
    // which each strategy consumes random values, and the line format "Giocata n: " followed by
    // ascending, comma-separated numbers.
    QTest::addColumn<Strategia>("strategia");
    QTest::addColumn<QStringList>("giocate");
    QTest::newRow("frequenti") << Strategia::Frequenti
                               << QStringList{"Giocata 1: 3,18,22,29,45,50", "Giocata 2: 1,3,18,35,88,90"};
    QTest::newRow("casuali") << Strategia::Casuali
                             << QStringList{"Giocata 1: 8,27,31,35,50,58", "Giocata 2: 3,8,29,40,84,88"};
    QTest::newRow("ritardatari") << Strategia::Ritardatari
                                 << QStringList{"Giocata 1: 11,28,34,37,54,61", "Giocata 2: 8,11,31,42,82,86"};
    QTest::newRow("posizione") << Strategia::PerPosizione
                               << QStringList{"Giocata 1: 7,12,33,41,60,84", "Giocata 2: 7,12,33,44,67,90"};
    QTest::newRow("pari/dispari") << Strategia::PariDispari
                                  << QStringList{"Giocata 1: 8,28,31,36,49,57", "Giocata 2: 4,8,29,40,83,87"};
    QTest::newRow("irrazionale") << Strategia::Irrazionale
                                 << QStringList{"Giocata 1: 8,27,55,64,74,83", "Giocata 2: 4,28,39,41,66,74"};
}

void TestGenerazione::simulaGiocateEsatte()
{
    QFETCH(Strategia, strategia);
    QFETCH(QStringList, giocate);
    RandSeed = 12345;
    const EsitoSimulazione esito = Simula(StoricoPiccolo(), strategia, 2);
    QVERIFY(esito.Completata());
    // Completata means every requested play was produced; Giocate then holds exactly the requested
    // count.
    QCOMPARE(esito.Giocate, giocate);
}

void TestGenerazione::simulaInvarianti_data()
{
    QTest::addColumn<Strategia>("strategia");
    QTest::addColumn<int>("estrazioni");
    // Every strategy index 0..5 is run on 12 and 100 draws. The four rows without history show
    // that these strategies complete with no draws at all, while Frequenti and PerPosizione fail
    // on an empty history, as simulaPoolPiccolo shows.
    for (qint32 s = 0; s <= 5; ++s) {
        QTest::addRow("%d su 12 estrazioni", s) << *StrategiaAlPosto(s) << 12;
        QTest::addRow("%d su 100 estrazioni", s) << *StrategiaAlPosto(s) << 100;
    }
    QTest::addRow("casuali senza storico") << Strategia::Casuali << 0;
    QTest::addRow("ritardatari senza storico") << Strategia::Ritardatari << 0;
    QTest::addRow("pari/dispari senza storico") << Strategia::PariDispari << 0;
    QTest::addRow("irrazionale senza storico") << Strategia::Irrazionale << 0;
}

void TestGenerazione::simulaInvarianti()
{
    QFETCH(Strategia, strategia);
    QFETCH(int, estrazioni);
    const TEstrazioni storico = StoricoLungo(estrazioni);
    const TabelleGeneratore t = CalcolaTabelle(storico);
    // The pools are 1-based, so their members are the elements at indices 1..FrequenteIndex and
    // 1..RitardatarioIndex.
    const std::set<qint32> frequenti(t.Frequenti.begin() + 1, t.Frequenti.begin() + 1 + t.FrequenteIndex);
    const std::set<qint32> ritardatari(t.Ritardatari.begin() + 1, t.Ritardatari.begin() + 1 + t.RitardatarioIndex);

    RandSeed = 99;
    constexpr int quante = 200;
    const EsitoSimulazione esito = Simula(storico, strategia, quante);
    QVERIFY2(esito.Completata(), qPrintable(esito.Messaggio));
    QCOMPARE(esito.Giocate.size(), quante);
    for (int i = 0; i < quante; ++i) {
        const QString &riga = esito.Giocate.at(i);
        // Plays are numbered from 1 in the order they were produced.
        QVERIFY(riga.startsWith(QStringLiteral("Giocata %1: ").arg(i + 1)));
        const QList<qint32> numeri = NumeriDiRiga(riga);
        QCOMPARE(numeri.size(), 6);
        int pari = 0;
        // Every number must lie in 1..90 and be strictly greater than the one before. Frequenti
        // and Ritardatari must also draw only from their own pool.
        for (int k = 0; k < 6; ++k) {
            const qint32 n = numeri.at(k);
            QVERIFY2(n >= 1 && n <= 90, qPrintable(riga));
            if (k > 0)
                QVERIFY2(numeri.at(k - 1) < n, qPrintable(riga)); // ascending, so distinct
            pari += n % 2 == 0;
            if (strategia == Strategia::Frequenti)
                QVERIFY2(frequenti.count(n), qPrintable(riga));
            if (strategia == Strategia::Ritardatari)
                QVERIFY2(ritardatari.count(n), qPrintable(riga));
        }
        // PariDispari must give exactly three even and three odd numbers.
        if (strategia == Strategia::PariDispari)
            QCOMPARE(pari, 3);
        // The frequent set serves here because every number drawn in the recent window belongs to
        // the frequent pool.
        if (strategia == Strategia::PerPosizione) {
            // Each number stood at some position in the recent draws.
            for (const qint32 n : numeri)
                QVERIFY2(frequenti.count(n), qPrintable(riga));
        }
    }
    // Only PerPosizione writes a log; every other strategy leaves Registro empty.
    QCOMPARE(esito.Registro.isEmpty(), strategia != Strategia::PerPosizione);
}

void TestGenerazione::simulaRegistroPosizione()
{
    // Position 2 can repeat the number of position 1: each attempt is logged.
    const TEstrazioni storico = Storico({{12, 20, 30, 40, 50, 60}, {20, 12, 30, 40, 50, 61}});
    // Trace: the pool of position 1 is {12, 20} and it picks 12. The pool of position 2 is {20,
    // 12}; its first pick of 12 is already in the play, so it is logged and drawn again until 20
    // comes out. Positions 3 to 6 each have a single candidate.
    RandSeed = 1;
    const EsitoSimulazione esito = Simula(storico, Strategia::PerPosizione, 1);
    QVERIFY(esito.Completata());
    QCOMPARE(esito.Giocate, QStringList{"Giocata 1: 12,20,30,40,50,60"});
    const QStringList atteso{
        "Posizione 1 - ContatoriPosizione: 2", "Numero selezionato per posizione 1: 12",
        "Numero aggiunto alla giocata: 12",    "Posizione 2 - ContatoriPosizione: 2",
        "Numero selezionato per posizione 2: 12", "Numero selezionato per posizione 2: 20",
        "Numero aggiunto alla giocata: 20",    "Posizione 3 - ContatoriPosizione: 2",
        "Numero selezionato per posizione 3: 30", "Numero aggiunto alla giocata: 30",
        "Posizione 4 - ContatoriPosizione: 2", "Numero selezionato per posizione 4: 40",
        "Numero aggiunto alla giocata: 40",    "Posizione 5 - ContatoriPosizione: 2",
        "Numero selezionato per posizione 5: 50", "Numero aggiunto alla giocata: 50",
        "Posizione 6 - ContatoriPosizione: 2", "Numero selezionato per posizione 6: 60",
        "Numero aggiunto alla giocata: 60"};
    QCOMPARE(esito.Registro, atteso);
}

void TestGenerazione::simulaPosizioneUnaEstrazione()
{
    // With a single draw each position has exactly one candidate, so every play is that draw
    // sorted. Each position logs three lines (counter, pick, number added), which gives 4 plays ×
    // 6 positions × 3 = 72 lines.
    const TEstrazioni storico = Storico({{45, 3, 78, 12, 90, 33}});
    RandSeed = 5;
    const EsitoSimulazione esito = Simula(storico, Strategia::PerPosizione, 4);
    QVERIFY(esito.Completata());
    QCOMPARE(esito.Giocate.size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(esito.Giocate.at(i), QStringLiteral("Giocata %1: 3,12,33,45,78,90").arg(i + 1));
    QCOMPARE(esito.Registro.size(), 4 * 6 * 3);
}

void TestGenerazione::simulaPoolPiccolo_data()
{
    QTest::addColumn<TEstrazioni>("storico");
    QTest::addColumn<Strategia>("strategia");
    QTest::addColumn<QString>("messaggio");

    // Draw i holds 6i+1..6i+6, so the fifteen draws cover 1..90 once each. All of them fall inside
    // the recent window, which leaves no late number.
    TEstrazioni tutti; // fifteen draws that hold every number once
    for (int i = 0; i < 15; ++i)
        tutti.append(Estrazione({i * 6 + 1, i * 6 + 2, i * 6 + 3, i * 6 + 4, i * 6 + 5, i * 6 + 6}));

    QTest::newRow("frequenti senza storico")
        << TEstrazioni{} << Strategia::Frequenti
        << "Numeri frequenti insufficienti: per una giocata ne servono 6 diversi, nelle estrazioni recenti ce ne sono 0.";
    // The row 5,5,7,8,9,10 holds only five distinct numbers, one short of a play.
    QTest::newRow("cinque frequenti")
        << Storico({{5, 5, 7, 8, 9, 10}}) << Strategia::Frequenti
        << "Numeri frequenti insufficienti: per una giocata ne servono 6 diversi, nelle estrazioni recenti ce ne sono 5.";
    QTest::newRow("nessun ritardatario")
        << tutti << Strategia::Ritardatari
        << "Numeri ritardatari insufficienti: per una giocata ne servono 6 diversi, nelle estrazioni recenti ce ne sono 0.";
    QTest::newRow("posizione senza storico")
        << TEstrazioni{} << Strategia::PerPosizione
        << "Non ci sono abbastanza dati per generare numeri per posizione.";
    // Here positions 1 and 2 can both offer only 5. Once position 1 has taken it, position 2 of
    // the first play has nothing left to pick.
    QTest::newRow("posizione con numeri ripetuti")
        << Storico({{5, 5, 7, 8, 9, 10}}) << Strategia::PerPosizione
        << "Numeri per posizione insufficienti: per la posizione 2 della giocata 1 le estrazioni recenti offrono solo numeri già scelti.";
}

void TestGenerazione::simulaPoolPiccolo()
{
    QFETCH(TEstrazioni, storico);
    QFETCH(Strategia, strategia);
    QFETCH(QString, messaggio);
    RandSeed = 3;
    const EsitoSimulazione esito = Simula(storico, strategia, 3);
    // Each of these failures occurs before the first play is complete, so Giocate stays empty and
    // Messaggio carries the reason.
    QVERIFY(!esito.Completata());
    QCOMPARE(esito.Messaggio, messaggio);
    QVERIFY(esito.Giocate.isEmpty());
}

void TestGenerazione::simulaPosizioneSiFermaTenendoLeGiocate()
{
    // Position 2 offers only 5: the play stops when position 1 took 5.
    const TEstrazioni storico = Storico({{5, 5, 7, 8, 9, 10}, {6, 5, 17, 18, 19, 20}});
    // The pool of position 1 is {5, 6} and that of position 2 is {5}. From seed 16, plays 1 and 2
    // take 6 at position 1, and play 3 takes 5, which leaves position 2 nothing to pick.
    RandSeed = 16;
    const EsitoSimulazione esito = Simula(storico, Strategia::PerPosizione, 5);
    // The plays completed before the failure are kept, and the message names the failing play and
    // position.
    QCOMPARE(esito.Giocate, (QStringList{"Giocata 1: 5,6,7,8,10,19", "Giocata 2: 5,6,7,9,10,18"}));
    QCOMPARE(esito.Messaggio,
             QStringLiteral("Numeri per posizione insufficienti: per la posizione 2 della giocata 3 le estrazioni "
                            "recenti offrono solo numeri già scelti."));
    // 2 plays × 6 positions × 3 lines = 36, plus the counter, pick and added lines of play 3
    // position 1 and then the counter of position 2, gives 40. The last line shows the failure is
    // reported after the counter line and before any pick at that position.
    QCOMPARE(esito.Registro.size(), 40);
    QCOMPARE(esito.Registro.constLast(), QStringLiteral("Posizione 2 - ContatoriPosizione: 2"));
}

void TestGenerazione::giocateRichieste_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<qint32>("giocate");
    QTest::newRow("tre") << "3" << 3;
    // Text that does not parse falls back to 10 plays: empty text, letters, and a trailing blank
    // all do. Zero and negatives pass through unchanged, and "$F" is read as hexadecimal 15.
    QTest::newRow("vuoto") << "" << 10;
    QTest::newRow("lettere") << "ab" << 10;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("negativo") << "-5" << -5;
    QTest::newRow("esadecimale") << "$F" << 15;
    QTest::newRow("blank dopo") << "4 " << 10;
}

void TestGenerazione::giocateRichieste()
{
    QFETCH(QString, testo);
    QFETCH(qint32, giocate);
    QCOMPARE(GiocateRichieste(testo), giocate);
}

void TestGenerazione::descrizioni()
{
    // There are six strategies. PariDispari ends in a double period in the strategy description
    // and in a single one in the simulator text. Irrazionale has no simulator text. PerPosizione
    // uses the same text in both places. Indices outside 0..5 give nullopt.
    QCOMPARE(ElencoStrategie().size(), 6);
    QVERIFY(DescrizioneStrategia(Strategia::PariDispari).endsWith(QStringLiteral("dispari..")));
    QVERIFY(DescrizioneSimula(Strategia::PariDispari)->endsWith(QStringLiteral("dispari.")));
    QVERIFY(!DescrizioneSimula(Strategia::PariDispari)->endsWith(QStringLiteral("..")));
    QVERIFY(!DescrizioneSimula(Strategia::Irrazionale).has_value());
    QCOMPARE(*DescrizioneSimula(Strategia::PerPosizione), DescrizioneStrategia(Strategia::PerPosizione));
    QCOMPARE(StrategiaAlPosto(-1), std::nullopt);
    QCOMPARE(StrategiaAlPosto(6), std::nullopt);
}

void TestGenerazione::fontePerScelta_data()
{
    QTest::addColumn<qint32>("scelta");
    QTest::addColumn<int>("fonte");
    // The boundary rows split a choice in 0..99 into 0-39 Irrazionale (40), 40-59 Frequenti (20),
    // 60-74 Ritardatari (15), 75-89 PerPosizione (15) and 90-99 PariDispari (10). These widths
    // match the shares checked in combinatoQuote.
    const std::pair<qint32, Strategia> casi[] = {
        {0, Strategia::Irrazionale}, {39, Strategia::Irrazionale}, {40, Strategia::Frequenti},
        {59, Strategia::Frequenti},  {60, Strategia::Ritardatari}, {74, Strategia::Ritardatari},
        {75, Strategia::PerPosizione},  {89, Strategia::PerPosizione},   {90, Strategia::PariDispari},
        {99, Strategia::PariDispari}};
    for (const auto &[scelta, fonte] : casi)
        QTest::addRow("%d", scelta) << scelta << int(fonte);
}

void TestGenerazione::fontePerScelta()
{
    QFETCH(qint32, scelta);
    QFETCH(int, fonte);
    QCOMPARE(int(FontePerScelta(scelta)), fonte);
}

void TestGenerazione::combinatoRegistro_data()
{
    QTest::addColumn<bool>("tabellePiene");
    QTest::addColumn<QStringList>("elenco");
    QTest::addColumn<int>("modo");
    QTest::addColumn<quint32>("seme");
    QTest::addColumn<QStringList>("registro");

    // In these rows Dettagliato logs each sourced pick and each duplicate skipped, while Grafico
    // logs only the final line. With full tables and seed 44 both modes end on the same numbers.
    // With empty tables and seed 49 they diverge, so with empty tables the two modes consume
    // random values differently.
    const QStringList tutte = ElencoStrategie();
    QTest::newRow("dettagliato, tabelle piene")
        << true << tutte << int(ModoCombinato::Dettagliato) << 44u
        << QStringList{"Posizione scelta: 12", "Posizione scelta: 33", "Frequenti scelto: 33",
                       "Duplicato evitato: 33", "Ritardatari scelto: 30", "Pari/Dispari scelto: 43",
                       "Numeri finali selezionati: 1, 9, 12, 30, 33, 43"};
    QTest::newRow("grafico, tabelle piene")
        << true << tutte << int(ModoCombinato::Grafico) << 44u
        << QStringList{"Numeri finali selezionati: 1, 9, 12, 30, 33, 43"};
    // When a pool is empty, a uniform number stands in and the log names the pool it replaced.
    QTest::newRow("dettagliato, tabelle vuote")
        << false << tutte << int(ModoCombinato::Dettagliato) << 49u
        << QStringList{"Numero casuale scelto (frequenti): 62", "Numero casuale scelto (frequenti): 59",
                       "Numero casuale scelto (posizione): 34", "Numero casuale scelto (ritardatari): 43",
                       "Pari/Dispari scelto: 53", "Numeri finali selezionati: 34, 43, 53, 59, 62, 85"};
    QTest::newRow("grafico, tabelle vuote")
        << false << tutte << int(ModoCombinato::Grafico) << 49u
        << QStringList{"Numeri finali selezionati: 2, 49, 53, 71, 76, 85"};
    // Names compared without regard to case; none present: every attempt uniform.
    QStringList maiuscole;
    for (const QString &nome : tutte)
        maiuscole.append(nome.toUpper());
    QTest::newRow("nomi in maiuscolo")
        << true << maiuscole << int(ModoCombinato::Grafico) << 44u
        << QStringList{"Numeri finali selezionati: 1, 9, 12, 30, 33, 43"};
    // With no strategy names, every attempt is uniform and logged as "Numero casuale scelto".
    QTest::newRow("nessun nome")
        << true << QStringList{} << int(ModoCombinato::Dettagliato) << 7u
        << QStringList{"Numero casuale scelto: 76", "Numero casuale scelto: 63", "Numero casuale scelto: 19",
                       "Numero casuale scelto: 58", "Numero casuale scelto: 2", "Numero casuale scelto: 59",
                       "Numeri finali selezionati: 2, 19, 58, 59, 63, 76"};
}

void TestGenerazione::combinatoRegistro()
{
    QFETCH(bool, tabellePiene);
    QFETCH(QStringList, elenco);
    QFETCH(int, modo);
    QFETCH(quint32, seme);
    QFETCH(QStringList, registro);
    // A default-built TabelleGeneratore gives empty pools. The seed is assigned after the tables
    // are built, so the play depends only on the seed.
    const TabelleGeneratore tabelle = tabellePiene ? CalcolaTabelle(StoricoPiccolo()) : TabelleGeneratore{};
    RandSeed = seme;
    const GiocataCombinata giocata = GeneraCombinata(tabelle, StrategieInElenco(elenco), ModoCombinato(modo));
    QCOMPARE(giocata.Registro, registro);
    // The final log line must list exactly the returned numbers, ascending and joined with ", ".
    QCOMPARE(UnisciNumeri(giocata.Numeri, QStringLiteral(", ")),
             registro.constLast().mid(QStringLiteral("Numeri finali selezionati: ").size()));
}

void TestGenerazione::combinatoQuote()
{
    // Forty draws give non-empty pools for every source, so the observed shares reflect the quotas
    // rather than fallbacks.
    const TabelleGeneratore tabelle = CalcolaTabelle(StoricoLungo(40));
    RandSeed = 2024;
    std::map<Strategia, int> conteggi;
    int tentativi = 0;
    for (int i = 0; i < 20000; ++i) {
        const GiocataCombinata giocata = GeneraCombinata(tabelle, StrategieInElenco(ElencoStrategie()), ModoCombinato::Dettagliato);
        QCOMPARE(giocata.Numeri.size(), 6);
        for (const Strategia fonte : giocata.Fonti)
            ++conteggi[fonte];
        // Fonti records the source of each attempt, so the shares are taken over attempts, not
        // over plays.
        tentativi += int(giocata.Fonti.size());
    }
    const std::pair<Strategia, double> quote[] = {{Strategia::Irrazionale, 0.40}, {Strategia::Frequenti, 0.20},
                                              {Strategia::Ritardatari, 0.15}, {Strategia::PerPosizione, 0.15},
                                              {Strategia::PariDispari, 0.10}};
    for (const auto &[fonte, quota] : quote) {
        // Each observed share must lie within one percentage point of its quota.
        const double osservata = double(conteggi[fonte]) / tentativi;
        QVERIFY2(qAbs(osservata - quota) < 0.01,
                 qPrintable(QStringLiteral("fonte %1: %2 invece di %3").arg(int(fonte)).arg(osservata).arg(quota)));
    }
    // The combined generator never uses Casuali as a source.
    QCOMPARE(conteggi[Strategia::Casuali], 0);
}

void TestGenerazione::combinatoGraficoPoolVuoti()
{
    // With empty tables the chart's button draws every attempt from the irrational source.
    RandSeed = 11;
    for (int i = 0; i < 500; ++i) {
        const GiocataCombinata giocata = GeneraCombinata({}, StrategieInElenco(ElencoStrategie()), ModoCombinato::Grafico);
        for (const Strategia fonte : giocata.Fonti)
            QVERIFY(fonte == Strategia::Irrazionale || fonte == Strategia::PariDispari);
        QCOMPARE(giocata.Registro.size(), 1);
        for (qsizetype k = 0; k < 6; ++k) {
            // Even with empty pools the numbers stay in 1..90, strictly ascending and distinct.
            QVERIFY(giocata.Numeri.at(k) >= 1 && giocata.Numeri.at(k) <= 90);
            if (k > 0)
                QVERIFY(giocata.Numeri.at(k - 1) < giocata.Numeri.at(k));
        }
    }
}

void TestGenerazione::giocataRapida()
{
    RandSeed = 12345;
    // GiocataRapida keeps the draw order and does not sort. From seed 12345 it yields the same six
    // numbers as the first Casuali play in simulaGiocateEsatte.
    QCOMPARE(GiocataRapida(), (QList<qint32>{35, 27, 8, 50, 58, 31}));
    for (int i = 0; i < 2000; ++i) {
        const QList<qint32> giocata = GiocataRapida();
        QCOMPARE(giocata.size(), 6);
        // Each play has six distinct numbers in 1..90.
        QCOMPARE(std::set<qint32>(giocata.begin(), giocata.end()).size(), size_t(6));
        for (const qint32 n : giocata)
            QVERIFY(n >= 1 && n <= 90);
    }
}

void TestGenerazione::rigaBiglietto()
{
    // The numbers keep the given order and are separated by single spaces after "Estrazione n: ".
    QCOMPARE(RigaBiglietto(3, {45, 3, 78, 12, 90, 33}), QStringLiteral("Estrazione 3: 45 3 78 12 90 33"));
    QCOMPARE(RigaBiglietto(12, {1, 2, 3, 4, 5, 6}), QStringLiteral("Estrazione 12: 1 2 3 4 5 6"));
}

void TestGenerazione::fileBigliettiByte()
{
    // CARTELLA_DI_LAVORO gives a working folder named cartella, and the ticket path resolves to
    // ngenera/Gransorte_Estrazione_1.txt inside it.
    CARTELLA_DI_LAVORO(cartella);
    const QString percorso = PercorsoFileBiglietti();
    // A missing file reads as an empty list.
    QVERIFY(LeggiBiglietti(percorso).isEmpty());
    AccodaBiglietto(percorso, QStringLiteral("Estrazione 1: 45 3 78 12 90 33"));
    AccodaBiglietto(percorso, QStringLiteral("Estrazione 2: 1 2 3 4 5 6"));
    // Each appended line ends in CRLF. LeggiBiglietti strips the line endings when it reads the
    // file back.
    QCOMPARE(cartella.leggi(QStringLiteral("ngenera/Gransorte_Estrazione_1.txt")),
             QByteArray("Estrazione 1: 45 3 78 12 90 33\r\nEstrazione 2: 1 2 3 4 5 6\r\n"));
    QCOMPARE(LeggiBiglietti(percorso),
             (QStringList{"Estrazione 1: 45 3 78 12 90 33", "Estrazione 2: 1 2 3 4 5 6"}));
}

void TestGenerazione::accodaNumerateDalleRighePresenti()
{
    CARTELLA_DI_LAVORO(cartella);
    const QString percorso = PercorsoFileBiglietti();
    // The file already holds two lines, both numbered 1.
    QVERIFY(cartella.scrivi(percorso, "Estrazione 1: 1 2 3 4 5 6\r\nEstrazione 1: 7 8 9 10 11 12\r\n"));
    qsizetype visti = -1;
    const QStringList dopo = AccodaBiglietti(percorso, [&](qsizetype presenti) {
        visti = presenti;
        return QStringList{RigaBiglietto(qint32(presenti) + 1, {3, 12, 25, 40, 61, 88}) + QStringLiteral(" SS 17"),
                           RigaBiglietto(qint32(presenti) + 2, {5, 6, 7, 8, 9, 10})};
    });
    // The callback receives the count of lines present, not the highest number, so the new lines
    // become 3 and 4. Text after the numbers, here " SS 17", is written unchanged.
    QCOMPARE(visti, 2);
    const QStringList attese{"Estrazione 1: 1 2 3 4 5 6", "Estrazione 1: 7 8 9 10 11 12",
                             "Estrazione 3: 3 12 25 40 61 88 SS 17", "Estrazione 4: 5 6 7 8 9 10"};
    // What it returns is what the file now holds, byte for byte.
    QCOMPARE(dopo, attese);
    QCOMPARE(LeggiBiglietti(percorso), attese);
    // The file holds Latin-1 bytes, with CRLF after every line including the last.
    QCOMPARE(cartella.leggi(percorso), (attese.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());

    // No lines to add: the file is not touched.
    const QDateTime prima = QFileInfo(cartella.percorso(percorso)).lastModified();
    // When the callback returns no lines, the file keeps its modification time and the call
    // returns the existing lines.
    QCOMPARE(AccodaBiglietti(percorso, [](qsizetype) { return QStringList(); }), attese);
    QCOMPARE(QFileInfo(cartella.percorso(percorso)).lastModified(), prima);
    // The lock beside the file is gone once the write is over.
    QVERIFY(!QFileInfo::exists(cartella.percorso(percorso + QStringLiteral(".lock"))));
}

void TestGenerazione::svuotaSenzaCartella()
{
    CARTELLA_DI_LAVORO(cartella);
    // Nothing to empty: no error, and no folder or file made.
    QCOMPARE(TestoErrore([] { SvuotaBiglietti(PercorsoFileBiglietti()); }), QString());
    QVERIFY(!QFileInfo::exists(cartella.percorso(QStringLiteral("ngenera"))));
}

void TestGenerazione::svuotaConCartella()
{
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(QStringLiteral("ngenera/Gransorte_Estrazione_1.txt"), "Estrazione 1: 1 2 3 4 5 6\r\n"));
    // An existing file is truncated to zero bytes and is not deleted.
    SvuotaBiglietti(PercorsoFileBiglietti());
    const QFileInfo info(cartella.percorso(QStringLiteral("ngenera/Gransorte_Estrazione_1.txt")));
    QVERIFY(info.exists());
    QCOMPARE(info.size(), 0);
}

// Runs the tests without a GUI application. The class is declared in this file with Q_OBJECT, so
// the moc output has to be included here.
QTEST_GUILESS_MAIN(TestGenerazione)
#include "tst_generazione.moc"
