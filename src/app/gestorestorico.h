// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generation/tabelle.h"
#include "history/estrazione.h"
#include "history/filestorico.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class LogCaricamento;
class QThread;

// The history the program works on: the file's path, the draws, the loader's
// log, the generator tables and the file's lines for the new draw's save.
// Every window reads it from here and listens to StoricoCambiato; nothing
// else keeps a copy to be refreshed by hand.
class GestoreStorico : public QObject
{
    Q_OBJECT

public:
    // The loader's log, shared with the windows that show it; never null.
    using Log = std::shared_ptr<const LogCaricamento>;

    explicit GestoreStorico(QObject *genitore = nullptr);
    ~GestoreStorico() override;

    const QString &Percorso() const { return m_percorso; }
    const TEstrazioni &Estrazioni() const { return m_estrazioni; }
    const Log &LogDelCaricamento() const { return m_log; }
    const TabelleGeneratore &Tabelle() const { return m_tabelle; }

    // Empties the history and reads it from percorso; the change is told even
    // when the file cannot be read (which raises Errore, with the history
    // left empty).
    void Carica(const QString &percorso);
    // Reads the same file again.
    void Ricarica() { Carica(m_percorso); }
    // A history from elsewhere (a test, a benchmark), told like a load.
    void Imposta(TEstrazioni estrazioni, Log log = {});

    // The new draw's line appended to the file, on the caller's thread;
    // the message for the user. The draws loaded stay as they are until
    // the next load.
    QString AggiungiEstrazione(const QString &riga);
    // The same on a worker thread, which Annulla can call off; Aggiunta
    // tells the end. One at a time.
    void AvviaAggiunta(const QString &riga);
    void AnnullaAggiunta();
    // Waits for the worker (calling it off first) without telling the end.
    void FermaAggiunta();
    bool AggiuntaInCorso() const { return m_lavoro != nullptr; }
    // For tests: a step run just before the new file takes the old one's place.
    void ImpostaPrimaDelCommit(std::function<void()> passo) { m_primaDelCommit = std::move(passo); }

signals:
    void StoricoCambiato();
    // The worker's save is over: its message (none when called off) or the
    // error it raised.
    void Aggiunta(std::optional<QString> messaggio, std::exception_ptr errore);

private:
    void Notifica();

    // The history file's writer, with the tests' step before the commit.
    FileStorico File() const;

    QString m_percorso = FileStorico::NomeFile();
    TEstrazioni m_estrazioni;
    Log m_log = VuotoLog();
    static Log VuotoLog();
    TabelleGeneratore m_tabelle;
    std::unique_ptr<TListaRighe> m_righe;
    QThread *m_lavoro = nullptr;
    std::shared_ptr<std::atomic_bool> m_annullato;
    std::function<void()> m_primaDelCommit;
};
