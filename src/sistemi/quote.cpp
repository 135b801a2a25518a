// SPDX-License-Identifier: GPL-3.0-or-later
#include "sistemi/quote.h"

#include "sistemi/combinatoria.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace Sistemi {

using namespace Combinatoria;

namespace {

constexpr int NonEstratti = 84; // the Jolly's urn: the 90 numbers less the six drawn
const double Estrazioni = Cd(90, 6);

// What one draw's situation adds: which matches some column has, the
// columns at each number of matches, and how many distinct numbers the fives
// miss (the Jolly turns the five missing it into a 5+1).
struct Somme
{
    std::array<double, NumeroVoci> almenoUna{};
    std::array<double, NumeroVoci> attese{};

    void Aggiungi(double peso, const std::array<double, 7> &colonne, qint64 mancantiDistinti)
    {
        bool vince = false;
        for (const auto &[voce, punti] : {std::pair(Voce::Punti2, 2), std::pair(Voce::Punti3, 3),
                                          std::pair(Voce::Punti4, 4), std::pair(Voce::Punti6, 6)}) {
            if (colonne[std::size_t(punti)] > 0) {
                almenoUna[std::size_t(voce)] += peso;
                vince = true;
            }
            attese[std::size_t(voce)] += peso * colonne[std::size_t(punti)];
        }
        if (colonne[5] > 0) {
            vince = true;
            almenoUna[std::size_t(Voce::Punti5Piu1)] += peso * double(mancantiDistinti) / NonEstratti;
            almenoUna[std::size_t(Voce::Punti5)] +=
                peso * (mancantiDistinti >= 2 ? 1.0 : double(NonEstratti - 1) / NonEstratti);
            attese[std::size_t(Voce::Punti5Piu1)] += peso * colonne[5] / NonEstratti;
            attese[std::size_t(Voce::Punti5)] += peso * colonne[5] * (NonEstratti - 1) / NonEstratti;
        }
        if (vince)
            almenoUna[std::size_t(Voce::AlmenoUna)] += peso;
        double vincenti = 0;
        for (int punti = 2; punti <= 6; ++punti)
            vincenti += colonne[std::size_t(punti)];
        attese[std::size_t(Voce::AlmenoUna)] += peso * vincenti;
    }
};

Probabilita Risultato(const Somme &somme, qint64 colonne, bool superstar)
{
    Probabilita p;
    p.calcolate = true;
    p.colonne = colonne;
    p.superstar = superstar;
    for (int i = 0; i < NumeroVoci; ++i) {
        const Voce voce = Voce(i);
        QuotaVoce q;
        q.voce = voce;
        if (voce == Voce::Superstar) {
            if (!superstar)
                continue;
            // One SuperStar for every column of the system; a random column has its own.
            q.sistema = colonne > 0 ? 1.0 / 90 : 0.0;
            q.casuale = -std::expm1(double(colonne) * std::log1p(-1.0 / 90));
            q.colonneAttese = double(colonne) / 90;
        } else {
            q.sistema = somme.almenoUna[std::size_t(i)];
            // Computed so that a tiny chance keeps its digits.
            q.casuale = -std::expm1(double(colonne) * std::log1p(-ProbabilitaColonna(voce)));
            q.colonneAttese = somme.attese[std::size_t(i)];
        }
        p.voci.append(q);
    }
    return p;
}

} // namespace

QString TestoVoce(Voce voce)
{
    switch (voce) {
    case Voce::Punti2:
        return QStringLiteral("punti 2");
    case Voce::Punti3:
        return QStringLiteral("punti 3");
    case Voce::Punti4:
        return QStringLiteral("punti 4");
    case Voce::Punti5:
        return QStringLiteral("punti 5");
    case Voce::Punti5Piu1:
        return QStringLiteral("punti 5+1");
    case Voce::Punti6:
        return QStringLiteral("punti 6");
    case Voce::Superstar:
        return QStringLiteral("SuperStar");
    case Voce::AlmenoUna:
        return QStringLiteral("almeno una vincita");
    }
    return QString();
}

double ProbabilitaColonna(Voce voce)
{
    const auto esatti = [](int j) { return Cd(6, j) * Cd(84, 6 - j) / Estrazioni; };
    switch (voce) {
    case Voce::Punti2:
    case Voce::Punti3:
    case Voce::Punti4:
        return esatti(int(voce) + 2);
    case Voce::Punti5:
        return esatti(5) * (NonEstratti - 1) / NonEstratti;
    case Voce::Punti5Piu1:
        return esatti(5) / NonEstratti;
    case Voce::Punti6:
        return esatti(6);
    case Voce::Superstar:
        return 1.0 / 90;
    case Voce::AlmenoUna:
        return esatti(2) + esatti(3) + esatti(4) + esatti(5) + esatti(6);
    }
    return 0.0;
}

Probabilita ProbabilitaColonne(const QList<TColonna> &colonne, bool superstar, const std::atomic<bool> *annulla)
{
    Probabilita vuota;
    vuota.colonne = colonne.size();
    vuota.superstar = superstar;

    std::array<int, 91> indice{};
    indice.fill(-1);
    int u = 0;
    for (const TColonna &c : colonne)
        for (const qint32 x : c)
            if (indice[std::size_t(x)] < 0)
                indice[std::size_t(x)] = u++;
    if (u > 63)
        return vuota;

    const int n = int(colonne.size());
    std::vector<quint64> maschere(std::size_t(n), 0);
    std::vector<std::vector<int>> perNumero(static_cast<std::size_t>(u));
    for (int i = 0; i < n; ++i)
        for (const qint32 x : colonne[i]) {
            maschere[std::size_t(i)] |= quint64(1) << indice[std::size_t(x)];
            perNumero[std::size_t(indice[std::size_t(x)])].push_back(i);
        }
    // The chance that the draw meets the columns' numbers in exactly a given set of k.
    std::array<double, 7> peso{};
    for (int k = 0; k <= 6; ++k)
        peso[std::size_t(k)] = Cd(90 - u, 6 - k) / Estrazioni;

    std::vector<quint8> presi(std::size_t(n), 0);
    std::array<double, 7> perPunti{};
    perPunti[0] = n;
    std::vector<int> mancanti(std::size_t(u), 0);
    qint64 distinti = 0;
    Somme somme;
    bool interrotta = false;
    qint64 nodi = 0;

    // Depth-first over the subsets, updating each column's matches as a number joins.
    const auto visita = [&](auto &&self, int da, int k, quint64 estratti) -> void {
        somme.Aggiungi(peso[std::size_t(k)], perPunti, distinti);
        if (k == 6 || interrotta)
            return;
        if ((++nodi & 4095) == 0 && annulla && annulla->load(std::memory_order_relaxed)) {
            interrotta = true;
            return;
        }
        for (int x = da; x < u; ++x) {
            const quint64 dopo = estratti | quint64(1) << x;
            for (const int c : perNumero[std::size_t(x)]) {
                const int prima = presi[std::size_t(c)]++;
                perPunti[std::size_t(prima)] -= 1;
                perPunti[std::size_t(prima + 1)] += 1;
                if (prima + 1 == 5) {
                    const int y = std::countr_zero(maschere[std::size_t(c)] & ~dopo);
                    distinti += mancanti[std::size_t(y)]++ == 0;
                } else if (prima == 5) {
                    distinti -= --mancanti[std::size_t(x)] == 0;
                }
            }
            self(self, x + 1, k + 1, dopo);
            for (auto it = perNumero[std::size_t(x)].rbegin(); it != perNumero[std::size_t(x)].rend(); ++it) {
                const int c = *it;
                const int ora = presi[std::size_t(c)]--;
                perPunti[std::size_t(ora)] -= 1;
                perPunti[std::size_t(ora - 1)] += 1;
                if (ora == 5) {
                    const int y = std::countr_zero(maschere[std::size_t(c)] & ~dopo);
                    distinti -= --mancanti[std::size_t(y)] == 0;
                } else if (ora == 6) {
                    distinti += mancanti[std::size_t(x)]++ == 0;
                }
            }
        }
    };
    visita(visita, 0, 0, 0);
    if (interrotta)
        return vuota;
    return Risultato(somme, n, superstar);
}

Probabilita ProbabilitaIntegrale(int fissi, int liberi, bool superstar)
{
    const int r = 6 - fissi;
    const int fuori = 90 - fissi - liberi;
    Somme somme;
    for (int a = 0; a <= fissi; ++a)
        for (int b = 0; b <= std::min(liberi, 6 - a); ++b) {
            const double peso = Cd(fissi, a) * Cd(liberi, b) * Cd(fuori, 6 - a - b) / Estrazioni;
            if (peso == 0.0)
                continue;
            std::array<double, 7> perPunti{};
            for (int j = std::max(0, r - (liberi - b)); j <= std::min(b, r); ++j)
                perPunti[std::size_t(a + j)] += Cd(b, j) * Cd(liberi - b, r - j);
            // A five misses one free number not drawn when every fixed one is
            // drawn, else the one fixed number not drawn.
            qint64 distinti = 0;
            if (perPunti[5] > 0)
                distinti = a == fissi ? liberi - b : 1;
            somme.Aggiungi(peso, perPunti, distinti);
        }
    return Risultato(somme, qint64(Cd(liberi, r)), superstar);
}

QString FraseProbabilita()
{
    return QStringLiteral(
        "Un sistema non cambia quanto rende ogni euro giocato: concentra o distribuisce le probabilità "
        "tra le estrazioni, ma ogni colonna costa lo stesso e ha la stessa vincita attesa di una colonna "
        "scelta a caso.");
}

} // namespace Sistemi
