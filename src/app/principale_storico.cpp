// Handlers of the history: loading, the grid, its reversal and the
// spreadsheet shortcut.
#include "app/principale.h"

#include "app/dialoghi.h"
#include "app/grigliastorico.h"
#include "history/caricacsv.h"
#include "history/modellostorico.h"
#include "stats/eco.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

void T_PRINCIPALE::CaricaCSV(const QString &FileName)
{
    QString log;
    CaricaStorico(FileName, Estrazioni, log, QDate::currentDate().year());
    m_logCaricamento = log;
    MostraLog(log);
}

namespace {

constexpr int RighePerPezzo = 2000;

} // namespace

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
    CostruisciLog([log, posizione = qsizetype(0)](QString &pezzo) mutable {
        qsizetype fine = posizione;
        for (int righe = 0; righe < RighePerPezzo && fine < log.size(); ++righe) {
            const qsizetype capo = log.indexOf(u'\n', fine);
            fine = capo < 0 ? log.size() : capo + 1;
        }
        pezzo = log.sliced(posizione, fine - posizione);
        posizione = fine;
        return posizione < log.size();
    });
}

// The echo: the memo's whole text becomes the lines, each ending with a line
// break. Set at once when short: the memo lays the text out a single time.
void T_PRINCIPALE::SostituisciLog(const QStringList &righe)
{
    AbbandonaLogInArrivo();
    if (righe.size() < SogliaLogDifferito) {
        MemoLog->setPlainText(Statistiche::TestoEco(righe));
        return;
    }
    // The old text goes at once; the new one follows a slice at a time.
    MemoLog->clear();
    CostruisciLog([righe, indice = qsizetype(0)](QString &pezzo) mutable {
        const qsizetype fine = std::min(indice + RighePerPezzo, righe.size());
        for (; indice < fine; ++indice) {
            pezzo += righe.at(indice);
            pezzo += u'\n';
        }
        return indice < righe.size();
    });
}

// A text document of a million lines takes seconds to build: it goes into
// MemoLog a slice at a time between events, so the first lines show at once
// and the window answers all along. What is appended meanwhile waits and
// follows it; an echo or the user's typing stops it.
void T_PRINCIPALE::CostruisciLog(std::function<bool(QString &)> prossimo)
{
    if (!m_riempitore) {
        m_riempitore = new QTimer(this);
        m_riempitore->setSingleShot(true);
        connect(m_riempitore, &QTimer::timeout, this, &T_PRINCIPALE::RiempiLog);
    }
    m_inArrivo = true;
    m_prossimoPezzo = std::move(prossimo);
    m_accodateAlLog.clear();
    // An undo history of a million lines would cost as much as the text.
    MemoLog->setUndoRedoEnabled(false);
    m_controlloSuperato = connect(MemoLog->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_inserendo)
            AbbandonaLogInArrivo();
    });
    RiempiLog();
}

void T_PRINCIPALE::RiempiLog()
{
    constexpr qint64 DurataPasso = 25; // ms: the window stays responsive
    QElapsedTimer orologio;
    orologio.start();
    QTextCursor fine(MemoLog->document());
    fine.movePosition(QTextCursor::End);
    bool altro = true;
    while (altro && orologio.elapsed() < DurataPasso) {
        QString pezzo;
        altro = m_prossimoPezzo(pezzo);
        m_inserendo = true;
        fine.insertText(pezzo);
        m_inserendo = false;
    }
    if (altro) {
        m_riempitore->start(0);
        return;
    }
    const QStringList accodate = std::exchange(m_accodateAlLog, {});
    AbbandonaLogInArrivo();
    for (const QString &riga : accodate)
        AccodaLog(riga);
}

void T_PRINCIPALE::AbbandonaLogInArrivo()
{
    if (!m_inArrivo)
        return;
    m_riempitore->stop();
    disconnect(m_controlloSuperato);
    m_inArrivo = false;
    m_prossimoPezzo = {};
    m_accodateAlLog.clear();
    MemoLog->setUndoRedoEnabled(true);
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
