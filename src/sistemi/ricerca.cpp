// SPDX-License-Identifier: GPL-3.0-or-later
#include "sistemi/ricerca.h"

#include "sistemi/combinatoria.h"
#include "sistemi/disegninoti.h"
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

quint64 InsiemeDiRango(quint64 rango, int m)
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
// points, and the list of those no block meets. An m-subset no allowed
// block can meet is left out of the count for good: it is never unmet.
class Stato
{
public:
    explicit Stato(const ProblemaCopertura &dati, const std::vector<quint32> &esenti = {})
        : problema(dati), tutti(BitBassi(dati.punti)), numeroSottoinsiemi(quint32(C(dati.punti, dati.su))),
          conteggi(numeroSottoinsiemi, 0)
    {
        mancanti.Svuota(numeroSottoinsiemi);
        for (quint32 r = 0; r < numeroSottoinsiemi; ++r)
            mancanti.Metti(r);
        for (const quint32 r : esenti)
            Esenta(r);
    }

    const ProblemaCopertura problema;
    const quint64 tutti;                 // every point
    const quint32 numeroSottoinsiemi;    // C(v, m)
    std::vector<quint64> blocchi;
    std::vector<quint32> conteggi;
    ElencoIndicizzato<quint32> mancanti; // the m-subsets no block meets
    std::vector<quint64> fuori;    // scratch: subsets outside a block
    // The work done, in m-subsets looked up: what bounds a search, so that
    // it ends in the same place on any machine.
    qint64 lavoro = 0;

    // Far from zero, so that no count of blocks brings it there.
    static constexpr quint32 ContoEsente = quint32(1) << 30;

    void Esenta(quint32 r)
    {
        if (conteggi[r] == 0)
            mancanti.Togli(r);
        conteggi[r] += ContoEsente;
    }

    // Every m-subset that meets the block in t or more points.
    template<class F>
    void PerOgniSoddisfatto(quint64 blocco, F &&f)
    {
        int dentro[64];
        int esterni[64];
        const int nd = Punti(blocco, dentro);
        const int ne = Punti(tutti & ~blocco, esterni);
        for (int j = problema.garantiti; j <= std::min(nd, problema.su); ++j) {
            fuori.clear();
            Sottoinsiemi(esterni, ne, problema.su - j, 0, [&](quint64 y) { fuori.push_back(y); });
            Sottoinsiemi(dentro, nd, j, 0, [&](quint64 x) {
                lavoro += qint64(fuori.size());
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
        Sottoinsiemi(esterni, ne, problema.su - problema.garantiti, 0, [&](quint64 y) { fuori.push_back(y); });
        Sottoinsiemi(resto, nr, problema.garantiti - 1, 0, [&](quint64 x) {
            lavoro += qint64(fuori.size());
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

bool Banale(const ProblemaCopertura &p) { return p.punti <= p.perBlocco; }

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

// For each point outside `blocco`, how many m-subsets still unmet its
// addition meets.
std::vector<qint64> Guadagni(Stato &s, quint64 blocco)
{
    const ProblemaCopertura &p = s.problema;
    std::vector<qint64> guadagni(std::size_t(p.punti), -1);
    int dentro[64];
    const int nd = Punti(blocco, dentro);
    for (int x = 0; x < p.punti; ++x) {
        if (blocco & Bit(x))
            continue;
        int esterni[64];
        const int ne = Punti(s.tutti & ~blocco & ~Bit(x), esterni);
        s.fuori.clear();
        Sottoinsiemi(esterni, ne, p.su - p.garantiti, 0, [&](quint64 y) { s.fuori.push_back(y); });
        qint64 guadagno = 0;
        Sottoinsiemi(dentro, nd, p.garantiti - 1, 0, [&](quint64 xs) {
            s.lavoro += qint64(s.fuori.size());
            for (const quint64 y : s.fuori)
                guadagno += s.conteggi[Rango(Bit(x) | xs | y)] == 0;
        });
        guadagni[std::size_t(x)] = guadagno;
    }
    return guadagni;
}

// The point outside `blocco` whose addition meets most m-subsets still
// unmet (the smallest on a tie).
int PuntoMigliore(Stato &s, quint64 blocco)
{
    const std::vector<qint64> guadagni = Guadagni(s, blocco);
    return int(std::max_element(guadagni.begin(), guadagni.end()) - guadagni.begin());
}

// An allowed block meeting the m-subset in t points, built as the greedy
// builds one: the first t-subset of it that some allowed block holds,
// completed point by point with the point that meets most m-subsets still
// unmet among those that leave the block completable. With `semplice` the
// first completion found instead. None when no allowed block meets it.
std::optional<quint64> BloccoAmmesso(Stato &s, quint64 sottoinsieme, const OpzioniRicerca &opzioni, bool semplice)
{
    const ProblemaCopertura &p = s.problema;
    int punti[6];
    const int n = Punti(sottoinsieme, punti);
    std::array<int, 6> scelta{};
    for (int i = 0; i < p.garantiti; ++i)
        scelta[std::size_t(i)] = i;
    do {
        quint64 blocco = 0;
        for (int i = 0; i < p.garantiti; ++i)
            blocco |= Bit(punti[scelta[std::size_t(i)]]);
        const std::optional<quint64> completato = opzioni.completa(blocco);
        if (!completato)
            continue;
        if (semplice)
            return completato;
        while (std::popcount(blocco) < p.perBlocco) {
            const std::vector<qint64> guadagni = Guadagni(s, blocco);
            std::vector<int> ordine;
            for (int x = 0; x < p.punti; ++x)
                if (guadagni[std::size_t(x)] >= 0)
                    ordine.push_back(x);
            std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
                return guadagni[std::size_t(a)] > guadagni[std::size_t(b)];
            });
            bool preso = false;
            for (const int x : ordine)
                if (opzioni.completa(blocco | Bit(x))) {
                    blocco |= Bit(x);
                    preso = true;
                    break;
                }
            if (!preso) // cannot be: the block was completable
                return completato;
        }
        return blocco;
    } while (ProssimaScelta(scelta, p.garantiti, n));
    return std::nullopt;
}

// The plain greedy cover, stopping between two blocks when asked. A
// stopped cover is completed at once with a block for each m-subset still
// unmet: its smallest points, then the smallest others. Complete, though
// likely larger than the greedy one. With conditions the blocks are allowed
// ones and an m-subset no allowed block meets is left out for good. False
// when it was stopped; the share of the m-subsets gone through is reported.
bool Greedy(Stato &s, const OpzioniRicerca &opzioni, const std::function<void(double)> &avanza = {})
{
    const ProblemaCopertura &p = s.problema;
    const Arresto &arresto = opzioni.arresto;
    const bool condizionato = bool(opzioni.completa);
    bool fermato = false;
    for (quint32 r = 0; r < s.numeroSottoinsiemi; ++r) {
        if (s.conteggi[r] != 0)
            continue;
        if (avanza && (r & 1023) == 0)
            avanza(double(r) / double(s.numeroSottoinsiemi));
        const quint64 m = InsiemeDiRango(r, p.su);
        if (!fermato && arresto.Fermata())
            fermato = true;
        if (condizionato) {
            const std::optional<quint64> blocco = BloccoAmmesso(s, m, opzioni, fermato);
            if (blocco)
                s.Aggiungi(*blocco);
            else
                s.Esenta(r);
            continue;
        }
        quint64 blocco = 0;
        for (quint64 resto = m; std::popcount(blocco) < p.garantiti; resto &= resto - 1)
            blocco |= resto & (~resto + 1);
        if (fermato) {
            for (quint64 resto = m & ~blocco; resto && std::popcount(blocco) < p.perBlocco; resto &= resto - 1)
                blocco |= resto & (~resto + 1);
            for (int x = 0; std::popcount(blocco) < p.perBlocco; ++x)
                blocco |= Bit(x);
        } else {
            while (std::popcount(blocco) < p.perBlocco)
                blocco |= Bit(PuntoMigliore(s, blocco));
        }
        s.Aggiungi(blocco);
    }
    return !fermato;
}

// The runs of the first round for each group. The orbit search ends in one
// of a few places, now and then a far better one: more runs from shaken
// starts find it more often (for C(17,6,4), half the time with three).
constexpr int CorsePerGruppo = 5;

// The smallest system made of whole orbits of one of the candidate groups.
// Each group gets a few short runs first, then the few best get longer ones
// with other seeds. The runs of a round are shared between two threads by
// their parity; each run has a fixed amount of work, so the result does not
// depend on the machine's speed unless the budget runs out first. The
// smallest wins, the run listed first on a tie. Only for m = t. Empty when
// there is none.
std::vector<quint64> CoperturaPerGruppi(const ProblemaCopertura &p, const OpzioniRicerca &opzioni, qint64 limite,
                                        const std::function<void(double)> &avanza)
{
    const Arresto &arresto = opzioni.arresto;
    if (p.su != p.garantiti || p.garantiti < 2 || C(p.punti, p.perBlocco) > 2'000'000)
        return {};
    const std::vector<Gruppo> gruppi = GruppiCandidati(p.punti, p.perBlocco, p.garantiti);
    if (gruppi.empty())
        return {};
    const qint64 lavoro = opzioni.lavoroOrbite;
    struct Corsa { std::size_t gruppo; quint64 seme; qint64 lavoro; int volte; std::vector<quint64> blocchi = {}; };
    // The share of the work done, by the groups gone through: each of the
    // first round counts one, each of the second round's four two, as it
    // does about twice the work.
    const double totale = double(gruppi.size() + 8);
    std::atomic<int> fatte = 0;
    const auto giro = [&](std::vector<Corsa> &corse, int peso) {
        // A run that reaches the lower bound wins unless one listed before
        // it does too: those after it are not needed.
        std::atomic<std::size_t> alLimite = corse.size();
        const auto corri = [&](std::size_t parita) {
            for (std::size_t i = parita; i < corse.size(); i += 2) {
                if (arresto.Fermata() || i > alLimite.load())
                    return;
                OpzioniOrbite o;
                o.seme = corse[i].seme;
                o.lavoro = corse[i].lavoro;
                o.corse = corse[i].volte;
                o.mosseSenzaMiglioramento = std::max<qint64>(500, opzioni.mosseSenzaMiglioramento / 20);
                o.limite = limite;
                o.fermati = [&] { return arresto.Fermata(); };
                corse[i].blocchi = CoperturaPerOrbite(p.punti, p.perBlocco, p.garantiti, gruppi[corse[i].gruppo], o);
                fatte += peso;
                if (parita == 0 && avanza)
                    avanza(double(fatte.load()) / totale);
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
    const quint64 seme = quint64(opzioni.seme) * 0x9e3779b97f4a7c15ull ^ (quint64(p.punti) << 8 | quint64(p.garantiti));
    std::vector<Corsa> prime;
    for (std::size_t i = 0; i < gruppi.size(); ++i)
        prime.push_back({i, seme ^ quint64(i) << 32, lavoro, CorsePerGruppo});
    giro(prime, 1);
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
    giro(seconde, 2);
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
              qint64 limite, const std::vector<quint32> &esenti, const std::function<bool(quint64)> &ammesso)
        : m_problema(problema), m_maschere(maschere), m_casuale(seme), m_scala(scala), m_limite(limite),
          m_esenti(esenti), m_ammesso(ammesso)
    {
    }

    void Parti(const std::vector<quint64> &blocchi)
    {
        m_stato = std::make_unique<Stato>(m_problema, m_esenti);
        for (const quint64 b : blocchi)
            m_stato->Aggiungi(b);
        if (m_migliore.empty() && m_stato->mancanti.empty())
            m_migliore = blocchi;
        Taratura();
        AzzeraTabu();
        Indicizza();
    }

    // Moves until the lower bound, the work allowed, the set number of
    // moves without a smaller system, a cancel, the deadline or `basta`.
    // `migliorata` is called after each smaller system and now and then.
    template<class F>
    void Corri(const Arresto &arresto, qint64 senzaMiglioramentoMassimo, qint64 lavoroMassimo,
               const std::atomic<bool> *basta, F &&migliorata, bool &perTempo, bool &annullata)
    {
        Stato &st = *m_stato;
        const ProblemaCopertura &p = m_problema;
        const qint64 ogni = p.su > p.garantiti ? 0 : 255;
        std::vector<quint8> comuni;
        while (!m_finita && m_senzaMiglioramento < senzaMiglioramentoMassimo
               && (lavoroMassimo <= 0 || st.lavoro < lavoroMassimo)) {
            if (st.mancanti.empty()) {
                Completo();
                migliorata();
                continue;
            }
            if ((m_mosse & ogni) == 0) {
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
            ++m_mosse;
            ++m_senzaMiglioramento;

            const quint64 m = m_maschere[st.mancanti[m_casuale.Sotto(quint32(st.mancanti.size()))]];
            // The blocks meeting the subset most: from the index when some
            // hold t-1 of its points, else by a scan of every block.
            m_vicini.clear();
            if (m_indicizzata) {
                for (quint64 resto = m; resto; resto &= resto - 1)
                    for (const quint32 i : m_indice[Rango(m & ~(resto & (~resto + 1)))])
                        m_vicini.push_back(i);
                st.lavoro += qint64(m_vicini.size()) + p.su;
            }
            if (m_vicini.empty()) {
                st.lavoro += qint64(st.blocchi.size()) / 8;
                comuni.resize(st.blocchi.size());
                const quint8 comuniMassimi = Comuni(st.blocchi.data(), st.blocchi.size(), m, comuni.data());
                for (std::size_t i = 0; i < comuni.size(); ++i)
                    if (comuni[i] == comuniMassimi)
                        m_vicini.push_back(quint32(i));
            }
            if (m_tabu) {
                MossaTabu(m);
                continue;
            }
            const std::size_t b = m_vicini[m_casuale.Sotto(quint32(m_vicini.size()))];
            const quint64 blocco = st.blocchi[b];
            const quint64 via = blocco & ~m;
            const quint64 verso = m & ~blocco;
            const int pv = PosizioneBit(via, int(m_casuale.Sotto(quint32(std::popcount(via)))));
            const int pq = PosizioneBit(verso, int(m_casuale.Sotto(quint32(std::popcount(verso)))));
            if (!m_ammesso || m_ammesso((blocco & ~Bit(pv)) | Bit(pq))) {
                const qint64 d = Differenza(blocco, pv, pq);
                if (d <= 0 || m_casuale.Reale() < std::exp(-double(d) / m_temperatura))
                    Sposta(b, pv, pq);
            }
            if (++m_passi >= m_passo) {
                m_passi = 0;
                m_temperatura *= m_raffreddamento;
                if (m_temperatura < m_temperaturaFinale)
                    m_temperatura = m_temperaturaIniziale;
            }
        }
    }

    // The smallest complete system of this run.
    const std::vector<quint64> &Migliore() const { return m_migliore; }
    qint64 Lavoro() const { return m_stato ? m_stato->lavoro : 0; }
    qint64 Mosse() const { return m_mosse; }
    // At the lower bound.
    bool Finita() const { return m_finita; }

private:
    const ProblemaCopertura m_problema;
    const std::vector<quint64> &m_maschere; // every m-subset by rank
    Generatore m_casuale;
    const double m_scala;
    const qint64 m_limite;
    std::unique_ptr<Stato> m_stato;
    std::vector<quint64> m_migliore;
    qint64 m_mosse = 0;
    qint64 m_senzaMiglioramento = 0;
    bool m_finita = false;
    const std::vector<quint32> &m_esenti;
    const std::function<bool(quint64)> &m_ammesso;

    // Weighted tabu search instead of annealing: the best move that meets the
    // subset is made, where each m-subset weighs more the longer it stays
    // unmet; a point just taken out of a block may not go back for a few moves.
    const bool m_tabu = m_scala <= 0;
    std::vector<quint32> m_vicini; // the blocks the move may change

    // For m = t, every (t-1)-subset with the blocks holding it: the blocks
    // meeting an unmet t-subset in t-1 points, without a scan of every block.
    const bool m_indicizzata = m_problema.su == m_problema.garantiti && m_problema.garantiti >= 2
                               && C(m_problema.punti, m_problema.garantiti - 1) <= MassimoSottoinsiemi;
    std::vector<std::vector<quint32>> m_indice;

    void Indicizza()
    {
        if (!m_indicizzata)
            return;
        m_indice.assign(C(m_problema.punti, m_problema.garantiti - 1), {});
        int punti[64];
        for (std::size_t i = 0; i < m_stato->blocchi.size(); ++i) {
            const int n = Punti(m_stato->blocchi[i], punti);
            Sottoinsiemi(punti, n, m_problema.garantiti - 1, 0,
                         [&](quint64 x) { m_indice[Rango(x)].push_back(quint32(i)); });
        }
    }

    void Sposta(std::size_t b, int via, int verso)
    {
        if (m_indicizzata) {
            int resto[64];
            const int n = Punti(m_stato->blocchi[b] & ~Bit(via), resto);
            Sottoinsiemi(resto, n, m_problema.garantiti - 2, 0, [&](quint64 x) {
                std::vector<quint32> &prima = m_indice[Rango(x | Bit(via))];
                *std::find(prima.begin(), prima.end(), quint32(b)) = prima.back();
                prima.pop_back();
                m_indice[Rango(x | Bit(verso))].push_back(quint32(b));
            });
        }
        m_stato->Sposta(b, via, verso);
    }
    std::vector<quint32> m_pesi;
    std::vector<qint64> m_divieti; // block * v + point: the move from which the point may return
    struct Mossa { std::size_t blocco; int via; int verso; };
    std::vector<Mossa> m_mosseMigliori;

    void AzzeraTabu()
    {
        if (!m_tabu)
            return;
        m_pesi.assign(m_stato->numeroSottoinsiemi, 1);
        m_divieti.assign(m_stato->blocchi.size() * std::size_t(m_problema.punti), 0);
    }

    void MossaTabu(quint64 m)
    {
        Stato &st = *m_stato;
        const std::size_t v = std::size_t(m_problema.punti);
        qint64 migliore = 0;
        m_mosseMigliori.clear();
        for (const std::size_t i : m_vicini) {
            const quint64 b = st.blocchi[i];
            for (quint64 via = b & ~m; via; via &= via - 1) {
                const int pv = std::countr_zero(via);
                for (quint64 verso = m & ~b; verso; verso &= verso - 1) {
                    const int pq = std::countr_zero(verso);
                    if (m_divieti[i * v + std::size_t(pq)] > m_mosse)
                        continue;
                    if (m_ammesso && !m_ammesso((b & ~Bit(pv)) | Bit(pq)))
                        continue;
                    qint64 d = 0;
                    st.PerOgniCambio(b, pv, pq, [&](quint32 perso, quint32 guadagnato) {
                        if (st.conteggi[perso] == 1)
                            d += m_pesi[perso];
                        if (st.conteggi[guadagnato] == 0)
                            d -= m_pesi[guadagnato];
                    });
                    if (m_mosseMigliori.empty() || d < migliore) {
                        migliore = d;
                        m_mosseMigliori.clear();
                    }
                    if (d == migliore)
                        m_mosseMigliori.push_back({i, pv, pq});
                }
            }
        }
        if (!m_mosseMigliori.empty()) {
            const Mossa mossa = m_mosseMigliori[m_casuale.Sotto(quint32(m_mosseMigliori.size()))];
            Sposta(mossa.blocco, mossa.via, mossa.verso);
            m_divieti[mossa.blocco * v + std::size_t(mossa.via)] = m_mosse + 2 + m_casuale.Sotto(10);
        }
        for (const quint32 r : st.mancanti)
            ++m_pesi[r];
    }

    double m_temperatura = 1.0;
    double m_temperaturaIniziale = 1.0;
    double m_temperaturaFinale = 0.05;
    double m_raffreddamento = 0.995;
    qint64 m_passo = 1000;
    qint64 m_passi = 0;

    // The unweighted change of the cost.
    qint64 Differenza(quint64 blocco, int via, int verso)
    {
        qint64 d = 0;
        m_stato->PerOgniCambio(blocco, via, verso, [&](quint32 perso, quint32 guadagnato) {
            d += m_stato->conteggi[perso] == 1;
            d -= m_stato->conteggi[guadagnato] == 0;
        });
        return d;
    }

    // The temperatures from the cost a point moved at random adds, on average.
    void Taratura()
    {
        Stato &st = *m_stato;
        if (st.blocchi.empty())
            return;
        double somma = 0;
        int positivi = 0;
        for (int i = 0; i < 200; ++i) {
            const quint64 blocco = st.blocchi[m_casuale.Sotto(quint32(st.blocchi.size()))];
            const int pv = PosizioneBit(blocco, int(m_casuale.Sotto(quint32(m_problema.perBlocco))));
            const quint64 fuori = st.tutti & ~blocco;
            if (!fuori)
                continue;
            const int pq = PosizioneBit(fuori, int(m_casuale.Sotto(quint32(std::popcount(fuori)))));
            const qint64 d = Differenza(blocco, pv, pq);
            if (d > 0) {
                somma += double(d);
                ++positivi;
            }
        }
        const double medio = positivi ? somma / positivi : 1.0;
        m_temperaturaIniziale = m_scala * medio;
        m_temperaturaFinale = m_temperaturaIniziale / 30.0;
        m_temperatura = m_temperaturaIniziale;
        m_passo = std::max<qint64>(100, qint64(st.blocchi.size()) * 4);
    }

    void Completo()
    {
        Stato &st = *m_stato;
        if (m_migliore.empty() || st.blocchi.size() < m_migliore.size()) {
            m_migliore = st.blocchi;
            m_senzaMiglioramento = 0;
        }
        if (qint64(st.blocchi.size()) <= m_limite || st.blocchi.size() <= 1) {
            m_finita = true;
            return;
        }
        // One block fewer: the one whose loss leaves the fewest m-subsets unmet.
        std::size_t scelto = 0;
        qint64 minimo = -1;
        for (std::size_t i = 0; i < st.blocchi.size(); ++i) {
            const qint64 unici = st.Unici(st.blocchi[i]);
            if (minimo < 0 || unici < minimo || (unici == minimo && m_casuale.Sotto(2) == 0)) {
                minimo = unici;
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
    return p.punti >= 1 && p.punti <= 63 && p.garantiti >= 1 && p.garantiti <= p.perBlocco && p.garantiti <= p.su && p.su <= p.punti
           && C(p.punti, p.su) <= MassimoSottoinsiemi;
}

QList<quint64> CoperturaGreedy(const ProblemaCopertura &p)
{
    if (Banale(p))
        return {BitBassi(p.punti)};
    Stato s(p);
    Greedy(s, {});
    return QList<quint64>(s.blocchi.begin(), s.blocchi.end());
}

EsitoRicerca CercaCopertura(const ProblemaCopertura &p, const OpzioniRicerca &opzioni)
{
    const auto inizio = Orologio::now();
    const auto secondi = [&] { return std::chrono::duration<double>(Orologio::now() - inizio).count(); };
    const Arresto &arresto = opzioni.arresto;
    const bool condizionato = bool(opzioni.completa);

    // The progress, reported from this thread only, when the best size
    // changes or the share of the work done grows by half a percent.
    EsitoRicerca esito;
    qint64 ultimoMigliore = -1;
    double ultimaFrazione = -1.0;
    const auto avvisa = [&](qint64 migliore, double frazione) {
        frazione = std::clamp(frazione, ultimaFrazione < 0 ? 0.0 : ultimaFrazione, 1.0);
        if (!opzioni.progresso || (migliore == ultimoMigliore && frazione < ultimaFrazione + 0.005))
            return;
        ultimoMigliore = migliore;
        ultimaFrazione = frazione;
        opzioni.progresso({migliore, frazione});
    };
    if (Banale(p)) {
        esito.blocchi = {BitBassi(p.punti)};
        esito.greedy = 1;
        esito.limiteInferiore = 1;
        avvisa(esito.blocchi.size(), 1.0);
        esito.secondi = secondi();
        return esito;
    }

    // The shares of the work: the greedy start, the orbit start, the closing runs.
    const bool conOrbite = !condizionato && p.su == p.garantiti;
    const double dopoGreedy = 0.1;
    const double dopoOrbite = conOrbite ? 0.4 : dopoGreedy;

    std::vector<quint64> partenza;
    std::vector<quint32> esenti;
    {
        Stato s(p);
        esito.greedyCompleto = Greedy(s, opzioni, [&](double f) { avvisa(0, f * dopoGreedy); });
        partenza = s.blocchi;
        for (quint32 r = 0; r < s.numeroSottoinsiemi; ++r)
            if (s.conteggi[r] >= Stato::ContoEsente)
                esenti.push_back(r);
        esito.lavoro = s.lavoro;
    }
    esito.esenti = qint64(esenti.size());
    esito.greedy = qint64(partenza.size());
    esito.annullata = arresto.Annullata();
    esito.fermataPerTempo = !esito.annullata && !esito.greedyCompleto;
    const qint64 limite = esenti.empty() ? LimiteInferiore(p) : LimiteInferiore(p, qint64(C(p.punti, p.su)) - esito.esenti);
    esito.limiteInferiore = limite;
    avvisa(esito.greedy, dopoGreedy);
    if (partenza.empty()) { // no allowed block meets any m-subset
        esito.secondi = secondi();
        return esito;
    }
    const std::vector<quint64> costruita = condizionato ? std::vector<quint64>() : DisegnoNoto(p);
    if (!costruita.empty() && costruita.size() < partenza.size()) {
        Stato s(p);
        for (const quint64 b : costruita)
            s.Aggiungi(b);
        if (s.mancanti.empty()) { // a construction is used only once it is seen to be complete
            partenza = costruita;
            esito.costruzioneNota = true;
        }
    }
    if (conOrbite && esito.greedyCompleto && !esito.costruzioneNota) {
        // Systems made of whole orbits of a group of permutations of the points.
        const std::vector<quint64> perOrbite = CoperturaPerGruppi(
            p, opzioni, limite, [&](double f) { avvisa(qint64(partenza.size()), dopoGreedy + f * (dopoOrbite - dopoGreedy)); });
        if (!perOrbite.empty() && perOrbite.size() < partenza.size()) {
            Stato s(p);
            for (const quint64 b : perOrbite)
                s.Aggiungi(b);
            if (s.mancanti.empty())
                partenza = perOrbite;
        }
    }
    esito.blocchi = QList<quint64>(partenza.begin(), partenza.end());
    avvisa(esito.blocchi.size(), dopoOrbite);
    esito.annullata = arresto.Annullata();
    esito.fermataPerTempo = !esito.annullata && (esito.fermataPerTempo || arresto.Scaduta());
    if (qint64(partenza.size()) <= limite || !esito.greedyCompleto || esito.annullata || esito.fermataPerTempo) {
        avvisa(esito.blocchi.size(), 1.0);
        esito.secondi = secondi();
        return esito;
    }

    std::vector<quint64> maschere(C(p.punti, p.su));
    for (quint64 x = BitBassi(p.su); !(x >> p.punti); x = SuccessivoStessiBit(x))
        maschere[Rango(x)] = x;

    // Two runs, one on each core: weighted tabu search here, annealing on a
    // second thread, each with a seed of its own, each stopping after its
    // work. The smaller result wins, the first on a tie; the second stops
    // early only when the first reaches the lower bound, and then the first
    // wins anyway. So the same seed gives the same system unless the
    // deadline comes first.
    const quint64 seme = opzioni.seme * 0x100000001b3ull
                         ^ (quint64(p.punti) << 24 | quint64(p.perBlocco) << 16 | quint64(p.garantiti) << 8 | quint64(p.su));
    // For m = t a move of the tabu search looks up its weights as well: a
    // third of the lookups takes it about as long as the annealing's.
    const std::array<qint64, 2> lavori = {p.su == p.garantiti ? opzioni.lavoro / 3 : opzioni.lavoro, opzioni.lavoro};
    std::array<std::unique_ptr<Ricottura>, 2> corse;
    corse[0] = std::make_unique<Ricottura>(p, maschere, seme, 0.0, limite, esenti, opzioni.ammesso);
    corse[1] = std::make_unique<Ricottura>(p, maschere, seme ^ 0x9e3779b97f4a7c15ull, 0.1, limite, esenti,
                                           opzioni.ammesso);
    for (const auto &c : corse)
        c->Parti(partenza);
    std::atomic<qint64> secondoMigliore = qint64(partenza.size());
    std::atomic<qint64> secondoLavoro = 0;
    std::atomic<bool> primoAlLimite = false;
    std::array<bool, 2> perTempo{};
    std::array<bool, 2> annullata{};
    std::thread secondo([&] {
        corse[1]->Corri(arresto, opzioni.mosseSenzaMiglioramento, lavori[1], &primoAlLimite, [&] {
            secondoMigliore.store(qint64(corse[1]->Migliore().size()), std::memory_order_relaxed);
            secondoLavoro.store(corse[1]->Lavoro(), std::memory_order_relaxed);
        }, perTempo[1], annullata[1]);
    });
    const auto aggiorna = [&] {
        const qint64 ora = std::min(qint64(corse[0]->Migliore().size()), secondoMigliore.load(std::memory_order_relaxed));
        double frazione = 0.5;
        if (lavori[0] > 0 && lavori[1] > 0)
            frazione = double(corse[0]->Lavoro() + secondoLavoro.load(std::memory_order_relaxed))
                       / double(lavori[0] + lavori[1]);
        avvisa(ora, dopoOrbite + (1.0 - dopoOrbite) * std::min(1.0, frazione));
    };
    corse[0]->Corri(arresto, opzioni.mosseSenzaMiglioramento, lavori[0], nullptr, aggiorna, perTempo[0], annullata[0]);
    primoAlLimite = corse[0]->Finita();
    secondo.join();
    const std::size_t davanti = corse[1]->Migliore().size() < corse[0]->Migliore().size() ? 1 : 0;
    if (corse[davanti]->Migliore().size() < partenza.size())
        esito.costruzioneNota = false;
    esito.blocchi = QList<quint64>(corse[davanti]->Migliore().begin(), corse[davanti]->Migliore().end());
    esito.annullata = annullata[0] || annullata[1];
    esito.fermataPerTempo = !esito.annullata && (perTempo[0] || perTempo[1]);
    esito.mosse = corse[0]->Mosse() + corse[1]->Mosse();
    esito.lavoro += corse[0]->Lavoro() + corse[1]->Lavoro();
    avvisa(esito.blocchi.size(), 1.0);
    esito.secondi = secondi();
    return esito;
}

} // namespace Sistemi
