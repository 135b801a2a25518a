// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/tabelle.h"

#include "core/controlli.h"

#include <algorithm>

// Counts each number's appearances over the window while filling the per-position rows, then
// splits 1..NumeroMassimo by those counts into the drawn and the never drawn.
TabelleGeneratore CalcolaTabelleRecenti(std::span<const TEstrazione> estrazioni, FuoriIntervallo fuori)
{
    TabelleGeneratore t;
    std::array<qint32, CelleNumeri> frequenze{};
    // With 12 draws all 12 are read; with 500, only the last 30.
    const size_t quante = std::min(size_t(FinestraRecente), estrazioni.size());
    for (const TEstrazione &estrazione : estrazioni.last(quante)) {
        for (int p = 1; p <= NumeriPerGiocata; ++p) {
            const qint32 n = estrazione.Numeri[p - 1];
            if (fuori == FuoriIntervallo::Ignora && (n < 1 || n > NumeroMassimo))
                continue;
            Controllo::Incrementa(frequenze[Controllo::Numero(n)]);
            // A row holds at most NumeroMassimo entries; a window of 30 draws never fills it.
            if (t.ContatoriPosizione[p] < NumeroMassimo)
                t.NumeriPerPosizione[p][Controllo::Incrementa(t.ContatoriPosizione[p])] = n;
        }
    }
    // Pre-incrementing leaves index 0 unused, so the index ends as the count.
    for (int n = 1; n <= NumeroMassimo; ++n)
        if (frequenze[n] > 0)
            t.Frequenti[++t.FrequenteIndex] = n;
    // Each number lands in exactly one of the two tables, so FrequenteIndex plus RitardatarioIndex
    // ends at NumeroMassimo.
    for (int n = 1; n <= NumeroMassimo; ++n)
        if (frequenze[n] == 0)
            t.Ritardatari[++t.RitardatarioIndex] = n;
    return t;
}
