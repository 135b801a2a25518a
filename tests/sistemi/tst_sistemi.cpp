// SPDX-License-Identifier: GPL-3.0-or-later
#include "sistemi/sistemi.h"
#include "verification/giocate.h"
#include "verification/riscontro.h"

#include <QRandomGenerator>
#include <QTest>

#include <bit>
#include <cmath>
#include <map>
#include <set>

using namespace Sistemi;

Q_DECLARE_METATYPE(Sistemi::Sestina)
Q_DECLARE_METATYPE(Sistemi::Filtri)
Q_DECLARE_METATYPE(Sistemi::Parametri)

namespace {

// Four columns, each three of the pairs 1 2, 3 4, 5 6, 7 8: any six of the
// eight numbers leave out two, so some column holds five of them.
const QList<Sestina> Coppie = {
    {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 7, 8}, {1, 2, 5, 6, 7, 8}, {3, 4, 5, 6, 7, 8}};

QList<qint32> DaUnoA(int n)
{
    QList<qint32> numeri;
    for (int i = 1; i <= n; ++i)
        numeri.append(i);
    return numeri;
}

QList<Sestina> Integrale(const QList<qint32> &numeri, const QList<qint32> &fissi = {})
{
    Parametri p;
    p.numeri = numeri;
    p.fissi = fissi;
    return SviluppaIntegrale(p);
}

Sistema Costruisci(const Parametri &p, const Controllo &controllo = {})
{
    Esito<Sistema> esito = CostruisciSistema(p, controllo);
    if (!esito)
        qFatal("CostruisciSistema: %s", qPrintable(esito.Messaggio()));
    return std::move(esito).Valore();
}

// The odds by the plainest count, apart from the library's: every share S of
// the system's numbers that six drawn numbers can have, every column against
// S, and every Jolly one by one among the system's numbers left out of S (the
// others as one lot).
Probabilita QuoteContate(const QList<Sestina> &colonne)
{
    QList<qint32> numeri;
    for (const Sestina &c : colonne)
        for (const qint32 x : c)
            if (!numeri.contains(x))
                numeri.append(x);
    const int u = int(numeri.size());
    const auto binomiale = [](int n, int k) {
        double r = 1;
        for (int i = 1; i <= k; ++i)
            r = r * (n - k + i) / i;
        return k < 0 || k > n ? 0.0 : r;
    };
    std::vector<quint64> maschere;
    for (const Sestina &c : colonne) {
        quint64 m = 0;
        for (const qint32 x : c)
            m |= quint64(1) << numeri.indexOf(x);
        maschere.push_back(m);
    }
    std::array<double, NumeroVoci> almenoUna{};
    std::array<double, NumeroVoci> attese{};
    for (quint64 s = 0; s < (quint64(1) << u); ++s) {
        const int k = std::popcount(s);
        if (k > 6)
            continue;
        const double peso = binomiale(90 - u, 6 - k) / 622614630.0;
        std::array<int, 7> perPunti{};
        std::set<int> mancanti; // the numbers the fives miss
        for (const quint64 m : maschere) {
            const int punti = std::popcount(m & s);
            ++perPunti[std::size_t(punti)];
            if (punti == 5)
                mancanti.insert(std::countr_zero(m & ~s));
        }
        for (const auto &[voce, punti] : {std::pair(Voce::Punti2, 2), std::pair(Voce::Punti3, 3),
                                          std::pair(Voce::Punti4, 4), std::pair(Voce::Punti6, 6)}) {
            almenoUna[std::size_t(voce)] += perPunti[std::size_t(punti)] > 0 ? peso : 0.0;
            attese[std::size_t(voce)] += peso * perPunti[std::size_t(punti)];
        }
        bool qualcuna = false;
        for (int punti = 2; punti <= 6; ++punti) {
            qualcuna = qualcuna || perPunti[std::size_t(punti)] > 0;
            attese[std::size_t(Voce::AlmenoUna)] += peso * perPunti[std::size_t(punti)];
        }
        almenoUna[std::size_t(Voce::AlmenoUna)] += qualcuna ? peso : 0.0;
        attese[std::size_t(Voce::Punti5)] += peso * perPunti[5] * 83.0 / 84;
        attese[std::size_t(Voce::Punti5Piu1)] += peso * perPunti[5] / 84.0;
        if (perPunti[5] == 0)
            continue;
        // The Jolly: one of the 84 numbers not drawn, u - k of them in the system.
        for (int y = 0; y < u; ++y) {
            if (s >> y & 1)
                continue;
            const bool piuUno = mancanti.count(y) > 0;
            const bool cinque = mancanti.size() > (piuUno ? 1u : 0u);
            almenoUna[std::size_t(Voce::Punti5Piu1)] += piuUno ? peso / 84 : 0.0;
            almenoUna[std::size_t(Voce::Punti5)] += cinque ? peso / 84 : 0.0;
        }
        almenoUna[std::size_t(Voce::Punti5)] += peso * (84 - (u - k)) / 84;
    }
    Probabilita p;
    for (int i = 0; i < NumeroVoci; ++i)
        if (Voce(i) != Voce::Superstar)
            p.voci.append({Voce(i), almenoUna[std::size_t(i)], 0.0, attese[std::size_t(i)]});
    return p;
}

} // namespace

class TestSistemi : public QObject
{
    Q_OBJECT

private slots:
    void prova_data();
    void prova();
    void testoGaranzia();
    void provaSuTrentaNumeri();

    void filtri_data();
    void filtri();
    void quotaDopoIFiltri();

    void integrale();
    void parametriErrati_data();
    void parametriErrati();

    void ridottoGarantitoENonPiuGrandeDelGreedy_data();
    void ridottoGarantitoENonPiuGrandeDelGreedy();
    void stessoSemeStessoSistema();
    void annullaTieneIlMigliore();
    void annullaLeProbabilita_data();
    void annullaLeProbabilita();
    void tempoFinitoNelGreedy_data();
    void tempoFinitoNelGreedy();
    void sistemaDiSteiner22();
    void limiti();

    void quoteIntegraleInFormaChiusa_data();
    void quoteIntegraleInFormaChiusa();
    void quoteUnaColonna();
    void quoteComeIlConteggio_data();
    void quoteComeIlConteggio();
    void quoteMonteCarlo();
    void testiDelleQuote_data();
    void testiDelleQuote();
    void casualeMaiCerta();

    void righeBiglietti();
};

void TestSistemi::prova_data()
{
    QTest::addColumn<QList<Sestina>>("colonne");
    QTest::addColumn<QList<qint32>>("numeri");
    QTest::addColumn<int>("t");
    QTest::addColumn<int>("m");
    QTest::addColumn<qint64>("casi");
    QTest::addColumn<qint64>("soddisfatti");
    QTest::addColumn<QList<qint32>>("mancante");

    QTest::newRow("coppie 5 se 6") << Coppie << DaUnoA(8) << 5 << 6 << qint64(28) << qint64(28) << QList<qint32>{};
    // 1 3 5 7 and the like, one of each pair, meet every column in three only.
    QTest::newRow("coppie 4 se 4") << Coppie << DaUnoA(8) << 4 << 4 << qint64(70) << qint64(54)
                                   << QList<qint32>{1, 3, 5, 7};
    // Only the four columns themselves hold six of the eight.
    QTest::newRow("coppie 6 se 6 manca") << Coppie << DaUnoA(8) << 6 << 6 << qint64(28) << qint64(4)
                                         << QList<qint32>{1, 2, 3, 4, 5, 7};
    QList<Sestina> senzaUna = Integrale(DaUnoA(7));
    const Sestina tolta = senzaUna.takeAt(3);
    QTest::newRow("integrale di 7 senza una colonna")
        << senzaUna << DaUnoA(7) << 6 << 6 << qint64(7) << qint64(6) << QList<qint32>(tolta.begin(), tolta.end());
    QTest::newRow("integrale di 7") << Integrale(DaUnoA(7)) << DaUnoA(7) << 6 << 6 << qint64(7) << qint64(7)
                                    << QList<qint32>{};
    // With 3 4 5 in every column, six of the nine numbers always meet one in three.
    QTest::newRow("fissi 3 se 6") << Integrale({10, 20, 30, 40, 50, 60}, {3, 4, 5}).mid(0, 1)
                                  << QList<qint32>{3, 4, 5, 10, 20, 30, 40, 50, 60} << 3 << 6 << qint64(84)
                                  << qint64(84) << QList<qint32>{};
}

void TestSistemi::prova()
{
    QFETCH(QList<Sestina>, colonne);
    QFETCH(QList<qint32>, numeri);
    QFETCH(int, t);
    QFETCH(int, m);
    QFETCH(qint64, casi);
    QFETCH(qint64, soddisfatti);
    QFETCH(QList<qint32>, mancante);

    const ProvaGaranzia prova = VerificaGaranzia(colonne, numeri, t, m);
    QVERIFY(prova.eseguita);
    QCOMPARE(prova.casi, casi);
    QCOMPARE(prova.soddisfatti, soddisfatti);
    QCOMPARE(prova.Verificata(), casi == soddisfatti);
    if (!mancante.isEmpty())
        QCOMPARE(prova.mancante, mancante);
    QVERIFY(prova.mancante.isEmpty() == prova.Verificata());

    // The same count by a plain check of every m-subset.
    qint64 contati = 0;
    const int v = int(numeri.size());
    for (quint64 s = 0; s < (quint64(1) << v); ++s) {
        if (std::popcount(s) != m)
            continue;
        bool met = false;
        for (const Sestina &c : colonne) {
            int comuni = 0;
            for (int i = 0; i < v; ++i)
                comuni += (s >> i & 1) && std::find(c.begin(), c.end(), numeri[i]) != c.end();
            met = met || comuni >= t;
        }
        contati += met;
    }
    QCOMPARE(prova.soddisfatti, contati);
}

void TestSistemi::testoGaranzia()
{
    Sistema s;
    s.parametri.tipo = Tipo::Ridotto;
    s.prova = {4, 6, true, 593775, 593775, {}};
    QCOMPARE(TestoGaranzia(s), QStringLiteral("Garanzia verificata su 593.775 combinazioni"));

    s.prova = {4, 6, true, 28, 27, {1, 2, 3, 4, 5, 7}};
    QVERIFY(!s.Garantito());
    QVERIFY(TestoGaranzia(s).contains(QStringLiteral("1 2 3 4 5 7")));
    QVERIFY(TestoGaranzia(s).contains(QStringLiteral("non verificata")));

    s.parametri.filtri.somma = std::pair(100, 200);
    QCOMPARE(TestoGaranzia(s), QStringLiteral("Le condizioni tolgono la garanzia 4 se 6: è rispettata da 27 "
                                              "combinazioni su 28 (96,43%)."));
}

void TestSistemi::provaSuTrentaNumeri()
{
    // Every 6-subset of 1..30 meets one of five blocks of six in at least two.
    QList<Sestina> colonne;
    for (int b = 0; b < 5; ++b)
        colonne.append({6 * b + 1, 6 * b + 2, 6 * b + 3, 6 * b + 4, 6 * b + 5, 6 * b + 6});
    const ProvaGaranzia due = VerificaGaranzia(colonne, DaUnoA(30), 2, 6);
    QCOMPARE(due.casi, qint64(593775));
    QVERIFY(due.Verificata());
    const ProvaGaranzia tre = VerificaGaranzia(colonne, DaUnoA(30), 3, 6);
    QVERIFY(!tre.Verificata());
    QCOMPARE(tre.mancante, (QList<qint32>{1, 2, 7, 8, 13, 14}));
}

void TestSistemi::filtri_data()
{
    QTest::addColumn<Sestina>("colonna");
    QTest::addColumn<Filtri>("filtri");
    QTest::addColumn<bool>("rispetta");

    const Sestina c = {3, 4, 5, 17, 40, 88}; // sum 157, three even, three in a row, three in 1-10
    const auto con = [](auto imposta) {
        Filtri f;
        imposta(f);
        return f;
    };
    QTest::newRow("nessuna") << c << Filtri{} << true;
    QTest::newRow("somma dentro") << c << con([](Filtri &f) { f.somma = std::pair(157, 157); }) << true;
    QTest::newRow("somma sotto") << c << con([](Filtri &f) { f.somma = std::pair(158, 300); }) << false;
    QTest::newRow("somma sopra") << c << con([](Filtri &f) { f.somma = std::pair(21, 156); }) << false;
    QTest::newRow("pari 2-3") << c << con([](Filtri &f) { f.pari = std::pair(2, 3); }) << true;
    QTest::newRow("pari 3-6") << c << con([](Filtri &f) { f.pari = std::pair(3, 6); }) << true;
    QTest::newRow("pari 4-6") << c << con([](Filtri &f) { f.pari = std::pair(4, 6); }) << false;
    QTest::newRow("pari 0-2") << c << con([](Filtri &f) { f.pari = std::pair(0, 2); }) << false;
    QTest::newRow("consecutivi 3") << c << con([](Filtri &f) { f.consecutivi = 3; }) << true;
    QTest::newRow("consecutivi 2") << c << con([](Filtri &f) { f.consecutivi = 2; }) << false;
    QTest::newRow("consecutivi 1 senza file") << Sestina{1, 3, 5, 7, 9, 90}
                                              << con([](Filtri &f) { f.consecutivi = 1; }) << true;
    QTest::newRow("decina 3") << c << con([](Filtri &f) { f.decina = 3; }) << true;
    QTest::newRow("decina 2") << c << con([](Filtri &f) { f.decina = 2; }) << false;
    // 10 belongs with 1..9, 11 starts the next decade.
    QTest::newRow("decina 10 e 11") << Sestina{1, 10, 11, 20, 21, 30}
                                    << con([](Filtri &f) { f.decina = 2; }) << true;
    QTest::newRow("decina 81-90") << Sestina{1, 20, 81, 85, 89, 90}
                                  << con([](Filtri &f) { f.decina = 3; }) << false;
    QTest::newRow("insieme tutti") << c << con([](Filtri &f) { f.insieme = {{3, 88}}; }) << true;
    QTest::newRow("insieme nessuno") << c << con([](Filtri &f) { f.insieme = {{1, 2}}; }) << true;
    QTest::newRow("insieme uno solo") << c << con([](Filtri &f) { f.insieme = {{3, 2}}; }) << false;
    QTest::newRow("separati insieme") << c << con([](Filtri &f) { f.separati = {{4, 40}}; }) << false;
    QTest::newRow("separati uno") << c << con([](Filtri &f) { f.separati = {{4, 41}}; }) << true;
    QTest::newRow("separati tre, due presenti") << c << con([](Filtri &f) { f.separati = {{3, 4, 6}}; }) << true;
    QTest::newRow("tutte insieme") << c << con([](Filtri &f) {
        f.somma = std::pair(100, 200);
        f.pari = std::pair(3, 3);
        f.consecutivi = 3;
        f.decina = 3;
    }) << true;
}

void TestSistemi::filtri()
{
    QFETCH(Sestina, colonna);
    QFETCH(Filtri, filtri);
    QFETCH(bool, rispetta);
    QCOMPARE(RispettaFiltri(colonna, filtri), rispetta);
}

void TestSistemi::quotaDopoIFiltri()
{
    // An integral of 8 with even counts 3 only: the proof counts exactly the
    // 6-subsets that are still columns.
    Parametri p;
    p.numeri = DaUnoA(8);
    p.filtri.pari = std::pair(3, 3);
    const Sistema s = Costruisci(p);
    qint64 attese = 0;
    for (const Sestina &c : Integrale(DaUnoA(8)))
        attese += std::count_if(c.begin(), c.end(), [](qint32 n) { return n % 2 == 0; }) == 3;
    QCOMPARE(qint64(s.colonne.size()), attese);
    QCOMPARE(s.colonnePrimaDeiFiltri, qint64(28));
    QVERIFY(!s.Garantito());
    QCOMPARE(s.prova.casi, qint64(28));
    QCOMPARE(s.prova.soddisfatti, attese);
    QVERIFY(TestoGaranzia(s).startsWith(QStringLiteral("Le condizioni tolgono la garanzia 6 se 6")));

    p.filtri.pari = std::pair(6, 6);
    p.numeri = {1, 3, 5, 7, 9, 11, 13};
    const auto vuoto = CostruisciSistema(p);
    QVERIFY(!vuoto);
    QVERIFY(vuoto.Messaggio().startsWith(QStringLiteral("Nessuna colonna rispetta le condizioni")));
}

void TestSistemi::integrale()
{
    Parametri p;
    p.numeri = {12, 3, 45, 7, 88, 60, 21, 34, 9, 70};
    QCOMPARE(ColonneIntegrale(p), qint64(210));
    QCOMPARE(CostoCentesimi(210, p), qint64(21000));
    p.superstar = true;
    QCOMPARE(CostoCentesimi(210, p), qint64(31500));
    QCOMPARE(Euro(31500), QStringLiteral("315,00 €"));
    p.fissi = {1, 2};
    QCOMPARE(ColonneIntegrale(p), qint64(210)); // four of ten
    const QList<Sestina> colonne = SviluppaIntegrale(p);
    QCOMPARE(colonne.size(), 210);
    QCOMPARE(colonne.first(), (Sestina{1, 2, 3, 7, 9, 12}));
    QCOMPARE(std::set<Sestina>(colonne.begin(), colonne.end()).size(), std::size_t(210));
    for (const Sestina &c : colonne) {
        QVERIFY(std::is_sorted(c.begin(), c.end()));
        QCOMPARE(c[0], 1);
        QCOMPARE(c[1], 2);
    }

    p.fissi.clear();
    p.numeri = DaUnoA(23);
    QVERIFY(ControllaParametri(p).Messaggio().contains(QStringLiteral("100.947 colonne")));
    p.numeri = DaUnoA(22);
    QVERIFY(ControllaParametri(p).Riuscito());
    QCOMPARE(ColonneIntegrale(p), qint64(74613));
}

void TestSistemi::parametriErrati_data()
{
    QTest::addColumn<Parametri>("parametri");
    QTest::addColumn<QString>("messaggio");

    Parametri buono;
    buono.numeri = DaUnoA(10);
    buono.tipo = Tipo::Ridotto;
    const auto con = [&](auto cambia) {
        Parametri p = buono;
        cambia(p);
        return p;
    };
    QTest::newRow("sei numeri") << con([](Parametri &p) { p.numeri = DaUnoA(6); })
                                << QStringLiteral("Servono almeno sette numeri, fissi compresi: ne sono stati indicati 6.");
    QTest::newRow("fuori da 1..90") << con([](Parametri &p) { p.numeri.append(91); })
                                    << QStringLiteral("Il numero 91 non è tra 1 e 90.");
    QTest::newRow("zero") << con([](Parametri &p) { p.numeri[0] = 0; }) << QStringLiteral("Il numero 0 non è tra 1 e 90.");
    QTest::newRow("ripetuto") << con([](Parametri &p) { p.numeri.append(4); }) << QStringLiteral("Il numero 4 è ripetuto.");
    QTest::newRow("fisso ripetuto") << con([](Parametri &p) { p.fissi = {4}; })
                                    << QStringLiteral("Il numero 4 è ripetuto.");
    QTest::newRow("sei fissi") << con([](Parametri &p) { p.fissi = {81, 82, 83, 84, 85, 86}; })
                               << QStringLiteral("Al massimo cinque numeri fissi: ne sono stati indicati 6.");
    QTest::newRow("t oltre m") << con([](Parametri &p) { p.garantiti = 5, p.su = 4; })
                               << QStringLiteral("La garanzia «5 se 4» non è valida: servono due numeri t e m con "
                                                 "2 ≤ t ≤ m ≤ 6.");
    QTest::newRow("m oltre 6") << con([](Parametri &p) { p.su = 7; })
                               << QStringLiteral("La garanzia «4 se 7» non è valida: servono due numeri t e m con "
                                                 "2 ≤ t ≤ m ≤ 6.");
    QTest::newRow("t troppo con i fissi") << con([](Parametri &p) { p.fissi = {81, 82, 83}; })
                                          << QStringLiteral("Con 3 numeri fissi la garanzia non può superare 3 se 6.");
    QTest::newRow("troppi numeri") << con([](Parametri &p) { p.numeri = DaUnoA(45); })
                                   << QStringLiteral("La garanzia «4 se 6» si calcola su al massimo 40 numeri, fissi "
                                                     "esclusi: ne sono stati indicati 45.");
    QTest::newRow("somma rovesciata") << con([](Parametri &p) { p.filtri.somma = std::pair(200, 100); })
                                      << QStringLiteral("Somma: l'intervallo 200-100 non è valido (da 21 a 525, il primo "
                                                        "non oltre il secondo).");
    QTest::newRow("pari 7") << con([](Parametri &p) { p.filtri.pari = std::pair(1, 7); })
                            << QStringLiteral("Numeri pari: l'intervallo 1-7 non è valido (da 0 a 6, il primo non oltre "
                                              "il secondo).");
    QTest::newRow("consecutivi 0") << con([](Parametri &p) { p.filtri.consecutivi = 0; })
                                   << QStringLiteral("Consecutivi: il massimo va da 1 a 6, non 0.");
    QTest::newRow("gruppo estraneo") << con([](Parametri &p) { p.filtri.insieme = {{1, 50}}; })
                                     << QStringLiteral("Il numero 50 di un gruppo non è tra i numeri del sistema.");
}

void TestSistemi::parametriErrati()
{
    QFETCH(Parametri, parametri);
    QFETCH(QString, messaggio);
    QCOMPARE(ControllaParametri(parametri).Messaggio(), messaggio);
    const auto esito = CostruisciSistema(parametri);
    QVERIFY(!esito);
    QCOMPARE(esito.Messaggio(), messaggio);
}

void TestSistemi::ridottoGarantitoENonPiuGrandeDelGreedy_data()
{
    QTest::addColumn<int>("numeri");
    QTest::addColumn<int>("fissi");
    QTest::addColumn<int>("t");
    QTest::addColumn<int>("m");

    QTest::newRow("10, 3 se 3") << 10 << 0 << 3 << 3;
    QTest::newRow("16, 4 se 4") << 16 << 0 << 4 << 4;
    QTest::newRow("11 e un fisso, 4 se 4") << 11 << 1 << 4 << 4;
    QTest::newRow("12, 3 se 6") << 12 << 0 << 3 << 6;
    QTest::newRow("14, 4 se 5") << 14 << 0 << 4 << 5;
    QTest::newRow("15, 2 se 4") << 15 << 0 << 2 << 4;
    QTest::newRow("9 e 2 fissi, 3 se 5") << 9 << 2 << 3 << 5;
    QTest::newRow("6 e 3 fissi, 2 se 6") << 6 << 3 << 2 << 6;
}

void TestSistemi::ridottoGarantitoENonPiuGrandeDelGreedy()
{
    QFETCH(int, numeri);
    QFETCH(int, fissi);
    QFETCH(int, t);
    QFETCH(int, m);
    Parametri p;
    p.numeri = DaUnoA(numeri);
    for (int i = 0; i < fissi; ++i)
        p.fissi.append(80 + i);
    p.tipo = Tipo::Ridotto;
    p.garantiti = t;
    p.su = m;
    p.seme = 7;
    p.tempoMs = 60000;
    p.mosseSenzaMiglioramento = 20000;
    const Sistema s = Costruisci(p);
    QVERIFY(s.Garantito());
    QCOMPARE(s.prova.casi, qint64(std::llround(std::tgamma(numeri + fissi + 1)
                                               / (std::tgamma(m + 1) * std::tgamma(numeri + fissi - m + 1)))));
    QVERIFY(s.colonne.size() <= s.greedy);
    QVERIFY(s.colonne.size() >= s.limiteInferiore);
    for (const Sestina &c : s.colonne)
        for (int i = 0; i < fissi; ++i)
            QVERIFY(std::find(c.begin(), c.end(), 80 + i) != c.end());

    // The plain greedy cover itself is complete.
    ProblemaCopertura problema{numeri, 6 - fissi, std::max(1, t), std::min(m, numeri)};
    QCOMPARE(qint64(CoperturaGreedy(problema).size()), s.greedy);
}

void TestSistemi::stessoSemeStessoSistema()
{
    Parametri p;
    p.numeri = DaUnoA(14);
    p.tipo = Tipo::Ridotto;
    p.garantiti = 3;
    p.su = 4;
    p.seme = 12345;
    p.superstar = true;
    p.tempoMs = 60000;
    p.mosseSenzaMiglioramento = 30000;
    const Sistema a = Costruisci(p);
    const Sistema b = Costruisci(p);
    QVERIFY(!a.fermataPerTempo);
    QCOMPARE(a.colonne, b.colonne);
    QCOMPARE(a.superstar, b.superstar);
    QCOMPARE(a.mosse, b.mosse);
    QVERIFY(a.Garantito());
}

void TestSistemi::annullaLeProbabilita_data()
{
    QTest::addColumn<Parametri>("parametri");
    QTest::addColumn<bool>("enumerate"); // false: the odds are closed-form
    Parametri filtrato;
    filtrato.numeri = DaUnoA(20);
    filtrato.fissi = {90};
    filtrato.filtri.somma = std::pair(21, 525);
    QTest::newRow("integrale con una condizione") << filtrato << true;
    Parametri ridotto;
    ridotto.numeri = DaUnoA(14);
    ridotto.tipo = Tipo::Ridotto;
    ridotto.garantiti = 3;
    ridotto.su = 3;
    ridotto.tempoMs = 100;
    QTest::newRow("ridotto") << ridotto << true;
    Parametri integrale;
    integrale.numeri = DaUnoA(9);
    QTest::newRow("integrale") << integrale << false;
}

void TestSistemi::annullaLeProbabilita()
{
    // "Annulla" pressed as the odds start: the system stays, proven, and
    // only odds that take an enumeration go missing.
    QFETCH(Parametri, parametri);
    QFETCH(bool, enumerate);
    std::atomic<bool> annulla = false;
    Controllo controllo;
    controllo.annulla = &annulla;
    controllo.probabilita = [&] { annulla = true; };
    const Sistema s = Costruisci(parametri, controllo);
    QVERIFY(!s.colonne.isEmpty());
    QVERIFY(s.Garantito());
    QVERIFY(!s.annullata);
    QCOMPARE(s.probabilitaAnnullate, enumerate);
    QCOMPARE(s.probabilita.calcolate, !enumerate);
    QCOMPARE(TestoSenzaProbabilita(s).isEmpty(), !enumerate);
    if (enumerate)
        QVERIFY(Testo(s).contains(QStringLiteral("Probabilità non calcolate: la costruzione è stata annullata.")));
    // Without the flag the same columns get their odds.
    const Sistema intero = Costruisci(parametri);
    QVERIFY(intero.probabilita.calcolate);
    QVERIFY(!intero.probabilitaAnnullate);
    QVERIFY(TestoSenzaProbabilita(intero).isEmpty());
}

void TestSistemi::annullaTieneIlMigliore()
{
    Parametri p;
    p.numeri = DaUnoA(16);
    p.tipo = Tipo::Ridotto;
    p.garantiti = 4;
    p.su = 4;
    std::atomic<bool> annulla = false;
    qint64 ultimo = 0;
    Controllo controllo;
    controllo.annulla = &annulla;
    controllo.progresso = [&](const Avanzamento &a) {
        ultimo = a.migliore;
        annulla = true; // as soon as the greedy start is known
    };
    const Sistema s = Costruisci(p, controllo);
    QVERIFY(s.annullata);
    QVERIFY(s.Garantito());
    QCOMPARE(qint64(s.colonne.size()), ultimo);
    QVERIFY(Riepilogo(s).join(u'\n').contains(QStringLiteral("annullata")));
    QVERIFY(s.probabilitaAnnullate);
    QVERIFY(!s.probabilita.calcolate);
}

void TestSistemi::tempoFinitoNelGreedy_data()
{
    QTest::addColumn<bool>("annullato");
    QTest::newRow("tempo finito") << false;
    QTest::newRow("annullato prima") << true;
}

void TestSistemi::tempoFinitoNelGreedy()
{
    // The greedy start of "3 se 6" on 30 numbers takes longer than 1 ms: the
    // search stops inside it, and what it shows is still complete and proven.
    QFETCH(bool, annullato);
    Parametri p;
    p.numeri = DaUnoA(30);
    p.tipo = Tipo::Ridotto;
    p.garantiti = 3;
    p.su = 6;
    p.tempoMs = annullato ? 60000 : 1;
    std::atomic<bool> annulla = annullato;
    Controllo controllo;
    controllo.annulla = &annulla;
    const Sistema s = Costruisci(p, controllo);
    QVERIFY(!s.greedyCompleto);
    QCOMPARE(s.annullata, annullato);
    QCOMPARE(s.fermataPerTempo, !annullato);
    QVERIFY(s.Garantito());
    QCOMPARE(s.prova.casi, qint64(593775));
    QCOMPARE(s.greedy, qint64(s.colonne.size()));
    QVERIFY(Riepilogo(s).join(u'\n').contains(QStringLiteral("non ha fatto in tempo")));
}

void TestSistemi::sistemaDiSteiner22()
{
    // "3 se 3" on 22 numbers: the 77 columns of Steiner's S(3,6,22), every
    // three numbers in exactly one column, counted here triple by triple.
    Parametri p;
    for (int i = 0; i < 22; ++i)
        p.numeri.append(90 - 4 * i);
    p.tipo = Tipo::Ridotto;
    p.garantiti = 3;
    p.su = 3;
    const Sistema s = Costruisci(p);
    QCOMPARE(s.colonne.size(), qsizetype(77));
    QVERIFY(s.Garantito());
    QVERIFY(s.costruzioneNota);
    QCOMPARE(s.limiteInferiore, qint64(77));
    std::map<std::array<qint32, 3>, int> terne;
    for (const Sestina &c : s.colonne) {
        for (const qint32 n : c)
            QVERIFY(p.numeri.contains(n));
        for (int a = 0; a < 6; ++a)
            for (int b = a + 1; b < 6; ++b)
                for (int d = b + 1; d < 6; ++d)
                    ++terne[{c[std::size_t(a)], c[std::size_t(b)], c[std::size_t(d)]}];
    }
    QCOMPARE(terne.size(), std::size_t(1540)); // C(22,3)
    for (const auto &[terna, volte] : terne)
        QCOMPARE(volte, 1);
    QVERIFY(Riepilogo(s).join(u'\n').contains(QStringLiteral("S(3,6,22)")));
}

void TestSistemi::limiti()
{
    // Schönheim's bound for the designs of the benchmark, and a design that meets it.
    QCOMPARE(LimiteSchonheim(12, 6, 5), qint64(132));
    QCOMPARE(LimiteSchonheim(22, 6, 3), qint64(77));
    QCOMPARE(LimiteSchonheim(31, 6, 2), qint64(31));
    QCOMPARE(LimiteSchonheim(14, 6, 4), qint64(75));
    QCOMPARE(LimiteInferiore({8, 6, 5, 6}), qint64(3)); // 28 sets, a block meets 1 + 6 * 2 = 13 of them
}

void TestSistemi::quoteIntegraleInFormaChiusa_data()
{
    QTest::addColumn<int>("fissi");
    QTest::addColumn<int>("liberi");
    QTest::newRow("8 numeri") << 0 << 8;
    QTest::newRow("7 numeri") << 0 << 7;
    QTest::newRow("2 fissi e 7") << 2 << 7;
    QTest::newRow("5 fissi e 4") << 5 << 4;
    QTest::newRow("1 fisso e 12") << 1 << 12;
}

void TestSistemi::quoteIntegraleInFormaChiusa()
{
    QFETCH(int, fissi);
    QFETCH(int, liberi);
    QList<qint32> f;
    for (int i = 0; i < fissi; ++i)
        f.append(90 - i);
    const QList<Sestina> colonne = Integrale(DaUnoA(liberi), f);
    const Probabilita enumerate = ProbabilitaColonne(colonne, true);
    const Probabilita chiuse = ProbabilitaIntegrale(fissi, liberi, true);
    QVERIFY(enumerate.calcolate && chiuse.calcolate);
    QCOMPARE(chiuse.colonne, qint64(colonne.size()));
    QCOMPARE(enumerate.voci.size(), chiuse.voci.size());
    for (qsizetype i = 0; i < chiuse.voci.size(); ++i) {
        const QuotaVoce &a = enumerate.voci[i];
        const QuotaVoce &b = chiuse.voci[i];
        QVERIFY2(std::abs(a.sistema - b.sistema) <= 1e-12 * std::max(1.0, b.sistema), qPrintable(TestoVoce(a.voce)));
        QVERIFY(std::abs(a.colonneAttese - b.colonneAttese) <= 1e-12 * std::max(1.0, b.colonneAttese));
        // Every column wins as often as a random one.
        if (a.voce != Voce::Superstar)
            QVERIFY(std::abs(a.colonneAttese - colonne.size() * ProbabilitaColonna(a.voce)) <= 1e-9 * a.colonneAttese);
    }
}

void TestSistemi::quoteUnaColonna()
{
    // One column is one random column: the hypergeometric figures.
    const Probabilita p = ProbabilitaColonne({{5, 12, 33, 47, 61, 90}}, false);
    QCOMPARE(p.voci.size(), NumeroVoci - 1);
    const double estrazioni = 622614630.0;
    const QList<std::pair<Voce, double>> attese = {
        {Voce::Punti6, 1.0 / estrazioni},
        {Voce::Punti5Piu1, 6.0 / estrazioni},
        {Voce::Punti5, 6.0 * 83 / estrazioni},
        {Voce::Punti4, 15.0 * 3486 / estrazioni},
        {Voce::Punti3, 20.0 * 95284 / estrazioni},
        {Voce::Punti2, 15.0 * 1929501 / estrazioni}};
    for (const auto &[voce, valore] : attese) {
        const QuotaVoce &q = p.voci[int(voce)];
        QVERIFY(std::abs(q.sistema - valore) <= 1e-12 * valore);
        QVERIFY(std::abs(q.casuale - valore) <= 1e-12 * valore);
        QVERIFY(std::abs(q.colonneAttese - valore) <= 1e-12 * valore);
    }
}

void TestSistemi::quoteComeIlConteggio_data()
{
    QTest::addColumn<QList<Sestina>>("colonne");
    QTest::addColumn<bool>("superstar");
    QTest::newRow("coppie sovrapposte") << Coppie << false;
    QTest::newRow("coppie e SuperStar") << Coppie << true;
    QTest::newRow("integrale di 8") << Integrale(DaUnoA(8)) << false;
    QTest::newRow("due fissi") << Integrale({3, 14, 25, 36, 47, 58, 69}, {1, 90}) << true;
    QTest::newRow("colonna ripetuta") << QList<Sestina>{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}}
                                      << false;
    QTest::newRow("cinque con lo stesso sesto")
        << QList<Sestina>{{1, 2, 3, 4, 5, 9}, {1, 2, 3, 4, 6, 9}, {1, 2, 3, 5, 6, 9}, {2, 3, 4, 5, 6, 10}} << false;
    QTest::newRow("lontane") << QList<Sestina>{{1, 2, 3, 4, 5, 6}, {40, 50, 60, 70, 80, 90}} << false;
    // A reduced system on ten numbers with one fixed in every column.
    Parametri p;
    p.numeri = {4, 8, 15, 16, 23, 42, 51, 67, 73, 88};
    p.fissi = {7};
    p.tipo = Tipo::Ridotto;
    p.garantiti = 3;
    p.su = 4;
    p.tempoMs = 200;
    p.seme = 5;
    QTest::newRow("ridotto con un fisso") << Costruisci(p).colonne << true;
    // Random columns on twelve numbers, a few of them alike.
    QRandomGenerator casuale(21);
    QList<Sestina> casuali;
    while (casuali.size() < 40) {
        QList<qint32> presi;
        while (presi.size() < 6) {
            const qint32 x = qint32(casuale.bounded(12)) * 7 + 1;
            if (!presi.contains(x))
                presi.append(x);
        }
        std::sort(presi.begin(), presi.end());
        Sestina c{};
        std::copy(presi.begin(), presi.end(), c.begin());
        casuali.append(c);
    }
    QTest::newRow("40 a caso su 12") << casuali << false;
}

void TestSistemi::quoteComeIlConteggio()
{
    QFETCH(QList<Sestina>, colonne);
    QFETCH(bool, superstar);
    const Probabilita calcolate = ProbabilitaColonne(colonne, superstar);
    const Probabilita contate = QuoteContate(colonne);
    QVERIFY(calcolate.calcolate);
    QCOMPARE(calcolate.voci.size(), NumeroVoci - (superstar ? 0 : 1));
    for (const QuotaVoce &attesa : contate.voci) {
        const auto trovata = std::find_if(calcolate.voci.begin(), calcolate.voci.end(),
                                          [&](const QuotaVoce &q) { return q.voce == attesa.voce; });
        QVERIFY(trovata != calcolate.voci.end());
        QVERIFY2(std::abs(trovata->sistema - attesa.sistema) <= 1e-12 * attesa.sistema,
                 qPrintable(QStringLiteral("%1: %2 contro %3").arg(TestoVoce(attesa.voce)).arg(trovata->sistema).arg(attesa.sistema)));
        QVERIFY(std::abs(trovata->colonneAttese - attesa.colonneAttese) <= 1e-12 * attesa.colonneAttese);
    }
}

void TestSistemi::quoteMonteCarlo()
{
    // A million draws checked by the ticket check, against the exact odds:
    // each share within five standard errors.
    const QList<Sestina> colonne = Coppie;
    const qint32 superstar = 17;
    const Probabilita esatte = ProbabilitaColonne(colonne, true);
    QList<TGiocata> giocate;
    for (const Sestina &c : colonne) {
        TGiocata g;
        std::copy(c.begin(), c.end(), g.Numeri.begin());
        g.Superstar = superstar;
        giocate.append(g);
    }
    QRandomGenerator casuale(20261217);
    const int n = 1'000'000;
    std::array<qint64, NumeroVoci> almenoUna{};
    std::array<qint64, NumeroVoci> vincenti{};
    for (int e = 0; e < n; ++e) {
        TEstrazione estrazione;
        std::array<bool, 91> preso{};
        for (int i = 0; i < 7; ++i) {
            qint32 x;
            do
                x = qint32(casuale.bounded(90)) + 1;
            while (preso[std::size_t(x)]);
            preso[std::size_t(x)] = true;
            if (i < 6)
                estrazione.Numeri[std::size_t(i)] = x;
            else
                estrazione.Jolly = x;
        }
        estrazione.Superstar = qint32(casuale.bounded(90)) + 1;
        std::array<bool, NumeroVoci> vinta{};
        for (const TGiocata &g : giocate) {
            const Riscontro r = Controlla(g, estrazione);
            const std::optional<Voce> voce = [&]() -> std::optional<Voce> {
                switch (r.Categoria) {
                case TCategoria::Nessuna: return std::nullopt;
                case TCategoria::Punti2: return Voce::Punti2;
                case TCategoria::Punti3: return Voce::Punti3;
                case TCategoria::Punti4: return Voce::Punti4;
                case TCategoria::Punti5: return Voce::Punti5;
                case TCategoria::Punti5Piu1: return Voce::Punti5Piu1;
                case TCategoria::Punti6: return Voce::Punti6;
                }
                return std::nullopt;
            }();
            if (voce) {
                vinta[std::size_t(*voce)] = true;
                ++vincenti[std::size_t(*voce)];
                vinta[std::size_t(Voce::AlmenoUna)] = true;
                ++vincenti[std::size_t(Voce::AlmenoUna)];
            }
            if (r.Superstar) {
                vinta[std::size_t(Voce::Superstar)] = true;
                ++vincenti[std::size_t(Voce::Superstar)];
            }
        }
        for (int v = 0; v < NumeroVoci; ++v)
            almenoUna[std::size_t(v)] += vinta[std::size_t(v)];
    }
    QCOMPARE(esatte.voci.size(), NumeroVoci);
    for (const QuotaVoce &q : esatte.voci) {
        const double osservata = double(almenoUna[std::size_t(q.voce)]) / n;
        const double errore = std::sqrt(q.sistema * (1 - q.sistema) / n);
        QVERIFY2(std::abs(osservata - q.sistema) <= 5 * errore + 1.0 / n,
                 qPrintable(QStringLiteral("%1: %2 osservata, %3 esatta").arg(TestoVoce(q.voce)).arg(osservata).arg(q.sistema)));
        const double media = double(vincenti[std::size_t(q.voce)]) / n;
        // At most four columns win per draw: the mean's standard error is below 4 sqrt(p / n).
        QVERIFY(std::abs(media - q.colonneAttese) <= 5 * 4 * std::sqrt(q.colonneAttese / n) + 1.0 / n);
    }
    // The system's point: fewer draws with a win than four random columns, the same wins on average.
    QVERIFY(esatte.voci[int(Voce::AlmenoUna)].sistema < esatte.voci[int(Voce::AlmenoUna)].casuale);
}

void TestSistemi::testiDelleQuote_data()
{
    QTest::addColumn<int>("colonna"); // of the odds' table
    QTest::addColumn<double>("valore");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("csv");
    // A chance as a percentage with three significant digits, never 100 % short of certainty.
    QTest::newRow("piccola") << 1 << 4.8e-6 << "0,00048 %" << "0,0000048";
    QTest::newRow("1 su 208.000") << 1 << 1.0 / 208000 << "0,000481 %" << "0,00000480769230769";
    QTest::newRow("punti 6") << 3 << 1.0 / 622614630 << "0,000000161 %" << "0,00000000160612994269";
    QTest::newRow("media") << 1 << 0.0841 << "8,41 %" << "0,0841";
    QTest::newRow("metà") << 3 << 0.5 << "50 %" << "0,5";
    QTest::newRow("quasi certa") << 1 << 0.99996 << "99,996 %" << "0,99996";
    QTest::newRow("certa") << 1 << 1.0 << "100 %" << "1";
    QTest::newRow("certa per un double") << 3 << std::nextafter(1.0, 0.0) << "> 99,9999999999999 %" << "1";
    QTest::newRow("nulla") << 1 << 0.0 << "0 %" << "0";
    // One in N, N with three significant digits and the thousands grouped.
    QTest::newRow("1 su N grande") << 2 << 208333.33 << "1 su 208.000" << "208333";
    QTest::newRow("1 su milioni") << 4 << 77826829.0 << "1 su 77.800.000" << "77826829";
    QTest::newRow("1 su N piccolo") << 2 << 11.89 << "1 su 11,9" << "12";
    QTest::newRow("1 su 2") << 4 << 2.0 << "1 su 2" << "2";
    QTest::newRow("1 su quasi mille") << 2 << 999.6 << "1 su 1.000" << "1000";
    // Columns on average: three significant digits, no exponent.
    QTest::newRow("attese piccole") << 5 << 6.4e-6 << "0,0000064" << "0,0000064";
    QTest::newRow("attese") << 5 << 0.37191 << "0,372" << "0,37191";
}

void TestSistemi::testiDelleQuote()
{
    QFETCH(int, colonna);
    QFETCH(double, valore);
    QFETCH(QString, testo);
    QFETCH(QString, csv);
    Parametri p;
    p.numeri = DaUnoA(7);
    const Tabella tabella = TabellaProbabilita(Costruisci(p));
    const Colonna &c = tabella.colonne[colonna];
    QCOMPARE(TestoCella(valore, c), testo);
    QCOMPARE(CampoCella(valore, c), csv);
}

// 3,003 random columns all miss a "punti 2" with a chance near 1e-62: too
// small for a double, yet the chance must not read as certain.
void TestSistemi::casualeMaiCerta()
{
    Parametri p;
    p.numeri = DaUnoA(14);
    const Sistema s = Costruisci(p);
    const QuotaVoce &due = s.probabilita.voci[int(Voce::Punti2)];
    QVERIFY(due.casuale < 1.0);
    const Tabella tabella = TabellaProbabilita(s);
    QCOMPARE(TestoCella(due.casuale, tabella.colonne[3]), QStringLiteral("> 99,9999999999999 %"));
}

void TestSistemi::righeBiglietti()
{
    Parametri p;
    p.numeri = {3, 12, 25, 40, 61, 88, 7};
    p.superstar = true;
    p.numeroSuperstar = 17;
    const Sistema s = Costruisci(p);
    const QStringList righe = RigheBiglietti(s, 5);
    QCOMPARE(righe.size(), 7);
    QCOMPARE(righe.first(), QStringLiteral("Estrazione 5: 3 7 12 25 40 61 SS 17"));
    // "Verifica biglietti" reads them back as the same plays.
    const GiocateLette lette = LeggiGiocate(righe);
    QVERIFY(lette.Scartate.isEmpty());
    QCOMPARE(lette.Giocate.size(), 7);
    for (qsizetype i = 0; i < s.colonne.size(); ++i) {
        QCOMPARE(lette.Giocate[i].Numeri, s.colonne[i]);
        QCOMPARE(lette.Giocate[i].Superstar, std::optional<qint32>(17));
    }
    p.superstar = false;
    QCOMPARE(RigheBiglietti(Costruisci(p), 1).first(), QStringLiteral("Estrazione 1: 3 7 12 25 40 61"));
}

QTEST_APPLESS_MAIN(TestSistemi)
#include "tst_sistemi.moc"
