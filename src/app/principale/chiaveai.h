// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/impostazioni.h"

#include <QString>

// Where the AI service's key in use comes from, and what the desktop's
// keyring has said so far. The environment wins over the keyring, the
// keyring over the settings file.
struct ChiaveAI
{
    enum class Origine { Nessuna, Ambiente, Portachiavi, File, Sessione };
    enum class StatoPortachiavi { DaLeggere, InLettura, Disponibile, NonDisponibile };

    Origine origine = Origine::Nessuna;
    QString variabile;     // the environment variable, for Ambiente
    StatoPortachiavi portachiavi = StatoPortachiavi::DaLeggere;
    QString errore;        // why the keyring cannot be used, for NonDisponibile
};

// What the settings read at start-up say; the keyring is still to be read.
ChiaveAI ChiaveDalleImpostazioni(const Impostazioni &impostazioni);

// The settings dialog's sentence on where the key is kept, and where a key
// typed there will go.
QString DoveStaLaChiave(const ChiaveAI &chiave, const QString &fileImpostazioni);

// What the AI tab says above the question, and whether "invia DOMANDA AI"
// can be pressed; suggerimento is the button's tooltip.
struct SchedaAI
{
    QString testo;
    bool inviaAbilitato = false;
    QString suggerimento;
};

SchedaAI StatoSchedaAI(const QString &indirizzoBase, const QString &modello, bool conChiave, const ChiaveAI &chiave,
                       bool inCorso);
