// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

// The largest default that fits a 1366x768 screen with its title bar and panel.
inline constexpr QSize DimensioneMassimaFinestra{1340, 680};

// A window's size and place from one session to the next, kept in the
// settings under its objectName. The place is given up when no screen shows
// it any more (a screen unplugged, a desktop made smaller): the window then
// opens on the screen of the window it belongs to, within its free area.
// predefinita: the size of a first opening, clipped to DimensioneMassimaFinestra.
void RipristinaGeometria(QWidget &finestra, QSize predefinita);
void SalvaGeometria(const QWidget &finestra);

// The part of the screen's free area a window's inside may take: the frame
// the window manager adds around it is left out, as a guess until it is shown.
QRect AreaUtile(const QScreen &schermo);
// No larger than the free area of the window's screen (the screen of the
// window it belongs to, before it is shown), and wholly on it, moved as
// little as it takes.
void TieniSulloSchermo(QWidget &finestra);
