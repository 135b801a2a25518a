// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/bloccofile.h"
#include "core/esito.h"
#include "history/listarighe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The history file as a writer read it under the lock: whether there is a
// regular file, and its bytes.
struct LetturaStorico
{
    bool esiste = false;
    QByteArray byte;
};

class FileStorico;

// A change written to the history file, with what puts the file back as it
// was: the bytes before, and the print of the file the change wrote, so that
// the undo replaces only that file.
class ModificaStorico
{
public:
    const QByteArray &Prima() const { return m_prima; }

    // The change as bytes to keep on disk until a later run undoes it, and
    // the change rebuilt from them. A record cut short, or whose bytes before
    // no longer match their print, is refused: the undo would write them.
    QByteArray InByte() const;
    static Esito<ModificaStorico> DaByte(QByteArrayView byte);

private:
    friend class FileStorico;
    QByteArray m_prima;
    ImprontaFile m_dopo;
};

// Where the history is when nobody names one: the file in the current
// folder, else the one the desktop program keeps in the user's data folder.
struct StoricoTrovato
{
    QString percorso;
    bool nellaCartellaDati = false; // not the current folder's: worth telling the user
};

// The one owner of the history file on disk: its name, its reading, and
// every change to it. Each change is one turn of a writer: it takes the
// lock beside the file (waiting up to three seconds for another writer),
// reads the file, makes the new bytes from what it read, and replaces the
// file whole only if it is still the one read, so a program that ignores
// the lock (a spreadsheet) makes the change refuse with nothing written.
// The file's encoding and byte-order mark stay as found. A replaced or
// deleted line leaves every other byte as it was; an append writes every
// line back with CR LF, as the new-draw entry always has. A failure comes
// back with its reason, naming the file, after "Errore durante il
// salvataggio: ". A file that cannot be read raises Errore, as every reader
// of a data file does (the entry shows it as such); nothing is written then.
class FileStorico
{
public:
    // The one name of the history file, in the current folder.
    static QString NomeFile();
    // The first line of a history file made from nothing: the loader skips
    // the first line, so a new file must not start with a draw.
    static QString Intestazione();
    // The folder the program works in when started from the applications
    // menu: $XDG_DATA_HOME/gransorte.
    static QString CartellaDatiUtente();
    // NomeFile() in the current folder when there is one there, else the
    // history in CartellaDatiUtente() when there is one, else NomeFile() (a
    // history still to be made, in the current folder).
    static StoricoTrovato Trova();

    explicit FileStorico(QString percorso = NomeFile());

    const QString &Percorso() const { return m_percorso; }

    // A step run once the new file is written, just before it takes the
    // old one's place (tests stop or change the world there).
    void ImpostaPrimaDelCommit(std::function<void()> passo) { m_primaDelCommit = std::move(passo); }
    // How a worker calls a change off: asked once the new bytes are made
    // and again just before the commit. Called off, the file stays as it was.
    void ImpostaAnnullato(std::function<bool()> annullato) { m_annullato = std::move(annullato); }
    // Whether Sostituisci and Elimina keep their undo on disk, beside the
    // file (NomeAnnulla()), for RipristinaUltima in this run or a later one.
    // The record is written under the lock before the commit and takes its
    // place only once the change is in: a change is never made without its
    // undo, and a failed one leaves the previous record as it was.
    void ImpostaAnnullaSuDisco(bool suDisco) { m_annullaSuDisco = suDisco; }
    QString NomeAnnulla() const { return m_percorso + QStringLiteral(".annulla"); }

    // The file's lines into lista, without the lock, for a look; false, lista
    // untouched, without a regular file there.
    bool Carica(TListaRighe &lista) const;

    // Appends righe after the file's lines (after the header in a file with
    // no line yet). lista takes the file's lines as read, plus righe once
    // they are written; when the file is missing it keeps what it held, and
    // that is what gets written. False when called off; the file's lines are
    // then in lista without righe.
    Esito<bool> Accoda(TListaRighe &lista, const QStringList &righe) const;
    // The same with the lines decided on the file as read under the lock;
    // no line, nothing written (false).
    Esito<bool> Accoda(const std::function<QStringList(const LetturaStorico &)> &righe) const;
    // The same for millions of lines: decided under the lock, they are
    // handed over a batch at a time while the new file is written, so they
    // are never all in memory. Each call of the batch source fills lotto
    // (empty when called) with the next lines, and leaves it empty once
    // there are none left. No source, or one with no line, and nothing is
    // written (false).
    using LottoRighe = std::function<void(QStringList &lotto)>;
    Esito<bool> AccodaALotti(const std::function<std::optional<LottoRighe>(const LetturaStorico &)> &righe) const;

    // Line riga (counted from 1 at the header, as an editor shows it) takes
    // the text nuova; its line end and every other byte stay. letta is the
    // line as the caller read it: when the file no longer holds it there,
    // nothing is written. The header is no draw and is refused, as is an
    // empty text (a line goes with Elimina), a line break or a character the
    // file's encoding cannot hold. Nothing when called off; else what undoes
    // the change.
    Esito<std::optional<ModificaStorico>> Sostituisci(qsizetype riga, const QString &letta,
                                                      const QString &nuova) const;
    // Line riga goes, with its line end; the rest stays byte for byte (but
    // for a lone CR before it, which goes instead of the line's own end when
    // an empty line ended by LF follows: the two would join as one CR LF).
    Esito<std::optional<ModificaStorico>> Elimina(qsizetype riga, const QString &letta) const;
    // Puts back the file a change found, if the file is still the one that
    // change wrote; what it returns undoes the undo. With the undo on disk,
    // the record of that change goes once the file is back.
    Esito<std::optional<ModificaStorico>> Ripristina(const ModificaStorico &modifica) const;
    // The same with the change kept on disk by the last Sostituisci or
    // Elimina (of this run or an earlier one), read under the lock.
    Esito<std::optional<ModificaStorico>> RipristinaUltima() const;
    // Whether a record of a change to undo is there (not whether it still
    // applies: that is decided under the lock).
    bool CeDaAnnullare() const;

private:
    // The new file: its bytes, then, for a file too big to make whole, the
    // blocks that follow them (an empty one ends them).
    struct Contenuto
    {
        QByteArray byte;
        std::function<QByteArrayView()> seguito;
    };
    // The new file made from the one read, or nothing to write.
    using Cambio = std::function<Esito<std::optional<Contenuto>>(const LetturaStorico &)>;
    // What a turn does around its commit, under the lock: before it (an
    // exception leaves the turn with nothing written), after it, and when
    // the file was not replaced.
    struct Passi
    {
        std::function<void(const LetturaStorico &, const QByteArray &nuovo)> primaDelCommit;
        std::function<void()> dopoIlCommit;
        std::function<void()> senzaCommit;
    };
    // The turn itself: lock, read, cambia, check, commit. letto keeps the
    // file as read (also when nothing is written), nuovo the new file's
    // bytes when it was made whole; the result tells whether the new bytes
    // took the file's place.
    Esito<bool> Transazione(LetturaStorico &letto, QByteArray &nuovo, const Cambio &cambia,
                            const Passi &passi = {}) const;
    Esito<bool> AccodaRighe(TListaRighe &lista,
                            const std::function<QStringList(const LetturaStorico &)> &righe) const;
    // Sostituisci, Elimina and Ripristina: the same turn, with the undo.
    // With the undo on disk, a change writes its record and an undo takes
    // it away; the undo of the record itself always does.
    enum class Registro { Scrivi, Togli, TogliUltima };
    Esito<std::optional<ModificaStorico>> Modifica(const Cambio &cambia, Registro registro) const;
    // Where line riga lies in what was read, if it still holds letta.
    Esito<PosizioneRiga> TrovaRiga(const LetturaStorico &letto, qsizetype riga, const QString &letta) const;

    QString m_percorso;
    std::function<void()> m_primaDelCommit;
    std::function<bool()> m_annullato;
    bool m_annullaSuDisco = false;
};
