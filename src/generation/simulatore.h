// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tabella.h"
#include "generation/strategie.h"
#include "history/estrazione.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Count of plays typed by the user: a text that is no number asks for 10.
qint32 GiocateRichieste(const QString &testo);

struct GiocataSimulata
{
    qint32 progressivo = 0;
    QList<qint32> numeri = {}; // in the order the play shows them
};

struct EsitoSimulazione
{
    QList<GiocataSimulata> Valori; // one per completed play
    QStringList Giocate;           // "Giocata %d: %s", made from Valori
    QStringList Registro; // what the per-position strategy logs, in order
    QString Messaggio;    // why the run stopped early; empty when it completed

    bool Completata() const { return Messaggio.isEmpty(); }
};

// One run of the simulator over the last 30 draws. A pool that cannot give
// six distinct numbers stops the run with a message, keeping the plays made
// so far. A main number outside 1..90 in those draws raises the range error.
EsitoSimulazione Simula(const TEstrazioni &estrazioni, Strategia strategia, qint32 giocate,
                        TCasuale &casuale = CasualeCondiviso());

// "Giocata", "N1" … "N6": a row per play.
Tabella TabellaGiocate(const QList<GiocataSimulata> &giocate);

// The same plays as numbers, sorted, from tables of a non-empty history and
// with no text built: for checking them against later draws. Nothing when
// the pool cannot complete a play.
std::optional<QList<std::array<qint32, 6>>> GiocateSimulate(const TabelleGeneratore &tabelle, Strategia strategia,
                                                            qint32 giocate, TCasuale &casuale);
