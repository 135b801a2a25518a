// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/chiquadro.h"
#include "history/estrazione.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <limits>
#include <span>

using TNumeriGiocata = std::array<qint32, 6>;

// A way of making plays, as the backtest sees it. Each generator keeps its
// own state (its random source) and is used by one thread at a time.
class GeneratoreBacktest
{
public:
    virtual ~GeneratoreBacktest() = default;
    virtual QString Nome() const = 0;
    // Fills `giocate` with `quante` plays for the draw that follows
    // `precedenti` (every draw before it, oldest first). False when a play
    // cannot be completed: that draw is then skipped.
    virtual bool Genera(std::span<const TEstrazione> precedenti, int quante, QList<TNumeriGiocata> &giocate) = 0;
};

// The first draw played is the 31st: the strategies look at the 30 before it.
inline constexpr qsizetype PrimaEstrazioneProvata = 30;
inline constexpr int GiocatePredefinite = 10;
inline constexpr int MassimoIndovinati = 6;
// Expected matches of a random play: six numbers, each drawn with p = 6/90.
inline constexpr double MediaCaso = 0.4;
inline constexpr double Alfa = 0.05;

// P(k) for k = 0..6 numbers matched by a random play: C(6,k)·C(84,6-k)/C(90,6).
std::array<double, MassimoIndovinati + 1> DistribuzioneCaso();

enum class TGiudizio { DatiInsufficienti, Compatibile, Meglio, Peggio, Diverso };

inline constexpr double NonDefinito = std::numeric_limits<double>::quiet_NaN();

// One generator against chance.
struct Confronto
{
    QString Nome;
    qint64 Giocate = 0;
    qint64 Estrazioni = 0; // draws played
    qint64 Saltate = 0;    // draws for which a play could not be completed
    std::array<qint64, MassimoIndovinati + 1> Osservati{};
    std::array<double, MassimoIndovinati + 1> Attesi{};
    double Media = NonDefinito;
    // The interval of the mean at LivelloIntervallo: where it leaves out 0.4
    // the verdict is "Meglio" or "Peggio".
    double MediaMin = NonDefinito;
    double MediaMax = NonDefinito;
    double LivelloIntervallo = NonDefinito;
    QList<ClasseChiQuadro> Classi;
    double ChiQuadro = NonDefinito;     // Pearson's, already divided by EffettoDisegno
    // How much plays of one draw move together: the second-order Rao–Scott
    // divisor mean(δ)·(1 + a²); 1 for independent plays.
    double EffettoDisegno = 1;
    int Gradi = 0;                      // classes − 1
    double GradiEffettivi = NonDefinito; // Gradi / (1 + a²), those of the p-value
    double PValore = NonDefinito;
    // Bonferroni: times two tests per generator and the number of
    // generators, at most 1.
    double PValoreCorretto = NonDefinito;
    TGiudizio Giudizio = TGiudizio::DatiInsufficienti;
    QString Verdetto;
};

// The counts of one generator, draw by draw. The plays made for one draw can
// share numbers, so their matches are not independent: the interval of the
// mean and the chi-square take the draw, not the play, as the unit.
class AccumuloIndovinati
{
public:
    // The matches of the plays made for one draw: perIndovinati[k] plays matched k.
    void AggiungiEstrazione(const std::array<qint64, MassimoIndovinati + 1> &perIndovinati);
    void Salta() { ++m_saltate; }
    Confronto Valuta(const QString &nome, int numeroGeneratori) const;

private:
    std::array<qint64, MassimoIndovinati + 1> m_osservati{};
    // Sums over the draws of the products of two counts, for the variances.
    std::array<std::array<qint64, MassimoIndovinati + 1>, MassimoIndovinati + 1> m_prodotti{};
    qint64 m_estrazioni = 0;
    qint64 m_saltate = 0;
};

// The verdict in plain words.
QString TestoGiudizio(TGiudizio giudizio);

// The confidence of the interval of the mean: 1 − 5% / (2 × generators), the
// level at which the mean is judged.
double LivelloIntervallo(int numeroGeneratori);

struct OpzioniBacktest
{
    int GiocatePerEstrazione = GiocatePredefinite;
    // Called now and then with the draws done so far over all generators.
    std::function<void(qint64 fatte, qint64 totali)> Avanzamento;
    // Asked before every draw; true stops the run.
    std::function<bool()> Annullato;
};

struct EsitoBacktest
{
    QList<Confronto> Confronti; // one per generator, in the order given
    bool Annullato = false;
    double SogliaCorretta = Alfa; // Alfa over the number of generators
};

// Walk-forward: for every draw from the 31st on, each generator makes its
// plays from the draws before it only, and they are checked against it.
EsitoBacktest EseguiBacktest(const TEstrazioni &storico, const QList<GeneratoreBacktest *> &generatori,
                             const OpzioniBacktest &opzioni = {});
