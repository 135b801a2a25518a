#pragma once

#include "generation/tabelle.h"

#include <QString>
#include <QStringList>

#include <optional>

// The strategies of the simulator, numbered by their place in the list.
namespace Strategia {
inline constexpr qint32 Frequenti = 0;
inline constexpr qint32 Casuali = 1;
inline constexpr qint32 Ritardatari = 2;
inline constexpr qint32 PerPosizione = 3;
inline constexpr qint32 PariDispari = 4;
inline constexpr qint32 Irrazionale = 5;
} // namespace Strategia

// The six entries of the strategy list, in their order.
QStringList ElencoStrategie();

// The description shown on a click of the list; empty outside 0..5.
QString DescrizioneStrategia(qint32 strategia);

// The description that "Simula" writes: the same but for the even/odd
// strategy, with a single full stop; none for the irrational one, whose
// label "Simula" leaves alone.
std::optional<QString> DescrizioneSimula(qint32 strategia);

// The pool a strategy draws from; uniform outside 0..5.
Fonte FonteStrategia(qint32 strategia);

// The entry of the strategy list that stands for a source; empty for uniform.
QString NomeFonte(Fonte fonte);
