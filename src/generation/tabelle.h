// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/gioco.h"
#include "history/estrazione.h"

#include <QtGlobal>

#include <array>
#include <span>

// The window's source tables of the combined generator, indexed from 1 as
// the numbers and positions they stand for (index 0 is unused).
struct TabelleGeneratore
{
    std::array<qint32, CelleNumeri> Frequenti{};
    qint32 FrequenteIndex = 0;
    std::array<qint32, CelleNumeri> Ritardatari{};
    qint32 RitardatarioIndex = 0;
    std::array<std::array<qint32, CelleNumeri>, CellePosizioni> NumeriPerPosizione{};
    std::array<qint32, CellePosizioni> ContatoriPosizione{};
};

// How many of the latest draws the generators look at.
inline constexpr qsizetype FinestraRecente = 30;

// What to do with a main number outside 1..90 in the recent draws.
enum class FuoriIntervallo {
    Solleva, // the range error, as a run of the simulator raises it
    Ignora   // left out, so a bad line cannot stop start-up
};

// The tables of the last FinestraRecente draws (all of them when fewer), in
// history order: the numbers drawn at least once and those never drawn, both
// ascending, and by position the numbers in draw order with repeats.
TabelleGeneratore CalcolaTabelleRecenti(std::span<const TEstrazione> estrazioni,
                                        FuoriIntervallo fuori = FuoriIntervallo::Solleva);
inline TabelleGeneratore CalcolaTabelle(const TEstrazioni &estrazioni,
                                        FuoriIntervallo fuori = FuoriIntervallo::Solleva)
{
    return CalcolaTabelleRecenti(std::span(estrazioni.constData(), size_t(estrazioni.size())), fuori);
}
