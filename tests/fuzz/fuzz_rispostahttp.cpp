// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of an HTTP reply off the wire, on any bytes cut into any pieces.
#include "verifica.h"

#include "ai/rispostahttp.h"

namespace {

// Small limits, so that short inputs reach them.
constexpr qsizetype Testa = 512;
constexpr qsizetype Corpo = 256;

struct Esito
{
    LettoreRispostaHttp::Stato stato;
    int codice;
    QByteArray corpo;
    QString errore;
};

Esito Leggi(QByteArrayView grezza, qsizetype pezzo, bool chiusa)
{
    LettoreRispostaHttp lettore(Testa, Corpo);
    for (qsizetype i = 0; i < grezza.size(); i += pezzo)
        lettore.Aggiungi(grezza.sliced(i, std::min(pezzo, grezza.size() - i)));
    if (chiusa)
        lettore.Chiusura();
    return {lettore.stato(), lettore.Codice(), lettore.Corpo(), lettore.Errore()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    if (dimensione == 0)
        return 0;
    // The first byte: the size of the pieces (bits 0-6) and whether the
    // connection closes at the end (bit 7).
    const qsizetype pezzo = (dati[0] & 0x7F) + 1;
    const bool chiusa = dati[0] & 0x80;
    const QByteArrayView grezza = Byte(dati + 1, dimensione - 1);

    const Esito intero = Leggi(grezza, grezza.size() + 1, chiusa);
    const Esito aPezzi = Leggi(grezza, pezzo, chiusa);

    // Never more than the limit held; an error always says why, a success never.
    VERIFICA(intero.corpo.size() <= Corpo, QString::number(intero.corpo.size()));
    VERIFICA((intero.stato == LettoreRispostaHttp::Stato::Errore) == !intero.errore.isEmpty(), intero.errore);
    // After a close nothing is left waiting.
    if (chiusa)
        VERIFICA(intero.stato == LettoreRispostaHttp::Stato::Finita
                     || intero.stato == LettoreRispostaHttp::Stato::Errore,
                 intero.errore);
    // How the bytes were cut never changes what was read.
    VERIFICA(intero.stato == aPezzi.stato && intero.codice == aPezzi.codice && intero.corpo == aPezzi.corpo
                 && intero.errore == aPezzi.errore,
             intero.errore + QStringLiteral(" / ") + aPezzi.errore);
    return 0;
}
