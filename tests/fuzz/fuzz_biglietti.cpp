// SPDX-License-Identifier: GPL-3.0-or-later
// The ticket file reader on any bytes: one line per line of the file, each
// line's bytes unchanged.
#include "verifica.h"

#include "generation/filebiglietti.h"
#include "core/testo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    const QByteArrayView byte = Byte(dati, dimensione);
    const QStringList righe = LeggiBigliettiDaByte(byte);

    QByteArray atteso = byte.toByteArray();
    atteso.replace("\r\n", "\n");
    atteso.replace('\r', '\n');
    if (!atteso.isEmpty() && !atteso.endsWith('\n'))
        atteso.append('\n');

    QByteArray letto;
    for (const QString &riga : righe) {
        VERIFICA(!riga.contains(u'\r') && !riga.contains(u'\n'), riga);
        letto += CodificaAnsi(riga) + '\n';
    }
    VERIFICA(letto == atteso, QStringLiteral("%1 righe").arg(righe.size()));
    return 0;
}
