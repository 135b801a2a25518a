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
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QUrl>

#include <utility>

void T_PRINCIPALE::CaricaCSV(const QString &FileName)
{
    QString log;
    CaricaStorico(FileName, m_Estrazioni, log, QDate::currentDate().year());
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
    CostruisciLog(log);
}

void T_PRINCIPALE::SostituisciLog(const QString &testo)
{
    AbbandonaLogInArrivo();
    if (testo.count(u'\n') < SogliaLogDifferito) {
        MemoLog->setPlainText(testo);
        return;
    }
    // The old text goes at once; the new one follows when built.
    MemoLog->clear();
    CostruisciLog(testo);
}

// A text document of a million lines takes seconds to build: it is built on
// a worker thread while the window goes on, and shown when ready. What is
// appended meanwhile waits and follows it; an echo or the user's typing
// replaces it.
void T_PRINCIPALE::CostruisciLog(const QString &testo)
{
    auto *documento = new QTextDocument;
    documento->setDefaultFont(MemoLog->font());
    QThread *principale = thread();
    QThread *costruttore = QThread::create([documento, testo, principale] {
        documento->setPlainText(testo);
        // Laid out once here, not line by line while the text goes in.
        documento->setDocumentLayout(new QPlainTextDocumentLayout(documento));
        documento->moveToThread(principale);
    });
    documento->moveToThread(costruttore);

    auto superato = std::make_shared<bool>(false);
    m_logSuperato = superato;
    m_accodateAlLog.clear();
    m_costruttoreLog = costruttore;
    m_costruttori.append({costruttore, documento});
    m_controlloSuperato = connect(MemoLog->document(), &QTextDocument::contentsChanged, this,
                                  &T_PRINCIPALE::AbbandonaLogInArrivo);
    connect(costruttore, &QThread::finished, this, [this, costruttore, documento, superato] {
        m_costruttori.removeOne(std::pair{costruttore, documento});
        costruttore->deleteLater();
        if (*superato) {
            delete documento;
            return;
        }
        disconnect(m_controlloSuperato);
        m_costruttoreLog = nullptr;
        documento->setParent(MemoLog);
        MemoLog->setDocument(documento);
        const QStringList accodate = std::exchange(m_accodateAlLog, {});
        for (const QString &testo : accodate)
            AccodaLog(testo);
    });
    costruttore->start(QThread::LowPriority);
}

void T_PRINCIPALE::AbbandonaLogInArrivo()
{
    if (!m_costruttoreLog)
        return;
    disconnect(m_controlloSuperato);
    *m_logSuperato = true;
    m_accodateAlLog.clear();
    m_costruttoreLog = nullptr;
}

void T_PRINCIPALE::AccodaLog(const QString &testo)
{
    if (LogInArrivo()) {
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
    AbbandonaLogInArrivo();
    for (const auto &[costruttore, documento] : std::exchange(m_costruttori, {})) {
        costruttore->wait();
        delete costruttore;
        delete documento;
    }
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
