#pragma once

#include "generation/casuale.h"
#include "history/estrazione.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The strategies of the simulator, numbered by their place in the list.
namespace Strategia {
inline constexpr qint32 Frequenti = 0;
inline constexpr qint32 Casuali = 1;
inline constexpr qint32 Ritardatari = 2;
inline constexpr qint32 PerPosizione = 3;
inline constexpr qint32 PariDispari = 4;
inline constexpr qint32 Irrazionale = 5;
} // namespace Strategia

// The six entries of the strategy list, in their order.
QStringList ElencoStrategie();

// The description shown on a click of the list; empty outside 0..5.
QString DescrizioneStrategia(qint32 strategia);

// The description that "Simula" writes: the same but for the even/odd
// strategy, with a single full stop; none for the irrational one, whose
// label "Simula" leaves alone.
std::optional<QString> DescrizioneSimula(qint32 strategia);

// Count of plays typed by the user: a text that is no number asks for 10.
qint32 GiocateRichieste(const QString &testo);

struct EsitoSimulazione
{
    QStringList Giocate;  // "Giocata %d: %s", one per completed play
    QStringList Registro; // what the per-position strategy logs, in order
    QString Messaggio;    // why the run stopped early; empty when it completed

    bool Completata() const { return Messaggio.isEmpty(); }
};

// One run of the simulator over the last 30 draws. A pool that cannot give
// six distinct numbers stops the run with a message, keeping the plays made
// so far. A main number outside 1..90 in those draws raises the range error.
EsitoSimulazione Simula(const TEstrazioni &estrazioni, qint32 strategia, qint32 giocate,
                        TCasuale &casuale = CasualeCondiviso());

struct TabelleGeneratore;
// The same plays as numbers, sorted, from tables of a non-empty history and
// with no text built: for checking them against later draws. Nothing when
// the pool cannot complete a play.
std::optional<QList<std::array<qint32, 6>>> GiocateSimulate(const TabelleGeneratore &tabelle, qint32 strategia,
                                                            qint32 giocate, TCasuale &casuale);
