// SPDX-License-Identifier: GPL-3.0-or-later
#include "sistemi/garanzia.h"

#include "sistemi/combinatoria.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <vector>

namespace Sistemi {

using namespace Combinatoria;

// Works in three passes over the positions 0..v-1 of the sorted numbers. First it marks the colex
// rank of every t-subset that lies inside a column. Then it lists, once, the ways to pick t
// positions within an m-subset. Last it walks every m-subset in colex order and looks up its
// t-subsets until one of them is marked.
ProvaGaranzia VerificaGaranzia(const QList<Sestina> &colonne, const QList<qint32> &numeri, int t, int m,
                               const Rilevante &rilevante, const Arresto &arresto)
{
    ProvaGaranzia prova;
    prova.garantiti = t;
    prova.su = m;
    QList<qint32> ordinati = numeri;
    std::sort(ordinati.begin(), ordinati.end());
    const int v = int(ordinati.size());
    // Outside these limits the check is not run and eseguita stays false. v <= 63 keeps every
    // mask, and the shift 1 << v, within 64 bits; the cap on C(v, m) bounds the time.
    if (v > 63 || t < 1 || t > m || m > v || qint64(C(v, m)) > MassimoCasiProva)
        return prova;
    prova.eseguita = true;

    // Maps a number 1..90 to its position among the sorted numbers, or -1 when the number is not
    // in the system, so column values outside the system are dropped.
    std::array<int, 91> indice{};
    indice.fill(-1);
    for (int i = 0; i < v; ++i)
        indice[std::size_t(ordinati[i])] = i;

    // Which t-subsets of the numbers lie inside some column.
    std::vector<quint64> coperti((C(v, t) + 63) / 64, 0);
    for (const Sestina &colonna : colonne) {
        // All six sorted, the numbers outside the system last: a sort of a
        // fixed length the compiler can see is within the array.
        std::array<int, 6> punti;
        punti.fill(std::numeric_limits<int>::max());
        int n = 0;
        for (const qint32 x : colonna)
            if (x >= 1 && x <= 90 && indice[std::size_t(x)] >= 0)
                punti[std::size_t(n++)] = indice[std::size_t(x)];
        std::sort(punti.begin(), punti.end());
        // Each choice of t bits among the first n sorted positions; the positions outside the
        // system are left out because they sort last, and a column with n < t contributes nothing.
        // E.g. t = 2, n = 3 gives 011, 101, 110, and then 1001 ends the loop.
        for (quint64 scelta = BitBassi(t); n >= t && !(scelta >> n); scelta = SuccessivoStessiBit(scelta)) {
            quint64 insieme = 0;
            for (quint64 s = scelta; s; s &= s - 1)
                insieme |= quint64(1) << punti[std::countr_zero(s)];
            // The colex rank is dense in 0..C(v,t)-1, so it indexes the bitset directly.
            const quint64 r = Rango(insieme);
            coperti[r / 64] |= quint64(1) << (r % 64);
        }
    }

    // The positions of the t-subsets of an m-subset, computed once.
    std::vector<std::array<int, 6>> scelte;
    // For t = 2, m = 3 the choices are positions {0,1}, {0,2} and {1,2}, and every m-subset reuses
    // them.
    for (quint64 scelta = BitBassi(t); !(scelta >> m); scelta = SuccessivoStessiBit(scelta)) {
        std::array<int, 6> posizioni{};
        int j = 0;
        for (quint64 s = scelta; s; s &= s - 1)
            posizioni[std::size_t(j++)] = std::countr_zero(s);
        scelte.push_back(posizioni);
    }

    bool trovataMancante = false;
    // With conditions given, the state starts as holding, and each unmet m-subset that is asked
    // about can change it.
    if (rilevante)
        prova.condizionata = ProvaGaranzia::Condizionata::Verificata;
    quint32 contati = 0;
    for (quint64 insieme = BitBassi(m); !(insieme >> v); insieme = SuccessivoStessiBit(insieme)) {
        // The deadline is checked once every 65536 m-subsets, which keeps its cost out of the
        // inner loop; a check cut short is marked as not run.
        if ((++contati & 0xffff) == 0 && arresto.Scaduta()) {
            prova.interrotta = true;
            prova.eseguita = false;
            return prova;
        }
        int punti[6];
        int n = 0;
        for (quint64 s = insieme; s; s &= s - 1)
            punti[n++] = std::countr_zero(s);
        bool soddisfatto = false;
        for (const auto &posizioni : scelte) {
            quint64 r = 0;
            for (int j = 0; j < t; ++j)
                r += binomiali.valori[punti[posizioni[std::size_t(j)]]][j + 1];
            if (coperti[r / 64] >> (r % 64) & 1) {
                soddisfatto = true;
                break;
            }
        }
        ++prova.casi;
        if (soddisfatto) {
            ++prova.soddisfatti;
            continue;
        }
        // Questions go on only while the state is Verificata or Indecisa. Once it is
        // NonVerificata, and the first unmet m-subset has been recorded, later unmet ones need no
        // work.
        const bool chiedi = prova.condizionata == ProvaGaranzia::Condizionata::Verificata
                            || prova.condizionata == ProvaGaranzia::Condizionata::Indecisa;
        if (trovataMancante && !chiedi)
            continue;
        QList<qint32> sottoinsieme;
        for (int j = 0; j < n; ++j)
            sottoinsieme.append(ordinati[punti[j]]);
        if (!trovataMancante) {
            trovataMancante = true;
            prova.mancante = sottoinsieme;
        }
        if (chiedi) {
            const std::optional<bool> puo = rilevante(sottoinsieme);
            // An undecided answer sets Indecisa, which keeps asking, so a later yes can still turn
            // it into NonVerificata; a no leaves the state as it is.
            if (!puo) {
                prova.condizionata = ProvaGaranzia::Condizionata::Indecisa;
            } else if (*puo) {
                prova.condizionata = ProvaGaranzia::Condizionata::NonVerificata;
                prova.mancanteCondizionata = sottoinsieme;
            }
        }
    }
    // When every m-subset is met the conditions were never needed, so the state goes back to
    // NonChiesta even when `rilevante` was given.
    if (prova.soddisfatti == prova.casi)
        prova.condizionata = ProvaGaranzia::Condizionata::NonChiesta;
    return prova;
}

} // namespace Sistemi
