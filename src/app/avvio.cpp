// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/avvio.h"

#include "app/dialoghi/dialoghi.h"
#include "app/strumenti/passiimporta.h"
#include "core/errori.h"
#include "core/esporta.h"
#include "core/licenza.h"
#include "history/filestorico.h"
#include "history/importa.h"
#include "core/testo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// This is a bare file name, so the history is always looked up in the current working folder,
// which EntraNellaCartella may change.
const QString Storico = FileStorico::NomeFile();

// A million rejected lines do not fit a box: past the few a box holds, it
// shows the counts and the first lines, and offers the whole list to read or
// to save.
void MostraResoconto(Dialoghi &dialoghi, PassiImporta &passi, const Importa::TEsito &esito)
{
    // With few rejected lines, the whole report fits in one message box.
    if (esito.scartate.size() <= Importa::RigheNelRiepilogo) {
        dialoghi.Messaggio(esito.Resoconto());
        return;
    }
    const QStringList pulsanti{QStringLiteral("OK"), QStringLiteral("Mostra tutto…"),
                               QStringLiteral("Salva elenco…")};
    // Loops until OK, a successful save or any other answer. Showing the full list, cancelling the
    // save dialog or failing to write all lead back to the same choice.
    for (;;) {
        const int scelta = dialoghi.Scelta(esito.Riepilogo(), pulsanti);
        if (scelta == 1) {
            passi.Elenco(QStringLiteral("Righe scartate"), esito.ElencoScartate());
        } else if (scelta == 2) {
            const QString percorso =
                dialoghi.NomeFileDaSalvare(QStringLiteral("Salva elenco delle righe scartate"),
                                           QStringLiteral("righe_scartate.txt"),
                                           QStringLiteral("File di testo (*.txt)"));
            // An empty path means the save dialog was cancelled, so the choice is offered again
            // without writing anything.
            if (percorso.isEmpty())
                continue;
            const Esito<void> scritto = Esporta::ScriviFile(percorso, esito.ElencoScartate().toUtf8());
            if (scritto)
                return;
            // The write failed: its reason is shown and the loop offers the choice again.
            dialoghi.Messaggio(scritto.Messaggio());
        } else {
            return;
        }
    }
}

} // namespace

// Sets uscita only when the program must stop: 2 for a parse error or an unexpected positional
// argument, 0 after printing help or the version. Help is checked first, then version, then
// positional arguments, so "--help extra" still prints the help.
OpzioniAvvio LeggiRigaDiComando(const QStringList &argomenti, QTextStream &out, QTextStream &err)
{
    OpzioniAvvio opzioni;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Storico, statistiche e giocate del Gransorte."));
    const QCommandLineOption aiuto({QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("Mostra questo aiuto."));
    const QCommandLineOption versione({QStringLiteral("v"), QStringLiteral("version")},
                                      QStringLiteral("Mostra la versione."));
    const QCommandLineOption cartella(
        QStringLiteral("cartella"),
        QStringLiteral("Lavora nella cartella DIR (lo storico %1 e i biglietti).").arg(Storico),
        QStringLiteral("DIR"));
    const QCommandLineOption datiUtente(
        QStringLiteral("dati-utente"),
        QStringLiteral("Lavora nella cartella dei dati dell'utente (%1), come dal menu delle "
                       "applicazioni.")
            .arg(QStringLiteral("$XDG_DATA_HOME/gransorte")));
    parser.addOptions({aiuto, versione, cartella, datiUtente});

    if (!parser.parse(argomenti)) {
        err << "gransorte: " << parser.errorText() << "\nProvare «gransorte --help».\n";
        opzioni.uscita = 2;
        return opzioni;
    }
    if (parser.isSet(aiuto)) {
        // Qt's own usage line and headings, in the program's language.
        QString testo = parser.helpText();
        // Qt's first help line is replaced by an Italian usage line. Slicing from the first
        // newline keeps everything after it, that newline included.
        testo = QStringLiteral("Uso: gransorte [opzioni]") + testo.sliced(testo.indexOf(u'\n'));
        testo.replace(QStringLiteral("Options:"), QStringLiteral("Opzioni:"));
        out << testo;
        opzioni.uscita = 0;
        return opzioni;
    }
    if (parser.isSet(versione)) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
            << '\n' << QString::fromUtf8(AvvisoLicenza);
        opzioni.uscita = 0;
        return opzioni;
    }
    if (!parser.positionalArguments().isEmpty()) {
        err << "gransorte: argomento inatteso: " << parser.positionalArguments().constFirst()
            << "\nProvare «gransorte --help».\n";
        opzioni.uscita = 2;
        return opzioni;
    }
    // Both options may be set; EntraNellaCartella then uses the explicit folder and ignores
    // datiUtente.
    opzioni.cartella = parser.value(cartella);
    opzioni.datiUtente = parser.isSet(datiUtente);
    return opzioni;
}

QString CartellaDatiUtente()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/gransorte");
}

QString StoricoDiEsempio()
{
    // First looks for the example installed in ../share/gransorte relative to the executable's
    // folder, returned as a canonical path. Otherwise it searches the system data folders, and
    // locate gives an empty string when none has it.
    const QString accanto = QCoreApplication::applicationDirPath()
        + QStringLiteral("/../share/gransorte/") + Storico;
    if (QFileInfo(accanto).isFile())
        return QFileInfo(accanto).canonicalFilePath();
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("gransorte/") + Storico);
}

Esito<void> EntraNellaCartella(const OpzioniAvvio &opzioni)
{
    QString cartella = opzioni.cartella;
    // The user's data folder is used only when no --cartella was given. mkpath also succeeds when
    // the folder already exists.
    if (cartella.isEmpty() && opzioni.datiUtente) {
        cartella = CartellaDatiUtente();
        if (!QDir().mkpath(cartella))
            return Fallimento{QStringLiteral("Impossibile creare la cartella %1.").arg(cartella)};
    }
    // With neither option, the program keeps the folder it was started in and reports success.
    if (cartella.isEmpty())
        return {};
    if (!QFileInfo(cartella).isDir())
        return Fallimento{QStringLiteral("La cartella %1 non esiste.").arg(cartella)};
    // This changes the process's working folder, so every later relative path, Storico included,
    // resolves inside it.
    if (!QDir::setCurrent(cartella))
        return Fallimento{QStringLiteral("Impossibile lavorare nella cartella %1.").arg(cartella)};
    return {};
}

bool ImportaStorico(Dialoghi &dialoghi, PassiImporta &passi, const QString &storico)
{
    const QString file = dialoghi.FileDaAprire(
        QStringLiteral("Importa storico"),
        QStringLiteral("Archivi di estrazioni (*.csv *.txt);;Tutti i file (*)"));
    if (file.isEmpty())
        return false;
    // The file is read, analysed, mapped by the user and only then merged into storico. A
    // cancelled mapping returns false before ImportaInStorico runs, and an Errore thrown on the
    // way becomes an error box.
    try {
        const int anno = QDate::currentDate().year();
        // The size cap and the binary check come before the whole file is read.
        const QByteArray byte = LeggiFile(file, &Importa::InizioBinario);
        const Esito<Importa::TAnteprima> anteprima = Importa::Analizza(byte, anno);
        if (!anteprima) {
            dialoghi.Messaggio(anteprima.Messaggio());
            return false;
        }
        const auto mappatura = passi.Mappatura(file, byte, *anteprima);
        if (!mappatura)
            return false;
        const Esito<Importa::TEsito> esito = Importa::ImportaInStorico(byte, *mappatura, storico, anno);
        if (!esito) {
            dialoghi.Messaggio(esito.Messaggio());
            return false;
        }
        MostraResoconto(dialoghi, passi, *esito);
        // Returns true only when at least one draw was added, whatever the number of rejected
        // lines.
        return esito->aggiunte > 0;
    } catch (const Errore &errore) {
        dialoghi.Errore(errore.messaggio());
        return false;
    }
}

bool PrimoAvvio(Dialoghi &dialoghi, PassiImporta &passi, const QString &esempio)
{
    // An existing history in the working folder means this is not a first start, so nothing is
    // asked.
    if (QFileInfo::exists(Storico))
        return false;
    // Only an example that is really there is offered.
    const bool conEsempio = !esempio.isEmpty() && QFileInfo(esempio).isFile();
    QStringList pulsanti{QStringLiteral("Importa un file…")};
    if (conEsempio)
        pulsanti.append(QStringLiteral("Parti dall'esempio"));
    pulsanti.append(QStringLiteral("Più tardi"));
    // Button indexes depend on the example. 0 always imports, but 1 is the example only when
    // conEsempio; otherwise 1 is "Più tardi", hence the check on conEsempio below.
    const int scelta = dialoghi.Scelta(
        QStringLiteral("Benvenuto in Gransorte!\n\nNon c'è ancora uno storico delle estrazioni nella cartella\n%1\n\n%2")
            .arg(QDir::toNativeSeparators(QDir::currentPath()),
                 conEsempio ? QStringLiteral("Importare un file di estrazioni o partire dall'esempio?")
                            : QStringLiteral("Importare un file di estrazioni?")),
        pulsanti);

    if (scelta == 0) {
        // The import's outcome is not used: the return value only reports that the user was asked.
        ImportaStorico(dialoghi, passi, Storico);
    } else if (scelta == 1 && conEsempio) {
        // After a successful copy the file gets owner read and write and read for group and
        // others, so it can be updated whatever permissions the installed example had.
        if (!QFile::copy(esempio, Storico))
            dialoghi.Messaggio(QStringLiteral("Impossibile copiare l'esempio %1.").arg(esempio));
        else
            QFile(Storico).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                          | QFile::ReadOther);
    }
    // Returns true also after "Più tardi", a cancelled import or a failed copy.
    return true;
}
