// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/eco.h"

namespace Statistiche {

QString TestoEco(const QStringList &righe)
{
    const QString fineRiga = QStringLiteral("\r\n");
    // Summed first so the reserve below allocates once: lines "ab" and "c" need 2 + 2 + 1 + 2 = 7
    // characters, appended without growing the string.
    qsizetype lunghezza = 0;
    for (const QString &riga : righe)
        lunghezza += riga.size() + fineRiga.size();
    QString testo;
    testo.reserve(lunghezza);
    for (const QString &riga : righe) {
        testo += riga;
        testo += fineRiga;
    }
    return testo;
}

} // namespace Statistiche
