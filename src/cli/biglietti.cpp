// SPDX-License-Identifier: GPL-3.0-or-later
// verifica-biglietti: the plays of a file or of standard input against one
// draw or a period, checked and reported as "Verifica biglietti" does.
#include "cli/comune.h"
#include "cli/elenco.h"
#include "core/esito.h"
#include "core/impostazioni.h"

#include "history/data.h"
#include "verification/giocate.h"
#include "verification/tabelle.h"
#include "verification/riscontro.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace Cli {

namespace {

// The plays' text: a file (a pipe too, as "<(…)" gives), or standard input
// for "-" or no file; read whole, or refused.
Esito<QString> LeggiIngresso(const QStringList &posizionali)
{
    if (posizionali.size() > 1 && posizionali[1] != u"-")
        return LeggiFileGiocate(posizionali[1], TubiAmmessi::Si);
    return LeggiStandardInputGiocate();
}

std::optional<QDate> Data(const Contesto &c, const QString &opzione, QString &errore)
{
    const std::optional<QDate> data = TryStrToDate(c.parser.value(opzione));
    if (!data)
        errore = QStringLiteral("--%1 vuole una data gg/mm/aaaa, non «%2».").arg(opzione, c.parser.value(opzione));
    return data;
}

// The draws chosen by the options, defaulting as the window does: the
// latest draw, the year of the latest draw, the whole history as a period.
Esito<SceltaEstrazioni> LeggiScelta(const Contesto &c, const TEstrazioni &estrazioni)
{
    const auto impostata = [&](const char *nome) { return c.parser.isSet(QLatin1String(nome)); };
    const bool perData = impostata("data");
    const bool perConcorso = impostata("concorso") || impostata("anno");
    const bool periodo = impostata("dal") || impostata("al");
    if (int(perData) + int(perConcorso) + int(periodo) > 1)
        return Fallimento{QStringLiteral("scegliere una sola tra --data, --concorso e --dal/--al.")};
    if (impostata("anno") && !impostata("concorso"))
        return Fallimento{QStringLiteral("--anno vale solo con --concorso.")};

    SceltaEstrazioni scelta;
    if (!estrazioni.isEmpty()) {
        const TEstrazione &ultima = estrazioni.at(IndiceUltimaEstrazione(estrazioni));
        scelta.data = ultima.Data;
        scelta.anno = ultima.Data.year();
        scelta.dal = PrimaData(estrazioni);
        scelta.al = ultima.Data;
    }
    QString errore;
    if (perData) {
        const std::optional<QDate> data = Data(c, QStringLiteral("data"), errore);
        if (!data)
            return Fallimento{errore};
        scelta.data = *data;
    } else if (perConcorso) {
        scelta.tipo = SceltaEstrazioni::Tipo::Concorso;
        bool ok = false;
        scelta.concorso = c.parser.value(QStringLiteral("concorso")).toInt(&ok);
        if (!ok || scelta.concorso < 1)
            return Fallimento{QStringLiteral("--concorso vuole un numero da 1 in su.")};
        if (impostata("anno")) {
            scelta.anno = c.parser.value(QStringLiteral("anno")).toInt(&ok);
            if (!ok || scelta.anno < 1 || scelta.anno > 9999)
                return Fallimento{QStringLiteral("--anno vuole un anno da 1 a 9999.")};
        }
    } else if (periodo) {
        scelta.tipo = SceltaEstrazioni::Tipo::Periodo;
        for (const auto &[nome, data] :
             {std::pair(QStringLiteral("dal"), &scelta.dal), std::pair(QStringLiteral("al"), &scelta.al)}) {
            if (!c.parser.isSet(nome))
                continue;
            const std::optional<QDate> letta = Data(c, nome, errore);
            if (!letta)
                return Fallimento{errore};
            *data = *letta;
        }
    }
    return scelta;
}

} // namespace

int ComandoVerificaBiglietti(const Contesto &c)
{
    const std::optional<TEstrazioni> estrazioni = CaricaStoricoScelto(c);
    if (!estrazioni)
        return DatiErrati;
    const Esito<SceltaEstrazioni> scelta = LeggiScelta(c, *estrazioni);
    if (!scelta)
        return Sbagliato(c.err, scelta.Messaggio());

    const Esito<QString> testo = LeggiIngresso(c.posizionali);
    if (!testo) {
        c.err << testo.Messaggio() << '\n';
        return DatiErrati;
    }
    const GiocateLette lette = LeggiGiocate(*testo);
    for (const RigaNonValida &r : lette.Scartate)
        c.err << QStringLiteral("Riga %1: «%2»: %3").arg(r.Riga).arg(r.Testo, r.Motivo) << '\n';
    if (lette.Giocate.isEmpty()) {
        c.err << "Nessuna giocata da verificare.\n";
        return DatiErrati;
    }

    // The counts first: the first line and the summary need them before any row.
    const SceltaEstrazioni &s = *scelta;
    const Impostazioni impostazioni = LeggiImpostazioni();
    // A refused price would leave the default one in the cost: no cost at all.
    if (!impostazioni.PrezziRifiutati.isEmpty()) {
        c.err << impostazioni.PrezziRifiutati << '\n';
        return DatiErrati;
    }
    const PrezziGiocata prezzi{impostazioni.PrezzoColonnaCentesimi, impostazioni.PrezzoSuperstarCentesimi};
    const EsitoVerifica esito = VerificaGiocate(lette, *estrazioni, s, {}, prezzi);
    if (esito.scelte.isEmpty()) {
        c.err << esito.testo << '\n';
        return DatiErrati;
    }

    // Then the rows, checked again as they are written, never held: over a
    // period most rows win nothing, and the window then shows only the others.
    const bool periodo = s.tipo == SceltaEstrazioni::Tipo::Periodo;
    const TabellaAFlusso risultati{RigheRiscontri::Colonne(), [&](const TabellaAFlusso::Scrittore &scrivi) {
                                       RigheRiscontri righe(lette.Giocate, esito.scelte);
                                       ControllaPeriodo(lette.Giocate, esito.scelte,
                                                        {.riga = [&](const RigaRiscontro &riga) { scrivi(righe.Riga(riga)); },
                                                         .soloVincenti = periodo});
                                   }};
    const TabellaAFlusso riepilogo{ColonneTabellaConteggi(), [&](const TabellaAFlusso::Scrittore &scrivi) {
                                       for (qsizetype i = 0; i < NumeroRigheConteggi(lette.Giocate); ++i)
                                           scrivi(RigaConteggi(lette.Giocate, esito.riscontro, prezzi, i));
                                   }};
    const bool soloRiepilogo = c.parser.isSet(QStringLiteral("riepilogo"));

    switch (c.formato) {
    case Formato::Testo:
        c.out << esito.testo << "\n\n";
        if (!soloRiepilogo) {
            c.out << (periodo ? "Risultati (solo le righe vincenti)\n" : "Risultati\n");
            ScriviTesto(risultati, c.out);
            c.out << '\n';
        }
        c.out << "Riepilogo\n";
        ScriviTesto(riepilogo, c.out);
        c.out << '\n' << FraseCosto(esito.costo) << '\n';
        break;
    case Formato::Csv:
        ScriviCsv(soloRiepilogo ? riepilogo : risultati, c.out);
        break;
    case Formato::Json: {
        // The document laid out by Qt, with the long tables written into it
        // where their places are kept, a row at a time; with --riepilogo
        // the results are left out, as in the other formats.
        const QString posto = QStringLiteral("\x01posto\x01");
        const CostoGiocate &costo = esito.costo;
        QJsonObject documento{
            {QStringLiteral("esito"), esito.testo},
            {QStringLiteral("costo"),
             QJsonObject{{QStringLiteral("giocate"), costo.giocate},
                         {QStringLiteral("con_superstar"), costo.conSuperstar},
                         {QStringLiteral("estrazioni"), costo.estrazioni},
                         {QStringLiteral("prezzo_giocata_centesimi"), costo.prezzi.colonna},
                         {QStringLiteral("prezzo_superstar_centesimi"), costo.prezzi.superstar},
                         {QStringLiteral("centesimi"), costo.centesimi ? QJsonValue(*costo.centesimi) : QJsonValue()},
                         {QStringLiteral("testo"), TestoCosto(costo)}}},
            {QStringLiteral("riepilogo"), posto},
            {QStringLiteral("scartate"), RigheJson(TabellaScartate(lette.Scartate))}};
        QList<const TabellaAFlusso *> tabelle{&riepilogo};
        if (!soloRiepilogo) {
            documento.insert(QStringLiteral("risultati"), posto);
            tabelle.append(&risultati);
        }
        const QString scritto = QString::fromUtf8(QJsonDocument(documento).toJson(QJsonDocument::Indented));
        // The keys come sorted, "riepilogo" before "risultati", and no text
        // the user gave comes before them (a quote of theirs would be escaped).
        const QString segno = QStringLiteral("\"\\u0001posto\\u0001\"");
        qsizetype da = 0;
        for (const TabellaAFlusso *tabella : tabelle) {
            const qsizetype qui = scritto.indexOf(segno, da);
            Q_ASSERT(qui >= da);
            c.out << QStringView(scritto).sliced(da, qui - da);
            ScriviRigheJson(*tabella, c.out);
            da = qui + segno.size();
        }
        c.out << QStringView(scritto).sliced(da);
        break;
    }
    }
    return Successo;
}

} // namespace Cli
