// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/probabilita.h"
#include "core/tabella.h"
#include "core/gioco.h"
#include "history/estrazione.h"

#include <QDate>
#include <QString>

#include <array>
#include <span>

// What an analysis counts in each draw.
enum class Estratto { Numeri, Jolly, Superstar };

// The rules of the game as the analyses use them. Every number 1..90 is
// equally likely: six distinct numbers per draw (p = 6/90 = 1/15 for each);
// the Jolly comes from the 84 numbers left, so p = 84/90 · 1/84 = 1/90 for
// each number; the SuperStar comes from its own 90 numbers, p = 1/90.
struct RegolaEstratto
{
    Estratto estratto;
    QString nome;            // as the windows name it
    int perEstrazione;       // numbers counted per draw
    double probabilita;      // chance that a given number is among them
};
const RegolaEstratto &Regola(Estratto estratto);


// The delays of one thing (a number, a pair) over a run of draws, fed the
// index of every draw that holds it, in order, then closed after the last.
// The longest delay is the longest run of draws without it, the run before
// its first appearance and the current one included.
struct ContatoreRitardo
{
    qsizetype primo = -1;
    qsizetype ultimo = -1;
    qint32 frequenza = 0;
    qint32 ritardoAttuale = 0;
    qint32 ritardoMassimo = 0;
    // The draw that ended the longest run (the latest of equal runs); -1
    // when the longest run is the current one.
    qsizetype fineMassimo = -1;

    // Draw i holds it; the same draw twice counts once.
    void Uscita(qsizetype i)
    {
        if (ultimo == i)
            return;
        const auto assenza = static_cast<qint32>(i - ultimo - 1);
        if (assenza >= ritardoMassimo) {
            ritardoMassimo = assenza;
            fineMassimo = i;
        }
        if (primo < 0)
            primo = i;
        ultimo = i;
        ++frequenza;
    }

    // After the last of `estrazioni` draws: the current run, which wins ties.
    void Chiudi(qsizetype estrazioni)
    {
        ritardoAttuale = static_cast<qint32>(estrazioni - 1 - ultimo);
        if (ritardoAttuale >= ritardoMassimo) {
            ritardoMassimo = ritardoAttuale;
            fineMassimo = -1;
        }
    }
};

// Delays and frequency of one number over a run of draws.
struct RitardoNumero
{
    int numero = 0;
    qint32 frequenza = 0;         // draws that hold it
    qint32 ritardoAttuale = 0;    // draws since the last one that held it; all of them if none
    qint32 ritardoMassimo = 0;    // longest run of draws without it, the one before the first included
    // The draw that ended the longest run (the latest of equal runs); none
    // (-1, invalid date) when the longest run is the current one.
    qsizetype fineMassimo = -1;
    QDate dataFineMassimo;
    qint32 concorsoFineMassimo = 0;
    double intervalloMedio = 0;   // mean distance in draws between consecutive ones; NaN under two
};

struct RitardiFrequenze
{
    Estratto estratto = Estratto::Numeri;
    qsizetype estrazioni = 0;         // draws counted: for the Jolly and the SuperStar, those that record one
    qsizetype estrazioniPeriodo = 0;  // draws of the period
    qsizetype senzaValore = 0;        // draws of the period whose Jolly or SuperStar is 0 (not recorded)
    double frequenzaAttesa = 0;   // draws × p
    double intervalloAtteso = 0;  // 1 / p
    Probabilita::Banda banda;     // 95% of the frequencies of a fair draw
    qint64 ignorati = 0;          // values outside 1..90 (a Jolly or SuperStar 0 aside), left out of every count
    std::array<RitardoNumero, NumeroMassimo> numeri{}; // numero 1 at index 0

    bool FuoriBanda(const RitardoNumero &r) const
    {
        return r.frequenza < banda.minimo || r.frequenza > banda.massimo;
    }
};

// Over the draws given, in that order. For the Jolly and the SuperStar a
// draw whose value is 0 (not recorded) is not part of the run at all.
RitardiFrequenze CalcolaRitardiFrequenze(std::span<const TEstrazione> estrazioni, Estratto estratto);

// One row per number, for the window and the export.
Tabella TabellaRitardi(const RitardiFrequenze &ritardi);
// The sentence above each table: draws, chance, expected values, the band,
// what the longest delay is. The window colours the rows outside the band;
// the command line names the column instead.
QString RiepilogoRitardi(const RitardiFrequenze &ritardi, bool righeColorate = true);
// The one definition of the longest delay, for both windows that show it.
QString TestoRitardoMassimo();

// The note on values outside 1..90 left out of the counts; empty for none.
QString TestoIgnorati(qint64 ignorati);

enum ColonnaRitardi { ColNumero, ColFrequenza, ColAttesa, ColRitardoAttuale, ColRitardoMassimo,
                      ColDataFine, ColConcorsoFine, ColIntervalloMedio, ColFuoriBanda, ColonneRitardi };
