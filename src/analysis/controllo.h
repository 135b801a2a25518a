// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tabella.h"
#include "history/estrazione.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class LogCaricamento;

// Where each loaded draw and each rejected line sits in the history file,
// read back from the loader's log. Line numbers count from 1 at the header,
// as a text editor shows them.
struct RigaScartata
{
    qsizetype riga = 0;
    QString motivo;
    QString testo;   // the line as read
};

struct RigheCaricamento
{
    QList<qsizetype> righeEstrazioni; // one per loaded draw, in order
    QList<RigaScartata> scartate;
};

RigheCaricamento LeggiLogCaricamento(QStringView log);
RigheCaricamento LeggiLogCaricamento(const LogCaricamento &log);

enum class Problema {
    RigaScartata,
    DataFuoriOrdine,
    DataRipetuta,
    ConcorsoRipetuto,
    ConcorsiMancanti,
    NumeroFuoriIntervallo,
    NumeroRipetuto,
    JollyTraINumeri,
};
constexpr int NumeroProblemi = 8;
QString NomeProblema(Problema problema);

struct Segnalazione
{
    qsizetype riga = 0;   // 0 when the line is not known
    Problema problema = Problema::RigaScartata;
    QString descrizione;
};

struct ControlloStorico
{
    qsizetype estrazioni = 0;
    QList<Segnalazione> segnalazioni;   // by line
    std::array<qsizetype, NumeroProblemi> conteggi{};
    // What is worth knowing but is no fault of the file: a Jolly or a
    // SuperStar the archive does not record (0), with how often and when.
    QStringList informazioni;
    // False when the log does not account for every draw (a log from another
    // file, or none): then draws are named by their place, not their line.
    bool righeNote = true;
};

// Checks the loaded draws and collects the loader's rejections. Reads
// nothing from disk and changes nothing.
ControlloStorico ControllaStorico(const TEstrazioni &estrazioni, const RigheCaricamento &righe);

Tabella TabellaControllo(const ControlloStorico &controllo);

// "Nessun problema trovato …" or the count of each kind found, then the
// information sentences.
QString RiepilogoControllo(const ControlloStorico &controllo);
