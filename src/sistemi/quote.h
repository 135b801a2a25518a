// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sistemi/garanzia.h"

#include <QList>
#include <QString>

#include <atomic>
#include <optional>

// The exact odds of a system per draw, beside those of as many columns
// chosen at random. A draw is six numbers out of 90, the Jolly one of the
// other 84, the SuperStar one of 90 drawn apart.
namespace Sistemi {

enum class Voce { Punti2, Punti3, Punti4, Punti5, Punti5Piu1, Punti6, Superstar, AlmenoUna };
inline constexpr int NumeroVoci = 8;

// "punti 2" … "punti 6", "punti 5+1", "SuperStar", "almeno una vincita".
QString TestoVoce(Voce voce);

struct QuotaVoce
{
    Voce voce = Voce::Punti2;
    double sistema = 0.0;       // P(at least one column wins it), per draw
    double casuale = 0.0;       // the same for as many random columns, each drawn apart
    double colonneAttese = 0.0; // columns winning it per draw, on average: the same for both
};

struct Probabilita
{
    bool calcolate = false;   // false when the system is too large to enumerate
    qint64 colonne = 0;
    bool superstar = false;
    QList<QuotaVoce> voci;    // in the order of Voce; SuperStar only when played
};

// The chance that one column wins each category (the SuperStar excluded):
// hypergeometric over how many of the six drawn numbers fall in it.
double ProbabilitaColonna(Voce voce);

// Enumerates every subset S of the columns' numbers (at most 63) with up to
// six elements, weighted by the chance that the six drawn numbers meet them
// exactly in S; for the fives, the Jolly is one of the 84 numbers not drawn.
Probabilita ProbabilitaColonne(const QList<Sestina> &colonne, bool superstar,
                               const std::atomic<bool> *annulla = nullptr);

// The same in closed form for an integral system of every choice of 6 - fissi
// numbers out of `liberi`, with `fissi` numbers in every column.
Probabilita ProbabilitaIntegrale(int fissi, int liberi, bool superstar);

// One sentence on what the figures mean.
QString FraseProbabilita();

} // namespace Sistemi
