// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/esito.h"

#include <QString>
#include <QStringList>

#include <optional>

class Dialoghi;
class PassiImporta;
class QTextStream;

// How the program was started, from its command line.
struct OpzioniAvvio
{
    std::optional<int> uscita; // set when the program ends at once (--help, --version, a bad option)
    QString cartella;          // --cartella DIR
    bool datiUtente = false;   // --dati-utente: the desktop entry starts the program so
};

// Read before any window or display exists, so that --help and --version
// answer in a terminal without one.
OpzioniAvvio LeggiRigaDiComando(const QStringList &argomenti, QTextStream &out, QTextStream &err);

// The user's data folder, $XDG_DATA_HOME/gransorte.
QString CartellaDatiUtente();

// The example history installed beside the program, or the first one found
// in the system's data folders; empty when there is none.
QString StoricoDiEsempio();

// Makes the folder the working folder, creating the user's data folder when
// asked for; the reason when that fails.
Esito<void> EntraNellaCartella(const OpzioniAvvio &opzioni);

// Asks for an archive of draws, shows its mapping step and adds its new draws
// to the history file storico; the report goes to a box, with the list of
// rejected lines to read or to save when there are some. True when the file
// changed. passi: the mapping step and the list's window.
bool ImportaStorico(Dialoghi &dialoghi, PassiImporta &passi, const QString &storico);

// In a working folder without a history: offers to import a file of draws or
// to start from the example (when there is one). Does nothing and returns
// false when there is a history; true when the user was asked, so that the
// window need not say again that there are no draws.
bool PrimoAvvio(Dialoghi &dialoghi, PassiImporta &passi, const QString &esempio);
