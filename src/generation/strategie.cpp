#include "generation/strategie.h"

#include <iterator>

namespace {

// One row per strategy, at its place in the list.
struct RigaStrategia
{
    Fonte fonte;
    const char16_t *nome;
    const char16_t *descrizione;
};

constexpr RigaStrategia Strategie[] = {
    {Fonte::Frequenti, u"Numeri più frequenti",
     u"Strategia: Numeri più frequenti - Considera i numeri che sono stati estratti più spesso."},
    {Fonte::Uniforme, u"Numeri casuali",
     u"Strategia: Numeri casuali - I numeri vengono scelti in modo casuale."},
    {Fonte::Ritardatari, u"Numeri ritardatari",
     u"Strategia: Numeri ritardatari - I numeri che non sono stati estratti da più tempo sono preferiti."},
    {Fonte::Posizione, u"Numeri per posizione",
     u"Strategia: Numeri per posizione - I numeri vengono scelti per posizione basandosi sulle ultime estrazioni."},
    {Fonte::PariDispari, u"Equilibrio Pari/Dispari",
     u"Strategia: Equilibrio Pari/Dispari - Genera 3 numeri pari e 3 dispari.."},
    {Fonte::Irrazionale, u"Numeri irrazionale",
     u"Strategia: Generazione irrazionale - I numeri vengono generati in modo imprevedibile, senza seguire alcuna logica probabilistica."},
};

const RigaStrategia *Riga(qint32 strategia)
{
    return strategia >= 0 && strategia < qint32(std::size(Strategie)) ? &Strategie[strategia] : nullptr;
}

} // namespace

QStringList ElencoStrategie()
{
    QStringList elenco;
    for (const RigaStrategia &riga : Strategie)
        elenco.append(QString::fromUtf16(riga.nome));
    return elenco;
}

QString DescrizioneStrategia(qint32 strategia)
{
    const RigaStrategia *riga = Riga(strategia);
    return riga ? QString::fromUtf16(riga->descrizione) : QString();
}

std::optional<QString> DescrizioneSimula(qint32 strategia)
{
    if (strategia == Strategia::PariDispari)
        return QStringLiteral("Strategia: Equilibrio Pari/Dispari - Genera 3 numeri pari e 3 dispari.");
    if (strategia == Strategia::Irrazionale)
        return std::nullopt;
    return DescrizioneStrategia(strategia);
}

Fonte FonteStrategia(qint32 strategia)
{
    const RigaStrategia *riga = Riga(strategia);
    return riga ? riga->fonte : Fonte::Uniforme;
}

QString NomeFonte(Fonte fonte)
{
    // Uniform is no entry of its own for the combined generator.
    if (fonte == Fonte::Uniforme)
        return QString();
    for (const RigaStrategia &riga : Strategie)
        if (riga.fonte == fonte)
            return QString::fromUtf16(riga.nome);
    return QString();
}
