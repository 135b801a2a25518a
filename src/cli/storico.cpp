// SPDX-License-Identifier: GPL-3.0-or-later
// storico: a draw of the history found, corrected or deleted, and the last
// change undone, with the checks of the new-draw entry and through the
// history file's one writer.
#include "cli/comune.h"
#include "cli/elenco.h"

#include "core/conversioni.h"
#include "history/correzione.h"
#include "history/data.h"
#include "history/filestorico.h"
#include "history/nuovaestrazione.h"

#include <QCommandLineParser>
#include <QDate>
#include <QFileInfo>
#include <QTextStream>

#include <array>
#include <variant>

namespace Cli {

namespace {

// The search that --data, --concorso [--anno] or --riga asks for, or the
// exit code of a usage mistake.
std::variant<TRicercaEstrazione, int> Ricerca(const Contesto &c, int annoCorrente)
{
    const QCommandLineParser &p = c.parser;
    const int quante = int(p.isSet(QStringLiteral("data"))) + int(p.isSet(QStringLiteral("concorso")))
        + int(p.isSet(QStringLiteral("riga")));
    if (quante != 1)
        return Sbagliato(c.err, QStringLiteral("indicare l'estrazione con una sola tra --data, --concorso e --riga."));
    if (p.isSet(QStringLiteral("anno")) && !p.isSet(QStringLiteral("concorso")))
        return Sbagliato(c.err, QStringLiteral("--anno vale solo con --concorso."));
    TRicercaEstrazione r;
    if (p.isSet(QStringLiteral("data"))) {
        const QString testo = p.value(QStringLiteral("data"));
        if (const std::optional<QString> rifiuto = DataRifiutata(testo, annoCorrente))
            return Sbagliato(c.err, *rifiuto);
        r.per = TRicercaEstrazione::Per::Data;
        r.data = *TryStrToDate(testo, annoCorrente);
        return r;
    }
    if (p.isSet(QStringLiteral("riga"))) {
        bool ok = false;
        r.riga = p.value(QStringLiteral("riga")).toLongLong(&ok);
        if (!ok || r.riga < 1)
            return Sbagliato(c.err, QStringLiteral("--riga vuole il numero di una riga del file, da 2 in su."));
        r.per = TRicercaEstrazione::Per::Riga;
        return r;
    }
    bool ok = false;
    r.concorso = p.value(QStringLiteral("concorso")).toInt(&ok);
    if (!ok || r.concorso < 1)
        return Sbagliato(c.err, QStringLiteral("--concorso vuole un numero da 1 in su."));
    r.anno = annoCorrente;
    if (p.isSet(QStringLiteral("anno"))) {
        r.anno = p.value(QStringLiteral("anno")).toInt(&ok);
        if (!ok || r.anno < 1 || r.anno > 9999)
            return Sbagliato(c.err, QStringLiteral("--anno vuole un anno di quattro cifre."));
    }
    r.per = TRicercaEstrazione::Per::Concorso;
    return r;
}

// The history that a change works on: it must be there already.
std::optional<FileStorico> FileDaCambiare(const Contesto &c)
{
    const QString percorso = StoricoScelto(c);
    if (!QFileInfo::exists(percorso) && !QFileInfo(percorso).isSymLink()) {
        c.err << QStringLiteral("Il file %1 non esiste!").arg(percorso) << '\n';
        return std::nullopt;
    }
    FileStorico file(percorso);
    // An undo must outlive the run: it is kept beside the file.
    file.ImpostaAnnullaSuDisco(true);
    return file;
}

// The line found by the search, read from the file as it is now; the exit
// code, with the message written, when there is none or more than one.
std::variant<TRigaTrovata, int> Trovata(const Contesto &c, const FileStorico &file, TListaRighe &righe,
                                        int annoCorrente)
{
    const std::variant<TRicercaEstrazione, int> ricerca = Ricerca(c, annoCorrente);
    if (ricerca.index() == 1)
        return std::get<1>(ricerca);
    if (!file.Carica(righe)) {
        c.err << QStringLiteral("Il file %1 non è un file regolare.").arg(file.Percorso()) << '\n';
        return DatiErrati;
    }
    Esito<TRigaTrovata> trovata = UnaSolaEstrazione(righe, std::get<0>(ricerca), annoCorrente);
    if (!trovata) {
        c.err << trovata.Messaggio() << '\n';
        return DatiErrati;
    }
    return std::move(trovata).Valore();
}

// The same text on one line for a terminal: "\r\n" between a question's parts.
QString SuUnaRiga(QString testo)
{
    return testo.replace(QStringLiteral("\r\n\r\n"), QStringLiteral(" ")).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

int Scritto(const Contesto &c, const Esito<std::optional<ModificaStorico>> &scritto, const QString &fatto)
{
    if (!scritto) {
        c.err << scritto.Messaggio() << '\n';
        return DatiErrati;
    }
    c.out << fatto << '\n';
    return Successo;
}

} // namespace

int StoricoCerca(const Contesto &c)
{
    const int anno = QDate::currentDate().year();
    const std::variant<TRicercaEstrazione, int> ricerca = Ricerca(c, anno);
    if (ricerca.index() == 1)
        return std::get<1>(ricerca);
    const QString percorso = StoricoScelto(c);
    if (!QFileInfo::exists(percorso) && !QFileInfo(percorso).isSymLink()) {
        c.err << QStringLiteral("Il file %1 non esiste!").arg(percorso) << '\n';
        return DatiErrati;
    }
    TListaRighe righe;
    if (!FileStorico(percorso).Carica(righe)) {
        c.err << QStringLiteral("Il file %1 non è un file regolare.").arg(percorso) << '\n';
        return DatiErrati;
    }
    const Esito<QList<TRigaTrovata>> trovate = CercaEstrazioni(righe, std::get<0>(ricerca), anno);
    if (!trovate) {
        c.err << trovate.Messaggio() << '\n';
        return DatiErrati;
    }
    for (const TRigaTrovata &t : *trovate)
        c.out << QStringLiteral("riga %1: %2").arg(t.riga).arg(t.testo) << '\n';
    return Successo;
}

int StoricoElimina(const Contesto &c)
{
    const int anno = QDate::currentDate().year();
    const std::optional<FileStorico> file = FileDaCambiare(c);
    if (!file)
        return DatiErrati;
    TListaRighe righe;
    const std::variant<TRigaTrovata, int> trovata = Trovata(c, *file, righe, anno);
    if (trovata.index() == 1)
        return std::get<1>(trovata);
    const TRigaTrovata &t = std::get<0>(trovata);
    return Scritto(c, file->Elimina(t.riga, t.testo),
                   QStringLiteral("Riga %1 eliminata: %2").arg(t.riga).arg(t.testo));
}

int StoricoCorreggi(const Contesto &c)
{
    const int anno = QDate::currentDate().year();
    const std::optional<FileStorico> file = FileDaCambiare(c);
    if (!file)
        return DatiErrati;
    TListaRighe righe;
    const std::variant<TRigaTrovata, int> trovata = Trovata(c, *file, righe, anno);
    if (trovata.index() == 1)
        return std::get<1>(trovata);
    const TRigaTrovata &t = std::get<0>(trovata);

    // The words after "storico correggi": the date, then the nine values.
    const QStringList &parole = c.posizionali;
    std::array<QString, 9> valori;
    for (size_t i = 0; i < valori.size(); ++i)
        valori[i] = parole.at(qsizetype(i) + 3);
    const TCorrezione correzione = VerificaCorrezione(righe, t, parole.at(2), valori, anno);
    if (!correzione.messaggio.isEmpty()) {
        c.err << SuUnaRiga(correzione.messaggio) << '\n';
        return DatiErrati;
    }
    // What the window asks, with No as the default, is refused here unless
    // the user said yes beforehand.
    if (!correzione.domande.isEmpty() && !c.parser.isSet(QStringLiteral("comunque"))) {
        for (const QString &domanda : correzione.domande)
            c.err << SuUnaRiga(domanda) << '\n';
        c.err << QStringLiteral("Nulla è stato scritto: ripetere con --comunque per salvare lo stesso.") << '\n';
        return DatiErrati;
    }
    return Scritto(c, file->Sostituisci(t.riga, t.testo, correzione.nuovaRiga),
                   QStringLiteral("Riga %1 corretta: %2").arg(t.riga).arg(correzione.nuovaRiga));
}

int StoricoAnnulla(const Contesto &c)
{
    const std::optional<FileStorico> file = FileDaCambiare(c);
    if (!file)
        return DatiErrati;
    return Scritto(c, file->RipristinaUltima(), QStringLiteral("Ultima modifica dello storico annullata."));
}

} // namespace Cli
