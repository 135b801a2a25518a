// SPDX-License-Identifier: GPL-3.0-or-later
// The analyses and the strategy check on the command line: the same
// computations, tables and sentences as their windows.
#include "cli/comune.h"
#include "cli/elenco.h"
#include "core/esito.h"

#include "analysis/controllo.h"
#include "analysis/periodo.h"
#include "analysis/ritardi.h"
#include "analysis/storianumero.h"
#include "analysis/uniformita.h"
#include "core/conversioni.h"
#include "core/gioco.h"
#include "core/impostazioni.h"
#include "history/data.h"
#include "history/logcaricamento.h"
#include "verification/generatori.h"
#include "verification/tabelle.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace Cli {

namespace {

// The four headings. IntestazioneBacktest is also written as the prefix of the progress line on
// stderr and as the JSON title of the backtest.
const QString IntestazioneRitardi = QStringLiteral("Ritardi e frequenze");
const QString IntestazioneUniformita = QStringLiteral("Test di uniformità");
const QString IntestazioneControllo = QStringLiteral("Controllo storico");
const QString IntestazioneBacktest = QStringLiteral("Verifica strategie");

// The period of --ultime N or --dal/--al; the whole history without them.
// A date left out is that of the first or the last draw, as the window starts.
Esito<Periodo> LeggiPeriodo(const QCommandLineParser &parser, const TEstrazioni &estrazioni)
{
    // A default Periodo stands for the whole history. Below, only tipo and the fields of the
    // chosen kind are set.
    Periodo periodo;
    const bool ultime = parser.isSet(QStringLiteral("ultime"));
    const bool date = parser.isSet(QStringLiteral("dal")) || parser.isSet(QStringLiteral("al"));
    // --ultime and a date range cannot be combined. Giving both is refused before any value is
    // parsed.
    if (ultime && date)
        return Fallimento{QStringLiteral("--ultime non si combina con --dal e --al.")};
    if (ultime) {
        bool ok = false;
        periodo.tipo = Periodo::Tipo::Ultime;
        // Text that is not an integer leaves ok false. So "--ultime abc" and "--ultime 0" both
        // reach the same error.
        periodo.ultime = parser.value(QStringLiteral("ultime")).toLongLong(&ok);
        if (!ok || periodo.ultime < 1)
            return Fallimento{QStringLiteral("--ultime vuole un numero di estrazioni da 1 in su.")};
    } else if (date) {
        periodo.tipo = Periodo::Tipo::Date;
        // The first and last draw are found by Data, not by position in the list. On an empty
        // history both iterators equal cend, so a bound that is left out stays unset.
        const auto [prima, ultima] = std::minmax_element(
            estrazioni.cbegin(), estrazioni.cend(),
            [](const TEstrazione &a, const TEstrazione &b) { return a.Data < b.Data; });
        // dal and al are handled alike. A given date is parsed, and a missing one takes the date
        // of the matching extreme draw. For example, "--al 31/12/2020" alone gives dal = the
        // earliest draw's date and al = 31/12/2020.
        for (const auto &[nome, data, estremo] : {std::tuple(QStringLiteral("dal"), &periodo.dal, prima),
                                                  std::tuple(QStringLiteral("al"), &periodo.al, ultima)}) {
            if (parser.isSet(nome)) {
                const std::optional<QDate> letta = TryStrToDate(parser.value(nome));
                if (!letta)
                    return Fallimento{QStringLiteral("--%1 vuole una data gg/mm/aaaa, non «%2».").arg(nome, parser.value(nome))};
                *data = *letta;
            } else if (estremo != estrazioni.cend()) {
                *data = estremo->Data;
            }
        }
    }
    // The Periodo converts into a successful Esito.
    return periodo;
}

// Without --estratto, tutti chooses between all three kinds and the numbers alone. The name is
// compared exactly, so "Jolly" with a capital is refused.
Esito<QList<Estratto>> LeggiEstratti(const QCommandLineParser &parser, bool tutti)
{
    if (!parser.isSet(QStringLiteral("estratto")))
        return tutti ? QList<Estratto>{Estratto::Numeri, Estratto::Jolly, Estratto::Superstar}
                     : QList<Estratto>{Estratto::Numeri};
    const QString nome = parser.value(QStringLiteral("estratto"));
    if (nome == u"numeri")
        return QList<Estratto>{Estratto::Numeri};
    if (nome == u"jolly")
        return QList<Estratto>{Estratto::Jolly};
    if (nome == u"superstar")
        return QList<Estratto>{Estratto::Superstar};
    return Fallimento{QStringLiteral("--estratto vuole numeri, jolly o superstar, non «%1».").arg(nome)};
}

} // namespace

// The title line, the sentence, a blank line, the table.
void ScriviTabellaConTesto(const Contesto &c, const QString &nome, const QString &titolo, const QString &riepilogo,
                           const Tabella &tabella, QJsonObject extra)
{
    // Only Testo prints the title and the sentence above the table. Csv writes the bare table.
    // Json adds the report fields into extra, replacing any keys of the same name that the caller
    // passed.
    switch (c.formato) {
    case Formato::Testo:
        c.out << titolo << '\n' << riepilogo << "\n\n";
        ScriviTesto(tabella, c.out);
        break;
    case Formato::Csv:
        ScriviCsv(tabella, c.out);
        break;
    case Formato::Json:
        extra.insert(QStringLiteral("report"), nome);
        extra.insert(QStringLiteral("titolo"), titolo);
        extra.insert(QStringLiteral("riepilogo"), riepilogo);
        extra.insert(QStringLiteral("righe"), RigheJson(tabella));
        ScriviJson(extra, c.out);
        break;
    }
}

// A history that fails to load returns DatiErrati, and the loader has already said why. A bad
// period is a usage error with the help hint. A selection refused by Seleziona is a data error,
// printed without the hint.
std::variant<Analisi, int> Prepara(const Contesto &c)
{
    std::optional<TEstrazioni> storia = CaricaStoricoScelto(c);
    if (!storia)
        return int(DatiErrati);
    const Esito<Periodo> periodo = LeggiPeriodo(c.parser, *storia);
    if (!periodo)
        return Sbagliato(c.err, periodo.Messaggio());
    Esito<Selezione> selezione = Seleziona(*storia, *periodo);
    if (!selezione) {
        c.err << selezione.Messaggio() << '\n';
        return int(DatiErrati);
    }
    // The selection is moved out of its Esito into the Analisi, next to the loaded history.
    return Analisi{*storia, std::move(selezione).Valore()};
}

namespace {

// The same with what --estratto names: all three or the numbers when it is not given.
std::variant<std::pair<QList<Estratto>, Analisi>, int> PreparaEstratti(const Contesto &c, bool tutti)
{
    // --estratto is checked before Prepara, so a wrong name fails without reading the history
    // file.
    Esito<QList<Estratto>> estratti = LeggiEstratti(c.parser, tutti);
    if (!estratti)
        return Sbagliato(c.err, estratti.Messaggio());
    std::variant<Analisi, int> a = Prepara(c);
    // Index 1 holds the exit code that Prepara already reported.
    if (a.index() == 1)
        return std::get<1>(a);
    return std::pair(std::move(estratti).Valore(), std::get<0>(std::move(a)));
}

// Nothing is written when TestoIgnorati gives empty text. Any note goes to err, so the report on
// out stays the same.
void NotaIgnorati(const Contesto &c, qint64 ignorati)
{
    if (const QString nota = TestoIgnorati(ignorati); !nota.isEmpty())
        c.err << nota << '\n';
}

} // namespace

// With tutti false the list holds one kind: the one --estratto names, or the numbers. Only the
// first entry is used.
int ReportRitardi(const Contesto &c)
{
    const auto preparata = PreparaEstratti(c, false);
    if (preparata.index() == 1)
        return std::get<1>(preparata);
    const auto &[estratti, analisi] = std::get<0>(preparata);
    const Selezione &s = analisi.selezione;
    const Estratto estratto = estratti.first();
    const RitardiFrequenze r = CalcolaRitardiFrequenze(s.estrazioni, estratto);
    const QString titolo = TitoloConPeriodo(IntestazioneRitardi, s);
    const Tabella tabella = TabellaRitardi(r);
    // In text the kind's name becomes a second title line and the name argument is unused. In Json
    // it travels as the "estratto" field. Csv drops both the title and the extra field.
    if (c.formato == Formato::Testo)
        ScriviTabellaConTesto(c, {}, titolo + u'\n' + Regola(estratto).nome, RiepilogoRitardi(r, false), tabella);
    else
        ScriviTabellaConTesto(c, QStringLiteral("ritardi"), titolo, RiepilogoRitardi(r, false), tabella,
                              {{QStringLiteral("estratto"), Regola(estratto).nome}});
    NotaIgnorati(c, r.ignorati);
    return Successo;
}

// One uniformity test is computed per kind. The ignored draws are summed over all kinds, so the
// note reports them once.
int ReportUniformita(const Contesto &c)
{
    const auto preparata = PreparaEstratti(c, true);
    if (preparata.index() == 1)
        return std::get<1>(preparata);
    const auto &[estratti, analisi] = std::get<0>(preparata);
    const Selezione &s = analisi.selezione;
    QList<TestUniformita> test;
    qint64 ignorati = 0;
    for (const Estratto e : estratti) {
        const RitardiFrequenze r = CalcolaRitardiFrequenze(s.estrazioni, e);
        ignorati += r.ignorati;
        test.append(CalcolaTestUniformita(r));
    }
    const QString titolo = TitoloConPeriodo(IntestazioneUniformita, s);
    switch (c.formato) {
    case Formato::Testo: {
        c.out << titolo << '\n';
        // Labels and values are paired by index. valori.value(v) gives an empty string if a test
        // has fewer values than there are labels.
        const QStringList etichette = EtichetteUniformita();
        for (const TestUniformita &t : test) {
            c.out << '\n' << TitoloUniformita(t.estratto) << '\n';
            const QStringList valori = ValoriUniformita(t);
            for (qsizetype v = 0; v < etichette.size(); ++v)
                c.out << "  " << etichette[v] << ": " << valori.value(v) << '\n';
            c.out << t.frase << '\n';
        }
        break;
    }
    // Csv and Json put all the tests into a single table, one row each. Json has no sentence field
    // here.
    case Formato::Csv:
        ScriviCsv(TabellaUniformita(test), c.out);
        break;
    case Formato::Json:
        ScriviJson({{QStringLiteral("report"), QStringLiteral("uniformita")},
                    {QStringLiteral("titolo"), titolo},
                    {QStringLiteral("righe"), RigheJson(TabellaUniformita(test))}},
                   c.out);
        break;
    }
    NotaIgnorati(c, ignorati);
    return Successo;
}

// The number is the third positional word, after the two command words. It is checked before
// Prepara, so a bad value costs no file read. An empty or non-numeric word leaves ok false.
int ReportStoriaNumero(const Contesto &c)
{
    bool ok = false;
    const int numero = c.posizionali[2].toInt(&ok);
    if (!ok || numero < 1 || numero > NumeroMassimo)
        return Sbagliato(c.err, QStringLiteral("storia-numero vuole un numero da 1 a 90, non «%1».")
                                    .arg(c.posizionali[2]));
    std::variant<Analisi, int> a = Prepara(c);
    if (a.index() == 1)
        return std::get<1>(a);
    const Selezione &s = std::get<0>(a).selezione;
    const StoriaNumero storia = CalcolaStoriaNumero(s.estrazioni, numero);
    ScriviTabellaConTesto(c, QStringLiteral("storia-numero"), TitoloConPeriodo(TitoloStoriaNumero(numero), s),
                          RiepilogoStoriaNumero(storia), TabellaStoriaNumero(storia),
                          {{QStringLiteral("numero"), numero}});
    return Successo;
}

// No period or --estratto applies here. The whole history is loaded through a LogCaricamento,
// whose contents ControllaStorico uses alongside the draws.
int ReportControlloStorico(const Contesto &c)
{
    LogCaricamento log;
    const std::optional<TEstrazioni> storia = CaricaStoricoScelto(c, &log);
    if (!storia)
        return DatiErrati;
    const ControlloStorico controllo = ControllaStorico(*storia, LeggiLogCaricamento(log));
    ScriviTabellaConTesto(c, QStringLiteral("controllo-storico"), IntestazioneControllo, RiepilogoControllo(controllo),
                          TabellaControllo(controllo));
    return Successo;
}

namespace {

// "Verifica strategie: 42%" on a terminal, rewritten in place.
class Avanzamento
{
public:
    // The display is active only when stderr is a terminal. When it is redirected, no
    // carriage-return lines are mixed into it.
    explicit Avanzamento(QTextStream &err) : m_err(err), m_attivo(isatty(fileno(stderr)) != 0) {}
    // Fine clears only if something was written, with m_ultimo still -1 otherwise. Forty spaces
    // blank the line and a final \r returns the cursor, so the results that follow start on a
    // clean line.
    void Fine()
    {
        if (m_attivo && m_ultimo >= 0)
            m_err << '\r' << QString(40, u' ') << '\r' << Qt::flush;
    }
    void operator()(qint64 fatte, qint64 totali)
    {
        // For example, fatte 3 of totali 7 gives 300/7 = 42, printed as "42%". A zero total counts
        // as 100. A write happens only when the percentage changes, so there are at most 101
        // writes however many steps there are.
        const int percento = totali > 0 ? int(fatte * 100 / totali) : 100;
        if (!m_attivo || percento == m_ultimo)
            return;
        m_ultimo = percento;
        m_err << '\r' << IntestazioneBacktest << ": " << percento << '%' << Qt::flush;
    }

private:
    QTextStream &m_err;
    bool m_attivo;
    int m_ultimo = -1;
};

} // namespace

int ReportBacktest(const Contesto &c)
{
    // Without --giocate the default count applies. A given value must parse and lie in 1..100.
    int giocate = GiocatePredefinite;
    if (c.parser.isSet(QStringLiteral("giocate"))) {
        bool ok = false;
        giocate = c.parser.value(QStringLiteral("giocate")).toInt(&ok);
        if (!ok || giocate < 1 || giocate > 100)
            return Sbagliato(c.err, QStringLiteral("--giocate vuole un numero da 1 a 100."));
    }
    // The seed comes from the settings unless --seme is given. A stored seed that the settings
    // refused stops the run with that message, but only when --seme does not replace it.
    const Impostazioni impostazioni = LeggiImpostazioni();
    std::optional<quint32> seme = impostazioni.Seme;
    if (c.parser.isSet(QStringLiteral("seme"))) {
        seme = LeggiSeme(c.parser.value(QStringLiteral("seme")));
        if (!seme)
            return Sbagliato(c.err, QStringLiteral("--seme vuole un numero decimale da 0 a 4294967295."));
    } else if (!impostazioni.SemeRifiutato.isEmpty()) {
        return Sbagliato(c.err, impostazioni.SemeRifiutato);
    }
    const std::optional<TEstrazioni> storia = CaricaStoricoScelto(c);
    if (!storia)
        return DatiErrati;

    // SemeVerifica turns the optional seed into the one actually used. That value appears in the
    // text and in the JSON "seme" field.
    const quint32 usato = SemeVerifica(seme);
    OpzioniBacktest opzioni;
    opzioni.GiocatePerEstrazione = giocate;
    Avanzamento avanzamento(c.err);
    // std::ref makes the callback call the local avanzamento, which lives until after the backtest
    // returns. Fine then clears the progress line before anything is written to out.
    opzioni.Avanzamento = std::ref(avanzamento);
    const EsitoBacktest esito = EseguiBacktestProgramma(*storia, usato, opzioni);
    avanzamento.Fine();

    const Tabella tabella = TabellaConfronti(esito);
    const QString testo = TestoEsitoBacktest(esito, storia->size(), giocate, usato);
    switch (c.formato) {
    case Formato::Testo:
        c.out << IntestazioneBacktest << '\n' << testo << "\n\n";
        ScriviTesto(tabella, c.out);
        // Only text adds the commentary of each comparison after the table. Csv carries just the
        // table.
        for (const Confronto &confronto : esito.Confronti)
            c.out << '\n' << CommentoConfronto(confronto).join(u'\n') << '\n';
        break;
    case Formato::Csv:
        ScriviCsv(tabella, c.out);
        break;
    case Formato::Json:
        ScriviJson({{QStringLiteral("report"), QStringLiteral("backtest")},
                    {QStringLiteral("titolo"), IntestazioneBacktest},
                    {QStringLiteral("riepilogo"), testo},
                    {QStringLiteral("seme"), qint64(usato)},
                    {QStringLiteral("giocate_per_estrazione"), giocate},
                    {QStringLiteral("righe"), RigheJson(tabella)}},
                   c.out);
        break;
    }
    return Successo;
}

} // namespace Cli
