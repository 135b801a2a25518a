// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/esporta.h"

#include "core/salvafile.h"

#include <QFileInfo>

#include <algorithm>

namespace Esporta {

namespace {

// Appends one CSV field to testo. A protected field has each quote doubled and is wrapped in
// quotes, so the field a "b" becomes "a ""b""".
void AggiungiCampo(QString &testo, const QString &campo)
{
    // Quoted only when a spreadsheet would otherwise split or trim it.
    const bool proteggi = !campo.isEmpty() &&
                          (campo.front() == u' ' || campo.back() == u' ' ||
                           std::any_of(campo.cbegin(), campo.cend(), [](QChar c) {
                               // ';' is the field separator. Unquoted, it, a quote or a line break
                               // would cut the row, and leading or trailing blanks may be trimmed.
                               return c == u';' || c == u'"' || c == u'\r' || c == u'\n';
                           }));
    if (!proteggi) {
        testo.append(campo);
        return;
    }
    testo.append(u'"');
    for (QChar c : campo) {
        if (c == u'"')
            testo.append(u'"');
        testo.append(c);
    }
    testo.append(u'"');
}

} // namespace

// Each width starts at the title's length, so the title still fits a column whose cells are all
// shorter.
TestoAColonne::TestoAColonne(QList<Colonna> colonne) : m_colonne(std::move(colonne))
{
    for (const Colonna &colonna : m_colonne)
        m_larghezze.append(colonna.titolo.size());
}

// Each row must pass through here before any call to Titoli or Riga, or a later, longer cell
// overflows its column. Cells past the last column are ignored.
void TestoAColonne::Misura(const QList<QVariant> &riga)
{
    for (qsizetype i = 0; i < riga.size() && i < m_colonne.size(); ++i)
        m_larghezze[i] = std::max(m_larghezze[i], TestoCella(riga[i], m_colonne[i]).size());
}

QString TestoAColonne::Linea(const QStringList &celle, const QList<QVariant> *valori) const
{
    QString linea;
    for (qsizetype i = 0; i < celle.size() && i < m_larghezze.size(); ++i) {
        if (i > 0)
            linea += QStringLiteral("  ");
        // Titoli passes no values, so titles are always left-aligned. A cell goes right only when
        // its value, unwrapped from CellaConTesto, has a numeric type.
        const bool destra = valori && i < valori->size() && Numerico(ValoreCella(valori->at(i)));
        linea += destra ? celle[i].rightJustified(m_larghezze[i]) : celle[i].leftJustified(m_larghezze[i]);
    }
    // Padding the last cells to full width leaves trailing blanks, and these are dropped here.
    while (linea.endsWith(u' '))
        linea.chop(1);
    return linea;
}

QString TestoAColonne::Titoli() const
{
    QStringList titoli;
    for (const Colonna &colonna : m_colonne)
        titoli.append(colonna.titolo);
    return Linea(titoli, nullptr);
}

QString TestoAColonne::Riga(const QList<QVariant> &riga) const
{
    QStringList celle;
    for (qsizetype i = 0; i < riga.size() && i < m_colonne.size(); ++i)
        celle.append(TestoCella(riga[i], m_colonne[i]));
    return Linea(celle, &riga);
}

// Makes two passes over the same rows: widths first, then the lines.
QString Testo(const Tabella &tabella)
{
    TestoAColonne testo(tabella.colonne);
    for (const QList<QVariant> &riga : tabella.righe)
        testo.Misura(riga);
    QString risultato = testo.Titoli() + u'\n';
    for (const QList<QVariant> &riga : tabella.righe)
        risultato += testo.Riga(riga) + u'\n';
    return risultato;
}

QByteArray Csv(const Tabella &tabella)
{
    QString testo;
    const auto fineRiga = [&] { testo.append(QStringLiteral("\r\n")); };
    for (qsizetype c = 0; c < tabella.colonne.size(); ++c) {
        if (c > 0)
            testo.append(u';');
        AggiungiCampo(testo, tabella.colonne.at(c).titolo);
        // A column with notaCsv takes two CSV fields, its title and then the note, in every line.
        // Rows must follow the same layout.
        if (!tabella.colonne.at(c).notaCsv.isEmpty()) {
            testo.append(u';');
            AggiungiCampo(testo, tabella.colonne.at(c).notaCsv);
        }
    }
    fineRiga();
    for (const QList<QVariant> &riga : tabella.righe) {
        for (qsizetype c = 0; c < riga.size(); ++c) {
            if (c > 0)
                testo.append(u';');
            // Cells beyond the declared columns get a default Colonna, so they have no note field
            // and use its default formatting.
            const Colonna colonna = c < tabella.colonne.size() ? tabella.colonne.at(c) : Colonna();
            const QString campo = CampoCella(riga.at(c), colonna);
            AggiungiCampo(testo, campo);
            if (!colonna.notaCsv.isEmpty()) {
                testo.append(u';');
                // The note field is filled only when the cell's field is empty, and then with
                // colonna.vuota. This tells the reader why the value is missing.
                AggiungiCampo(testo, campo.isEmpty() ? colonna.vuota : QString());
            }
        }
        fineRiga();
    }
    // The byte-order mark goes before the UTF-8 text.
    return QByteArrayLiteral("\xEF\xBB\xBF") + testo.toUtf8();
}

Esito<void> ScriviFile(const QString &percorso, const QByteArray &byte)
{
    const QString nome = QFileInfo(percorso).fileName();
    // A folder is refused here with a sentence of its own, before anything is written.
    if (QFileInfo(percorso).isDir())
        return Fallimento{QStringLiteral("Impossibile salvare %1: è una cartella.").arg(nome)};
    if (const Esito<void> scritto = SostituisciFile(percorso, byte); !scritto)
        return Fallimento{QStringLiteral("Impossibile salvare %1: %2").arg(nome, scritto.Messaggio())};
    return {};
}

} // namespace Esporta
