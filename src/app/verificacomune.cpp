#include "app/verificacomune.h"

#include "app/dialoghi.h"

#include <QSaveFile>

bool ScriviCsvVerifica(const QByteArray &csv, const QString &percorso, Dialoghi *dialoghi)
{
    QSaveFile file(percorso);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(csv);
        if (file.commit())
            return true;
    }
    dialoghi->Messaggio(QStringLiteral("Impossibile salvare il file %1: %2").arg(percorso, file.errorString()));
    return false;
}
