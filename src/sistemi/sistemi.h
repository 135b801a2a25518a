// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/esito.h"
#include "core/tabella.h"
#include "sistemi/garanzia.h"
#include "sistemi/quote.h"
#include "sistemi/ricerca.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>
#include <utility>

struct Impostazioni;

// Systems: the player's numbers played as an integral (every column of six),
// a reduced system with a proven guarantee "t se m", or either of them
// filtered by conditions. Plain values in, plain values out.
namespace Sistemi {

enum class Tipo { Integrale, Ridotto };

// The conditions of a conditioned system; each one unset is no condition.
struct Filtri
{
    std::optional<std::pair<int, int>> somma;  // the sum of the six, from A to B
    std::optional<std::pair<int, int>> pari;   // how many even numbers, from A to B
    std::optional<int> consecutivi;            // at most K numbers in a row (3 4 5 is three)
    std::optional<int> decina;                 // at most K in one decade: 1-10, 11-20, … 81-90
    QList<QList<qint32>> insieme;              // each group: all of it in a column or none
    QList<QList<qint32>> separati;             // each group: never all of it in one column

    bool Vuoti() const;
    bool operator==(const Filtri &) const = default;
};

bool RispettaFiltri(const Sestina &colonna, const Filtri &filtri);

// Whether the numbers (at most six, ascending) can be completed with numbers
// of `candidati` (ascending, none of them among the numbers) to six that
// meet the conditions, and the six when asked; none when more than `passi`
// tries would be needed to tell.
std::optional<bool> Completabile(const QList<qint32> &numeri, const QList<qint32> &candidati, const Filtri &filtri,
                                 qint64 passi, Sestina *trovata = nullptr);

// Prices in euro cents; the defaults are the settings' defaults.
struct Prezzi
{
    qint64 colonna = 100;
    qint64 superstar = 50;
    bool operator==(const Prezzi &) const = default;
};
// The settings' prices, or why they cannot price a system.
Esito<Prezzi> PrezziDaImpostazioni(const Impostazioni &impostazioni);

struct Parametri
{
    QList<qint32> numeri;            // the player's numbers, the fixed ones apart
    QList<qint32> fissi;             // in every column; at most five
    Tipo tipo = Tipo::Integrale;
    int garantiti = 4;               // t of "t se m"
    int su = 6;                      // m of "t se m"
    Filtri filtri;
    bool superstar = false;
    // The SuperStar played: none given, one drawn from the variant for every
    // column; one, on every column; more, one per column in turn.
    QList<qint32> numeriSuperstar;
    // Another system of the same kind for the same numbers: the search's
    // seed comes from the numbers, the parameters and this.
    quint32 variante = 1;
    // The most the whole system may take, search, proof and odds included;
    // the search's work is sized so that it ends well before on two cores.
    qint64 tempoMs = 10000;
    qint64 lavoro = 0;               // the closing runs' work; 0: from tempoMs
    qint64 mosseSenzaMiglioramento = 30'000'000;
    Prezzi prezzi;

    bool operator==(const Parametri &) const = default;
};

// Whether two sets of parameters give the same system: the same numbers in
// any order, the same everything else.
bool StessoSistema(const Parametri &a, const Parametri &b);

// One cap for every kind of system: no more columns than this.
inline constexpr qint64 MassimoColonne = 100'000;
// Above this many columns (for a reduced system, at least this many) the
// window asks before developing.
inline constexpr qint64 SogliaDomanda = 1'000;
inline constexpr qint64 MassimoTempoMs = 86'400'000;

// What is wrong with the parameters, in Italian, when something is.
Esito<void> ControllaParametri(const Parametri &parametri);

// The columns an integral system of these numbers has, before developing it.
qint64 ColonneIntegrale(const Parametri &parametri);
// The fewest columns the system can have, before developing it: the
// integral's columns, or a reduced system's lower bound.
qint64 ColonneMinime(const Parametri &parametri);
qint64 CostoCentesimi(qint64 colonne, const Parametri &parametri);
// The seed of the search for these parameters and their variant.
quint64 SemeRicerca(const Parametri &parametri);
// The work of each closing run of a reduced system's search for the time
// allowed: sized so that the whole search takes well under half of it on a
// quiet machine with two cores.
qint64 LavoroRicerca(qint64 tempoMs);

// "593.775"; "1.234,50 €".
QString NumeroItaliano(qint64 valore);

// The numbers typed in a field or an option, with blanks, commas or
// semicolons between them; a message names etichetta ("Numeri", "--numeri").
Esito<QList<qint32>> LeggiNumeri(const QString &etichetta, const QString &testo);
// An interval "A-B", as "100-200".
Esito<std::pair<int, int>> LeggiIntervallo(const QString &etichetta, const QString &testo);
// The seconds of the time allowed, "10" or "2,5": from more than 0 to a day.
Esito<qint64> LeggiTempoMs(const QString &etichetta, const QString &testo);
// A variant: a decimal number from 1 to 4294967295.
Esito<quint32> LeggiVariante(const QString &etichetta, const QString &testo);
QString Euro(qint64 centesimi);
// "1,23%"; a share in 0..1 with two decimals, more where two would round a
// share short of 1 to 100% or a share above 0 to 0%.
QString Percentuale(double quota);

// The integral's columns in order, fixed numbers included, ascending each.
QList<Sestina> SviluppaIntegrale(const Parametri &parametri);

// Called on the thread that builds the system: the best size so far and the
// share of the work done, then the start of the odds; the flag, set from
// any thread, cancels the search or the odds, whichever is running.
struct Controllo
{
    std::function<void(const Avanzamento &)> progresso = {};
    std::function<void()> probabilita = {};
    const std::atomic<bool> *annulla = nullptr;
};

struct Sistema
{
    Parametri parametri;               // what it was computed from
    quint64 seme = 0;                  // the search's, from the parameters
    QList<Sestina> colonne;
    QList<qint32> superstar;           // the SuperStar of each column, when played
    qint64 colonnePrimaDeiFiltri = 0;  // integral systems: the columns before the conditions
    ProvaGaranzia prova;               // the guarantee asked, or 6-f se 6 for an integral
    qint64 limiteInferiore = 0;        // reduced systems: no system of the kind is smaller
    // Reduced systems with fixed numbers: the bound of the same guarantee on
    // the same numbers without fixed ones.
    qint64 limiteSenzaFissi = 0;
    qint64 esenti = 0;                 // reduced, conditioned: m-subsets no allowed column meets
    qint64 greedy = 0;                 // reduced systems: the first cover's size
    bool greedyCompleto = true;        // false: the time ran out inside the first cover
    bool costruzioneNota = false;      // the columns are Steiner's S(3,6,22)
    qint64 mosse = 0;
    qint64 lavoro = 0;
    double secondiRicerca = 0.0;
    bool fermataPerTempo = false;      // the time allowed cut the search short
    bool annullata = false;            // the search was cancelled
    Probabilita probabilita;
    bool probabilitaAnnullate = false; // cancelled before the odds were known
    bool probabilitaScadute = false;   // the time ran out before the odds were known
    qint64 costoCentesimi = 0;

    bool Garantito() const { return prova.Verificata(); }
};

// Builds, filters, proves and prices the system; the message when the
// parameters are wrong, no column meets the conditions or the time ran out
// before the proof. Cancelling keeps the best complete system found so far,
// without its odds.
Esito<Sistema> CostruisciSistema(const Parametri &parametri, const Controllo &controllo = {});

// "Sistema ridotto, garanzia 4 se 6", "Sistema integrale", with
// ", condizionato" when filtered.
QString TestoTipo(const Parametri &parametri);
// "Garanzia verificata su 593.775 combinazioni", or what stands instead.
QString TestoGaranzia(const Sistema &sistema);
// Why the odds are missing, empty when they are known.
QString TestoSenzaProbabilita(const Sistema &sistema);
// The lines shown above the columns: numbers, kind, columns and cost,
// guarantee, bound, search.
QStringList Riepilogo(const Sistema &sistema);

// The columns as a table: "Colonna", "Numero 1" … "Numero 6", and "SuperStar" when played.
Tabella TabellaColonne(const Sistema &sistema);
// The odds: category, system, random columns, columns winning on average.
Tabella TabellaProbabilita(const Sistema &sistema);

// The whole system as plain text: the summary, the columns, the odds; what
// gransorte-cli sistema prints and the window's text export writes.
QString Testo(const Sistema &sistema);

// The columns as lines of the ticket file, numbered from `primo`:
// "Estrazione 7: 3 12 25 40 61 88", and " SS 17" when the SuperStar is played.
QStringList RigheBiglietti(const Sistema &sistema, qint32 primo);

} // namespace Sistemi
