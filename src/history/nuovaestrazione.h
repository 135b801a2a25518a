// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/filestorico.h"
#include "history/listarighe.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// A typed draw checked: the line to append and the question that confirms
// it, or the message that refuses it.
struct TNuovaEstrazione
{
    QString NuovaEstrazione;
    QString ConfermaMsg;
    QString Messaggio; // empty when the draw is accepted

    bool Valida() const { return Messaggio.isEmpty(); }
};

// A typed draw against the draws already in the history file.
struct TDoppione
{
    enum class Tipo { Nessuno, Uguale, StessaData };
    Tipo tipo = Tipo::Nessuno;
    qsizetype riga = 0; // the file's line, counted from 1
    QString Messaggio;  // the refusal (Uguale) or the question (StessaData)
};

// righe: the file's lines, the header first; nuovaRiga: the line the entry
// would append. The same date with the same six numbers in any order is the
// same draw; the same date with other numbers is asked about. Lines the
// loader would not read are passed over.
TDoppione CercaDoppione(const QStringList &righe, const QString &nuovaRiga, int annoCorrente);
// The same on the file's lines as read, without a string for each.
TDoppione CercaDoppione(const TListaRighe &righe, const QString &nuovaRiga, int annoCorrente);

// A typed draw against the draws of the history file, besides the same draw
// (refused) and the same date (asked): a date before the last draw's, and a
// contest number the year has already used, are asked about too.
struct TConfronto
{
    QString rifiuto;        // the same draw is in the file already: nothing is saved
    qsizetype rigaUguale = 0;
    QStringList domande;    // asked in this order, each with No as the default
};

// righe: the file's lines, the header first; nuovaRiga: the line to write.
// esclusa: a line left out (counted from 1), the one a correction replaces;
// a correction is not asked about a date before the last draw's.
TConfronto ConfrontaConStorico(const TListaRighe &righe, const QString &nuovaRiga, int annoCorrente,
                               qsizetype esclusa = 0);

// Why a typed date is refused: empty, not gg/mm/aaaa, a year not written
// whole, or a day that does not exist; nothing when the entry takes it.
std::optional<QString> DataRifiutata(const QString &data, int annoCorrente);

// data: EditData as typed; valori: Edit3 .. Edit11 in order. A date that the
// loader would reject is refused here, so it never reaches the file; so is a
// draw that cannot be one: a number twice among the six, or a Jolly among
// them (it is drawn from the other 84).
TNuovaEstrazione VerificaNuovaEstrazione(const QString &data,
                                         const std::array<QString, 9> &valori,
                                         int annoCorrente);
TNuovaEstrazione VerificaNuovaEstrazione(const QString &data,
                                         const std::array<QString, 9> &valori);

// The message of a save that went through.
QString EstrazioneSalvata();

// Appends riga to the history file through its one writer (after a header
// when it has no line yet); lista is the entry's list of the file's lines
// (FileStorico::Accoda). Returns the message for the user; a file that
// cannot be read raises Errore.
QString AggiungiEstrazione(TListaRighe &lista, const QString &nomeFile, const QString &riga,
                           const std::function<void()> &primaDelCommit = {});
// The same for a worker thread, which file's Annullato can call off: then
// the file stays as it was, lista holds the file's lines without the new one,
// and nothing is returned.
std::optional<QString> AggiungiEstrazioneAnnullabile(TListaRighe &lista, const FileStorico &file,
                                                     const QString &riga);
