// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/righe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The loader's log, kept as the history file's bytes plus one small record
// a file line: a million draws cost the file's size and 8 bytes a line, and
// a log line becomes text only when it is shown, copied or read.
class LogCaricamento final : public SorgenteRighe
{
public:
    // What the loader did with a file line after the header.
    enum class Esito : quint8 {
        Caricata,   // "Parsing riga", nothing after it
        Ignorata,   // wrong number of fields
        DataErrata, // "Parsing riga", then the date's error
        NonValida,  // "Parsing riga", then "Riga con valori non validi"
        Errore,     // "Parsing riga", then the error raised while parsing
    };

    // Log lines, in order.
    qsizetype Conta() const override;
    QString Riga(qsizetype indice) const override;
    // The whole log, lines separated by '\n', none at the end.
    QString Testo() const;
    bool isEmpty() const { return Conta() == 0; }

    // File lines after the header, each with its index i (1 for the line
    // after the header) and what the loader did with it.
    qsizetype ContaRigheFile() const { return qsizetype(m_righe.size()); }
    Esito EsitoRiga(qsizetype i) const;
    // The log lines of file line i: one, or two for a line rejected after
    // its "Parsing riga" line.
    QStringList RigheDi(qsizetype i) const;

private:
    friend class ScritturaLogCaricamento;

    struct RigaFile
    {
        quint32 inizio = 0;
        quint32 lunghezza = 0;
    };
    // A file line with a second log line (or ignored): rare, kept apart.
    struct Particolare
    {
        quint32 riga = 0; // index into m_righe
        Esito esito = Esito::Ignorata;
        QString messaggio; // Errore: the error's text
    };

    QByteArrayView Byte(qsizetype riga) const;
    QString PrimaRiga(qsizetype riga) const;
    QString SecondaRiga(const Particolare &p) const;
    const Particolare *Cerca(qsizetype riga) const;

    QByteArray m_byte;
    std::vector<RigaFile> m_righe;
    std::vector<Particolare> m_particolari; // by line
    std::vector<quint32> m_doppie;          // indices into m_particolari of those with two log lines
    QString m_solo;                         // the one line of a missing or empty file
    bool m_letto = false;                   // the file had lines: the log has its heading and count
    qsizetype m_caricate = 0;
};

// Shared by the log memo, the audit and the windows, never copied.
using LogCondiviso = std::shared_ptr<const LogCaricamento>;
