// SPDX-License-Identifier: GPL-3.0-or-later
// Handler of the new-draw entry.
#include "app/principale/principale.h"

#include "app/dialoghi/dialoghi.h"
#include "app/gestorestorico.h"
#include "history/nuovaestrazione.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

#include <array>

namespace {

const char *const AzioniSulFile[] = {"AzioneRicarica", "AzioneImporta", "AzioneCorreggi", "AzioneAnnullaModifica"};

} // namespace

void T_PRINCIPALE::ButtonAggiornaClick()
{
    if (m_storico->AggiuntaInCorso())
        return;
    if (!m_dialoghi->Conferma(QStringLiteral("ATTENZIONE, SEI SICURO DI NON AVERLO GIA SALVATO")))
        return;

    std::array<QString, 9> valori;
    for (int i = 3; i <= 11; ++i)
        valori[std::size_t(i - 3)] = EditNumero[i]->text();
    const TNuovaEstrazione nuova = VerificaNuovaEstrazione(EditData->text(), valori);
    if (!nuova.Valida()) {
        m_dialoghi->Messaggio(nuova.Messaggio);
        return;
    }
    // The file, not the draws of start-up: it holds what was saved since.
    TListaRighe presenti;
    FileStorico(m_storico->Percorso()).Carica(presenti);
    const TConfronto confronto = ConfrontaConStorico(presenti, nuova.NuovaEstrazione, QDate::currentDate().year());
    if (!confronto.rifiuto.isEmpty()) {
        m_dialoghi->Messaggio(confronto.rifiuto);
        return;
    }
    for (const QString &domanda : confronto.domande)
        if (!m_dialoghi->ConfermaNo(domanda)) {
            m_dialoghi->Messaggio(QStringLiteral("Operazione annullata."));
            return;
        }
    if (!m_dialoghi->Conferma(nuova.ConfermaMsg)) {
        m_dialoghi->Messaggio(QStringLiteral("Operazione annullata."));
        return;
    }

    // Rewriting a history of a million draws takes seconds: the window must
    // not wait for it.
    if (Estrazioni().size() >= m_sogliaAggiorna) {
        AvviaAggiorna(nuova.NuovaEstrazione);
        return;
    }
    MostraSalvataggio(m_storico->AggiungiEstrazione(nuova.NuovaEstrazione));
}

// A saved draw shows at once: the history is read again as F5 does, which
// keeps INVERTI and every open window's choices.
void T_PRINCIPALE::MostraSalvataggio(const QString &messaggio)
{
    m_dialoghi->Messaggio(messaggio);
    if (messaggio == EstrazioneSalvata())
        RicaricaStorico();
}

bool T_PRINCIPALE::AggiornaInCorso() const
{
    return m_storico->AggiuntaInCorso();
}

void T_PRINCIPALE::ImpostaAggiornaDifferito(qsizetype soglia, std::function<void()> primaDelCommit)
{
    m_sogliaAggiorna = soglia;
    m_storico->ImpostaPrimaDelCommit(std::move(primaDelCommit));
}

void T_PRINCIPALE::AvviaAggiorna(const QString &riga)
{
    m_storico->AvviaAggiunta(riga);

    // No second save and no reload of the file until this one is over.
    ButtonAggiorna->setEnabled(false);
    for (const char *nome : AzioniSulFile)
        if (auto *azione = findChild<QAction *>(QLatin1String(nome)))
            azione->setEnabled(false);

    m_progressoAggiorna = new QProgressDialog(
        QStringLiteral("Salvataggio della nuova estrazione in %1…").arg(m_storico->Percorso()),
        QStringLiteral("Annulla"), 0, 0, this);
    m_progressoAggiorna->setObjectName(QStringLiteral("ProgressoAggiorna"));
    m_progressoAggiorna->setWindowTitle(QStringLiteral("AGGIORNA LA NUOVA ESTRAZIONE"));
    m_progressoAggiorna->setWindowModality(Qt::NonModal);
    m_progressoAggiorna->setAutoClose(false);
    m_progressoAggiorna->setAutoReset(false);
    m_progressoAggiorna->setMinimumDuration(0);
    connect(m_progressoAggiorna, &QProgressDialog::canceled, m_storico, &GestoreStorico::AnnullaAggiunta);
    m_progressoAggiorna->show();
}

void T_PRINCIPALE::AggiornaConcluso(const std::optional<QString> &messaggio, std::exception_ptr errore)
{
    FermaAggiorna();
    if (errore) {
        // As on the window's thread: the error goes to the error handler.
        Esegui([&] { std::rethrow_exception(errore); });
        return;
    }
    MostraSalvataggio(messaggio.value_or(QStringLiteral("Operazione annullata.")));
}

// Waits for the worker (calling it off first when it is still running) and
// gives the window back its save and reload.
void T_PRINCIPALE::FermaAggiorna()
{
    m_storico->FermaAggiunta();
    if (!m_progressoAggiorna)
        return;
    delete m_progressoAggiorna;
    m_progressoAggiorna = nullptr;
    ButtonAggiorna->setEnabled(true);
    for (const char *nome : AzioniSulFile)
        if (auto *azione = findChild<QAction *>(QLatin1String(nome)))
            azione->setEnabled(true);
}
