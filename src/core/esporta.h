// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/esito.h"
#include "core/tabella.h"

#include <QByteArray>
#include <QString>

// Export to CSV the way an Italian spreadsheet opens it with a double click:
// ";" between fields, decimal comma, UTF-8 with a byte-order mark, CR LF
// after every line.
namespace Esporta {

QByteArray Csv(const Tabella &tabella);

// The table as plain text, one line a row after the titles: columns padded
// to line up, numbers to the right, no blanks at a line's end.
QString Testo(const Tabella &tabella);

// The same layout for a table too large to hold: every row is shown to
// Misura first, then each line is made on its own.
class TestoAColonne
{
public:
    explicit TestoAColonne(QList<Colonna> colonne);
    void Misura(const QList<QVariant> &riga);
    // The titles' line and a row's, each without its line end.
    QString Titoli() const;
    QString Riga(const QList<QVariant> &riga) const;

private:
    QString Linea(const QStringList &celle, const QList<QVariant> *valori) const;

    QList<Colonna> m_colonne;
    QList<qsizetype> m_larghezze;
};

// Writes the bytes to percorso through a file written beside it and then
// renamed, so the target is either the old file or the whole new one.
// When that fails, the message to show; nothing is changed then.
Esito<void> ScriviFile(const QString &percorso, const QByteArray &byte);

} // namespace Esporta
