#pragma once

#include "verification/backtest.h"
#include "verification/giocate.h"
#include "verification/riscontro.h"

#include <QAbstractTableModel>

// The tables of the two "Verifica" windows. Each cell gives its text for the
// view, and under RuoloValore the plain value that sorting and export use.
inline constexpr int RuoloValore = Qt::UserRole;
// The matched numbers of a play, for the view to highlight them.
inline constexpr int RuoloIndovinati = Qt::UserRole + 1;
// Whether the play's SuperStar is the draw's, for the view to highlight it too.
inline constexpr int RuoloSuperstarIndovinato = Qt::UserRole + 2;

// A flat table with fixed column titles (and their tooltips).
class ModelloVerifica : public QAbstractTableModel
{
    Q_OBJECT
public:
    int rowCount(const QModelIndex &genitore = {}) const final;
    int columnCount(const QModelIndex &genitore = {}) const final;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const final;

protected:
    ModelloVerifica(QStringList titoli, QStringList spiegazioni, QObject *genitore);
    virtual int Righe() const = 0;

private:
    QStringList m_titoli;
    QStringList m_spiegazioni;
};

// One row per generator: plays, skipped draws, the 0..6 matches observed and
// expected side by side, the mean with its interval, the test and the verdict.
class ModelloConfronti final : public ModelloVerifica
{
    Q_OBJECT
public:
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

    explicit ModelloConfronti(QObject *genitore = nullptr);

    void Imposta(const EsitoBacktest &esito);
    const QList<Confronto> &Confronti() const { return m_confronti; }

    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;

private:
    int Righe() const override;
    QList<Confronto> m_confronti;
};

// Every play against every draw checked.
class ModelloRiscontri final : public ModelloVerifica
{
    Q_OBJECT
public:
    enum Colonna { Riga, Giocata, Data, Concorso, Estrazione, Indovinati, Categoria, Superstar, NumeroColonne };

    explicit ModelloRiscontri(QObject *genitore = nullptr);

    void Imposta(const QList<TGiocata> &giocate, const TEstrazioni &estrazioni, const RiscontroPeriodo &periodo);
    // At least punti 2, or the SuperStar: the rows kept when only wins are shown.
    bool Vincente(int riga) const;

    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;

private:
    int Righe() const override;
    QList<TGiocata> m_giocate;
    TEstrazioni m_estrazioni;
    QList<RigaRiscontro> m_righe;
};

// How often each play reached each category, and a last row for all plays.
class ModelloConteggi final : public ModelloVerifica
{
    Q_OBJECT
public:
    enum Colonna { Riga, Giocata, Controlli, PrimaCategoria };
    // One column per category from "punti 2" to "punti 6", then the SuperStar.
    static constexpr int Superstar = PrimaCategoria + NumeroCategorie - 1;
    static constexpr int NumeroColonne = Superstar + 1;

    explicit ModelloConteggi(QObject *genitore = nullptr);

    void Imposta(const QList<TGiocata> &giocate, const RiscontroPeriodo &periodo);

    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;

private:
    int Righe() const override;
    QList<TGiocata> m_giocate;
    QList<Conteggio> m_conteggi; // one per play, then the total
};

// The lines that are not plays, with their reasons.
class ModelloScartate final : public ModelloVerifica
{
    Q_OBJECT
public:
    enum Colonna { Riga, Testo, Motivo, NumeroColonne };

    explicit ModelloScartate(QObject *genitore = nullptr);

    void Imposta(const QList<RigaNonValida> &righe);

    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;

private:
    int Righe() const override;
    QList<RigaNonValida> m_righe;
};

// The table of a model (or of its sorted view) in CSV for an Italian
// spreadsheet: ";" between fields, decimal comma, dates as dd/MM/yyyy, UTF-8
// with its mark, CR LF after every line. Cells are the RuoloValore values.
QByteArray CsvModello(const QAbstractItemModel &modello);

// The short form of a verdict, for a table cell: "Compatibile con il caso".
QString GiudizioBreve(TGiudizio giudizio);
// The numbers of a play as the player wrote them, "5 12 33 41 67 88 SS 7".
QString TestoGiocata(const TGiocata &giocata);

// The texts of "Verifica strategie" around its table: the draws a run will
// play, what a finished run did, and one generator's verdict in paragraphs.
QString TestoEstrazioniDaProvare(qsizetype estrazioni);
QString TestoEsitoBacktest(const EsitoBacktest &esito, qsizetype estrazioni, int giocatePerEstrazione, quint32 seme);
// The one sentence over all generators that opens a result.
QString FraseComplessiva(const EsitoBacktest &esito);
// What the 5% level and the Bonferroni correction mean, said once.
QString TestoCorrezione(int generatori);
// A p-value for a table cell: four decimals, "< 0,0001" below that.
QString TestoProbabilita(double p);
QStringList CommentoConfronto(const Confronto &confronto);
