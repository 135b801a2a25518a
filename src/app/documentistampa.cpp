// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/documentistampa.h"

#include "core/errori.h"
#include "core/tabella.h"
#include "verification/giocate.h"

#include <algorithm>

namespace {

// The dated line that opens every document's header, with the date written by DataItaliana.
QString Stampato(const QDate &oggi)
{
    return QStringLiteral("Stampato il %1").arg(DataItaliana(oggi));
}

// Takes the list by value and sorts that copy, so the caller's order is untouched: 7, 3, 21
// becomes "3 7 21".
QString Numeri(QList<qint32> numeri)
{
    std::sort(numeri.begin(), numeri.end());
    QStringList testo;
    for (const qint32 n : numeri)
        testo.append(QString::number(n));
    return testo.join(u' ');
}

// Multiplies a count by a unit price and throws the integer-overflow Errore instead of returning a
// wrapped product; 4 at 150 gives 600.
qint64 Per(qint64 quanti, qint64 prezzo)
{
    qint64 costo = 0;
    if (qMulOverflow(quanti, prezzo, &costo))
        throw Errore(Errori::IntegerOverflow());
    return costo;
}

} // namespace

DocumentoStampa DocumentoBiglietti(const QStringList &righe, const QString &percorso, const Sistemi::Prezzi &prezzi,
                                   const QDate &oggi)
{
    DocumentoStampa d;
    d.titolo = QStringLiteral("Biglietti");
    // Only a count of one reads "una riga"; any other count, zero included, is written with
    // NumeroItaliano and "righe".
    d.intestazione = {Stampato(oggi), righe.size() == 1 ? QStringLiteral("Dal file %1: una riga").arg(percorso)
                                                        : QStringLiteral("Dal file %1: %2 righe")
                                                              .arg(percorso, Sistemi::NumeroItaliano(righe.size()))};
    // Numbered by place: the file's own numbers start again at every run.
    for (qsizetype i = 0; i < righe.size(); ++i)
        d.voci.append({QStringLiteral("%1.").arg(i + 1), righe.at(i)});

    // Only the lines LeggiGiocate accepts are priced: each play costs prezzi.colonna, and each one
    // that carries a SuperStar adds prezzi.superstar.
    const GiocateLette lette = LeggiGiocate(righe);
    const qint64 giocate = lette.Giocate.size();
    const qint64 superstar =
        std::count_if(lette.Giocate.cbegin(), lette.Giocate.cend(), [](const TGiocata &g) { return g.Superstar.has_value(); });
    qint64 totale = 0;
    // Both products and their sum are checked, so any overflow ends the document with an Errore.
    // For example, 3 plays with 1 SuperStar cost 3 × colonna + 1 × superstar.
    if (qAddOverflow(Per(giocate, prezzi.colonna), Per(superstar, prezzi.superstar), &totale))
        throw Errore(Errori::IntegerOverflow());
    QString costo = QStringLiteral("Costo: %1 %2 × %3")
                        .arg(Sistemi::NumeroItaliano(giocate), giocate == 1 ? QStringLiteral("giocata") : QStringLiteral("giocate"),
                             Sistemi::Euro(prezzi.colonna));
    if (superstar > 0)
        costo += QStringLiteral(" + %1 SuperStar × %2").arg(Sistemi::NumeroItaliano(superstar), Sistemi::Euro(prezzi.superstar));
    d.chiusura.append(costo + QStringLiteral(" = %1").arg(Sistemi::Euro(totale)));
    // The lines LeggiGiocate rejects are still listed above; this sentence says how many of them
    // the cost leaves out.
    if (const qsizetype altre = lette.Scartate.size(); altre > 0)
        d.chiusura.append(altre == 1 ? QStringLiteral("Una riga non è una giocata e non è contata.")
                                     : QStringLiteral("%1 righe non sono giocate e non sono contate.")
                                           .arg(Sistemi::NumeroItaliano(altre)));
    return d;
}

DocumentoStampa DocumentoSistema(const Sistemi::Sistema &s, const QDate &oggi)
{
    const Sistemi::Parametri &p = s.parametri;
    DocumentoStampa d;
    d.titolo = Sistemi::TestoTipo(p);
    d.intestazione = {Stampato(oggi), QStringLiteral("Numeri: %1").arg(Numeri(p.numeri))};
    if (!p.fissi.isEmpty())
        d.intestazione.append(QStringLiteral("Numeri fissi: %1").arg(Numeri(p.fissi)));
    // A non-empty superstar list holds one SuperStar per column, read below at the column's index.
    // The header shows each distinct value once, so 5, 9, 5 prints as "5 9".
    if (!s.superstar.isEmpty()) {
        QList<qint32> superstar = s.superstar;
        std::sort(superstar.begin(), superstar.end());
        superstar.erase(std::unique(superstar.begin(), superstar.end()), superstar.end());
        d.intestazione.append(QStringLiteral("SuperStar: %1").arg(Numeri(superstar)));
    }
    d.intestazione.append(Sistemi::TestoGaranzia(s));
    // Each column's numbers are sorted for print, and with SuperStar the row ends in "SS n", as in
    // "1 8 14 22 30 41 SS 7".
    for (qsizetype i = 0; i < s.colonne.size(); ++i) {
        const Sistemi::Sestina &c = s.colonne.at(i);
        QString testo = Numeri(QList<qint32>(c.begin(), c.end()));
        if (!s.superstar.isEmpty())
            testo += QStringLiteral(" SS %1").arg(s.superstar.at(i));
        d.voci.append({QStringLiteral("%1.").arg(i + 1), testo});
    }
    d.chiusura = {QStringLiteral("Costo: %1 colonne, %2")
                      .arg(Sistemi::NumeroItaliano(s.colonne.size()), Sistemi::Euro(s.costoCentesimi))};
    return d;
}

// The header lines follow the printed date. Every column starts left-aligned and turns
// right-aligned as soon as one of its cells holds a number.
DocumentoStampa DocumentoTabella(const QString &titolo, const QStringList &intestazione, const Tabella &tabella,
                                 const QDate &oggi)
{
    DocumentoStampa d;
    d.titolo = titolo;
    d.intestazione = QStringList{Stampato(oggi)} + intestazione;
    for (const Colonna &c : tabella.colonne) {
        d.colonne.append(c.titolo);
        d.aDestra.append(false);
    }
    for (const QList<QVariant> &riga : tabella.righe) {
        QStringList celle;
        for (qsizetype c = 0; c < tabella.colonne.size(); ++c) {
            // A row shorter than the header gets empty cells for its missing columns; values past
            // the last column are not printed.
            const QVariant cella = c < riga.size() ? riga.at(c) : QVariant();
            celle.append(TestoCella(cella, tabella.colonne.at(c)));
            // A column of numbers reads right-aligned, as in the window.
            if (Numerico(ValoreCella(cella)))
                d.aDestra[c] = true;
        }
        d.righe.append(celle);
    }
    return d;
}
