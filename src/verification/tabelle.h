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

// The rows of the results' table, made one at a time as a check meets them:
// each play's and each draw's text is made once and shared by its rows.
class RigheRiscontri
{
public:
    RigheRiscontri(const QList<TGiocata> &giocate, std::span<const TEstrazione> estrazioni);

    static QList<Colonna> Colonne();
    QList<QVariant> Riga(const RigaRiscontro &riga);

private:
    const QList<TGiocata> &m_giocate;
    std::span<const TEstrazione> m_estrazioni;
    QList<QString> m_testiGiocate;
    QList<QString> m_testiEstrazioni;
};

// The plays checked against the draws, with every row or only the winning ones.
Tabella TabellaRiscontri(const QList<TGiocata> &giocate, std::span<const TEstrazione> estrazioni,
                         bool soloVincenti = false);

// How often each play reached each category, what it cost over the draws
// checked, and a last row for all plays.
struct ColonneConteggi
{
    enum Colonna { Riga, Giocata, Controlli, PrimaCategoria };
    // One column per category from "punti 2" to "punti 6", then the SuperStar and the cost.
    static constexpr int Superstar = PrimaCategoria + int(CategoriePunti.size());
    static constexpr int Costo = Superstar + 1;
    static constexpr int NumeroColonne = Costo + 1;
};
QList<Colonna> ColonneTabellaConteggi();
// The rows, made one at a time: one per play, then the total; none without plays.
qsizetype NumeroRigheConteggi(const QList<TGiocata> &giocate);
QList<QVariant> RigaConteggi(const QList<TGiocata> &giocate, const RiscontroPeriodo &periodo,
                             const PrezziGiocata &prezzi, qsizetype riga);
Tabella TabellaConteggi(const QList<TGiocata> &giocate, const RiscontroPeriodo &periodo,
                        const PrezziGiocata &prezzi = {});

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
