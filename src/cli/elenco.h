// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

// The subcommands of gransorte-cli, one entry each in one table: the name,
// the options and words it takes, its lines of the help and the function that
// runs it. The parser, the checks, the help and the dispatch all read the
// table, so a new subcommand is a new entry and its function.
namespace Cli {

struct Contesto;

// An option as the parser knows it.
struct Opzione
{
    const char *nome;
    const char *valore = nullptr; // what its value is ("FILE"); none for a switch
};

// How many words may follow the subcommand's name, and the usage mistake
// when there are fewer or more.
struct Argomenti
{
    qsizetype minimo = 0;
    qsizetype massimo = 0;
    const char *errore = nullptr;
};

struct Comando
{
    // "importa", or a group and one of its kinds: "report frequenti".
    const char *nome;
    // A command's lines of the help; for a kind, the description beside its name.
    const char *uso;
    // Every option it takes; any other is a mistake, not something to ignore.
    QList<Opzione> opzioni;
    Argomenti argomenti;
    int (*esegui)(const Contesto &);
};

// A command whose second word names the kind ("report frequenti"): the help's
// lines before and after the list of its kinds, and the mistakes of a second
// word missing or unknown.
struct Gruppo
{
    const char *nome;
    const char *testa;
    const char *coda;
    const char *manca;       // "report vuole un NOME."
    const char *sconosciuto; // "report sconosciuto: %1"
};

// In the order of the help; a group's kinds are listed where its first one stands.
const QList<Comando> &Comandi();
const QList<Gruppo> &Gruppi();

// The functions of the entries.
int ReportFrequenti(const Contesto &c);
int ReportMenoFrequenti(const Contesto &c);
int ReportMaiEstratti(const Contesto &c);
int ReportPosizioni(const Contesto &c);
int ReportMedie(const Contesto &c);
int ReportAmbi(const Contesto &c);
int ReportRitardi(const Contesto &c);
int ReportUniformita(const Contesto &c);
int ReportStoriaNumero(const Contesto &c);
int ReportControlloStorico(const Contesto &c);
int ReportBacktest(const Contesto &c);
int ReportForme(const Contesto &c);
int ReportAmbiRitardi(const Contesto &c);
int ComandoVerificaBiglietti(const Contesto &c);
int ComandoImporta(const Contesto &c);
int ComandoSistema(const Contesto &c);
int StoricoCerca(const Contesto &c);
int StoricoCorreggi(const Contesto &c);
int StoricoElimina(const Contesto &c);
int StoricoAnnulla(const Contesto &c);

} // namespace Cli
