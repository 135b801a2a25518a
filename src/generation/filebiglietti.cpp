// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/filebiglietti.h"

#include "core/bloccofile.h"
#include "core/errori.h"
#include "core/gioco.h"
#include "core/salvafile.h"
#include "core/testo.h"
#include "generation/casuale.h"
#include "generation/listainteri.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The lock's and the check's messages start in lower case, to follow a
// prefix; here they stand alone.
QString Frase(QString testo)
{
    if (!testo.isEmpty())
        testo[0] = testo.at(0).toUpper();
    return testo;
}

// The file as this writer read it under the lock; no file reads as empty.
struct Letto
{
    QByteArray byte;
    bool esiste = false;
};

Letto LeggiPerScrivere(const QString &percorso)
{
    Letto letto;
    letto.esiste = QFileInfo::exists(percorso);
    if (letto.esiste)
        letto.byte = LeggiFile(percorso);
    return letto;
}

void Prendi(BloccoFile &blocco)
{
    if (const Esito<void> preso = blocco.Prendi(); !preso)
        throw Errore(Frase(preso.Messaggio()));
}

// Writes byte in the file's place whole, once no one else changed it since
// it was read: a refusal raises Errore and leaves the file as it was.
void Sostituisci(const QString &percorso, QByteArrayView byte, const Letto &letto,
                 const std::function<void()> &primaDelCommit)
{
    const auto controllo = [&] {
        if (primaDelCommit)
            primaDelCommit();
        if (std::optional<QString> cambiato = FileCambiato(percorso, letto.esiste, letto.byte))
            throw Errore(Frase(*cambiato));
    };
    if (const Esito<void> scritto = ScriviFileIntero(percorso, byte, controllo); !scritto)
        throw Errore(scritto.Messaggio());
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

QStringList AccodaBiglietti(const QString &percorso, const std::function<QStringList(qsizetype presenti)> &righe,
                            const std::function<void()> &primaDelCommit)
{
    // A folder that cannot be made is the open's failure of a missing path.
    if (!QDir().mkpath(QFileInfo(percorso).path()))
        throw Errore(Errori::InvalidFilename());
    // Two windows, or two copies of the program, number on from the same
    // count only one after the other.
    BloccoFile blocco(percorso);
    Prendi(blocco);
    const Letto letto = LeggiPerScrivere(percorso);
    QStringList tutte = LeggiBigliettiDaByte(letto.byte);
    const QStringList nuove = righe(tutte.size());
    if (nuove.isEmpty())
        return tutte;

    QByteArray byte = letto.byte;
    // A line cut short by an older version stays a line of its own.
    if (!byte.isEmpty() && !byte.endsWith('\n') && !byte.endsWith('\r'))
        byte.append("\r\n");
    for (const QString &riga : nuove)
        byte += CodificaAnsi(riga) + "\r\n";
    // Through a copy: the file holds all the new lines or none of them.
    Sostituisci(percorso, byte, letto, primaDelCommit);
    tutte += nuove;
    return tutte;
}

void AccodaBiglietto(const QString &percorso, const QString &riga)
{
    AccodaBiglietti(percorso, [&riga](qsizetype) { return QStringList{riga}; });
}

void SvuotaBiglietti(const QString &percorso, const std::function<void()> &primaDelCommit)
{
    // With no file there is nothing to empty, and nothing is created.
    if (!QFileInfo::exists(percorso))
        return;
    BloccoFile blocco(percorso);
    Prendi(blocco);
    const Letto letto = LeggiPerScrivere(percorso);
    Sostituisci(percorso, QByteArrayView(), letto, primaDelCommit);
}
