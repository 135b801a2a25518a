// Handler of the new-draw entry.
#include "app/principale.h"

#include "app/dialoghi.h"
#include "history/nuovaestrazione.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>

#include <array>
#include <exception>

namespace {

const char *const AzioniSulFile[] = {"AzioneRicarica", "AzioneImporta"};

// What the worker hands back to the window.
struct EsitoAggiorna
{
    TListaRighe lista;
    std::optional<QString> messaggio; // nothing when called off
    std::exception_ptr errore;
};

} // namespace

void T_PRINCIPALE::ButtonAggiornaClick()
{
    if (m_aggiorna)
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
    // Same bare name that start-up hands to the loader.
    const QString nomeFile = QStringLiteral("DatiGransorte.csv");
    // The file, not the draws of start-up: it holds what was saved since.
    TListaRighe presenti;
    CaricaRighe(nomeFile, presenti);
    const TDoppione doppione = CercaDoppione(presenti.Righe(), nuova.NuovaEstrazione, QDate::currentDate().year());
    if (doppione.tipo == TDoppione::Tipo::Uguale) {
        m_dialoghi->Messaggio(doppione.Messaggio);
        return;
    }
    if (doppione.tipo == TDoppione::Tipo::StessaData && !m_dialoghi->ConfermaNo(doppione.Messaggio)) {
        m_dialoghi->Messaggio(QStringLiteral("Operazione annullata."));
        return;
    }
    if (!m_dialoghi->Conferma(nuova.ConfermaMsg)) {
        m_dialoghi->Messaggio(QStringLiteral("Operazione annullata."));
        return;
    }

    if (!EstrazioniList)
        EstrazioniList = std::make_unique<TListaRighe>();
    // Rewriting a history of a million draws takes seconds: the window must
    // not wait for it.
    if (Estrazioni.size() >= m_sogliaAggiorna) {
        AvviaAggiorna(nomeFile, nuova.NuovaEstrazione);
        return;
    }
    m_dialoghi->Messaggio(AggiungiEstrazione(*EstrazioniList, nomeFile, nuova.NuovaEstrazione));
}

void T_PRINCIPALE::ImpostaAggiornaDifferito(qsizetype soglia, std::function<void()> primaDelCommit)
{
    m_sogliaAggiorna = soglia;
    m_primaDelCommitAggiorna = std::move(primaDelCommit);
}

void T_PRINCIPALE::AvviaAggiorna(const QString &nomeFile, const QString &riga)
{
    // The list goes with the worker, which then frees the old lines itself.
    auto esito = std::make_shared<EsitoAggiorna>();
    esito->lista = std::move(*EstrazioniList);
    m_aggiornaAnnullato = std::make_shared<std::atomic_bool>(false);
    m_aggiorna = QThread::create([esito, nomeFile, riga, annullato = m_aggiornaAnnullato,
                                  prima = m_primaDelCommitAggiorna] {
        try {
            esito->messaggio = AggiungiEstrazioneAnnullabile(
                esito->lista, nomeFile, riga, [annullato] { return annullato->load(); }, prima);
        } catch (...) {
            esito->errore = std::current_exception();
        }
    });
    m_aggiorna->setParent(this);

    // No second save and no reload of the file until this one is over.
    ButtonAggiorna->setEnabled(false);
    for (const char *nome : AzioniSulFile)
        if (auto *azione = findChild<QAction *>(QLatin1String(nome)))
            azione->setEnabled(false);

    m_progressoAggiorna = new QProgressDialog(QStringLiteral("Salvataggio della nuova estrazione in %1…").arg(nomeFile),
                                              QStringLiteral("Annulla"), 0, 0, this);
    m_progressoAggiorna->setObjectName(QStringLiteral("ProgressoAggiorna"));
    m_progressoAggiorna->setWindowTitle(QStringLiteral("AGGIORNA LA NUOVA ESTRAZIONE"));
    m_progressoAggiorna->setWindowModality(Qt::NonModal);
    m_progressoAggiorna->setAutoClose(false);
    m_progressoAggiorna->setAutoReset(false);
    m_progressoAggiorna->setMinimumDuration(0);
    connect(m_progressoAggiorna, &QProgressDialog::canceled, this,
            [annullato = m_aggiornaAnnullato] { *annullato = true; });
    m_progressoAggiorna->show();

    connect(m_aggiorna, &QThread::finished, this, [this, esito] {
        // Closing the window has dealt with it already.
        if (!m_aggiorna)
            return;
        FermaAggiorna();
        // A file that could not be read left the list as it was.
        *EstrazioniList = std::move(esito->lista);
        if (esito->errore) {
            // As on the window's thread: the error goes to the error handler.
            Esegui([&] { std::rethrow_exception(esito->errore); });
            return;
        }
        m_dialoghi->Messaggio(esito->messaggio.value_or(QStringLiteral("Operazione annullata.")));
    });
    m_aggiorna->start();
}

// Waits for the worker (calling it off first when it is still running) and
// gives the window back its save and reload.
void T_PRINCIPALE::FermaAggiorna()
{
    if (!m_aggiorna)
        return;
    if (m_aggiorna->isRunning())
        *m_aggiornaAnnullato = true;
    m_aggiorna->wait();
    m_aggiorna->deleteLater();
    m_aggiorna = nullptr;
    delete m_progressoAggiorna;
    m_progressoAggiorna = nullptr;
    ButtonAggiorna->setEnabled(true);
    for (const char *nome : AzioniSulFile)
        if (auto *azione = findChild<QAction *>(QLatin1String(nome)))
            azione->setEnabled(true);
}
