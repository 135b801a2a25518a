// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/categoria.h"
#include "history/estrazione.h"
#include "verification/giocate.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <span>

// One play against one draw.
struct Riscontro
{
    QList<qint32> Indovinati; // the play's numbers among the draw's six, in the play's order
    ::Categoria Categoria = ::Categoria::Nessuna; // Nessuna to punti 6
    bool Jolly = false;      // five matched and the sixth is the Jolly
    bool Superstar = false;  // the play has a SuperStar and it is the draw's
};

Riscontro Controlla(const TGiocata &giocata, const TEstrazione &estrazione);

// How often a play (or all of them) reached each category over some draws.
struct Conteggio
{
    std::array<qint64, int(Categoria::Punti6) + 1> PerCategoria{}; // indexed by Categoria
    qint64 Superstar = 0;
    qint64 Controlli = 0; // plays times draws checked

    qint64 Vincite() const; // punti 2 or better
    void Aggiungi(const Riscontro &riscontro);
};

// At least punti 2, or the SuperStar: a row that wins something.
bool Vincente(const Riscontro &riscontro);

// One play against one draw, by their indices.
struct RigaRiscontro
{
    qsizetype Giocata = 0;    // index into the plays
    qsizetype Estrazione = 0; // index into the draws
    Riscontro Esito;
};

// How often each play, and all of them, reached each category. The rows
// themselves are not kept: plays times draws may be a billion of them.
struct RiscontroPeriodo
{
    QList<Conteggio> PerGiocata; // one per play
    Conteggio Totale;
    bool Annullato = false; // stopped before the last draw: the counts are partial
};

// What a check does besides counting.
struct OpzioniRiscontro
{
    // Each row as it is met, draw by draw and within a draw play by play;
    // with soloVincenti only the rows that win something.
    std::function<void(const RigaRiscontro &)> riga = {};
    bool soloVincenti = false;
    // Asked between draws: true stops the check.
    std::function<bool()> annullato = {};
    // The draws done out of all, after each.
    std::function<void(qint64 fatte, qint64 totali)> avanzamento = {};
};

// Counts as it goes, in memory that grows with the plays only.
RiscontroPeriodo ControllaPeriodo(const QList<TGiocata> &giocate, std::span<const TEstrazione> estrazioni,
                                  const OpzioniRiscontro &opzioni = {});

// The settings' prices, in euro cents: a play (one column) and what its
// SuperStar adds.
struct PrezziGiocata
{
    qint64 colonna = 100;
    qint64 superstar = 50;
};

// What the plays checked cost over the draws chosen. Prizes are not in the
// history, so nothing is set against it.
struct CostoGiocate
{
    qint64 giocate = 0;
    qint64 conSuperstar = 0;
    qint64 estrazioni = 0;
    std::optional<qint64> centesimi; // none when it would pass what a qint64 holds
    PrezziGiocata prezzi;
};
CostoGiocate Costo(const QList<TGiocata> &giocate, qint64 estrazioni, const PrezziGiocata &prezzi);
// What one play costs over that many draws; none past a qint64.
std::optional<qint64> CostoGiocata(const TGiocata &giocata, qint64 estrazioni, const PrezziGiocata &prezzi);
// "3 giocate × 10 estrazioni = 30,00 €", with how many carry a SuperStar.
QString TestoCosto(const CostoGiocate &costo);
// The sentence the window and the command line show: the cost, the prices
// and that prizes are not in the history.
QString FraseCosto(const CostoGiocate &costo);
// "1.234,50 €".
QString ImportoEuro(qint64 centesimi);

// Draw look-ups; a history may hold a date more than once, and then the
// latest line wins. Contest numbers restart every year.
std::optional<qsizetype> IndicePerData(const TEstrazioni &estrazioni, QDate data);
std::optional<qsizetype> IndicePerConcorso(const TEstrazioni &estrazioni, int anno, qint32 concorso);
// The latest draw by date (the last line among equal dates), and the
// earliest date: what "the latest draw" and "the whole history" mean
// whatever the file's order. -1 and an invalid date for no draw.
qsizetype IndiceUltimaEstrazione(const TEstrazioni &estrazioni);
QDate PrimaData(const TEstrazioni &estrazioni);

// The draws the plays are checked against, as the window offers them.
struct SceltaEstrazioni
{
    enum class Tipo { Data, Concorso, Periodo };
    Tipo tipo = Tipo::Data;
    QDate data;
    qint32 concorso = 0;
    int anno = 0;
    QDate dal;
    QDate al;
};

struct EsitoVerifica
{
    TEstrazioni scelte;        // the draws checked, in date order
    RiscontroPeriodo riscontro;
    CostoGiocate costo;        // the plays over the draws checked
    // "2 giocate verificate … contro l'estrazione del …: 2 vincite, …", or
    // the sentence that no draw matched the choice.
    QString testo;
};

// The draws a choice means, in date order; none when none matches it.
TEstrazioni EstrazioniDellaScelta(const TEstrazioni &estrazioni, const SceltaEstrazioni &scelta);

// The plays read against the draws chosen, at these prices. rimandoScartate
// names in the text the place where the rejected lines are listed ("vedere
// \"Righe scartate\""), or leaves it out when empty; opzioni take the rows
// and follow the work.
EsitoVerifica VerificaGiocate(const GiocateLette &lette, const TEstrazioni &estrazioni,
                              const SceltaEstrazioni &scelta, const QString &rimandoScartate,
                              const PrezziGiocata &prezzi = {}, const OpzioniRiscontro &opzioni = {});
