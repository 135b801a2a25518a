// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/categoria.h"
#include "sistemi/arresto.h"
#include "sistemi/garanzia.h"

#include <QList>
#include <QString>

#include <array>

// The exact odds of a system per draw, beside those of as many columns
// chosen at random. A draw is six numbers out of 90, the Jolly one of the
// other 84, the SuperStar one of 90 drawn apart.
namespace Sistemi {

// One row of the odds: a category a draw can give the system as its best
// win. The categories rank "punti 2" < "punti 2 e SuperStar" < "punti 3" <
// … < "punti 6 e SuperStar"; the SuperStar with fewer than two numbers
// ("solo SuperStar", Categoria::Superstar) ranks below "punti 2".
struct QuotaVoce
{
    Categoria categoria = Categoria::Punti2; // the numbers matched; AlmenoUna: any win
    bool conSuperstar = false;  // and the SuperStar of the same column
    double sistema = 0.0;       // P(the system's best win in a draw is this category)
    double casuale = 0.0;       // the same for as many random columns, each with a SuperStar of its own
    double colonneAttese = 0.0; // columns winning exactly this category per draw, on average: the same for both
};

// "punti 3", "punti 3 e SuperStar", "solo SuperStar", "almeno una vincita".
QString TestoRiga(const QuotaVoce &quota);

struct Probabilita
{
    bool calcolate = false;   // false when the system is too large to enumerate, or the work was stopped
    qint64 colonne = 0;
    int superstarDiversi = 0; // distinct SuperStar numbers played; 0: none
    // Without the SuperStar: "punti 2" … "punti 6", "almeno una vincita";
    // with it, after "punti 6": "solo SuperStar", "punti 2 e SuperStar" …
    // "punti 6 e SuperStar", then "almeno una vincita". The rows but the
    // last add up to the last.
    QList<QuotaVoce> voci;
    // The chance that at least one column wins each category of the numbers
    // (index Categoria; AlmenoUna: any of them), the SuperStar aside: rows that
    // overlap, kept for what they tell of the columns one by one.
    std::array<double, NumeroCategorie> qualcheColonna{};
};

// The chance that one column wins each category of the numbers (the
// SuperStar excluded): hypergeometric over how many of the six drawn
// numbers fall in it.
double ProbabilitaColonna(Categoria voce);

// The most distinct SuperStar numbers whose odds are enumerated.
inline constexpr int MassimoSuperstarDiversi = 64;

// Enumerates every subset S of the columns' numbers (at most 63) with up to
// six elements, weighted by the chance that the six drawn numbers meet them
// exactly in S; for the fives, the Jolly is one of the 84 numbers not drawn.
// `superstar`: empty when not played, else the SuperStar of each column.
Probabilita ProbabilitaColonne(const QList<Sestina> &colonne, const QList<qint32> &superstar,
                               const Arresto &arresto = {});

// The same in closed form for an integral system of every choice of 6 - fissi
// numbers out of `liberi`, with `fissi` numbers in every column, and one
// SuperStar on every column when played.
Probabilita ProbabilitaIntegrale(int fissi, int liberi, bool superstar);

// One sentence on what the figures mean for the money played.
QString FraseProbabilita();
// What each column of the odds' table says.
QString NotaProbabilita();

} // namespace Sistemi
