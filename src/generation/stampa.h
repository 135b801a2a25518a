// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

// Prints one line per page, each line whole inside the printable area near
// its bottom edge, with no page after the last line. Raises Errore when the
// printer refuses the job.
void StampaRighe(QPrinter &stampante, const QStringList &righe);

// A document for the print dialog: a title, the lines under it (the date,
// what was played), a body of numbered plays in a grid or a table, and the
// lines after it (the cost).
struct DocumentoStampa
{
    struct Voce
    {
        QString numero; // "12.", drawn right-aligned before the play
        QString testo;
    };

    QString titolo;
    QStringList intestazione;
    QList<Voce> voci;
    // A table instead of the grid: its columns' titles, its cells as shown,
    // and the columns whose numbers are right-aligned.
    QStringList colonne;
    QList<QStringList> righe;
    QList<bool> aDestra;
    QStringList chiusura;
};

// What the layout needs of the printer: the area it may print on and the
// fonts' metrics, in the printer's device units.
struct MisurePagina
{
    QSizeF area;
    qreal riga = 0;       // a line of the body's font, leading included
    qreal rigaTitolo = 0; // a line of the title's font
    std::function<qreal(const QString &)> larghezza;       // of a text in the body's font
    std::function<qreal(const QString &)> larghezzaTitolo; // in the title's
    std::function<qreal(const QString &)> larghezzaGrassetto; // in the body's bold, for a table's titles
};

// One text on a page, in the area's coordinates.
struct ElementoPagina
{
    enum class Tipo
    {
        Titolo,       // the title's font
        Testo,        // a line under the title or after the body
        Numero,       // a play's number in the grid
        Voce,         // a play, or a piece of it where it wraps
        Intestazione, // a table column's title, bold
        Cella,        // a table's cell
        Pagina        // "Pagina 2 di 3"
    };
    Tipo tipo = Tipo::Testo;
    QRectF riquadro;
    QString testo;
    bool aDestra = false;
    qreal scala = 1; // the font's size against the body's: a wide table shrinks
};

struct PaginaStampa
{
    QList<ElementoPagina> elementi;
    QList<QLineF> linee; // under a table's titles
};

// What goes on which page: the title on every page, the lines under it on
// the first, the plays as many to a row as fit and row after row, a table
// with its titles on every page it spans (shrunk to the width when wider),
// the closing lines after the body, and "Pagina i di n" at every foot. A
// line wider than the area wraps between words.
QList<PaginaStampa> Impagina(const DocumentoStampa &documento, const MisurePagina &misure);

// Lays the document out on the printer's pages (A4 or whatever was chosen)
// and draws it. Raises Errore when the printer refuses the job.
void StampaDocumento(QPrinter &stampante, const DocumentoStampa &documento);
