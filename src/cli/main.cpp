#include "cli/comandi.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication applicazione(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("gransorte-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GRANSORTE_VERSIONE));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const int uscita = Cli::Esegui(QCoreApplication::arguments(), out, err);
    out.flush();
    err.flush();
    return uscita;
}
