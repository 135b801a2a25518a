// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/chiquadro.h"
#include "analysis/probabilita.h"
#include "core/gioco.h"
#include "core/tabella.h"
#include "history/estrazione.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <span>

// The shape of a draw: what players look at in the six numbers besides the
// numbers themselves, each with its exact law under a fair draw.
enum class Forma {
    Somma,       // the sum of the six, 21 to 525
    Pari,        // how many are even, 0 to 6
    Bassi,       // how many are from 1 to 45, 0 to 6
    Consecutivi, // pairs of neighbours among the sorted six that differ by one, 0 to 5
    Decine,      // different decades touched (1-10, 11-20, … 81-90), 1 to 6
};
inline constexpr std::array<Forma, 5> TutteLeForme = {Forma::Somma, Forma::Pari, Forma::Bassi, Forma::Consecutivi,
                                                       Forma::Decine};

// "somma", "pari", …: the command line's and the exports' name.
QString ChiaveForma(Forma forma);
// "Somma dei sei", "Numeri pari", …: the window's.
QString NomeForma(Forma forma);
// What a value of the shape counts, in one sentence.
QString SpiegazioneForma(Forma forma);

// The five values of six numbers, in the order of TutteLeForme; none when a
// number is outside 1..90 or repeated.
std::optional<std::array<int, TutteLeForme.size()>> ValoriForme(const std::array<qint32, NumeriPerGiocata> &numeri);

// The exact law of a shape when `estratti` distinct numbers are drawn from
// 1..`numeri`: how many of the C(numeri, estratti) draws give each value.
// The low numbers are the first half, the decades run by ten from 1.
struct LeggeForma
{
    Forma forma = Forma::Somma;
    int minimo = 0;                // the smallest value and the largest
    int massimo = 0;
    QList<qint64> combinazioni;    // [v − minimo]: draws whose value is v
    qint64 totale = 0;             // C(numeri, estratti)

    qint64 Combinazioni(int valore) const;
    double Probabilita(int valore) const;
    // From da to a, both included; the count summed first, then divided once.
    double ProbabilitaTra(int da, int a) const;
};
LeggeForma CalcolaLegge(Forma forma, int numeri, int estratti);
// The game's law (six of 90), computed once.
const LeggeForma &Legge(Forma forma);

// One value of a shape over a period.
struct RigaForma
{
    int valore = 0;
    qint64 estrazioni = 0;        // observed
    double probabilita = 0;       // exact, per draw
    double attese = 0;            // draws × probabilita
    Probabilita::Banda banda;     // holds at least 95% of a fair draw's counts

    bool FuoriBanda() const { return estrazioni < banda.minimo || estrazioni > banda.massimo; }
};

struct FormaOsservata
{
    Forma forma = Forma::Somma;
    QList<RigaForma> righe;       // every value with a chance or an observed draw, rising
    QList<ClasseChiQuadro> classi;
    ChiQuadroClassi test;
    QString frase;                // the test's reading, in plain Italian
};

struct FormeOsservate
{
    qsizetype estrazioni = 0;     // draws counted
    qsizetype scartate = 0;       // draws with a number outside 1..90 or repeated: no shape
    std::array<FormaOsservata, TutteLeForme.size()> forme{};

    const FormaOsservata &Di(Forma forma) const { return forme[static_cast<size_t>(forma)]; }
};

// Over the draws given.
FormeOsservate CalcolaForme(std::span<const TEstrazione> estrazioni);

// The sentence above the tables; the bands named when they are shown.
QString RiepilogoForme(const FormeOsservate &forme, bool conBande = true);
// The note on draws left out, empty for none.
QString TestoScartate(qsizetype scartate);
// The test of one shape as the window shows it: "χ² = 12,3 con 9 gradi di
// libertà (11 classi), p = 0,197", or why there is none.
QString TestoChiQuadro(const FormaOsservata &forma);

// One row per value of one shape, for the window.
enum ColonnaForma { ColFormaValore, ColFormaEstrazioni, ColFormaAttese, ColFormaProbabilita, ColFormaBandaMinimo,
                    ColFormaBandaMassimo, ColFormaFuoriBanda, ColonneForma };
Tabella TabellaForma(const FormaOsservata &forma);
// One row per shape and value: the shape's name, then as TabellaForma;
// without bands, only the name, value, draws, expected and chance.
Tabella TabellaForme(const FormeOsservate &forme, bool conBande = true);

// A range of a shape in words with its exact chance: "la somma tra 230 e
// 320 esce nel 53,7% delle estrazioni".
QString FraseIntervallo(Forma forma, int da, int a);
// A chance as that sentence writes it: one decimal ("71,2%"), more only
// where one would read as 0 or 100.
QString PercentualeBreve(double probabilita);
