// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/avvio.h"
#include "app/dialoghi/dialoghi.h"
#include "app/lingua.h"
#include "app/principale/principale.h"
#include "app/strumenti/passiimporta.h"
#include "core/impostazioni.h"
#include "generation/casuale.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    ImpostaDateDiSistema();
    QCoreApplication::setApplicationName(QStringLiteral("Gransorte"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GRANSORTE_VERSIONE));
    // The arguments are converted here with the local 8-bit encoding because they are read before
    // any QApplication exists to hand them over.
    QStringList argomenti;
    for (int i = 0; i < argc; ++i)
        argomenti.append(QString::fromLocal8Bit(argv[i]));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const OpzioniAvvio opzioni = LeggiRigaDiComando(argomenti, out, err);
    // An exit code set while reading the command line ends the program at once, before the folder
    // is entered or any GUI object is built.
    if (opzioni.uscita)
        return *opzioni.uscita;
    // A failure to enter the folder is reported on stderr and ends the program with code 1, still
    // before the GUI exists.
    if (const Esito<void> entrato = EntraNellaCartella(opzioni); !entrato) {
        err << "gransorte: " << entrato.Messaggio() << '\n';
        return 1;
    }

    QApplication applicazione(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gransorte"));
    ImpostaLingua(applicazione);

    // Seeded before the window exists; a fixed seed reproduces a session.
    const Impostazioni impostazioni = LeggiImpostazioni();
    if (!impostazioni.SemeRifiutato.isEmpty())
        err << "gransorte: " << impostazioni.SemeRifiutato << " Si usa l'orologio." << Qt::endl;
    if (impostazioni.Seme)
        RandSeed = *impostazioni.Seme;
    else
        Randomize();

    // PrimoAvvio runs only when the options ask for user data; its answer reaches the window,
    // which is told false otherwise.
    bool storicoVuotoDetto = false;
    if (opzioni.datiUtente) {
        DialoghiQt dialoghi(nullptr);
        PassiImportaQt passi(nullptr);
        storicoVuotoDetto = PrimoAvvio(dialoghi, passi, StoricoDiEsempio());
    }

    T_PRINCIPALE finestra(nullptr, nullptr, storicoVuotoDetto);
    finestra.show();
    return applicazione.exec();
}
