// SPDX-License-Identifier: GPL-3.0-or-later
// Handlers of the AI question, its service line and its settings.
#include "app/principale/principale.h"

#include "ai/clientechat.h"
#include "ai/portachiavi.h"
#include "app/dialoghi/dialoghi.h"
#include "app/principale/dialogoservizioai.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Copies the settings that a question needs at the moment it is sent, so a key changed later by
// the keyring or by the settings dialog reaches the next question.
ImpostazioniChat PerLaRichiesta(const Impostazioni &i)
{
    return {i.APIKey, i.APIBaseURL, i.Modello, i.CertificatiCA, i.TempoLimiteMs, i.TempoMassimoMs};
}

} // namespace

void T_PRINCIPALE::ButtonInviaClick()
{
    const QString Input = EditInput->text();
    InviaRichiestaChatGPT(Input);
}

void T_PRINCIPALE::ButtonAnnullaClick()
{
    // The call-off's outcome still comes back through RispostaChatGPT, which leaves the memo as it
    // was when the outcome is marked as called off.
    m_clienteChat->Annulla();
}

bool T_PRINCIPALE::InviaRichiestaChatGPT(const QString &Input)
{
    // One question at a time: a second press while one runs sends nothing.
    if (!m_clienteChat->Avvia(Input, PerLaRichiesta(m_impostazioni)))
        return false;
    // Refreshed only once the question is running, so Invia and Annulla now show that state.
    AggiornaSchedaAI();
    return true;
}

void T_PRINCIPALE::RispostaChatGPT(const EsitoChat &esito)
{
    // Refreshed before any early return, so the buttons come back even for a question that was
    // called off.
    AggiornaSchedaAI();
    // Called off: nothing arrived, and the memo keeps what it showed.
    if (esito.Annullata)
        return;
    // The box comes before the memo changes.
    if (!esito.Messaggio.isEmpty())
        m_dialoghi->Messaggio(esito.Messaggio);
    MemoRisposta->setPlainText(TestoPerMemo(esito.Risposta));
}

bool T_PRINCIPALE::RichiestaAIInCorso() const
{
    // False while there is no client yet.
    return m_clienteChat && m_clienteChat->InCorso();
}

void T_PRINCIPALE::AggiornaSchedaAI()
{
    const bool inCorso = RichiestaAIInCorso();
    // StatoSchedaAI picks the service line, the Invia button's state and its tooltip from the
    // address, the model, whether a key is set, the key's origin and keyring state, and whether a
    // question is running.
    const SchedaAI scheda =
        StatoSchedaAI(m_impostazioni.APIBaseURL, m_impostazioni.Modello, !m_impostazioni.APIKey.isEmpty(), m_chiaveAI, inCorso);
    LabelServizio->setText(scheda.testo);
    ButtonInvia->setEnabled(scheda.inviaAbilitato);
    ButtonInvia->setToolTip(scheda.suggerimento);
    ButtonAnnulla->setEnabled(inCorso);
    // The how-to hint shows only when no key is set and the keyring is not still being read, so it
    // does not appear before the keyring has answered.
    MemoRisposta->setPlaceholderText(m_impostazioni.APIKey.isEmpty() && m_chiaveAI.portachiavi != ChiaveAI::StatoPortachiavi::InLettura
                                         ? QStringLiteral("Nessuna chiave API impostata.\n") + ComeImpostareLaChiave()
                                         : QString());
}

Portachiavi *T_PRINCIPALE::PortachiaviAI()
{
    // Made on first need and parented to the window, which deletes it; the object name lets tests
    // find it.
    if (!m_portachiavi) {
        m_portachiavi = new PortachiaviDesktop(this);
        m_portachiavi->setObjectName(QStringLiteral("Portachiavi"));
    }
    return m_portachiavi;
}

void T_PRINCIPALE::ImpostaPortachiavi(Portachiavi *portachiavi)
{
    // Any keyring made before, including the desktop one, is deleted; deleting a null pointer does
    // nothing.
    delete m_portachiavi;
    m_portachiavi = portachiavi;
    m_portachiavi->setParent(this);
    // The key's state is worked out again from the settings, as at construction, so nothing
    // learned from the old keyring stays.
    m_chiaveAI = ChiaveDalleImpostazioni(m_impostazioni);
}

void T_PRINCIPALE::LeggiChiaveAI()
{
    // Only the first call reads; a read in progress or already done returns at once.
    if (m_chiaveAI.portachiavi != ChiaveAI::StatoPortachiavi::DaLeggere)
        return;
    // Set before reading starts, so a second call during the read returns early and the refresh
    // below shows the read in progress.
    m_chiaveAI.portachiavi = ChiaveAI::StatoPortachiavi::InLettura;
    Portachiavi *portachiavi = PortachiaviAI();
    // Connected before Leggi is called, so an answer sent during that call is not lost; the
    // single-shot connection handles only the first answer.
    connect(
        portachiavi, &Portachiavi::Letta, this,
        [this](const Portachiavi::Lettura &lettura) {
            using Stato = Portachiavi::Stato;
            // Every outcome other than NonDisponibile, a key not found included, counts as a
            // keyring that is available.
            m_chiaveAI.portachiavi = lettura.stato == Stato::NonDisponibile ? ChiaveAI::StatoPortachiavi::NonDisponibile
                                                                            : ChiaveAI::StatoPortachiavi::Disponibile;
            m_chiaveAI.errore = lettura.errore;
            // The environment wins; the keyring wins over the file.
            if (lettura.stato == Stato::Trovata && !lettura.chiave.isEmpty()
                && m_chiaveAI.origine != ChiaveAI::Origine::Ambiente) {
                m_impostazioni.APIKey = lettura.chiave;
                m_chiaveAI.origine = ChiaveAI::Origine::Portachiavi;
            }
            AggiornaSchedaAI();
            // An open settings dialog gets the new key state as well.
            if (m_servizioAI)
                m_servizioAI->AggiornaChiave(m_chiaveAI);
        },
        Qt::SingleShotConnection);
    AggiornaSchedaAI();
    portachiavi->Leggi();
}

DialogoServizioAI *T_PRINCIPALE::ApriServizioAI()
{
    // A dialog that is already showing is brought to the front, not opened twice.
    if (m_servizioAI && m_servizioAI->isVisible()) {
        m_servizioAI->raise();
        m_servizioAI->activateWindow();
        return m_servizioAI;
    }
    // A closed one is on its way out: a new one shows the key and the
    // settings as they are now.
    if (m_servizioAI)
        m_servizioAI->deleteLater();
    m_servizioAI = new DialogoServizioAI(m_impostazioni, m_chiaveAI, m_dialoghi, PortachiaviAI(), this);
    // An empty key keeps the current one unless its origin is now Nessuna, which clears it; a
    // non-empty key always replaces it.
    connect(m_servizioAI, &DialogoServizioAI::Salvato, this, [this](const DialogoServizioAI::Servizio &servizio) {
        m_impostazioni.APIBaseURL = servizio.indirizzo;
        m_impostazioni.Modello = servizio.modello;
        if (!servizio.chiave.isEmpty())
            m_impostazioni.APIKey = servizio.chiave;
        else if (servizio.origine == ChiaveAI::Origine::Nessuna)
            m_impostazioni.APIKey.clear();
        m_chiaveAI.origine = servizio.origine;
        AggiornaSchedaAI();
    });
    // Opening the settings starts the first keyring read if none has been done yet; its answer
    // reaches this dialog through AggiornaChiave.
    LeggiChiaveAI();
    // open() shows the dialog window-modal and returns at once, so the caller gets the dialog back
    // while it is showing.
    m_servizioAI->open();
    return m_servizioAI;
}
