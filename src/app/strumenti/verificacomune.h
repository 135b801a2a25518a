// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Dialoghi;
class QByteArray;
class QString;

// The CSV of a "Verifica" window written to percorso whole or not at all;
// false when it failed, which is told through the dialogs.
bool ScriviCsvVerifica(const QByteArray &csv, const QString &percorso, Dialoghi *dialoghi);
