// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/comandi.h"
#include "cli/comune.h"
#include "cli/elenco.h"

#include "core/errori.h"
#include "core/licenza.h"
#include "history/filestorico.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <variant>

namespace Cli {

namespace {

// "report frequenti" gives "report", "importa" nothing.
QString NomeGruppo(const Comando &comando)
{
    // The group is the text before the first space of the command's name. A name without a space
    // has no group.
    const QString nome = QString::fromUtf8(comando.nome);
    const qsizetype spazio = nome.indexOf(u' ');
    return spazio < 0 ? QString() : nome.left(spazio);
}

// This is a linear scan by UTF-8 name, and the first match wins. TrovaComando below works the same
// way over Comandi().
const Gruppo *TrovaGruppo(const QString &nome)
{
    for (const Gruppo &g : Gruppi())
        if (nome == QString::fromUtf8(g.nome))
            return &g;
    return nullptr;
}

const Comando *TrovaComando(const QString &nome)
{
    for (const Comando &c : Comandi())
        if (nome == QString::fromUtf8(c.nome))
            return &c;
    return nullptr;
}

// Ungrouped commands add their own uso text. A group is written once, where its first command
// stands: its head, then one line per member, then its tail. Later members are skipped through
// scritti.
QString Uso()
{
    QString testo = QStringLiteral(
        "Uso: gransorte-cli COMANDO [opzioni]\n"
        "\n"
        "Comandi:\n");
    QSet<QString> scritti;
    for (const Comando &comando : Comandi()) {
        const QString gruppo = NomeGruppo(comando);
        if (gruppo.isEmpty()) {
            testo += QString::fromUtf8(comando.uso);
            continue;
        }
        // A group's kinds in one list, where the first of them stands.
        if (scritti.contains(gruppo))
            continue;
        scritti.insert(gruppo);
        const Gruppo *g = TrovaGruppo(gruppo);
        // Every command with a space in its name must have its group listed in Gruppi(). Otherwise
        // the program stops at the first help request.
        if (!g)
            qFatal("gransorte-cli: the group of \"%s\" is not in Gruppi()", comando.nome);
        testo += QString::fromUtf8(g->testa);
        for (const Comando &tipo : Comandi())
            if (NomeGruppo(tipo) == gruppo)
                testo += QStringLiteral("        %1%2\n")
                             .arg(QString::fromUtf8(tipo.nome).mid(gruppo.size() + 1).leftJustified(20),
                                  QString::fromUtf8(tipo.uso));
        testo += QString::fromUtf8(g->coda);
    }
    // %1 is replaced by the history's default file name.
    testo += QStringLiteral(
        "\n"
        "Opzioni:\n"
        "  --storico FILE   il file dello storico (predefinito: %1\n"
        "                   nella cartella corrente, altrimenti quello del programma\n"
        "                   in $XDG_DATA_HOME/gransorte)\n"
        "  -h, --help       mostra questo aiuto\n"
        "  -v, --version    mostra la versione\n"
        "\n"
        "Codici di uscita: 0 riuscito, 1 dati errati, 2 uso errato.\n")
                 .arg(FileStorico::NomeFile());
    return testo;
}

// The parser knows every option of every command, so that one given to the
// wrong command is told as such rather than as unknown.
void AggiungiOpzioni(QCommandLineParser &parser)
{
    // Options shared by several commands are added once, by name. An option with a valore text is
    // one that takes a value.
    QSet<QString> aggiunte;
    for (const Comando &comando : Comandi())
        for (const Opzione &opzione : comando.opzioni) {
            const QString nome = QString::fromUtf8(opzione.nome);
            if (aggiunte.contains(nome))
                continue;
            aggiunte.insert(nome);
            parser.addOption(opzione.valore ? QCommandLineOption(nome, {}, QString::fromUtf8(opzione.valore))
                                            : QCommandLineOption(nome));
        }
}

// The entry the first words name, or the exit code of the mistake.
std::variant<const Comando *, int> Scegli(const QStringList &posizionali, QTextStream &err)
{
    // The first word is tried as a group before as a command. "report" alone gives the group's
    // manca message, and "report xyz" gives its sconosciuto message with xyz in place of %1.
    if (posizionali.isEmpty())
        return Sbagliato(err, QStringLiteral("manca il comando."));
    const QString &primo = posizionali.first();
    if (const Gruppo *gruppo = TrovaGruppo(primo)) {
        if (posizionali.size() < 2)
            return Sbagliato(err, QString::fromUtf8(gruppo->manca));
        if (const Comando *comando = TrovaComando(primo + u' ' + posizionali[1]))
            return comando;
        return Sbagliato(err, QString::fromUtf8(gruppo->sconosciuto).arg(posizionali[1]));
    }
    if (const Comando *comando = TrovaComando(primo))
        return comando;
    return Sbagliato(err, QStringLiteral("comando sconosciuto: %1").arg(primo));
}

} // namespace

int Esegui(const QStringList &argomenti, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    // With this mode a single-dash word such as "-storico" is read as the long option "--storico".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption aiuto({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption versione({QStringLiteral("v"), QStringLiteral("version")}, {});
    parser.addOptions({aiuto, versione});
    AggiungiOpzioni(parser);
    // Unknown options and missing values fail here as usage errors. Help and version are answered
    // before any command is required, so "--help" works alone.
    if (!parser.parse(argomenti))
        return Sbagliato(err, parser.errorText());
    if (parser.isSet(aiuto)) {
        out << Uso();
        return Successo;
    }
    if (parser.isSet(versione)) {
        out << "gransorte-cli " << QCoreApplication::applicationVersion() << '\n'
            << QString::fromUtf8(AvvisoLicenza);
        return Successo;
    }

    const QStringList posizionali = parser.positionalArguments();
    const std::variant<const Comando *, int> scelto = Scegli(posizionali, err);
    if (scelto.index() == 1)
        return std::get<1>(scelto);
    const Comando &comando = *std::get<0>(scelto);
    const QString nome = QString::fromUtf8(comando.nome);

    // Each option given must be listed by the chosen command. Because the parser knows them all,
    // one meant for another command arrives here and is named in the error.
    for (const QString &opzione : parser.optionNames()) {
        const auto ammessa = std::find_if(comando.opzioni.begin(), comando.opzioni.end(),
                                          [&](const Opzione &o) { return opzione == QLatin1String(o.nome); });
        if (ammessa == comando.opzioni.end())
            return Sbagliato(err, QStringLiteral("--%1 non vale per %2.").arg(opzione, nome));
    }

    // An unset option reads as empty and keeps text output. "testo" is accepted explicitly, and
    // any other value is an error.
    Formato formato = Formato::Testo;
    const QString nomeFormato = parser.value(QStringLiteral("formato"));
    if (nomeFormato == u"csv")
        formato = Formato::Csv;
    else if (nomeFormato == u"json")
        formato = Formato::Json;
    else if (parser.isSet(QStringLiteral("formato")) && nomeFormato != u"testo")
        return Sbagliato(err, QStringLiteral("formato sconosciuto: %1").arg(nomeFormato));

    // The command's name takes one positional word per word. For example, "report storia-numero 7"
    // has parole 2 and altre 1, which is then checked against the command's range.
    const qsizetype parole = nome.count(u' ') + 1;
    const qsizetype altre = posizionali.size() - parole;
    if (altre < comando.argomenti.minimo || altre > comando.argomenti.massimo)
        return Sbagliato(err, QString::fromUtf8(comando.argomenti.errore));

    const Contesto contesto{parser, posizionali, out, err, formato};
    // An Errore thrown while running is reported as a data error. Other exceptions are not caught
    // here.
    try {
        return comando.esegui(contesto);
    } catch (const Errore &errore) {
        err << errore.messaggio() << '\n';
        return DatiErrati;
    }
}

} // namespace Cli
