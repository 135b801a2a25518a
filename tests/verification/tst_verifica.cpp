// SPDX-License-Identifier: GPL-3.0-or-later
// Play parsing, ticket checking and the backtest against chance, without widgets.
#include "core/esporta.h"
#include "generation/casuale.h"
#include "generation/listainteri.h"
#include "generation/simulatore.h"
#include "generation/tabelle.h"
#include "verification/backtest.h"
#include "verification/generatori.h"
#include "verification/giocate.h"
#include "verification/tabelle.h"
#include "analysis/periodo.h"
#include "analysis/probabilita.h"
#include "verification/riscontro.h"
#include "common/storicoprova.h"
#include "storicoequo.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>
#include <random>

// Registers Categoria with Qt's meta-type system so that it can be a data column: controlla_data
// adds a Categoria column and controlla reads it back with QFETCH.
Q_DECLARE_METATYPE(Categoria)

namespace {

using Numeri = std::array<qint32, 6>;

// Builds a play from six numbers and an optional SuperStar. Every other TGiocata field keeps its
// default, so a test that needs a source line number, such as controllaPeriodoComeControlla, sets
// Riga afterwards.
TGiocata Giocata(Numeri numeri, std::optional<qint32> superstar = std::nullopt)
{
    TGiocata g;
    g.Numeri = numeri;
    g.Superstar = superstar;
    return g;
}

// Plays the very draw it is asked about: the oracle no real method can be.
class Oracolo final : public GeneratoreBacktest
{
public:
    // Keeps a reference to the history, not a copy. The TEstrazioni passed in must outlive the
    // generator, as the local histories in the tests do.
    explicit Oracolo(const TEstrazioni &storico) : m_storico(storico) {}
    QString Nome() const override { return QStringLiteral("Oracolo"); }
    // The backtest hands over the draws before the one being played, so precedenti.size() is the
    // index of the next draw in m_storico. All `quante` plays are that draw's numbers, which is
    // why oracoloMeglioDelCaso expects every one of its 4700 plays in the six-match class.
    bool Genera(std::span<const TEstrazione> precedenti, int quante, QList<TNumeriGiocata> &giocate) override
    {
        for (int i = 0; i < quante; ++i)
            giocate.append(m_storico.at(qsizetype(precedenti.size())).Numeri);
        return true;
    }

private:
    // Reference into the history owned by the test: the generator reads the future draw from it.
    const TEstrazioni &m_storico;
};

// Plays only numbers the next draw will not hold.
class AntiOracolo final : public GeneratoreBacktest
{
public:
    explicit AntiOracolo(const TEstrazioni &storico) : m_storico(storico) {}
    QString Nome() const override { return QStringLiteral("Anti-oracolo"); }
    // Collects the first six numbers, counting up from 1, that are missing from the next draw, and
    // plays that same set `quante` times. Example: against 1 3 5 7 9 11 it plays 2 4 6 8 10 12. No
    // play can match, so the mean is 0.
    bool Genera(std::span<const TEstrazione> precedenti, int quante, QList<TNumeriGiocata> &giocate) override
    {
        // Same index reasoning as Oracolo: the count of previous draws is the index of the draw
        // about to be checked.
        const auto &prossima = m_storico.at(qsizetype(precedenti.size())).Numeri;
        TNumeriGiocata giocata{};
        int preso = 0;
        // The draw holds at most six distinct values, so at most twelve candidates are needed
        // before six are taken, and the loop always stops.
        for (qint32 n = 1; preso < 6; ++n)
            if (std::find(prossima.begin(), prossima.end(), n) == prossima.end())
                giocata[size_t(preso++)] = n;
        for (int i = 0; i < quante; ++i)
            giocate.append(giocata);
        return true;
    }

private:
    const TEstrazioni &m_storico;
};

// Uniform plays from its own seeded engine; with `ripetuta` one play is
// repeated for every play of a draw, so the plays of a draw move together.
class Uniforme final : public GeneratoreBacktest
{
public:
    // The generator owns its engine, seeded here, so equal seeds give equal sequences of plays.
    // stessoSemeStessaTabella and backtestInOrdineDiData rely on this, and no global seed is
    // touched.
    explicit Uniforme(unsigned seme, bool ripetuta = false) : m_motore(seme), m_ripetuta(ripetuta) {}
    QString Nome() const override { return m_ripetuta ? QStringLiteral("Ripetuta") : QStringLiteral("Uniforme"); }
    // `una` is drawn on every call, even when plays are not repeated. The engine therefore
    // advances by one extra play per draw in both modes, and a given seed yields different streams
    // in the two modes.
    bool Genera(std::span<const TEstrazione>, int quante, QList<TNumeriGiocata> &giocate) override
    {
        // With m_ripetuta, all plays of a draw are this one set, so their matches are fully
        // correlated. uniformeCompatibile uses this to push the design effect well above 1.
        const Numeri una = SeiACaso(m_motore);
        for (int i = 0; i < quante; ++i)
            giocate.append(m_ripetuta ? una : SeiACaso(m_motore));
        return true;
    }

private:
    // Engine private to this generator, independent of the shared RandSeed.
    std::mt19937 m_motore;
    bool m_ripetuta;
};

// Cannot complete a play for every other draw.
class ADisponibilitaAlterna final : public GeneratoreBacktest
{
public:
    QString Nome() const override { return QStringLiteral("Alterna"); }
    // Refuses the draw, without appending anything, when the number of previous draws is odd. With
    // a 41-draw history checked from t = 30, it plays at 30, 32, ..., 40 and skips 31, 33, ...,
    // 39.
    bool Genera(std::span<const TEstrazione> precedenti, int quante, QList<TNumeriGiocata> &giocate) override
    {
        // An odd index means skip. A false return must leave `giocate` untouched, because the
        // skipped draw contributes no plays.
        if (precedenti.size() % 2)
            return false;
        for (int i = 0; i < quante; ++i)
            giocate.append({1, 2, 3, 4, 5, 6});
        return true;
    }
};

} // namespace

// QtTest runs the private slots in declaration order. Each slot ending in _data supplies the rows
// for the slot of the same name without that suffix.
class TestVerifica : public QObject
{
    Q_OBJECT

private slots:
    void leggiGiocata_data();
    void leggiGiocata();
    void leggiGiocateSaltaERiprende();

    void estrazioneSenzaJollyOSuperstar_data();
    void estrazioneSenzaJollyOSuperstar();
    void controlla_data();
    void controlla();
    void controllaPeriodo();
    void controllaPeriodoComeControlla_data();
    void controllaPeriodoComeControlla();
    void controllaPeriodoAnnullaEAvanza();
    void costo_data();
    void costo();
    void ricercaEstrazioni();

    void distribuzioneCaso();
    void pValoreChiQuadro();

    void oracoloMeglioDelCaso();
    void antiOracoloPeggioDelCaso();
    void uniformeCompatibile_data();
    void uniformeCompatibile();
    void stessoSemeStessaTabella();
    void estrazioniSaltate();
    void storicoCorto();
    void annullaEAvanzamento();

    void giocateSimulateComeSimula_data();
    void giocateSimulateComeSimula();
    void programmaSenzaToccareLaSorgenteCondivisa();
    void programmaStessoSemeStessaTabella();
    void programmaSaltaDoveNonPuoGiocare();

    void modelli();
    void periodoInvertitoEInOrdineDiData();

    void raoScottSecondoOrdine();
    void verdettoConcordaConIntervallo();
    void backtestInOrdineDiData();
    void fraseComplessiva_data();
    void fraseComplessiva();
    void testiDelRisultato();
};

// Each row is an input line and the expected result. An empty `numeri` means the line must be
// refused, and `motivo` must then equal the message word for word.
void TestVerifica::leggiGiocata_data()
{
    QTest::addColumn<QString>("riga");
    QTest::addColumn<QList<qint32>>("numeri"); // empty when refused
    QTest::addColumn<int>("superstar");        // 0 for none
    QTest::addColumn<QString>("motivo");

    // The six numbers most accepted rows must yield, in the order written.
    const QList<qint32> base{5, 12, 33, 41, 67, 88};
    // Separators tried across the rows: blanks, commas with stray spaces, dashes, semicolons. The
    // SuperStar is marked by «SS», «|», «+» or «SuperStar:».
    QTest::newRow("blanks") << "5 12 33 41 67 88" << base << 0 << "";
    QTest::newRow("commas and blanks") << "  5, 12,33 ,41,67,88  " << base << 0 << "";
    QTest::newRow("dashes and SS") << "5-12-33-41-67-88 SS 7" << base << 7 << "";
    // A seventh number without its mark may be part of a system: never taken as the SuperStar.
    QTest::newRow("seven bare numbers") << "5;12;33;41;67;88;7" << QList<qint32>{} << 0
                                        << "7 numeri: una giocata ne ha sei. Se l'ultimo è il SuperStar, scriverlo "
                                           "dopo «SS» («5 12 33 41 67 88 SS 7»); se è un sistema, scrivere ciascuna "
                                           "delle sue giocate da sei numeri su una riga a sé";
    QTest::newRow("bar") << "5 12 33 41 67 88 | 7" << base << 7 << "";
    // A leading minus is read as part of the number, not as a dash separator, so the line is
    // refused. The two rows after this one check the same thing inside the line and after the SS
    // mark.
    QTest::newRow("minus sign first") << "-5 12 33 41 67 88" << QList<qint32>{} << 0
                                      << "«-5» non è un numero da 1 a 90";
    QTest::newRow("minus sign inside") << "5 12 33 41 67 -88" << QList<qint32>{} << 0
                                       << "«-88» non è un numero da 1 a 90";
    QTest::newRow("minus SuperStar") << "5 12 33 41 67 88 SS -7" << QList<qint32>{} << 0
                                     << "«-7» non è un numero da 1 a 90";
    QTest::newRow("spaced dashes") << "5 - 12 - 33 - 41 - 67 - 88" << base << 0 << "";
    // The SuperStar may equal one of the six main numbers (88 here) and is still accepted.
    QTest::newRow("SuperStar word") << "5 12 33 41 67 88 SuperStar: 88" << base << 88 << "";
    QTest::newRow("plus") << "5 12 33 41 67 88 + 9" << base << 9 << "";
    QTest::newRow("leading zeros") << "05 12 33 41 67 88" << base << 0 << "";
    // A prefix ending in a colon, as in quick-ticket and simulator output, is dropped. The 3 in
    // «Estrazione 3:» is not counted among the numbers.
    QTest::newRow("quick ticket") << "Estrazione 3: 45 3 78 12 90 33" << QList<qint32>{45, 3, 78, 12, 90, 33} << 0
                                  << "";
    QTest::newRow("simulator line") << "Giocata 1: 3,17,25,40,61,88" << QList<qint32>{3, 17, 25, 40, 61, 88} << 0
                                    << "";
    QTest::newRow("repeated") << "5 12 33 41 67 5" << QList<qint32>{} << 0 << "il numero 5 è ripetuto";
    QTest::newRow("five") << "5 12 33 41 67" << QList<qint32>{} << 0 << "servono sei numeri, ce ne sono 5";
    QTest::newRow("ticket of five") << "Estrazione 4: 45 3 78 12 90" << QList<qint32>{} << 0
                                    << "servono sei numeri, ce ne sono 5";
    QTest::newRow("91") << "5 12 33 41 67 91" << QList<qint32>{} << 0 << "il numero 91 è fuori da 1..90";
    QTest::newRow("0") << "0 12 33 41 67 88" << QList<qint32>{} << 0 << "il numero 0 è fuori da 1..90";
    // An 11-digit value is reported with its digits as out of range, not refused as a non-number
    // or wrapped by overflow.
    QTest::newRow("huge") << "99999999999 12 33 41 67 88" << QList<qint32>{} << 0
                          << "il numero 99999999999 è fuori da 1..90";
    QTest::newRow("word") << "5 12 33 41 67 8x" << QList<qint32>{} << 0 << "«8x» non è un numero";
    QTest::newRow("SuperStar 95") << "5 12 33 41 67 88 + 95" << QList<qint32>{} << 0
                                  << "il SuperStar 95 è fuori da 1..90";
    // A mark with nothing after it, and a mark followed by two values, are refused with different
    // messages.
    QTest::newRow("sign without SuperStar") << "5 12 33 41 67 88 SS" << QList<qint32>{} << 0
                                            << "manca il SuperStar dopo il segno";
    QTest::newRow("two SuperStars") << "5 12 33 41 67 88 SS 7 8" << QList<qint32>{} << 0
                                    << "un solo SuperStar per giocata";
    QTest::newRow("eight") << "1 2 3 4 5 6 7 8" << QList<qint32>{} << 0
                           << "8 numeri: una giocata ne ha sei. Se l'ultimo è il SuperStar, scriverlo dopo «SS» "
                              "(«5 12 33 41 67 88 SS 7»); se è un sistema, scrivere ciascuna delle sue giocate da "
                              "sei numeri su una riga a sé";
    // Seven main numbers plus a marked SuperStar give the short "too many" message. Seven or eight
    // bare numbers get the longer advice about systems instead.
    QTest::newRow("seven and SS") << "1 2 3 4 5 6 7 SS 8" << QList<qint32>{} << 0
                                  << "troppi numeri: 7, ne servono sei";
    QTest::newRow("no number") << "Estrazione 5:" << QList<qint32>{} << 0 << "nessun numero";
}

// Checks both paths. A refused line must carry the exact reason. An accepted line must keep its
// numbers in written order, the SuperStar (0 meaning none) and the trimmed source text.
void TestVerifica::leggiGiocata()
{
    QFETCH(QString, riga);
    QFETCH(QList<qint32>, numeri);
    QFETCH(int, superstar);
    QFETCH(QString, motivo);

    const Esito<TGiocata> esito = LeggiGiocata(riga);
    if (numeri.isEmpty()) {
        QVERIFY(!esito);
        QCOMPARE(esito.Messaggio(), motivo);
        return;
    }
    // QFAIL shows the parser's own message when a line that should pass is refused.
    if (!esito)
        QFAIL(qPrintable(esito.Messaggio()));
    const TGiocata &g = esito.Valore();
    QCOMPARE(QList<qint32>(g.Numeri.begin(), g.Numeri.end()), numeri);
    QCOMPARE(g.Superstar.value_or(0), superstar);
    QCOMPARE(g.Testo, riga.trimmed());
}

void TestVerifica::leggiGiocateSaltaERiprende()
{
    const QString testo = QStringLiteral("Estrazione 1: 45 3 78 12 90 33\r\n"
                                         "\r\n"
                                         "1 2 3\n"
                                         "   \n"
                                         "10 20 30 40 50 60 SS 70\r"
                                         "10 10 30 40 50 60\n"
                                         "7 8 9 10 11 12");
    const GiocateLette lette = LeggiGiocate(testo);
    QCOMPARE(lette.Giocate.size(), 3);
    QCOMPARE(lette.Giocate.at(0).Riga, 1);
    QCOMPARE(lette.Giocate.at(1).Riga, 5);
    QCOMPARE(lette.Giocate.at(1).Superstar, std::optional<qint32>(70));
    QCOMPARE(lette.Giocate.at(2).Riga, 7);
    // Each discarded entry pairs the line number and the original text with the reason a
    // single-line read would give.
    const QList<RigaNonValida> attese{{3, QStringLiteral("1 2 3"), QStringLiteral("servono sei numeri, ce ne sono 3")},
                                     {6, QStringLiteral("10 10 30 40 50 60"),
                                      QStringLiteral("il numero 10 è ripetuto")}};
    QCOMPARE(lette.Scartate, attese);
}

// The rows show the prize rules. The Jolly counts only beside five matches (5+1); four or two
// matches plus the Jolly stay punti 4 and punti 2. A single match is Nessuna with empty text.
// `indovinati` lists matches in the play's own order, e.g. {1,12,2,33,3,88} gives {12,33,88}.
void TestVerifica::controlla_data()
{
    // Against the draw 5 12 33 41 67 88, Jolly 20, SuperStar 7.
    QTest::addColumn<QList<qint32>>("giocata");
    QTest::addColumn<int>("superstar");
    QTest::addColumn<QList<qint32>>("indovinati");
    QTest::addColumn<Categoria>("categoria");
    QTest::addColumn<QString>("testo");
    // True only when the play carries a SuperStar equal to the draw's 7. A main number 7 in the
    // play does not count, as the row "none, SuperStar missed" shows.
    QTest::addColumn<bool>("superstarPreso");

    using C = Categoria;
    QTest::newRow("six, any order") << QList<qint32>{88, 67, 41, 33, 12, 5} << 0
                                    << QList<qint32>{88, 67, 41, 33, 12, 5} << C::Punti6 << "punti 6" << false;
    QTest::newRow("five and the Jolly") << QList<qint32>{5, 12, 33, 41, 67, 20} << 0
                                        << QList<qint32>{5, 12, 33, 41, 67} << C::Punti5Piu1 << "punti 5+1" << false;
    QTest::newRow("five") << QList<qint32>{5, 12, 33, 41, 67, 21} << 0 << QList<qint32>{5, 12, 33, 41, 67}
                          << C::Punti5 << "punti 5" << false;
    QTest::newRow("four and the Jolly is a four") << QList<qint32>{5, 12, 33, 41, 20, 21} << 0
                                                  << QList<qint32>{5, 12, 33, 41} << C::Punti4 << "punti 4" << false;
    QTest::newRow("three") << QList<qint32>{1, 12, 2, 33, 3, 88} << 0 << QList<qint32>{12, 33, 88} << C::Punti3
                           << "punti 3" << false;
    QTest::newRow("two and the Jolly is a two") << QList<qint32>{5, 20, 12, 1, 2, 3} << 0 << QList<qint32>{5, 12}
                                                << C::Punti2 << "punti 2" << false;
    QTest::newRow("one") << QList<qint32>{5, 20, 1, 2, 3, 4} << 7 << QList<qint32>{5} << C::Nessuna << ""
                         << true;
    QTest::newRow("none, SuperStar missed") << QList<qint32>{1, 2, 3, 4, 6, 7} << 8 << QList<qint32>{}
                                            << C::Nessuna << "" << false;
    QTest::newRow("SuperStar is not a main number") << QList<qint32>{1, 2, 3, 4, 6, 8} << 0 << QList<qint32>{}
                                                    << C::Nessuna << "" << false;
    QTest::newRow("six and SuperStar") << QList<qint32>{5, 12, 33, 41, 67, 88} << 7
                                       << QList<qint32>{5, 12, 33, 41, 67, 88} << C::Punti6 << "punti 6" << true;
}

void TestVerifica::controlla()
{
    QFETCH(QList<qint32>, giocata);
    QFETCH(int, superstar);
    QFETCH(QList<qint32>, indovinati);
    QFETCH(Categoria, categoria);
    QFETCH(QString, testo);
    QFETCH(bool, superstarPreso);

    // The rows always give six numbers, so the copy fills the array exactly.
    Numeri numeri{};
    std::copy(giocata.begin(), giocata.end(), numeri.begin());
    const Riscontro r = Controlla(Giocata(numeri, superstar ? std::optional<qint32>(superstar) : std::nullopt),
                                  Estrazione({5, 12, 33, 41, 67, 88}, 20, 7));
    QCOMPARE(r.Indovinati, indovinati);
    QCOMPARE(r.Categoria, categoria);
    QCOMPARE(TestoCategoria(r.Categoria), testo);
    // The Jolly flag is expected to be set exactly when the category is punti 5+1.
    QCOMPARE(r.Jolly, categoria == Categoria::Punti5Piu1);
    QCOMPARE(r.Superstar, superstarPreso);

    // The check of a period counts the same without building the row.
    const QList<TGiocata> giocate{Giocata(numeri, superstar ? std::optional<qint32>(superstar) : std::nullopt)};
    const RiscontroPeriodo p = ControllaPeriodo(giocate, TEstrazioni{Estrazione({5, 12, 33, 41, 67, 88}, 20, 7)});
    QCOMPARE(p.PerGiocata.at(0).PerCategoria[size_t(categoria)], 1);
    QCOMPARE(p.PerGiocata.at(0).Superstar, qint64(superstarPreso));
    QCOMPARE(p.Totale.Controlli, 1);
}

// A zero Jolly or SuperStar means the draw has none. The expected text drops the «J» or «SS» part
// entirely, and two spaces separate the parts that remain.
void TestVerifica::estrazioneSenzaJollyOSuperstar_data()
{
    QTest::addColumn<int>("jolly");
    QTest::addColumn<int>("superstar");
    QTest::addColumn<QString>("testo");
    QTest::newRow("entrambi") << 20 << 7 << "5 12 33 41 67 88  J 20  SS 7";
    QTest::newRow("senza jolly") << 0 << 7 << "5 12 33 41 67 88  SS 7";
    QTest::newRow("senza superstar") << 20 << 0 << "5 12 33 41 67 88  J 20";
    QTest::newRow("nessuno dei due") << 0 << 0 << "5 12 33 41 67 88";
}

// Old draws were recorded without Jolly or SuperStar (stored as 0).
void TestVerifica::estrazioneSenzaJollyOSuperstar()
{
    QFETCH(int, jolly);
    QFETCH(int, superstar);
    QFETCH(QString, testo);
    const TEstrazioni estrazioni{Estrazione({5, 12, 33, 41, 67, 88}, jolly, superstar)};
    const QList<TGiocata> giocate{Giocata({1, 2, 3, 4, 5, 6})};
    // Column 4 of the table of checks holds the draw as text.
    const Tabella t = TabellaRiscontri(giocate, estrazioni);
    QCOMPARE(t.righe.size(), 1);
    QCOMPARE(t.righe.at(0).at(4).toString(), testo);
}

// Three draws against two plays give six rows, ordered draw by draw. Row index = draw·2 + play, so
// row 1 is play 1 on draw 0, and row 2 is play 0 on draw 1 (1 2 3 4 5 60, Jolly 6), giving 5+1.
void TestVerifica::controllaPeriodo()
{
    const TEstrazioni estrazioni{Estrazione({1, 2, 3, 4, 5, 6}, 7, 9), Estrazione({1, 2, 3, 4, 5, 60}, 6, 8),
                                 Estrazione({50, 51, 52, 53, 54, 55}, 1, 9)};
    const QList<TGiocata> giocate{Giocata({1, 2, 3, 4, 5, 6}, 9), Giocata({1, 2, 50, 51, 70, 80})};
    QList<RigaRiscontro> righe;
    const RiscontroPeriodo p =
        ControllaPeriodo(giocate, estrazioni, {.riga = [&](const RigaRiscontro &r) { righe.append(r); }});

    QCOMPARE(righe.size(), 6);
    QCOMPARE(righe.at(1).Giocata, 1); // draw by draw, play by play
    QCOMPARE(righe.at(1).Estrazione, 0);
    QCOMPARE(righe.at(2).Esito.Categoria, Categoria::Punti5Piu1);

    // PerCategoria is indexed by the Categoria value cast to an index.
    auto conta = [](const Conteggio &c, Categoria cat) { return c.PerCategoria[std::size_t(cat)]; };
    // Play 0: a six on draw 0, 5+1 on draw 1, nothing on draw 2. Its SuperStar 9 matches draws 0
    // and 2. Vincite() is 2, so SuperStar hits are not counted as wins.
    const Conteggio &prima = p.PerGiocata.at(0);
    QCOMPARE(conta(prima, Categoria::Punti6), 1);
    QCOMPARE(conta(prima, Categoria::Punti5Piu1), 1);
    QCOMPARE(conta(prima, Categoria::Nessuna), 1);
    QCOMPARE(prima.Superstar, 2);
    QCOMPARE(prima.Vincite(), 2);
    // Play 1 matches exactly two numbers in every draw (1 2, 1 2, 50 51). The total of wins is 2 +
    // 3 = 5.
    const Conteggio &seconda = p.PerGiocata.at(1);
    QCOMPARE(conta(seconda, Categoria::Punti2), 3);
    QCOMPARE(seconda.Superstar, 0);
    QCOMPARE(p.Totale.Controlli, 6);
    QCOMPARE(conta(p.Totale, Categoria::Punti2), 3);
    QCOMPARE(p.Totale.Vincite(), 5);
}

// Each form builds draws a damaged or old archive might hold: regular, Jolly and SuperStar stored
// as 0, a Jolly equal to one of the six, and a repeated main number.
void TestVerifica::controllaPeriodoComeControlla_data()
{
    QTest::addColumn<int>("forma");
    QTest::newRow("estrazioni regolari") << 0;
    QTest::newRow("senza Jolly né SuperStar (0)") << 1;
    QTest::newRow("Jolly tra i sei numeri") << 2;
    QTest::newRow("numeri ripetuti nell'estrazione") << 3;
}

// The counting loop reads plays and draws its own way: it must agree with
// Controlla on every row, on draws as damaged files give them too.
void TestVerifica::controllaPeriodoComeControlla()
{
    QFETCH(int, forma);
    // A fixed seed per form keeps each row reproducible.
    std::mt19937 motore(unsigned(100 + forma));
    TEstrazioni estrazioni;
    for (int i = 0; i < 60; ++i) {
        TEstrazione e = Estrazione(SeiACaso(motore), 0, 0);
        std::uniform_int_distribution<qint32> numero(1, 90);
        // Form 2 puts the Jolly among the six main numbers, cycling through positions with i % 6.
        // Other forms draw a free Jolly, which can still coincide by chance.
        e.Jolly = forma == 1 ? 0 : forma == 2 ? e.Numeri[size_t(i % 6)] : numero(motore);
        e.Superstar = forma == 1 ? 0 : numero(motore);
        // Form 3 copies one of the first five numbers into the sixth slot, so the draw holds a
        // duplicate.
        if (forma == 3)
            e.Numeri[5] = e.Numeri[i % 5];
        estrazioni.append(e);
    }
    QList<TGiocata> giocate;
    for (int i = 0; i < 200; ++i) {
        // Half of them close to a draw: sixes, and fives with the Jolly or without it.
        Numeri numeri = SeiACaso(motore);
        // Odd plays copy draw i % 7. When i % 3 == 0 the copy is kept as a six. When i % 3 == 1
        // the Jolly replaces one number, aiming at 5+1. When i % 3 == 2 a derived number replaces
        // it, aiming at 5. Example: i = 5 uses 1 + (Numeri[0] + 5) % 90 at position 5.
        if (i % 2) {
            const TEstrazione &e = estrazioni.at(i % 7);
            numeri = e.Numeri;
            const qint32 sesto = i % 3 == 1 ? e.Jolly : 1 + (e.Numeri[0] + i) % 90;
            // `sesto >= 1` skips a Jolly stored as 0, and the find skips a value already in the
            // play, so the swap never creates a duplicate.
            if (i % 3 != 0 && sesto >= 1 && std::find(numeri.begin(), numeri.end(), sesto) == numeri.end())
                numeri[size_t(i % 6)] = sesto;
            // A play copied from a form-3 draw still holds a repeat, so it is replaced by a random
            // valid play.
            if (std::set<qint32>(numeri.begin(), numeri.end()).size() < 6)
                numeri = SeiACaso(motore);
        }
        // Plays with i % 4 equal to 0 or 1 carry SuperStar 1 + i % 90; the rest carry none.
        giocate.append(Giocata(numeri, i % 4 < 2 ? std::optional<qint32>(1 + i % 90) : std::nullopt));
        giocate.last().Riga = i + 1;
    }

    // Reference result: Controlla on every pair in draw-major order, with counts built by
    // Conteggio::Aggiungi.
    QList<RigaRiscontro> attese;
    QList<Conteggio> perGiocata(giocate.size());
    Conteggio totale;
    for (qsizetype e = 0; e < estrazioni.size(); ++e)
        for (qsizetype g = 0; g < giocate.size(); ++g) {
            const Riscontro r = Controlla(giocate.at(g), estrazioni.at(e));
            perGiocata[g].Aggiungi(r);
            totale.Aggiungi(r);
            attese.append({g, e, r});
        }
    // Compares rows field by field on the index pair and every part of the outcome.
    const auto uguali = [](const RigaRiscontro &a, const RigaRiscontro &b) {
        return a.Giocata == b.Giocata && a.Estrazione == b.Estrazione && a.Esito.Indovinati == b.Esito.Indovinati
               && a.Esito.Categoria == b.Esito.Categoria && a.Esito.Jolly == b.Esito.Jolly
               && a.Esito.Superstar == b.Esito.Superstar;
    };

    // Runs twice. Filtering with soloVincenti must trim only the rows handed to the callback. The
    // per-play and total counts must equal the unfiltered reference in both runs.
    for (const bool soloVincenti : {false, true}) {
        QList<RigaRiscontro> righe;
        const RiscontroPeriodo p = ControllaPeriodo(
            giocate, estrazioni,
            {.riga = [&](const RigaRiscontro &r) { righe.append(r); }, .soloVincenti = soloVincenti});
        QList<RigaRiscontro> volute;
        // The expected rows are the reference filtered by Vincente, keeping their order.
        std::copy_if(attese.begin(), attese.end(), std::back_inserter(volute),
                     [&](const RigaRiscontro &r) { return !soloVincenti || Vincente(r.Esito); });
        QCOMPARE(righe.size(), volute.size());
        for (qsizetype i = 0; i < righe.size(); ++i)
            QVERIFY2(uguali(righe.at(i), volute.at(i)), qPrintable(QString::number(i)));
        for (qsizetype g = 0; g < giocate.size(); ++g) {
            QCOMPARE(p.PerGiocata.at(g).PerCategoria, perGiocata.at(g).PerCategoria);
            QCOMPARE(p.PerGiocata.at(g).Superstar, perGiocata.at(g).Superstar);
            QCOMPARE(p.PerGiocata.at(g).Controlli, perGiocata.at(g).Controlli);
        }
        QCOMPARE(p.Totale.PerCategoria, totale.PerCategoria);
        QCOMPARE(p.Totale.Superstar, totale.Superstar);
        QCOMPARE(p.Totale.Controlli, totale.Controlli);
        QVERIFY(!p.Annullato);
    }
    // The table of the winning rows is the whole table filtered.
    const Tabella tutte = TabellaRiscontri(giocate, estrazioni);
    const Tabella vincenti = TabellaRiscontri(giocate, estrazioni, true);
    QList<QList<QVariant>> filtrate;
    for (qsizetype i = 0; i < attese.size(); ++i)
        if (Vincente(attese.at(i).Esito))
            filtrate.append(tutte.righe.at(i));
    QCOMPARE(vincenti.righe.size(), filtrate.size());
    for (qsizetype i = 0; i < filtrate.size(); ++i)
        QCOMPARE(Esporta::Testo({vincenti.colonne, {vincenti.righe.at(i)}}),
                 Esporta::Testo({tutte.colonne, {filtrate.at(i)}}));
}

// Four draws against two plays. The cancel callback answers true on its third call, and progress
// is reported once per draw with the total of draws.
void TestVerifica::controllaPeriodoAnnullaEAvanza()
{
    const TEstrazioni estrazioni{Estrazione({1, 2, 3, 4, 5, 6}), Estrazione({1, 2, 10, 11, 12, 13}),
                                 Estrazione({1, 2, 3, 20, 21, 22}), Estrazione({1, 2, 3, 4, 30, 31})};
    const QList<TGiocata> giocate{Giocata({1, 2, 3, 4, 5, 6}), Giocata({40, 41, 42, 43, 44, 45})};
    QList<std::pair<qint64, qint64>> passi;
    int domande = 0;
    // The expected steps, (1,4) then (2,4), followed by a stop, show that cancellation is asked
    // before each draw and progress is reported after it.
    const RiscontroPeriodo p =
        ControllaPeriodo(giocate, estrazioni,
                         {.annullato = [&] { return ++domande > 2; },
                          .avanzamento = [&](qint64 fatte, qint64 totali) { passi.append({fatte, totali}); }});
    QVERIFY(p.Annullato);
    QCOMPARE(passi, (QList<std::pair<qint64, qint64>>{{1, 4}, {2, 4}}));
    // The counts are those of the two draws done, and say so.
    QCOMPARE(p.PerGiocata.at(0).Controlli, 2);
    QCOMPARE(p.PerGiocata.at(0).PerCategoria[size_t(Categoria::Punti6)], 1);
    QCOMPARE(p.PerGiocata.at(0).PerCategoria[size_t(Categoria::Punti2)], 1);
    QCOMPARE(p.PerGiocata.at(1).PerCategoria[size_t(Categoria::Nessuna)], 2);
    // The total counts play-draw checks: 2 plays × 2 draws = 4. Each per-play count is 2 draws.
    QCOMPARE(p.Totale.Controlli, 4);
}

// Prices are in cents per draw: `colonna` for each play, plus `superstar` for each play that
// carries one. Example: 3 plays, 1 with SuperStar, over 4154 draws is (3·100 + 50)·4154 = 1 453
// 900 cents.
void TestVerifica::costo_data()
{
    QTest::addColumn<int>("giocate");
    QTest::addColumn<int>("conSuperstar");
    QTest::addColumn<qint64>("estrazioni");
    QTest::addColumn<qint64>("colonna");
    QTest::addColumn<qint64>("superstar");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<qint64>("centesimi"); // -1 for none

    QTest::newRow("l'esempio") << 3 << 0 << qint64(10) << qint64(100) << qint64(50)
                               << "3 giocate × 10 estrazioni = 30,00 €" << qint64(3000);
    QTest::newRow("una e una") << 1 << 0 << qint64(1) << qint64(100) << qint64(50)
                               << "1 giocata × 1 estrazione = 1,00 €" << qint64(100);
    QTest::newRow("tutte con il SuperStar") << 2 << 2 << qint64(3) << qint64(100) << qint64(50)
                                            << "2 giocate con il SuperStar × 3 estrazioni = 9,00 €" << qint64(900);
    QTest::newRow("alcune con il SuperStar") << 3 << 1 << qint64(4154) << qint64(100) << qint64(50)
                                             << "3 giocate (1 con il SuperStar) × 4154 estrazioni = 14.539,00 €"
                                             << qint64(1453900);
    QTest::newRow("nessuna estrazione") << 2 << 0 << qint64(0) << qint64(100) << qint64(50)
                                        << "2 giocate × 0 estrazioni = 0,00 €" << qint64(0);
    // A play with SuperStar at 3 + 2 cents for one draw costs 5 cents, shown as 0,05 €.
    QTest::newRow("centesimi") << 1 << 1 << qint64(1) << qint64(3) << qint64(2) << "1 giocata con il SuperStar × 1 "
                                                                                   "estrazione = 0,05 €"
                               << qint64(5);
    // 349525 × 4154 × 100 = 145 192 685 000 cents, written with dot thousands separators.
    QTest::newRow("il caso più grande del limite") << 349525 << 0 << qint64(4154) << qint64(100) << qint64(50)
                                                   << "349525 giocate × 4154 estrazioni = 1.451.926.850,00 €"
                                                   << qint64(145192685000);
    // Two plays at max/2 cents each already reach max − 1. Adding the 10-cent SuperStar passes the
    // qint64 range, so no amount is given and the text says so.
    QTest::newRow("oltre un qint64") << 2 << 1 << qint64(1) << std::numeric_limits<qint64>::max() / 2
                                     << qint64(10)
                                     << "2 giocate (1 con il SuperStar) × 1 estrazione = una somma troppo grande da "
                                        "calcolare"
                                     << qint64(-1);
}

// What the plays cost at the settings' prices, with no prize set against it.
void TestVerifica::costo()
{
    QFETCH(int, giocate);
    QFETCH(int, conSuperstar);
    QFETCH(qint64, estrazioni);
    QFETCH(qint64, colonna);
    QFETCH(qint64, superstar);
    QFETCH(QString, testo);
    QFETCH(qint64, centesimi);
    QList<TGiocata> elenco;
    // The first `conSuperstar` plays carry a SuperStar; the numbers themselves do not matter for
    // the cost.
    for (int i = 0; i < giocate; ++i)
        elenco.append(Giocata({1, 2, 3, 4, 5, 6}, i < conSuperstar ? std::optional<qint32>(7) : std::nullopt));
    const CostoGiocate costo = Costo(elenco, estrazioni, {colonna, superstar});
    QCOMPARE(TestoCosto(costo), testo);
    QCOMPARE(costo.centesimi, centesimi < 0 ? std::nullopt : std::optional<qint64>(centesimi));
    // FraseCosto wraps the TestoCosto sentence with both unit prices and a note that the history
    // holds no prize amounts.
    QCOMPARE(FraseCosto(costo), "Costo: " + testo + " (" + ImportoEuro(colonna) + " a giocata, "
                                    + ImportoEuro(superstar) + " in più con il SuperStar). Gli importi delle "
                                                               "vincite non sono nello storico.");
}

// Two draws share 2025-01-02. IndicePerData returns the later index, 2. IndicePerConcorso matches
// the year of the date with the contest number. EstrazioniTra keeps both end dates, so 2025-01-01
// to 2026-01-03 yields indices 1 to 3.
void TestVerifica::ricercaEstrazioni()
{
    const TEstrazioni storico{Datata(Estrazione({1, 2, 3, 4, 5, 6}, 7, 9), QDate(2024, 12, 31), 156),
                              Datata(Estrazione({1, 2, 3, 4, 5, 7}, 7, 9), QDate(2025, 1, 2), 1),
                              Datata(Estrazione({1, 2, 3, 4, 5, 8}, 7, 9), QDate(2025, 1, 2), 2),
                              Datata(Estrazione({1, 2, 3, 4, 5, 9}, 7, 9), QDate(2026, 1, 3), 1)};
    QCOMPARE(IndicePerData(storico, QDate(2025, 1, 2)), std::optional<qsizetype>(2));
    QCOMPARE(IndicePerData(storico, QDate(2025, 1, 3)), std::nullopt);
    QCOMPARE(IndicePerConcorso(storico, 2025, 1), std::optional<qsizetype>(1));
    QCOMPARE(IndicePerConcorso(storico, 2026, 1), std::optional<qsizetype>(3));
    QCOMPARE(IndicePerConcorso(storico, 2026, 2), std::nullopt);
    const TEstrazioni periodo = EstrazioniTra(storico, QDate(2025, 1, 1), QDate(2026, 1, 3));
    QCOMPARE(periodo.size(), 3);
    QCOMPARE(periodo.constFirst().Concorso, 1);
}

// The chance distribution of matches for one play of 6 out of 90: P(k) = C(6,k)·C(84,6−k)/C(90,6).
// QCOMPARE on doubles allows the small rounding of the sum.
void TestVerifica::distribuzioneCaso()
{
    const auto p = DistribuzioneCaso();
    QCOMPARE(std::accumulate(p.begin(), p.end(), 0.0), 1.0);
    // By hand: C(84,6) = 406481544, 6·C(84,5) = 185232096, C(6,2)·C(84,4) = 28942515, C(90,6) = 622614630.
    QCOMPARE(p[0], 406481544.0 / 622614630.0);
    QCOMPARE(p[1], 185232096.0 / 622614630.0);
    QCOMPARE(p[2], 28942515.0 / 622614630.0);
    QCOMPARE(p[6], 1.0 / 622614630.0);
    // The mean of that distribution is 6·6/90 = 0.4, which MediaCaso must equal.
    double media = 0;
    for (int k = 0; k <= 6; ++k)
        media += k * p[size_t(k)];
    QCOMPARE(media, MediaCaso);
}

// PValoreChiQuadro is the upper-tail probability. A statistic of 0 gives 1, and a huge one gives
// an underflow-size value.
void TestVerifica::pValoreChiQuadro()
{
    // The 5% critical values of one and two degrees of freedom.
    QCOMPARE(Probabilita::PValoreChiQuadro(3.841458820694124, 1), 0.05);
    QCOMPARE(Probabilita::PValoreChiQuadro(5.991464547107979, 2), 0.05);
    QCOMPARE(Probabilita::PValoreChiQuadro(0, 3), 1.0);
    QVERIFY(Probabilita::PValoreChiQuadro(1e6, 3) < 1e-300);
}

// A 500-draw history is checked from draw 30 on: 470 draws × 10 plays = 4700. The corrected
// threshold 0.025 is 0.05 shared between the two generators.
void TestVerifica::oracoloMeglioDelCaso()
{
    const TEstrazioni storico = StoricoEquo(500, 1);
    Oracolo oracolo(storico);
    Uniforme uniforme(2);
    const EsitoBacktest esito = EseguiBacktest(storico, {&oracolo, &uniforme});
    QCOMPARE(esito.SogliaCorretta, 0.025);
    const Confronto &c = esito.Confronti.at(0);
    QCOMPARE(c.Nome, QStringLiteral("Oracolo"));
    QCOMPARE(c.Estrazioni, 470);
    QCOMPARE(c.Giocate, 4700);
    QCOMPARE(c.Osservati[6], 4700);
    QCOMPARE(c.Media, 6.0);
    // The whole interval for the mean lies above 0.4, and the verdict is "better" for that reason.
    QVERIFY(c.MediaMin > MediaCaso);
    QVERIFY(c.PValoreCorretto < 1e-12);
    QCOMPARE(c.Giudizio, TGiudizio::Meglio);
    QVERIFY(TestoGiudizio(c.Giudizio).startsWith(QStringLiteral("Meglio del caso")));
}

// Zero matches on every play put the mean at 0, far below 0.4.
void TestVerifica::antiOracoloPeggioDelCaso()
{
    const TEstrazioni storico = StoricoEquo(3000, 3);
    AntiOracolo anti(storico);
    const Confronto c = EseguiBacktest(storico, {&anti}).Confronti.at(0);
    QCOMPARE(c.Media, 0.0);
    QCOMPARE(c.Giudizio, TGiudizio::Peggio);
}

// Three seeds, each run with independent plays and with one play repeated ten times per draw.
void TestVerifica::uniformeCompatibile_data()
{
    QTest::addColumn<bool>("ripetuta");
    QTest::addColumn<unsigned>("seme");
    // The repeated play moves ten plays at once: counted as independent
    // plays it would look far from chance.
    for (unsigned seme : {11u, 12u, 13u}) {
        QTest::addRow("independent plays, seed %u", seme) << false << seme;
        QTest::addRow("one play ten times, seed %u", seme) << true << seme;
    }
}

// On a fair history of 20 000 draws (19 970 checked, ten plays each), both modes must stay
// compatible with chance. The design effect shows the difference: above 5 for the repeated play,
// where ten plays move as one, and near 1 for independent ones.
void TestVerifica::uniformeCompatibile()
{
    QFETCH(bool, ripetuta);
    QFETCH(unsigned, seme);

    const TEstrazioni storico = StoricoEquo(20'000, seme * 7);
    Uniforme uniforme(seme, ripetuta);
    const Confronto c = EseguiBacktest(storico, {&uniforme}).Confronti.at(0);
    QCOMPARE(c.Giocate, qint64(19'970) * 10);
    QVERIFY2(c.MediaMin < MediaCaso && MediaCaso < c.MediaMax,
             qPrintable(QStringLiteral("%1 .. %2").arg(c.MediaMin).arg(c.MediaMax)));
    QCOMPARE(c.Giudizio, TGiudizio::Compatibile);
    if (ripetuta)
        QVERIFY2(c.EffettoDisegno > 5, qPrintable(QString::number(c.EffettoDisegno)));
    else
        QVERIFY2(c.EffettoDisegno < 1.2, qPrintable(QString::number(c.EffettoDisegno)));
}

// The same seed must reproduce the observed counts, mean, chi-square and p-value exactly; another
// seed must change them.
void TestVerifica::stessoSemeStessaTabella()
{
    const TEstrazioni storico = StoricoEquo(400, 5);
    auto tabella = [&](unsigned seme) {
        Uniforme uniforme(seme);
        const Confronto c = EseguiBacktest(storico, {&uniforme}).Confronti.at(0);
        return std::tuple(c.Osservati, c.Media, c.ChiQuadro, c.PValore);
    };
    QCOMPARE(tabella(42), tabella(42));
    QVERIFY(tabella(42) != tabella(43));
}

// 41 draws give checked indices 30 to 40. The alternating generator plays the six even ones, 6 ×
// 10 = 60 plays, and skips the five odd ones.
void TestVerifica::estrazioniSaltate()
{
    const TEstrazioni storico = StoricoEquo(41, 6);
    ADisponibilitaAlterna alterna;
    const Confronto c = EseguiBacktest(storico, {&alterna}).Confronti.at(0);
    QCOMPARE(c.Estrazioni, 6); // t = 30, 32, ..., 40
    QCOMPARE(c.Saltate, 5);
    QCOMPARE(c.Giocate, 60);
}

// With 30 draws nothing is checked after the first 30. The mean is 0/0, which is NaN, and the
// verdict is "not enough data".
void TestVerifica::storicoCorto()
{
    const TEstrazioni storico = StoricoEquo(30, 7);
    Uniforme uniforme(1);
    const EsitoBacktest esito = EseguiBacktest(storico, {&uniforme});
    const Confronto &c = esito.Confronti.at(0);
    QCOMPARE(c.Giocate, 0);
    QVERIFY(std::isnan(c.Media));
    QCOMPARE(c.Giudizio, TGiudizio::DatiInsufficienti);
    QVERIFY(TestoGiudizio(c.Giudizio).startsWith(QStringLiteral("Dati insufficienti")));
}

// 1030 draws give 1000 steps per generator, 2000 in all. Progress pairs must rise in order and end
// at (2000, 2000).
void TestVerifica::annullaEAvanzamento()
{
    const TEstrazioni storico = StoricoEquo(1030, 8);
    Uniforme a(1), b(2);
    QList<std::pair<qint64, qint64>> passi;
    OpzioniBacktest opzioni;
    opzioni.Avanzamento = [&](qint64 fatte, qint64 totali) { passi.append({fatte, totali}); };
    const EsitoBacktest completo = EseguiBacktest(storico, {&a, &b}, opzioni);
    QVERIFY(!completo.Annullato);
    QCOMPARE(passi.constLast().first, 2000);
    QCOMPARE(passi.constLast().second, 2000);
    QVERIFY(std::is_sorted(passi.begin(), passi.end()));

    // The cancel check is asked once per step. It turns true on the 1501st ask, and nothing asks
    // again after that. A cancelled backtest returns no comparisons at all, unlike
    // ControllaPeriodo, which keeps partial counts.
    int domande = 0;
    opzioni.Avanzamento = nullptr;
    opzioni.Annullato = [&] { return ++domande > 1500; };
    const EsitoBacktest annullato = EseguiBacktest(storico, {&a, &b}, opzioni);
    QVERIFY(annullato.Annullato);
    QVERIFY(annullato.Confronti.isEmpty());
    QCOMPARE(domande, 1501);
}

// One row per strategy name, passing its position in the list.
void TestVerifica::giocateSimulateComeSimula_data()
{
    QTest::addColumn<qint32>("posto");
    const QStringList nomi = ElencoStrategie();
    for (qint32 s = 0; s < nomi.size(); ++s)
        QTest::newRow(qPrintable(nomi.at(s))) << s;
}

// Simula reads the shared RandSeed, so it is saved, set and restored around the call.
// GiocateSimulate with its own TCasuale at the same seed must produce the same seven plays,
// written in Simula's «Giocata n: ...» form.
void TestVerifica::giocateSimulateComeSimula()
{
    QFETCH(qint32, posto);
    const Strategia strategia = *StrategiaAlPosto(posto);
    const TEstrazioni storico = StoricoEquo(50, 9);
    const quint32 prima = RandSeed;
    RandSeed = 20251215;
    const QStringList attese = Simula(storico, strategia, 7).Giocate;
    RandSeed = prima;

    TCasuale propria(20251215);
    const auto giocate = GiocateSimulate(CalcolaTabelle(storico), strategia, 7, propria);
    QVERIFY(giocate);
    QStringList righe;
    for (const auto &g : *giocate)
        righe.append(QStringLiteral("Giocata %1: %2").arg(righe.size() + 1).arg(IntToStrArray(g)));
    QCOMPARE(righe, attese);
}

// Running the program's generators through a backtest must leave RandSeed at 99. The Simula run
// afterwards must match the one made before, so the generators draw only from their own sources.
void TestVerifica::programmaSenzaToccareLaSorgenteCondivisa()
{
    const TEstrazioni storico = StoricoEquo(200, 10);
    const quint32 prima = RandSeed;
    RandSeed = 99;
    const QStringList attese = Simula(storico, Strategia::Casuali, 5).Giocate;

    RandSeed = 99;
    auto generatori = GeneratoriProgramma(7);
    QList<GeneratoreBacktest *> elenco;
    for (const auto &g : generatori)
        elenco.append(g.get());
    EseguiBacktest(storico, elenco);
    QCOMPARE(RandSeed, 99u);
    QCOMPARE(Simula(storico, Strategia::Casuali, 5).Giocate, attese);
    RandSeed = prima;
}

// The program's eight generators come in list order: the ElencoStrategie names, then IRRAZIONALE
// and Genera Numeri. A fixed seed gives a repeatable table, and another seed gives a different
// one.
void TestVerifica::programmaStessoSemeStessaTabella()
{
    const TEstrazioni storico = StoricoEquo(300, 11);
    auto tabella = [&](quint32 seme) {
        auto generatori = GeneratoriProgramma(seme);
        QList<GeneratoreBacktest *> elenco;
        for (const auto &g : generatori)
            elenco.append(g.get());
        QList<std::tuple<QString, std::array<qint64, 7>, double>> righe;
        for (const Confronto &c : EseguiBacktest(storico, elenco).Confronti)
            righe.append({c.Nome, c.Osservati, c.ChiQuadro});
        return righe;
    };
    const auto prima = tabella(42);
    QCOMPARE(prima.size(), 8);
    QStringList nomi;
    for (const auto &riga : prima)
        nomi.append(std::get<0>(riga));
    QCOMPARE(nomi, ElencoStrategie() << QStringLiteral("IRRAZIONALE") << QStringLiteral("Genera Numeri"));
    QCOMPARE(tabella(42), prima);
    QVERIFY(tabella(43) != prima);
}

// Comparisons are indexed in the order of ElencoStrategie, so Strategia values cast to int pick
// their row.
void TestVerifica::programmaSaltaDoveNonPuoGiocare()
{
    auto confronti = [](const TEstrazioni &storico) {
        auto generatori = GeneratoriProgramma(1);
        QList<GeneratoreBacktest *> elenco;
        for (const auto &g : generatori)
            elenco.append(g.get());
        return EseguiBacktest(storico, elenco).Confronti;
    };
    // One number at every position: one frequent number, and position 2 only
    // offers what position 1 took.
    TEstrazioni uguali(40, Estrazione({1, 1, 1, 1, 1, 1}));
    auto c = confronti(uguali);
    QCOMPARE(c.at(int(Strategia::Frequenti)).Saltate, 10);
    QCOMPARE(c.at(int(Strategia::PerPosizione)).Saltate, 10);
    QCOMPARE(c.at(int(Strategia::Ritardatari)).Saltate, 0);
    QCOMPARE(c.at(6).Saltate, 0);

    // Every number within 15 draws: no late number is left.
    TEstrazioni ciclo;
    // Draw i holds 6i % 90 + 1 to + 6, so every 15 draws cover all 90 numbers. The 15 checked
    // draws, 30 to 44, leave Ritardatari nothing to play each time.
    for (int i = 0; i < 45; ++i)
        ciclo.append(Estrazione({(6 * i) % 90 + 1, (6 * i) % 90 + 2, (6 * i) % 90 + 3, (6 * i) % 90 + 4,
                                 (6 * i) % 90 + 5, (6 * i) % 90 + 6}));
    c = confronti(ciclo);
    QCOMPARE(c.at(int(Strategia::Ritardatari)).Saltate, 15);
    QCOMPARE(c.at(int(Strategia::Frequenti)).Saltate, 0);

    // A 95 in draw 10 stops "Simula" while it is among the 30 draws before t.
    TEstrazioni fuori = StoricoEquo(60, 12);
    fuori[10].Numeri[3] = 95;
    c = confronti(fuori);
    for (qint32 s = 0; s < 6; ++s)
        QCOMPARE(c.at(s).Saltate, 11);
    QCOMPARE(c.at(6).Saltate, 0);
    QCOMPARE(c.at(7).Saltate, 0);
}

// TestoCella gives the text the window shows; ValoreCella gives the value the exports take.
void TestVerifica::modelli()
{
    // A cell as the window shows it and as the exports take it.
    const auto testo = [](const Tabella &t, int riga, int colonna) {
        return TestoCella(t.righe.at(riga).at(colonna), t.colonne.at(colonna));
    };
    const auto valore = [](const Tabella &t, int riga, int colonna) { return ValoreCella(t.righe.at(riga).at(colonna)); };

    // 200 draws give 170 checked × 10 = 1700 oracle plays, all matching six. Distribution offset
    // 12 holds that count, and offset 13 is titled "6 att.". Numbers use Italian formatting:
    // "1.700", "6,0000".
    const TEstrazioni storico = StoricoEquo(200, 13);
    Oracolo oracolo(storico);
    Uniforme uniforme(3);
    const Tabella confronti = TabellaConfronti(EseguiBacktest(storico, {&oracolo, &uniforme}));
    QCOMPARE(confronti.righe.size(), 2);
    QCOMPARE(confronti.colonne.size(), ColonneConfronti::NumeroColonne);
    QCOMPARE(confronti.colonne.at(ColonneConfronti::PrimaDistribuzione + 13).titolo, "6 att.");
    QCOMPARE(testo(confronti, 0, ColonneConfronti::PrimaDistribuzione + 12), "1.700");
    QCOMPARE(valore(confronti, 0, ColonneConfronti::PrimaDistribuzione + 12).toLongLong(), 1700);
    QCOMPARE(testo(confronti, 0, ColonneConfronti::Media), "6,0000");
    QCOMPARE(testo(confronti, 0, ColonneConfronti::Giudizio), "Meglio del caso");

    const GiocateLette lette = LeggiGiocate(QStringLiteral("1 2 3 4 5 6 SS 1\n1 1 2 3 4 5\n7 8 9 10 11 12"));
    const TEstrazioni estrazioni{Estrazione({1, 2, 3, 4, 5, 60}, 6, 1), Estrazione({7, 8, 50, 51, 52, 53})};
    QList<RigaRiscontro> righe;
    const RiscontroPeriodo periodo =
        ControllaPeriodo(lette.Giocate, estrazioni, {.riga = [&](const RigaRiscontro &r) { righe.append(r); }});

    // Rows run draw by draw. Row 0 is play 1 on draw 0: 5+1 with the SuperStar. Row 3 is the
    // second play on draw 1: 7 8, punti 2.
    const Tabella riscontri = TabellaRiscontri(lette.Giocate, estrazioni);
    QCOMPARE(riscontri.righe.size(), 4);
    QCOMPARE(testo(riscontri, 0, ColonneRiscontri::Giocata), "1 2 3 4 5 6 SS 1");
    QCOMPARE(testo(riscontri, 0, ColonneRiscontri::Categoria), "punti 5+1");
    QCOMPARE(testo(riscontri, 0, ColonneRiscontri::Superstar), "sì");
    // What the window highlights in the play comes with the rows.
    QCOMPARE(righe.at(0).Esito.Indovinati, (QList<qint32>{1, 2, 3, 4, 5}));
    QVERIFY(righe.at(0).Esito.Superstar);
    QCOMPARE(testo(riscontri, 3, ColonneRiscontri::Indovinati), "7 8");
    QVERIFY(!righe.at(3).Esito.Superstar);
    // The Riga column gives the play's line in the pasted text (3), not its position in the list.
    // A play without a SuperStar exports an invalid value rather than "no".
    QCOMPARE(valore(riscontri, 3, ColonneRiscontri::Riga).toInt(), 3);
    QVERIFY(!valore(riscontri, 3, ColonneRiscontri::Superstar).isValid());
    // Only the winning rows: the first (punti 5+1) and the fourth (punti 2).
    const Tabella vincenti = TabellaRiscontri(lette.Giocate, estrazioni, true);
    QCOMPARE(vincenti.righe.size(), 2);
    QCOMPARE(testo(vincenti, 1, ColonneRiscontri::Categoria), "punti 2");

    // One row per play plus a total row. Category columns start at punti 2, and punti 5+1 sits
    // four columns on.
    const Tabella conteggi = TabellaConteggi(lette.Giocate, periodo);
    QCOMPARE(conteggi.righe.size(), 3);
    QCOMPARE(conteggi.colonne.at(ColonneConteggi::PrimaCategoria).titolo, "punti 2");
    QCOMPARE(conteggi.colonne.at(ColonneConteggi::PrimaCategoria + 4).titolo, "punti 5+1");
    QCOMPARE(testo(conteggi, 0, ColonneConteggi::PrimaCategoria + 4), "1");
    QCOMPARE(testo(conteggi, 2, ColonneConteggi::Giocata), "Totale");
    QCOMPARE(testo(conteggi, 2, ColonneConteggi::PrimaCategoria), "1");
    QCOMPARE(testo(conteggi, 2, ColonneConteggi::Superstar), "1");
    // Two plays against two draws: the total row is two draws too, not four checks.
    QCOMPARE(testo(conteggi, 0, ColonneConteggi::Controlli), "2");
    QCOMPARE(testo(conteggi, 2, ColonneConteggi::Controlli), "2");
    // What each play cost over the two draws, at the default prices, and all of them.
    QCOMPARE(conteggi.colonne.at(ColonneConteggi::Costo).titolo, "Costo (€)");
    // The default prices are 100 and 50 cents. Play 1 with SuperStar costs 2 × 150 = 300 cents
    // (3,00 €), play 2 costs 2 × 100 = 200 cents, and the total is 5,00 €. At {250, 100}: 2 × 350
    // + 2 × 250 = 1200 cents.
    QCOMPARE(testo(conteggi, 0, ColonneConteggi::Costo), "3,00");
    QCOMPARE(testo(conteggi, 1, ColonneConteggi::Costo), "2,00");
    QCOMPARE(testo(conteggi, 2, ColonneConteggi::Costo), "5,00");
    QCOMPARE(testo(TabellaConteggi(lette.Giocate, periodo, {250, 100}), 2, ColonneConteggi::Costo), "12,00");
    // The category by its name in the exports, not by an internal number.
    QCOMPARE(valore(riscontri, 0, ColonneRiscontri::Categoria).toString(), "punti 5+1");
    QCOMPARE(valore(riscontri, 3, ColonneRiscontri::Categoria).toString(), "punti 2");

    const Tabella scartate = TabellaScartate(lette.Scartate);
    QCOMPARE(scartate.righe.size(), 1);
    QCOMPARE(testo(scartate, 0, ColonneScartate::Motivo), "il numero 1 è ripetuto");
}

// The history is stored newest first. IndiceUltimaEstrazione picks the latest date (index 0), not
// the last index. EstrazioniTra returns the period in date order whatever the input order.
void TestVerifica::periodoInvertitoEInOrdineDiData()
{
    // Newest first, as some archives are written.
    const TEstrazioni storico{Datata(Estrazione({1, 2, 3, 4, 5, 9}, 7, 9), QDate(2025, 1, 9), 3),
                              Datata(Estrazione({1, 2, 3, 4, 5, 8}, 7, 9), QDate(2025, 1, 5), 2),
                              Datata(Estrazione({1, 2, 3, 4, 5, 7}, 7, 9), QDate(2025, 1, 2), 1)};
    QCOMPARE(IndiceUltimaEstrazione(storico), 0);
    QCOMPARE(PrimaData(storico), QDate(2025, 1, 2));
    const TEstrazioni periodo = EstrazioniTra(storico, QDate(2025, 1, 1), QDate(2025, 1, 31));
    QCOMPARE(periodo.size(), 3);
    QCOMPARE(periodo.at(0).Concorso, 1);
    QCOMPARE(periodo.at(2).Concorso, 3);

    const GiocateLette lette = LeggiGiocate(QStringLiteral("1 2 3 4 5 6"));
    SceltaEstrazioni scelta;
    scelta.tipo = SceltaEstrazioni::Tipo::Periodo;
    scelta.dal = QDate(2025, 1, 31);
    scelta.al = QDate(2025, 1, 1);
    // Dates given in reverse select no draws, and the message names both dates as dd/MM/yyyy. An
    // empty period gets its own message.
    const EsitoVerifica esito = VerificaGiocate(lette, storico, scelta, {});
    QVERIFY(esito.scelte.isEmpty());
    QCOMPARE(esito.testo, QStringLiteral("1 giocata verificata; le date del periodo sono invertite: il 31/01/2025 "
                                         "viene dopo il 01/01/2025."));
    scelta.dal = QDate(2025, 2, 1);
    scelta.al = QDate(2025, 2, 28);
    QCOMPARE(VerificaGiocate(lette, storico, scelta, {}).testo,
             QStringLiteral("1 giocata verificata; nessuna estrazione nel periodo."));
}

namespace {

// Per draw, ten plays: how many matched 0, 1, 2, 3 numbers. Less varied than
// ten independent plays would be, so the design effect falls below 1.
AccumuloIndovinati AccumuloFisso()
{
    using Conte = std::array<qint64, 7>;
    // Each row counts the plays of one draw by matches 0, 1, 2; each row sums to ten plays.
    const Conte schema[] = {{7, 2, 1}, {6, 4, 0}, {7, 3, 0}, {5, 4, 1}, {6, 4, 0}, {6, 3, 1}, {10, 0, 0}, {5, 5, 0}};
    AccumuloIndovinati a;
    // Every 40th draw, at offset 4, replaces a row worth 4 matches with one worth 5 that has a
    // single three-match play. Per 8 draws the schema gives 31 matches, so 50 cycles plus 10
    // extras make 1560 over 4000 plays, a mean of 0.39.
    for (int i = 0; i < 400; ++i)
        a.AggiungiEstrazione(i % 40 == 4 ? Conte{7, 2, 0, 1} : schema[i % 8]);
    return a;
}

} // namespace

// Classes 0, 1, 2 and 3-or-more give 3 degrees of freedom. The interval level 0.996875 is 1 −
// 0.05/(2·8) for eight generators. The uncorrected p 0.012 would flag the generator; the corrected
// 0.198 does not, and the interval holds 0.4, so the verdict stays "compatible".
void TestVerifica::raoScottSecondoOrdine()
{
    // Reference: an independent computation in plain Python (Gauss-Jordan
    // inverse of the null covariance, the regularised incomplete gamma by
    // series and continued fraction, statistics.NormalDist for the quantile).
    const Confronto c = AccumuloFisso().Valuta(QStringLiteral("Fisso"), 8);
    QCOMPARE(c.Classi.size(), 4);
    QCOMPARE(c.Classi.at(3).Da, 3);
    QCOMPARE(c.Gradi, 3);
    const auto vicino = [](double x, double atteso) { return std::abs(x - atteso) <= 1e-9 * std::abs(atteso); };
    QVERIFY2(vicino(c.EffettoDisegno, 0.847667822341), qPrintable(QString::number(c.EffettoDisegno, 'g', 12)));
    QVERIFY2(vicino(c.GradiEffettivi, 2.76271479958), qPrintable(QString::number(c.GradiEffettivi, 'g', 12)));
    QVERIFY2(vicino(c.ChiQuadro, 10.4059958046), qPrintable(QString::number(c.ChiQuadro, 'g', 12)));
    QVERIFY2(vicino(c.PValore, 0.012383099968), qPrintable(QString::number(c.PValore, 'g', 12)));
    QVERIFY2(vicino(c.PValoreCorretto, 0.198129599487), qPrintable(QString::number(c.PValoreCorretto, 'g', 12)));
    QCOMPARE(c.Media, 0.39);
    QVERIFY2(vicino(c.MediaMin, 0.364849624153), qPrintable(QString::number(c.MediaMin, 'g', 12)));
    QVERIFY2(vicino(c.MediaMax, 0.415150375847), qPrintable(QString::number(c.MediaMax, 'g', 12)));
    QCOMPARE(c.LivelloIntervallo, 0.996875);
    QCOMPARE(c.Giudizio, TGiudizio::Compatibile);
}

void TestVerifica::verdettoConcordaConIntervallo()
{
    // Fair histories and the program's eight generators: whatever the
    // verdict, it agrees with the interval printed beside it. Also a small
    // check of the level (the full simulation is bench_verifica --simula):
    // 120 histories, the uncorrected p-value under 5% about one time in
    // twenty for each generator.
    constexpr int Storie = 120;
    std::array<int, 8> sotto5{};
    QStringList nomi;
    for (int s = 0; s < Storie; ++s) {
        // 230 draws leave 200 checked, enough for every generator to get a verdict.
        const EsitoBacktest esito = EseguiBacktestProgramma(StoricoEquo(230, 1000 + s), 77 + s, {});
        QCOMPARE(esito.Confronti.size(), 8);
        for (int g = 0; g < 8; ++g) {
            const Confronto &c = esito.Confronti.at(g);
            nomi.append(c.Nome);
            // Counts, per generator, the uncorrected p-values under 5% across the 120 histories.
            sotto5[size_t(g)] += c.PValore < 0.05;
            // "Better" and "worse" require the interval to sit wholly on one side of 0.4.
            // "Different" and "compatible" require it to contain 0.4, and they split on the
            // corrected p-value against Alfa.
            const bool contiene = c.MediaMin <= MediaCaso && MediaCaso <= c.MediaMax;
            switch (c.Giudizio) {
            case TGiudizio::Meglio:
                QVERIFY(c.MediaMin > MediaCaso);
                break;
            case TGiudizio::Peggio:
                QVERIFY(c.MediaMax < MediaCaso);
                break;
            case TGiudizio::Diverso:
                QVERIFY(contiene);
                QVERIFY(c.PValoreCorretto < Alfa);
                break;
            case TGiudizio::Compatibile:
                QVERIFY2(contiene, qPrintable(QStringLiteral("%1: %2 .. %3").arg(c.Nome).arg(c.MediaMin).arg(c.MediaMax)));
                QVERIFY(c.PValoreCorretto >= Alfa);
                break;
            case TGiudizio::DatiInsufficienti:
                QFAIL("200 draws are enough");
            }
        }
    }
    // Binomial(120, 0.05): mean 6, sd 2.39; 0..14 holds 99.9% of it.
    for (int g = 0; g < 8; ++g)
        QVERIFY2(sotto5[size_t(g)] <= 14, qPrintable(QStringLiteral("%1: %2 su %3").arg(nomi.at(g)).arg(sotto5[size_t(g)]).arg(Storie)));
}

// The same seed on the history and on its reverse must give identical counts and mean, so the
// backtest orders draws by date before playing them.
void TestVerifica::backtestInOrdineDiData()
{
    const TEstrazioni storico = StoricoEquo(200, 21);
    TEstrazioni rovesciato = storico;
    std::reverse(rovesciato.begin(), rovesciato.end());
    Uniforme a(5), b(5);
    const Confronto diritto = EseguiBacktest(storico, {&a}).Confronti.at(0);
    const Confronto inverso = EseguiBacktest(rovesciato, {&b}).Confronti.at(0);
    QCOMPARE(inverso.Osservati, diritto.Osservati);
    QCOMPARE(inverso.Media, diritto.Media);
}

void TestVerifica::fraseComplessiva_data()
{
    QTest::addColumn<QList<int>>("giudizi");
    QTest::addColumn<QString>("frase");
    using G = TGiudizio;
    // Verdicts are given as ints; the generator names G0, G1, ... follow their positions.
    QTest::newRow("none differs") << QList<int>{int(G::Compatibile), int(G::Compatibile)}
                                  << "Nessuna strategia ha indovinato più del caso.";
    QTest::newRow("one better") << QList<int>{int(G::Meglio), int(G::Compatibile)}
                                << "«G0» ha indovinato più del caso.";
    QTest::newRow("worse and different")
        << QList<int>{int(G::Peggio), int(G::Diverso), int(G::Peggio)}
        << "Nessuna strategia ha indovinato più del caso; «G0» e «G2» hanno indovinato meno del caso; «G1» "
           "distribuisce i numeri indovinati in modo diverso dal caso.";
    QTest::newRow("too few") << QList<int>{int(G::DatiInsufficienti)}
                             << "Dati insufficienti: servono più estrazioni per confrontare le strategie con il caso.";
}

// The comparisons carry only a name and a verdict. The full result text must open with exactly the
// summary sentence followed by a space.
void TestVerifica::fraseComplessiva()
{
    QFETCH(QList<int>, giudizi);
    QFETCH(QString, frase);
    EsitoBacktest esito;
    for (qsizetype i = 0; i < giudizi.size(); ++i) {
        Confronto c;
        c.Nome = QStringLiteral("G%1").arg(i);
        c.Giudizio = TGiudizio(giudizi.at(i));
        esito.Confronti.append(c);
    }
    QCOMPARE(FraseComplessiva(esito), frase);
    QVERIFY(TestoEsitoBacktest(esito, 100, 10, 4).startsWith(frase + u' '));
}

// P-values print with four decimals and a comma. Anything below 0.0001, including 0, prints as "<
// 0,0001", so 0.01238 becomes "0,0124".
void TestVerifica::testiDelRisultato()
{
    QCOMPARE(TestoProbabilita(0), QStringLiteral("< 0,0001"));
    QCOMPARE(TestoProbabilita(0.00004), QStringLiteral("< 0,0001"));
    QCOMPARE(TestoProbabilita(0.0001), QStringLiteral("0,0001"));
    QCOMPARE(TestoProbabilita(0.01238), QStringLiteral("0,0124"));

    // Said once: chance alone flags one fair generator in twenty at 5%, and what the correction does.
    const QString correzione = TestoCorrezione(8);
    QVERIFY(correzione.contains(QStringLiteral("circa un generatore equo su venti")));
    QVERIFY(correzione.contains(QStringLiteral("Bonferroni")));
    QVERIFY(correzione.contains(QStringLiteral("0,003125")));
    QVERIFY(correzione.contains(QStringLiteral("99,69%")));
    EsitoBacktest esito;
    esito.Confronti.resize(8);
    QCOMPARE(TestoEsitoBacktest(esito, 100, 10, 4).count(QStringLiteral("su venti")), 1);

    // The verdict says what was tested, and the oracle's p-value is no "0,0000".
    QVERIFY(TestoGiudizio(TGiudizio::Compatibile).startsWith(QStringLiteral("Nessuna differenza dimostrata:")));
    QVERIFY(!TestoGiudizio(TGiudizio::Compatibile).contains(QStringLiteral("né più né meno")));
    const TEstrazioni storico = StoricoEquo(200, 13);
    Oracolo oracolo(storico);
    // The oracle's p-values, raw and corrected, print as "< 0,0001", never as a row of zeros.
    // Column 1 is the verdict.
    const Tabella confronti = TabellaConfronti(EseguiBacktest(storico, {&oracolo}));
    const auto cella = [&](int colonna) {
        return TestoCella(confronti.righe.at(0).at(colonna), confronti.colonne.at(colonna));
    };
    QCOMPARE(cella(ColonneConfronti::PValore), QStringLiteral("< 0,0001"));
    QCOMPARE(cella(ColonneConfronti::PCorretto), QStringLiteral("< 0,0001"));
    QCOMPARE(confronti.colonne.at(1).titolo, QStringLiteral("Verdetto"));
    QCOMPARE(cella(1), QStringLiteral("Meglio del caso"));
}

// Supplies main() with a QCoreApplication, so no GUI is needed. The .moc include is required
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestVerifica)
#include "tst_verifica.moc"
