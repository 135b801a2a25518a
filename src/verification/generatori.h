// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "verification/backtest.h"

#include <memory>
#include <optional>
#include <vector>

// The program's own generators as the backtest sees them: the six strategies
// of "Simula", the combined generator of "IRRAZIONALE" and the play of
// "Genera Numeri". Each draws from a random source of its own, seeded from
// `seme`, so a run never moves the window's shared source and the same seed
// gives the same plays.
std::vector<std::unique_ptr<GeneratoreBacktest>> GeneratoriProgramma(quint32 seme);

// The backtest of the program's own generators, seeded from `seme`.
EsitoBacktest EseguiBacktestProgramma(const TEstrazioni &storico, quint32 seme, const OpzioniBacktest &opzioni);

// The seed of a run: the one given (GRANSORTE_SEED) or one from the clock.
quint32 SemeVerifica(std::optional<quint32> impostato);
