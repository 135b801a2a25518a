// SPDX-License-Identifier: GPL-3.0-or-later
#include "sistemi/sistemi.h"

#include "core/conversioni.h"
#include "core/esporta.h"
#include "core/impostazioni.h"
#include "sistemi/combinatoria.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Sistemi {

using namespace Combinatoria;

namespace {

// Built once, on first use, and shared by every number, euro and percentage shown. Initialising a
// function-local static is thread-safe in C++11 and later.
const QLocale &Italiano()
{
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

// Joins the numbers in the order given, without sorting, so callers pass them through Ordinati
// when the order shown matters.
QString Elenco(const QList<qint32> &numeri, const QString &separatore = QStringLiteral(" "))
{
    QStringList testi;
    for (const qint32 n : numeri)
        testi.append(QString::number(n));
    return testi.join(separatore);
}

// Takes the list by value, so it sorts and returns a copy and the caller's list is left as it was.
QList<qint32> Ordinati(QList<qint32> numeri)
{
    std::sort(numeri.begin(), numeri.end());
    return numeri;
}

// The reduced system as a design over the free numbers: with f fixed
// numbers in every column the blocks hold 6 - f of them, and a guarantee on
// every m-subset of the free numbers carries over to those holding fixed ones.
ProblemaCopertura Problema(const Parametri &p)
{
    // The fixed numbers take f of the six places in every column, so the search works only on the
    // w free numbers, with blocks of 6 - f.
    const int f = int(p.fissi.size());
    const int w = int(p.numeri.size());
    ProblemaCopertura problema;
    problema.punti = w;
    problema.perBlocco = 6 - f;
    // A drawn m-subset cannot hold more than w free numbers. For example, with 4 free numbers and
    // m = 5, su becomes 4.
    problema.su = std::min(p.su, w);
    // Each of the p.su - su drawn numbers that cannot be free lowers the guarantee by one, but
    // never below 1. For example, 3 se 5 over 4 free numbers gives garantiti = 3 - 1 = 2.
    problema.garantiti = std::max(1, p.garantiti - (p.su - problema.su));
    return problema;
}

// The same guarantee on all the numbers, the fixed ones among them, with
// no number in every column.
ProblemaCopertura ProblemaSenzaFissi(const Parametri &p)
{
    // With the fixed numbers merged into the free ones and f = 0, Problema builds blocks of 6 over
    // all w + f numbers. This gives the comparison behind limiteSenzaFissi.
    Parametri senza = p;
    senza.numeri = p.numeri + p.fissi;
    senza.fissi.clear();
    return Problema(senza);
}

// An unset interval is never an error. Both bounds are inclusive, and a reversed pair such as
// 200-100 is rejected as well.
std::optional<QString> ErroreCoppia(const std::optional<std::pair<int, int>> &intervallo, int minimo,
                                    int massimo, const QString &nome)
{
    if (!intervallo)
        return std::nullopt;
    const auto [a, b] = *intervallo;
    if (a < minimo || b > massimo || a > b)
        return QStringLiteral("%1: l'intervallo %2-%3 non è valido (da %4 a %5, il primo non oltre il secondo).")
            .arg(nome)
            .arg(a)
            .arg(b)
            .arg(minimo)
            .arg(massimo);
    return std::nullopt;
}

} // namespace

// True only when no condition at all is set. Callers use it to skip every filter, the conditioned
// search and the relevance check.
bool Filtri::Vuoti() const
{
    return !somma && !pari && !consecutivi && !decina && insieme.isEmpty() && separati.isEmpty();
}

// Applies each condition that is set to a full column, and stops at the first one that fails.
// Conditions that are not set pass.
bool RispettaFiltri(const Sestina &colonna, const Filtri &filtri)
{
    if (filtri.somma) {
        int somma = 0;
        for (const qint32 n : colonna)
            somma += n;
        if (somma < filtri.somma->first || somma > filtri.somma->second)
            return false;
    }
    if (filtri.pari) {
        const int pari = int(std::count_if(colonna.begin(), colonna.end(), [](qint32 n) { return n % 2 == 0; }));
        if (pari < filtri.pari->first || pari > filtri.pari->second)
            return false;
    }
    if (filtri.consecutivi) {
        Sestina ordinata = colonna;
        std::sort(ordinata.begin(), ordinata.end());
        // fila is the length of the current run of consecutive numbers in the sorted column. For
        // example, 4, 5, 6 brings it to 3, which fails when the maximum is 2.
        int fila = 1;
        for (std::size_t i = 1; i < ordinata.size(); ++i) {
            fila = ordinata[i] == ordinata[i - 1] + 1 ? fila + 1 : 1;
            if (fila > *filtri.consecutivi)
                return false;
        }
    }
    if (filtri.decina) {
        // (n - 1) / 10 maps 1..10 to slot 0 and 81..90 to slot 8, so the nine slots are the
        // decades 1-10, 11-20 and so on.
        std::array<int, 9> perDecina{};
        for (const qint32 n : colonna)
            if (++perDecina[std::size_t((n - 1) / 10)] > *filtri.decina)
                return false;
    }
    // Counts how many members of the group are in the column.
    const auto presenti = [&](const QList<qint32> &gruppo) {
        return int(std::count_if(gruppo.begin(), gruppo.end(), [&](qint32 n) {
            return std::find(colonna.begin(), colonna.end(), n) != colonna.end();
        }));
    };
    // A group to keep together passes only when none or all of its members are present. For
    // example, 2 of a group of 3 fails.
    for (const QList<qint32> &gruppo : filtri.insieme) {
        const int n = presenti(gruppo);
        if (n != 0 && n != gruppo.size())
            return false;
    }
    // A group to keep apart fails only when every member is present. Any part of it is allowed.
    for (const QList<qint32> &gruppo : filtri.separati)
        if (presenti(gruppo) == gruppo.size())
            return false;
    return true;
}

namespace {

// The search over the numbers still to choose, pruned by the conditions
// that more numbers cannot mend: a sum or an even count already too high,
// too few numbers left to reach a sum or an even count, a decade or a run
// already too long, a group to keep apart already whole, a group to keep
// together that can no longer be completed.
class Completamento
{
public:
    // Keeps references to the candidates and the filters, so both must outlive the object, as they
    // do inside Completabile. Both callers pass ascending candidates, and the pruning relies on
    // that order.
    Completamento(const QList<qint32> &candidati, const Filtri &filtri, qint64 passi)
        : m_candidati(candidati), m_filtri(filtri), m_passi(passi)
    {
        // The sum of the last r candidates: the most r of them add.
        m_coda.assign(std::size_t(std::min<qsizetype>(candidati.size(), 6) + 1), 0);
        // m_coda[r] is the sum of the last r candidates, which is the largest sum r candidates can
        // reach only because the list is ascending. With no candidates only m_coda[0] = 0 exists.
        for (std::size_t r = 1; r < m_coda.size(); ++r)
            m_coda[r] = m_coda[r - 1] + candidati[candidati.size() - qsizetype(r)];
    }

    // Returns false when more than six numbers are given, when too few candidates remain to fill
    // six places, or when the given numbers already break a condition. Returns nullopt when the
    // step budget ran out before an answer. Returns true, with the sorted six in *trovata, when a
    // completion exists.
    std::optional<bool> Cerca(const QList<qint32> &numeri, Sestina *trovata)
    {
        int presi = 0;
        for (const qint32 n : numeri)
            m_sei[std::size_t(presi++)] = n;
        if (presi > 6 || 6 - presi > m_candidati.size() || !Possibile(presi, 0))
            return false;
        const bool riuscito = Passo(presi, 0);
        // An exhausted budget can end a branch that is still open, so a false from Passo cannot be
        // trusted here.
        if (m_esaurito)
            return std::nullopt;
        if (riuscito && trovata) {
            *trovata = m_sei;
            std::sort(trovata->begin(), trovata->end());
        }
        return riuscito;
    }

private:
    const QList<qint32> &m_candidati;
    const Filtri &m_filtri;
    // m_passi is a step budget: each call of Passo spends one step. Once it is spent, m_esaurito
    // stays set and every level unwinds.
    qint64 m_passi;
    bool m_esaurito = false;
    // Only the first `presi` places of m_sei are meaningful at each depth. The deeper levels
    // overwrite the rest.
    Sestina m_sei{};
    std::vector<qint64> m_coda;

    // A depth-first search that takes candidates in increasing index, so each set of numbers is
    // tried only once. The loop stops while enough candidates remain to fill the `mancano` places.
    bool Passo(int presi, qsizetype da)
    {
        // A leaf costs a step too, so the budget bounds every call, not only the branching ones.
        if (--m_passi < 0) {
            m_esaurito = true;
            return false;
        }
        if (presi == 6)
            return RispettaFiltri(m_sei, m_filtri);
        const int mancano = 6 - presi;
        for (qsizetype i = da; i + mancano <= m_candidati.size(); ++i) {
            if (m_filtri.somma) {
                // The smallest sum from here on only grows with i.
                qint64 minima = 0;
                for (int j = 0; j < presi; ++j)
                    minima += m_sei[std::size_t(j)];
                for (int j = 0; j < mancano; ++j)
                    minima += m_candidati[i + j];
                if (minima > m_filtri.somma->second)
                    break;
            }
            m_sei[std::size_t(presi)] = m_candidati[i];
            // Prunes before recursing, so a dead branch costs only this check.
            if (Possibile(presi + 1, i + 1) && Passo(presi + 1, i + 1))
                return true;
            // Once the budget is gone, returning at once keeps Cerca able to report nullopt
            // instead of a false that only looks final.
            if (m_esaurito)
                return false;
        }
        return false;
    }

    // Whether the first `presi` numbers leave some completion open, the
    // next ones taken from the candidates from `da` on.
    bool Possibile(int presi, qsizetype da) const
    {
        const int mancano = 6 - presi;
        std::array<qint32, 6> ordinati{};
        std::copy(m_sei.begin(), m_sei.begin() + presi, ordinati.begin());
        std::sort(ordinati.begin(), ordinati.begin() + presi);
        if (m_filtri.somma) {
            qint64 somma = 0;
            for (int j = 0; j < presi; ++j)
                somma += ordinati[std::size_t(j)];
            if (somma > m_filtri.somma->second)
                return false;
            // The largest `mancano` candidates of the whole list bound the sum, not only those
            // from `da` on. The bound can keep a dead branch but never cuts a live one. The index
            // is capped when fewer than six candidates exist.
            if (mancano > 0 && somma + m_coda[std::size_t(std::min<qsizetype>(mancano, qsizetype(m_coda.size()) - 1))]
                                   < m_filtri.somma->first)
                return false;
        }
        if (m_filtri.pari) {
            const int pari = int(std::count_if(ordinati.begin(), ordinati.begin() + presi, [](qint32 n) { return n % 2 == 0; }));
            // Prunes when there are too many evens, or too few places left to reach the least even
            // count. It also prunes when the odd numbers already exceed 6 minus that least count.
            // For example, with at least 4 evens, a third odd number ends the branch.
            if (pari > m_filtri.pari->second || pari + mancano < m_filtri.pari->first
                || (presi - pari) > 6 - m_filtri.pari->first)
                return false;
        }
        if (m_filtri.decina) {
            std::array<int, 9> perDecina{};
            for (int j = 0; j < presi; ++j)
                if (++perDecina[std::size_t((ordinati[std::size_t(j)] - 1) / 10)] > *m_filtri.decina)
                    return false;
        }
        // More numbers can only lengthen a run, never break it, so a run already too long is
        // final.
        if (m_filtri.consecutivi) {
            int fila = 1;
            for (int j = 1; j < presi; ++j) {
                fila = ordinati[std::size_t(j)] == ordinati[std::size_t(j - 1)] + 1 ? fila + 1 : 1;
                if (fila > *m_filtri.consecutivi)
                    return false;
            }
        }
        // Looks only at the numbers already chosen, not at the candidates still to come.
        const auto dentro = [&](qint32 n) { return std::find(ordinati.begin(), ordinati.begin() + presi, n) != ordinati.begin() + presi; };
        for (const QList<qint32> &gruppo : m_filtri.separati)
            if (std::all_of(gruppo.begin(), gruppo.end(), dentro))
                return false;
        // A group to keep together that is partly present needs every missing member. For example,
        // a group of 4 with one member present and two places left cannot be completed.
        for (const QList<qint32> &gruppo : m_filtri.insieme) {
            const int n = int(std::count_if(gruppo.begin(), gruppo.end(), dentro));
            if (n == 0 || n == gruppo.size())
                continue;
            if (gruppo.size() - n > mancano)
                return false;
            // Each missing member must still be among the candidates to come.
            for (const qint32 x : gruppo)
                if (!dentro(x)
                    && std::find(m_candidati.begin() + da, m_candidati.end(), x) == m_candidati.end())
                    return false;
        }
        return true;
    }
};

// The numbers 1..90 not among these, ascending.
QList<qint32> AltriNumeri(const QList<qint32> &numeri)
{
    QList<qint32> altri;
    for (qint32 n = 1; n <= 90; ++n)
        if (!numeri.contains(n))
            altri.append(n);
    return altri;
}

// One FNV-1a step for each of the eight bytes of valore, lowest first. The bytes are taken by
// shifting, so the result is the same on any byte order.
quint64 Mescola(quint64 h, quint64 valore)
{
    for (int i = 0; i < 8; ++i) {
        h ^= (valore >> (8 * i)) & 0xff;
        h *= 0x100000001b3ull;
    }
    return h;
}

} // namespace

// Each call builds its own search with its own budget of `passi`, so no state carries over between
// calls.
std::optional<bool> Completabile(const QList<qint32> &numeri, const QList<qint32> &candidati, const Filtri &filtri,
                                 qint64 passi, Sestina *trovata)
{
    Completamento c(candidati, filtri, passi);
    return c.Cerca(numeri, trovata);
}

// A rejected price setting wins: its text becomes the failure message and the stored prices are
// not used.
Esito<Prezzi> PrezziDaImpostazioni(const Impostazioni &impostazioni)
{
    if (!impostazioni.PrezziRifiutati.isEmpty())
        return Fallimento{impostazioni.PrezziRifiutati};
    return Prezzi{impostazioni.PrezzoColonnaCentesimi, impostazioni.PrezzoSuperstarCentesimi};
}

// Only numeri and fissi are sorted before comparing, so their order does not matter. Every other
// field is compared as it stands.
bool StessoSistema(const Parametri &a, const Parametri &b)
{
    Parametri x = a;
    Parametri y = b;
    for (Parametri *p : {&x, &y}) {
        std::sort(p->numeri.begin(), p->numeri.end());
        std::sort(p->fissi.begin(), p->fissi.end());
    }
    return x == y;
}

// Checks run in a fixed order, and the first failure is returned. The ranges of numbers come
// first, then the counts, time and variant, then the type, then the conditions.
Esito<void> ControllaParametri(const Parametri &p)
{
    // visti gathers the fixed and the free numbers. It gives the total count and the numbers a
    // condition group may name.
    QList<qint32> visti;
    for (const qint32 n : p.fissi) {
        if (n < 1 || n > 90)
            return Fallimento{QStringLiteral("Il numero fisso %1 non è tra 1 e 90.").arg(n)};
        if (visti.contains(n))
            return Fallimento{QStringLiteral("Il numero fisso %1 è ripetuto.").arg(n)};
        visti.append(n);
    }
    QList<qint32> numeri;
    for (const qint32 n : p.numeri) {
        if (n < 1 || n > 90)
            return Fallimento{QStringLiteral("Il numero %1 non è tra 1 e 90.").arg(n)};
        if (p.fissi.contains(n))
            return Fallimento{QStringLiteral("Il %1 è già tra i numeri fissi.").arg(n)};
        if (numeri.contains(n))
            return Fallimento{QStringLiteral("Il numero %1 è ripetuto.").arg(n)};
        numeri.append(n);
        visti.append(n);
    }
    const int f = int(p.fissi.size());
    if (f > 5)
        return Fallimento{QStringLiteral("Al massimo cinque numeri fissi: ne sono stati indicati %1.").arg(f)};
    // At least seven numbers in all are needed, with the fixed ones counted.
    if (visti.size() < 7)
        return Fallimento{QStringLiteral("Servono almeno sette numeri, fissi compresi: ne sono stati indicati %1.")
            .arg(visti.size())};
    if (p.superstar) {
        if (p.numeriSuperstar.size() > MassimoSuperstarDiversi)
            return Fallimento{QStringLiteral("Al massimo %1 numeri SuperStar: ne sono stati indicati %2.")
                .arg(MassimoSuperstarDiversi)
                .arg(p.numeriSuperstar.size())};
        for (const qint32 s : p.numeriSuperstar)
            if (s < 1 || s > 90)
                return Fallimento{QStringLiteral("Il SuperStar %1 non è tra 1 e 90.").arg(s)};
    }
    if (p.tempoMs <= 0 || p.tempoMs > MassimoTempoMs)
        return Fallimento{QStringLiteral("Il tempo massimo va da più di 0 a 86.400 secondi.")};
    if (p.variante < 1)
        return Fallimento{QStringLiteral("La variante è un numero da 1 a 4294967295.")};

    // An integral system is bounded only by its column count.
    if (p.tipo == Tipo::Integrale) {
        const qint64 colonne = ColonneIntegrale(p);
        if (colonne > MassimoColonne)
            return Fallimento{QStringLiteral("Il sistema integrale avrebbe %1 colonne: al massimo %2.")
                .arg(NumeroItaliano(colonne), NumeroItaliano(MassimoColonne))};
    } else {
        // The guarantee needs 2 ≤ t ≤ m ≤ 6.
        if (p.garantiti < 2 || p.su > 6 || p.garantiti > p.su)
            return Fallimento{QStringLiteral("La garanzia «%1 se %2» non è valida: servono due numeri t e m con "
                                  "2 ≤ t ≤ m ≤ 6.")
                .arg(p.garantiti)
                .arg(p.su)};
        // The fixed numbers take f places, so a column holds at most 6 - f free numbers to match.
        // For example, with 2 fixed numbers t can be at most 4.
        if (p.garantiti > 6 - f)
            return Fallimento{QStringLiteral("Con %1 numeri fissi la garanzia non può superare %2 se %3.")
                .arg(f)
                .arg(6 - f)
                .arg(p.su)};
        const ProblemaCopertura problema = Problema(p);
        // Rejected here so the search is never started on a problem it cannot take. The message
        // gives the largest v allowed for this m.
        if (!RicercaPossibile(problema))
            return Fallimento{QStringLiteral("La garanzia «%1 se %2» si calcola su al massimo %3 numeri, fissi esclusi: "
                                  "ne sono stati indicati %4.")
                .arg(p.garantiti)
                .arg(p.su)
                .arg(MassimoPunti(problema.su))
                .arg(problema.punti)};
        // When even the lower bound exceeds the column cap, no search could succeed, so it fails
        // before any work.
        const qint64 minime = LimiteInferiore(problema);
        if (minime > MassimoColonne)
            return Fallimento{QStringLiteral("Il sistema ridotto avrebbe almeno %1 colonne: al massimo %2.")
                .arg(NumeroItaliano(minime), NumeroItaliano(MassimoColonne))};
    }

    const Filtri &filtri = p.filtri;
    // 21 = 1 + 2 + ... + 6 and 525 = 85 + 86 + ... + 90 are the smallest and largest sums six
    // numbers from 1..90 can have.
    if (auto e = ErroreCoppia(filtri.somma, 21, 525, QStringLiteral("Somma")))
        return Fallimento{*e};
    if (auto e = ErroreCoppia(filtri.pari, 0, 6, QStringLiteral("Numeri pari")))
        return Fallimento{*e};
    if (filtri.consecutivi && (*filtri.consecutivi < 1 || *filtri.consecutivi > 6))
        return Fallimento{QStringLiteral("Consecutivi: il massimo va da 1 a 6, non %1.").arg(*filtri.consecutivi)};
    if (filtri.decina && (*filtri.decina < 1 || *filtri.decina > 6))
        return Fallimento{QStringLiteral("Decina: il massimo va da 1 a 6, non %1.").arg(*filtri.decina)};
    // Both kinds of group are checked alike: 2 to 6 members, each of them a number of the system,
    // fixed or free.
    for (const QList<QList<qint32>> *gruppi : {&filtri.insieme, &filtri.separati})
        for (const QList<qint32> &gruppo : *gruppi) {
            if (gruppo.size() < 2 || gruppo.size() > 6)
                return Fallimento{QStringLiteral("Un gruppo di numeri da tenere insieme o separati ne ha da 2 a 6: «%1».")
                    .arg(Elenco(gruppo))};
            for (const qint32 n : gruppo)
                if (!visti.contains(n))
                    return Fallimento{QStringLiteral("Il numero %1 di un gruppo non è tra i numeri del sistema.").arg(n)};
        }
    return {};
}

qint64 ColonneIntegrale(const Parametri &p)
{
    // The fixed count is capped at 6 and the free count at 90 before calling Cd, and Cd's double
    // result is rounded to a whole count.
    const int f = int(std::min<qsizetype>(p.fissi.size(), 6));
    return qint64(std::llround(Cd(int(std::min<qsizetype>(p.numeri.size(), 90)), 6 - f)));
}

qint64 ColonneMinime(const Parametri &p)
{
    if (p.tipo == Tipo::Integrale)
        return ColonneIntegrale(p);
    const ProblemaCopertura problema = Problema(p);
    // Returns 0 when the search cannot take the problem, because then no bound is computed.
    return RicercaPossibile(problema) ? LimiteInferiore(problema) : 0;
}

qint64 CostoCentesimi(qint64 colonne, const Parametri &p)
{
    // Each column costs its price plus the SuperStar price when SuperStar is on. For example, 10
    // columns at 100 cents with a 50-cent SuperStar cost 1,500 cents.
    return colonne * (p.prezzi.colonna + (p.superstar ? p.prezzi.superstar : 0));
}

quint64 SemeRicerca(const Parametri &p)
{
    // The FNV-1a offset basis. Everything that shapes the system is hashed into the seed, so the
    // same parameters always give the same search.
    quint64 h = 0xcbf29ce484222325ull;
    // Lists are sorted before hashing, so the order typed does not change the seed. The length
    // goes in first, so two lists split differently do not hash alike.
    const auto elenco = [&](QList<qint32> numeri) {
        std::sort(numeri.begin(), numeri.end());
        h = Mescola(h, quint64(numeri.size()));
        for (const qint32 n : numeri)
            h = Mescola(h, quint64(n));
    };
    const auto coppia = [&](const std::optional<std::pair<int, int>> &c) {
        // An unset range hashes as all ones. A validated, non-negative range packs first and
        // second into the high and low halves instead.
        h = Mescola(h, c ? quint64(quint32(c->first)) << 32 | quint32(c->second) : ~quint64(0));
    };
    const auto uno = [&](const std::optional<int> &c) { h = Mescola(h, c ? quint64(quint32(*c)) : ~quint64(0)); };
    h = Mescola(h, quint64(p.tipo == Tipo::Ridotto));
    // t goes in the second byte and m in the lowest.
    h = Mescola(h, quint64(p.garantiti) << 8 | quint64(p.su));
    elenco(p.numeri);
    elenco(p.fissi);
    coppia(p.filtri.somma);
    coppia(p.filtri.pari);
    uno(p.filtri.consecutivi);
    uno(p.filtri.decina);
    for (const QList<QList<qint32>> *gruppi : {&p.filtri.insieme, &p.filtri.separati}) {
        h = Mescola(h, quint64(gruppi->size()));
        for (const QList<qint32> &gruppo : *gruppi)
            elenco(gruppo);
    }
    // The variant goes in last, so changing it alone gives a different seed and, in general, a
    // different system.
    return Mescola(h, p.variante);
}

qint64 LavoroRicerca(qint64 tempoMs)
{
    // 20,000 m-subset lookups for each millisecond allowed. For example, 10 s gives 200,000,000.
    // Work is counted, not timed, so the result does not depend on the machine. It applies only
    // when Parametri sets no work of its own.
    return tempoMs * 20'000;
}

Esito<QList<qint32>> LeggiNumeri(const QString &etichetta, const QString &testo)
{
    // Splits on runs of whitespace, commas and semicolons. For example, "5, 12;40" gives 5, 12 and
    // 40, and empty text gives an empty list. The range and duplicate checks are left to
    // ControllaParametri.
    static const QRegularExpression separatori(QStringLiteral("[\\s,;]+"));
    QList<qint32> numeri;
    for (const QString &parte : testo.split(separatori, Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint32 n = parte.toInt(&ok);
        if (!ok)
            return Fallimento{QStringLiteral("%1: «%2» non è un numero.").arg(etichetta, parte)};
        numeri.append(n);
    }
    return numeri;
}

Esito<std::pair<int, int>> LeggiIntervallo(const QString &etichetta, const QString &testo)
{
    // At most six digits on each side, so toInt cannot overflow. Order and range are checked later
    // by ErroreCoppia.
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,6})\\s*-\\s*(\\d{1,6})\\s*$"));
    const auto m = forma.match(testo);
    if (!m.hasMatch())
        return Fallimento{QStringLiteral("%1 vuole un intervallo A-B, come 100-200, non «%2».").arg(etichetta, testo)};
    return std::pair(m.captured(1).toInt(), m.captured(2).toInt());
}

Esito<qint64> LeggiTempoMs(const QString &etichetta, const QString &testo)
{
    // Up to six whole digits and up to three decimals, after a dot or a comma. The comma is turned
    // into a dot and the C locale parses the text, so "2,5" becomes 2500 ms. "0,000" rounds to 0
    // and is rejected.
    static const QRegularExpression forma(QStringLiteral("^\\d{1,6}([.,]\\d{1,3})?$"));
    const QString pulito = testo.trimmed();
    const auto rifiuta = [&] {
        return Fallimento{QStringLiteral("%1 vuole i secondi, da più di 0 a 86400 (per esempio 10 o 2,5), non «%2».")
                              .arg(etichetta, testo)};
    };
    if (!forma.match(pulito).hasMatch())
        return rifiuta();
    const double secondi = QLocale::c().toDouble(QString(pulito).replace(u',', u'.'));
    const qint64 ms = std::llround(secondi * 1000.0);
    if (!std::isfinite(secondi) || ms <= 0 || ms > MassimoTempoMs)
        return rifiuta();
    return ms;
}

Esito<quint32> LeggiVariante(const QString &etichetta, const QString &testo)
{
    // Zero is rejected along with text LeggiSeme cannot read.
    const std::optional<quint32> letta = LeggiSeme(testo);
    if (!letta || *letta < 1)
        return Fallimento{QStringLiteral("%1 vuole un numero decimale da 1 a 4294967295, non «%2».").arg(etichetta, testo)};
    return *letta;
}

QString NumeroItaliano(qint64 valore)
{
    return Italiano().toString(valore);
}

QString Euro(qint64 centesimi)
{
    // Shown with two decimals in the Italian format. For example, 150000 cents gives "1.500,00 €".
    return Italiano().toString(double(centesimi) / 100.0, 'f', 2) + QStringLiteral(" €");
}

// Starts with two decimals and adds one at a time until rounding no longer shows 100% for a quota
// below 1, or 0% for a quota above 0. For example, 0.999996 shows 100.00 and 100.000, then
// "99,9996%".
QString Percentuale(double quota)
{
    // Never 100% short of certainty, never 0% above nothing.
    for (int decimali = 2; decimali < 12; ++decimali) {
        const double scala = std::pow(10.0, decimali);
        const double arrotondata = std::round(quota * 100.0 * scala) / scala;
        if ((quota < 1.0 && arrotondata >= 100.0) || (quota > 0.0 && arrotondata <= 0.0))
            continue;
        return Italiano().toString(quota * 100.0, 'f', decimali) + u'%';
    }
    // Reached only when eleven decimals are still not enough. The side of 0.5 the quota falls on
    // picks the bound.
    return quota < 1.0 && quota > 0.5 ? QStringLiteral("> 99,99999999%") : QStringLiteral("< 0,00000001%");
}

QList<Sestina> SviluppaIntegrale(const Parametri &p)
{
    // Every column holds all the fixed numbers plus r free numbers, picked by index from the
    // sorted list. scelta starts at 0..r-1, and the loop runs until ProssimaScelta returns false.
    // An r out of range gives no columns.
    const QList<qint32> liberi = Ordinati(p.numeri);
    const int r = 6 - int(p.fissi.size());
    const int w = int(liberi.size());
    QList<Sestina> colonne;
    if (r < 0 || r > w)
        return colonne;
    colonne.reserve(qsizetype(ColonneIntegrale(p)));
    std::array<int, 6> scelta{};
    for (int i = 0; i < r; ++i)
        scelta[std::size_t(i)] = i;
    do {
        Sestina colonna{};
        int j = 0;
        for (const qint32 n : p.fissi)
            colonna[std::size_t(j++)] = n;
        for (int i = 0; i < r; ++i)
            colonna[std::size_t(j++)] = liberi[scelta[std::size_t(i)]];
        std::sort(colonna.begin(), colonna.end());
        colonne.append(colonna);
    } while (ProssimaScelta(scelta, r, w));
    return colonne;
}

Esito<Sistema> CostruisciSistema(const Parametri &parametri, const Controllo &controllo)
{
    if (const Esito<void> controllati = ControllaParametri(parametri); !controllati)
        return Fallimento{controllati.Messaggio()};

    // The time allowed bounds everything: the search may take four fifths of
    // it, the proof and the odds the rest.
    const auto inizio = Orologio::now();
    // `tutto` holds the cancel and the full deadline, used by the proof and the odds. The search
    // gets a copy with four fifths of the time, so 10 s leaves the search an 8 s deadline.
    Arresto tutto;
    tutto.annulla = controllo.annulla;
    tutto.scadenza = inizio + std::chrono::milliseconds(parametri.tempoMs);
    Arresto perLaRicerca = tutto;
    perLaRicerca.scadenza = inizio + std::chrono::milliseconds(parametri.tempoMs * 4 / 5);

    Sistema s;
    s.parametri = parametri;
    s.seme = SemeRicerca(parametri);
    const int f = int(parametri.fissi.size());
    const QList<qint32> liberi = Ordinati(parametri.numeri);
    // All the numbers, fixed ones included and ascending, are what the guarantee is proved over.
    QList<qint32> tutti = liberi + parametri.fissi;
    std::sort(tutti.begin(), tutti.end());
    const Filtri &filtri = parametri.filtri;

    // A block of the search as a column: the fixed numbers and its free ones.
    const auto colonnaDi = [&](quint64 blocco) {
        Sestina colonna{};
        int j = 0;
        for (const qint32 n : parametri.fissi)
            colonna[std::size_t(j++)] = n;
        for (int i = 0; i < int(liberi.size()) && j < 6; ++i)
            if (blocco >> i & 1)
                colonna[std::size_t(j++)] = liberi[i];
        std::sort(colonna.begin(), colonna.end());
        return colonna;
    };

    if (parametri.tipo == Tipo::Integrale) {
        s.colonne = SviluppaIntegrale(parametri);
    } else {
        const ProblemaCopertura problema = Problema(parametri);
        OpzioniRicerca opzioni;
        opzioni.seme = s.seme;
        opzioni.lavoro = parametri.lavoro > 0 ? parametri.lavoro : LavoroRicerca(parametri.tempoMs);
        // The time is clamped to 1-10 s, then multiplied by 200. For example, 500 ms gives 200,000
        // lookups and 30 s gives 2,000,000.
        opzioni.lavoroOrbite = std::clamp<qint64>(parametri.tempoMs, 1000, 10'000) * 200;
        opzioni.mosseSenzaMiglioramento = parametri.mosseSenzaMiglioramento;
        opzioni.arresto = perLaRicerca;
        opzioni.progresso = controllo.progresso;
        if (!filtri.Vuoti()) {
            // Both callbacks capture locals by reference, which holds because CercaCopertura
            // returns before this scope ends.
            opzioni.ammesso = [&](quint64 blocco) { return RispettaFiltri(colonnaDi(blocco), filtri); };
            // The set bits become the chosen numbers, added to the fixed ones, and the other free
            // numbers become the candidates, ascending because liberi is sorted. Each call may
            // take up to 200,000 steps.
            opzioni.completa = [&](quint64 parziale) -> std::optional<quint64> {
                QList<qint32> numeri = parametri.fissi;
                QList<qint32> candidati;
                for (int i = 0; i < int(liberi.size()); ++i)
                    (parziale >> i & 1 ? numeri : candidati).append(liberi[i]);
                std::sort(numeri.begin(), numeri.end());
                Sestina trovata{};
                // Undecided counts as no: the block is not used.
                if (Completabile(numeri, candidati, filtri, 200'000, &trovata).value_or(false)) {
                    quint64 blocco = 0;
                    // Only free numbers map back to bits, so the fixed numbers in the found column
                    // set none.
                    for (int i = 0; i < int(liberi.size()); ++i)
                        if (std::find(trovata.begin(), trovata.end(), liberi[i]) != trovata.end())
                            blocco |= quint64(1) << i;
                    return blocco;
                }
                return std::nullopt;
            };
        }
        const EsitoRicerca esito = CercaCopertura(problema, opzioni);
        // An empty result means no block met the conditions, so there is no system to build.
        if (esito.blocchi.isEmpty())
            return Fallimento{QStringLiteral("Nessuna colonna rispetta le condizioni: il sistema sarebbe vuoto.")};
        if (esito.blocchi.size() > MassimoColonne)
            return Fallimento{QStringLiteral("Il sistema ridotto avrebbe %1 colonne: al massimo %2.")
                .arg(NumeroItaliano(esito.blocchi.size()), NumeroItaliano(MassimoColonne))};
        s.greedy = esito.greedy;
        s.greedyCompleto = esito.greedyCompleto;
        s.costruzioneNota = esito.costruzioneNota;
        s.mosse = esito.mosse;
        s.lavoro = esito.lavoro;
        s.secondiRicerca = esito.secondi;
        s.fermataPerTempo = esito.fermataPerTempo;
        s.annullata = esito.annullata;
        s.limiteInferiore = esito.limiteInferiore;
        s.esenti = esito.esenti;
        if (f > 0) {
            const ProblemaCopertura senza = ProblemaSenzaFissi(parametri);
            // Computed only with fixed numbers, and only when the search could take the problem
            // without them. Riepilogo then compares it with the columns found.
            if (RicercaPossibile(senza))
                s.limiteSenzaFissi = LimiteInferiore(senza);
        }
        for (const quint64 blocco : esito.blocchi)
            s.colonne.append(colonnaDi(blocco));
        // Sorting the columns lexicographically makes the output independent of the order the
        // search produced them in.
        std::sort(s.colonne.begin(), s.colonne.end());
    }
    // Recorded before filtering, so Riepilogo can show how many columns the conditions removed.
    s.colonnePrimaDeiFiltri = s.colonne.size();

    if (!filtri.Vuoti()) {
        // Columns of either type that break a condition are dropped here. An integral system is
        // conditioned only at this step.
        s.colonne.removeIf([&](const Sestina &c) { return !RispettaFiltri(c, filtri); });
        if (s.colonne.isEmpty())
            return Fallimento{QStringLiteral("Nessuna colonna rispetta le condizioni: il sistema sarebbe vuoto.")};
    }

    // With conditions, an unmet m-subset matters only when it can stand
    // among six drawn numbers that meet them; a budget keeps that finite.
    qint64 passiRilevanza = 20'000'000;
    Rilevante rilevante;
    if (!filtri.Vuoti())
        rilevante = [&](const QList<qint32> &sottoinsieme) -> std::optional<bool> {
            if (passiRilevanza <= 0)
                return std::nullopt;
            const qint64 passi = std::min<qint64>(passiRilevanza, 200'000);
            passiRilevanza -= passi;
            return Completabile(sottoinsieme, AltriNumeri(sottoinsieme), filtri, passi);
        };
    // An integral system is checked as 6 - f se 6. For example, with 2 fixed numbers it is checked
    // as 4 se 6.
    const int t = parametri.tipo == Tipo::Integrale ? 6 - f : parametri.garantiti;
    const int m = parametri.tipo == Tipo::Integrale ? 6 : parametri.su;
    s.prova = VerificaGaranzia(s.colonne, tutti, t, m, rilevante, tutto);
    // A proof cut short yields no system at all, only the advice to allow more time.
    if (s.prova.interrotta)
        return Fallimento{QStringLiteral("Il tempo massimo di %1 s è finito prima che la garanzia fosse verificata: "
                                         "serve un tempo più lungo.")
                              .arg(Italiano().toString(double(parametri.tempoMs) / 1000.0))};

    if (parametri.superstar) {
        QList<qint32> scelti = parametri.numeriSuperstar;
        // With no SuperStar given, one number is picked from a Generatore seeded from the system's
        // seed mixed with a fixed constant, and then raised by one.
        if (scelti.isEmpty()) {
            Generatore g(s.seme ^ 0x5355504552ull);
            scelti = {qint32(g.Sotto(90)) + 1};
        }
        // The given SuperStar numbers are dealt to the columns in turn. For example, with {5, 9}
        // the columns get 5, 9, 5, 9 and so on.
        for (qsizetype i = 0; i < s.colonne.size(); ++i)
            s.superstar.append(scelti[i % scelti.size()]);
    }
    if (controllo.probabilita)
        controllo.probabilita();
    const bool unaSuperstar = !parametri.superstar || parametri.numeriSuperstar.size() <= 1;
    // A closed form is used only for an integral system with no conditions and at most one
    // SuperStar number. Otherwise the odds are enumerated column by column, unless the cancel or
    // the deadline has already stopped work.
    if (parametri.tipo == Tipo::Integrale && filtri.Vuoti() && unaSuperstar)
        s.probabilita = ProbabilitaIntegrale(f, int(liberi.size()), parametri.superstar);
    else if (!tutto.Fermata())
        s.probabilita = ProbabilitaColonne(s.colonne, s.superstar, tutto);
    if (!s.probabilita.calcolate) {
        // A cancel takes precedence over the deadline as the reason shown.
        s.probabilitaAnnullate = tutto.Annullata();
        s.probabilitaScadute = !s.probabilitaAnnullate && tutto.Scaduta();
    }
    s.costoCentesimi = CostoCentesimi(s.colonne.size(), parametri);
    return s;
}

QString TestoTipo(const Parametri &p)
{
    QString testo = p.tipo == Tipo::Integrale
                        ? QStringLiteral("Sistema integrale")
                        : QStringLiteral("Sistema ridotto, garanzia %1 se %2").arg(p.garantiti).arg(p.su);
    if (!p.filtri.Vuoti())
        testo += QStringLiteral(", condizionato");
    return testo;
}

QString TestoGaranzia(const Sistema &s)
{
    const ProvaGaranzia &prova = s.prova;
    if (!prova.eseguita)
        return QStringLiteral("Garanzia non verificata: le combinazioni da controllare sono troppe.");
    if (prova.Verificata())
        return QStringLiteral("Garanzia verificata su %1 combinazioni").arg(NumeroItaliano(prova.casi));
    // Appended to every outcome that is not a plain success, giving how many combinations the
    // system still meets.
    const QString suTutte = QStringLiteral("su tutte, è rispettata da %1 combinazioni su %2 (%3).")
                                .arg(NumeroItaliano(prova.soddisfatti), NumeroItaliano(prova.casi),
                                     Percentuale(prova.Quota()));
    switch (prova.condizionata) {
    case ProvaGaranzia::Condizionata::Verificata:
        return QStringLiteral("Garanzia %1 se %2 verificata per ogni estrazione che rispetta le condizioni; %3")
            .arg(prova.garantiti)
            .arg(prova.su)
            .arg(suTutte);
    case ProvaGaranzia::Condizionata::NonVerificata:
        return QStringLiteral("Garanzia %1 se %2 non verificata nemmeno per le estrazioni che rispettano le "
                              "condizioni: la combinazione %3 può stare in una di esse e non ha %1 numeri in "
                              "nessuna colonna; %4")
            .arg(prova.garantiti)
            .arg(prova.su)
            .arg(Elenco(prova.mancanteCondizionata), suTutte);
    case ProvaGaranzia::Condizionata::Indecisa:
        return QStringLiteral("Garanzia %1 se %2 non dimostrata per le estrazioni che rispettano le condizioni: "
                              "i casi da esaminare sono troppi; %3")
            .arg(prova.garantiti)
            .arg(prova.su)
            .arg(suTutte);
    case ProvaGaranzia::Condizionata::NonChiesta:
        // With no conditions, the plain failure message below names the first combination missed.
        break;
    }
    return QStringLiteral("Garanzia %1 se %2 non verificata: la combinazione %3 non ha %1 numeri in nessuna colonna; %4")
        .arg(prova.garantiti)
        .arg(prova.su)
        .arg(Elenco(prova.mancante), suTutte);
}

QString TestoSenzaProbabilita(const Sistema &s)
{
    // An empty text means there is nothing to explain. Otherwise the reason is a cancel, then the
    // deadline, and failing both the size of the system.
    if (s.probabilita.calcolate)
        return {};
    if (s.probabilitaAnnullate)
        return QStringLiteral("Probabilità non calcolate: la costruzione è stata annullata.");
    if (s.probabilitaScadute)
        return QStringLiteral("Probabilità non calcolate: il tempo massimo è finito prima.");
    return QStringLiteral("Probabilità non calcolate: il sistema ha troppi numeri per enumerare ogni caso.");
}

QStringList Riepilogo(const Sistema &s)
{
    const Parametri &p = s.parametri;
    QStringList righe;
    righe << TestoTipo(p);
    righe << QStringLiteral("Numeri: %1").arg(Elenco(Ordinati(p.numeri)));
    if (!p.fissi.isEmpty())
        righe << QStringLiteral("Numeri fissi: %1").arg(Elenco(Ordinati(p.fissi)));
    if (!s.superstar.isEmpty()) {
        // Three wordings: several SuperStar numbers dealt in turn, one given number, or one picked
        // at random.
        if (p.numeriSuperstar.size() > 1)
            righe << QStringLiteral("SuperStar: uno per colonna, %1 a turno").arg(Elenco(p.numeriSuperstar));
        else if (p.numeriSuperstar.size() == 1)
            righe << QStringLiteral("SuperStar: %1").arg(s.superstar.first());
        else
            righe << QStringLiteral("SuperStar: %1 (scelto a caso)").arg(s.superstar.first());
    }
    QString colonne = QStringLiteral("Colonne: %1").arg(NumeroItaliano(s.colonne.size()));
    // The count before the conditions is shown only when filtering removed columns.
    if (s.colonnePrimaDeiFiltri != s.colonne.size())
        colonne += QStringLiteral(" (su %1 prima delle condizioni)").arg(NumeroItaliano(s.colonnePrimaDeiFiltri));
    righe << colonne;
    righe << QStringLiteral("Costo: %1").arg(Euro(s.costoCentesimi));
    if (p.tipo == Tipo::Integrale && s.Garantito())
        righe << QStringLiteral("Garanzia %1 se %2").arg(s.prova.garantiti).arg(s.prova.su);
    righe << TestoGaranzia(s);
    if (p.tipo == Tipo::Ridotto) {
        const QList<qint32> fissi = Ordinati(p.fissi);
        const QString conFissi = fissi.size() == 1
                                     ? QStringLiteral(" e il %1 in ogni colonna").arg(fissi.first())
                                     : QStringLiteral(" e i numeri fissi %1 in ogni colonna").arg(Elenco(fissi));
        // When some m-subsets can meet no allowed block, the bound covers only the combinations
        // the system covers, and the wording says so.
        if (s.esenti > 0)
            righe << QStringLiteral("Limite inferiore: con queste condizioni, nessun sistema che copra le stesse "
                                    "combinazioni%1 ha meno di %2 colonne")
                         .arg(fissi.isEmpty() ? QString() : conFissi, NumeroItaliano(s.limiteInferiore));
        else
            righe << QStringLiteral("Limite inferiore: nessun sistema con questa garanzia%1 ha meno di %2 colonne")
                         .arg(fissi.isEmpty() ? QString() : conFissi, NumeroItaliano(s.limiteInferiore));
        // Mentioned only when the bound without fixed numbers is below the columns actually used.
        if (!fissi.isEmpty() && s.limiteSenzaFissi > 0 && s.limiteSenzaFissi < s.colonne.size())
            righe << QStringLiteral("Senza numeri fissi la stessa garanzia sugli stessi %1 numeri può costare meno: "
                                    "il limite inferiore scende a %2 colonne")
                         .arg(p.numeri.size() + p.fissi.size())
                         .arg(NumeroItaliano(s.limiteSenzaFissi));
        // A greedy start cut short comes first, since then neither the known design nor the
        // optimisation applies. A cancel is reported before the deadline.
        QString ricerca =
            !s.greedyCompleto
                ? QStringLiteral("Ricerca: il tempo è finito durante la prima copertura; le combinazioni rimaste "
                                 "sono state coperte senza ottimizzare, %1 colonne")
                      .arg(NumeroItaliano(s.colonnePrimaDeiFiltri))
            : s.costruzioneNota
                ? QStringLiteral("Ricerca: %1 colonne dalla prima copertura, %2 dal sistema di Steiner S(3,6,22)")
                      .arg(NumeroItaliano(s.greedy), NumeroItaliano(s.colonnePrimaDeiFiltri))
                : QStringLiteral("Ricerca: %1 colonne dalla prima copertura, %2 dopo l'ottimizzazione")
                      .arg(NumeroItaliano(s.greedy), NumeroItaliano(s.colonnePrimaDeiFiltri));
        if (s.annullata)
            ricerca += QStringLiteral(" (annullata: resta il miglior sistema trovato)");
        else if (s.fermataPerTempo)
            ricerca += QStringLiteral(" (interrotta dal tempo massimo: con più tempo, o con il computer meno "
                                      "occupato, il sistema può cambiare)");
        righe << ricerca;
    }
    // The variant is shown only when it changes the result: in the reduced search, or for a
    // SuperStar drawn at random.
    if (p.tipo == Tipo::Ridotto || (p.superstar && p.numeriSuperstar.isEmpty()))
        righe << QStringLiteral("Variante: %1").arg(p.variante);
    righe << FraseProbabilita();
    return righe;
}

Tabella TabellaColonne(const Sistema &s)
{
    Tabella t;
    t.colonne.append({QStringLiteral("Colonna")});
    for (int i = 1; i <= 6; ++i)
        t.colonne.append({QStringLiteral("Numero %1").arg(i)});
    if (!s.superstar.isEmpty())
        t.colonne.append({QStringLiteral("SuperStar")});
    for (qsizetype i = 0; i < s.colonne.size(); ++i) {
        // Rows are numbered from 1, followed by the six numbers and, when SuperStar is on, the
        // column's SuperStar.
        QList<QVariant> riga{int(i + 1)};
        for (const qint32 n : s.colonne[i])
            riga.append(n);
        if (!s.superstar.isEmpty())
            riga.append(s.superstar[i]);
        t.righe.append(riga);
    }
    return t;
}

Tabella TabellaProbabilita(const Sistema &s)
{
    Tabella t;
    t.colonne = {{QStringLiteral("Categoria"), 0, QStringLiteral("La vincita migliore del sistema in un'estrazione")},
                 {QStringLiteral("Sistema"), 0, QStringLiteral("Probabilità che la vincita migliore del sistema in un'estrazione sia questa categoria")},
                 {QStringLiteral("Sistema, frequenza"), 0, QStringLiteral("La stessa probabilità come «una volta su N estrazioni»")},
                 {QStringLiteral("Colonne a caso"), 0, QStringLiteral("La stessa probabilità per altrettante colonne scelte a caso, ognuna con un suo SuperStar")},
                 {QStringLiteral("Colonne a caso, frequenza"), 0, QStringLiteral("La stessa come «una volta su N estrazioni»")},
                 {QStringLiteral("Colonne vincenti attese"), 0, QStringLiteral("Quante colonne vincono esattamente questa categoria in un'estrazione, in media: uguali per il sistema e per colonne a caso")}};
    for (const int i : {1, 3})
        t.colonne[i].forma = Colonna::Forma::Probabilita;
    for (const int i : {2, 4})
        t.colonne[i].forma = Colonna::Forma::UnoSu;
    t.colonne[5].forma = Colonna::Forma::Cifre;
    // One in 1/p draws. For example, p = 0.002 gives 500, and a probability of zero leaves the
    // cell empty.
    const auto unoSu = [](double p) { return p > 0 ? QVariant(1.0 / p) : QVariant(); };
    for (const QuotaVoce &q : s.probabilita.voci)
        t.righe.append({TestoRiga(q), q.sistema, unoSu(q.sistema), q.casuale, unoSu(q.casuale), q.colonneAttese});
    return t;
}

QString Testo(const Sistema &s)
{
    QString testo;
    for (const QString &riga : Riepilogo(s))
        testo += riga + u'\n';
    testo += QStringLiteral("\nColonne\n") + Esporta::Testo(TabellaColonne(s));
    testo += QStringLiteral("\nProbabilità per estrazione\n");
    // The table and its note appear only when the odds were computed. Otherwise the reason
    // replaces them.
    if (s.probabilita.calcolate)
        testo += Esporta::Testo(TabellaProbabilita(s)) + NotaProbabilita() + u'\n';
    else
        testo += TestoSenzaProbabilita(s) + u'\n';
    return testo;
}

QStringList RigheBiglietti(const Sistema &s, qint32 primo)
{
    QStringList righe;
    qint32 numero = primo;
    // One line per column, with draw numbers counting up from `primo`.
    for (qsizetype i = 0; i < s.colonne.size(); ++i) {
        const Sestina &c = s.colonne[i];
        QString riga = QStringLiteral("Estrazione %1: %2").arg(numero++).arg(Elenco(QList<qint32>(c.begin(), c.end())));
        if (!s.superstar.isEmpty())
            riga += QStringLiteral(" SS %1").arg(s.superstar[i]);
        righe.append(riga);
    }
    return righe;
}

} // namespace Sistemi
