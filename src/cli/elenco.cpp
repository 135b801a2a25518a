// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/elenco.h"

namespace Cli {

namespace {

// The options more than one command takes.
const Opzione Storico{"storico", "FILE"};
// Each Opzione pairs the name the parser matches with the placeholder the help prints for its
// value; an entry with only a name, such as {"riepilogo"} or {"comunque"} below, is a switch,
// since valore defaults to nullptr.
const Opzione FormatoUscita{"formato", "testo|csv|json"};
// For the period reports Dal and Al are listed together with Ultime, since the help offers a
// period either as --dal/--al or as --ultime N; verifica-biglietti lists Dal and Al without
// Ultime, for a range of draws to check against.
const Opzione Dal{"dal", "GG/MM/AAAA"};
const Opzione Al{"al", "GG/MM/AAAA"};
const Opzione Ultime{"ultime", "N"};
// Only ritardi and uniformita list Estratto, which matches the help line that offers it to those
// two.
const Opzione Estratto{"estratto", "numeri|jolly|superstar"};
// Only report backtest lists Seme; the help gives its default as GRANSORTE_SEED, otherwise the
// clock.
const Opzione Seme{"seme", "S"};

// Minimum and maximum count the words after the whole command name. So "report frequenti" alone
// passes, and "report frequenti x" gets this message. Every report kind uses it except
// storia-numero, which wants exactly one word.
const Argomenti SoloNome{0, 0, "report vuole un solo NOME."};

// How storico finds the draw to change.
const Opzione Data{"data", "GG/MM/AAAA"};
// Concorso goes with Anno: the help says a draw number given without --anno is looked up in the
// current year.
const Opzione Concorso{"concorso", "N"};
const Opzione Anno{"anno", "AAAA"};
const Opzione Riga{"riga", "N"};

} // namespace

// The table is built once, on the first call, as a function-local static, which C++ initialises
// only once even when callers run concurrently. The returned reference stays valid until the
// program ends. Each entry is filled by position: the name, the help lines before the kinds, the
// lines after them, then the messages for a missing kind and an unknown one.
const QList<Gruppo> &Gruppi()
{
    static const QList<Gruppo> gruppi = {
        {"report",
         "  report NOME [--storico FILE] [--formato testo|csv|json]\n"
         "      un report della scheda dello storico o un'analisi; NOME è uno di:\n",
         "      ritardi, uniformita, storia-numero, forme, ambi-ritardi: [--dal GG/MM/AAAA]\n"
         "        [--al GG/MM/AAAA] oppure [--ultime N] per un periodo; ritardi e\n"
         "        uniformita anche [--estratto numeri|jolly|superstar]\n"
         "      backtest: [--giocate K] (giocate per estrazione, predefinito 10)\n"
         "        [--seme S] (predefinito: GRANSORTE_SEED, altrimenti dall'orologio)\n",
         "report vuole un NOME.", "report sconosciuto: %1"},
        {"storico",
         "  storico AZIONE [--storico FILE]\n"
         "      corregge o elimina un'estrazione dello storico, con i controlli della\n"
         "      scheda AGGIORNA ESTRAZIONI; AZIONE è una di:\n",
         "      l'estrazione si indica con --data GG/MM/AAAA, --concorso N [--anno AAAA]\n"
         "        (predefinito: l'anno corrente) o --riga N (la riga del file, 1 è\n"
         "        l'intestazione); le altre righe restano identiche byte per byte\n"
         "      correggi: GG/MM/AAAA N1 N2 N3 N4 N5 N6 JOLLY SUPERSTAR CONCORSO, i valori\n"
         "        nuovi; una data prima dell'ultima o un concorso già usato nell'anno\n"
         "        vogliono --comunque\n"
         "      annulla: rimette lo storico com'era prima dell'ultima correzione o\n"
         "        eliminazione (la copia è in FILE.annulla), se non è cambiato da allora\n",
         "storico vuole un'AZIONE.", "azione di storico sconosciuta: %1"},
    };
    return gruppi;
}

// Built once, like Gruppi. A standalone command's uso holds its full help lines, while an entry
// named "group kind" holds only the short description printed beside the kind. Entries stand in
// the order of the help, with each group's kinds kept together.
const QList<Comando> &Comandi()
{
    // The Argomenti triples bound the words after the name: storia-numero {1, 1} wants the number,
    // verifica-biglietti {0, 1} an optional FILE, importa {1, 1} its archive, and storico correggi
    // {10, 10} the date and nine values. Options used by a single command, like giocate or
    // separatore, are written inline instead of as named constants.
    static const QList<Comando> comandi = {
        // The reports of the history tab, each its button's logic.
        {"report frequenti", "Numeri più frequenti", {Storico, FormatoUscita}, SoloNome, ReportFrequenti},
        {"report meno-frequenti", "Numeri meno frequenti", {Storico, FormatoUscita}, SoloNome, ReportMenoFrequenti},
        {"report mai-estratti", "Mai estratti", {Storico, FormatoUscita}, SoloNome, ReportMaiEstratti},
        {"report posizioni", "num + frequenti x posiz.", {Storico, FormatoUscita}, SoloNome, ReportPosizioni},
        {"report medie", "Media numerica", {Storico, FormatoUscita}, SoloNome, ReportMedie},
        {"report ambi", "Ambi frequenti", {Storico, FormatoUscita}, SoloNome, ReportAmbi},
        // The analyses, as their windows compute them.
        {"report ritardi", "Ritardi e frequenze", {Storico, FormatoUscita, Dal, Al, Ultime, Estratto}, SoloNome,
         ReportRitardi},
        {"report uniformita", "Test di uniformità", {Storico, FormatoUscita, Dal, Al, Ultime, Estratto}, SoloNome,
         ReportUniformita},
        {"report storia-numero", "Storia di un numero (report storia-numero N)",
         {Storico, FormatoUscita, Dal, Al, Ultime}, {1, 1, "storia-numero vuole il numero, da 1 a 90."},
         ReportStoriaNumero},
        {"report controllo-storico", "Controllo storico", {Storico, FormatoUscita}, SoloNome, ReportControlloStorico},
        {"report backtest", "Verifica strategie", {Storico, FormatoUscita, {"giocate", "K"}, Seme}, SoloNome,
         ReportBacktest},
        {"report forme", "Forme delle estrazioni", {Storico, FormatoUscita, Dal, Al, Ultime}, SoloNome, ReportForme},
        {"report ambi-ritardi", "Ambi ritardatari", {Storico, FormatoUscita, Dal, Al, Ultime}, SoloNome,
         ReportAmbiRitardi},

        {"verifica-biglietti",
         "  verifica-biglietti [FILE|-] [--storico FILE] [--formato testo|csv|json]\n"
         "                     [--data GG/MM/AAAA | --concorso N [--anno AAAA] |\n"
         "                      --dal GG/MM/AAAA --al GG/MM/AAAA] [--riepilogo]\n"
         "      verifica le giocate di FILE (o dello standard input) contro l'ultima\n"
         "      estrazione, quella scelta o quelle di un periodo; le righe non valide\n"
         "      vanno sullo standard error con il motivo\n",
         {Storico, FormatoUscita, Data, Concorso, Anno, Dal, Al,
          {"riepilogo"}},
         {0, 1, "verifica-biglietti vuole al più un FILE."}, ComandoVerificaBiglietti},

        {"importa",
         "  importa FILE [--storico FILE] [--separatore S] [--intestazione si|no]\n"
         "               [--colonne CAMPI] [--anteprima]\n"
         "      aggiunge allo storico le estrazioni di un archivio che non vi sono già;\n"
         "      CAMPI: i nomi delle colonne separati da virgole, tra data, n1 … n6,\n"
         "      jolly, superstar, concorso, ignora\n",
         {Storico, {"separatore", "S"}, {"intestazione", "si|no"}, {"colonne", "CAMPI"}, {"anteprima"}},
         {1, 1, "importa vuole un solo FILE."}, ComandoImporta},

        // Corrections of the history, each a turn of its one writer.
        {"storico cerca", "mostra le righe dell'estrazione indicata", {Storico, Data, Concorso, Anno, Riga},
         {0, 0, "storico cerca non vuole altri argomenti oltre alle opzioni."}, StoricoCerca},
        {"storico correggi", "sostituisce l'estrazione indicata con i valori dati",
         {Storico, Data, Concorso, Anno, Riga, {"comunque"}},
         {10, 10, "storico correggi vuole la data e i nove valori: GG/MM/AAAA N1 N2 N3 N4 N5 N6 JOLLY SUPERSTAR "
                  "CONCORSO."},
         StoricoCorreggi},
        {"storico elimina", "toglie dallo storico la riga dell'estrazione indicata",
         {Storico, Data, Concorso, Anno, Riga},
         {0, 0, "storico elimina non vuole altri argomenti oltre alle opzioni."}, StoricoElimina},
        {"storico annulla", "annulla l'ultima correzione o eliminazione", {Storico},
         {0, 0, "storico annulla non vuole altri argomenti oltre alle opzioni."}, StoricoAnnulla},

        {"sistema",
         "  sistema --numeri 3,7,12,… [--fissi …] (--integrale | --garanzia 4se6)\n"
         "          [--somma A-B] [--pari A-B] [--consecutivi K] [--decina K]\n"
         "          [--insieme 3,7] [--separati 3,7] [--variante N] [--tempo S]\n"
         "          [--superstar] [--numeri-superstar N,…] [--formato testo|csv|json]\n"
         "      un sistema integrale o ridotto (garanzia t se m, 2 ≤ t ≤ m ≤ 6), con le\n"
         "      condizioni sulle colonne se date (decine 1-10, 11-20, …; --insieme e\n"
         "      --separati si ripetono); stampa le colonne, il costo, la garanzia con\n"
         "      la sua verifica, il limite inferiore e le probabilità esatte. Gli\n"
         "      stessi numeri e parametri danno lo stesso sistema; --variante (1) ne\n"
         "      dà un altro con la stessa garanzia. --tempo (10 secondi) è il massimo\n"
         "      per tutto il comando. Il SuperStar: --numeri-superstar N per tutte le\n"
         "      colonne, N,M,… uno per colonna a turno; con --superstar solo, a caso\n",
         {FormatoUscita, {"numeri", "N,N,…"}, {"fissi", "N,N,…"}, {"integrale"}, {"garanzia", "TseM"},
          {"somma", "A-B"}, {"pari", "A-B"}, {"consecutivi", "K"}, {"decina", "K"}, {"insieme", "N,N,…"},
          {"separati", "N,N,…"}, {"tempo", "S"}, {"variante", "N"}, {"superstar"}, {"numeri-superstar", "N,N,…"}},
         {0, 0, "sistema non vuole altri argomenti oltre alle opzioni."}, ComandoSistema},
    };
    return comandi;
}

} // namespace Cli
