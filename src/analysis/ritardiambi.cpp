// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ritardiambi.h"

#include "analysis/forme.h"
#include "analysis/ritardi.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// The place of each pair in the list, whichever number comes first; -1 for
// a number with itself.
const std::array<std::array<qint16, NumeroMassimo + 1>, NumeroMassimo + 1> &IndiciAmbi()
{
    // Built once. Pairs are numbered in the order (1,2)=0, (1,3)=1, … (89,90)=4004, and each entry
    // is written at both [a][b] and [b][a]. The diagonal and row and column 0 stay -1. Example:
    // (2,3) gets 89, because the 89 pairs that start with 1 come first.
    static const auto indici = [] {
        std::array<std::array<qint16, NumeroMassimo + 1>, NumeroMassimo + 1> t{};
        for (auto &riga : t)
            riga.fill(-1);
        qint16 i = 0;
        for (int a = 1; a < NumeroMassimo; ++a)
            for (int b = a + 1; b <= NumeroMassimo; ++b) {
                t[size_t(a)][size_t(b)] = i;
                t[size_t(b)][size_t(a)] = i;
                ++i;
            }
        return t;
    }();
    return indici;
}

// Equals 266/267.
constexpr double Mancare = 1.0 - ProbabilitaAmbo; // a given pair is not in a draw

QString Coppia(const RitardoAmbo &a)
{
    return QStringLiteral("%1-%2").arg(a.primo).arg(a.secondo);
}

} // namespace

// Gives each of the AmbiPossibili pairs a ContatoreRitardo, indexed as in IndiciAmbi. Each pair's
// counter is fed the draws that contain the pair, then all counters are closed at the number of
// draws. The most delayed pair is then set against the chance formulas below.
RitardiAmbi CalcolaRitardiAmbi(std::span<const TEstrazione> estrazioni)
{
    RitardiAmbi r;
    r.estrazioni = qsizetype(estrazioni.size());
    r.frequenzaAttesa = double(r.estrazioni) * ProbabilitaAmbo;
    const auto &indici = IndiciAmbi();
    std::vector<ContatoreRitardo> contatori(AmbiPossibili);

    for (qsizetype i = 0; i < r.estrazioni; ++i) {
        // Copied so that out-of-range numbers can be set to 0 without touching the caller's draws.
        std::array<qint32, NumeriPerGiocata> n = estrazioni[size_t(i)].Numeri;
        int validi = 0;
        for (qint32 &numero : n) {
            if (numero < 1 || numero > NumeroMassimo) {
                ++r.ignorati;
                numero = 0; // row and column 0 hold no pair
            } else {
                ++validi;
            }
        }
        // A draw with fewer than two valid numbers adds no pair, but it still counts as a draw in
        // every pair's delay.
        if (validi < 2)
            continue;
        // Looks up the 15 j<k combinations. A repeated number maps to the diagonal (-1) and is
        // skipped. With draw numbers 5, 7, 7 the pair (5,7) is found twice, and Uscita counts the
        // second lookup as nothing.
        for (int j = 0; j < NumeriPerGiocata; ++j)
            for (int k = j + 1; k < NumeriPerGiocata; ++k)
                if (const qint16 a = indici[size_t(n[size_t(j)])][size_t(n[size_t(k)])]; a >= 0)
                    contatori[size_t(a)].Uscita(i);
    }

    r.ambi.reserve(AmbiPossibili);
    // This loop must walk the pairs in the same order as IndiciAmbi, so that contatori[i] belongs
    // to (a, b).
    size_t i = 0;
    for (qint32 a = 1; a < NumeroMassimo; ++a)
        for (qint32 b = a + 1; b <= NumeroMassimo; ++b, ++i) {
            ContatoreRitardo &c = contatori[i];
            c.Chiudi(r.estrazioni);
            // Example: current delay 30 and longest 60 give a rapporto of 0.5. A longest delay of
            // 0, with no draws or the pair in every draw, gives NaN.
            RitardoAmbo ambo{a, b, c.frequenza, c.ritardoAttuale, c.ritardoMassimo,
                             c.ritardoMassimo > 0 ? double(c.ritardoAttuale) / c.ritardoMassimo
                                                  : std::numeric_limits<double>::quiet_NaN()};
            r.ritardoPiuLungo = std::max(r.ritardoPiuLungo, ambo.ritardoAttuale);
            r.ambi.push_back(ambo);
        }
    r.ritardoPiuLungoAtteso = RitardoPiuLungoAtteso(r.estrazioni);
    r.probabilitaPiuLungo = ProbabilitaRitardoPiuLungo(r.estrazioni, r.ritardoPiuLungo);
    return r;
}

// Uses −expm1 to keep precision when 4005·(266/267)^d is tiny. A delay longer than the number of
// draws cannot occur, so it returns 0. Example: d = 2000 gives a mean of about 2.2 missing pairs,
// so the chance is about 0.89.
double ProbabilitaRitardoPiuLungo(qsizetype estrazioni, qint32 ritardo)
{
    if (ritardo <= 0)
        return 1.0;
    if (ritardo > estrazioni)
        return 0.0;
    return -std::expm1(-AmbiPossibili * std::pow(Mancare, ritardo));
}

// Zero draws leave the loop unrun and return 0.
double RitardoPiuLungoAtteso(qsizetype estrazioni)
{
    // E[M] = Σ P(M ≥ d) for d = 1..estrazioni. Once the pairs missing are
    // next to none, P(M ≥ d) is their mean, and the rest a geometric sum.
    double somma = 0;
    // The mean for d = 1. Each loop step multiplies it by Mancare, so at step d it equals
    // 4005·(266/267)^d.
    double mancanti = AmbiPossibili * Mancare; // mean number of pairs missing from the last d draws
    for (qsizetype d = 1; d <= estrazioni; ++d, mancanti *= Mancare) {
        // Below 1e-12, 1 − e^−x equals x, so the remaining terms form a geometric series. Its sum
        // is mancanti·(1 − q^restanti)/(1 − q), and −expm1(restanti·log q) gives 1 − q^restanti.
        // This starts at roughly 9,600 draws, so shorter runs add up every term.
        if (mancanti < 1e-12) {
            const double restanti = double(estrazioni - d + 1);
            return somma + mancanti * -std::expm1(restanti * std::log(Mancare)) / (1 - Mancare);
        }
        somma += -std::expm1(-mancanti);
    }
    return somma;
}

// Cells follow ColonnaAmbi order and pairs follow the order of ambi.ambi. A NaN rapporto shows as
// the column's "—".
Tabella TabellaRitardiAmbi(const RitardiAmbi &ambi)
{
    Tabella t;
    t.colonne = {
        {QStringLiteral("Numero 1"), 0, {}},
        {QStringLiteral("Numero 2"), 0, {}},
        {QStringLiteral("Frequenza"), 0, QStringLiteral("Estrazioni che contengono entrambi i numeri")},
        {QStringLiteral("Attese"), 2,
         QStringLiteral("Frequenza attesa con un'estrazione casuale: estrazioni × 15/4005 = estrazioni / 267")},
        {QStringLiteral("Ritardo attuale"), 0,
         QStringLiteral("Estrazioni dall'ultima uscita dell'ambo (0 se è nell'ultima; tutte se non è mai uscito)")},
        {QStringLiteral("Ritardo massimo"), 0,
         QStringLiteral("Serie più lunga di estrazioni consecutive senza l'ambo, comprese quella prima della sua "
                        "prima uscita e quella in corso")},
        {QStringLiteral("Rapporto"), 3, QStringLiteral("Ritardo attuale diviso ritardo massimo"), QStringLiteral("—")},
    };
    t.righe.reserve(qsizetype(ambi.ambi.size()));
    for (const RitardoAmbo &a : ambi.ambi)
        t.righe.append({a.primo, a.secondo, a.frequenza, ambi.frequenzaAttesa, a.ritardoAttuale, a.ritardoMassimo,
                        a.rapporto});
    return t;
}

QString TestoIndipendenzaAmbi()
{
    return QStringLiteral("Le estrazioni sono indipendenti: un ambo in ritardo non ha più probabilità di uscire "
                          "degli altri. Alla prossima estrazione ogni ambo esce con probabilità 1 su 267, "
                          "qualunque sia il suo ritardo.");
}

// The delay sentence is left out when there are no draws. quanti is incremented for every pair
// tied at the longest delay, but only the first three in table order are named. Example: five tied
// pairs give "I 5 ambi più in ritardo (1-2, 1-3, 1-4, …)".
QString RiepilogoRitardiAmbi(const RitardiAmbi &r)
{
    QString testo = QStringLiteral("%1 estrazioni. Ogni ambo esce in un'estrazione con probabilità 15/4005 = 1/267: "
                                   "frequenza attesa %2. ")
                        .arg(NumeroIntero(r.estrazioni))
                        .arg(NumeroDecimale(r.frequenzaAttesa, 2));
    if (r.estrazioni > 0) {
        QStringList primi;
        int quanti = 0;
        for (const RitardoAmbo &a : r.ambi)
            if (a.ritardoAttuale == r.ritardoPiuLungo && quanti++ < 3)
                primi.append(Coppia(a));
        const QString chi = quanti == 1   ? QStringLiteral("L'ambo più in ritardo, %1,").arg(primi.first())
                            : quanti <= 3 ? QStringLiteral("Gli ambi più in ritardo, %1,").arg(primi.join(QStringLiteral(", ")))
                                          : QStringLiteral("I %1 ambi più in ritardo (%2, …)").arg(quanti).arg(primi.join(QStringLiteral(", ")));
        testo += QStringLiteral("%1 %2 da %3 estrazioni. Con estrazioni casuali il più ritardatario dei 4.005 ambi "
                                "avrebbe in media un ritardo di %4, e uno di almeno %3 nel %5 dei casi. ")
                     .arg(chi, quanti == 1 ? QStringLiteral("manca") : QStringLiteral("mancano"))
                     .arg(NumeroIntero(r.ritardoPiuLungo))
                     .arg(NumeroIntero(qRound64(r.ritardoPiuLungoAtteso)))
                     .arg(PercentualeBreve(r.probabilitaPiuLungo));
    }
    return testo + QStringLiteral("Ritardo massimo: la serie più lunga di estrazioni consecutive senza l'ambo, "
                                  "comprese quella prima della sua prima uscita e quella in corso.");
}
