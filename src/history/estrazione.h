// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/gioco.h"

#include <QDate>
#include <QList>

#include <array>

// One draw of the history, as the history file gives it.
struct TEstrazione
{
    QDate Data;
    std::array<qint32, NumeriPerGiocata> Numeri{}; // file order, never sorted
    qint32 Jolly = 0;
    qint32 Superstar = 0;
    qint32 Concorso = 0;

    friend bool operator==(const TEstrazione &, const TEstrazione &) = default;
};

using TEstrazioni = QList<TEstrazione>;
