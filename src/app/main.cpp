#include "app/lingua.h"
#include "app/principale.h"
#include "core/impostazioni.h"
#include "generation/casuale.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication applicazione(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gransorte"));
    ImpostaLingua(applicazione);

    // Seeded before the window exists; a fixed seed reproduces a session.
    if (const auto seme = LeggiImpostazioni().Seme)
        RandSeed = *seme;
    else
        Randomize();

    T_PRINCIPALE finestra;
    finestra.show();
    return applicazione.exec();
}
