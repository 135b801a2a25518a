// SPDX-License-Identifier: GPL-3.0-or-later
// importa: the draws of an archive that the history lacks, appended to it,
// or only the reading of the archive shown with --anteprima.
#include "cli/comune.h"
#include "cli/elenco.h"

#include "core/testo.h"
#include "history/importa.h"

#include <QCommandLineParser>
#include <QDate>
#include <QTextStream>

namespace Cli {

int ComandoImporta(const Contesto &c)
{
    const QCommandLineParser &parser = c.parser;
    QTextStream &out = c.out;
    QTextStream &err = c.err;
    // The year is taken once, so the analysis and the import below use the same year.
    const int anno = QDate::currentDate().year();
    // The size cap and the binary check come before the whole file is read.
    const QByteArray byte = LeggiFile(c.posizionali[1], &Importa::InizioBinario);

    // Analizza guesses a mapping and the preview rows from the bytes; a failure ends the command
    // with its message and DatiErrati.
    Esito<Importa::TAnteprima> anteprima = Importa::Analizza(byte, anno);
    if (!anteprima) {
        err << anteprima.Messaggio() << '\n';
        return DatiErrati;
    }
    // This is a reference into the preview, so the options below change the guessed mapping in
    // place. Both the --anteprima listing and the import then use the changed mapping.
    Importa::TMappatura &mappatura = anteprima.Valore().mappatura;
    if (parser.isSet(QStringLiteral("separatore"))) {
        QString s = parser.value(QStringLiteral("separatore"));
        // The two characters backslash and t, and the word tab, all mean a tab. Anything else must
        // be one character, so ";;" is a usage error with exit code 2.
        if (s == u"\\t" || s == u"tab")
            s = QStringLiteral("\t");
        if (s.size() != 1)
            return Sbagliato(err, QStringLiteral("il separatore è un solo carattere."));
        mappatura.separatore = s.front();
    }
    if (parser.isSet(QStringLiteral("intestazione"))) {
        const QString v = parser.value(QStringLiteral("intestazione"));
        // Only the exact words si and no are accepted; "Si" is a usage error.
        if (v != u"si" && v != u"no")
            return Sbagliato(err, QStringLiteral("--intestazione vuole si o no."));
        mappatura.intestazione = v == u"si";
    }
    if (parser.isSet(QStringLiteral("colonne"))) {
        // --colonne replaces the whole guessed list. Names are trimmed, so "data, n1" works, and
        // the first unknown name stops the command.
        mappatura.colonne.clear();
        for (const QString &nome : parser.value(QStringLiteral("colonne")).split(u',')) {
            const auto campo = Importa::CampoDaNome(nome.trimmed());
            if (!campo)
                return Sbagliato(err, QStringLiteral("colonna sconosciuta: %1").arg(nome));
            mappatura.colonne.append(*campo);
        }
    }

    if (parser.isSet(QStringLiteral("anteprima"))) {
        QStringList nomi;
        for (Importa::Campo campo : mappatura.colonne)
            nomi.append(Importa::NomeCampo(campo));
        const QString separatore =
            mappatura.separatore == u'\t' ? QStringLiteral("tab") : QString(mappatura.separatore);
        out << "separatore: " << separatore << '\n'
            << "intestazione: " << (mappatura.intestazione ? "si" : "no") << '\n'
            << "colonne: " << nomi.join(u',') << '\n';
        for (const QStringList &riga : anteprima->righe)
            out << riga.join(QStringLiteral(" | ")) << '\n';
        return Successo;
    }

    // The same bytes are imported, not read again, into the file StoricoScelto picks.
    const Esito<Importa::TEsito> esito = Importa::ImportaInStorico(byte, mappatura, StoricoScelto(c), anno);
    if (!esito) {
        err << esito.Messaggio() << '\n';
        return DatiErrati;
    }
    // A line at a time: millions of rejected lines are never one string.
    esito->ScriviResoconto([&out](const QString &riga) { out << riga << '\n'; });
    return Successo;
}

} // namespace Cli
