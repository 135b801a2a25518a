// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/categoria.h"
#include "history/estrazione.h"
#include "verification/giocate.h"

#include <QList>
#include <QString>

#include <array>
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

struct RigaRiscontro
{
    qsizetype Giocata = 0;    // index into the plays
    qsizetype Estrazione = 0; // index into the draws
    Riscontro Esito;
};

struct RiscontroPeriodo
{
    QList<RigaRiscontro> Righe;    // every play against every draw, draw by draw
    QList<Conteggio> PerGiocata;   // one per play
    Conteggio Totale;
};

RiscontroPeriodo ControllaPeriodo(const QList<TGiocata> &giocate, std::span<const TEstrazione> estrazioni);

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
    // "2 giocate verificate … contro l'estrazione del …: 2 vincite, …", or
    // the sentence that no draw matched the choice.
    QString testo;
};

// The plays read against the draws chosen. rimandoScartate names in the text
// the place where the rejected lines are listed ("vedere \"Righe scartate\""),
// or leaves it out when empty.
EsitoVerifica VerificaGiocate(const GiocateLette &lette, const TEstrazioni &estrazioni,
                              const SceltaEstrazioni &scelta, const QString &rimandoScartate);
