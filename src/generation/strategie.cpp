// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strategie.h"

#include "generation/casuale.h"

#include <iterator>

namespace {

// Picks an entry of the 1-based pool Frequenti, which holds FrequenteIndex numbers; the +1 shifts
// the draw onto that indexing. Nothing here checks for an empty pool: FrequentiVuoti reports that
// case.
qint32 DaFrequenti(const TabelleGeneratore &t, qsizetype, TCasuale &casuale)
{
    return t.Frequenti[casuale.Random(t.FrequenteIndex) + 1];
}

// Same draw over Ritardatari and its count RitardatarioIndex.
qint32 DaRitardatari(const TabelleGeneratore &t, qsizetype, TCasuale &casuale)
{
    return t.Ritardatari[casuale.Random(t.RitardatarioIndex) + 1];
}

qint32 DaPosizione(const TabelleGeneratore &t, qsizetype giaScelti, TCasuale &casuale)
{
    // The place is derived from how many numbers are already chosen, so calls must fill positions
    // in order: with none chosen it reads row 1, with five chosen row 6.
    const qsizetype p = giaScelti + 1;
    return t.NumeriPerPosizione[p][casuale.Random(t.ContatoriPosizione[p]) + 1];
}

qint32 Uniforme(const TabelleGeneratore &, qsizetype, TCasuale &casuale)
{
    // Ignores the tables; the +1 makes the draw start at 1.
    return casuale.Random(NumeroMassimo) + 1;
}

qint32 PariDispari(const TabelleGeneratore &, qsizetype giaScelti, TCasuale &casuale)
{
    return CandidatoPariDispari(giaScelti, casuale);
}

qint32 Irrazionale(const TabelleGeneratore &, qsizetype, TCasuale &casuale)
{
    return CandidatoIrrazionale(casuale);
}

bool FrequentiVuoti(const TabelleGeneratore &t, qsizetype)
{
    return t.FrequenteIndex == 0;
}

bool RitardatariVuoti(const TabelleGeneratore &t, qsizetype)
{
    return t.RitardatarioIndex == 0;
}

// Tests the same row that DaPosizione would draw from for this giaScelti.
bool PosizioneVuota(const TabelleGeneratore &t, qsizetype giaScelti)
{
    return t.ContatoriPosizione[giaScelti + 1] == 0;
}

// One row per strategy, at its place in the list.
struct RigaStrategia
{
    Strategia strategia;
    const char16_t *nome;
    const char16_t *descrizione;
    // Every source shares one signature, so Candidato dispatches through this pointer with no
    // switch.
    qint32 (*candidato)(const TabelleGeneratore &, qsizetype giaScelti, TCasuale &casuale);
    bool (*vuoto)(const TabelleGeneratore &, qsizetype giaScelti); // null: never empty
    const char16_t *rigaScelto;  // the combined generator's log; null: none
    const char16_t *rigaCasuale; // its log when the pool was empty; null: never empty
};

// Rows must sit at the index of their enum value, because Riga indexes by value; the static_assert
// below checks this. Casuali, PariDispari and Irrazionale have no emptiness test, so PoolVuoto is
// false for them, and Irrazionale has no log lines, so RigaScelto and RigaCasuale give an empty
// string for it.
constexpr RigaStrategia Strategie[] = {
    {Strategia::Frequenti, u"Numeri più frequenti",
     u"Strategia: Numeri più frequenti - Considera i numeri che sono stati estratti più spesso.",
     DaFrequenti, FrequentiVuoti, u"Frequenti scelto: %1", u"Numero casuale scelto (frequenti): %1"},
    {Strategia::Casuali, u"Numeri casuali",
     u"Strategia: Numeri casuali - I numeri vengono scelti in modo casuale.",
     Uniforme, nullptr, u"Numero casuale scelto: %1", nullptr},
    {Strategia::Ritardatari, u"Numeri ritardatari",
     u"Strategia: Numeri ritardatari - I numeri che non sono stati estratti da più tempo sono preferiti.",
     DaRitardatari, RitardatariVuoti, u"Ritardatari scelto: %1", u"Numero casuale scelto (ritardatari): %1"},
    {Strategia::PerPosizione, u"Numeri per posizione",
     u"Strategia: Numeri per posizione - I numeri vengono scelti per posizione basandosi sulle ultime estrazioni.",
     DaPosizione, PosizioneVuota, u"Posizione scelta: %1", u"Numero casuale scelto (posizione): %1"},
    {Strategia::PariDispari, u"Equilibrio Pari/Dispari",
     u"Strategia: Equilibrio Pari/Dispari - Genera 3 numeri pari e 3 dispari..",
     PariDispari, nullptr, u"Pari/Dispari scelto: %1", nullptr},
    {Strategia::Irrazionale, u"Numeri irrazionale",
     u"Strategia: Generazione irrazionale - I numeri vengono generati in modo imprevedibile, senza seguire alcuna logica probabilistica.",
     Irrazionale, nullptr, nullptr, nullptr},
};

constexpr bool InOrdine()
{
    // Evaluated at compile time: a row out of place, such as Ritardatari at index 1, makes the
    // build fail.
    for (qsizetype i = 0; i < qsizetype(std::size(Strategie)); ++i)
        if (qsizetype(Strategie[i].strategia) != i)
            return false;
    return true;
}
static_assert(InOrdine(), "a strategy's row sits at its place in the list");

const RigaStrategia &Riga(Strategia strategia)
{
    // No bounds check: it relies on the enum values matching the rows, as InOrdine verifies.
    return Strategie[qsizetype(strategia)];
}

QString Testo(const char16_t *testo)
{
    // A null text becomes a null QString, which isEmpty reports as empty.
    return testo ? QString::fromUtf16(testo) : QString();
}

} // namespace

QStringList ElencoStrategie()
{
    QStringList elenco;
    // Names follow the table, and hence the enum order, so the entry at place n maps back through
    // StrategiaAlPosto.
    for (const RigaStrategia &riga : Strategie)
        elenco.append(QString::fromUtf16(riga.nome));
    return elenco;
}

std::optional<Strategia> StrategiaAlPosto(qint32 posto)
{
    // Guards the index before reading the table: 6 or -1 gives nothing.
    if (posto < 0 || posto >= qint32(std::size(Strategie)))
        return std::nullopt;
    return Strategie[posto].strategia;
}

QList<Strategia> StrategieInElenco(const QStringList &righe)
{
    QList<Strategia> presenti;
    // Each line must equal a whole name, letter case aside; the result follows the table's order,
    // not the lines' order, and lists each strategy at most once.
    for (const RigaStrategia &riga : Strategie)
        if (righe.contains(QString::fromUtf16(riga.nome), Qt::CaseInsensitive))
            presenti.append(riga.strategia);
    return presenti;
}

QString DescrizioneStrategia(Strategia strategia)
{
    return Testo(Riga(strategia).descrizione);
}

std::optional<QString> DescrizioneSimula(Strategia strategia)
{
    if (strategia == Strategia::PariDispari)
        return QStringLiteral("Strategia: Equilibrio Pari/Dispari - Genera 3 numeri pari e 3 dispari.");
    if (strategia == Strategia::Irrazionale)
        return std::nullopt;
    return DescrizioneStrategia(strategia);
}

qint32 Candidato(const TabelleGeneratore &t, Strategia strategia, qsizetype giaScelti, TCasuale &casuale)
{
    // No empty-pool test is made here; PoolVuoto is the separate check.
    return Riga(strategia).candidato(t, giaScelti, casuale);
}

bool PoolVuoto(const TabelleGeneratore &t, Strategia strategia, qsizetype giaScelti)
{
    const auto vuoto = Riga(strategia).vuoto;
    // A row with no test counts as never empty.
    return vuoto && vuoto(t, giaScelti);
}

QString RigaScelto(Strategia strategia)
{
    return Testo(Riga(strategia).rigaScelto);
}

QString RigaCasuale(Strategia strategia)
{
    return Testo(Riga(strategia).rigaCasuale);
}
