// SPDX-License-Identifier: GPL-3.0-or-later
#include "sistemi/orbite.h"

#include "sistemi/combinatoria.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace Sistemi {

using namespace Combinatoria;

namespace {

inline quint64 Bit(int punto) { return quint64(1) << punto; }

// Each set bit at point p becomes bit perm[p] in the image.
quint64 Immagine(const std::vector<int> &perm, quint64 x)
{
    quint64 y = 0;
    for (; x; x &= x - 1)
        y |= Bit(perm[std::size_t(std::countr_zero(x))]);
    return y;
}

// Every orbit of the r-subsets: each rank to its orbit, with a first subset and the size of each orbit.
struct Orbite
{
    // The orbit id of each r-subset, indexed by its colex rank; primo holds the first subset of
    // each orbit in colex order, and misura the number of subsets in it.
    std::vector<qint32> diRango;
    std::vector<quint64> primo;
    std::vector<qint32> misura;
};

// Empty when stopped.
Orbite Calcola(int v, int r, const Gruppo &gruppo, const std::function<bool()> &fermati)
{
    Orbite o;
    // One slot per r-subset by rank, set to -1 until its orbit is found.
    o.diRango.assign(C(v, r), -1);
    std::vector<quint64> pila;
    quint32 contati = 0;
    // Subsets go in colex order, and each one not yet labelled opens a new orbit, so orbit ids
    // rise with the rank of their first subset.
    for (quint64 x = BitBassi(r); !(x >> v); x = SuccessivoStessiBit(x)) {
        // The stop callback is polled once every 65536 subsets; the empty result it then gives
        // makes the caller give up.
        if ((++contati & 0xffff) == 0 && fermati && fermati())
            return {};
        if (o.diRango[Rango(x)] >= 0)
            continue;
        const qint32 id = qint32(o.primo.size());
        o.diRango[Rango(x)] = id;
        qint32 n = 0;
        pila.assign(1, x);
        // Depth-first closure under the generators. Each image is labelled before it is pushed, so
        // each subset is pushed and counted once, and n ends as the orbit size. In a finite group
        // the generators alone reach the whole orbit.
        while (!pila.empty()) {
            const quint64 y = pila.back();
            pila.pop_back();
            ++n;
            for (const auto &g : gruppo.generatori) {
                const quint64 z = Immagine(g, y);
                qint32 &d = o.diRango[Rango(z)];
                if (d < 0) {
                    d = id;
                    pila.push_back(z);
                }
            }
        }
        o.primo.push_back(x);
        o.misura.push_back(n);
    }
    return o;
}

std::vector<int> Identita(int v)
{
    std::vector<int> p(std::size_t(v), 0);
    std::iota(p.begin(), p.end(), 0);
    return p;
}

// The multiplicative order of a mod n, found by multiplying until 1 comes back; the result is 0
// when 1 does not appear within n steps. E.g. a=2, n=7: 2, 4, 1 gives 3.
int OrdineMod(int a, int n)
{
    int x = a % n;
    for (int d = 1; d <= n; ++d) {
        if (x == 1)
            return d;
        x = x * a % n;
    }
    return 0;
}

// The weighted cover of the t-subset orbits by the block orbits.
class Ricerca
{
public:
    // Builds m_colonne, the reverse of the rows. At the start every t-orbit is unmet, nothing is
    // taken and every weight is 1. The sizes, rows and options are held by reference and must
    // outlive the search.
    Ricerca(const std::vector<qint32> &misuraT, const std::vector<qint32> &misuraB,
            const std::vector<std::vector<qint32>> &righe, const OpzioniOrbite &opzioni, double scossa)
        : m_misuraT(misuraT), m_misuraB(misuraB), m_righe(righe), m_opzioni(opzioni),
          m_casuale(opzioni.seme), m_scossa(scossa)
    {
        const std::size_t nt = m_misuraT.size();
        const std::size_t nb = m_misuraB.size();
        m_colonne.resize(nt);
        for (std::size_t j = 0; j < nb; ++j)
            for (const qint32 r : m_righe[j])
                m_colonne[std::size_t(r)].push_back(qint32(j));
        m_conteggi.assign(nt, 0);
        m_scoperte.Svuota(nt);
        for (std::size_t r = 0; r < nt; ++r)
            m_scoperte.Metti(qint32(r));
        m_presi.Svuota(nb);
        m_vietato.assign(nb, 0);
        m_pesi.assign(nt, 1);
        m_solo.assign(nt, 0);
        m_perdita.assign(nb, 0);
        m_resa.assign(nb, 0);
    }

    // The orbits of the smallest cover, and its size in blocks (-1: none).
    const std::vector<qint32> &Migliori() const { return m_migliori; }
    qint64 MisuraMigliore() const { return m_misuraMigliore; }

    // A greedy cover comes first, then moves until the work budget, the moves without improvement
    // or the lower bound run out. Each complete cover is recorded, and then the orbit least useful
    // per block is dropped, so the search goes on looking for a smaller one. A complete cover of a
    // single orbit ends the run.
    void Corri()
    {
        if (!Greedy())
            return;
        Registra();
        qint64 passo = 0;
        qint64 senza = 0;
        while (m_lavoro < m_opzioni.lavoro && senza < m_opzioni.mosseSenzaMiglioramento && m_misuraMigliore > m_opzioni.limite) {
            // The stop callback is polled once every 256 moves.
            if ((passo & 255) == 0 && m_opzioni.fermati && m_opzioni.fermati())
                return;
            ++passo;
            ++senza;
            if (m_scoperte.empty()) {
                Registra();
                senza = 0;
                if (m_misuraMigliore <= m_opzioni.limite || m_presi.size() <= 1)
                    return;
                TogliIlMenoUtile();
                continue;
            }
            Mossa(passo);
        }
    }

private:
    std::vector<qint32> m_migliori;
    qint64 m_misuraMigliore = -1;
    const std::vector<qint32> &m_misuraT;
    const std::vector<qint32> &m_misuraB;
    const std::vector<std::vector<qint32>> &m_righe;
    std::vector<std::vector<qint32>> m_colonne; // for each t-orbit, the block orbits meeting it
    const OpzioniOrbite &m_opzioni;
    Generatore m_casuale;
    const double m_scossa;
    qint64 m_lavoro = 0;

    // For each t-orbit, how many taken block orbits meet it; 0 exactly when it is in m_scoperte.
    std::vector<qint32> m_conteggi;
    ElencoIndicizzato<qint32> m_scoperte; // the t-orbits no orbit taken meets
    ElencoIndicizzato<qint32> m_presi;    // the block orbits taken
    // The move number up to which a block orbit dropped by a swap may not come back.
    std::vector<qint64> m_vietato;
    // One unit is added at every move a t-orbit stays unmet, so t-orbits that are hard to meet
    // count more in later moves.
    std::vector<qint64> m_pesi;
    std::vector<qint32> m_solo;    // for each t-orbit, the exclusive or of the orbits taken meeting it
    std::vector<qint64> m_perdita; // scratch, by block orbit
    std::vector<qint64> m_resa;    // scratch, by block orbit
    qint64 m_totale = 0;

    // Adds j's blocks to m_totale and j into m_solo for each t-orbit in its row, and raises the
    // count; a count going from 0 to 1 takes the t-orbit out of m_scoperte. Once all but one of
    // the orbits xored in are taken out again, the xor equals that one, so m_solo[r] names the
    // only taken orbit meeting r whenever the count is 1.
    void Prendi(qint32 j)
    {
        m_presi.Metti(j);
        m_totale += m_misuraB[std::size_t(j)];
        for (const qint32 r : m_righe[std::size_t(j)])
            if (m_solo[std::size_t(r)] ^= j, m_conteggi[std::size_t(r)]++ == 0)
                m_scoperte.Togli(r);
    }

    // The exact inverse of Prendi; j must currently be taken.
    void Lascia(qint32 j)
    {
        m_presi.Togli(j);
        m_totale -= m_misuraB[std::size_t(j)];
        for (const qint32 r : m_righe[std::size_t(j)])
            if (m_solo[std::size_t(r)] ^= j, --m_conteggi[std::size_t(r)] == 0)
                m_scoperte.Metti(r);
    }

    // False when stopped before the cover is complete.
    bool Greedy()
    {
        // Each pass takes the orbit with the most newly met t-subsets (t-orbit sizes) per block,
        // the lowest index on a tie. With scossa each score is scaled by a random factor in [1,
        // 1+scossa). E.g. 12 new t-subsets from an orbit of 6 blocks score 2.
        while (!m_scoperte.empty()) {
            if (m_opzioni.fermati && m_opzioni.fermati())
                return false;
            double meglio = -1;
            qint32 scelta = -1;
            for (std::size_t j = 0; j < m_misuraB.size(); ++j) {
                qint64 nuove = 0;
                for (const qint32 r : m_righe[j])
                    if (m_conteggi[std::size_t(r)] == 0)
                        nuove += m_misuraT[std::size_t(r)];
                m_lavoro += qint64(m_righe[j].size());
                const double punteggio =
                    double(nuove) / m_misuraB[j] * (m_scossa > 0 ? 1.0 + m_scossa * m_casuale.Reale() : 1.0);
                // Only orbits that meet something new qualify, so each pass shrinks m_scoperte.
                if (nuove > 0 && punteggio > meglio) {
                    meglio = punteggio;
                    scelta = qint32(j);
                }
            }
            Prendi(scelta);
        }
        // Orbits the others make needless, the largest first.
        std::vector<qint32> ordine = m_presi.Elementi();
        // Each taken orbit whose t-orbits are all met at least twice is dropped, the largest tried
        // first since they free the most blocks. The counts change as orbits go, so every orbit
        // that stays is still needed.
        std::stable_sort(ordine.begin(), ordine.end(),
                         [&](qint32 a, qint32 b) { return m_misuraB[std::size_t(a)] > m_misuraB[std::size_t(b)]; });
        for (const qint32 j : ordine) {
            const auto &rr = m_righe[std::size_t(j)];
            if (std::all_of(rr.begin(), rr.end(), [&](qint32 r) { return m_conteggi[std::size_t(r)] > 1; }))
                Lascia(j);
        }
        return true;
    }

    void Registra()
    {
        // Only a complete cover that is strictly smaller replaces the best, so among equal sizes
        // the first one found is kept.
        if (m_scoperte.empty() && (m_misuraMigliore < 0 || m_totale < m_misuraMigliore)) {
            m_misuraMigliore = m_totale;
            m_migliori = m_presi.Elementi();
        }
    }

    // The weight of the t-orbits only j meets.
    qint64 Perdita(qint32 j)
    {
        qint64 p = 0;
        for (const qint32 r : m_righe[std::size_t(j)])
            if (m_conteggi[std::size_t(r)] == 1)
                p += m_pesi[std::size_t(r)];
        // Every row scanned adds to m_lavoro, the work count that stays the same from machine to
        // machine.
        m_lavoro += qint64(m_righe[std::size_t(j)].size());
        return p;
    }

    void TogliIlMenoUtile()
    {
        qint64 minimo = -1;
        qint32 scelto = -1;
        int pari = 0;
        for (const qint32 j : m_presi) {
            // The loss per block is scaled by 64 before the integer division so that small
            // differences survive. Ties are broken by reservoir sampling: the i-th tied orbit
            // replaces the choice with chance 1/i.
            const qint64 p = Perdita(j) * 64 / m_misuraB[std::size_t(j)];
            if (minimo < 0 || p < minimo) {
                minimo = p;
                scelto = j;
                pari = 1;
            } else if (p == minimo && m_casuale.Sotto(quint32(++pari)) == 0) {
                scelto = j;
            }
        }
        Lascia(scelto);
    }

    // Meets an unmet t-orbit at random with the best swap: some orbit meeting
    // it comes in, one taken goes out (or none, when the size allows),
    // keeping the total below the best so far; the weights of the t-orbits
    // left unmet grow, and an orbit just left may not come back at once.
    // What an orbit going out loses is counted once; what the incoming one
    // gives back of it are the t-orbits met by both and by no other, found
    // through `m_solo`, the exclusive or of the orbits meeting each t-orbit.
    void Mossa(qint64 passo)
    {
        const qint32 r = m_scoperte[m_casuale.Sotto(quint32(m_scoperte.size()))];
        // Every candidate cover stays strictly under the best found, so any cover that becomes
        // complete is an improvement.
        const qint64 tetto = m_misuraMigliore - 1;
        // The orbits taken by what they alone meet, with a random order on ties.
        m_ordinati.clear();
        // m_perdita keeps each taken orbit's loss for this move. The sort puts the cheapest to
        // drop first, with a random key breaking ties.
        for (const qint32 i : m_presi) {
            m_perdita[std::size_t(i)] = Perdita(i);
            m_ordinati.push_back({m_perdita[std::size_t(i)], m_casuale.Prossimo(), i});
        }
        std::sort(m_ordinati.begin(), m_ordinati.end());
        m_lavoro += qint64(m_ordinati.size());
        qint64 migliore = 0;
        qint32 entra = -1;
        qint32 esce = -1;
        int pari = 0;
        // Keeps the swap with the smallest net change d, which is the loss minus what is given
        // back minus the gain, using the same reservoir sampling on ties as TogliIlMenoUtile.
        const auto considera = [&](qint64 d, qint32 j, qint32 i) {
            if (entra < 0 || d < migliore) {
                migliore = d;
                entra = j;
                esce = i;
                pari = 1;
            } else if (d == migliore && m_casuale.Sotto(quint32(++pari)) == 0) {
                entra = j;
                esce = i;
            }
        };
        for (const qint32 j : m_colonne[std::size_t(r)]) {
            if (m_presi.Contiene(j) || m_vietato[std::size_t(j)] > passo)
                continue;
            qint64 guadagno = 0;
            m_toccati.clear();
            // For the candidate j, each unmet t-orbit adds its weight to the gain. A t-orbit met
            // by one taken orbit i alone is credited to m_resa[i], since with j in, dropping i
            // would not uncover it. m_toccati lists each such i once, because m_resa starts at
            // zero.
            for (const qint32 x : m_righe[std::size_t(j)]) {
                const qint32 c = m_conteggi[std::size_t(x)];
                if (c == 0) {
                    guadagno += m_pesi[std::size_t(x)];
                } else if (c == 1) {
                    const qint32 i = m_solo[std::size_t(x)];
                    if (m_resa[std::size_t(i)] == 0)
                        m_toccati.push_back(i);
                    m_resa[std::size_t(i)] += m_pesi[std::size_t(x)];
                }
            }
            m_lavoro += qint64(m_righe[std::size_t(j)].size());
            const qint64 mj = m_misuraB[std::size_t(j)];
            // Adding j with nothing taken out, when the total still fits under tetto.
            if (m_totale + mj <= tetto)
                considera(-guadagno, j, -1);
            // For orbits that j does not touch, m_resa is zero, so the first entry that fits the
            // size bound is the cheapest of them and the scan stops there.
            for (const auto &[p, caso, i] : m_ordinati)
                if (m_totale - m_misuraB[std::size_t(i)] + mj <= tetto) {
                    considera(p - m_resa[std::size_t(i)] - guadagno, j, i);
                    break;
                }
            // Each orbit that j touches is tried with its credit, and its m_resa is cleared for
            // the next candidate.
            for (const qint32 i : m_toccati) {
                if (m_totale - m_misuraB[std::size_t(i)] + mj <= tetto)
                    considera(m_perdita[std::size_t(i)] - m_resa[std::size_t(i)] - guadagno, j, i);
                m_resa[std::size_t(i)] = 0;
            }
        }
        // The swap takes the orbit out first, then brings the new one in. The dropped orbit is
        // barred for 1 to 8 moves: e.g. at passo 100 a draw of 3 sets 104, which bars moves 101 to
        // 103.
        if (entra >= 0) {
            if (esce >= 0) {
                Lascia(esce);
                m_vietato[std::size_t(esce)] = passo + 1 + m_casuale.Sotto(8);
            }
            Prendi(entra);
        } else if (!m_presi.empty()) {
            // Nothing fits: make room.
            const qint32 i = m_presi[m_casuale.Sotto(quint32(m_presi.size()))];
            // A taken orbit drawn uniformly goes out, which lowers the total so that later moves
            // can fit under tetto.
            Lascia(i);
        }
        // Every t-orbit still unmet gains one unit of weight, which steers later moves toward it.
        for (const qint32 x : m_scoperte)
            ++m_pesi[std::size_t(x)];
        m_lavoro += qint64(m_scoperte.size());
    }

    // Sort key: the loss first, then a random draw, so ties fall in random order.
    struct Ordinato
    {
        qint64 perdita;
        quint64 caso;
        qint32 orbita;
        bool operator<(const Ordinato &o) const { return perdita != o.perdita ? perdita < o.perdita : caso < o.caso; }
    };
    std::vector<Ordinato> m_ordinati;
    std::vector<qint32> m_toccati;
};

} // namespace

// For each cycle length from v down to 3, and each count of equal cycles leaving at most 6 fixed
// points, this builds three kinds of group. The first is the rotation of all cycles, then that
// rotation with the shift of cycles into one another, then the rotation with multiplication by one
// unit a for each distinct order d. E.g. v=22 with length 7 and 3 cycles leaves 1 fixed point.
std::vector<Gruppo> GruppiCandidati(int v, int k, int t)
{
    std::vector<Gruppo> gruppi;
    const double blocchi = Cd(v, k);
    const auto aggiungi = [&](Gruppo gr) {
        // Kept only with 8 to 12000 block orbits and at least 4 t-orbits, both counted as
        // C(v,·)/order, an estimate since an orbit can be shorter than the order.
        const double orbite = blocchi / double(gr.ordine);
        if (orbite >= 8 && orbite <= 12'000 && Cd(v, t) / double(gr.ordine) >= 4)
            gruppi.push_back(std::move(gr));
    };
    for (int lunghezza = v; lunghezza >= 3; --lunghezza) {
        for (int cicli = 1; cicli * lunghezza <= v; ++cicli) {
            const int fissi = v - cicli * lunghezza;
            if (fissi > 6)
                continue;
            std::vector<int> rotazione = Identita(v);
            std::vector<int> scambio = Identita(v);
            for (int c = 0; c < cicli; ++c)
                for (int x = 0; x < lunghezza; ++x) {
                    // Cycle c holds the points c·length up to c·length+length-1; the points past
                    // cicli·length stay fixed.
                    rotazione[std::size_t(c * lunghezza + x)] = c * lunghezza + (x + 1) % lunghezza;
                    // Each point goes to the same place in the next cycle, the last cycle wrapping
                    // to the first.
                    scambio[std::size_t(c * lunghezza + x)] = (c + 1) % cicli * lunghezza + x;
                }
            aggiungi({{rotazione}, lunghezza});
            if (cicli >= 2)
                aggiungi({{rotazione, scambio}, qint64(lunghezza) * cicli});
            // The units modulo the length, one of each order.
            std::vector<bool> ordini(std::size_t(lunghezza) + 1, false);
            for (int a = 2; a < lunghezza; ++a) {
                if (std::gcd(a, lunghezza) != 1)
                    continue;
                const int d = OrdineMod(a, lunghezza);
                if (d < 2 || ordini[std::size_t(d)])
                    continue;
                ordini[std::size_t(d)] = true;
                std::vector<int> per = Identita(v);
                for (int c = 0; c < cicli; ++c)
                    for (int x = 0; x < lunghezza; ++x)
                        per[std::size_t(c * lunghezza + x)] = c * lunghezza + a * x % lunghezza;
                aggiungi({{rotazione, per}, qint64(lunghezza) * d});
            }
        }
    }
    return gruppi;
}

std::vector<quint64> CoperturaPerOrbite(int v, int k, int t, const Gruppo &gruppo, const OpzioniOrbite &opzioni)
{
    // These limits keep masks within 64 bits and the rank arrays of blocks at no more than
    // 2,000,000 entries.
    if (v > 63 || t < 1 || t > k || k >= v || C(v, k) > 2'000'000)
        return {};
    const Orbite ot = Calcola(v, t, gruppo, opzioni.fermati);
    const Orbite ob = Calcola(v, k, gruppo, opzioni.fermati);
    // An empty orbit list means Calcola was stopped.
    if (ot.primo.empty() || ob.primo.empty())
        return {};
    std::vector<std::vector<qint32>> righe(ob.primo.size());
    int punti[64];
    // The group maps the t-subsets of the first block onto those of every block in its orbit, so
    // this one row names every t-orbit the whole block orbit meets.
    for (std::size_t j = 0; j < ob.primo.size(); ++j) {
        int n = 0;
        for (quint64 x = ob.primo[j]; x; x &= x - 1)
            punti[n++] = std::countr_zero(x);
        auto &rr = righe[j];
        // Every t-subset of the first block.
        std::vector<int> scelta(static_cast<std::size_t>(t));
        std::iota(scelta.begin(), scelta.end(), 0);
        // Starting from positions 0..t-1, ProssimaScelta walks all C(k,t) choices, and the
        // do-while covers the first one.
        do {
            quint64 z = 0;
            for (const int i : scelta)
                z |= Bit(punti[i]);
            rr.push_back(ot.diRango[Rango(z)]);
        } while (ProssimaScelta(scelta, t, n));
        // Several t-subsets of a block can share an orbit. Removing duplicates leaves the
        // t-orbit's size, not the repeats, to set its weight.
        std::sort(rr.begin(), rr.end());
        rr.erase(std::unique(rr.begin(), rr.end()), rr.end());
    }
    std::vector<qint32> migliori;
    qint64 misura = -1;
    // Each run gets its own seed by a fixed step from `seme`, and only the first builds an
    // unshaken greedy cover. The runs stop once one reaches the bound or the stop callback fires.
    for (int corsa = 0; corsa < std::max(1, opzioni.corse); ++corsa) {
        OpzioniOrbite o = opzioni;
        o.seme = opzioni.seme + quint64(corsa) * 0x9e3779b97f4a7c15ull;
        Ricerca ricerca(ot.misura, ob.misura, righe, o, corsa == 0 ? 0.0 : opzioni.scossa);
        ricerca.Corri();
        // The strict comparison keeps the first run on a tie.
        if (!ricerca.Migliori().empty() && (misura < 0 || ricerca.MisuraMigliore() < misura)) {
            misura = ricerca.MisuraMigliore();
            migliori = ricerca.Migliori();
        }
        if ((misura >= 0 && misura <= opzioni.limite) || (opzioni.fermati && opzioni.fermati()))
            break;
    }
    std::vector<quint64> blocchi;
    std::vector<quint64> pila;
    std::vector<quint64> visti;
    // Each chosen orbit is rebuilt from its first block by the same closure as Calcola, with a
    // linear search over the blocks already seen in that orbit.
    for (const qint32 j : migliori) {
        // The whole orbit of the first block.
        const quint64 x = ob.primo[std::size_t(j)];
        visti.assign(1, x);
        pila.assign(1, x);
        while (!pila.empty()) {
            const quint64 y = pila.back();
            pila.pop_back();
            for (const auto &gen : gruppo.generatori) {
                const quint64 z = Immagine(gen, y);
                if (std::find(visti.begin(), visti.end(), z) == visti.end()) {
                    visti.push_back(z);
                    pila.push_back(z);
                }
            }
        }
        // Distinct orbits are disjoint, so blocks from different orbits never repeat.
        blocchi.insert(blocchi.end(), visti.begin(), visti.end());
    }
    return blocchi;
}

} // namespace Sistemi
