// Handlers of the history: loading, the grid, its reversal and the
// spreadsheet shortcut.
#include "app/principale.h"

#include "app/dialoghi.h"
#include "history/caricacsv.h"
#include "history/grigliastorico.h"
#include "history/modellostorico.h"

#include <QDate>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QUrl>

void T_PRINCIPALE::CaricaCSV(const QString &FileName)
{
    QString log;
    CaricaStorico(FileName, m_Estrazioni, log, QDate::currentDate().year());
    // The log of a large history is set in one go.
    if (MemoLog->document()->isEmpty())
        MemoLog->setPlainText(log);
    else
        MemoLog->appendPlainText(log);
}

void T_PRINCIPALE::VisualizzaStorico()
{
    if (m_Estrazioni.isEmpty()) {
        m_dialoghi->Messaggio(QStringLiteral("Nessuna estrazione disponibile."));
        return;
    }
    m_modelloStorico->Riempi();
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
