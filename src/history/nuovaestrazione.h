// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "core/bloccofile.h"
#include "core/esito.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The lines of the history file as the new-draw entry last loaded them, with
// the encoding they came in (codifica, the encoding of the next save). The
// file's text stays in one buffer with the start and end of each line: a
// million lines cost the file's size and 16 bytes a line, not a string each.
class TListaRighe
{
public:
    enum class Codifica { Ansi, Utf8, Utf16LE, Utf16BE };
    Codifica codifica = Codifica::Ansi;

    TListaRighe() = default;
    explicit TListaRighe(const QStringList &righe, Codifica c = Codifica::Ansi);

    qsizetype Conta() const { return qsizetype(m_righe.size()); }
    bool isEmpty() const { return m_righe.empty(); }
    QString Riga(qsizetype indice) const;
    QStringList Righe() const;
    void Aggiungi(QStringView riga);
    // Back to the first conta lines.
    void Tronca(qsizetype conta);

    friend bool operator==(const TListaRighe &a, const TListaRighe &b);

private:
    // How the buffer holds the text: the file's own bytes (ANSI or UTF-8),
    // or UTF-16 units in the machine's order.
    enum class Forma : quint8 { Ansi, Utf8, Utf16 };
    struct Tratto
    {
        qsizetype inizio = 0;
        qsizetype fine = 0;
    };

    friend TListaRighe DecodificaRighe(QByteArrayView byte);
    friend TListaRighe DecodificaCorpo(QByteArray corpo, Codifica codifica);
    friend QByteArray CodificaRighe(const TListaRighe &lista);

    // Splits text at CR LF, a lone LF or a lone CR; a break at the very end
    // adds no empty line.
    void Dividi(QByteArray testo, Forma forma);
    QByteArrayView Byte(qsizetype indice) const;
    // Every line as UTF-16 units, for a line that the bytes cannot hold.
    void InUtf16();

    QByteArray m_testo;
    std::vector<Tratto> m_righe;
    Forma m_forma = Forma::Utf16;
};

// A typed draw checked: the line to append and the question that confirms
// it, or the message that refuses it.
struct TNuovaEstrazione
{
    QString NuovaEstrazione;
    QString ConfermaMsg;
    QString Messaggio; // empty when the draw is accepted

    bool Valida() const { return Messaggio.isEmpty(); }
};

// A typed draw against the draws already in the history file.
struct TDoppione
{
    enum class Tipo { Nessuno, Uguale, StessaData };
    Tipo tipo = Tipo::Nessuno;
    qsizetype riga = 0; // the file's line, counted from 1
    QString Messaggio;  // the refusal (Uguale) or the question (StessaData)
};

// righe: the file's lines, the header first; nuovaRiga: the line the entry
// would append. The same date with the same six numbers in any order is the
// same draw; the same date with other numbers is asked about. Lines the
// loader would not read are passed over.
TDoppione CercaDoppione(const QStringList &righe, const QString &nuovaRiga, int annoCorrente);
// The same on the file's lines as read, without a string for each.
TDoppione CercaDoppione(const TListaRighe &righe, const QString &nuovaRiga, int annoCorrente);

// The first line of a history file that the entry creates: the loader skips
// the first line, so a new file must not start with a draw.
QString IntestazioneStorico();

// data: EditData as typed; valori: Edit3 .. Edit11 in order. A date that the
// loader would reject is refused here, so it never reaches the file.
TNuovaEstrazione VerificaNuovaEstrazione(const QString &data,
                                         const std::array<QString, 9> &valori,
                                         int annoCorrente);
TNuovaEstrazione VerificaNuovaEstrazione(const QString &data,
                                         const std::array<QString, 9> &valori);

// The encoding comes from a byte-order mark (UTF-8, UTF-16), else ANSI. Bytes
// that break their mark's encoding are read as ANSI, which gives them back
// unchanged on save.
TListaRighe DecodificaRighe(QByteArrayView byte);
// The mark of the encoding, then every line followed by CR LF.
QByteArray CodificaRighe(const TListaRighe &lista);

// Loads the file into lista and returns true; without a file (or with a
// folder in its place) returns false and leaves lista as it is. A file that
// cannot be opened or read raises Errore, lista untouched.
bool CaricaRighe(const QString &nomeFile, TListaRighe &lista);

// Replaces the whole file at once: on failure the old file stays whole and
// the reason is returned. primaDelCommit runs once everything is written,
// just before the new file takes the old one's place.
Esito<void> SalvaRighe(const QString &nomeFile, const TListaRighe &lista,
                       const std::function<void()> &primaDelCommit = {});

// Appends righe to lista (after a header when it has no line yet) and saves
// the whole file at once; lista takes the new lines only when the save
// succeeds, else the reason is returned.
Esito<void> AccodaRighe(TListaRighe &lista, const QString &nomeFile, const QStringList &righe,
                        const std::function<void()> &primaDelCommit = {});

// The history as a writer reads it under its lock: the bytes (none when
// there is no regular file) and what tells later whether it changed.
struct TLetturaStorico
{
    bool esiste = false;
    QByteArray byte;
    ImprontaFile impronta;
};
// A file that cannot be read raises Errore.
TLetturaStorico LeggiStoricoDaRiscrivere(const QString &nomeFile);

// Reloads the file, appends riga (after a header when there is no line yet)
// and saves, under the history's lock and only if nobody changed the file
// meanwhile; returns the message for the user. A failed save leaves lista
// without the new line; a file that cannot be read raises Errore.
QString AggiungiEstrazione(TListaRighe &lista, const QString &nomeFile, const QString &riga,
                           const std::function<void()> &primaDelCommit = {});
// The same for a worker thread, with a way to call it off: annullato is
// asked once the file is read and again just before the new file takes the
// old one's place. Called off, the file stays as it was, lista holds the
// file's lines without the new one, and nothing is returned.
std::optional<QString> AggiungiEstrazioneAnnullabile(TListaRighe &lista, const QString &nomeFile,
                                                     const QString &riga,
                                                     const std::function<bool()> &annullato,
                                                     const std::function<void()> &primaDelCommit = {});
