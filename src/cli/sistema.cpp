// SPDX-License-Identifier: GPL-3.0-or-later
// sistema: an integral, reduced or conditioned system of the numbers given,
// with its cost, its proven guarantee, the bound and the exact odds.
#include "cli/comune.h"
#include "cli/elenco.h"

#include "core/impostazioni.h"
#include "sistemi/sistemi.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

namespace Cli {

namespace {

// A whole number, or the message naming the option.
Esito<int> LeggiIntero(const QString &opzione, const QString &testo)
{
    // QString::toInt accepts a leading sign but fails on empty text, on any other character and on
    // a value outside the int range; trimming first lets blanks around the digits pass. For
    // example, "3x" given to --decina returns the message naming --decina and quoting «3x».
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    if (!ok)
        return Fallimento{QStringLiteral("--%1 vuole un numero intero, non «%2».").arg(opzione, testo)};
    return n;
}

// The parameters from the options, or the message of the first mistake.
Esito<Sistemi::Parametri> LeggiParametri(const QCommandLineParser &parser)
{
    // Both helpers take a plain C string so the option loops below can name options through
    // std::pair of const char*.
    const auto valore = [&](const char *nome) { return parser.value(QLatin1String(nome)); };
    const auto impostata = [&](const char *nome) { return parser.isSet(QLatin1String(nome)); };
    Sistemi::Parametri p;
    // Prices come from the settings before any option is looked at, so a bad price setting is
    // reported even when the options are also wrong.
    const Esito<Sistemi::Prezzi> prezzi = Sistemi::PrezziDaImpostazioni(LeggiImpostazioni());
    if (!prezzi)
        return Fallimento{prezzi.Messaggio()};
    p.prezzi = *prezzi;

    // --numeri is the one option always required; --fissi is read only when given.
    if (!impostata("numeri"))
        return Fallimento{QStringLiteral("sistema vuole --numeri.")};
    auto numeri = Sistemi::LeggiNumeri(QStringLiteral("--numeri"), valore("numeri"));
    if (!numeri)
        return Fallimento{numeri.Messaggio()};
    p.numeri = *numeri;
    if (impostata("fissi")) {
        auto fissi = Sistemi::LeggiNumeri(QStringLiteral("--fissi"), valore("fissi"));
        if (!fissi)
            return Fallimento{fissi.Messaggio()};
        p.fissi = *fissi;
    }

    // Exactly one of the two must be set: both set and neither set give the same message. With
    // --integrale, p.tipo, garantiti and su stay as Parametri leaves them.
    if (impostata("integrale") == impostata("garanzia"))
        return Fallimento{QStringLiteral("scegliere --integrale oppure --garanzia TseM (per esempio 4se6).")};
    if (impostata("garanzia")) {
        // Each side is a single digit: "4se6" and "4 SE 6" pass, giving garantiti 4 and su 6,
        // while "10se12" is refused. The pattern is static, so it is compiled once.
        static const QRegularExpression forma(QStringLiteral("^\\s*(\\d)\\s*se\\s*(\\d)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
        const auto m = forma.match(valore("garanzia"));
        if (!m.hasMatch())
            return Fallimento{QStringLiteral("--garanzia vuole la forma TseM, per esempio 4se6, non «%1».").arg(valore("garanzia"))};
        p.tipo = Sistemi::Tipo::Ridotto;
        // The captured groups are single digits, so these toInt calls cannot fail.
        p.garantiti = m.captured(1).toInt();
        p.su = m.captured(2).toInt();
    }

    // --somma and --pari are ranges, written through the pointer into p.filtri. Sharing one loop
    // keeps the error path identical, and the option name goes into the message as "--somma" or
    // "--pari".
    for (const auto &[nome, destinazione] : {std::pair("somma", &p.filtri.somma), std::pair("pari", &p.filtri.pari)}) {
        if (!impostata(nome))
            continue;
        auto intervallo = Sistemi::LeggiIntervallo(QStringLiteral("--") + QLatin1String(nome), valore(nome));
        if (!intervallo)
            return Fallimento{intervallo.Messaggio()};
        *destinazione = *intervallo;
    }
    // --consecutivi and --decina take one whole number each. An option that is not set leaves its
    // filter as Parametri initialised it.
    for (const auto &[nome, destinazione] :
         {std::pair("consecutivi", &p.filtri.consecutivi), std::pair("decina", &p.filtri.decina)}) {
        if (!impostata(nome))
            continue;
        auto n = LeggiIntero(QLatin1String(nome), valore(nome));
        if (!n)
            return Fallimento{n.Messaggio()};
        *destinazione = *n;
    }
    // These options may be repeated. parser.values gives every occurrence, each is read as its own
    // group of numbers, and the groups are appended in the order given. The first bad group stops
    // everything.
    for (const auto &[nome, destinazione] :
         {std::pair("insieme", &p.filtri.insieme), std::pair("separati", &p.filtri.separati)})
        for (const QString &gruppo : parser.values(QLatin1String(nome))) {
            auto letti = Sistemi::LeggiNumeri(QStringLiteral("--") + QLatin1String(nome), gruppo);
            if (!letti)
                return Fallimento{letti.Messaggio()};
            destinazione->append(*letti);
        }

    // Absent --tempo and --variante keep the defaults in Parametri.
    if (impostata("tempo")) {
        const auto tempo = Sistemi::LeggiTempoMs(QStringLiteral("--tempo"), valore("tempo"));
        if (!tempo)
            return Fallimento{tempo.Messaggio()};
        p.tempoMs = *tempo;
    }
    if (impostata("variante")) {
        const auto variante = Sistemi::LeggiVariante(QStringLiteral("--variante"), valore("variante"));
        if (!variante)
            return Fallimento{variante.Messaggio()};
        p.variante = *variante;
    }
    // Giving --numeri-superstar alone also turns SuperStar on. Its list is then refused when
    // empty, even though LeggiNumeri itself accepted it.
    p.superstar = impostata("superstar") || impostata("numeri-superstar");
    if (impostata("numeri-superstar")) {
        auto numeri = Sistemi::LeggiNumeri(QStringLiteral("--numeri-superstar"), valore("numeri-superstar"));
        if (!numeri)
            return Fallimento{numeri.Messaggio()};
        if (numeri->isEmpty())
            return Fallimento{QStringLiteral("--numeri-superstar vuole uno o più numeri da 1 a 90.")};
        p.numeriSuperstar = *numeri;
    }
    return p;
}

// The numbers go into the JSON array in list order, unchanged.
QJsonArray Numeri(const QList<qint32> &numeri)
{
    QJsonArray a;
    for (const qint32 n : numeri)
        a.append(n);
    return a;
}

} // namespace

// Option parsing and ControllaParametri failures go through Sbagliato, while a failure to build
// the system prints its message and returns DatiErrati. Only a built system reaches the output
// switch.
int ComandoSistema(const Contesto &c)
{
    const auto letti = LeggiParametri(c.parser);
    if (!letti)
        return Sbagliato(c.err, letti.Messaggio());
    const Sistemi::Parametri &p = *letti;
    if (const Esito<void> controllati = Sistemi::ControllaParametri(p); !controllati)
        return Sbagliato(c.err, controllati.Messaggio());

    const Esito<Sistemi::Sistema> costruito = Sistemi::CostruisciSistema(p);
    if (!costruito) {
        c.err << costruito.Messaggio() << '\n';
        return DatiErrati;
    }
    const Sistemi::Sistema &s = *costruito;
    // Both tables are built whatever the format: the csv output uses only the columns, and the
    // json output uses both.
    const Tabella colonne = Sistemi::TabellaColonne(s);
    const Tabella probabilita = Sistemi::TabellaProbabilita(s);

    switch (c.formato) {
    case Formato::Testo:
        c.out << Sistemi::Testo(s);
        break;
    case Formato::Csv:
        ScriviCsv(colonne, c.out);
        break;
    case Formato::Json: {
        QJsonObject garanzia{{QStringLiteral("verificata"), s.Garantito()},
                             {QStringLiteral("verificata_con_le_condizioni"), s.prova.VerificataConLeCondizioni()},
                             {QStringLiteral("t"), s.prova.garantiti},
                             {QStringLiteral("m"), s.prova.su},
                             {QStringLiteral("combinazioni"), s.prova.casi},
                             {QStringLiteral("soddisfatte"), s.prova.soddisfatti},
                             {QStringLiteral("testo"), Sistemi::TestoGaranzia(s)}};
        // "mancante" is added only when the proof left a non-empty list, so its absence means no
        // such list.
        if (!s.prova.mancante.isEmpty())
            garanzia.insert(QStringLiteral("mancante"), Numeri(s.prova.mancante));
        QJsonObject documento{{QStringLiteral("tipo"), Sistemi::TestoTipo(p)},
                              {QStringLiteral("numeri"), Numeri(p.numeri)},
                              {QStringLiteral("fissi"), Numeri(p.fissi)},
                              {QStringLiteral("variante"), qint64(p.variante)},
                              {QStringLiteral("colonne"), RigheJson(colonne)},
                              {QStringLiteral("numero_colonne"), qint64(s.colonne.size())},
                              {QStringLiteral("costo_euro"), double(s.costoCentesimi) / 100.0},
                              {QStringLiteral("garanzia"), garanzia},
                              {QStringLiteral("probabilita"), RigheJson(probabilita)},
                              {QStringLiteral("nota"), Sistemi::NotaProbabilita()},
                              {QStringLiteral("frase"), Sistemi::FraseProbabilita()},
                              {QStringLiteral("fermata_per_tempo"), s.fermataPerTempo}};
        // When every column has the same SuperStar number, as in {7,7,7}, the json gets the single
        // number 7; mixed values such as {7,12} give the array [7,12]. The empty case is skipped
        // before first() is called.
        if (!s.superstar.isEmpty()) {
            // One number when every column plays the same, as before; else one per column.
            const bool uno = std::all_of(s.superstar.begin(), s.superstar.end(),
                                         [&](qint32 x) { return x == s.superstar.first(); });
            documento.insert(QStringLiteral("superstar"), uno ? QJsonValue(s.superstar.first())
                                                              : QJsonValue(Numeri(s.superstar)));
        }
        // The explanation is added only when the odds were not computed.
        if (!s.probabilita.calcolate)
            documento.insert(QStringLiteral("senza_probabilita"), Sistemi::TestoSenzaProbabilita(s));
        // The lower bound and the greedy column count are written only for reduced systems;
        // integral systems omit both keys.
        if (p.tipo == Sistemi::Tipo::Ridotto) {
            documento.insert(QStringLiteral("limite_inferiore"), s.limiteInferiore);
            documento.insert(QStringLiteral("colonne_greedy"), s.greedy);
        }
        ScriviJson(documento, c.out);
        break;
    }
    }
    return Successo;
}

} // namespace Cli
