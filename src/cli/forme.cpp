// SPDX-License-Identifier: GPL-3.0-or-later
// "Forme delle estrazioni" and "Ambi ritardatari" on the command line: the
// same computations, tables and sentences as their windows.
#include "cli/comune.h"
#include "cli/elenco.h"

#include "analysis/forme.h"
#include "analysis/ritardi.h"
#include "analysis/ritardiambi.h"
#include "analysis/uniformita.h"
#include "core/tabella.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

namespace Cli {

namespace {

// These are the bare headings; TitoloConPeriodo adds the selected period to them in every format.
const QString IntestazioneForme = QStringLiteral("Forme delle estrazioni");
const QString IntestazioneAmbi = QStringLiteral("Ambi ritardatari");

} // namespace

int ReportForme(const Contesto &c)
{
    // Prepara yields either the history with its selection or an exit code. Index 1 is that code,
    // returned as is because Prepara has already written the message.
    std::variant<Analisi, int> a = Prepara(c);
    if (a.index() == 1)
        return std::get<1>(a);
    const Selezione &s = std::get<0>(a).selezione;
    // Only the draws of the chosen period are analysed, not the whole history.
    const FormeOsservate forme = CalcolaForme(s.estrazioni);
    const QString titolo = TitoloConPeriodo(IntestazioneForme, s);
    switch (c.formato) {
    case Formato::Testo:
        // Text shows each shape in turn: its name and explanation, its own table, then the
        // chi-square line and the sentence that reads it.
        c.out << titolo << '\n' << RiepilogoForme(forme) << '\n';
        for (const FormaOsservata &forma : forme.forme) {
            c.out << '\n' << NomeForma(forma.forma) << ". " << SpiegazioneForma(forma.forma) << "\n\n";
            ScriviTesto(TabellaForma(forma), c.out);
            c.out << TestoChiQuadro(forma) << ". " << forma.frase << '\n';
        }
        break;
    case Formato::Csv:
        // Csv carries only the combined table; the per-shape test figures appear only in text and
        // json.
        ScriviCsv(TabellaForme(forme, false), c.out);
        break;
    case Formato::Json: {
        QJsonArray test;
        for (const FormaOsservata &forma : forme.forme) {
            QJsonObject t{{QStringLiteral("forma"), ChiaveForma(forma.forma)},
                          {QStringLiteral("classi"), forma.classi.size()},
                          {QStringLiteral("lettura"), forma.frase}};
            // The three test figures are added only when the test could be computed, so a reader
            // of the json must treat chi_quadro, gradi_di_liberta and p_value as optional.
            if (forma.test.calcolabile) {
                t.insert(QStringLiteral("chi_quadro"), forma.test.statistica);
                t.insert(QStringLiteral("gradi_di_liberta"), forma.test.gradiLiberta);
                t.insert(QStringLiteral("p_value"), forma.test.pValore);
            }
            test.append(t);
        }
        ScriviJson({{QStringLiteral("report"), QStringLiteral("forme")},
                    {QStringLiteral("titolo"), titolo},
                    {QStringLiteral("riepilogo"), RiepilogoForme(forme, false)},
                    {QStringLiteral("righe"), RigheJson(TabellaForme(forme, false))},
                    {QStringLiteral("test"), test}},
                   c.out);
        break;
    }
    }
    // The note on discarded draws goes to standard error after the output in every format. This
    // keeps csv and json on standard output parseable, and the exit code stays Successo.
    if (const QString nota = TestoScartate(forme.scartate); !nota.isEmpty())
        c.err << nota << '\n';
    return Successo;
}

int ReportAmbiRitardi(const Contesto &c)
{
    std::variant<Analisi, int> a = Prepara(c);
    if (a.index() == 1)
        return std::get<1>(a);
    const Selezione &s = std::get<0>(a).selezione;
    const RitardiAmbi ambi = CalcolaRitardiAmbi(s.estrazioni);
    const QString titolo = TitoloConPeriodo(IntestazioneAmbi, s);
    const QString riepilogo = RiepilogoRitardiAmbi(ambi) + u' ' + TestoIndipendenzaAmbi();
    const Tabella tabella = TabellaRitardiAmbi(ambi);
    // Text and csv share ScriviTabellaConTesto; json is built here because two of its columns are
    // merged.
    if (c.formato != Formato::Json) {
        ScriviTabellaConTesto(c, QStringLiteral("ambi-ritardi"), titolo, riepilogo, tabella);
    } else {
        // The two numbers as one array, "ambo": [3, 17].
        QJsonArray righe = RigheJson(tabella);
        // The keys are computed with Chiave from the column titles, the way RigheJson names the
        // fields, so take finds them.
        const QString primo = Chiave(tabella.colonne[ColAmboPrimo].titolo);
        const QString secondo = Chiave(tabella.colonne[ColAmboSecondo].titolo);
        for (QJsonValueRef riga : righe) {
            QJsonObject o = riga.toObject();
            // take removes both fields and returns their values. A row with 3 and 17 in those
            // columns ends up with "ambo": [3, 17] and no separate numbers.
            o.insert(QStringLiteral("ambo"), QJsonArray{o.take(primo), o.take(secondo)});
            // toObject gave a copy, so only assigning it back through the reference changes the
            // array.
            riga = o;
        }
        ScriviJson({{QStringLiteral("report"), QStringLiteral("ambi-ritardi")},
                    {QStringLiteral("titolo"), titolo},
                    {QStringLiteral("riepilogo"), riepilogo},
                    {QStringLiteral("ritardo_piu_lungo"), ambi.ritardoPiuLungo},
                    {QStringLiteral("ritardo_piu_lungo_atteso"), ambi.ritardoPiuLungoAtteso},
                    {QStringLiteral("probabilita_ritardo_piu_lungo"), ambi.probabilitaPiuLungo},
                    {QStringLiteral("righe"), righe}},
                   c.out);
    }
    if (const QString nota = TestoIgnorati(ambi.ignorati); !nota.isEmpty())
        c.err << nota << '\n';
    return Successo;
}

} // namespace Cli
