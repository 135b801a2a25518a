// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// Where the AI service's key is kept between sessions: the desktop's
// keyring. Every call answers later, by a signal, since the keyring may
// first ask the user to unlock it; the window never waits for it.
class Portachiavi : public QObject
{
    Q_OBJECT

public:
    enum class Stato { Trovata, Assente, NonDisponibile };
    struct Lettura
    {
        Stato stato = Stato::NonDisponibile;
        QString chiave;
        QString errore; // why the keyring could not be used, for NonDisponibile
    };

    using QObject::QObject;

    virtual void Leggi() = 0;
    virtual void Scrivi(const QString &chiave) = 0;
    virtual void Cancella() = 0;

signals:
    void Letta(const Portachiavi::Lettura &lettura);
    // errore is empty when the keyring did it.
    void Scritta(const QString &errore);
    void Cancellata(const QString &errore);
};

// The keyring of the desktop session through QtKeychain (the Secret Service
// of GNOME and others, or KWallet), under the service "Gransorte" and the
// entry "APIKey". Never a plain-text copy: where no keyring answers it says so.
class PortachiaviDesktop final : public Portachiavi
{
    Q_OBJECT

public:
    using Portachiavi::Portachiavi;

    void Leggi() override;
    void Scrivi(const QString &chiave) override;
    void Cancella() override;
};
