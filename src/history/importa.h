// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/esito.h"
#include "history/estrazione.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Archives of past draws laid out by others: their columns are told apart by
// the header's names or by a mapping, and the draws missing from the history
// file are appended to it.
namespace Importa {

// No archive of draws has more columns; the preview shows this many at most,
// and each field up to MassimoCaratteriAnteprima characters.
inline constexpr int MassimoColonne = 64;
inline constexpr int MassimoCaratteriAnteprima = 300;
// The preview and the guess of the columns read the archive's whole lines up
// to this many bytes (a longer first line is cut there), whatever its size.
inline constexpr qsizetype ByteAnteprima = 1 << 20;
// Rejected lines the short report lists; the full list is offered apart.
inline constexpr int RigheNelRiepilogo = 20;

enum class Campo { Ignora, Data, N1, N2, N3, N4, N5, N6, Jolly, SuperStar, Concorso };

// The Italian name shown for a field (also the name the command line takes).
QString NomeCampo(Campo campo);
std::optional<Campo> CampoDaNome(QStringView nome);

// How to read the archive: the separator, whether line 1 is a header, and
// what each column holds (missing columns at the end are Ignora).
struct TMappatura
{
    QChar separatore = u';';
    bool intestazione = false;
    QList<Campo> colonne;

    bool operator==(const TMappatura &) const = default;
    // The date and the six numbers each in exactly one column.
    bool Completa() const;
};

// What the archive looks like: the guessed mapping and its first lines split
// into fields.
struct TAnteprima
{
    TMappatura mappatura;
    QList<QStringList> righe; // header included when there is one
};

// Looks at the first ByteAnteprima bytes only; the refusal when they are not
// an archive of draws. A sample line with more than MassimoColonne fields
// refuses the archive.
Esito<TAnteprima> Analizza(QByteArrayView byte, int annoCorrente, int righeAnteprima = 8);

// The refusal when the first bytes of a file already show it is no archive
// (binary data), to tell before reading the rest.
std::optional<QString> InizioBinario(QByteArrayView inizio);

// The first non-blank lines of the archive split at separatore, for a
// preview after the user changes the separator: at most MassimoColonne
// fields a line, each cut to MassimoCaratteriAnteprima characters, from the
// first ByteAnteprima bytes.
QList<QStringList> PrimeRighe(QByteArrayView byte, QChar separatore, int righe = 8);

struct TScarto
{
    qsizetype riga; // line number in the archive, counted from 1
    QString motivo;
};

struct TFonteScarti;

// The rejected lines of an import. They are made again from the archive
// (which the list shares, not copies) when they are asked for: an archive of
// millions of bad lines costs no memory for them until they are listed.
class TScartate
{
public:
    qsizetype size() const { return m_conta; }
    bool isEmpty() const { return m_conta == 0; }
    // Each rejected line in line order, one at a time; fai returns false to stop.
    void PerOgni(const std::function<bool(const TScarto &)> &fai) const;
    // The whole list at once, made on the first call: for a few lines.
    const QList<TScarto> &Elenco() const;
    const TScarto &operator[](qsizetype i) const { return Elenco().at(i); }

private:
    friend struct TFonteScarti;
    std::shared_ptr<const TFonteScarti> m_fonte;
    qsizetype m_conta = 0;
    mutable std::shared_ptr<const QList<TScarto>> m_elenco;
};

struct TEsito
{
    int aggiunte = 0;
    int presenti = 0;
    TScartate scartate;
    // What is worth knowing about the draws added, though none is wrong
    // (days and months that look swapped); empty when nothing.
    QString informazioni;

    // The counts, then the information when there is some.
    QString Conteggi() const;
    // The report for the user, in Italian, one line per rejected line.
    QString Resoconto() const;
    // The same a line at a time (the counts as one), for an output that
    // need not hold millions of lines at once.
    void ScriviResoconto(const std::function<void(const QString &)> &riga) const;
    // The same with the first massimo rejected lines and how many more
    // there are, for a message box.
    QString Riepilogo(int massimo = RigheNelRiepilogo) const;
    // "Riga N: motivo" for every rejected line, each ended by a line break.
    QString ElencoScartate() const;
};

// The archive's draws as history lines, in date order, each with its line
// number; lines that are not draws land in scartate. Bytes that are no
// text (binary data) are refused.
struct TLettura
{
    QList<TEstrazione> estrazioni;
    QList<qsizetype> numeriRiga;
    QList<bool> concorsoPresente;
    QList<TScarto> scartate;
};
Esito<TLettura> Leggi(QByteArrayView byte, const TMappatura &mappatura, int annoCorrente);

// A history line in our own format.
QString RigaStorico(const TEstrazione &estrazione);

// Adds to the history file storico the draws of the archive that it does not
// hold yet (same date, same six numbers in any order), after its lines and in
// date order, through the history file's one writer (FileStorico, as the
// new-draw entry), deciding on the file it reads under the lock. A draw
// without a contest number takes its place among the year's draws (refused
// past 999). Nothing is written when the archive holds no draw or nothing is
// new. It never throws: an archive with no draw, or a history that cannot be
// read or saved, comes back as the failure, and nothing is written then.
// It holds 16 bytes a draw beside the archive, which the rejected lines of
// the result share, and writes the new file a block at a time.
Esito<TEsito> ImportaInStorico(const QByteArray &archivio, const TMappatura &mappatura,
                        const QString &storico, int annoCorrente,
                        const std::function<void()> &primaDelCommit = {});

// The same with the mapping guessed from the archive.
Esito<TEsito> ImportaInStorico(const QByteArray &archivio, const QString &storico, int annoCorrente);

} // namespace Importa
