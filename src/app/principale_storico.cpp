// Handlers of the history: loading, the grid, its reversal and the
// spreadsheet shortcut.
#include "app/principale.h"

#include "app/dialoghi.h"
#include "app/grigliastorico.h"
#include "history/caricacsv.h"
#include "history/modellostorico.h"

#include <QDate>
#include <QFileInfo>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QUrl>

#include <utility>

void T_PRINCIPALE::CaricaCSV(const QString &FileName)
{
    QString log;
    CaricaStorico(FileName, Estrazioni, log, QDate::currentDate().year());
    m_logCaricamento = log;
    MostraLog(log);
}

void T_PRINCIPALE::MostraLog(const QString &log)
{
    if (!MemoLog->document()->isEmpty() || LogInArrivo()) {
        AccodaLog(log);
        return;
    }
    if (log.count(u'\n') < SogliaLogDifferito) {
        MemoLog->setPlainText(log);
        return;
    }

    // A text document of a million lines takes seconds to build: it is built
    // on a worker thread while the window opens, and shown when ready. What
    // is appended meanwhile waits and follows it; an echo replaces it.
    auto *documento = new QTextDocument;
    documento->setDocumentLayout(new QPlainTextDocumentLayout(documento));
    documento->setDefaultFont(MemoLog->font());
    QThread *principale = thread();
    m_costruttoreLog = QThread::create([documento, log, principale] {
        documento->setPlainText(log);
        documento->moveToThread(principale);
    });
    documento->moveToThread(m_costruttoreLog);

    m_logSuperato = false;
    m_accodateAlLog.clear();
    const auto connessione = connect(MemoLog->document(), &QTextDocument::contentsChanged, this, [this] {
        m_logSuperato = true;
        m_accodateAlLog.clear();
    });
    m_documentoLog = documento;
    connect(m_costruttoreLog, &QThread::finished, this, [this, documento, connessione] {
        disconnect(connessione);
        m_costruttoreLog->deleteLater();
        m_costruttoreLog = nullptr;
        m_documentoLog = nullptr;
        if (m_logSuperato) {
            delete documento;
            return;
        }
        documento->setParent(MemoLog);
        MemoLog->setDocument(documento);
        const QStringList accodate = std::exchange(m_accodateAlLog, {});
        for (const QString &testo : accodate)
            AccodaLog(testo);
    });
    m_costruttoreLog->start(QThread::LowPriority);
}

void T_PRINCIPALE::AccodaLog(const QString &testo)
{
    if (LogInArrivo() && !m_logSuperato) {
        m_accodateAlLog.append(testo);
        return;
    }
    // After an echo the text ends with a line break: its empty last line
    // takes the first appended line, so no blank line sits between them.
    const QTextBlock ultima = MemoLog->document()->lastBlock();
    if (MemoLog->document()->blockCount() > 1 && ultima.length() <= 1) {
        QTextCursor cursore(ultima);
        cursore.insertText(testo);
        MemoLog->moveCursor(QTextCursor::End);
        MemoLog->ensureCursorVisible();
        return;
    }
    MemoLog->appendPlainText(testo);
}

void T_PRINCIPALE::AttendiLog()
{
    if (!m_costruttoreLog)
        return;
    m_costruttoreLog->wait();
    delete m_costruttoreLog;
    delete m_documentoLog;
    m_costruttoreLog = nullptr;
    m_documentoLog = nullptr;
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
