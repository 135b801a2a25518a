// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

class QWidget;

// The largest default that fits a 1366x768 screen with its title bar and panel.
inline constexpr QSize DimensioneMassimaFinestra{1340, 680};

// A window's size and place from one session to the next, kept in the
// settings under its objectName.
// predefinita: the size of a first opening, clipped to DimensioneMassimaFinestra.
void RipristinaGeometria(QWidget &finestra, QSize predefinita);
void SalvaGeometria(const QWidget &finestra);
