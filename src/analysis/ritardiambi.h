// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/gioco.h"
#include "core/tabella.h"
#include "history/estrazione.h"

#include <QString>

#include <span>
#include <vector>

// The pairs of the six numbers ("ambi"): C(90,2) = 4,005 of them, 15 in
// every draw, so each is drawn with p = 15/4005 = 1/267.
inline constexpr int AmbiPossibili = NumeroMassimo * (NumeroMassimo - 1) / 2;
inline constexpr int AmbiPerEstrazione = NumeriPerGiocata * (NumeriPerGiocata - 1) / 2;
inline constexpr double ProbabilitaAmbo = double(AmbiPerEstrazione) / AmbiPossibili;

struct RitardoAmbo
{
    qint32 primo = 0;            // the smaller number
    qint32 secondo = 0;
    qint32 frequenza = 0;        // draws that hold both
    qint32 ritardoAttuale = 0;   // draws since the last that held both; all of them if none
    qint32 ritardoMassimo = 0;   // longest run of draws without the pair, as for a number
    double rapporto = 0;         // ritardoAttuale / ritardoMassimo; NaN when both are 0
};

struct RitardiAmbi
{
    qsizetype estrazioni = 0;
    double frequenzaAttesa = 0;  // estrazioni / 267
    qint64 ignorati = 0;         // numbers outside 1..90, left out with their pairs
    std::vector<RitardoAmbo> ambi; // all 4,005: (1, 2), (1, 3), … (89, 90)
    // The most delayed pair now, and what chance gives for it.
    qint32 ritardoPiuLungo = 0;
    double ritardoPiuLungoAtteso = 0;
    double probabilitaPiuLungo = 1; // that chance alone makes it at least as long
};

// Over the draws given, in that order. A number repeated in a draw gives its
// pairs once.
RitardiAmbi CalcolaRitardiAmbi(std::span<const TEstrazione> estrazioni);

// Under chance, over `estrazioni` draws: the expected current delay of the
// most delayed of the 4,005 pairs, and the chance that it is at least
// `ritardo`. The most delayed pair is late by d or more when some pair is
// missing from the last d draws; the number missing has mean
// 4005·(266/267)^d and is taken as Poisson, so that chance is
// 1 − exp(−4005·(266/267)^d) (checked against a simulation in the tests).
double RitardoPiuLungoAtteso(qsizetype estrazioni);
double ProbabilitaRitardoPiuLungo(qsizetype estrazioni, qint32 ritardo);

enum ColonnaAmbi { ColAmboPrimo, ColAmboSecondo, ColAmboFrequenza, ColAmboAttese, ColAmboRitardoAttuale,
                   ColAmboRitardoMassimo, ColAmboRapporto, ColonneAmbi };
Tabella TabellaRitardiAmbi(const RitardiAmbi &ambi);

// The figures above the table: draws, chance and expected frequency, the
// most delayed pair against chance, what the longest delay is.
QString RiepilogoRitardiAmbi(const RitardiAmbi &ambi);
// Draws are independent: a late pair is no likelier to come.
QString TestoIndipendenzaAmbi();
