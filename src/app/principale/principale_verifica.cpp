// SPDX-License-Identifier: GPL-3.0-or-later
// The "Verifica" windows, opened from the menu bar: created on first use,
// then shown again; they follow the history's owner themselves.
#include "app/principale/principale.h"

#include "app/strumenti/finestraverificabiglietti.h"
#include "app/strumenti/finestraverificastrategie.h"
#include "app/strumenti/finestrasistemi.h"

FinestraVerificaBiglietti *T_PRINCIPALE::ApriVerificaBiglietti()
{
    if (!m_verificaBiglietti) {
        m_verificaBiglietti = new FinestraVerificaBiglietti(m_storico, m_biglietti, m_dialoghi, this);
        m_verificaBiglietti->ImpostaPrezzi(
            {m_impostazioni.PrezzoColonnaCentesimi, m_impostazioni.PrezzoSuperstarCentesimi});
    }
    m_verificaBiglietti->show();
    m_verificaBiglietti->raise();
    m_verificaBiglietti->activateWindow();
    return m_verificaBiglietti;
}

FinestraVerificaStrategie *T_PRINCIPALE::ApriVerificaStrategie()
{
    const bool nuova = !m_verificaStrategie;
    if (nuova)
        m_verificaStrategie = new FinestraVerificaStrategie(m_storico, m_impostazioni.Seme, m_dialoghi, this);
    m_verificaStrategie->show();
    m_verificaStrategie->raise();
    m_verificaStrategie->activateWindow();
    // The first opening runs at once: on a usual history it takes a moment.
    if (nuova)
        m_verificaStrategie->Avvia();
    return m_verificaStrategie;
}

FinestraSistemi *T_PRINCIPALE::ApriSistemi()
{
    if (!m_sistemi) {
        m_sistemi = new FinestraSistemi(m_storico, m_impostazioni, m_dialoghi, this);
        m_sistemi->ImpostaBiglietti(m_biglietti);
        // The system's columns checked as the user's plays, against the draws
        // chosen there (the latest by default, or a period).
        connect(m_sistemi, &FinestraSistemi::VerificaRichiesta, this, [this](const QStringList &giocate) {
            FinestraVerificaBiglietti *verifica = ApriVerificaBiglietti();
            verifica->ImpostaGiocate(giocate);
            verifica->Verifica();
        });
    }
    m_sistemi->show();
    m_sistemi->raise();
    m_sistemi->activateWindow();
    return m_sistemi;
}
