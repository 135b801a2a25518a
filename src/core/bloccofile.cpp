// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/bloccofile.h"

#include "core/errori.h"
#include "core/testo.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLockFile>

namespace {

// Where the lock goes: beside the file a link leads to, so two names of one
// file share one lock.
QString NomeBlocco(const QString &percorso)
{
    const QFileInfo info(percorso);
    const QString vero = info.canonicalFilePath();
    return (vero.isEmpty() ? info.absoluteFilePath() : vero) + QStringLiteral(".lock");
}

} // namespace

BloccoFile::BloccoFile(const QString &percorso)
    : m_percorso(percorso), m_nomeBlocco(NomeBlocco(percorso)), m_blocco(std::make_unique<QLockFile>(m_nomeBlocco))
{
    // A dead holder on this machine is seen at once; the age only matters for
    // a holder on another machine (a shared folder), and a big history takes
    // a while to rewrite.
    m_blocco->setStaleLockTime(10 * 60 * 1000);
}

BloccoFile::~BloccoFile() = default;

Esito<void> BloccoFile::Prendi(int attesaMs)
{
    // QLockFile reads a lock it finds to judge whether its holder died: a
    // FIFO there would hang that open for ever, a folder would read as held.
    if (const std::optional<QString> tipo = NonRegolare(m_nomeBlocco))
        return Fallimento{QStringLiteral("il file di blocco %1 non si può usare (%2): toglierlo e riprovare")
                              .arg(m_nomeBlocco, *tipo)};
    if (m_blocco->tryLock(attesaMs) || m_blocco->error() != QLockFile::LockFailedError)
        return {};
    return Fallimento{QStringLiteral("il file %1 è in uso da un'altra finestra o da un altro programma: "
                                     "riprovare tra poco")
                          .arg(m_percorso)};
}

ImprontaFile Impronta(bool esiste, QByteArrayView byte)
{
    ImprontaFile impronta;
    impronta.esiste = esiste;
    impronta.dimensione = byte.size();
    impronta.hash = QCryptographicHash::hash(byte, QCryptographicHash::Sha256);
    return impronta;
}

std::optional<QString> FileCambiato(const QString &percorso, bool esisteva, QByteArrayView letti)
{
    const QString cambiato =
        QStringLiteral("il file %1 è stato cambiato da un altro programma mentre lo si aggiornava: "
                       "non è stato scritto nulla, riprovare")
            .arg(percorso);
    QFileInfo info(percorso);
    info.setCaching(false);
    if (!info.exists())
        return esisteva ? std::optional<QString>(cambiato) : std::nullopt;
    if (!esisteva || info.size() != letti.size())
        return cambiato;
    // The bytes themselves, not a hash of them: the writer holds them anyway,
    // and comparing costs a fraction of hashing a large history twice.
    try {
        if (QByteArrayView(LeggiFile(percorso)) != letti)
            return cambiato;
    } catch (const Errore &errore) {
        return errore.messaggio();
    }
    return std::nullopt;
}
