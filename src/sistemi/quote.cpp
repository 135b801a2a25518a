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


// What the draws add up to: the chance that some column wins each category
// of the numbers, that the best numbers' category of the system is each
// one, and that it is each one with the SuperStar of a column at that level.
struct Somme
{
    std::array<double, NumeroCategorie> qualche{};
    std::array<double, NumeroCategorie> migliore{};
    std::array<double, NumeroCategorie> migliorConSuperstar{};
    bool perGruppi = false; // migliorConSuperstar computed; else one SuperStar plays on every column

    // One draw's situation of weight `peso`: the columns at each number of
    // matches, and how many distinct numbers the fives miss (the Jolly turns
    // the five missing it into a 5+1).
    void Aggiungi(double peso, const std::array<double, 7> &colonne, qint64 mancantiDistinti)
    {
        bool vince = false;
        for (const auto &[voce, punti] : {std::pair(Categoria::Punti2, 2), std::pair(Categoria::Punti3, 3),
                                          std::pair(Categoria::Punti4, 4), std::pair(Categoria::Punti6, 6)})
            if (colonne[std::size_t(punti)] > 0) {
                qualche[std::size_t(voce)] += peso;
                vince = true;
            }
        if (colonne[5] > 0) {
            vince = true;
            qualche[std::size_t(Categoria::Punti5Piu1)] += peso * double(mancantiDistinti) / NonEstratti;
            qualche[std::size_t(Categoria::Punti5)] +=
                peso * (mancantiDistinti >= 2 ? 1.0 : double(NonEstratti - 1) / NonEstratti);
        }
        if (vince)
            qualche[std::size_t(Categoria::AlmenoUna)] += peso;
        int massimo = 0;
        for (int punti = 2; punti <= 6; ++punti)
            if (colonne[std::size_t(punti)] > 0)
                massimo = punti;
        if (massimo == 5) {
            migliore[std::size_t(Categoria::Punti5Piu1)] += peso * double(mancantiDistinti) / NonEstratti;
            migliore[std::size_t(Categoria::Punti5)] += peso * double(NonEstratti - mancantiDistinti) / NonEstratti;
        } else if (massimo >= 2) {
            migliore[std::size_t(massimo == 6 ? Categoria::Punti6 : Categoria(int(Categoria::Punti2) + massimo - 2))] +=
                peso;
        }
    }
};

// The rows from a category's chance per column: for n random columns the
// best is c when every column is at most c and not every one is below c.
// From q, the chance of a column above c, the difference keeps its digits
// however small it is.
struct CategoriaCasuale
{
    double perColonna = 0.0; // P(a column's category is exactly this one)
    double sopra = 0.0;      // P(a column's category is higher)
};

double MiglioreCasuale(const CategoriaCasuale &c, qint64 colonne)
{
    const double n = double(colonne);
    const double sotto = 1.0 - c.sopra - c.perColonna; // P(a column's category is lower)
    if (sotto <= 0.0)
        return std::exp(n * std::log1p(-c.sopra));
    // (sotto + p)^n - sotto^n = sotto^n (exp(n log1p(p / sotto)) - 1)
    return std::exp(n * std::log1p(-(c.sopra + c.perColonna))) * std::expm1(n * std::log1p(c.perColonna / sotto));
}

Probabilita Risultato(const Somme &somme, qint64 colonne, int superstarDiversi)
{
    Probabilita p;
    p.calcolate = true;
    p.colonne = colonne;
    p.superstarDiversi = superstarDiversi;
    p.qualcheColonna = somme.qualche;
    const bool superstar = superstarDiversi > 0;
    const double ss = 1.0 / 90;
    const double n = double(colonne);

    double vincita = 0.0; // P(the system's best numbers' category is at least punti 2)
    for (const Categoria v : CategoriePunti)
        vincita += somme.migliore[std::size_t(v)];
    const double nessuna = std::max(0.0, 1.0 - vincita);

    // One column's categories in rank order, with their chances.
    struct Gradino
    {
        Categoria categoria;
        bool conSuperstar;
        double perColonna;
    };
    std::vector<Gradino> ordine;
    double vinceColonna = 0.0;
    double nessunaColonna = 1.0;
    for (const Categoria v : CategoriePunti)
        nessunaColonna -= ProbabilitaColonna(v);
    if (superstar)
        ordine.push_back({Categoria::Superstar, true, nessunaColonna * ss});
    for (const Categoria v : CategoriePunti) {
        const double pv = ProbabilitaColonna(v);
        ordine.push_back({v, false, superstar ? pv * (1 - ss) : pv});
        if (superstar)
            ordine.push_back({v, true, pv * ss});
    }
    for (const Gradino &c : ordine)
        vinceColonna += c.perColonna;
    std::vector<double> casuale(ordine.size());
    double sopra = 0.0;
    for (std::size_t i = ordine.size(); i-- > 0;) {
        casuale[i] = MiglioreCasuale({ordine[i].perColonna, sopra}, colonne);
        sopra += ordine[i].perColonna;
    }
    const auto casualeDi = [&](Categoria v, bool conSuperstar) {
        for (std::size_t i = 0; i < ordine.size(); ++i)
            if (ordine[i].categoria == v && ordine[i].conSuperstar == conSuperstar)
                return std::pair(casuale[i], ordine[i].perColonna);
        return std::pair(0.0, 0.0);
    };

    const auto conSuperstarDi = [&](Categoria v) {
        if (!superstar)
            return 0.0;
        return somme.perGruppi ? somme.migliorConSuperstar[std::size_t(v)] : somme.migliore[std::size_t(v)] * ss;
    };
    for (const Categoria v : CategoriePunti) {
        const auto [c, perColonna] = casualeDi(v, false);
        p.voci.append({v, false, std::max(0.0, somme.migliore[std::size_t(v)] - conSuperstarDi(v)), c, n * perColonna});
    }
    if (superstar) {
        const auto [c, perColonna] = casualeDi(Categoria::Superstar, true);
        p.voci.append({Categoria::Superstar, true, nessuna * double(superstarDiversi) * ss, c, n * perColonna});
        for (const Categoria v : CategoriePunti) {
            const auto [cs, perColonnaSs] = casualeDi(v, true);
            p.voci.append({v, true, conSuperstarDi(v), cs, n * perColonnaSs});
        }
    }
    QuotaVoce almeno{Categoria::AlmenoUna, false, 0.0, 0.0, n * vinceColonna};
    for (const QuotaVoce &q : p.voci)
        almeno.sistema += q.sistema;
    almeno.casuale = -std::expm1(n * std::log1p(-vinceColonna));
    p.voci.append(almeno);
    // Every random column may miss, so their chance is never certain,
    // even where it comes closer to 1 than a double can tell.
    for (QuotaVoce &q : p.voci)
        q.casuale = std::min(q.casuale, std::nextafter(1.0, 0.0));
    return p;
}

} // namespace

QString TestoRiga(const QuotaVoce &quota)
{
    if (quota.categoria == Categoria::Superstar)
        return QStringLiteral("solo SuperStar");
    if (quota.conSuperstar)
        return TestoCategoria(quota.categoria) + QStringLiteral(" e SuperStar");
    return TestoCategoria(quota.categoria);
}

double ProbabilitaColonna(Categoria voce)
{
    const auto esatti = [](int j) { return Cd(6, j) * Cd(84, 6 - j) / Estrazioni; };
    switch (voce) {
    case Categoria::Nessuna:
        break;
    case Categoria::Punti2:
        return esatti(2);
    case Categoria::Punti3:
        return esatti(3);
    case Categoria::Punti4:
        return esatti(4);
    case Categoria::Punti5:
        return esatti(5) * (NonEstratti - 1) / NonEstratti;
    case Categoria::Punti5Piu1:
        return esatti(5) / NonEstratti;
    case Categoria::Punti6:
        return esatti(6);
    case Categoria::Superstar:
        return 1.0 / 90;
    case Categoria::AlmenoUna:
        return esatti(2) + esatti(3) + esatti(4) + esatti(5) + esatti(6);
    }
    return 0.0;
}

Probabilita ProbabilitaColonne(const QList<Sestina> &colonne, const QList<qint32> &superstar, const Arresto &arresto)
{
    Probabilita vuota;
    vuota.colonne = colonne.size();

    std::array<int, 91> indice{};
    indice.fill(-1);
    int u = 0;
    for (const Sestina &c : colonne)
        for (const qint32 x : c)
            if (indice[std::size_t(x)] < 0)
                indice[std::size_t(x)] = u++;
    // The SuperStar numbers played, each a group of the columns that play it.
    std::array<int, 91> gruppoDi{};
    gruppoDi.fill(-1);
    int gruppi = 0;
    for (const qint32 s : superstar)
        if (s >= 1 && s <= 90 && gruppoDi[std::size_t(s)] < 0)
            gruppoDi[std::size_t(s)] = gruppi++;
    vuota.superstarDiversi = gruppi;
    if (u > 63 || gruppi > MassimoSuperstarDiversi || (!superstar.isEmpty() && superstar.size() != colonne.size()))
        return vuota;
    // With one SuperStar on every column the best category with it follows
    // from the best without; with more, each level needs the groups at it.
    const bool perGruppi = gruppi >= 2;

    // The distinct columns as masks of the system's numbers, each with how
    // many times it is played and the groups of its copies.
    struct Unica
    {
        quint64 maschera;
        quint32 volte;
        quint64 gruppi;
    };
    std::vector<std::pair<quint64, quint64>> maschere; // mask, group bit
    maschere.reserve(std::size_t(colonne.size()));
    for (qsizetype i = 0; i < colonne.size(); ++i) {
        quint64 m = 0;
        for (const qint32 x : colonne[i])
            m |= quint64(1) << indice[std::size_t(x)];
        maschere.emplace_back(m, perGruppi ? quint64(1) << gruppoDi[std::size_t(superstar[i])] : 0);
    }
    std::sort(maschere.begin(), maschere.end());
    std::vector<Unica> uniche;
    for (const auto &[m, g] : maschere) {
        if (uniche.empty() || uniche.back().maschera != m)
            uniche.push_back({m, 0, 0});
        ++uniche.back().volte;
        uniche.back().gruppi |= g;
    }
    const qint64 n = colonne.size();

    // For every j-subset of the system's numbers (j up to 5, by colex rank)
    // the columns holding it, and for j from 2 to 4 the groups they play;
    // the 6-subsets that are columns as bits; and, for every five of a
    // column, the column's sixth number and groups.
    std::array<std::vector<quint32>, 6> contiene;
    for (int j = 1; j <= 5; ++j)
        contiene[std::size_t(j)].assign(std::size_t(C(u, j)), 0);
    std::array<std::vector<quint64>, 5> gruppiDi;
    if (perGruppi)
        for (int j = 2; j <= 4; ++j)
            gruppiDi[std::size_t(j)].assign(std::size_t(C(u, j)), 0);
    std::vector<quint64> sei(std::size_t(C(u, 6) / 64 + 1), 0);
    struct Sesto
    {
        quint32 cinque;
        int punto;
        quint64 gruppi;
        bool operator<(const Sesto &o) const { return cinque != o.cinque ? cinque < o.cinque : punto < o.punto; }
    };
    std::vector<Sesto> sesto;
    for (const Unica &c : uniche) {
        const quint64 m = c.maschera;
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
                contiene[std::size_t(dim)][std::size_t(r)] += c.volte;
            else if (dim == 6)
                sei[std::size_t(r / 64)] |= quint64(1) << (r % 64);
            if (perGruppi && dim >= 2 && dim <= 4)
                gruppiDi[std::size_t(dim)][std::size_t(r)] |= c.gruppi;
        }
        if (b == 6)
            for (int q = 0; q < 6; ++q)
                sesto.push_back({quint32(Rango(m & ~(quint64(1) << bit[std::size_t(q)]))), bit[std::size_t(q)], c.gruppi});
    }
    std::sort(sesto.begin(), sesto.end());
    const auto uguale = [&](quint64 m) {
        const auto it = std::lower_bound(uniche.begin(), uniche.end(), m,
                                         [](const Unica &c, quint64 x) { return c.maschera < x; });
        return it != uniche.end() && it->maschera == m ? *it : Unica{m, 0, 0};
    };

    // Per size k of the drawn numbers' share S of the system's numbers: how
    // many S win each category, and for the fives the distinct numbers
    // their columns miss (the Jolly turns the five missing it into a 5+1).
    std::array<std::array<qint64, NumeroCategorie>, 7> vinte{};
    std::array<qint64, 7> mancantiDistinti{};
    std::array<qint64, 7> cinqueConUnMancante{};
    // The same for the best category: the S whose best is 2, 3, 4, 6 and 5
    // (with the distinct numbers their fives miss); with groups, the groups
    // at the best level summed over those S (for the fives, the groups with
    // a five times the Jollies that leave it a five, and the groups with a
    // five missing each Jolly).
    std::array<std::array<qint64, 7>, 7> migliori{};
    std::array<qint64, 7> distintiMigliori5{};
    std::array<std::array<qint64, 7>, 7> gruppiMigliori{};
    std::array<qint64, 7> gruppiCinque{};
    std::array<qint64, 7> gruppiPiuUno{};

    // S by depth: its subsets that some column holds (rank, size), and
    // a[i], the sum over its i-subsets T of the columns holding T, that is
    // over the columns of C(|c ∩ S|, i); the columns meeting S in exactly j
    // follow by inclusion and exclusion. With groups, per size from 2 to 4
    // the groups of the columns holding such a subset.
    struct Sottoinsieme
    {
        quint32 rango;
        int dim;
    };
    using Livelli = std::array<quint64, 5>;
    std::array<std::vector<Sottoinsieme>, 6> sotto;
    sotto[0] = {{0, 0}};
    std::array<std::array<qint64, 7>, 6> a{};
    std::array<std::array<quint32, 6>, 6> cinque{}; // the fives inside S held by some column
    std::array<int, 6> numeroCinque{};
    std::array<Livelli, 6> livelli{};
    bool interrotta = false;
    qint64 nodi = 0;
    std::array<quint64, 64> fuoriDelGruppo{};

    const auto valuta = [&](int k, quint64 s, const std::array<qint64, 7> &somme, const quint32 *cinqueDentro,
                            int quantiCinque, const Livelli &gruppiAlLivello) {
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
        int massimo = 0;
        for (int j = 2; j <= k; ++j)
            if (esatte[std::size_t(j)] > 0)
                massimo = j;
        if (massimo == 0)
            return;
        auto &v = vinte[std::size_t(k)];
        ++v[std::size_t(Categoria::AlmenoUna)];
        for (const auto &[voce, punti] : {std::pair(Categoria::Punti2, 2), std::pair(Categoria::Punti3, 3),
                                          std::pair(Categoria::Punti4, 4), std::pair(Categoria::Punti6, 6)})
            v[std::size_t(voce)] += esatte[std::size_t(punti)] > 0;
        ++migliori[std::size_t(k)][std::size_t(massimo)];
        if (perGruppi && massimo <= 4)
            gruppiMigliori[std::size_t(k)][std::size_t(massimo)] += std::popcount(gruppiAlLivello[std::size_t(massimo)]);
        if (perGruppi && massimo == 6)
            gruppiMigliori[std::size_t(k)][6] += std::popcount(uguale(s).gruppi);
        if (esatte[5] > 0) {
            quint64 fuori = 0;
            quint64 gruppiConCinque = 0;
            quint64 toccati = 0;
            for (int q = 0; q < quantiCinque; ++q) {
                const quint32 f = cinqueDentro[q];
                for (auto it = std::lower_bound(sesto.begin(), sesto.end(), Sesto{f, 0, 0});
                     it != sesto.end() && it->cinque == f; ++it) {
                    fuori |= quint64(1) << it->punto;
                    if (massimo == 5 && perGruppi) {
                        gruppiConCinque |= it->gruppi;
                        for (quint64 g = it->gruppi; g; g &= g - 1) {
                            const int gruppo = std::countr_zero(g);
                            if (!(toccati >> gruppo & 1))
                                fuoriDelGruppo[std::size_t(gruppo)] = 0;
                            toccati |= quint64(1) << gruppo;
                            fuoriDelGruppo[std::size_t(gruppo)] |= quint64(1) << it->punto;
                        }
                    }
                }
            }
            const int distinti = std::popcount(fuori & ~s);
            mancantiDistinti[std::size_t(k)] += distinti;
            cinqueConUnMancante[std::size_t(k)] += distinti == 1;
            ++v[std::size_t(Categoria::Punti5)];
            if (massimo == 5) {
                distintiMigliori5[std::size_t(k)] += distinti;
                if (perGruppi) {
                    gruppiCinque[std::size_t(k)] += std::popcount(gruppiConCinque) * (NonEstratti - distinti);
                    for (quint64 g = toccati; g; g &= g - 1)
                        gruppiPiuUno[std::size_t(k)] +=
                            std::popcount(fuoriDelGruppo[std::size_t(std::countr_zero(g))] & ~s);
                }
            }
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
        std::array<Livelli, 64> livelliFoglia;
        for (int y = 0; y < quante; ++y) {
            somme[std::size_t(y)] = a[5];
            livelliFoglia[std::size_t(y)] = livelli[5];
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
                    if (perGruppi && i <= 4)
                        livelliFoglia[std::size_t(y)][std::size_t(i)] |= gruppiDi[std::size_t(i)][r];
                }
            } else {
                for (int y = 0; y < quante; ++y) {
                    const quint32 r = t.rango + quint32(binomiali.valori[da + y][6]);
                    if (sei[r / 64] >> (r % 64) & 1)
                        somme[std::size_t(y)][6] += uguale(p | quint64(1) << (da + y)).volte;
                }
            }
        }
        for (int y = 0; y < quante; ++y)
            valuta(6, p | quint64(1) << (da + y), somme[std::size_t(y)], cinqueFoglia[std::size_t(y)].data(),
                   quantiCinque[std::size_t(y)], livelliFoglia[std::size_t(y)]);
    };

    const auto visita = [&](auto &&self, int k, int da, quint64 s) -> void {
        if (k >= 2)
            valuta(k, s, a[std::size_t(k)], cinque[std::size_t(k)].data(), numeroCinque[std::size_t(k)],
                   livelli[std::size_t(k)]);
        if ((++nodi & 1023) == 0 && arresto.Fermata())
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
            livelli[figlio] = livelli[std::size_t(k)];
            for (const Sottoinsieme &t : sotto[std::size_t(k)]) {
                const int i = t.dim + 1;
                const quint32 r = t.rango + quint32(binomiali.valori[x][i]);
                const quint32 q = contiene[std::size_t(i)][r];
                somme[std::size_t(i)] += q;
                if (i == 5 && q > 0)
                    cinque[figlio][std::size_t(numeroCinque[figlio]++)] = r;
                if (perGruppi && q > 0 && i >= 2 && i <= 4)
                    livelli[figlio][std::size_t(i)] |= gruppiDi[std::size_t(i)][r];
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
    somme.perGruppi = perGruppi;
    const double perSuperstar = 1.0 / 90;
    for (int k = 2; k <= 6; ++k) {
        const double peso = Cd(90 - u, 6 - k) / Estrazioni;
        const auto &v = vinte[std::size_t(k)];
        for (const Categoria voce :
             {Categoria::Punti2, Categoria::Punti3, Categoria::Punti4, Categoria::Punti6, Categoria::AlmenoUna})
            somme.qualche[std::size_t(voce)] += peso * double(v[std::size_t(voce)]);
        somme.qualche[std::size_t(Categoria::Punti5Piu1)] += peso * double(mancantiDistinti[std::size_t(k)]) / NonEstratti;
        somme.qualche[std::size_t(Categoria::Punti5)] +=
            peso * (double(v[std::size_t(Categoria::Punti5)] - cinqueConUnMancante[std::size_t(k)])
                    + double(cinqueConUnMancante[std::size_t(k)]) * (NonEstratti - 1) / NonEstratti);

        const auto &m = migliori[std::size_t(k)];
        for (const auto &[voce, punti] : {std::pair(Categoria::Punti2, 2), std::pair(Categoria::Punti3, 3),
                                          std::pair(Categoria::Punti4, 4), std::pair(Categoria::Punti6, 6)}) {
            somme.migliore[std::size_t(voce)] += peso * double(m[std::size_t(punti)]);
            somme.migliorConSuperstar[std::size_t(voce)] +=
                peso * double(gruppiMigliori[std::size_t(k)][std::size_t(punti)]) * perSuperstar;
        }
        somme.migliore[std::size_t(Categoria::Punti5Piu1)] += peso * double(distintiMigliori5[std::size_t(k)]) / NonEstratti;
        somme.migliore[std::size_t(Categoria::Punti5)] +=
            peso * double(m[5] * NonEstratti - distintiMigliori5[std::size_t(k)]) / NonEstratti;
        somme.migliorConSuperstar[std::size_t(Categoria::Punti5)] +=
            peso * double(gruppiCinque[std::size_t(k)]) / NonEstratti * perSuperstar;
        somme.migliorConSuperstar[std::size_t(Categoria::Punti5Piu1)] +=
            peso * double(gruppiPiuUno[std::size_t(k)]) / NonEstratti * perSuperstar;
    }
    return Risultato(somme, n, gruppi);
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
    return Risultato(somme, qint64(Cd(liberi, r)), superstar ? 1 : 0);
}

QString FraseProbabilita()
{
    return QStringLiteral(
        "Un sistema non cambia le probabilità di ogni colonna: le concentra o le distribuisce tra le "
        "estrazioni, ma ogni colonna ha, categoria per categoria, le stesse probabilità di vincere di una "
        "colonna scelta a caso. In euro questo vale solo se il premio di una categoria non dipende dalla "
        "combinazione giocata; i premi però sono quote di un montepremi divise tra i vincitori, e una "
        "combinazione giocata da molti lo divide con più persone.");
}

QString NotaProbabilita()
{
    return QStringLiteral(
        "Per ogni categoria, la probabilità che sia la vincita migliore di un'estrazione (le righe si sommano in "
        "«almeno una vincita»): per il sistema e per altrettante colonne scelte a caso, ognuna con un suo "
        "SuperStar. Colonne vincenti attese: quante colonne vincono in media esattamente quella categoria.");
}

} // namespace Sistemi
