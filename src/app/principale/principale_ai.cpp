// SPDX-License-Identifier: GPL-3.0-or-later
// Handlers of the AI question.
#include "app/principale/principale.h"

#include "ai/richiestachat.h"
#include "app/dialoghi/dialoghi.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The busy cursor lasts exactly as long as the request, on every way out.
class CursoreOccupato
{
public:
    CursoreOccupato() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursoreOccupato() { QApplication::restoreOverrideCursor(); }
    CursoreOccupato(const CursoreOccupato &) = delete;
    CursoreOccupato &operator=(const CursoreOccupato &) = delete;
};

ImpostazioniChat PerLaRichiesta(const Impostazioni &i)
{
    return {i.APIKey, i.APIBaseURL, i.CertificatiCA, i.TempoLimiteMs, i.TempoMassimoMs};
}

} // namespace

void T_PRINCIPALE::ButtonInviaClick()
{
    const QString Input = EditInput->text();
    const QString Risposta = InviaRichiestaChatGPT(Input);
    MemoRisposta->setPlainText(TestoPerMemo(Risposta));
}

QString T_PRINCIPALE::InviaRichiestaChatGPT(const QString &Input)
{
    EsitoChat esito;
    {
        CursoreOccupato cursore;
        esito = InviaRichiestaChat(Input, PerLaRichiesta(m_impostazioni));
    }
    // The box comes before the memo changes, with the normal cursor back.
    if (!esito.Messaggio.isEmpty())
        m_dialoghi->Messaggio(esito.Messaggio);
    return esito.Risposta;
}
