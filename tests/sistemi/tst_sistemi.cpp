// SPDX-License-Identifier: GPL-3.0-or-later
#include "sistemi/combinatoria.h"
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

// Registers the library's types so that QTest data columns can hold them and QFETCH can read them
// back.
Q_DECLARE_METATYPE(Sistemi::Sestina)
Q_DECLARE_METATYPE(Sistemi::Filtri)
Q_DECLARE_METATYPE(Sistemi::Parametri)
Q_DECLARE_METATYPE(Sistemi::ProvaGaranzia)

namespace {

// Four columns, each three of the pairs 1 2, 3 4, 5 6, 7 8: any six of the
// eight numbers leave out two, so some column holds five of them.
const QList<Sestina> Coppie = {
    {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 7, 8}, {1, 2, 5, 6, 7, 8}, {3, 4, 5, 6, 7, 8}};

// Joins the numbers with single spaces; used to print an unmet subset in failure messages.
QString Elenco(const QList<qint32> &numeri)
{
    QStringList testi;
    for (const qint32 n : numeri)
        testi.append(QString::number(n));
    return testi.join(u' ');
}

// Returns 1..n in order; an n below 1 gives an empty list.
QList<qint32> DaUnoA(int n)
{
    QList<qint32> numeri;
    for (int i = 1; i <= n; ++i)
        numeri.append(i);
    return numeri;
}

// Only the numbers and the fixed numbers are set, and every other field keeps Parametri's default.
// Integrale(DaUnoA(7)) gives C(7, 6) = 7 columns.
QList<Sestina> Integrale(const QList<qint32> &numeri, const QList<qint32> &fissi = {})
{
    Parametri p;
    p.numeri = numeri;
    p.fissi = fissi;
    return SviluppaIntegrale(p);
}

// The row of one category, with the SuperStar or without.
const QuotaVoce &Quota(const Probabilita &p, Categoria categoria, bool conSuperstar = false)
{
    // The same category can appear both with and without the SuperStar, so both keys are matched.
    const auto riga = std::find_if(p.voci.begin(), p.voci.end(), [&](const QuotaVoce &q) {
        return q.categoria == categoria && q.conSuperstar == conSuperstar;
    });
    // qFatal ends the whole test run rather than failing one row, so callers ask only for rows
    // that must exist.
    if (riga == p.voci.end())
        qFatal("no row for %s", qPrintable(TestoCategoria(categoria)));
    return *riga;
}

Sistema Costruisci(const Parametri &p, const Controllo &controllo = {})
{
    Esito<Sistema> esito = CostruisciSistema(p, controllo);
    // A failed build aborts through qFatal with the library's message. Tests that expect a failure
    // call CostruisciSistema directly instead.
    if (!esito)
        qFatal("CostruisciSistema: %s", qPrintable(esito.Messaggio()));
    return std::move(esito).Valore();
}

double Binomiale(int n, int k)
{
    // After step i, r equals C(n - k + i, i), so multiplying before dividing keeps every partial
    // value whole: Binomiale(5, 2) goes 4, then 10. A k outside 0..n gives 0, whatever the loop
    // left in r.
    double r = 1;
    for (int i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return k < 0 || k > n ? 0.0 : r;
}

// The columns over their own numbers: those numbers in order of first
// appearance, and each column as a mask of them.
struct Maschere
{
    // Each distinct number appears once, in order of first appearance; its index is its bit in the
    // masks.
    QList<qint32> numeri;
    // One mask per column, in the columns' own order.
    std::vector<quint64> colonne;
};

Maschere ComeMaschere(const QList<Sestina> &colonne)
{
    Maschere m;
    // u distinct numbers take bits 0..u-1, so at most 64 fit in a quint64 mask. For Coppie the
    // numbers come out as 1..8, and the first column's mask is 0b111111.
    for (const Sestina &c : colonne)
        for (const qint32 x : c)
            if (!m.numeri.contains(x))
                m.numeri.append(x);
    for (const Sestina &c : colonne) {
        quint64 maschera = 0;
        for (const qint32 x : c)
            maschera |= quint64(1) << m.numeri.indexOf(x);
        m.colonne.push_back(maschera);
    }
    return m;
}

// The numbers 1..90 not among these.
QList<qint32> Altri(const QList<qint32> &numeri)
{
    // Returned in increasing order; these are the numbers a partial six can be completed with.
    QList<qint32> altri;
    for (qint32 n = 1; n <= 90; ++n)
        if (!numeri.contains(n))
            altri.append(n);
    return altri;
}

// The odds by the plainest count, apart from the library's: every share S of
// the system's numbers that six drawn numbers can have, every column against
// S, and every Jolly one by one among the system's numbers left out of S (the
// others as one lot). The chance that some column wins each category.
std::array<double, NumeroCategorie> QuoteContate(const QList<Sestina> &colonne)
{
    const Maschere m = ComeMaschere(colonne);
    const int u = int(m.numeri.size());
    const std::vector<quint64> &maschere = m.colonne;
    std::array<double, NumeroCategorie> almenoUna{};
    std::array<double, NumeroCategorie> attese{};
    // S runs over every subset of the u system numbers. The draw's other 6 - k numbers fall among
    // the 90 - u numbers outside the system.
    for (quint64 s = 0; s < (quint64(1) << u); ++s) {
        const int k = std::popcount(s);
        if (k > 6)
            continue;
        // peso is the chance that the six drawn numbers meet the system in exactly S: C(90 - u, 6
        // - k) out of the C(90, 6) = 622,614,630 possible draws. With u 8 and S of four numbers,
        // that is C(82, 2) = 3,321 draws.
        const double peso = Binomiale(90 - u, 6 - k) / 622614630.0;
        std::array<int, 7> perPunti{};
        std::set<int> mancanti; // the numbers the fives miss
        for (const quint64 m : maschere) {
            const int punti = std::popcount(m & s);
            ++perPunti[std::size_t(punti)];
            // A column with five points has exactly one number outside S, which is its lowest
            // unset bit. A Jolly equal to that number turns the five into a 5+1.
            if (punti == 5)
                mancanti.insert(std::countr_zero(m & ~s));
        }
        // Punti 2, 3, 4 and 6 do not depend on the Jolly, so one column with that many points is
        // enough to win the category.
        for (const auto &[voce, punti] : {std::pair(Categoria::Punti2, 2), std::pair(Categoria::Punti3, 3),
                                          std::pair(Categoria::Punti4, 4), std::pair(Categoria::Punti6, 6)}) {
            almenoUna[std::size_t(voce)] += perPunti[std::size_t(punti)] > 0 ? peso : 0.0;
            attese[std::size_t(voce)] += peso * perPunti[std::size_t(punti)];
        }
        bool qualcuna = false;
        // AlmenoUna counts a draw once as soon as any column has at least two points. A five
        // counts whatever the Jolly, since it wins either 5 or 5+1.
        for (int punti = 2; punti <= 6; ++punti) {
            qualcuna = qualcuna || perPunti[std::size_t(punti)] > 0;
            attese[std::size_t(Categoria::AlmenoUna)] += peso * perPunti[std::size_t(punti)];
        }
        almenoUna[std::size_t(Categoria::AlmenoUna)] += qualcuna ? peso : 0.0;
        attese[std::size_t(Categoria::Punti5)] += peso * perPunti[5] * 83.0 / 84;
        attese[std::size_t(Categoria::Punti5Piu1)] += peso * perPunti[5] / 84.0;
        // Without any five the Jolly changes nothing, so the Jolly loop is skipped.
        if (perPunti[5] == 0)
            continue;
        // The Jolly: one of the 84 numbers not drawn, u - k of them in the system.
        for (int y = 0; y < u; ++y) {
            if (s >> y & 1)
                continue;
            // For the Jolly y, 5+1 is won if some five misses exactly y. A plain 5 needs a five
            // that misses some other number, so when y is in mancanti a second entry is required.
            // With mancanti {3, 7} and y 3, both categories are won.
            const bool piuUno = mancanti.count(y) > 0;
            const bool cinque = mancanti.size() > (piuUno ? 1u : 0u);
            almenoUna[std::size_t(Categoria::Punti5Piu1)] += piuUno ? peso / 84 : 0.0;
            almenoUna[std::size_t(Categoria::Punti5)] += cinque ? peso / 84 : 0.0;
        }
        // A Jolly outside the system matches no column's missing number, so every five stays a
        // plain 5 for all those Jolly values.
        almenoUna[std::size_t(Categoria::Punti5)] += peso * (84 - (u - k)) / 84;
    }
    Q_UNUSED(attese);
    return almenoUna;
}

// A column's category in a draw by rank: 0 nothing, 1 the SuperStar alone,
// then 2 "punti 2", 3 "punti 2 e SuperStar", … 12 "punti 6", 13 "punti 6 e
// SuperStar", "punti 5+1" between "punti 5 e SuperStar" and "punti 6".
int RangoCategoria(int punti, bool piuUno, bool superstar)
{
    // Worked ranks: five points with the Jolly and the SuperStar is level 4, so rank 2 + 8 + 1 =
    // 11. One point with the SuperStar is rank 1, the same as no points with it.
    if (punti < 2)
        return superstar ? 1 : 0;
    const int livello = punti == 6 ? 5 : punti == 5 && piuUno ? 4 : punti - 2; // 0 .. 5
    return 2 + 2 * livello + (superstar ? 1 : 0);
}

std::pair<Categoria, bool> CategoriaDiRango(int rango)
{
    if (rango == 1)
        return {Categoria::Superstar, true};
    // This inverts RangoCategoria for ranks from 1 up; rank 0 never arrives here, because callers
    // skip it. Rank 11 gives level (11 - 2) / 2 = 4 with an odd offset, so CategoriePunti[4] with
    // the SuperStar. The level must index CategoriePunti in the same order that RangoCategoria
    // uses.
    const int livello = (rango - 2) / 2;
    return {CategoriePunti[std::size_t(livello)], (rango - 2) % 2 == 1};
}

// The best category of a draw by the plainest count: every share S of the
// system's numbers, every Jolly one by one among the system's numbers left
// out of S (the others as one lot), every SuperStar one by one among those
// played (the others as one lot), every column against them.
std::map<std::pair<Categoria, bool>, double> MiglioriContate(const QList<Sestina> &colonne, const QList<qint32> &superstar)
{
    const Maschere m = ComeMaschere(colonne);
    const int u = int(m.numeri.size());
    const std::vector<quint64> &maschere = m.colonne;
    // Repeated SuperStar numbers are merged, since the drawn SuperStar is a single number and each
    // distinct choice is its own case.
    QList<qint32> giocati;
    for (const qint32 x : superstar)
        if (!giocati.contains(x))
            giocati.append(x);
    std::map<std::pair<Categoria, bool>, double> migliori;
    for (quint64 s = 0; s < (quint64(1) << u); ++s) {
        const int k = std::popcount(s);
        if (k > 6)
            continue;
        const double peso = Binomiale(90 - u, 6 - k) / 622614630.0;
        // The Jolly: y among the system's numbers outside S, or -1 for the others.
        for (int y = -1; y < u; ++y) {
            if (y >= 0 && (s >> y & 1))
                continue;
            // A Jolly inside the system but outside S weighs 1/84 each. The -1 case lumps together
            // the 84 - (u - k) other Jolly values, none of which can make a 5+1.
            const double pesoJolly = y >= 0 ? 1.0 / 84 : double(84 - (u - k)) / 84;
            for (int g = -1; g < int(giocati.size()); ++g) {
                // The SuperStar is drawn from 1..90 separately from the six. Each distinct played
                // number weighs 1/90, and -1 lumps the rest; when none is played, only the -1 case
                // runs, at full weight.
                const double pesoSuperstar =
                    superstar.isEmpty() ? (g == -1 ? 1.0 : 0.0) : g >= 0 ? 1.0 / 90 : double(90 - giocati.size()) / 90;
                if (pesoSuperstar == 0.0)
                    continue;
                int migliore = 0;
                for (std::size_t i = 0; i < maschere.size(); ++i) {
                    const quint64 m = maschere[i];
                    const int punti = std::popcount(m & s);
                    // 5+1 needs five points, and the column's only number outside S must be the
                    // Jolly.
                    const bool piuUno = punti == 5 && y >= 0 && (m & ~s) == (quint64(1) << y);
                    // superstar holds one number per column, so when it is not empty it must be as
                    // long as colonne.
                    const bool ss = g >= 0 && superstar[qsizetype(i)] == giocati[g];
                    migliore = std::max(migliore, RangoCategoria(punti, piuUno, ss));
                }
                // Only the best rank among all the columns counts, so each draw adds its weight to
                // exactly one row.
                if (migliore > 0)
                    migliori[CategoriaDiRango(migliore)] += peso * pesoJolly * pesoSuperstar;
            }
        }
    }
    return migliori;
}

} // namespace

// QTest runs each private slot as one test; a slot with a _data twin runs once for each row that
// the twin adds.
class TestSistemi : public QObject
{
    Q_OBJECT

private slots:
    void prova_data();
    void prova();
    void testoGaranzia_data();
    void testoGaranzia();
    void percentuale_data();
    void percentuale();
    void provaSuTrentaNumeri();

    void filtri_data();
    void filtri();
    void quotaDopoIFiltri();

    void completabile_data();
    void completabile();
    void condizioniNellaRicerca_data();
    void condizioniNellaRicerca();
    void limiteConIFissi();
    void integrale();
    void parametriErrati_data();
    void parametriErrati();

    void ridottoGarantitoENonPiuGrandeDelGreedy_data();
    void ridottoGarantitoENonPiuGrandeDelGreedy();
    void stessaVarianteStessoSistema();
    void annullaTieneIlMigliore();
    void annullaLeProbabilita_data();
    void annullaLeProbabilita();
    void tempoFinitoNelGreedy_data();
    void tempoFinitoNelGreedy();
    void tempoFinitoPrimaDellaProva();
    void sistemaDiSteiner22();
    void limiti();

    void quoteIntegraleInFormaChiusa_data();
    void quoteIntegraleInFormaChiusa();
    void quoteUnaColonna();
    void quoteComeIlConteggio_data();
    void quoteComeIlConteggio();
    void quoteColonneACaso();
    void quoteMonteCarlo();
    void testiDelleQuote_data();
    void testiDelleQuote();
    void casualeMaiCerta();

    void superstarDelGiocatore_data();
    void superstarDelGiocatore();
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

    // C(8, 6) = 28 sixes, and each one is met in five. In the next row there are C(8, 4) = 70
    // fours; taking one number from each pair gives 2^4 = 16 that fail, so 54 pass.
    QTest::newRow("coppie 5 se 6") << Coppie << DaUnoA(8) << 5 << 6 << qint64(28) << qint64(28) << QList<qint32>{};
    // 1 3 5 7 and the like, one of each pair, meet every column in three only.
    QTest::newRow("coppie 4 se 4") << Coppie << DaUnoA(8) << 4 << 4 << qint64(70) << qint64(54)
                                   << QList<qint32>{1, 3, 5, 7};
    // Only the four columns themselves hold six of the eight.
    QTest::newRow("coppie 6 se 6 manca") << Coppie << DaUnoA(8) << 6 << 6 << qint64(28) << qint64(4)
                                         << QList<qint32>{1, 2, 3, 4, 5, 7};
    // Dropping one of the seven columns leaves only the six equal to that column unmet: one case
    // out of seven, and that six is the expected mancante.
    QList<Sestina> senzaUna = Integrale(DaUnoA(7));
    const Sestina tolta = senzaUna.takeAt(3);
    QTest::newRow("integrale di 7 senza una colonna")
        << senzaUna << DaUnoA(7) << 6 << 6 << qint64(7) << qint64(6) << QList<qint32>(tolta.begin(), tolta.end());
    // In the last row, a six of the nine numbers misses three of them while the column holds six
    // of the nine, so the two share at least 6 + 6 - 9 = 3; there are C(9, 6) = 84 cases.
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

    // The cases are the m-subsets of numeri, counted against columns that may also contain numbers
    // outside that list.
    const ProvaGaranzia prova = VerificaGaranzia(colonne, numeri, t, m);
    QVERIFY(prova.eseguita);
    QCOMPARE(prova.casi, casi);
    QCOMPARE(prova.soddisfatti, soddisfatti);
    QCOMPARE(prova.Verificata(), casi == soddisfatti);
    // Rows that name no expected mancante still get the check that follows it: a verified proof
    // leaves mancante empty.
    if (!mancante.isEmpty())
        QCOMPARE(prova.mancante, mancante);
    QVERIFY(prova.mancante.isEmpty() == prova.Verificata());

    // The same count by a plain check of every m-subset.
    qint64 contati = 0;
    const int v = int(numeri.size());
    // Bit i of s stands for numeri[i]. With at most nine numbers in these rows, the loop stays
    // short.
    for (quint64 s = 0; s < (quint64(1) << v); ++s) {
        if (std::popcount(s) != m)
            continue;
        bool met = false;
        for (const Sestina &c : colonne) {
            int comuni = 0;
            // comuni counts the numbers of the subset that this column holds.
            for (int i = 0; i < v; ++i)
                comuni += (s >> i & 1) && std::find(c.begin(), c.end(), numeri[i]) != c.end();
            met = met || comuni >= t;
        }
        contati += met;
    }
    QCOMPARE(prova.soddisfatti, contati);
}

void TestSistemi::testoGaranzia_data()
{
    QTest::addColumn<ProvaGaranzia>("prova");
    QTest::addColumn<bool>("condizioni");
    QTest::addColumn<QString>("testo");
    using C = ProvaGaranzia::Condizionata;
    // Builds a ProvaGaranzia by hand, so the text is checked without running a proof.
    const auto Prova = [](int t, int m, bool eseguita, qint64 casi, qint64 soddisfatti, QList<qint32> mancante,
                          C condizionata = C::NonChiesta, QList<qint32> mancanteCondizionata = {}) {
        ProvaGaranzia p;
        p.garantiti = t;
        p.su = m;
        p.eseguita = eseguita;
        p.casi = casi;
        p.soddisfatti = soddisfatti;
        p.mancante = mancante;
        p.condizionata = condizionata;
        p.mancanteCondizionata = mancanteCondizionata;
        return p;
    };
    // 593,775 is C(30, 6); thousands are grouped with dots.
    QTest::newRow("verificata") << Prova(4, 6, true, 593775, 593775, {}) << false
                                << "Garanzia verificata su 593.775 combinazioni";
    // 27 of 28 is 96.428…%, shown with two decimals and a decimal comma.
    QTest::newRow("non verificata") << Prova(4, 6, true, 28, 27, {1, 2, 3, 4, 5, 7}) << false
                                    << "Garanzia 4 se 6 non verificata: la combinazione 1 2 3 4 5 7 non ha 4 numeri "
                                       "in nessuna colonna; su tutte, è rispettata da 27 combinazioni su 28 (96,43%).";
    // 645 of 924 is 69.81%. The sum range set in the test body is what switches on the wording
    // about conditions.
    QTest::newRow("verificata con le condizioni")
        << Prova(4, 6, true, 924, 645, {1, 2, 3, 4, 5, 6}, C::Verificata) << true
        << "Garanzia 4 se 6 verificata per ogni estrazione che rispetta le condizioni; su tutte, è rispettata da "
           "645 combinazioni su 924 (69,81%).";
    QTest::newRow("non verificata con le condizioni")
        << Prova(4, 6, true, 924, 645, {1, 2, 3, 4, 5, 6}, C::NonVerificata, {1, 2, 11, 12, 21, 22})
        << true
        << "Garanzia 4 se 6 non verificata nemmeno per le estrazioni che rispettano le condizioni: la combinazione "
           "1 2 11 12 21 22 può stare in una di esse e non ha 4 numeri in nessuna colonna; su tutte, è rispettata "
           "da 645 combinazioni su 924 (69,81%).";
    // Too many cases to examine under the conditions, yet the plain counts over all draws are
    // still printed.
    QTest::newRow("indecisa")
        << Prova(3, 4, true, 1000, 900, {1, 2, 3, 4}, C::Indecisa) << true
        << "Garanzia 3 se 4 non dimostrata per le estrazioni che rispettano le condizioni: i casi da esaminare sono "
           "troppi; su tutte, è rispettata da 900 combinazioni su 1.000 (90,00%).";
    // A share short of one never reads 100%.
    QTest::newRow("quasi tutte") << Prova(6, 6, true, 38760, 38759, {15, 16, 17, 18, 19, 20}, C::Verificata)
                                 << true
                                 << "Garanzia 6 se 6 verificata per ogni estrazione che rispetta le condizioni; su "
                                    "tutte, è rispettata da 38.759 combinazioni su 38.760 (99,997%).";
    // The proof was not run: there are no counts, and only the short message is printed.
    QTest::newRow("troppe") << Prova(4, 6, false, 0, 0, {}) << false
                            << "Garanzia non verificata: le combinazioni da controllare sono troppe.";
}

void TestSistemi::testoGaranzia()
{
    QFETCH(ProvaGaranzia, prova);
    QFETCH(bool, condizioni);
    QFETCH(QString, testo);
    Sistema s;
    s.parametri.tipo = Tipo::Ridotto;
    // Any condition makes the text speak of conditions; a sum range of 100-200 is enough.
    if (condizioni)
        s.parametri.filtri.somma = std::pair(100, 200);
    s.prova = prova;
    QCOMPARE(TestoGaranzia(s), testo);
    // Garantito needs at least one case, with every case met, so the unrun proof with zero cases
    // is not guaranteed.
    QCOMPARE(s.Garantito(), prova.casi > 0 && prova.soddisfatti == prova.casi);
}

void TestSistemi::percentuale_data()
{
    QTest::addColumn<double>("quota");
    QTest::addColumn<QString>("testo");
    QTest::newRow("metà") << 0.5 << "50,00%";
    QTest::newRow("tutte") << 1.0 << "100,00%";
    QTest::newRow("nessuna") << 0.0 << "0,00%";
    // 38,759 / 38,760 is 99.9974…%, which two decimals would round to 100,00%; the row expects a
    // third decimal instead. Likewise 1 / 38,760 is 0.00258%, which would read 0,00%.
    QTest::newRow("una su 38.760 in meno") << 38759.0 / 38760 << "99,997%";
    QTest::newRow("una su 38.760") << 1.0 / 38760 << "0,003%";
    QTest::newRow("al limite") << 0.99995 << "99,995%";
    // 99.994% rounds to 99,99%, which is not 100%, so two decimals are expected.
    QTest::newRow("arrotondata in su") << 0.99994 << "99,99%";
    QTest::newRow("una su un milione in meno") << 1.0 - 1e-6 << "99,9999%";
}

void TestSistemi::percentuale()
{
    QFETCH(double, quota);
    QFETCH(QString, testo);
    QCOMPARE(Percentuale(quota), testo);
}

void TestSistemi::provaSuTrentaNumeri()
{
    // Every 6-subset of 1..30 meets one of five blocks of six in at least two.
    QList<Sestina> colonne;
    // Block b holds 6b + 1 through 6b + 6, so the five blocks split 1..30 with no overlap.
    for (int b = 0; b < 5; ++b)
        colonne.append({6 * b + 1, 6 * b + 2, 6 * b + 3, 6 * b + 4, 6 * b + 5, 6 * b + 6});
    // Six numbers spread over five blocks put two in some block, so 2 se 6 holds on all C(30, 6) =
    // 593,775 sixes.
    const ProvaGaranzia due = VerificaGaranzia(colonne, DaUnoA(30), 2, 6);
    QCOMPARE(due.casi, qint64(593775));
    QVERIFY(due.Verificata());
    const ProvaGaranzia tre = VerificaGaranzia(colonne, DaUnoA(30), 3, 6);
    QVERIFY(!tre.Verificata());
    // Two numbers in each of three blocks means no block holds three of them.
    QCOMPARE(tre.mancante, (QList<qint32>{1, 2, 7, 8, 13, 14}));
}

void TestSistemi::filtri_data()
{
    QTest::addColumn<Sestina>("colonna");
    QTest::addColumn<Filtri>("filtri");
    QTest::addColumn<bool>("rispetta");

    // Every row tests this one column, so each range is set just inside or just outside its
    // values.
    const Sestina c = {3, 4, 5, 17, 40, 88}; // sum 157, three even, three in a row, three in 1-10
    const auto con = [](auto imposta) {
        Filtri f;
        imposta(f);
        return f;
    };
    QTest::newRow("nessuna") << c << Filtri{} << true;
    QTest::newRow("somma dentro") << c << con([](Filtri &f) { f.somma = std::pair(157, 157); }) << true;
    // The sum of 157 is one below this range and, in the next row, one above its range.
    QTest::newRow("somma sotto") << c << con([](Filtri &f) { f.somma = std::pair(158, 300); }) << false;
    QTest::newRow("somma sopra") << c << con([](Filtri &f) { f.somma = std::pair(21, 156); }) << false;
    // With three even numbers, any range containing 3 passes, and ranges 4-6 and 0-2 fail.
    QTest::newRow("pari 2-3") << c << con([](Filtri &f) { f.pari = std::pair(2, 3); }) << true;
    QTest::newRow("pari 3-6") << c << con([](Filtri &f) { f.pari = std::pair(3, 6); }) << true;
    QTest::newRow("pari 4-6") << c << con([](Filtri &f) { f.pari = std::pair(4, 6); }) << false;
    QTest::newRow("pari 0-2") << c << con([](Filtri &f) { f.pari = std::pair(0, 2); }) << false;
    // The run 3 4 5 is three long: a maximum of three passes, and a maximum of two fails.
    QTest::newRow("consecutivi 3") << c << con([](Filtri &f) { f.consecutivi = 3; }) << true;
    QTest::newRow("consecutivi 2") << c << con([](Filtri &f) { f.consecutivi = 2; }) << false;
    // 1 3 5 7 9 90 has no two numbers in a row, so a maximum run of one passes.
    QTest::newRow("consecutivi 1 senza file") << Sestina{1, 3, 5, 7, 9, 90}
                                              << con([](Filtri &f) { f.consecutivi = 1; }) << true;
    // 3, 4 and 5 are three numbers inside 1..10.
    QTest::newRow("decina 3") << c << con([](Filtri &f) { f.decina = 3; }) << true;
    QTest::newRow("decina 2") << c << con([](Filtri &f) { f.decina = 2; }) << false;
    // 10 belongs with 1..9, 11 starts the next decade.
    QTest::newRow("decina 10 e 11") << Sestina{1, 10, 11, 20, 21, 30}
                                    << con([](Filtri &f) { f.decina = 2; }) << true;
    // 81, 85, 89 and 90 are four numbers in 81..90, so 90 closes that decade.
    QTest::newRow("decina 81-90") << Sestina{1, 20, 81, 85, 89, 90}
                                  << con([](Filtri &f) { f.decina = 3; }) << false;
    // insieme passes when a group is all present or all absent: 3 and 88 are both present, 1 and 2
    // are both absent, but 3 without 2 fails.
    QTest::newRow("insieme tutti") << c << con([](Filtri &f) { f.insieme = {{3, 88}}; }) << true;
    QTest::newRow("insieme nessuno") << c << con([](Filtri &f) { f.insieme = {{1, 2}}; }) << true;
    QTest::newRow("insieme uno solo") << c << con([](Filtri &f) { f.insieme = {{3, 2}}; }) << false;
    // separati fails only when the whole group is present. 4 and 40 both are; 41 is not; of 3, 4
    // and 6 only two are.
    QTest::newRow("separati insieme") << c << con([](Filtri &f) { f.separati = {{4, 40}}; }) << false;
    QTest::newRow("separati uno") << c << con([](Filtri &f) { f.separati = {{4, 41}}; }) << true;
    QTest::newRow("separati tre, due presenti") << c << con([](Filtri &f) { f.separati = {{3, 4, 6}}; }) << true;
    // All four conditions at once, each met by the column: sum 157, three evens, a run of three,
    // three in 1..10.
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
    // 1..8 has four even numbers and four odd ones, so C(4, 3) · C(4, 3) = 16 of the 28 columns
    // keep exactly three evens.
    const Sistema s = Costruisci(p);
    qint64 attese = 0;
    // The same sixteen counted directly from the unfiltered integral.
    for (const Sestina &c : Integrale(DaUnoA(8)))
        attese += std::count_if(c.begin(), c.end(), [](qint32 n) { return n % 2 == 0; }) == 3;
    QCOMPARE(qint64(s.colonne.size()), attese);
    // colonnePrimaDeiFiltri keeps the integral's 28 columns, counted before the condition removes
    // any.
    QCOMPARE(s.colonnePrimaDeiFiltri, qint64(28));
    QVERIFY(!s.Garantito());
    QCOMPARE(s.prova.casi, qint64(28));
    // In 6 se 6 a six is met only by itself as a column, so the cases met are exactly the 16
    // columns kept.
    QCOMPARE(s.prova.soddisfatti, attese);
    // Every six left out breaks the condition: for the draws that meet it
    // the guarantee holds.
    QCOMPARE(s.prova.condizionata, ProvaGaranzia::Condizionata::Verificata);
    QVERIFY(s.prova.VerificataConLeCondizioni());
    QVERIFY(TestoGaranzia(s).startsWith(
        QStringLiteral("Garanzia 6 se 6 verificata per ogni estrazione che rispetta le condizioni; su tutte")));

    p.filtri.pari = std::pair(6, 6);
    // Seven odd numbers with exactly six evens required: no column can pass, so the build fails
    // with a message.
    p.numeri = {1, 3, 5, 7, 9, 11, 13};
    const auto vuoto = CostruisciSistema(p);
    QVERIFY(!vuoto);
    QVERIFY(vuoto.Messaggio().startsWith(QStringLiteral("Nessuna colonna rispetta le condizioni")));
}

void TestSistemi::completabile_data()
{
    QTest::addColumn<QList<qint32>>("numeri");
    QTest::addColumn<Filtri>("filtri");
    const auto con = [](auto imposta) {
        Filtri f;
        imposta(f);
        return f;
    };
    QTest::newRow("nessuna condizione") << QList<qint32>{1, 2, 3} << Filtri{};
    QTest::newRow("somma raggiungibile") << QList<qint32>{1, 2, 3} << con([](Filtri &f) { f.somma = std::pair(250, 260); });
    QTest::newRow("somma troppo alta") << QList<qint32>{1, 2, 3} << con([](Filtri &f) { f.somma = std::pair(262, 300); });
    // 80 + 85 + 90 = 255, and the three smallest other numbers add 6, giving 261, which is above
    // 260.
    QTest::newRow("somma già oltre") << QList<qint32>{80, 85, 90} << con([](Filtri &f) { f.somma = std::pair(21, 260); });
    // 40 + 50 + 60 + 70 = 220 leaves 3 for the two remaining numbers, which only 1 and 2 give.
    QTest::newRow("somma stretta") << QList<qint32>{40, 50, 60, 70} << con([](Filtri &f) { f.somma = std::pair(223, 223); });
    // Three odd numbers leave three places, so at most three numbers can be even.
    QTest::newRow("pari impossibili") << QList<qint32>{1, 3, 5} << con([](Filtri &f) { f.pari = std::pair(4, 6); });
    // Two places are left, and both must be even.
    QTest::newRow("pari giusti") << QList<qint32>{1, 3, 5, 7} << con([](Filtri &f) { f.pari = std::pair(2, 2); });
    // 1..4 are already four numbers in 1..10.
    QTest::newRow("decina piena") << QList<qint32>{1, 2, 3, 4} << con([](Filtri &f) { f.decina = 3; });
    QTest::newRow("decina") << QList<qint32>{1, 2, 3, 40} << con([](Filtri &f) { f.decina = 3; });
    // 10 11 12 is already a run of three.
    QTest::newRow("consecutivi") << QList<qint32>{10, 11, 12} << con([](Filtri &f) { f.consecutivi = 2; });
    QTest::newRow("consecutivi e decina") << QList<qint32>{10, 12, 14}
                                          << con([](Filtri &f) { f.consecutivi = 1; f.decina = 2; f.pari = std::pair(6, 6); });
    // The last place takes 20, which completes the group 9 20.
    QTest::newRow("insieme da completare") << QList<qint32>{5, 6, 7, 8, 9}
                                           << con([](Filtri &f) { f.insieme = {{9, 20}}; });
    // 9 needs both 20 and 30 to complete its group, but only one place is left.
    QTest::newRow("insieme che non ci sta") << QList<qint32>{5, 6, 7, 8, 9}
                                            << con([](Filtri &f) { f.insieme = {{9, 20, 30}}; });
    QTest::newRow("separati già tutti") << QList<qint32>{5, 6, 7} << con([](Filtri &f) { f.separati = {{5, 7}}; });
    // 5..9 add up to 35, so a sum of 45 needs 10 as the sixth number, and 10 together with 9 makes
    // whole the group that must stay split.
    QTest::newRow("separati da evitare") << QList<qint32>{5, 6, 7, 8, 9}
                                         << con([](Filtri &f) { f.separati = {{9, 10}}; f.somma = std::pair(45, 45); });
    // Each number in its own decade meets a maximum of one; in the next row, 3 and 4 share 1..10.
    QTest::newRow("sei che rispettano") << QList<qint32>{3, 14, 25, 36, 47, 58} << con([](Filtri &f) { f.decina = 1; });
    QTest::newRow("sei che non rispettano") << QList<qint32>{3, 4, 25, 36, 47, 58} << con([](Filtri &f) { f.decina = 1; });
}

void TestSistemi::completabile()
{
    // The pruned search against every completion from 1..90, one by one.
    QFETCH(QList<qint32>, numeri);
    QFETCH(Filtri, filtri);
    const QList<qint32> candidati = Altri(numeri);
    // mancano is how many numbers the six still needs. At zero the loop runs once, on the six
    // given.
    const int mancano = 6 - int(numeri.size());
    bool esiste = false;
    std::array<int, 6> scelta{};
    // scelta starts at the first choice 0, 1, … and indexes into candidati.
    for (int i = 0; i < mancano; ++i)
        scelta[std::size_t(i)] = i;
    // The loop stops at the first completed six that passes, or when ProssimaScelta reports no
    // further choice.
    do {
        Sestina sei{};
        int j = 0;
        for (const qint32 n : numeri)
            sei[std::size_t(j++)] = n;
        for (int i = 0; i < mancano; ++i)
            sei[std::size_t(j++)] = candidati[scelta[std::size_t(i)]];
        std::sort(sei.begin(), sei.end());
        esiste = RispettaFiltri(sei, filtri);
    } while (!esiste && mancano > 0 && Combinatoria::ProssimaScelta(scelta, mancano, int(candidati.size())));
    Sestina trovata{};
    // A budget of 100,000,000 tries gives a definite answer here; when the answer is yes, trovata
    // holds a passing six that contains every given number.
    const std::optional<bool> calcolato = Completabile(numeri, candidati, filtri, 100'000'000, &trovata);
    QVERIFY(calcolato.has_value());
    QCOMPARE(*calcolato, esiste);
    if (esiste) {
        QVERIFY(RispettaFiltri(trovata, filtri));
        for (const qint32 n : numeri)
            QVERIFY(std::find(trovata.begin(), trovata.end(), n) != trovata.end());
    }
    // Out of tries: undecided, never a wrong answer.
    const std::optional<bool> breve = Completabile(numeri, candidati, filtri, 1);
    QVERIFY(!breve || *breve == esiste);
}

void TestSistemi::condizioniNellaRicerca_data()
{
    QTest::addColumn<QList<qint32>>("numeri");
    QTest::addColumn<int>("t");
    QTest::addColumn<int>("m");
    QTest::addColumn<Filtri>("filtri");
    QTest::addColumn<bool>("garantito"); // over every m-subset
    // At most two numbers in a row and two per decade. The twelve numbers of the next row form
    // three runs of three, one per decade.
    Filtri decine;
    decine.consecutivi = 2;
    decine.decina = 2;
    // Searched among the columns the conditions allow, the guarantee holds whole.
    QTest::newRow("4 se 6 per decine") << QList<qint32>{1, 2, 3, 11, 12, 13, 21, 22, 23, 31, 32, 33} << 4 << 6
                                       << decine << true;
    // No column with a sum up to 30 holds four of 7..12: those sixes are
    // left out, and they break the condition themselves.
    Filtri piccoli;
    piccoli.somma = std::pair(21, 30);
    // The first twelve numbers with a sum of at most 30.
    QTest::newRow("4 se 6, somme piccole") << DaUnoA(12) << 4 << 6 << piccoli << false;
    // With m below six the six drawn include numbers from outside.
    Filtri piccoliQuattro;
    piccoliQuattro.somma = std::pair(21, 30);
    QTest::newRow("3 se 4, somme piccole") << DaUnoA(12) << 3 << 4 << piccoliQuattro << false;
    Filtri pari;
    pari.pari = std::pair(3, 3);
    // Exactly three even numbers, which six numbers from 1..12 can always meet.
    QTest::newRow("3 se 6, tre pari") << DaUnoA(12) << 3 << 6 << pari << true;
}

void TestSistemi::condizioniNellaRicerca()
{
    QFETCH(QList<qint32>, numeri);
    QFETCH(int, t);
    QFETCH(int, m);
    QFETCH(Filtri, filtri);
    QFETCH(bool, garantito);
    Parametri p;
    p.numeri = numeri;
    p.tipo = Tipo::Ridotto;
    p.garantiti = t;
    p.su = m;
    p.filtri = filtri;
    // Ten minutes of time and a counted work budget, so the result below is expected to come from
    // the budget rather than the clock.
    p.tempoMs = 600000;
    p.lavoro = 5'000'000;
    const Sistema s = Costruisci(p);
    QVERIFY(!s.fermataPerTempo);
    for (const Sestina &c : s.colonne)
        QVERIFY(RispettaFiltri(c, filtri));
    // The search picks only allowed columns, so none are dropped afterwards and the two counts
    // match.
    QCOMPARE(s.colonne.size(), s.colonnePrimaDeiFiltri);
    QCOMPARE(s.Garantito(), garantito);
    QVERIFY(s.prova.VerificataConLeCondizioni());
    QVERIFY(qint64(s.colonne.size()) >= s.limiteInferiore);
    QCOMPARE(s.esenti > 0, !garantito);
    const QString riepilogo = Riepilogo(s).join(u'\n');
    QVERIFY2(riepilogo.contains(garantito ? QStringLiteral("Garanzia verificata su")
                                          : QStringLiteral("verificata per ogni estrazione che rispetta le condizioni")),
             qPrintable(riepilogo));
    QCOMPARE(riepilogo.contains(QStringLiteral("con queste condizioni")), !garantito);

    // Checked again by brute force: every m-subset that can stand among six
    // numbers of 1..90 meeting the conditions meets a column in t numbers.
    const int v = int(numeri.size());
    // Bit i of x stands for numeri[i]; with twelve numbers there are at most C(12, 6) = 924
    // subsets.
    for (quint64 x = 0; x < (quint64(1) << v); ++x) {
        if (std::popcount(x) != m)
            continue;
        QList<qint32> sottoinsieme;
        for (int i = 0; i < v; ++i)
            if (x >> i & 1)
                sottoinsieme.append(numeri[i]);
        // migliore is the largest number of the subset's members that any single column holds.
        int migliore = 0;
        for (const Sestina &c : s.colonne)
            migliore = std::max(migliore, int(std::count_if(sottoinsieme.begin(), sottoinsieme.end(), [&](qint32 n) {
                                    return std::find(c.begin(), c.end(), n) != c.end();
                                })));
        if (migliore >= t)
            continue;
        QVERIFY(!garantito);
        // An unmet subset is accepted only if no six of 1..90 that contains it passes the
        // conditions. value() throws if the answer stays undecided.
        QVERIFY2(!Completabile(sottoinsieme, Altri(sottoinsieme), filtri, 100'000'000).value(),
                 qPrintable(QStringLiteral("%1 non ha %2 numeri in nessuna colonna").arg(Elenco(sottoinsieme)).arg(t)));
    }
}

void TestSistemi::limiteConIFissi()
{
    // With 77 in every column "5 se 5" on ten numbers needs all 126 sets of
    // five others; without fixed numbers it can cost less, and the summary says both.
    Parametri p;
    p.numeri = {2, 9, 14, 23, 31, 38, 44, 52, 60};
    p.fissi = {77};
    p.tipo = Tipo::Ridotto;
    p.garantiti = 5;
    p.su = 5;
    const Sistema s = Costruisci(p);
    // Each column is 77 plus five of the nine others, and a five of those is met only by the
    // column made of it and 77: C(9, 5) = 126.
    QCOMPARE(s.limiteInferiore, qint64(126));
    QCOMPARE(s.colonne.size(), 126);
    QVERIFY(s.Garantito());
    // The same guarantee over ten numbers with blocks of six and no number forced: {10, 6, 5, 5}.
    QCOMPARE(s.limiteSenzaFissi, LimiteInferiore({10, 6, 5, 5}));
    QVERIFY(s.limiteSenzaFissi < 126);
    const QStringList righe = Riepilogo(s);
    QVERIFY(righe.contains(QStringLiteral("Limite inferiore: nessun sistema con questa garanzia e il 77 in ogni "
                                          "colonna ha meno di 126 colonne")));
    QVERIFY(righe.contains(QStringLiteral("Senza numeri fissi la stessa garanzia sugli stessi 10 numeri può costare "
                                          "meno: il limite inferiore scende a %1 colonne")
                               .arg(s.limiteSenzaFissi)));
    p.fissi = {77, 80};
    p.garantiti = 4;
    p.su = 4;
    // Two fixed numbers and eight others keep ten numbers in all.
    p.numeri.removeLast();
    QVERIFY(Riepilogo(Costruisci(p)).join(u'\n').contains(QStringLiteral(" e i numeri fissi 77 80 in ogni colonna ")));
    // Without fixed numbers, no such line.
    p.fissi.clear();
    QVERIFY(!Riepilogo(Costruisci(p)).join(u'\n').contains(QStringLiteral("Senza numeri fissi")));
}

void TestSistemi::integrale()
{
    Parametri p;
    p.numeri = {12, 3, 45, 7, 88, 60, 21, 34, 9, 70};
    // C(10, 6) = 210 columns.
    QCOMPARE(ColonneIntegrale(p), qint64(210));
    // 21,000 cents for 210 columns is one euro each; with the SuperStar, 31,500 cents is one and a
    // half euro each.
    QCOMPARE(CostoCentesimi(210, p), qint64(21000));
    p.superstar = true;
    QCOMPARE(CostoCentesimi(210, p), qint64(31500));
    QCOMPARE(Euro(31500), QStringLiteral("315,00 €"));
    p.fissi = {1, 2};
    QCOMPARE(ColonneIntegrale(p), qint64(210)); // four of ten
    const QList<Sestina> colonne = SviluppaIntegrale(p);
    QCOMPARE(colonne.size(), 210);
    // Columns come sorted: first the fixed 1 and 2, then the four smallest of the others, 3 7 9
    // 12.
    QCOMPARE(colonne.first(), (Sestina{1, 2, 3, 7, 9, 12}));
    QCOMPARE(std::set<Sestina>(colonne.begin(), colonne.end()).size(), std::size_t(210));
    for (const Sestina &c : colonne) {
        QVERIFY(std::is_sorted(c.begin(), c.end()));
        QCOMPARE(c[0], 1);
        QCOMPARE(c[1], 2);
    }

    p.fissi.clear();
    p.numeri = DaUnoA(23);
    // C(23, 6) = 100,947 is over the cap of 100,000 columns, while C(22, 6) = 74,613 is under it.
    QVERIFY(ControllaParametri(p).Messaggio().contains(QStringLiteral("100.947 colonne")));
    p.numeri = DaUnoA(22);
    QVERIFY(ControllaParametri(p).Riuscito());
    QCOMPARE(ColonneIntegrale(p), qint64(74613));
}

void TestSistemi::parametriErrati_data()
{
    QTest::addColumn<Parametri>("parametri");
    QTest::addColumn<QString>("messaggio");

    // A valid base of 1..10, reduced, with everything else at its default. Each row changes one
    // thing, so each message names one problem.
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
    // A number typed both ways is told as such, not as a repeat.
    QTest::newRow("fisso tra i numeri") << con([](Parametri &p) { p.fissi = {4}; })
                                        << QStringLiteral("Il 4 è già tra i numeri fissi.");
    QTest::newRow("fisso ripetuto") << con([](Parametri &p) { p.fissi = {81, 81}; })
                                    << QStringLiteral("Il numero fisso 81 è ripetuto.");
    QTest::newRow("fisso fuori") << con([](Parametri &p) { p.fissi = {0}; })
                                 << QStringLiteral("Il numero fisso 0 non è tra 1 e 90.");
    // One cap for every kind: "6 se 6" on 40 numbers is the integral.
    QTest::newRow("ridotto oltre il massimo") << con([](Parametri &p) {
        // 6 se 6 on 40 numbers is C(40, 6) = 3,838,380 columns, far over 100,000.
        p.numeri = DaUnoA(40);
        p.garantiti = 6;
        p.su = 6;
    }) << QStringLiteral("Il sistema ridotto avrebbe almeno 3.838.380 colonne: al massimo 100.000.");
    QTest::newRow("tempo nullo") << con([](Parametri &p) { p.tempoMs = 0; })
                                 << QStringLiteral("Il tempo massimo va da più di 0 a 86.400 secondi.");
    QTest::newRow("tempo oltre un giorno") << con([](Parametri &p) { p.tempoMs = 86'400'001; })
                                           << QStringLiteral("Il tempo massimo va da più di 0 a 86.400 secondi.");
    QTest::newRow("variante zero") << con([](Parametri &p) { p.variante = 0; })
                                   << QStringLiteral("La variante è un numero da 1 a 4294967295.");
    QTest::newRow("SuperStar fuori") << con([](Parametri &p) {
        p.superstar = true;
        p.numeriSuperstar = {5, 91};
    }) << QStringLiteral("Il SuperStar 91 non è tra 1 e 90.");
    QTest::newRow("troppi SuperStar") << con([](Parametri &p) {
        p.superstar = true;
        // QList(65, 7) is 65 copies of 7, and the expected message is the one about the count.
        p.numeriSuperstar = QList<qint32>(65, 7);
    }) << QStringLiteral("Al massimo 64 numeri SuperStar: ne sono stati indicati 65.");
    QTest::newRow("sei fissi") << con([](Parametri &p) { p.fissi = {81, 82, 83, 84, 85, 86}; })
                               << QStringLiteral("Al massimo cinque numeri fissi: ne sono stati indicati 6.");
    // The comma operator runs both assignments.
    QTest::newRow("t oltre m") << con([](Parametri &p) { p.garantiti = 5, p.su = 4; })
                               << QStringLiteral("La garanzia «5 se 4» non è valida: servono due numeri t e m con "
                                                 "2 ≤ t ≤ m ≤ 6.");
    QTest::newRow("m oltre 6") << con([](Parametri &p) { p.su = 7; })
                               << QStringLiteral("La garanzia «4 se 7» non è valida: servono due numeri t e m con "
                                                 "2 ≤ t ≤ m ≤ 6.");
    // The guarantee keeps its default, which three fixed numbers leave too high.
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
    // The check alone and the full build must give the same message.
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
    // Fixed numbers are 80, 81, …, so they never clash with 1..numeri.
    for (int i = 0; i < fissi; ++i)
        p.fissi.append(80 + i);
    p.tipo = Tipo::Ridotto;
    p.garantiti = t;
    p.su = m;
    p.variante = 7;
    p.tempoMs = 60000;
    p.mosseSenzaMiglioramento = 20000;
    const Sistema s = Costruisci(p);
    QVERIFY(s.Garantito());
    // casi is C(numeri + fissi, m), computed with tgamma and rounded. 9 numbers with 2 fixed, 3 se
    // 5, gives C(11, 5) = 462.
    QCOMPARE(s.prova.casi, qint64(std::llround(std::tgamma(numeri + fissi + 1)
                                               / (std::tgamma(m + 1) * std::tgamma(numeri + fissi - m + 1)))));
    QVERIFY(s.colonne.size() <= s.greedy);
    QVERIFY(s.colonne.size() >= s.limiteInferiore);
    for (const Sestina &c : s.colonne)
        for (int i = 0; i < fissi; ++i)
            QVERIFY(std::find(c.begin(), c.end(), 80 + i) != c.end());

    // The plain greedy cover itself is complete.
    ProblemaCopertura problema{numeri, 6 - fissi, std::max(1, t), std::min(m, numeri)};
    // The greedy problem uses blocks of 6 - fissi, a t of at least 1, and an m of at most the free
    // numbers; its size must match what the build reports.
    QCOMPARE(qint64(CoperturaGreedy(problema).size()), s.greedy);
}

void TestSistemi::stessaVarianteStessoSistema()
{
    // The work is counted, not timed: the same numbers, in any order, give
    // the same columns, whatever else the machine is doing.
    Parametri p;
    // The numbers 1..14 in a different order.
    p.numeri = {14, 3, 9, 1, 12, 5, 7, 2, 11, 4, 8, 13, 6, 10};
    p.tipo = Tipo::Ridotto;
    p.garantiti = 3;
    p.su = 4;
    p.superstar = true;
    p.tempoMs = 600000;
    p.lavoro = 2'000'000;
    const Sistema a = Costruisci(p);
    Parametri ordinati = p;
    ordinati.numeri = DaUnoA(14);
    const Sistema b = Costruisci(ordinati);
    QVERIFY(!a.fermataPerTempo);
    QVERIFY(StessoSistema(p, ordinati));
    // The seed depends on the set of numbers, not on their order.
    QCOMPARE(a.seme, b.seme);
    QCOMPARE(a.colonne, b.colonne);
    QCOMPARE(a.superstar, b.superstar);
    QCOMPARE(a.mosse, b.mosse);
    QVERIFY(a.Garantito());
    // Variant 1 is the default, since this row does not set one.
    QVERIFY(Riepilogo(a).contains(QStringLiteral("Variante: 1")));

    // Another variant, other numbers, another guarantee: another seed.
    Parametri altra = p;
    altra.variante = 2;
    QVERIFY(!StessoSistema(p, altra));
    QVERIFY(SemeRicerca(altra) != a.seme);
    const Sistema c = Costruisci(altra);
    QVERIFY(c.Garantito());
    QVERIFY(Riepilogo(c).contains(QStringLiteral("Variante: 2")));
    Parametri altri = p;
    altri.numeri[0] = 15;
    QVERIFY(SemeRicerca(altri) != a.seme);
    Parametri garanzia = p;
    garanzia.garantiti = 2;
    QVERIFY(SemeRicerca(garanzia) != a.seme);
    // The time allowed and the SuperStar change no column.
    Parametri tempo = p;
    // Time and SuperStar are changed together, and the seed stays the same.
    tempo.tempoMs = 500000;
    tempo.superstar = false;
    QCOMPARE(SemeRicerca(tempo), a.seme);
}

void TestSistemi::annullaLeProbabilita_data()
{
    QTest::addColumn<Parametri>("parametri");
    QTest::addColumn<bool>("enumerate"); // false: the odds are closed-form
    Parametri filtrato;
    filtrato.numeri = DaUnoA(20);
    filtrato.fissi = {90};
    // 21 to 525 spans every possible sum of six numbers, so every column passes, yet the row still
    // expects the odds to need an enumeration.
    filtrato.filtri.somma = std::pair(21, 525);
    QTest::newRow("integrale con una condizione") << filtrato << true;
    Parametri ridotto;
    ridotto.numeri = DaUnoA(14);
    ridotto.tipo = Tipo::Ridotto;
    ridotto.garantiti = 3;
    ridotto.su = 3;
    ridotto.tempoMs = 600000;
    ridotto.lavoro = 1'000'000;
    QTest::newRow("ridotto") << ridotto << true;
    Parametri integrale;
    integrale.numeri = DaUnoA(9);
    // A plain integral has closed-form odds, so the cancel leaves them in place.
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
    // The callback fires when the odds begin, so only the odds see the cancel.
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
        if (a.migliore == 0)
            return; // the greedy start is not complete yet
        ultimo = a.migliore;
        annulla = true; // as soon as it is known
    };
    const Sistema s = Costruisci(p, controllo);
    QVERIFY(s.annullata);
    QVERIFY(s.Garantito());
    // The system kept is the last best size that the callback saw.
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
    // Stopped at once, inside the greedy start of "3 se 6" on 30 numbers:
    // the m-subsets left get plain blocks, and the cover is complete.
    QFETCH(bool, annullato);
    const ProblemaCopertura problema{30, 6, 3, 6};
    std::atomic<bool> annulla = annullato;
    OpzioniRicerca opzioni;
    opzioni.arresto.annulla = &annulla;
    // A deadline of now expires at once; the other row is cancelled before the search starts.
    if (!annullato)
        opzioni.arresto.scadenza = Orologio::now();
    const EsitoRicerca esito = CercaCopertura(problema, opzioni);
    QVERIFY(!esito.greedyCompleto);
    QCOMPARE(esito.annullata, annullato);
    QCOMPARE(esito.fermataPerTempo, !annullato);
    // Stopped inside the greedy start, the result is that start completed with plain blocks, so
    // its size equals the greedy count.
    QCOMPARE(esito.greedy, qint64(esito.blocchi.size()));
    QList<Sestina> colonne;
    for (const quint64 b : esito.blocchi) {
        Sestina c{};
        int j = 0;
        // Bit i of a block stands for number i + 1.
        for (int i = 0; i < 30; ++i)
            if (b >> i & 1)
                c[std::size_t(j++)] = i + 1;
        colonne.append(c);
    }
    QVERIFY(VerificaGaranzia(colonne, DaUnoA(30), 3, 6).Verificata());

    // The same through the window's logic, cancelled: complete and proven,
    // and the summary says the search stopped short.
    Parametri p;
    p.numeri = DaUnoA(30);
    p.tipo = Tipo::Ridotto;
    p.garantiti = 3;
    p.su = 6;
    // Cancelled before the build even starts.
    annulla = true;
    Controllo controllo;
    controllo.annulla = &annulla;
    const Sistema s = Costruisci(p, controllo);
    QVERIFY(!s.greedyCompleto);
    QVERIFY(s.annullata);
    QVERIFY(s.Garantito());
    // All C(30, 6) = 593,775 sixes are proven.
    QCOMPARE(s.prova.casi, qint64(593775));
    QVERIFY(Riepilogo(s).join(u'\n').contains(QStringLiteral("il tempo è finito durante la prima copertura")));
}

void TestSistemi::tempoFinitoPrimaDellaProva()
{
    // The time allowed bounds the proof too: a check that runs past it
    // proves nothing, and no system is shown unproven.
    QList<Sestina> colonne;
    for (int b = 0; b < 5; ++b)
        colonne.append({6 * b + 1, 6 * b + 2, 6 * b + 3, 6 * b + 4, 6 * b + 5, 6 * b + 6});
    Arresto scaduto;
    // A deadline that has already passed when the proof starts.
    scaduto.scadenza = Orologio::now();
    const ProvaGaranzia prova = VerificaGaranzia(colonne, DaUnoA(30), 2, 6, {}, scaduto);
    QVERIFY(prova.interrotta);
    QVERIFY(!prova.eseguita);
    QVERIFY(!prova.Verificata());
    // The odds stop as well, and say why.
    const Probabilita quote = ProbabilitaColonne(Integrale(DaUnoA(20)).mid(0, 500), {}, scaduto);
    // 500 columns of the integral of twenty, checked under the same expired deadline.
    QVERIFY(!quote.calcolate);
}

void TestSistemi::sistemaDiSteiner22()
{
    // "3 se 3" on 22 numbers: the 77 columns of Steiner's S(3,6,22), every
    // three numbers in exactly one column, counted here triple by triple.
    Parametri p;
    // 90, 86, …, 6: 22 numbers spaced four apart.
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
        // Each column holds C(6, 3) = 20 triples, and 77 · 20 = 1,540 = C(22, 3), so 1,540 keys
        // each seen once means every triple lies in exactly one column.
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
    // Only some of the sets to meet: the same count on those.
    QCOMPARE(LimiteInferiore({8, 6, 5, 6}, 13), qint64(1));
    // 14 sets need ceil(14 / 13) = 2 blocks, just as all 28 need ceil(28 / 13) = 3.
    QCOMPARE(LimiteInferiore({8, 6, 5, 6}, 14), qint64(2));
    QCOMPARE(LimiteInferiore({8, 6, 5, 6}, 0), qint64(0));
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
    // Fixed numbers are 90, 89, …, kept apart from the free numbers 1..liberi.
    for (int i = 0; i < fissi; ++i)
        f.append(90 - i);
    const QList<Sestina> colonne = Integrale(DaUnoA(liberi), f);
    // Every column plays SuperStar 17, so the enumeration has SuperStar rows to compare against
    // the closed form, which is called with true.
    const Probabilita enumerate = ProbabilitaColonne(colonne, QList<qint32>(colonne.size(), 17));
    const Probabilita chiuse = ProbabilitaIntegrale(fissi, liberi, true);
    QVERIFY(enumerate.calcolate && chiuse.calcolate);
    QCOMPARE(chiuse.colonne, qint64(colonne.size()));
    QCOMPARE(enumerate.voci.size(), chiuse.voci.size());
    for (qsizetype i = 0; i < chiuse.voci.size(); ++i) {
        const QuotaVoce &a = enumerate.voci[i];
        const QuotaVoce &b = chiuse.voci[i];
        QCOMPARE(a.categoria, b.categoria);
        QCOMPARE(a.conSuperstar, b.conSuperstar);
        QVERIFY2(std::abs(a.sistema - b.sistema) <= 1e-12 * std::max(1.0, b.sistema), qPrintable(TestoRiga(a)));
        QVERIFY(std::abs(a.colonneAttese - b.colonneAttese) <= 1e-12 * std::max(1.0, b.colonneAttese));
    }
    for (int v = 0; v < NumeroCategorie; ++v)
        QVERIFY(std::abs(enumerate.qualcheColonna[std::size_t(v)] - chiuse.qualcheColonna[std::size_t(v)])
                <= 1e-12 * std::max(1.0, chiuse.qualcheColonna[std::size_t(v)]));
    // Every column wins as often as a random one.
    for (const Categoria v : {Categoria::Punti2, Categoria::Punti3, Categoria::Punti4, Categoria::Punti5, Categoria::Punti5Piu1, Categoria::Punti6}) {
        double attese = 0;
        for (const QuotaVoce &q : chiuse.voci)
            if (q.categoria == v)
                attese += q.colonneAttese;
        // Expected winning columns add up over columns, so a category's total is the number of
        // columns times one column's chance.
        QVERIFY(std::abs(attese - colonne.size() * ProbabilitaColonna(v)) <= 1e-9 * attese);
    }
}

void TestSistemi::quoteUnaColonna()
{
    // One column is one random column: the hypergeometric figures.
    const Probabilita p = ProbabilitaColonne({{5, 12, 33, 47, 61, 90}}, {});
    // Six categories plus AlmenoUna; there are no SuperStar rows because none is played.
    QCOMPARE(p.voci.size(), 7);
    const double estrazioni = 622614630.0;
    // Draw counts for one column: C(6, j) ways to hit j of its numbers times C(84, 6 - j) for the
    // rest, e.g. 15 · C(84, 2) = 15 · 3,486 for four. A five is split by the Jolly: 1 in 84 is the
    // column's sixth number, so 6 · 84 draws give 6 for 5+1 and 6 · 83 for 5.
    const QList<std::pair<Categoria, double>> attese = {
        {Categoria::Punti6, 1.0 / estrazioni},
        {Categoria::Punti5Piu1, 6.0 / estrazioni},
        {Categoria::Punti5, 6.0 * 83 / estrazioni},
        {Categoria::Punti4, 15.0 * 3486 / estrazioni},
        {Categoria::Punti3, 20.0 * 95284 / estrazioni},
        {Categoria::Punti2, 15.0 * 1929501 / estrazioni}};
    for (const auto &[voce, valore] : attese) {
        const QuotaVoce &q = Quota(p, voce);
        QVERIFY(std::abs(q.sistema - valore) <= 1e-12 * valore);
        QVERIFY(std::abs(q.casuale - valore) <= 1e-12 * valore);
        QVERIFY(std::abs(q.colonneAttese - valore) <= 1e-12 * valore);
        QVERIFY(std::abs(p.qualcheColonna[std::size_t(voce)] - valore) <= 1e-12 * valore);
    }
}

void TestSistemi::quoteComeIlConteggio_data()
{
    QTest::addColumn<QList<Sestina>>("colonne");
    QTest::addColumn<QList<qint32>>("superstar"); // one a column, in turn
    QTest::newRow("coppie sovrapposte") << Coppie << QList<qint32>();
    QTest::newRow("coppie e un SuperStar") << Coppie << QList<qint32>{17};
    QTest::newRow("coppie, un SuperStar per colonna") << Coppie << QList<qint32>{17, 4, 90, 17};
    QTest::newRow("integrale di 8") << Integrale(DaUnoA(8)) << QList<qint32>();
    QTest::newRow("integrale di 8, due SuperStar a turno") << Integrale(DaUnoA(8)) << QList<qint32>{5, 9};
    QTest::newRow("due fissi") << Integrale({3, 14, 25, 36, 47, 58, 69}, {1, 90}) << QList<qint32>{33};
    QTest::newRow("colonna ripetuta") << QList<Sestina>{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}}
                                      << QList<qint32>();
    QTest::newRow("colonna ripetuta, SuperStar diversi")
        << QList<Sestina>{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}} << QList<qint32>{8, 9, 8};
    QTest::newRow("cinque con lo stesso sesto")
        << QList<Sestina>{{1, 2, 3, 4, 5, 9}, {1, 2, 3, 4, 6, 9}, {1, 2, 3, 5, 6, 9}, {2, 3, 4, 5, 6, 10}}
        << QList<qint32>{1, 2, 1, 3};
    QTest::newRow("lontane") << QList<Sestina>{{1, 2, 3, 4, 5, 6}, {40, 50, 60, 70, 80, 90}} << QList<qint32>{7, 8};
    // A reduced system on ten numbers with one fixed in every column.
    Parametri p;
    p.numeri = {4, 8, 15, 16, 23, 42, 51, 67, 73, 88};
    p.fissi = {7};
    p.tipo = Tipo::Ridotto;
    p.garantiti = 3;
    p.su = 4;
    p.tempoMs = 600000;
    p.lavoro = 200'000;
    p.variante = 5;
    QTest::newRow("ridotto con un fisso") << Costruisci(p).colonne << QList<qint32>{12};
    // Random columns on twelve numbers, a few of them alike.
    QRandomGenerator casuale(21);
    // Seed 21 makes the forty columns the same on every run. The numbers are 7r + 1 for r in
    // 0..11, i.e. 1, 8, …, 78, and columns may repeat.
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
    QTest::newRow("40 a caso su 12") << casuali << QList<qint32>();
    QTest::newRow("40 a caso su 12, tre SuperStar") << casuali << QList<qint32>{3, 60, 3, 41, 60};
}

void TestSistemi::quoteComeIlConteggio()
{
    QFETCH(QList<Sestina>, colonne);
    QFETCH(QList<qint32>, superstar);
    QList<qint32> perColonna;
    // SuperStar numbers cycle over the columns: {5, 9} on 28 columns gives 5, 9, 5, 9, …, and an
    // empty list plays none.
    for (qsizetype i = 0; !superstar.isEmpty() && i < colonne.size(); ++i)
        perColonna.append(superstar[i % superstar.size()]);
    const Probabilita calcolate = ProbabilitaColonne(colonne, perColonna);
    QVERIFY(calcolate.calcolate);

    // At least one column in each category, as the columns go one by one.
    const std::array<double, NumeroCategorie> qualche = QuoteContate(colonne);
    // Runs from Punti2 to the end of the enum, leaving out the Superstar entry, which QuoteContate
    // does not fill.
    for (int v = int(Categoria::Punti2); v < NumeroCategorie; ++v) {
        if (Categoria(v) == Categoria::Superstar)
            continue;
        const double attesa = qualche[std::size_t(v)];
        QVERIFY2(std::abs(calcolate.qualcheColonna[std::size_t(v)] - attesa) <= 1e-12 * attesa,
                 qPrintable(QStringLiteral("%1: %2 contro %3").arg(TestoCategoria(Categoria(v))).arg(calcolate.qualcheColonna[std::size_t(v)]).arg(attesa)));
    }

    // The best category of each draw: every row as the plain count says,
    // the rows adding up to "almeno una vincita".
    const auto migliori = MiglioriContate(colonne, perColonna);
    // Seven rows without a SuperStar. With one, there is also a with-SuperStar row per category
    // plus the SuperStar alone, making 14.
    QCOMPARE(calcolate.voci.size(), perColonna.isEmpty() ? 7 : 14);
    QCOMPARE(calcolate.voci.last().categoria, Categoria::AlmenoUna);
    double somma = 0;
    double sommaAttese = 0;
    double sommaCasuale = 0;
    for (const QuotaVoce &q : calcolate.voci.mid(0, calcolate.voci.size() - 1)) {
        const auto trovata = migliori.find({q.categoria, q.conSuperstar});
        const double attesa = trovata == migliori.end() ? 0.0 : trovata->second;
        // The 1e-300 terms let a row whose plain count is zero match a computed zero.
        QVERIFY2(std::abs(q.sistema - attesa) <= 1e-12 * std::max(attesa, 1e-300) + 1e-300,
                 qPrintable(QStringLiteral("%1: %2 contro %3").arg(TestoRiga(q)).arg(q.sistema).arg(attesa)));
        somma += q.sistema;
        sommaAttese += q.colonneAttese;
        sommaCasuale += q.casuale;
    }
    const QuotaVoce &almeno = calcolate.voci.last();
    // Each winning draw has exactly one best category, so the rows above add up to AlmenoUna.
    QVERIFY(std::abs(somma - almeno.sistema) <= 1e-12);
    QVERIFY(std::abs(sommaAttese - almeno.colonneAttese) <= 1e-12 * almeno.colonneAttese);
    QVERIFY(std::abs(sommaCasuale - almeno.casuale) <= 1e-12);
    // Without a SuperStar, winning at all means some column wins a category.
    if (perColonna.isEmpty())
        QVERIFY(std::abs(almeno.sistema - calcolate.qualcheColonna[std::size_t(Categoria::AlmenoUna)]) <= 1e-12);
}

void TestSistemi::quoteColonneACaso()
{
    // n random columns, each with its own SuperStar: the best is c when
    // every column is at most c and not every one is below it, counted here
    // in long double from the categories of one column.
    const qint64 n = 7;
    Parametri p;
    p.numeri = DaUnoA(7);
    p.superstar = true;
    p.numeriSuperstar = {40};
    const Sistema s = Costruisci(p);
    QCOMPARE(s.probabilita.colonne, n);
    std::vector<std::pair<std::pair<Categoria, bool>, long double>> ordine;
    long double nessuna = 1;
    for (const Categoria v : {Categoria::Punti2, Categoria::Punti3, Categoria::Punti4, Categoria::Punti5, Categoria::Punti5Piu1, Categoria::Punti6})
        nessuna -= ProbabilitaColonna(v);
    // Rank 1 is no points but the SuperStar, with chance 1/90.
    ordine.push_back({{Categoria::Superstar, true}, nessuna / 90});
    // Then each category, first without and then with the SuperStar, in RangoCategoria's order;
    // the SuperStar matches with chance 1/90.
    for (const Categoria v : {Categoria::Punti2, Categoria::Punti3, Categoria::Punti4, Categoria::Punti5, Categoria::Punti5Piu1, Categoria::Punti6}) {
        ordine.push_back({{v, false}, (long double)ProbabilitaColonna(v) * 89 / 90});
        ordine.push_back({{v, true}, (long double)ProbabilitaColonna(v) / 90});
    }
    // sotto starts as the chance of a column with rank 0: no points and no SuperStar.
    long double sotto = nessuna * 89 / 90;
    for (const auto &[categoria, perColonna] : ordine) {
        // (sotto + p)^n - sotto^n term by term, every term positive.
        long double attesa = 0;
        long double binomiale = 1;
        // Best equal to c is all at most c minus all below c: (sotto + p)^n - sotto^n. With n = 7
        // the terms run over j = 1..7 with C(7, j).
        for (int j = 1; j <= n; ++j) {
            binomiale = binomiale * (n - j + 1) / j;
            attesa += binomiale * std::pow(perColonna, (long double)j) * std::pow(sotto, (long double)(n - j));
        }
        // Moving up one rank adds this rank's chance to what counts as below.
        sotto += perColonna;
        const auto q = std::find_if(s.probabilita.voci.begin(), s.probabilita.voci.end(), [&](const QuotaVoce &x) {
            return x.categoria == categoria.first && x.conSuperstar == categoria.second;
        });
        QVERIFY(q != s.probabilita.voci.end());
        QVERIFY2(std::abs((long double)q->casuale - attesa) <= 1e-9L * attesa,
                 qPrintable(QStringLiteral("%1: %2 contro %3").arg(TestoRiga(*q)).arg(q->casuale).arg(double(attesa))));
        // Expected columns are linear: n columns times one column's chance.
        QVERIFY(std::abs((long double)q->colonneAttese - n * perColonna) <= 1e-12L * n * perColonna);
    }
}

void TestSistemi::quoteMonteCarlo()
{
    // A million draws checked by the ticket check, against the exact odds:
    // each share within five standard errors. Two SuperStar numbers, in turn.
    const QList<Sestina> colonne = Coppie;
    const QList<qint32> superstar = {17, 3, 17, 3};
    const Probabilita esatte = ProbabilitaColonne(colonne, superstar);
    QList<TGiocata> giocate;
    for (qsizetype i = 0; i < colonne.size(); ++i) {
        TGiocata g;
        std::copy(colonne[i].begin(), colonne[i].end(), g.Numeri.begin());
        g.Superstar = superstar[i];
        giocate.append(g);
    }
    // A fixed seed makes every run check the same million draws.
    QRandomGenerator casuale(20261217);
    const int n = 1'000'000;
    std::array<qint64, NumeroCategorie> qualche{};
    std::map<std::pair<Categoria, bool>, qint64> migliori;
    qint64 vincenti = 0;
    for (int e = 0; e < n; ++e) {
        TEstrazione estrazione;
        std::array<bool, 91> preso{};
        // Seven distinct numbers are drawn by rejection: the first six are the draw, and the
        // seventh, drawn from the 84 left, is the Jolly.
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
        // The SuperStar is drawn from 1..90 on its own, so it can repeat a drawn number.
        estrazione.Superstar = qint32(casuale.bounded(90)) + 1;
        std::array<bool, NumeroCategorie> vinta{};
        int migliore = 0;
        for (const TGiocata &g : giocate) {
            const Riscontro r = Controlla(g, estrazione);
            const std::optional<Categoria> voce =
                r.Categoria == Categoria::Nessuna ? std::nullopt : std::optional<Categoria>(r.Categoria);
            if (voce) {
                vinta[std::size_t(*voce)] = true;
                vinta[std::size_t(Categoria::AlmenoUna)] = true;
            }
            // vincenti counts winning columns, the SuperStar alone included, to compare with
            // AlmenoUna's expected columns.
            if (voce || r.Superstar)
                ++vincenti;
            // Categoria counts from Nessuna: punti 2 to 5 are one above their index.
            const int punti = !voce ? 0 : *voce == Categoria::Punti6 ? 6 : *voce == Categoria::Punti5Piu1 ? 5 : int(*voce) + 1;
            // migliore keeps the best rank of any column in this draw.
            migliore = std::max(migliore, RangoCategoria(punti, voce == Categoria::Punti5Piu1, r.Superstar));
        }
        for (int v = 0; v < NumeroCategorie; ++v)
            qualche[std::size_t(v)] += vinta[std::size_t(v)];
        if (migliore > 0)
            ++migliori[CategoriaDiRango(migliore)];
    }
    QCOMPARE(esatte.voci.size(), 14);
    for (const QuotaVoce &q : esatte.voci) {
        // The AlmenoUna row is compared with every draw that has a best rank, including the
        // SuperStar alone.
        const qint64 contate = q.categoria == Categoria::AlmenoUna ? [&] {
            qint64 tutte = 0;
            for (const auto &[c, volte] : migliori)
                tutte += volte;
            return tutte;
        }() : migliori[{q.categoria, q.conSuperstar}];
        const double osservata = double(contate) / n;
        // This is the binomial standard error of a share over n draws; the 1/n margin allows for
        // rows whose chance is near zero.
        const double errore = std::sqrt(q.sistema * (1 - q.sistema) / n);
        QVERIFY2(std::abs(osservata - q.sistema) <= 5 * errore + 1.0 / n,
                 qPrintable(QStringLiteral("%1: %2 osservata, %3 esatta").arg(TestoRiga(q)).arg(osservata).arg(q.sistema)));
    }
    // Only categories frequent enough for a million draws to measure are compared here.
    for (const Categoria v : {Categoria::Punti2, Categoria::Punti3, Categoria::AlmenoUna}) {
        const double osservata = double(qualche[std::size_t(v)]) / n;
        const double esatta = esatte.qualcheColonna[std::size_t(v)];
        QVERIFY(std::abs(osservata - esatta) <= 5 * std::sqrt(esatta * (1 - esatta) / n) + 1.0 / n);
    }
    // At most four columns win per draw: the mean's standard error is below 4 sqrt(p / n).
    const double media = double(vincenti) / n;
    QVERIFY(std::abs(media - esatte.voci.last().colonneAttese) <= 5 * 4 * std::sqrt(esatte.voci.last().colonneAttese / n));
    // The system's point: fewer draws with a win than four random columns, the same wins on average.
    QVERIFY(esatte.voci.last().sistema < esatte.voci.last().casuale);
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
    // The integral of seven only supplies a table; both functions format the given value according
    // to the chosen column.
    const Tabella tabella = TabellaProbabilita(Costruisci(p));
    const Colonna &c = tabella.colonne[colonna];
    QCOMPARE(TestoCella(valore, c), testo);
    QCOMPARE(CampoCella(valore, c), csv);
}

// 3,003 random columns all miss every win with a chance near 1e-95: too
// small for a double, yet the chance of a win must not read as certain.
void TestSistemi::casualeMaiCerta()
{
    Parametri p;
    p.numeri = DaUnoA(14);
    // C(14, 6) = 3,003 columns.
    const Sistema s = Costruisci(p);
    const QuotaVoce &almeno = s.probabilita.voci.last();
    QCOMPARE(almeno.categoria, Categoria::AlmenoUna);
    QVERIFY(almeno.casuale < 1.0);
    const Tabella tabella = TabellaProbabilita(s);
    QCOMPARE(TestoCella(almeno.casuale, tabella.colonne[3]), QStringLiteral("> 99,9999999999999 %"));
}

void TestSistemi::superstarDelGiocatore_data()
{
    QTest::addColumn<QList<qint32>>("scelti");
    QTest::addColumn<QList<qint32>>("attesi"); // the first seven columns' SuperStar, empty: drawn
    QTest::addColumn<QString>("riga");         // of the summary
    QTest::newRow("uno per tutte") << QList<qint32>{17} << QList<qint32>{17, 17, 17, 17, 17, 17, 17}
                                   << "SuperStar: 17";
    QTest::newRow("uno per colonna, a turno") << QList<qint32>{5, 90, 33} << QList<qint32>{5, 90, 33, 5, 90, 33, 5}
                                              << "SuperStar: uno per colonna, 5 90 33 a turno";
    QTest::newRow("a caso") << QList<qint32>() << QList<qint32>() << "(scelto a caso)";
}

void TestSistemi::superstarDelGiocatore()
{
    QFETCH(QList<qint32>, scelti);
    QFETCH(QList<qint32>, attesi);
    QFETCH(QString, riga);
    Parametri p;
    // Seven numbers give seven columns; sorted, the first column is 3 7 12 25 40 61.
    p.numeri = {3, 12, 25, 40, 61, 88, 7};
    p.superstar = true;
    p.numeriSuperstar = scelti;
    const Sistema s = Costruisci(p);
    QCOMPARE(s.superstar.size(), 7);
    if (attesi.isEmpty()) {
        // Drawn from the variant: the same every time, one for every column.
        QCOMPARE(Costruisci(p).superstar, s.superstar);
        QVERIFY(std::all_of(s.superstar.begin(), s.superstar.end(), [&](qint32 x) { return x == s.superstar.first(); }));
        QVERIFY(s.superstar.first() >= 1 && s.superstar.first() <= 90);
        attesi = s.superstar;
    }
    QCOMPARE(s.superstar, attesi);
    QVERIFY2(Riepilogo(s).join(u'\n').contains(riga), qPrintable(Riepilogo(s).join(u'\n')));
    // The last cell of the columns table's first row is that column's SuperStar.
    QCOMPARE(TabellaColonne(s).righe.first().last().toInt(), attesi.first());
    // superstarDiversi counts distinct SuperStar numbers: 1, 3, and 1 in the three rows.
    QCOMPARE(s.probabilita.superstarDiversi, int(QSet<qint32>(attesi.begin(), attesi.end()).size()));

    // One line per column, each headed with draw 5.
    const QStringList righe = RigheBiglietti(s, 5);
    QCOMPARE(righe.size(), 7);
    QCOMPARE(righe.first(), QStringLiteral("Estrazione 5: 3 7 12 25 40 61 SS %1").arg(attesi.first()));
    // "Verifica biglietti" reads them back as the same plays.
    const GiocateLette lette = LeggiGiocate(righe);
    QVERIFY(lette.Scartate.isEmpty());
    QCOMPARE(lette.Giocate.size(), 7);
    for (qsizetype i = 0; i < s.colonne.size(); ++i) {
        QCOMPARE(lette.Giocate[i].Numeri, s.colonne[i]);
        QCOMPARE(lette.Giocate[i].Superstar, std::optional<qint32>(attesi[i]));
    }
    p.superstar = false;
    // Without the SuperStar the line ends after the six numbers, with no SS part.
    QCOMPARE(RigheBiglietti(Costruisci(p), 1).first(), QStringLiteral("Estrazione 1: 3 7 12 25 40 61"));
}

// Builds main without creating a QCoreApplication, then runs every slot of TestSistemi.
QTEST_APPLESS_MAIN(TestSistemi)
#include "tst_sistemi.moc"
