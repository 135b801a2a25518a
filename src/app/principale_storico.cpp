// Handlers of the history: loading, the grid, its reversal and the
// spreadsheet shortcut.
#include "app/principale.h"

#include "app/dialoghi.h"
#include "history/caricacsv.h"
#include "history/grigliastorico.h"
#include "history/modellostorico.h"

#include <QDate>
#include <QFileInfo>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QThread>
#include <QUrl>

void T_PRINCIPALE::CaricaCSV(const QString &FileName)
{
    QString log;
    CaricaStorico(FileName, m_Estrazioni, log, QDate::currentDate().year());
    m_logCaricamento = log;
    MostraLog(log);
}

void T_PRINCIPALE::MostraLog(const QString &log)
{
    if (!MemoLog->document()->isEmpty()) {
        MemoLog->appendPlainText(log);
        return;
    }
    if (log.count(u'\n') < SogliaLogDifferito) {
        MemoLog->setPlainText(log);
        return;
    }

    // A text document of a million lines takes seconds to build: it is built
    // on a worker thread while the window opens, and shown when ready unless
    // something has written into the memo meanwhile.
    auto *documento = new QTextDocument;
    documento->setDocumentLayout(new QPlainTextDocumentLayout(documento));
    documento->setDefaultFont(MemoLog->font());
    QThread *principale = thread();
    m_costruttoreLog = QThread::create([documento, log, principale] {
        documento->setPlainText(log);
        documento->moveToThread(principale);
    });
    documento->moveToThread(m_costruttoreLog);

    auto superato = std::make_shared<bool>(false);
    const auto connessione = connect(MemoLog->document(), &QTextDocument::contentsChanged, this,
                                     [superato] { *superato = true; });
    m_documentoLog = documento;
    connect(m_costruttoreLog, &QThread::finished, this, [this, documento, superato, connessione] {
        disconnect(connessione);
        m_costruttoreLog->deleteLater();
        m_costruttoreLog = nullptr;
        m_documentoLog = nullptr;
        if (*superato) {
            delete documento;
            return;
        }
        documento->setParent(MemoLog);
        MemoLog->setDocument(documento);
    });
    m_costruttoreLog->start(QThread::LowPriority);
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
