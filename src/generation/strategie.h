// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generation/casuale.h"
#include "generation/tabelle.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The six strategies, in the order of the strategy list. Each is also a
// source of the combined generator: Casuali is its uniform 1..90.
enum class Strategia { Frequenti, Casuali, Ritardatari, PerPosizione, PariDispari, Irrazionale };

// The six entries of the strategy list, in their order.
QStringList ElencoStrategie();

// The strategy at a place of the strategy list; none outside 0..5.
std::optional<Strategia> StrategiaAlPosto(qint32 posto);

// The strategies whose name stands among the lines, letter case ignored.
QList<Strategia> StrategieInElenco(const QStringList &righe);

// The description shown on a click of the list.
QString DescrizioneStrategia(Strategia strategia);

// The description that "Simula" writes: the same but for the even/odd
// strategy, with a single full stop; none for the irrational one, whose
// label "Simula" leaves alone.
std::optional<QString> DescrizioneSimula(Strategia strategia);

// One candidate for the next place of a play that already holds giaScelti
// numbers; the simulator and the combined generator draw through it alone.
qint32 Candidato(const TabelleGeneratore &t, Strategia strategia, qsizetype giaScelti,
                 TCasuale &casuale = CasualeCondiviso());

// Whether the strategy's pool for the next place is empty; the pools of
// the formulas and of uniform never are.
bool PoolVuoto(const TabelleGeneratore &t, Strategia strategia, qsizetype giaScelti);

// The combined generator's log line of a candidate ("%1" the number); empty
// for the irrational source, which logs nothing.
QString RigaScelto(Strategia strategia);

// Its line when the strategy's pool was empty and uniform drew instead.
QString RigaCasuale(Strategia strategia);
