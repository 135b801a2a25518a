// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/filebiglietti.h"

#include "core/errori.h"
#include "core/gioco.h"
#include "core/testo.h"
#include "generation/casuale.h"
#include "generation/listainteri.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The texts users know for a file that cannot be opened or written.
[[noreturn]] void ErroreApertura(const QFile &file)
{
    if (!QFileInfo(file.fileName()).absoluteDir().exists())
        throw Errore(Errori::InvalidFilename());
    throw Errore(QStringLiteral("File access denied"));
}

[[noreturn]] void ErroreScrittura()
{
    throw Errore(QStringLiteral("Disk full"));
}

} // namespace

QString PercorsoFileBiglietti()
{
    return QStringLiteral("ngenera/Gransorte_Estrazione_1.txt");
}

QStringList LeggiBiglietti(const QString &percorso)
{
    const QFileInfo info(percorso);
    if (!info.exists())
        return {};
    return LeggiBigliettiDaByte(LeggiFile(percorso));
}

QStringList LeggiBigliettiDaByte(QByteArrayView byte)
{
    return DividiRighe(DecodificaAnsi(byte));
}

QList<qint32> GiocataRapida(TCasuale &casuale)
{
    TListaInteri Numeri;
    while (Numeri.Count() < NumeriPerGiocata)
        Numeri.AggiungiSeAssente(casuale.Random(NumeroMassimo) + 1);
    return Numeri.Valori();
}

QString RigaBiglietto(qint32 numero, const QList<qint32> &giocata)
{
    return QStringLiteral("Estrazione %1: %2").arg(numero).arg(UnisciNumeri(giocata, QStringLiteral(" ")));
}

void AccodaBiglietto(const QString &percorso, const QString &riga)
{
    // A folder that cannot be created shows as the open's failure below.
    QDir().mkpath(QFileInfo(percorso).path());
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        ErroreApertura(file);
    // A whole line or nothing: a write cut short by a full disk is taken
    // back, so the next line does not start glued to half of this one.
    const qint64 prima = file.size();
    QByteArray byte = CodificaAnsi(riga) + "\r\n";
    // A line cut short by an older version stays a line of its own.
    if (prima > 0) {
        QFile ultimo(percorso);
        char fine = '\n';
        if (ultimo.open(QIODevice::ReadOnly) && ultimo.seek(prima - 1) && ultimo.getChar(&fine)
            && fine != '\n' && fine != '\r')
            byte.prepend("\r\n");
    }
    qint64 scritti = 0;
    while (scritti < byte.size()) {
        const qint64 n = file.write(byte.constData() + scritti, byte.size() - scritti);
        if (n <= 0) {
            file.resize(prima);
            ErroreScrittura();
        }
        scritti += n;
    }
}

void SvuotaBiglietti(const QString &percorso)
{
    // With no file there is nothing to empty, and nothing is created.
    if (!QFileInfo(percorso).isFile())
        return;
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ErroreApertura(file);
}
