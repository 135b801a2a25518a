// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// Subsets of up to 64 points as bit masks, and their ranks in colex order:
// the rank of {a0 < a1 < ... } is C(a0,1) + C(a1,2) + ..., a dense index.
namespace Sistemi::Combinatoria {

inline constexpr int MassimoN = 91;
inline constexpr int MassimoK = 8;

struct Binomiali
{
    std::array<std::array<quint64, MassimoK + 1>, MassimoN + 1> valori{};
    constexpr Binomiali()
    {
        for (int n = 0; n <= MassimoN; ++n) {
            valori[n][0] = 1;
            for (int k = 1; k <= MassimoK; ++k)
                valori[n][k] = n == 0 ? 0 : valori[n - 1][k - 1] + valori[n - 1][k];
        }
    }
};

inline constexpr Binomiali binomiali{};

// C(n, k) for 0 <= n <= 91, 0 <= k <= 8; zero outside.
constexpr quint64 C(int n, int k)
{
    if (n < 0 || k < 0 || k > n || n > MassimoN || k > MassimoK)
        return 0;
    return binomiali.valori[n][k];
}

// C(n, k) for any n up to 90 and k up to n, in double (for bounds and shares).
inline double Cd(int n, int k)
{
    if (k < 0 || k > n)
        return 0.0;
    double r = 1.0;
    for (int i = 1; i <= k; ++i)
        r = r * double(n - k + i) / double(i);
    return r;
}

inline quint64 Rango(quint64 insieme)
{
    quint64 rango = 0;
    int j = 1;
    while (insieme) {
        const int a = std::countr_zero(insieme);
        rango += binomiali.valori[a][j];
        ++j;
        insieme &= insieme - 1;
    }
    return rango;
}

// The next mask with the same number of bits (Gosper); past the last of n
// points it returns a mask with bit n set.
inline quint64 SuccessivoStessiBit(quint64 x)
{
    const quint64 c = x & (~x + 1);
    const quint64 r = x + c;
    return (((r ^ x) >> 2) / c) | r;
}

// The next choice of r = scelta's first r indices out of 0..n-1, rising, in
// lexicographic order; false after the last.
template<class Indici>
bool ProssimaScelta(Indici &scelta, int r, int n)
{
    int i = r - 1;
    while (i >= 0 && scelta[std::size_t(i)] == n - r + i)
        --i;
    if (i < 0)
        return false;
    ++scelta[std::size_t(i)];
    for (int h = i + 1; h < r; ++h)
        scelta[std::size_t(h)] = scelta[std::size_t(h - 1)] + 1;
    return true;
}

// A set of the numbers 0..n-1 that takes one in or out in constant time, its
// members listed in an order that depends only on the calls made: the last
// member takes the place of the one taken out.
template<class T>
class ElencoIndicizzato
{
public:
    void Svuota(std::size_t n)
    {
        m_posizione.assign(n, -1);
        m_elementi.clear();
    }
    void Metti(T x)
    {
        m_posizione[std::size_t(x)] = qint32(m_elementi.size());
        m_elementi.push_back(x);
    }
    void Togli(T x)
    {
        const qint32 i = m_posizione[std::size_t(x)];
        const T ultimo = m_elementi.back();
        m_elementi[std::size_t(i)] = ultimo;
        m_posizione[std::size_t(ultimo)] = i;
        m_elementi.pop_back();
        m_posizione[std::size_t(x)] = -1;
    }
    bool Contiene(T x) const { return m_posizione[std::size_t(x)] >= 0; }

    const std::vector<T> &Elementi() const { return m_elementi; }
    bool empty() const { return m_elementi.empty(); }
    std::size_t size() const { return m_elementi.size(); }
    T operator[](std::size_t i) const { return m_elementi[i]; }
    auto begin() const { return m_elementi.begin(); }
    auto end() const { return m_elementi.end(); }

private:
    std::vector<qint32> m_posizione; // in m_elementi, -1 when out
    std::vector<T> m_elementi;
};

// The lowest k bits.
constexpr quint64 BitBassi(int k)
{
    return k >= 64 ? ~quint64(0) : (quint64(1) << k) - 1;
}

// The position of the i-th set bit of x (from 0).
inline int PosizioneBit(quint64 x, int i)
{
    for (; i > 0; --i)
        x &= x - 1;
    return std::countr_zero(x);
}

// A small fast random source for the search, seeded with one number.
class Generatore
{
public:
    explicit Generatore(quint64 seme) : m_stato(seme) {}
    quint64 Prossimo()
    {
        quint64 z = (m_stato += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // 0..n-1
    quint32 Sotto(quint32 n) { return quint32((Prossimo() >> 32) * n >> 32); }
    double Reale() { return double(Prossimo() >> 11) * 0x1.0p-53; }

private:
    quint64 m_stato;
};

} // namespace Sistemi::Combinatoria
