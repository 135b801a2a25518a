#include "generation/tabelle.h"

#include "core/controlli.h"

#include <algorithm>

TabelleGeneratore CalcolaTabelle(const TEstrazioni &estrazioni, FuoriIntervallo fuori)
{
    TabelleGeneratore t;
    std::array<qint32, CelleNumeri> frequenze{};
    const qsizetype quante = std::min(FinestraRecente, estrazioni.size());
    for (qsizetype i = estrazioni.size() - quante; i < estrazioni.size(); ++i) {
        const TEstrazione &estrazione = estrazioni.at(i);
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
    for (int n = 1; n <= NumeroMassimo; ++n)
        if (frequenze[n] > 0)
            t.Frequenti[++t.FrequenteIndex] = n;
    for (int n = 1; n <= NumeroMassimo; ++n)
        if (frequenze[n] == 0)
            t.Ritardatari[++t.RitardatarioIndex] = n;
    return t;
}
