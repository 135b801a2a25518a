#pragma once

#include <QtGlobal>

#include <array>

// The window's source tables of the combined generator, indexed from 1 as
// the numbers and positions they stand for (index 0 is unused).
struct TabelleGeneratore
{
    std::array<qint32, 91> Frequenti{};
    qint32 FrequenteIndex = 0;
    std::array<qint32, 91> Ritardatari{};
    qint32 RitardatarioIndex = 0;
    std::array<std::array<qint32, 91>, 7> NumeriPerPosizione{};
    std::array<qint32, 7> ContatoriPosizione{};
};
