// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/strumenti/verificacomune.h"

#include "app/dialoghi/dialoghi.h"
#include "core/salvafile.h"

#include <QByteArray>
#include <QString>

bool ScriviCsvVerifica(const QByteArray &csv, const QString &percorso, Dialoghi *dialoghi)
{
    // On failure the message of SostituisciFile is shown to the user, and the caller only gets
    // false.
    if (const Esito<void> scritto = SostituisciFile(percorso, csv); !scritto) {
        dialoghi->Messaggio(QStringLiteral("Impossibile salvare il file %1: %2").arg(percorso, scritto.Messaggio()));
        return false;
    }
    return true;
}
