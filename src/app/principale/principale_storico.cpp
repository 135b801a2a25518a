// SPDX-License-Identifier: GPL-3.0-or-later
// Handlers of the history: loading, the grid, its reversal and the
// spreadsheet shortcut.
#include "app/principale/principale.h"

#include "app/dialoghi/dialoghi.h"
#include "app/principale/grigliastorico.h"
#include "app/principale/memorighe.h"
#include "app/gestorestorico.h"
#include "app/modelli/modellostorico.h"
#include "history/logcaricamento.h"

#include <QDate>
#include <QFileInfo>
#include <QUrl>

void T_PRINCIPALE::CaricaCSV(const QString &FileName)
{
    m_storico->Carica(FileName);
    MostraLog(m_storico->LogDelCaricamento());
}

// The grid follows the history wherever the change comes from.
void T_PRINCIPALE::StoricoCambiato()
{
    m_modelloStorico->Riempi(Estrazioni());
}

void T_PRINCIPALE::MostraLog(std::shared_ptr<const LogCaricamento> log)
{
    // The memo shows the log itself: its lines become text only on screen.
    if (MemoLog->isEmpty())
        MemoLog->ImpostaRighe(std::move(log), false);
    else if (!log->isEmpty())
        MemoLog->appendPlainText(log->Testo());
}

// The echo: the memo's whole text becomes the lines, each ending with a line
// break, shared with the list rather than copied.
void T_PRINCIPALE::SostituisciLog(RigheCondivise righe)
{
    const bool capoFinale = righe->Conta() > 0;
    MemoLog->ImpostaRighe(std::move(righe), capoFinale);
}

void T_PRINCIPALE::AccodaLog(const QString &testo)
{
    MemoLog->appendPlainText(testo);
}

void T_PRINCIPALE::VisualizzaStorico()
{
    // Without draws the grid still shows its column titles.
    m_modelloStorico->Riempi(Estrazioni());
    if (Estrazioni().isEmpty() && !m_storicoVuotoDetto)
        m_dialoghi->Messaggio(QStringLiteral("Nessuna estrazione disponibile."));
}

void T_PRINCIPALE::Button10Click()
{
    m_modelloStorico->Inverti();
}

void T_PRINCIPALE::Button11Click()
{
    const QFileInfo file(m_storico->Percorso());
    if (!file.exists() || !m_dialoghi->Apri(QUrl::fromLocalFile(file.absoluteFilePath())))
        m_dialoghi->Messaggio(QStringLiteral(
            "Impossibile aprire il file. Assicurati di avere Excel o un programma compatibile installato."));
}
