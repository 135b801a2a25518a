// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "verification/backtest.h"
#include "verification/giocate.h"
#include "verification/riscontro.h"

#include "core/tabella.h"

// The tables of the two "Verifica" windows and of the command line, as
// plain values; the column numbers name their places.

// One row per generator: plays, skipped draws, the 0..6 matches observed and
// expected side by side, the mean with its interval, the test and the verdict.
struct ColonneConfronti
{
    // The name and the verdict first, so that the technical columns after
    // them never push them out of sight.
    enum Colonna { Generatore, Giudizio, Giocate, Saltate, PrimaDistribuzione };
    // After the fourteen distribution columns (observed, expected for k = 0..6):
    static constexpr int Media = PrimaDistribuzione + 2 * (MassimoIndovinati + 1);
    static constexpr int MediaMin = Media + 1;
    static constexpr int MediaMax = Media + 2;
    static constexpr int ChiQuadro = Media + 3;
    static constexpr int Gradi = Media + 4;
    static constexpr int PValore = Media + 5;
    static constexpr int PCorretto = Media + 6;
    static constexpr int Effetto = Media + 7;
    static constexpr int NumeroColonne = Media + 8;
};
Tabella TabellaConfronti(const EsitoBacktest &esito);

// Every play against every draw checked, or only the winning rows.
struct ColonneRiscontri
{
    enum Colonna { Riga, Giocata, Data, Concorso, Estrazione, Indovinati, Categoria, Superstar, NumeroColonne };
};
Tabella TabellaRiscontri(const QList<TGiocata> &giocate, const TEstrazioni &estrazioni,
                         const RiscontroPeriodo &periodo, bool soloVincenti = false);
// At least punti 2, or the SuperStar: the rows kept when only wins are shown.
bool Vincente(const Riscontro &riscontro);

// How often each play reached each category, and a last row for all plays.
struct ColonneConteggi
{
    enum Colonna { Riga, Giocata, Controlli, PrimaCategoria };
    // One column per category from "punti 2" to "punti 6", then the SuperStar.
    static constexpr int Superstar = PrimaCategoria + int(CategoriePunti.size());
    static constexpr int NumeroColonne = Superstar + 1;
};
Tabella TabellaConteggi(const QList<TGiocata> &giocate, const RiscontroPeriodo &periodo);

// The lines that are not plays, with their reasons.
struct ColonneScartate
{
    enum Colonna { Riga, Testo, Motivo, NumeroColonne };
};
Tabella TabellaScartate(const QList<RigaNonValida> &righe);

// The short form of a verdict, for a table cell: "Compatibile con il caso".
QString GiudizioBreve(TGiudizio giudizio);
// The numbers of a play as the player wrote them, "5 12 33 41 67 88 SS 7".
QString TestoGiocata(const TGiocata &giocata);

// The texts of "Verifica strategie" around its table: the draws a run will
// play, what a finished run did, and one generator's verdict in paragraphs.
QString TestoEstrazioniDaProvare(qsizetype estrazioni);
QString TestoEsitoBacktest(const EsitoBacktest &esito, qsizetype estrazioni, int giocatePerEstrazione, quint32 seme);
QStringList CommentoConfronto(const Confronto &confronto);
// The one sentence over all generators that opens a result.
QString FraseComplessiva(const EsitoBacktest &esito);
// What the 5% level and the Bonferroni correction mean, said once.
QString TestoCorrezione(int generatori);
// A p-value for a table cell: four decimals, "< 0,0001" below that.
QString TestoProbabilita(double p);
