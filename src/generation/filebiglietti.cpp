#include "generation/filebiglietti.h"

#include "core/errori.h"
#include "history/testo.h"

#include <QFile>
#include <QFileInfo>

QString PercorsoFileBiglietti()
{
    return QStringLiteral("ngenera/Gransorte_Estrazione_1.txt");
}

QStringList LeggiBiglietti(const QString &percorso)
{
    const QFileInfo info(percorso);
    if (!info.exists())
        return {};
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        throw Errore(file.errorString());
    const QByteArray byte = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Errore(file.errorString());
    return DividiRighe(DecodificaAnsi(byte));
}
