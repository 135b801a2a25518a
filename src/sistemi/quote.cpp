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
        // Every random column may miss, so their chance is never certain,
        // even where it comes closer to 1 than a double can tell.
        q.casuale = std::min(q.casuale, std::nextafter(1.0, 0.0));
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

Probabilita ProbabilitaColonne(const QList<Sestina> &colonne, bool superstar, const std::atomic<bool> *annulla)
{
    Probabilita vuota;
    vuota.colonne = colonne.size();
    vuota.superstar = superstar;

    std::array<int, 91> indice{};
    indice.fill(-1);
    int u = 0;
    for (const Sestina &c : colonne)
        for (const qint32 x : c)
            if (indice[std::size_t(x)] < 0)
                indice[std::size_t(x)] = u++;
    if (u > 63)
        return vuota;

    const qint64 n = colonne.size();
    std::vector<quint64> maschere;
    maschere.reserve(std::size_t(n));
    for (const Sestina &c : colonne) {
        quint64 m = 0;
        for (const qint32 x : c)
            m |= quint64(1) << indice[std::size_t(x)];
        maschere.push_back(m);
    }
    std::sort(maschere.begin(), maschere.end());

    // For every j-subset of the system's numbers (j up to 5, by colex rank)
    // the columns holding it; the 6-subsets that are columns as bits; and,
    // for every five of a column, the column's sixth number.
    std::array<std::vector<quint32>, 6> contiene;
    for (int j = 1; j <= 5; ++j)
        contiene[std::size_t(j)].assign(std::size_t(C(u, j)), 0);
    std::vector<quint64> sei(std::size_t(C(u, 6) / 64 + 1), 0);
    std::vector<std::pair<quint32, int>> sesto;
    for (std::size_t i = 0; i < maschere.size(); ++i) {
        const quint64 m = maschere[i];
        std::array<int, 64> bit{};
        int b = 0;
        for (quint64 x = m; x; x &= x - 1)
            bit[std::size_t(b++)] = std::countr_zero(x);
        for (quint32 scelta = 1; scelta < (quint32(1) << b); ++scelta) {
            quint64 t = 0;
            int dim = 0;
            for (int q = 0; q < b; ++q)
                if (scelta >> q & 1) {
                    t |= quint64(1) << bit[std::size_t(q)];
                    ++dim;
                }
            const quint64 r = Rango(t);
            if (dim <= 5)
                ++contiene[std::size_t(dim)][std::size_t(r)];
            else if (dim == 6)
                sei[std::size_t(r / 64)] |= quint64(1) << (r % 64);
        }
        if (b == 6 && (i == 0 || maschere[i - 1] != m))
            for (int q = 0; q < 6; ++q)
                sesto.emplace_back(quint32(Rango(m & ~(quint64(1) << bit[std::size_t(q)]))), bit[std::size_t(q)]);
    }
    std::sort(sesto.begin(), sesto.end());
    const auto colonneUguali = [&](quint64 m) {
        const auto [primo, oltre] = std::equal_range(maschere.begin(), maschere.end(), m);
        return quint32(oltre - primo);
    };

    // Per size k of the drawn numbers' share S of the system's numbers: how
    // many S win each category, and for the fives the distinct numbers
    // their columns miss (the Jolly turns the five missing it into a 5+1).
    std::array<std::array<qint64, NumeroVoci>, 7> vinte{};
    std::array<qint64, 7> mancantiDistinti{};
    std::array<qint64, 7> cinqueConUnMancante{};

    // S by depth: its subsets that some column holds (rank, size), and
    // a[i], the sum over its i-subsets T of the columns holding T, that is
    // over the columns of C(|c ∩ S|, i); the columns meeting S in exactly j
    // follow by inclusion and exclusion.
    struct Sottoinsieme
    {
        quint32 rango;
        int dim;
    };
    std::array<std::vector<Sottoinsieme>, 6> sotto;
    sotto[0] = {{0, 0}};
    std::array<std::array<qint64, 7>, 6> a{};
    std::array<std::array<quint32, 6>, 6> cinque{}; // the fives inside S held by some column
    std::array<int, 6> numeroCinque{};
    bool interrotta = false;
    qint64 nodi = 0;

    const auto valuta = [&](int k, quint64 s, const std::array<qint64, 7> &somme, const quint32 *cinqueDentro,
                            int quantiCinque) {
        // No column meets S in two numbers, so none in more.
        if (somme[2] == 0)
            return;
        std::array<qint64, 7> esatte{};
        for (int j = 2; j <= k; ++j) {
            qint64 e = 0;
            for (int i = j; i <= k; ++i)
                e += ((i - j) & 1 ? -1 : 1) * qint64(binomiali.valori[i][j]) * somme[std::size_t(i)];
            esatte[std::size_t(j)] = e;
        }
        if (esatte[2] == 0 && esatte[3] == 0 && esatte[4] == 0 && esatte[5] == 0 && esatte[6] == 0)
            return;
        auto &v = vinte[std::size_t(k)];
        ++v[std::size_t(Voce::AlmenoUna)];
        for (const auto &[voce, punti] : {std::pair(Voce::Punti2, 2), std::pair(Voce::Punti3, 3),
                                          std::pair(Voce::Punti4, 4), std::pair(Voce::Punti6, 6)})
            v[std::size_t(voce)] += esatte[std::size_t(punti)] > 0;
        if (esatte[5] > 0) {
            quint64 fuori = 0;
            for (int q = 0; q < quantiCinque; ++q) {
                const quint32 f = cinqueDentro[q];
                for (auto it = std::lower_bound(sesto.begin(), sesto.end(), std::pair(f, 0));
                     it != sesto.end() && it->first == f; ++it)
                    fuori |= quint64(1) << it->second;
            }
            const int distinti = std::popcount(fuori & ~s);
            mancantiDistinti[std::size_t(k)] += distinti;
            cinqueConUnMancante[std::size_t(k)] += distinti == 1;
            ++v[std::size_t(Voce::Punti5)];
        }
    };

    // Every six made of a five P and one more number x: the lookups go
    // subset by subset of P, so each table is read in order of x.
    const auto foglie = [&](int da, quint64 p) {
        const int quante = u - da;
        if (quante <= 0)
            return;
        std::array<std::array<qint64, 7>, 64> somme;
        std::array<std::array<quint32, 6>, 64> cinqueFoglia;
        std::array<int, 64> quantiCinque{};
        for (int y = 0; y < quante; ++y) {
            somme[std::size_t(y)] = a[5];
            for (int q = 0; q < numeroCinque[5]; ++q)
                cinqueFoglia[std::size_t(y)][std::size_t(quantiCinque[std::size_t(y)]++)] = cinque[5][std::size_t(q)];
        }
        for (const Sottoinsieme &t : sotto[5]) {
            const int i = t.dim + 1;
            if (i == 1)
                continue; // a[1] is never read
            if (i <= 5) {
                const quint32 *tabella = contiene[std::size_t(i)].data();
                for (int y = 0; y < quante; ++y) {
                    const quint32 r = t.rango + quint32(binomiali.valori[da + y][i]);
                    const quint32 q = tabella[r];
                    somme[std::size_t(y)][std::size_t(i)] += q;
                    if (i == 5 && q > 0)
                        cinqueFoglia[std::size_t(y)][std::size_t(quantiCinque[std::size_t(y)]++)] = r;
                }
            } else {
                for (int y = 0; y < quante; ++y) {
                    const quint32 r = t.rango + quint32(binomiali.valori[da + y][6]);
                    if (sei[r / 64] >> (r % 64) & 1)
                        somme[std::size_t(y)][6] += colonneUguali(p | quint64(1) << (da + y));
                }
            }
        }
        for (int y = 0; y < quante; ++y)
            valuta(6, p | quint64(1) << (da + y), somme[std::size_t(y)], cinqueFoglia[std::size_t(y)].data(),
                   quantiCinque[std::size_t(y)]);
    };

    const auto visita = [&](auto &&self, int k, int da, quint64 s) -> void {
        if (k >= 2)
            valuta(k, s, a[std::size_t(k)], cinque[std::size_t(k)].data(), numeroCinque[std::size_t(k)]);
        if ((++nodi & 1023) == 0 && annulla && annulla->load(std::memory_order_relaxed))
            interrotta = true;
        if (interrotta)
            return;
        if (k == 5) {
            foglie(da, s);
            return;
        }
        const std::size_t figlio = std::size_t(k + 1);
        for (int x = da; x < u && !interrotta; ++x) {
            std::array<qint64, 7> &somme = a[figlio];
            somme = a[std::size_t(k)];
            numeroCinque[figlio] = 0;
            sotto[figlio] = sotto[std::size_t(k)];
            for (const Sottoinsieme &t : sotto[std::size_t(k)]) {
                const int i = t.dim + 1;
                const quint32 r = t.rango + quint32(binomiali.valori[x][i]);
                const quint32 q = contiene[std::size_t(i)][r];
                somme[std::size_t(i)] += q;
                if (i == 5 && q > 0)
                    cinque[figlio][std::size_t(numeroCinque[figlio]++)] = r;
                // No column holds a superset of a subset no column holds.
                if (q > 0)
                    sotto[figlio].push_back({r, i});
            }
            self(self, k + 1, x + 1, s | quint64(1) << x);
        }
    };
    a[0][0] = n;
    visita(visita, 0, 0, 0);
    if (interrotta)
        return vuota;

    // The chance that the draw meets the system's numbers in exactly a given set of k.
    Somme somme;
    for (int k = 2; k <= 6; ++k) {
        const double peso = Cd(90 - u, 6 - k) / Estrazioni;
        const auto &v = vinte[std::size_t(k)];
        for (const Voce voce : {Voce::Punti2, Voce::Punti3, Voce::Punti4, Voce::Punti6, Voce::AlmenoUna})
            somme.almenoUna[std::size_t(voce)] += peso * double(v[std::size_t(voce)]);
        somme.almenoUna[std::size_t(Voce::Punti5Piu1)] += peso * double(mancantiDistinti[std::size_t(k)]) / NonEstratti;
        somme.almenoUna[std::size_t(Voce::Punti5)] +=
            peso * (double(v[std::size_t(Voce::Punti5)] - cinqueConUnMancante[std::size_t(k)])
                    + double(cinqueConUnMancante[std::size_t(k)]) * (NonEstratti - 1) / NonEstratti);
    }
    // Each column wins as often as any column: the mean is closed-form.
    for (int i = 0; i < NumeroVoci; ++i)
        if (Voce(i) != Voce::Superstar)
            somme.attese[std::size_t(i)] = double(n) * ProbabilitaColonna(Voce(i));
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
