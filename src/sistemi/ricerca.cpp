// SPDX-License-Identifier: GPL-3.0-or-later
#include "sistemi/ricerca.h"

#include "sistemi/combinatoria.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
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
        : p(problema), tutti(Primi(problema.v)), n(C(problema.v, problema.m)), conteggi(n, 0),
          posizione(n), mancanti(n), pesi(n, 1)
    {
        for (quint32 r = 0; r < n; ++r) {
            posizione[r] = qint32(r);
            mancanti[r] = r;
        }
    }

    const ProblemaCopertura p;
    const quint64 tutti;
    const quint32 n;
    std::vector<quint64> blocchi;
    std::vector<quint32> conteggi;
    std::vector<qint32> posizione; // in mancanti, -1 when met
    std::vector<quint32> mancanti;
    std::vector<quint32> pesi;     // how long each m-subset has stayed unmet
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
        if (conteggi[r]++ == 0) {
            const qint32 i = posizione[r];
            const quint32 ultimo = mancanti.back();
            mancanti[i] = ultimo;
            posizione[ultimo] = i;
            mancanti.pop_back();
            posizione[r] = -1;
        }
    }

    void Manca(quint32 r)
    {
        if (--conteggi[r] == 0) {
            posizione[r] = qint32(mancanti.size());
            mancanti.push_back(r);
        }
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

    // The weight of the m-subsets that would go unmet, minus that of those
    // that would be met.
    qint64 Differenza(quint64 blocco, int via, int verso)
    {
        qint64 d = 0;
        PerOgniCambio(blocco, via, verso, [&](quint32 perso, quint32 guadagnato) {
            if (conteggi[perso] == 1)
                d += pesi[perso];
            if (conteggi[guadagnato] == 0)
                d -= pesi[guadagnato];
        });
        return d;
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
    for (quint32 r = 0; r < s.n; ++r) {
        if (s.conteggi[r] != 0)
            continue;
        const quint64 m = Svela(r, p.m);
        quint64 blocco = 0;
        for (quint64 resto = m; std::popcount(blocco) < p.t; resto &= resto - 1)
            blocco |= resto & (~resto + 1);
        while (std::popcount(blocco) < p.k) {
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
            blocco |= Bit(scelto);
        }
        s.Aggiungi(blocco);
    }
    return QList<quint64>(s.blocchi.begin(), s.blocchi.end());
}

EsitoRicerca CercaCopertura(const ProblemaCopertura &p, const OpzioniRicerca &opzioni)
{
    using Orologio = std::chrono::steady_clock;
    const auto inizio = Orologio::now();
    const auto secondi = [&] { return std::chrono::duration<double>(Orologio::now() - inizio).count(); };

    EsitoRicerca esito;
    esito.blocchi = CoperturaGreedy(p);
    esito.greedy = esito.blocchi.size();
    const qint64 limite = LimiteInferiore(p);
    const auto avvisa = [&] {
        if (opzioni.progresso)
            opzioni.progresso({esito.blocchi.size(),
                               opzioni.tempoMs > 0 ? std::min(1.0, secondi() * 1000.0 / double(opzioni.tempoMs)) : 1.0});
    };
    avvisa();
    if (Banale(p) || esito.blocchi.size() <= limite) {
        esito.secondi = secondi();
        return esito;
    }

    Stato s(p);
    for (const quint64 b : esito.blocchi)
        s.Aggiungi(b);
    const qint64 tenure = 10;
    Generatore g(quint64(opzioni.seme) * 0x100000001b3ull
                 ^ (quint64(p.v) << 24 | quint64(p.k) << 16 | quint64(p.t) << 8 | quint64(p.m)));

    // Weighted tabu search: an unmet m-subset is taken at random and the
    // best move that meets it is made, where each m-subset weighs more the
    // longer it stays unmet; a point just taken out of a block may not go
    // back for a few moves.
    qint64 senzaMiglioramento = 0;
    std::vector<qint64> tabu; // block * v + point: the move from which the point may return
    tabu.assign(s.blocchi.size() * std::size_t(p.v), 0);
    struct Mossa { std::size_t blocco; int via; int verso; };
    std::vector<Mossa> migliori;

    for (;;) {
        if (s.mancanti.empty()) {
            esito.blocchi = QList<quint64>(s.blocchi.begin(), s.blocchi.end());
            senzaMiglioramento = 0;
            avvisa();
            if (qint64(s.blocchi.size()) <= limite)
                break;
            // One block fewer: the one whose loss leaves the fewest m-subsets unmet.
            std::size_t scelto = 0;
            qint64 minimo = -1;
            for (std::size_t i = 0; i < s.blocchi.size(); ++i) {
                const qint64 u = s.Unici(s.blocchi[i]);
                if (minimo < 0 || u < minimo || (u == minimo && g.Sotto(2) == 0)) {
                    minimo = u;
                    scelto = i;
                }
            }
            s.Togli(scelto);
            std::fill(s.pesi.begin(), s.pesi.end(), 1);
            tabu.assign(s.blocchi.size() * std::size_t(p.v), 0);
            continue;
        }
        ++esito.mosse;
        ++senzaMiglioramento;
        // A move of a lotto design looks at thousands of m-subsets: the clock is cheap beside it.
        if ((esito.mosse & (p.m > p.t ? 0 : 255)) == 0) {
            if (opzioni.annulla && opzioni.annulla->load(std::memory_order_relaxed)) {
                esito.annullata = true;
                break;
            }
            if (opzioni.tempoMs > 0 && secondi() * 1000.0 >= double(opzioni.tempoMs)) {
                esito.fermataPerTempo = true;
                break;
            }
            if (senzaMiglioramento >= opzioni.mosseSenzaMiglioramento)
                break;
            if ((esito.mosse & 16383) == 0)
                avvisa();
        }

        const quint64 m = Svela(s.mancanti[g.Sotto(quint32(s.mancanti.size()))], p.m);
        int comuniMassimi = -1;
        for (const quint64 b : s.blocchi)
            comuniMassimi = std::max(comuniMassimi, std::popcount(b & m));
        qint64 migliore = 0;
        migliori.clear();
        for (std::size_t i = 0; i < s.blocchi.size(); ++i) {
            const quint64 b = s.blocchi[i];
            if (std::popcount(b & m) != comuniMassimi)
                continue;
            for (quint64 via = b & ~m; via; via &= via - 1) {
                const int pv = std::countr_zero(via);
                for (quint64 verso = m & ~b; verso; verso &= verso - 1) {
                    const int pq = std::countr_zero(verso);
                    if (tabu[i * std::size_t(p.v) + std::size_t(pq)] > esito.mosse)
                        continue;
                    const qint64 d = s.Differenza(b, pv, pq);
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
            s.Sposta(mossa.blocco, mossa.via, mossa.verso);
            tabu[mossa.blocco * std::size_t(p.v) + std::size_t(mossa.via)] = esito.mosse + 2 + g.Sotto(quint32(tenure));
        }
        for (const quint32 r : s.mancanti)
            ++s.pesi[r];
    }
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
