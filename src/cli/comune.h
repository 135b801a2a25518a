// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/periodo.h"
#include "cli/comandi.h"
#include "history/estrazione.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <variant>

class LogCaricamento;
class QCommandLineParser;
class QTextStream;
struct Colonna;
struct Tabella;

// What the commands of gransorte-cli share: the history, the formats and the
// way a table is written in each of them.
namespace Cli {

enum class Formato { Testo, Csv, Json };

struct Contesto
{
    const QCommandLineParser &parser;
    const QStringList &posizionali;
    QTextStream &out;
    QTextStream &err;
    Formato formato = Formato::Testo;
};

// A usage mistake: the message and the hint, exit code 2.
int Sbagliato(QTextStream &err, const QString &messaggio);

// The history file: --storico, else DatiGransorte.csv in the current folder,
// else the one the desktop program keeps in the user's data folder, which
// is named on standard error so that nobody wonders which file was read.
QString StoricoScelto(const Contesto &c);

// The history of StoricoScelto with the loader's
// log; nothing, with the message written, when there is no such file.
std::optional<TEstrazioni> CaricaStoricoScelto(const Contesto &c, LogCaricamento *log = nullptr);

// A table is written with the texts the window shows, for the text format,
// and with its plain values, for csv and json.
// Columns padded to line up, numbers to the right.
void ScriviTesto(const Tabella &tabella, QTextStream &out);
// ";" between fields, a header of plain names, decimal points.
void ScriviCsv(const Tabella &tabella, QTextStream &out);
// One object per row, keyed by the same plain names.
QJsonArray RigheJson(const Tabella &tabella);
void ScriviJson(const QJsonObject &documento, QTextStream &out);

// A table written as it is made, never held whole: its columns, and a
// function that hands each row, in order, to the writer it is given. It is
// called twice for text, which measures the columns before writing.
struct TabellaAFlusso
{
    using Scrittore = std::function<void(const QList<QVariant> &)>;
    QList<Colonna> colonne;
    std::function<void(const Scrittore &)> righe;
};
void ScriviTesto(const TabellaAFlusso &tabella, QTextStream &out);
void ScriviCsv(const TabellaAFlusso &tabella, QTextStream &out);
// The rows as a json array, laid out as ScriviJson lays out a member of
// its document: rientro is the array's own indentation.
void ScriviRigheJson(const TabellaAFlusso &tabella, QTextStream &out, int rientro = 4);

// "Ritardo attuale" gives "ritardo_attuale", "Gradi di libertà" "gradi_di_liberta".
QString Chiave(const QString &titolo);

// The history and the period chosen with --dal/--al or --ultime; the exit
// code, with the message written, when either fails.
struct Analisi
{
    TEstrazioni storia;
    Selezione selezione;
};
std::variant<Analisi, int> Prepara(const Contesto &c);

// The title line, the sentence, a blank line and the table as text; csv the
// table; json the title, the sentence and the rows, with `extra` beside them.
void ScriviTabellaConTesto(const Contesto &c, const QString &nome, const QString &titolo, const QString &riepilogo,
                           const Tabella &tabella, QJsonObject extra = {});

} // namespace Cli
