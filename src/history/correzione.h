// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/esito.h"
#include "history/estrazione.h"
#include "history/listarighe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Finding a draw of the history file and checking its correction: the
// window "Correggi o elimina un'estrazione…" and `gransorte-cli storico`
// share these rules; FileStorico writes the change.

// A line of the history file found by a search, as the file holds it.
struct TRigaTrovata
{
    qsizetype riga = 0; // counted from 1 at the header, as an editor shows it
    QString testo;
    std::optional<TEstrazione> estrazione; // none for a line the loader rejects
};

// A draw by its date, by its contest number in a year, or a line of the file.
struct TRicercaEstrazione
{
    enum class Per { Data, Concorso, Riga };
    Per per = Per::Data;
    QDate data;
    int concorso = 0;
    int anno = 0;
    qsizetype riga = 0;
};

// The draw read from one line exactly as the loader reads it; none for a
// line it rejects.
std::optional<TEstrazione> LeggiRigaStorico(QStringView riga, int annoCorrente);

// The lines that match, in file order: draws the loader reads for a date or
// a contest; for a line number, that line whatever it holds (a rejected line
// may be deleted too), but never the header. The message when none does.
Esito<QList<TRigaTrovata>> CercaEstrazioni(const TListaRighe &righe, const TRicercaEstrazione &ricerca,
                                           int annoCorrente);

// The one line a search must find to change it: a search that finds several
// names their lines and asks for one.
Esito<TRigaTrovata> UnaSolaEstrazione(const TListaRighe &righe, const TRicercaEstrazione &ricerca,
                                      int annoCorrente);

// A correction of line trovata into the typed values (date as typed, then
// the six numbers, Jolly, SuperStar and contest): the new-draw entry's checks
// on the values and against the other lines.
struct TCorrezione
{
    QString messaggio;   // the refusal; empty when the correction may go on
    QString nuovaRiga;
    QStringList domande; // asked first, each with No as the default
    QString conferma;    // the last question, before the file is written
};
TCorrezione VerificaCorrezione(const TListaRighe &righe, const TRigaTrovata &trovata, const QString &data,
                               const std::array<QString, 9> &valori, int annoCorrente);

// The question before a line is deleted (No as the default).
QString DomandaElimina(const TRigaTrovata &trovata);

// The fields of a history line to edit: the date as written, then nine values.
struct TCampiRiga
{
    QString data;
    std::array<QString, 9> valori;
};
TCampiRiga CampiDellaRiga(const QString &testo);
