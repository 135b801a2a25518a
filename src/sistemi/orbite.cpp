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
    std::vector<qint32> diRango;
    std::vector<quint64> primo;
    std::vector<qint32> misura;
};

// Empty when stopped.
Orbite Calcola(int v, int r, const Gruppo &gruppo, const std::function<bool()> &fermati)
{
    Orbite o;
    o.diRango.assign(C(v, r), -1);
    std::vector<quint64> pila;
    quint32 contati = 0;
    for (quint64 x = Primi(r); !(x >> v); x = Successivo(x)) {
        if ((++contati & 0xffff) == 0 && fermati && fermati())
            return {};
        if (o.diRango[Rango(x)] >= 0)
            continue;
        const qint32 id = qint32(o.primo.size());
        o.diRango[Rango(x)] = id;
        qint32 n = 0;
        pila.assign(1, x);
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
    Ricerca(const std::vector<qint32> &misuraT, const std::vector<qint32> &misuraB,
            const std::vector<std::vector<qint32>> &righe, const OpzioniOrbite &opzioni)
        : misuraT(misuraT), misuraB(misuraB), righe(righe), o(opzioni),
          g(opzioni.seme)
    {
        const std::size_t nt = this->misuraT.size();
        const std::size_t nb = this->misuraB.size();
        colonne.resize(nt);
        for (std::size_t j = 0; j < nb; ++j)
            for (const qint32 r : this->righe[j])
                colonne[std::size_t(r)].push_back(qint32(j));
        conteggi.assign(nt, 0);
        scoperte.Svuota(nt);
        for (std::size_t r = 0; r < nt; ++r)
            scoperte.Metti(qint32(r));
        presi.Svuota(nb);
        vietato.assign(nb, 0);
        pesi.assign(nt, 1);
        solo.assign(nt, 0);
        perdita.assign(nb, 0);
        resa.assign(nb, 0);
    }

    std::vector<qint32> migliori; // the orbits of the smallest cover
    qint64 misuraMigliore = -1;

    void Corri()
    {
        if (!Greedy())
            return;
        Registra();
        qint64 passo = 0;
        qint64 senza = 0;
        while (lavoro < o.lavoro && senza < o.mosseSenzaMiglioramento && misuraMigliore > o.limite) {
            if ((passo & 255) == 0 && o.fermati && o.fermati())
                return;
            ++passo;
            ++senza;
            if (scoperte.empty()) {
                Registra();
                senza = 0;
                if (misuraMigliore <= o.limite || presi.size() <= 1)
                    return;
                TogliIlMenoUtile();
                continue;
            }
            Mossa(passo);
        }
    }

private:
    const std::vector<qint32> &misuraT;
    const std::vector<qint32> &misuraB;
    const std::vector<std::vector<qint32>> &righe;
    std::vector<std::vector<qint32>> colonne; // for each t-orbit, the block orbits meeting it
    const OpzioniOrbite &o;
    Generatore g;
    qint64 lavoro = 0;

    std::vector<qint32> conteggi;
    ElencoIndicizzato<qint32> scoperte; // the t-orbits no orbit taken meets
    ElencoIndicizzato<qint32> presi;    // the block orbits taken
    std::vector<qint64> vietato;
    std::vector<qint64> pesi;
    std::vector<qint32> solo;    // for each t-orbit, the exclusive or of the orbits taken meeting it
    std::vector<qint64> perdita; // scratch, by block orbit
    std::vector<qint64> resa;    // scratch, by block orbit
    qint64 totale = 0;

    void Prendi(qint32 j)
    {
        presi.Metti(j);
        totale += misuraB[std::size_t(j)];
        for (const qint32 r : righe[std::size_t(j)])
            if (solo[std::size_t(r)] ^= j, conteggi[std::size_t(r)]++ == 0)
                scoperte.Togli(r);
    }

    void Lascia(qint32 j)
    {
        presi.Togli(j);
        totale -= misuraB[std::size_t(j)];
        for (const qint32 r : righe[std::size_t(j)])
            if (solo[std::size_t(r)] ^= j, --conteggi[std::size_t(r)] == 0)
                scoperte.Metti(r);
    }

    // False when stopped before the cover is complete.
    bool Greedy()
    {
        while (!scoperte.empty()) {
            if (o.fermati && o.fermati())
                return false;
            double meglio = -1;
            qint32 scelta = -1;
            for (std::size_t j = 0; j < misuraB.size(); ++j) {
                qint64 nuove = 0;
                for (const qint32 r : righe[j])
                    if (conteggi[std::size_t(r)] == 0)
                        nuove += misuraT[std::size_t(r)];
                lavoro += qint64(righe[j].size());
                const double punteggio = double(nuove) / misuraB[j];
                if (nuove > 0 && punteggio > meglio) {
                    meglio = punteggio;
                    scelta = qint32(j);
                }
            }
            Prendi(scelta);
        }
        // Orbits the others make needless, the largest first.
        std::vector<qint32> ordine = presi.Elementi();
        std::stable_sort(ordine.begin(), ordine.end(),
                         [&](qint32 a, qint32 b) { return misuraB[std::size_t(a)] > misuraB[std::size_t(b)]; });
        for (const qint32 j : ordine) {
            const auto &rr = righe[std::size_t(j)];
            if (std::all_of(rr.begin(), rr.end(), [&](qint32 r) { return conteggi[std::size_t(r)] > 1; }))
                Lascia(j);
        }
        return true;
    }

    void Registra()
    {
        if (scoperte.empty() && (misuraMigliore < 0 || totale < misuraMigliore)) {
            misuraMigliore = totale;
            migliori = presi.Elementi();
        }
    }

    // The weight of the t-orbits only j meets.
    qint64 Perdita(qint32 j)
    {
        qint64 p = 0;
        for (const qint32 r : righe[std::size_t(j)])
            if (conteggi[std::size_t(r)] == 1)
                p += pesi[std::size_t(r)];
        lavoro += qint64(righe[std::size_t(j)].size());
        return p;
    }

    void TogliIlMenoUtile()
    {
        qint64 minimo = -1;
        qint32 scelto = -1;
        int pari = 0;
        for (const qint32 j : presi) {
            const qint64 p = Perdita(j) * 64 / misuraB[std::size_t(j)];
            if (minimo < 0 || p < minimo) {
                minimo = p;
                scelto = j;
                pari = 1;
            } else if (p == minimo && g.Sotto(quint32(++pari)) == 0) {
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
    // through `solo`, the exclusive or of the orbits meeting each t-orbit.
    void Mossa(qint64 passo)
    {
        const qint32 r = scoperte[g.Sotto(quint32(scoperte.size()))];
        const qint64 tetto = misuraMigliore - 1;
        // The orbits taken by what they alone meet, with a random order on ties.
        ordinati.clear();
        for (const qint32 i : presi) {
            perdita[std::size_t(i)] = Perdita(i);
            ordinati.push_back({perdita[std::size_t(i)], g.Prossimo(), i});
        }
        std::sort(ordinati.begin(), ordinati.end());
        lavoro += qint64(ordinati.size());
        qint64 migliore = 0;
        qint32 entra = -1;
        qint32 esce = -1;
        int pari = 0;
        const auto considera = [&](qint64 d, qint32 j, qint32 i) {
            if (entra < 0 || d < migliore) {
                migliore = d;
                entra = j;
                esce = i;
                pari = 1;
            } else if (d == migliore && g.Sotto(quint32(++pari)) == 0) {
                entra = j;
                esce = i;
            }
        };
        for (const qint32 j : colonne[std::size_t(r)]) {
            if (presi.Contiene(j) || vietato[std::size_t(j)] > passo)
                continue;
            qint64 guadagno = 0;
            toccati.clear();
            for (const qint32 x : righe[std::size_t(j)]) {
                const qint32 c = conteggi[std::size_t(x)];
                if (c == 0) {
                    guadagno += pesi[std::size_t(x)];
                } else if (c == 1) {
                    const qint32 i = solo[std::size_t(x)];
                    if (resa[std::size_t(i)] == 0)
                        toccati.push_back(i);
                    resa[std::size_t(i)] += pesi[std::size_t(x)];
                }
            }
            lavoro += qint64(righe[std::size_t(j)].size());
            const qint64 mj = misuraB[std::size_t(j)];
            if (totale + mj <= tetto)
                considera(-guadagno, j, -1);
            for (const auto &[p, caso, i] : ordinati)
                if (totale - misuraB[std::size_t(i)] + mj <= tetto) {
                    considera(p - resa[std::size_t(i)] - guadagno, j, i);
                    break;
                }
            for (const qint32 i : toccati) {
                if (totale - misuraB[std::size_t(i)] + mj <= tetto)
                    considera(perdita[std::size_t(i)] - resa[std::size_t(i)] - guadagno, j, i);
                resa[std::size_t(i)] = 0;
            }
        }
        if (entra >= 0) {
            if (esce >= 0) {
                Lascia(esce);
                vietato[std::size_t(esce)] = passo + 1 + g.Sotto(8);
            }
            Prendi(entra);
        } else if (!presi.empty()) {
            // Nothing fits: make room.
            const qint32 i = presi[g.Sotto(quint32(presi.size()))];
            Lascia(i);
        }
        for (const qint32 x : scoperte)
            ++pesi[std::size_t(x)];
        lavoro += qint64(scoperte.size());
    }

    struct Ordinato
    {
        qint64 perdita;
        quint64 caso;
        qint32 orbita;
        bool operator<(const Ordinato &o) const { return perdita != o.perdita ? perdita < o.perdita : caso < o.caso; }
    };
    std::vector<Ordinato> ordinati;
    std::vector<qint32> toccati;
};

} // namespace

std::vector<Gruppo> GruppiCandidati(int v, int k, int t)
{
    std::vector<Gruppo> gruppi;
    const double blocchi = Cd(v, k);
    const auto aggiungi = [&](Gruppo gr) {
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
                    rotazione[std::size_t(c * lunghezza + x)] = c * lunghezza + (x + 1) % lunghezza;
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
    if (v > 63 || t < 1 || t > k || k >= v || C(v, k) > 2'000'000)
        return {};
    const Orbite ot = Calcola(v, t, gruppo, opzioni.fermati);
    const Orbite ob = Calcola(v, k, gruppo, opzioni.fermati);
    if (ot.primo.empty() || ob.primo.empty())
        return {};
    std::vector<std::vector<qint32>> righe(ob.primo.size());
    int punti[64];
    for (std::size_t j = 0; j < ob.primo.size(); ++j) {
        int n = 0;
        for (quint64 x = ob.primo[j]; x; x &= x - 1)
            punti[n++] = std::countr_zero(x);
        auto &rr = righe[j];
        // Every t-subset of the first block.
        std::vector<int> scelta(static_cast<std::size_t>(t));
        std::iota(scelta.begin(), scelta.end(), 0);
        do {
            quint64 z = 0;
            for (const int i : scelta)
                z |= Bit(punti[i]);
            rr.push_back(ot.diRango[Rango(z)]);
        } while (ProssimaScelta(scelta, t, n));
        std::sort(rr.begin(), rr.end());
        rr.erase(std::unique(rr.begin(), rr.end()), rr.end());
    }
    std::vector<qint32> migliori;
    qint64 misura = -1;
    for (int corsa = 0; corsa < std::max(1, opzioni.corse); ++corsa) {
        OpzioniOrbite o = opzioni;
        o.seme = opzioni.seme + quint64(corsa) * 0x9e3779b97f4a7c15ull;
        Ricerca ricerca(ot.misura, ob.misura, righe, o);
        ricerca.Corri();
        if (!ricerca.migliori.empty() && (misura < 0 || ricerca.misuraMigliore < misura)) {
            misura = ricerca.misuraMigliore;
            migliori = ricerca.migliori;
        }
        if ((misura >= 0 && misura <= opzioni.limite) || (opzioni.fermati && opzioni.fermati()))
            break;
    }
    std::vector<quint64> blocchi;
    std::vector<quint64> pila;
    std::vector<quint64> visti;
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
        blocchi.insert(blocchi.end(), visti.begin(), visti.end());
    }
    return blocchi;
}

} // namespace Sistemi
