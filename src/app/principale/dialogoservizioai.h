// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/principale/chiaveai.h"
#include "core/impostazioni.h"

#include <QDialog>

class Dialoghi;
class Portachiavi;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Impostazioni > Servizio AI…": the key, kept in the desktop's keyring,
// the service's address and the model. Saving writes the address and the
// model to the settings file and the key to the keyring (where none runs, the
// key is used for the session only), then tells the window by Salvato.
class DialogoServizioAI : public QDialog
{
    Q_OBJECT

public:
    // What the window uses from now on.
    struct Servizio
    {
        QString indirizzo;
        QString modello;
        QString chiave;
        ChiaveAI::Origine origine = ChiaveAI::Origine::Nessuna;
    };

    DialogoServizioAI(const Impostazioni &impostazioni, const ChiaveAI &chiave, Dialoghi *dialoghi,
                      Portachiavi *portachiavi, QWidget *parent = nullptr);

    // The keyring has answered meanwhile.
    void AggiornaChiave(const ChiaveAI &chiave);

signals:
    void Salvato(const DialogoServizioAI::Servizio &servizio);

private:
    void Salva();
    // The address and the model to the settings file, when changed; false,
    // after a box, when the file refused them.
    bool SalvaFile();
    void RimuoviChiave();
    // The keyring's answer to this dialog's call: true when it did it;
    // false when no call was waiting, or after a box that says why not.
    bool RispostaPortachiavi(const QString &errore, const QString &nonRiuscito);
    void ChiaveScritta(const QString &errore);
    void ChiaveCancellata(const QString &errore);
    void ChiaveTolta();
    void Concludi(const QString &chiave, ChiaveAI::Origine origine);
    void Abilita(bool abilitato);

    Impostazioni m_impostazioni;
    ChiaveAI m_chiave;
    Dialoghi *m_dialoghi;
    Portachiavi *m_portachiavi;
    // Between the keyring's call and its answer.
    Servizio m_inSalvataggio;
    bool m_attesa = false;

    QLabel *LabelDoveChiave = nullptr;
    QLineEdit *EditChiave = nullptr;
    QPushButton *ButtonRimuoviChiave = nullptr;
    QLineEdit *EditIndirizzo = nullptr;
    QLineEdit *EditModello = nullptr;
    QDialogButtonBox *m_pulsanti = nullptr;
};
