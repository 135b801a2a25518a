// SPDX-License-Identifier: GPL-3.0-or-later
#include "sistemi/ricerca.h"

#include "sistemi/combinatoria.h"
#include "sistemi/orbite.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace Sistemi {

using namespace Combinatoria;

namespace {

inline quint64 Bit(int punto) { return quint64(1) << punto; }

int Punti(quint64 insieme, int *punti)
{
    int n = 0;
    for (; insieme; insieme &= insieme - 1)
        punti[n++] = std::countr_zero(insieme);
    return n;
}

// Every r-subset of the n points listed, each OR'ed with base.
template<class F>
void Sottoinsiemi(const int *punti, int n, int r, quint64 base, F &&f)
{
    if (r == 0) {
        f(base);
        return;
    }
    for (int i = 0; i <= n - r; ++i)
        Sottoinsiemi(punti + i + 1, n - i - 1, r - 1, base | Bit(punti[i]), f);
}

quint64 Svela(quint64 rango, int m)
{
    quint64 insieme = 0;
    for (int j = m; j >= 1; --j) {
        int a = j - 1;
        while (C(a + 1, j) <= rango)
            ++a;
        rango -= C(a, j);
        insieme |= Bit(a);
    }
    return insieme;
}

// The blocks with, for every m-subset, how many blocks meet it in t or more
// points, and the list of those no block meets.
class Stato
{
public:
    explicit Stato(const ProblemaCopertura &problema)
        : p(problema), tutti(Primi(problema.v)), n(C(problema.v, problema.m)), conteggi(n, 0)
    {
        mancanti.Svuota(n);
        for (quint32 r = 0; r < n; ++r)
            mancanti.Metti(r);
    }

    const ProblemaCopertura p;
    const quint64 tutti;
    const quint32 n;
    std::vector<quint64> blocchi;
    std::vector<quint32> conteggi;
    ElencoIndicizzato<quint32> mancanti; // the m-subsets no block meets
    std::vector<quint64> fuori;    // scratch: subsets outside a block

    // Every m-subset that meets the block in t or more points.
    template<class F>
    void PerOgniSoddisfatto(quint64 blocco, F &&f)
    {
        int dentro[64];
        int esterni[64];
        const int nd = Punti(blocco, dentro);
        const int ne = Punti(tutti & ~blocco, esterni);
        for (int j = p.t; j <= std::min(nd, p.m); ++j) {
            fuori.clear();
            Sottoinsiemi(esterni, ne, p.m - j, 0, [&](quint64 y) { fuori.push_back(y); });
            Sottoinsiemi(dentro, nd, j, 0, [&](quint64 x) {
                for (const quint64 y : fuori)
                    f(quint32(Rango(x | y)));
            });
        }
    }

    void Soddisfa(quint32 r)
    {
        if (conteggi[r]++ == 0)
            mancanti.Togli(r);
    }

    void Manca(quint32 r)
    {
        if (--conteggi[r] == 0)
            mancanti.Metti(r);
    }

    void Aggiungi(quint64 blocco)
    {
        blocchi.push_back(blocco);
        PerOgniSoddisfatto(blocco, [&](quint32 r) { Soddisfa(r); });
    }

    void Togli(std::size_t i)
    {
        PerOgniSoddisfatto(blocchi[i], [&](quint32 r) { Manca(r); });
        blocchi[i] = blocchi.back();
        blocchi.pop_back();
    }

    // The m-subsets that only this block meets.
    qint64 Unici(quint64 blocco)
    {
        qint64 unici = 0;
        PerOgniSoddisfatto(blocco, [&](quint32 r) { unici += conteggi[r] == 1; });
        return unici;
    }

    // Moving point `via` of a block to `verso` changes only the m-subsets
    // holding exactly one of the two and meeting the block in t points on
    // that side: f(subset with via, subset with verso) for each such pair.
    template<class F>
    void PerOgniCambio(quint64 blocco, int via, int verso, F &&f)
    {
        int resto[64];
        int esterni[64];
        const int nr = Punti(blocco & ~Bit(via), resto);
        const int ne = Punti(tutti & ~blocco & ~Bit(verso), esterni);
        fuori.clear();
        Sottoinsiemi(esterni, ne, p.m - p.t, 0, [&](quint64 y) { fuori.push_back(y); });
        Sottoinsiemi(resto, nr, p.t - 1, 0, [&](quint64 x) {
            for (const quint64 y : fuori)
                f(quint32(Rango(Bit(via) | x | y)), quint32(Rango(Bit(verso) | x | y)));
        });
    }

    void Sposta(std::size_t i, int via, int verso)
    {
        PerOgniCambio(blocchi[i], via, verso, [&](quint32 perso, quint32 guadagnato) {
            Manca(perso);
            Soddisfa(guadagnato);
        });
        blocchi[i] = (blocchi[i] & ~Bit(via)) | Bit(verso);
    }
};

bool Banale(const ProblemaCopertura &p) { return p.v <= p.k; }

// How many points of m each block holds. This loop is most of the search's
// time: where the processor counts bits in one instruction, that is used.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
__attribute__((target_clones("popcnt", "default")))
#endif
quint8 Comuni(const quint64 *blocchi, std::size_t n, quint64 m, quint8 *comuni)
{
    quint8 massimo = 0;
    for (std::size_t i = 0; i < n; ++i) {
        comuni[i] = quint8(std::popcount(blocchi[i] & m));
        massimo = std::max(massimo, comuni[i]);
    }
    return massimo;
}

using Orologio = std::chrono::steady_clock;

// When a search must stop: the caller's flag or the end of the budget.
struct Arresto
{
    const std::atomic<bool> *annulla = nullptr;
    Orologio::time_point scadenza = Orologio::time_point::max();

    bool Annullata() const { return annulla && annulla->load(std::memory_order_relaxed); }
    bool Scaduta() const { return scadenza != Orologio::time_point::max() && Orologio::now() >= scadenza; }
};

// The point outside `blocco` whose addition meets most m-subsets still
// unmet (the smallest on a tie).
int PuntoMigliore(Stato &s, quint64 blocco)
{
    const ProblemaCopertura &p = s.p;
    int dentro[64];
    const int nd = Punti(blocco, dentro);
    int scelto = -1;
    qint64 migliore = -1;
    for (int x = 0; x < p.v; ++x) {
        if (blocco & Bit(x))
            continue;
        int esterni[64];
        const int ne = Punti(s.tutti & ~blocco & ~Bit(x), esterni);
        s.fuori.clear();
        Sottoinsiemi(esterni, ne, p.m - p.t, 0, [&](quint64 y) { s.fuori.push_back(y); });
        qint64 guadagno = 0;
        Sottoinsiemi(dentro, nd, p.t - 1, 0, [&](quint64 xs) {
            for (const quint64 y : s.fuori)
                guadagno += s.conteggi[Rango(Bit(x) | xs | y)] == 0;
        });
        if (guadagno > migliore) {
            migliore = guadagno;
            scelto = x;
        }
    }
    return scelto;
}

// The plain greedy cover, stopping between two blocks when asked. A
// stopped cover is completed at once with a block for each m-subset still
// unmet: its smallest points, then the smallest others. Complete, though
// likely larger than the greedy one. True when it was not stopped.
bool Greedy(Stato &s, const Arresto &arresto)
{
    const ProblemaCopertura &p = s.p;
    bool fermato = false;
    for (quint32 r = 0; r < s.n; ++r) {
        if (s.conteggi[r] != 0)
            continue;
        const quint64 m = Svela(r, p.m);
        quint64 blocco = 0;
        for (quint64 resto = m; std::popcount(blocco) < p.t; resto &= resto - 1)
            blocco |= resto & (~resto + 1);
        if (!fermato && (arresto.Annullata() || arresto.Scaduta()))
            fermato = true;
        if (fermato) {
            for (quint64 resto = m & ~blocco; resto && std::popcount(blocco) < p.k; resto &= resto - 1)
                blocco |= resto & (~resto + 1);
            for (int x = 0; std::popcount(blocco) < p.k; ++x)
                blocco |= Bit(x);
        } else {
            while (std::popcount(blocco) < p.k)
                blocco |= Bit(PuntoMigliore(s, blocco));
        }
        s.Aggiungi(blocco);
    }
    return !fermato;
}

// Steiner's S(3,6,22) from the extended binary Golay code: its 759 words of
// weight 8 (the octads) through two fixed coordinates, less those two.
std::vector<quint64> SistemaSteiner22()
{
    // The cyclic code of length 23 generated by x^11+x^10+x^6+x^5+x^4+x^2+1.
    const quint32 generatore = (1u << 11) | (1u << 10) | (1u << 6) | (1u << 5) | (1u << 4) | (1u << 2) | 1u;
    std::vector<quint64> blocchi;
    for (quint32 messaggio = 0; messaggio < (1u << 12); ++messaggio) {
        quint32 parola = 0;
        for (int i = 0; i < 12; ++i)
            if (messaggio >> i & 1)
                parola ^= generatore << i;
        if (std::popcount(parola) % 2)
            parola |= 1u << 23; // the parity coordinate
        if (std::popcount(parola) == 8 && (parola >> 22 & 3) == 3)
            blocchi.push_back(parola & Primi(22));
    }
    return blocchi;
}

// A known system at least as small as the greedy one would be, when there is one.
std::vector<quint64> Costruzione(const ProblemaCopertura &p)
{
    if (p.v == 22 && p.k == 6 && p.t == 3)
        return SistemaSteiner22();
    return {};
}

// The smallest system made of whole orbits of one of the candidate groups.
// Each group gets a short run first, then the few best get longer ones
// with other seeds. The runs of a round are shared between two threads by
// their parity; each run has a fixed amount of work, so the result does not
// depend on the machine's speed unless the budget runs out first. The
// smallest wins, the run listed first on a tie. Only for m = t. Empty when
// there is none.
std::vector<quint64> CoperturaPerGruppi(const ProblemaCopertura &p, const OpzioniRicerca &opzioni, qint64 limite,
                                        const Arresto &arresto)
{
    if (p.m != p.t || p.t < 2 || C(p.v, p.k) > 2'000'000)
        return {};
    const std::vector<Gruppo> gruppi = GruppiCandidati(p.v, p.k, p.t);
    if (gruppi.empty())
        return {};
    // The work of a short run, scaled with the budget up to 10 s.
    const qint64 lavoro = std::clamp<qint64>(opzioni.tempoMs, 1000, 10'000) * 200;
    struct Corsa { std::size_t gruppo; quint64 seme; qint64 lavoro; int volte; std::vector<quint64> blocchi = {}; };
    const auto giro = [&](std::vector<Corsa> &corse) {
        // A run that reaches the lower bound wins unless one listed before
        // it does too: those after it are not needed.
        std::atomic<std::size_t> alLimite = corse.size();
        const auto corri = [&](std::size_t parita) {
            for (std::size_t i = parita; i < corse.size(); i += 2) {
                if (arresto.Annullata() || arresto.Scaduta() || i > alLimite.load())
                    return;
                OpzioniOrbite o;
                o.seme = corse[i].seme;
                o.lavoro = corse[i].lavoro;
                o.corse = corse[i].volte;
                o.mosseSenzaMiglioramento = std::max<qint64>(500, opzioni.mosseSenzaMiglioramento / 20);
                o.limite = limite;
                o.fermati = [&] { return arresto.Annullata() || arresto.Scaduta(); };
                corse[i].blocchi = CoperturaPerOrbite(p.v, p.k, p.t, gruppi[corse[i].gruppo], o);
                if (!corse[i].blocchi.empty() && qint64(corse[i].blocchi.size()) <= limite) {
                    std::size_t prima = alLimite.load();
                    while (i < prima && !alLimite.compare_exchange_weak(prima, i)) {
                    }
                }
            }
        };
        std::thread secondo(corri, std::size_t(1));
        corri(0);
        secondo.join();
    };
    const quint64 seme = quint64(opzioni.seme) * 0x9e3779b97f4a7c15ull ^ (quint64(p.v) << 8 | quint64(p.t));
    std::vector<Corsa> prime;
    for (std::size_t i = 0; i < gruppi.size(); ++i)
        prime.push_back({i, seme ^ quint64(i) << 32, lavoro, 1});
    giro(prime);
    for (const Corsa &c : prime)
        if (!c.blocchi.empty() && qint64(c.blocchi.size()) <= limite)
            return c.blocchi;
    std::vector<std::size_t> ordine;
    for (std::size_t i = 0; i < prime.size(); ++i)
        if (!prime[i].blocchi.empty())
            ordine.push_back(i);
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&](std::size_t a, std::size_t b) { return prime[a].blocchi.size() < prime[b].blocchi.size(); });
    std::vector<Corsa> seconde;
    for (std::size_t i = 0; i < std::min<std::size_t>(4, ordine.size()); ++i)
        seconde.push_back({prime[ordine[i]].gruppo, seme ^ quint64(ordine[i]) << 32 ^ quint64(1) << 56, 5 * lavoro / 2, 4});
    giro(seconde);
    std::vector<quint64> migliore;
    for (const auto *corse : {&prime, &seconde})
        for (const Corsa &c : *corse)
            if (!c.blocchi.empty() && (migliore.empty() || c.blocchi.size() < migliore.size()))
                migliore = c.blocchi;
    return migliore;
}

// One run on a fixed number of blocks, the cost the m-subsets no block
// meets. A move takes an unmet m-subset at random and moves one point of a
// block that meets it most onto a point of the subset: annealing picks the
// block and points at random and takes the move by Metropolis' rule, at
// temperatures from `scala` times the average cost of a random move down to a
// thirtieth of it, then again; with `scala` zero the run is a weighted tabu
// search instead. When no subset is left unmet the system is kept and the
// block whose loss leaves the fewest unmet is dropped.
class Ricottura
{
public:
    Ricottura(const ProblemaCopertura &problema, const std::vector<quint64> &maschere, quint64 seme, double scala,
              qint64 limite)
        : p(problema), maschere(maschere), g(seme), scala(scala), limite(limite)
    {
    }

    const ProblemaCopertura p;
    const std::vector<quint64> &maschere; // every m-subset by rank
    Generatore g;
    const double scala;
    const qint64 limite;
    std::unique_ptr<Stato> s;
    std::vector<quint64> migliore; // the smallest complete system of this run
    qint64 mosse = 0;
    qint64 senzaMiglioramento = 0;
    bool finita = false; // at the lower bound

    void Parti(const std::vector<quint64> &blocchi)
    {
        s = std::make_unique<Stato>(p);
        for (const quint64 b : blocchi)
            s->Aggiungi(b);
        if (migliore.empty() && s->mancanti.empty())
            migliore = blocchi;
        Taratura();
        AzzeraTabu();
        Indicizza();
    }

    // Moves until the lower bound, the set number of moves without a
    // smaller system, the budget, a cancel or `basta`. `migliorata` is called
    // after each smaller system and each time the clock is read.
    template<class F>
    void Corri(const Arresto &arresto, qint64 senzaMiglioramentoMassimo, const std::atomic<bool> *basta,
               F &&migliorata, bool &perTempo, bool &annullata)
    {
        Stato &st = *s;
        const qint64 ogni = p.m > p.t ? 0 : 255;
        std::vector<quint8> comuni;
        while (!finita && senzaMiglioramento < senzaMiglioramentoMassimo) {
            if (st.mancanti.empty()) {
                Completo();
                migliorata();
                continue;
            }
            if ((mosse & ogni) == 0) {
                migliorata();
                if (basta && basta->load(std::memory_order_relaxed))
                    return;
                if (arresto.Annullata()) {
                    annullata = true;
                    return;
                }
                if (arresto.Scaduta()) {
                    perTempo = true;
                    return;
                }
            }
            ++mosse;
            ++senzaMiglioramento;

            const quint64 m = maschere[st.mancanti[g.Sotto(quint32(st.mancanti.size()))]];
            // The blocks meeting the subset most: from the index when some
            // hold t-1 of its points, else by a scan of every block.
            vicini.clear();
            if (indicizzata) {
                for (quint64 resto = m; resto; resto &= resto - 1)
                    for (const quint32 i : indice[Rango(m & ~(resto & (~resto + 1)))])
                        vicini.push_back(i);
            }
            if (vicini.empty()) {
                comuni.resize(st.blocchi.size());
                const quint8 comuniMassimi = Comuni(st.blocchi.data(), st.blocchi.size(), m, comuni.data());
                for (std::size_t i = 0; i < comuni.size(); ++i)
                    if (comuni[i] == comuniMassimi)
                        vicini.push_back(quint32(i));
            }
            if (tabu) {
                MossaTabu(m);
                continue;
            }
            const std::size_t b = vicini[g.Sotto(quint32(vicini.size()))];
            const quint64 blocco = st.blocchi[b];
            const quint64 via = blocco & ~m;
            const quint64 verso = m & ~blocco;
            const int pv = BitN(via, int(g.Sotto(quint32(std::popcount(via)))));
            const int pq = BitN(verso, int(g.Sotto(quint32(std::popcount(verso)))));
            const qint64 d = Differenza(blocco, pv, pq);
            if (d <= 0 || g.Reale() < std::exp(-double(d) / temperatura))
                Sposta(b, pv, pq);
            if (++passi >= passo) {
                passi = 0;
                temperatura *= raffreddamento;
                if (temperatura < temperaturaFinale)
                    temperatura = temperaturaIniziale;
            }
        }
    }

private:
    // Weighted tabu search instead of annealing: the best move that meets the
    // subset is made, where each m-subset weighs more the longer it stays
    // unmet; a point just taken out of a block may not go back for a few moves.
    const bool tabu = scala <= 0;
    std::vector<quint32> vicini; // the blocks the move may change

    // For m = t, every (t-1)-subset with the blocks holding it: the blocks
    // meeting an unmet t-subset in t-1 points, without a scan of every block.
    const bool indicizzata = p.m == p.t && p.t >= 2 && C(p.v, p.t - 1) <= MassimoSottoinsiemi;
    std::vector<std::vector<quint32>> indice;

    void Indicizza()
    {
        if (!indicizzata)
            return;
        indice.assign(C(p.v, p.t - 1), {});
        int punti[64];
        for (std::size_t i = 0; i < s->blocchi.size(); ++i) {
            const int n = Punti(s->blocchi[i], punti);
            Sottoinsiemi(punti, n, p.t - 1, 0, [&](quint64 x) { indice[Rango(x)].push_back(quint32(i)); });
        }
    }

    void Sposta(std::size_t b, int via, int verso)
    {
        if (indicizzata) {
            int resto[64];
            const int n = Punti(s->blocchi[b] & ~Bit(via), resto);
            Sottoinsiemi(resto, n, p.t - 2, 0, [&](quint64 x) {
                std::vector<quint32> &prima = indice[Rango(x | Bit(via))];
                *std::find(prima.begin(), prima.end(), quint32(b)) = prima.back();
                prima.pop_back();
                indice[Rango(x | Bit(verso))].push_back(quint32(b));
            });
        }
        s->Sposta(b, via, verso);
    }
    std::vector<quint32> pesi;
    std::vector<qint64> divieti; // block * v + point: the move from which the point may return
    struct Mossa { std::size_t blocco; int via; int verso; };
    std::vector<Mossa> migliori;

    void AzzeraTabu()
    {
        if (!tabu)
            return;
        pesi.assign(s->n, 1);
        divieti.assign(s->blocchi.size() * std::size_t(p.v), 0);
    }

    void MossaTabu(quint64 m)
    {
        Stato &st = *s;
        qint64 migliore = 0;
        migliori.clear();
        for (const std::size_t i : vicini) {
            const quint64 b = st.blocchi[i];
            for (quint64 via = b & ~m; via; via &= via - 1) {
                const int pv = std::countr_zero(via);
                for (quint64 verso = m & ~b; verso; verso &= verso - 1) {
                    const int pq = std::countr_zero(verso);
                    if (divieti[i * std::size_t(p.v) + std::size_t(pq)] > mosse)
                        continue;
                    qint64 d = 0;
                    st.PerOgniCambio(b, pv, pq, [&](quint32 perso, quint32 guadagnato) {
                        if (st.conteggi[perso] == 1)
                            d += pesi[perso];
                        if (st.conteggi[guadagnato] == 0)
                            d -= pesi[guadagnato];
                    });
                    if (migliori.empty() || d < migliore) {
                        migliore = d;
                        migliori.clear();
                    }
                    if (d == migliore)
                        migliori.push_back({i, pv, pq});
                }
            }
        }
        if (!migliori.empty()) {
            const Mossa mossa = migliori[g.Sotto(quint32(migliori.size()))];
            Sposta(mossa.blocco, mossa.via, mossa.verso);
            divieti[mossa.blocco * std::size_t(p.v) + std::size_t(mossa.via)] = mosse + 2 + g.Sotto(10);
        }
        for (const quint32 r : st.mancanti)
            ++pesi[r];
    }

    double temperatura = 1.0;
    double temperaturaIniziale = 1.0;
    double temperaturaFinale = 0.05;
    double raffreddamento = 0.995;
    qint64 passo = 1000;
    qint64 passi = 0;

    // The unweighted change of the cost.
    qint64 Differenza(quint64 blocco, int via, int verso)
    {
        qint64 d = 0;
        s->PerOgniCambio(blocco, via, verso, [&](quint32 perso, quint32 guadagnato) {
            d += s->conteggi[perso] == 1;
            d -= s->conteggi[guadagnato] == 0;
        });
        return d;
    }

    // The temperatures from the cost a point moved at random adds, on average.
    void Taratura()
    {
        Stato &st = *s;
        if (st.blocchi.empty())
            return;
        double somma = 0;
        int positivi = 0;
        for (int i = 0; i < 200; ++i) {
            const quint64 blocco = st.blocchi[g.Sotto(quint32(st.blocchi.size()))];
            const int pv = BitN(blocco, int(g.Sotto(quint32(p.k))));
            const quint64 fuori = st.tutti & ~blocco;
            if (!fuori)
                continue;
            const int pq = BitN(fuori, int(g.Sotto(quint32(std::popcount(fuori)))));
            const qint64 d = Differenza(blocco, pv, pq);
            if (d > 0) {
                somma += double(d);
                ++positivi;
            }
        }
        const double medio = positivi ? somma / positivi : 1.0;
        temperaturaIniziale = scala * medio;
        temperaturaFinale = temperaturaIniziale / 30.0;
        temperatura = temperaturaIniziale;
        passo = std::max<qint64>(100, qint64(st.blocchi.size()) * 4);
    }

    void Completo()
    {
        Stato &st = *s;
        if (migliore.empty() || st.blocchi.size() < migliore.size()) {
            migliore = st.blocchi;
            senzaMiglioramento = 0;
        }
        if (qint64(st.blocchi.size()) <= limite || st.blocchi.size() <= 1) {
            finita = true;
            return;
        }
        // One block fewer: the one whose loss leaves the fewest m-subsets unmet.
        std::size_t scelto = 0;
        qint64 minimo = -1;
        for (std::size_t i = 0; i < st.blocchi.size(); ++i) {
            const qint64 u = st.Unici(st.blocchi[i]);
            if (minimo < 0 || u < minimo || (u == minimo && g.Sotto(2) == 0)) {
                minimo = u;
                scelto = i;
            }
        }
        st.Togli(scelto);
        AzzeraTabu();
        Indicizza();
    }
};

} // namespace

int MassimoPunti(int m)
{
    int v = m;
    while (v < 63 && C(v + 1, m) <= MassimoSottoinsiemi)
        ++v;
    return v;
}

bool RicercaPossibile(const ProblemaCopertura &p)
{
    return p.v >= 1 && p.v <= 63 && p.t >= 1 && p.t <= p.k && p.t <= p.m && p.m <= p.v
           && C(p.v, p.m) <= MassimoSottoinsiemi;
}

QList<quint64> CoperturaGreedy(const ProblemaCopertura &p)
{
    if (Banale(p))
        return {Primi(p.v)};
    Stato s(p);
    Greedy(s, {});
    return QList<quint64>(s.blocchi.begin(), s.blocchi.end());
}

EsitoRicerca CercaCopertura(const ProblemaCopertura &p, const OpzioniRicerca &opzioni)
{
    const auto inizio = Orologio::now();
    const auto secondi = [&] { return std::chrono::duration<double>(Orologio::now() - inizio).count(); };
    Arresto arresto;
    arresto.annulla = opzioni.annulla;
    if (opzioni.tempoMs > 0)
        arresto.scadenza = inizio + std::chrono::milliseconds(opzioni.tempoMs);

    EsitoRicerca esito;
    const auto avvisa = [&](qint64 migliore) {
        if (opzioni.progresso)
            opzioni.progresso({migliore,
                               opzioni.tempoMs > 0 ? std::min(1.0, secondi() * 1000.0 / double(opzioni.tempoMs)) : 1.0});
    };
    if (Banale(p)) {
        esito.blocchi = {Primi(p.v)};
        esito.greedy = 1;
        avvisa(esito.blocchi.size());
        esito.secondi = secondi();
        return esito;
    }

    std::vector<quint64> partenza;
    {
        Stato s(p);
        esito.greedyCompleto = Greedy(s, arresto);
        partenza = s.blocchi;
    }
    esito.greedy = qint64(partenza.size());
    avvisa(esito.greedy); // the orbit start below takes a few seconds
    esito.annullata = arresto.Annullata();
    esito.fermataPerTempo = !esito.annullata && !esito.greedyCompleto;
    const std::vector<quint64> costruita = Costruzione(p);
    if (!costruita.empty() && costruita.size() < partenza.size()) {
        Stato s(p);
        for (const quint64 b : costruita)
            s.Aggiungi(b);
        if (s.mancanti.empty()) { // a construction is used only once it is seen to be complete
            partenza = costruita;
            esito.costruzioneNota = true;
        }
    }
    if (esito.greedyCompleto && !esito.costruzioneNota) {
        // Systems made of whole orbits of a group of permutations of the points.
        const std::vector<quint64> perOrbite = CoperturaPerGruppi(p, opzioni, LimiteInferiore(p), arresto);
        if (!perOrbite.empty() && perOrbite.size() < partenza.size()) {
            Stato s(p);
            for (const quint64 b : perOrbite)
                s.Aggiungi(b);
            if (s.mancanti.empty())
                partenza = perOrbite;
        }
    }
    esito.blocchi = QList<quint64>(partenza.begin(), partenza.end());
    avvisa(esito.blocchi.size());
    const qint64 limite = LimiteInferiore(p);
    if (qint64(partenza.size()) <= limite || !esito.greedyCompleto || esito.annullata) {
        esito.secondi = secondi();
        return esito;
    }

    std::vector<quint64> maschere(C(p.v, p.m));
    for (quint64 x = Primi(p.m); !(x >> p.v); x = Successivo(x))
        maschere[Rango(x)] = x;

    // Two runs, one on each core: weighted tabu search here, annealing on a
    // second thread, each with a seed of its own, each stopping after the
    // set number of moves without a smaller system. The smaller result wins,
    // the first on a tie; the second stops early only when the first reaches
    // the lower bound, and then the first wins anyway. So the same seed gives
    // the same system unless the budget runs out first.
    const quint64 seme = quint64(opzioni.seme) * 0x100000001b3ull
                         ^ (quint64(p.v) << 24 | quint64(p.k) << 16 | quint64(p.t) << 8 | quint64(p.m));
    std::array<std::unique_ptr<Ricottura>, 2> corse;
    corse[0] = std::make_unique<Ricottura>(p, maschere, seme, 0.0, limite);
    corse[1] = std::make_unique<Ricottura>(p, maschere, seme ^ 0x9e3779b97f4a7c15ull, 0.1, limite);
    for (const auto &c : corse)
        c->Parti(partenza);
    std::atomic<qint64> secondoMigliore = qint64(partenza.size());
    std::atomic<bool> primoAlLimite = false;
    std::array<bool, 2> perTempo{};
    std::array<bool, 2> annullata{};
    std::thread secondo([&] {
        corse[1]->Corri(arresto, opzioni.mosseSenzaMiglioramento, &primoAlLimite, [&] {
            secondoMigliore.store(qint64(corse[1]->migliore.size()), std::memory_order_relaxed);
        }, perTempo[1], annullata[1]);
    });
    qint64 mostrato = qint64(partenza.size());
    const auto aggiorna = [&] {
        const qint64 ora = std::min(qint64(corse[0]->migliore.size()), secondoMigliore.load(std::memory_order_relaxed));
        if (ora < mostrato) {
            mostrato = ora;
            avvisa(ora);
        }
    };
    corse[0]->Corri(arresto, opzioni.mosseSenzaMiglioramento, nullptr, aggiorna, perTempo[0], annullata[0]);
    primoAlLimite = corse[0]->finita;
    secondo.join();
    const std::size_t davanti = corse[1]->migliore.size() < corse[0]->migliore.size() ? 1 : 0;
    if (corse[davanti]->migliore.size() < partenza.size())
        esito.costruzioneNota = false;
    esito.blocchi = QList<quint64>(corse[davanti]->migliore.begin(), corse[davanti]->migliore.end());
    esito.annullata = annullata[0] || annullata[1];
    esito.fermataPerTempo = !esito.annullata && (perTempo[0] || perTempo[1]);
    esito.mosse = corse[0]->mosse + corse[1]->mosse;
    avvisa(esito.blocchi.size());
    esito.secondi = secondi();
    return esito;
}

qint64 LimiteSchonheim(int v, int k, int t)
{
    if (t <= 0)
        return 1;
    const qint64 interno = LimiteSchonheim(v - 1, k - 1, t - 1);
    return (qint64(v) * interno + k - 1) / k;
}

qint64 LimiteInferiore(const ProblemaCopertura &p)
{
    if (p.v <= p.k)
        return 1;
    double perBlocco = 0;
    for (int j = p.t; j <= std::min(p.k, p.m); ++j)
        perBlocco += Cd(p.k, j) * Cd(p.v - p.k, p.m - j);
    const qint64 conteggio = qint64(std::ceil(Cd(p.v, p.m) / perBlocco - 1e-9));
    if (p.m == p.t)
        return std::max(conteggio, LimiteSchonheim(p.v, p.k, p.t));
    return conteggio;
}

} // namespace Sistemi
