// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/portachiavi.h"

#include <qt6keychain/keychain.h>

namespace {

const QString Servizio = QStringLiteral("Gransorte");
const QString Voce = QStringLiteral("APIKey");

// A job deletes itself once it has answered: one still waiting on the
// keyring must never be deleted under it, so it has no parent, and the
// answer reaches the caller only while the caller lives.
template<class Lavoro>
Lavoro *NuovoLavoro()
{
    auto *lavoro = new Lavoro(Servizio);
    lavoro->setAutoDelete(true);
    lavoro->setKey(Voce);
    lavoro->setInsecureFallback(false);
    return lavoro;
}

QString Errore(const QKeychain::Job *lavoro)
{
    return lavoro->error() == QKeychain::NoError ? QString()
                                                 : lavoro->errorString().isEmpty() ? QStringLiteral("errore sconosciuto")
                                                                                   : lavoro->errorString();
}

} // namespace

void PortachiaviDesktop::Leggi()
{
    auto *lavoro = NuovoLavoro<QKeychain::ReadPasswordJob>();
    connect(lavoro, &QKeychain::Job::finished, this, [this, lavoro] {
        Lettura lettura;
        switch (lavoro->error()) {
        case QKeychain::NoError:
            lettura.stato = Stato::Trovata;
            lettura.chiave = lavoro->textData();
            break;
        case QKeychain::EntryNotFound: lettura.stato = Stato::Assente; break;
        default:
            lettura.stato = Stato::NonDisponibile;
            lettura.errore = Errore(lavoro);
            break;
        }
        emit Letta(lettura);
    });
    lavoro->start();
}

void PortachiaviDesktop::Scrivi(const QString &chiave)
{
    auto *lavoro = NuovoLavoro<QKeychain::WritePasswordJob>();
    lavoro->setTextData(chiave);
    connect(lavoro, &QKeychain::Job::finished, this, [this, lavoro] { emit Scritta(Errore(lavoro)); });
    lavoro->start();
}

void PortachiaviDesktop::Cancella()
{
    auto *lavoro = NuovoLavoro<QKeychain::DeletePasswordJob>();
    connect(lavoro, &QKeychain::Job::finished, this, [this, lavoro] {
        // Nothing to delete is what was asked.
        emit Cancellata(lavoro->error() == QKeychain::EntryNotFound ? QString() : Errore(lavoro));
    });
    lavoro->start();
}
