// SPDX-License-Identifier: GPL-3.0-or-later
// verifica-biglietti: the plays of a file or of standard input against one
// draw or a period, checked and reported as "Verifica biglietti" does.
#include "cli/comune.h"
#include "cli/elenco.h"
#include "core/esito.h"

#include "history/data.h"
#include "verification/giocate.h"
#include "verification/tabelle.h"
#include "verification/riscontro.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace Cli {

namespace {

// The plays' text: a file, or standard input for "-" or no file.
Esito<QString> LeggiIngresso(const QStringList &posizionali)
{
    if (posizionali.size() > 1 && posizionali[1] != u"-")
        return LeggiFileGiocate(posizionali[1]);
    QFile ingresso;
    if (!ingresso.open(stdin, QIODevice::ReadOnly))
        return Fallimento{QStringLiteral("Impossibile leggere lo standard input.")};
    const QByteArray byte = ingresso.read(MassimoFileGiocate + 1);
    if (byte.size() > MassimoFileGiocate)
        return Fallimento{QStringLiteral("Lo standard input è troppo grande per essere un elenco di giocate.")};
    return TestoDaByte(byte);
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

    const SceltaEstrazioni &s = *scelta;
    const EsitoVerifica esito = VerificaGiocate(lette, *estrazioni, s, {});
    if (esito.scelte.isEmpty()) {
        c.err << esito.testo << '\n';
        return DatiErrati;
    }

    // Over a period most rows win nothing: the window then shows only the others.
    const bool periodo = s.tipo == SceltaEstrazioni::Tipo::Periodo;
    const Tabella risultati = TabellaRiscontri(lette.Giocate, esito.scelte, esito.riscontro, periodo);
    const Tabella riepilogo = TabellaConteggi(lette.Giocate, esito.riscontro);

    switch (c.formato) {
    case Formato::Testo:
        c.out << esito.testo << "\n\n";
        if (!c.parser.isSet(QStringLiteral("riepilogo"))) {
            c.out << (periodo ? "Risultati (solo le righe vincenti)\n" : "Risultati\n");
            ScriviTesto(risultati, c.out);
            c.out << '\n';
        }
        c.out << "Riepilogo\n";
        ScriviTesto(riepilogo, c.out);
        break;
    case Formato::Csv:
        ScriviCsv(c.parser.isSet(QStringLiteral("riepilogo")) ? riepilogo : risultati, c.out);
        break;
    case Formato::Json: {
        ScriviJson({{QStringLiteral("esito"), esito.testo},
                    {QStringLiteral("risultati"), RigheJson(risultati)},
                    {QStringLiteral("riepilogo"), RigheJson(riepilogo)},
                    {QStringLiteral("scartate"), RigheJson(TabellaScartate(lette.Scartate))}},
                   c.out);
        break;
    }
    }
    return Successo;
}

} // namespace Cli
