// Handlers of the history: loading, the grid, its reversal and the
// spreadsheet shortcut.
#include "app/principale.h"

#include "app/dialoghi.h"
#include "app/grigliastorico.h"
#include "app/memorighe.h"
#include "history/caricacsv.h"
#include "app/modelli/modellostorico.h"
#include "history/logcaricamento.h"

#include <QDate>
#include <QFileInfo>
#include <QUrl>

void T_PRINCIPALE::CaricaCSV(const QString &FileName)
{
    auto log = std::make_shared<LogCaricamento>();
    CaricaStorico(FileName, Estrazioni, *log, QDate::currentDate().year());
    m_logCaricamento = log;
    MostraLog(std::move(log));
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
    if (Estrazioni.isEmpty()) {
        m_dialoghi->Messaggio(QStringLiteral("Nessuna estrazione disponibile."));
        return;
    }
    m_modelloStorico->Riempi(Estrazioni);
}

void T_PRINCIPALE::Button10Click()
{
    m_modelloStorico->Inverti();
}

void T_PRINCIPALE::Button11Click()
{
    const QFileInfo file(QStringLiteral("DatiGransorte.csv"));
    if (!file.exists() || !m_dialoghi->Apri(QUrl::fromLocalFile(file.absoluteFilePath())))
        m_dialoghi->Messaggio(QStringLiteral(
            "Impossibile aprire il file. Assicurati di avere Excel o un programma compatibile installato."));
}
