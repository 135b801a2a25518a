// SPDX-License-Identifier: GPL-3.0-or-later
// The report rules on small histories, without any widget.
#include "common/storicoprova.h"
#include "stats/ambi.h"
#include "stats/eco.h"
#include "stats/frequenze.h"

#include <QLocale>
#include <QtTest>

#include <functional>
#include <limits>
#include <map>
#include <random>

namespace {

using Numeri = std::array<qint32, 6>;

// Builds a history from the given lists of six numbers, keeping their order, with the Jolly and
// SuperStar fixed as in every fixture here. An empty list gives an empty history.
TEstrazioni Storia(std::initializer_list<Numeri> estrazioni)
{
    TEstrazioni storia;
    for (const Numeri &n : estrazioni)
        storia.append(Estrazione(n, 77, 78, 1));
    return storia;
}

// Gives `volte` copies of one draw. For example, `Ripeti({1, 2, 3, 4, 5, 6}, 90)` makes each of
// the six numbers count 90.
TEstrazioni Ripeti(const Numeri &numeri, int volte)
{
    return TEstrazioni(volte, Estrazione(numeri, 77, 78, 1));
}

// Fifteen draws holding every number 1..90 once.
TEstrazioni TuttiINumeri()
{
    // Draw i holds 6i+1 to 6i+6, so i = 0 gives 1..6 and i = 14 gives 85..90.
    TEstrazioni storia;
    for (int i = 0; i < 15; ++i)
        storia.append(Estrazione({6 * i + 1, 6 * i + 2, 6 * i + 3, 6 * i + 4, 6 * i + 5, 6 * i + 6}, 77, 78, 1));
    return storia;
}

// The expected lines keep exactly the order given, because every test compares whole lists, order
// included.
QStringList Frequenze(std::initializer_list<std::pair<int, int>> righe)
{
    QStringList testo;
    for (const auto &[numero, frequenza] : righe)
        testo.append(QStringLiteral("Numero %1 - Frequenza %2").arg(numero).arg(frequenza));
    return testo;
}

// Lists every number from 1 to 90 that is not in `estratti`, in rising order. An empty list yields
// all 90 lines.
QStringList MaiEstrattiTranne(const QList<int> &estratti)
{
    QStringList righe;
    for (int n = 1; n <= 90; ++n)
        if (!estratti.contains(n))
            righe.append(QStringLiteral("Numero %1 - Mai estratto").arg(n));
    return righe;
}

// Each triple is written as first, second and count. The callers always put the smaller number of
// the pair first.
QStringList Coppie(std::initializer_list<std::array<int, 3>> righe)
{
    QStringList testo;
    for (const auto &[primo, secondo, frequenza] : righe)
        testo.append(QStringLiteral("Coppia (%1, %2) - Frequenza %3").arg(primo).arg(secondo).arg(frequenza));
    return testo;
}

// The text of the error a report raises, empty when it raises none.
QString ErroreDi(const std::function<void()> &report)
{
    // Only `Errore` is caught. Any other exception leaves the call and fails the test.
    try {
        report();
    } catch (const Errore &errore) {
        return errore.messaggio();
    }
    return {};
}

} // namespace

// Each `_data` slot fills a table of rows, and the slot of the same name fetches one row at a
// time, so every case below runs once per row.
class TestStatistiche : public QObject
{
    Q_OBJECT

private slots:
    void conteggiPerNumero_data();
    void conteggiPerNumero();
    void maiEstratti_data();
    void maiEstratti();
    void perPosizione_data();
    void perPosizione();
    void numeriFuoriIntervallo_data();
    void numeriFuoriIntervallo();
    void media_data();
    void media();
    void mediaComePrintf_data();
    void mediaComePrintf();
    void ambi_data();
    void ambi();
    void ambiContatiAMano();
    void eco_data();
    void eco();
};

// Expected ordering for the two reports. Most frequent means falling count, with ties in rising
// number order. Least frequent means rising count, with ties in rising number order. Numbers never
// drawn appear in neither list.
void TestStatistiche::conteggiPerNumero_data()
{
    QTest::addColumn<TEstrazioni>("storia");
    QTest::addColumn<QStringList>("piuFrequenti");
    QTest::addColumn<QStringList>("menoFrequenti");

    QTest::newRow("nessuna estrazione") << TEstrazioni() << QStringList() << QStringList();

    // 10 and 20 tie at the top, eight numbers tie at the bottom.
    QTest::newRow("pari merito ai due estremi")
        << Storia({{20, 10, 30, 40, 50, 60}, {61, 51, 41, 31, 10, 20}})
        << Frequenze({{10, 2}, {20, 2}, {30, 1}, {31, 1}, {40, 1}, {41, 1}, {50, 1}, {51, 1}, {60, 1}, {61, 1}})
        << Frequenze({{30, 1}, {31, 1}, {40, 1}, {41, 1}, {50, 1}, {51, 1}, {60, 1}, {61, 1}, {10, 2}, {20, 2}});

    // A number repeated within one draw counts once per occurrence. Here 5 appears three times, so
    // its frequency is 3.
    QTest::newRow("numero ripetuto nella stessa estrazione")
        << Storia({{5, 8, 5, 11, 40, 5}})
        << Frequenze({{5, 3}, {8, 1}, {11, 1}, {40, 1}})
        << Frequenze({{8, 1}, {11, 1}, {40, 1}, {5, 3}});

    // Jolly 77 and SuperStar 78 in every draw of these fixtures.
    TEstrazioni conJolly = Storia({{1, 2, 3, 4, 5, 6}});
    // Jolly 1 and SuperStar 90 change nothing. Number 1 still counts once, and 90 does not appear
    // at all.
    conJolly[0].Jolly = 1;
    conJolly[0].Superstar = 90;
    QTest::newRow("jolly e superstar non contano")
        << conJolly << Frequenze({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}})
        << Frequenze({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}});

    // All six numbers tie, so the same six lines appear in both reports. The rows with 90 and 91
    // copies show that counts are not capped.
    QTest::newRow("90 volte e ancora tra i meno frequenti")
        << Ripeti({1, 2, 3, 4, 5, 6}, 90) << Frequenze({{1, 90}, {2, 90}, {3, 90}, {4, 90}, {5, 90}, {6, 90}})
        << Frequenze({{1, 90}, {2, 90}, {3, 90}, {4, 90}, {5, 90}, {6, 90}});

    QTest::newRow("91 volte: ancora tra i meno frequenti")
        << Ripeti({1, 2, 3, 4, 5, 6}, 91) << Frequenze({{1, 91}, {2, 91}, {3, 91}, {4, 91}, {5, 91}, {6, 91}})
        << Frequenze({{1, 91}, {2, 91}, {3, 91}, {4, 91}, {5, 91}, {6, 91}});

    // The extra draw repeats 1, which lifts it to 92. The five new numbers appear once each and
    // head the least-frequent list.
    TEstrazioni misto = Ripeti({1, 2, 3, 4, 5, 6}, 91);
    misto.append(Estrazione({7, 8, 9, 10, 11, 1}, 77, 78, 1));
    QTest::newRow("91 volte accanto a numeri rari")
        << misto
        << Frequenze({{1, 92}, {2, 91}, {3, 91}, {4, 91}, {5, 91}, {6, 91}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}})
        << Frequenze({{7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {2, 91}, {3, 91}, {4, 91}, {5, 91}, {6, 91}, {1, 92}});
}

void TestStatistiche::conteggiPerNumero()
{
    QFETCH(TEstrazioni, storia);
    QFETCH(QStringList, piuFrequenti);
    QFETCH(QStringList, menoFrequenti);

    // Both reports run on the same history and must agree on each count.
    QCOMPARE(Statistiche::NumeriPiuFrequenti(storia), piuFrequenti);
    QCOMPARE(Statistiche::NumeriMenoFrequenti(storia), menoFrequenti);
}

void TestStatistiche::maiEstratti_data()
{
    QTest::addColumn<TEstrazioni>("storia");
    QTest::addColumn<QStringList>("righe");

    // With no draws, all 90 numbers are reported as never drawn.
    QTest::newRow("nessuna estrazione") << TEstrazioni() << MaiEstrattiTranne({});
    QTest::newRow("tutti estratti") << TuttiINumeri() << QStringList();

    // Draw 3 holds 19..24, so index 2 is 21. Putting 1 there leaves 21 out of the main numbers.
    TEstrazioni soloJolly = TuttiINumeri();
    soloJolly[3].Numeri[2] = 1; // 21 leaves the draws ...
    soloJolly[5].Jolly = 21;    // ... and only comes back as Jolly
    soloJolly[6].Superstar = 21;
    QTest::newRow("solo come jolly o superstar") << soloJolly << QStringList{QStringLiteral("Numero 21 - Mai estratto")};

    // Values 0, 91, -1 and the qint32 maximum are skipped here without any error. Only 1 and 90
    // count as drawn.
    QTest::newRow("fuori intervallo ignorati")
        << Storia({{0, 91, -1, 90, std::numeric_limits<qint32>::max(), 1}}) << MaiEstrattiTranne({1, 90});
}

void TestStatistiche::maiEstratti()
{
    QFETCH(TEstrazioni, storia);
    QFETCH(QStringList, righe);
    QCOMPARE(Statistiche::MaiEstratti(storia), righe);
}

void TestStatistiche::perPosizione_data()
{
    QTest::addColumn<TEstrazioni>("storia");
    QTest::addColumn<QStringList>("righe");

    // Six positions times 90 numbers gives 540 lines when there are no draws. They run position by
    // position, numbers rising, each with count 0.
    QStringList vuota;
    for (int p = 1; p <= 6; ++p)
        for (int n = 1; n <= 90; ++n)
            vuota.append(QStringLiteral("Posizione %1: Numero %2 - Frequenza 0").arg(p).arg(n));
    QTest::newRow("nessuna estrazione: 540 righe") << TEstrazioni() << vuota;

    // Per position, only the numbers with the highest count are listed, ties in rising order.
    // Position 1 sees 40 twice and 1 once, so only 40 appears. Position 3 sees 70, 7 and 3 once
    // each and lists 3, 7, 70.
    QTest::newRow("pari merito in posizione 3, ordine del file")
        << Storia({{40, 2, 70, 4, 5, 6}, {40, 2, 7, 4, 5, 6}, {1, 3, 3, 3, 3, 3}})
        << QStringList{
               QStringLiteral("Posizione 1: Numero 40 - Frequenza 2"),
               QStringLiteral("Posizione 2: Numero 2 - Frequenza 2"),
               QStringLiteral("Posizione 3: Numero 3 - Frequenza 1"),
               QStringLiteral("Posizione 3: Numero 7 - Frequenza 1"),
               QStringLiteral("Posizione 3: Numero 70 - Frequenza 1"),
               QStringLiteral("Posizione 4: Numero 4 - Frequenza 2"),
               QStringLiteral("Posizione 5: Numero 5 - Frequenza 2"),
               QStringLiteral("Posizione 6: Numero 6 - Frequenza 2"),
           };
}

void TestStatistiche::perPosizione()
{
    QFETCH(TEstrazioni, storia);
    QFETCH(QStringList, righe);
    QCOMPARE(Statistiche::FrequentiPerPosizione(storia), righe);
}

// Each row puts one out-of-range value at a different index of the draw, from 0 to 5.
void TestStatistiche::numeriFuoriIntervallo_data()
{
    QTest::addColumn<int>("valore");
    QTest::addColumn<int>("posizione");

    QTest::newRow("zero in prima posizione") << 0 << 0;
    QTest::newRow("91 in ultima posizione") << 91 << 5;
    QTest::newRow("negativo") << -1 << 2;
    QTest::newRow("un milione") << 1000000 << 3;
}

void TestStatistiche::numeriFuoriIntervallo()
{
    QFETCH(int, valore);
    QFETCH(int, posizione);

    // The bad number sits in the second draw, after a sound one.
    TEstrazioni storia = Storia({{1, 2, 3, 4, 5, 6}, {11, 12, 13, 14, 15, 16}});
    // `posizione` indexes `Numeri` directly, from 0 to 5.
    storia[1].Numeri[posizione] = valore;

    // Every report that counts into a table indexed by number raises this same text.
    const QString range = QStringLiteral("Range check error");
    QCOMPARE(ErroreDi([&] { Statistiche::NumeriPiuFrequenti(storia); }), range);
    QCOMPARE(ErroreDi([&] { Statistiche::NumeriMenoFrequenti(storia); }), range);
    QCOMPARE(ErroreDi([&] { Statistiche::FrequentiPerPosizione(storia); }), range);
    QCOMPARE(ErroreDi([&] { Statistiche::AmbiFrequenti(storia); }), range);
    // Never drawn compares numbers and has no table to overrun.
    QCOMPARE(ErroreDi([&] { Statistiche::MaiEstratti(storia); }), QString());
    // Nor has the average, which sums whatever is stored.
    QCOMPARE(Statistiche::MediaNumerica(storia, QLocale::c()).righe.size(), 2);
}

void TestStatistiche::media_data()
{
    QTest::addColumn<TEstrazioni>("storia");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("errore");

    // The Italian locale writes the decimal comma and the C locale writes the point. The averages
    // are always shown with two decimals.
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const QLocale c = QLocale::c();
    const QString overflow = QStringLiteral("Integer overflow");

    QTest::newRow("nessuna estrazione") << TEstrazioni() << italiano << QStringList() << QString();
    QTest::newRow("3,50 in italiano") << Storia({{1, 2, 3, 4, 5, 6}}) << italiano
                                      << QStringList{QStringLiteral("Estrazione 1: Media = 3,50")} << QString();
    QTest::newRow("3.50 in C") << Storia({{1, 2, 3, 4, 5, 6}}) << c
                               << QStringList{QStringLiteral("Estrazione 1: Media = 3.50")} << QString();
    // Lines are numbered from 1 in history order. The second draw sums to 7, and 7/6 = 1.1666…,
    // which rounds to 1,17.
    QTest::newRow("7/6 arrotondato, numerate in ordine")
        << Storia({{90, 90, 90, 90, 90, 90}, {1, 1, 1, 1, 1, 2}, {1, 1, 1, 1, 1, 1}}) << italiano
        << QStringList{QStringLiteral("Estrazione 1: Media = 90,00"), QStringLiteral("Estrazione 2: Media = 1,17"),
                       QStringLiteral("Estrazione 3: Media = 1,00")}
        << QString();
    // 2147483647 / 6 = 357913941.1666…, shown as 357913941,17 with no grouping dots even in the
    // Italian locale.
    QTest::newRow("nessun separatore delle migliaia")
        << Storia({{std::numeric_limits<qint32>::max(), 0, 0, 0, 0, 0}}) << italiano
        << QStringList{QStringLiteral("Estrazione 1: Media = 357913941,17")} << QString();
    // (max − 5) + 5 × 1 lands exactly on the qint32 maximum, which is still in range. The average
    // is the same as in the row above.
    QTest::newRow("somma al limite") << Storia({{std::numeric_limits<qint32>::max() - 5, 1, 1, 1, 1, 1}}) << c
                                     << QStringList{QStringLiteral("Estrazione 1: Media = 357913941,17").replace(',', '.')}
                                     << QString();
    // The second draw reaches max + 1. The line already made for the first draw is kept, and the
    // third draw is never reported.
    QTest::newRow("overflow: restano le righe prima")
        << Storia({{1, 2, 3, 4, 5, 6}, {std::numeric_limits<qint32>::max() - 4, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}})
        << italiano << QStringList{QStringLiteral("Estrazione 1: Media = 3,50")} << overflow;
    // max + 1 already at the second number, so no line is made at all.
    QTest::newRow("overflow alla prima estrazione")
        << Storia({{std::numeric_limits<qint32>::max(), 1, 0, 0, 0, 0}}) << c << QStringList() << overflow;
    // The sum is checked at every step, even if it would come back in range.
    QTest::newRow("overflow in una somma parziale")
        << Storia({{std::numeric_limits<qint32>::max(), 1, -10, 0, 0, 0}}) << c << QStringList() << overflow;
}

void TestStatistiche::media()
{
    QFETCH(TEstrazioni, storia);
    QFETCH(QLocale, locale);
    QFETCH(QStringList, righe);
    QFETCH(QString, errore);

    const Statistiche::Medie medie = Statistiche::MediaNumerica(storia, locale);
    QCOMPARE(medie.righe, righe);
    // `interrotte` is mapped to the overflow message, so it can be compared with the text expected
    // by each row.
    QCOMPARE(medie.interrotte ? Errori::IntegerOverflow() : QString(), errore);
}

void TestStatistiche::mediaComePrintf_data()
{
    QTest::addColumn<int>("da");
    QTest::addColumn<int>("a");

    // Each row checks 1401 consecutive sums. The range near the minimum reaches the qint32 minimum
    // itself.
    QTest::newRow("intorno a zero") << -700 << 700;
    QTest::newRow("verso il massimo") << std::numeric_limits<qint32>::max() - 700 << std::numeric_limits<qint32>::max();
    QTest::newRow("verso il minimo") << std::numeric_limits<qint32>::min() << std::numeric_limits<qint32>::min() + 700;
}

// Two decimals of the double average, whatever the sum: the same digits as
// "%.2f" in the C locale.
void TestStatistiche::mediaComePrintf()
{
    QFETCH(int, da);
    QFETCH(int, a);

    TEstrazioni storia;
    // The counter is 64-bit so that `++somma` can pass the qint32 maximum when `a` equals it. A
    // 32-bit counter would wrap and never end the loop.
    for (qint64 somma = da; somma <= a; ++somma)
        storia.append(Estrazione({qint32(somma), 0, 0, 0, 0, 0}, 77, 78, 1));
    const Statistiche::Medie medie = Statistiche::MediaNumerica(storia, QLocale::c());
    QVERIFY(!medie.interrotte);
    QCOMPARE(medie.righe.size(), storia.size());
    for (qsizetype i = 0; i < storia.size(); ++i) {
        const QString atteso = QStringLiteral("Estrazione %1: Media = ").arg(i + 1)
                               + QString::asprintf("%.2f", storia[i].Numeri[0] / 6.0);
        QCOMPARE(medie.righe[i], atteso);
    }
}

void TestStatistiche::ambi_data()
{
    QTest::addColumn<TEstrazioni>("storia");
    QTest::addColumn<QStringList>("righe");

    QTest::newRow("nessuna estrazione") << TEstrazioni() << QStringList();

    // Pairs are written smaller number first. Ties keep rising order by first and then by second
    // number, as this one-draw case shows with all 15 pairs at count 1.
    QTest::newRow("una estrazione: 15 coppie in ordine")
        << Storia({{1, 2, 3, 4, 5, 6}})
        << Coppie({{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {1, 6, 1}, {2, 3, 1}, {2, 4, 1}, {2, 5, 1},
                   {2, 6, 1}, {3, 4, 1}, {3, 5, 1}, {3, 6, 1}, {4, 5, 1}, {4, 6, 1}, {5, 6, 1}});

    // The order of numbers within the draw does not matter. The pairs come out sorted just as for
    // 1..6.
    QTest::newRow("ordine nell'estrazione indifferente")
        << Storia({{90, 7, 3, 60, 45, 12}})
        << Coppie({{3, 7, 1}, {3, 12, 1}, {3, 45, 1}, {3, 60, 1}, {3, 90, 1}, {7, 12, 1}, {7, 45, 1}, {7, 60, 1},
                   {7, 90, 1}, {12, 45, 1}, {12, 60, 1}, {12, 90, 1}, {45, 60, 1}, {45, 90, 1}, {60, 90, 1}});

    // (10, 20) occurs in both draws and leads with count 2. The other 28 pairs follow at count 1
    // in rising order.
    QTest::newRow("due estrazioni con 10 e 20 in comune")
        << Storia({{10, 20, 1, 2, 3, 4}, {5, 20, 6, 10, 7, 8}})
        << Coppie({{10, 20, 2},
                   {1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 10, 1}, {1, 20, 1}, {2, 3, 1}, {2, 4, 1},
                   {2, 10, 1}, {2, 20, 1}, {3, 4, 1}, {3, 10, 1}, {3, 20, 1}, {4, 10, 1}, {4, 20, 1},
                   {5, 6, 1}, {5, 7, 1}, {5, 8, 1}, {5, 10, 1}, {5, 20, 1}, {6, 7, 1}, {6, 8, 1},
                   {6, 10, 1}, {6, 20, 1}, {7, 8, 1}, {7, 10, 1}, {7, 20, 1}, {8, 10, 1}, {8, 20, 1}});

    // Jolly 77 and SuperStar 78 ride along in every draw and never pair.
    QTest::newRow("numero doppio, coppia uguale mai elencata")
        << Storia({{5, 5, 8, 11, 40, 62}})
        << Coppie({{5, 8, 2}, {5, 11, 2}, {5, 40, 2}, {5, 62, 2},
                   {8, 11, 1}, {8, 40, 1}, {8, 62, 1}, {11, 40, 1}, {11, 62, 1}, {40, 62, 1}});
}

void TestStatistiche::ambi()
{
    QFETCH(TEstrazioni, storia);
    QFETCH(QStringList, righe);
    QCOMPARE(Statistiche::AmbiFrequenti(storia), righe);
}

// Random draws, repeated numbers among them, against pairs counted one by
// one with the smaller number first and sorted by falling count.
void TestStatistiche::ambiContatiAMano()
{
    // The fixed seed makes the history, and so the expected list, the same on every run.
    std::mt19937 generatore(17);
    std::uniform_int_distribution<int> numero(1, 90);
    std::uniform_int_distribution<int> piccolo(1, 12);
    TEstrazioni storia;
    for (int i = 0; i < 3000; ++i) {
        TEstrazione e;
        // A third of the draws from 1..12 only: counts of a few hundred, and
        // numbers repeated within a draw.
        for (qint32 &n : e.Numeri)
            n = i % 3 == 0 ? piccolo(generatore) : numero(generatore);
        storia.append(e);
    }

    // `std::map` iterates pairs in rising (first, second) order. The stable sort by count then
    // keeps ties in that order, which is the report's tie order.
    std::map<std::pair<int, int>, int> conte;
    for (const TEstrazione &e : storia)
        for (int j = 0; j < 6; ++j)
            for (int k = j + 1; k < 6; ++k)
                if (e.Numeri[j] != e.Numeri[k])
                    ++conte[{std::min(e.Numeri[j], e.Numeri[k]), std::max(e.Numeri[j], e.Numeri[k])}];
    std::vector<std::array<int, 3>> attese;
    for (const auto &[coppia, conta] : conte)
        attese.push_back({coppia.first, coppia.second, conta});
    std::stable_sort(attese.begin(), attese.end(), [](const auto &a, const auto &b) { return a[2] > b[2]; });
    QStringList righe;
    for (const auto &[primo, secondo, conta] : attese)
        righe.append(QStringLiteral("Coppia (%1, %2) - Frequenza %3").arg(primo).arg(secondo).arg(conta));

    // There are 90 × 89 / 2 = 4005 possible pairs. More than 3900 lines shows that almost all of
    // them occur, so the comparison covers nearly the whole table.
    QVERIFY(righe.size() > 3900);
    QCOMPARE(Statistiche::AmbiFrequenti(storia), righe);
}

void TestStatistiche::eco_data()
{
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("testo");

    QTest::newRow("nessuna riga") << QStringList() << QString();
    // Every line, the last included, ends with CRLF. No lines gives an empty string, and one empty
    // line gives just CRLF.
    QTest::newRow("tre righe") << QStringList{"A", "B", "C"} << QStringLiteral("A\r\nB\r\nC\r\n");
    QTest::newRow("una riga vuota") << QStringList{QString()} << QStringLiteral("\r\n");
}

void TestStatistiche::eco()
{
    QFETCH(QStringList, righe);
    QFETCH(QString, testo);
    QCOMPARE(Statistiche::TestoEco(righe), testo);
}

// Runs without a `QApplication`, which is enough because no widget is created.
QTEST_APPLESS_MAIN(TestStatistiche)
#include "tst_statistiche.moc"
