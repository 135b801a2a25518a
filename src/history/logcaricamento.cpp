// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/logcaricamento.h"

#include "history/caricacsv.h"

#include "core/testo.h"

#include <QLocale>

#include <algorithm>

namespace {

// Text of the file, decoded; a line of a megabyte would freeze the memo
// that shows the log, so a long one is cut and its length told.
void DelFile(QString &testo, QByteArrayView byte)
{
    // The cut is counted in bytes, and so is the figure after it, grouped with Italian separators:
    // a line of 2,000,000 bytes shows its first LunghezzaMassimaRigaLog bytes and then "…
    // (2.000.000 caratteri)".
    const QByteArrayView parte = byte.first(std::min(byte.size(), LunghezzaMassimaRigaLog));
    testo += DecodificaAnsi(parte);
    if (parte.size() < byte.size()) {
        static const QLocale italiano(QLocale::Italian, QLocale::Italy);
        testo += QStringLiteral("… (%1 caratteri)").arg(italiano.toString(qlonglong(byte.size())));
    }
}

QString ConNumero(QStringView prima, qsizetype i, QByteArrayView byte)
{
    QString testo;
    // Room for the prefix, up to 12 digits of line number, the bytes kept and the suffix of a cut
    // line, so the appends below need no new allocation.
    testo.reserve(prima.size() + 12 + std::min(byte.size(), LunghezzaMassimaRigaLog) + 24);
    testo += prima;
    testo += QString::number(i);
    testo += u": ";
    DelFile(testo, byte);
    return testo;
}

} // namespace

QByteArrayView LogCaricamento::Byte(qsizetype riga) const
{
    const RigaFile r = m_righe[size_t(riga)];
    return QByteArrayView(m_byte).sliced(r.inizio, r.lunghezza);
}

const LogCaricamento::Particolare *LogCaricamento::Cerca(qsizetype riga) const
{
    // lower_bound needs m_particolari sorted by riga, and only an entry with exactly this riga is
    // returned.
    const auto p = std::lower_bound(m_particolari.begin(), m_particolari.end(), riga,
                                    [](const Particolare &a, qsizetype r) { return qsizetype(a.riga) < r; });
    return p != m_particolari.end() && qsizetype(p->riga) == riga ? &*p : nullptr;
}

LogCaricamento::Esito LogCaricamento::EsitoRiga(qsizetype i) const
{
    // i counts from 1 for the line after the header, while m_righe and m_particolari count from 0.
    const Particolare *p = Cerca(i - 1);
    return p ? p->esito : Esito::Caricata;
}

QStringList LogCaricamento::RigheDi(qsizetype i) const
{
    QStringList righe{PrimaRiga(i - 1)};
    if (const Particolare *p = Cerca(i - 1); p && p->esito != Esito::Ignorata)
        righe.append(SecondaRiga(*p));
    return righe;
}

qsizetype LogCaricamento::Conta() const
{
    if (!m_letto)
        return m_solo.isEmpty() ? 0 : 1;
    // Once lines were read: the heading, one log line per file line, one more for each entry of
    // m_doppie, and the closing count.
    return 2 + qsizetype(m_righe.size() + m_doppie.size());
}

QString LogCaricamento::PrimaRiga(qsizetype riga) const
{
    const Particolare *p = Cerca(riga);
    if (p && p->esito == Esito::Ignorata) {
        QString testo = QStringLiteral("Riga ignorata (numero di colonne errato): ");
        DelFile(testo, Byte(riga));
        return testo;
    }
    // riga + 1 gives the same numbering as the i of EsitoRiga and RigheDi.
    return ConNumero(u"Parsing riga: Riga ", riga + 1, Byte(riga));
}

QString LogCaricamento::SecondaRiga(const Particolare &p) const
{
    const QByteArrayView byte = Byte(p.riga);
    switch (p.esito) {
    case Esito::DataErrata: {
        // A date error shows only the first field, up to the first ';', or the whole line when it
        // has none.
        const qsizetype puntoEVirgola = byte.indexOf(';');
        return ConNumero(u"Errore conversione data riga ", p.riga + 1,
                         puntoEVirgola < 0 ? byte : byte.first(puntoEVirgola));
    }
    case Esito::NonValida:
        return ConNumero(u"Riga con valori non validi: Riga ", p.riga + 1, byte);
    case Esito::Errore:
        return p.messaggio;
    case Esito::Caricata:
    case Esito::Ignorata:
        break;
    }
    return {};
}

QString LogCaricamento::Riga(qsizetype indice) const
{
    if (!m_letto)
        return m_solo;
    if (indice == 0)
        return QStringLiteral("STORICO COPIABILE");
    if (indice == Conta() - 1)
        return QStringLiteral("STORICO Estrazioni caricate: %1").arg(m_caricate);
    // The j-th line with a second log line has it at m_doppie's riga + j + 1:
    // the lines before it are counted by a binary search.
    const qsizetype q = indice - 1;
    qsizetype basso = 0;
    qsizetype alto = qsizetype(m_doppie.size());
    while (basso < alto) {
        const qsizetype meta = (basso + alto) / 2;
        if (qsizetype(m_particolari[m_doppie[size_t(meta)]].riga) + meta + 1 <= q)
            basso = meta + 1;
        else
            alto = meta;
    }
    if (basso > 0) {
        const Particolare &p = m_particolari[m_doppie[size_t(basso - 1)]];
        if (qsizetype(p.riga) + basso == q)
            return SecondaRiga(p);
    }
    return PrimaRiga(q - basso);
}

QString LogCaricamento::Testo() const
{
    QString testo;
    const qsizetype conta = Conta();
    // The file's size plus 24 characters per log line, for the prefixes.
    testo.reserve(m_byte.size() + conta * 24);
    for (qsizetype i = 0; i < conta; ++i) {
        if (i > 0)
            testo += u'\n';
        testo += Riga(i);
    }
    return testo;
}
