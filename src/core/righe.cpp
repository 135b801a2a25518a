// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/righe.h"

// Records the offset where each line starts. An empty text has no lines. For example, "a\nb\n"
// gives starts 0 and 2 and sets m_fineConCapo, with no third, empty line.
RigheDiTesto::RigheDiTesto(const QString &testo) : m_testo(testo)
{
    qsizetype inizio = 0;
    const qsizetype fine = m_testo.size();
    if (fine == 0)
        return;
    while (true) {
        m_inizi.push_back(inizio);
        const qsizetype capo = QStringView(m_testo).indexOf(u'\n', inizio);
        if (capo < 0)
            break;
        inizio = capo + 1;
        if (inizio == fine) {
            m_fineConCapo = true;
            break;
        }
    }
}

QStringView RigheDiTesto::Vista(qsizetype indice) const
{
    const qsizetype inizio = m_inizi.at(size_t(indice));
    // For any line but the last, the end is the next start minus one, which already excludes its
    // '\n'. The last line runs to the text's end, so its break is trimmed below, followed by any
    // '\r'.
    qsizetype fine = size_t(indice) + 1 < m_inizi.size() ? m_inizi[size_t(indice) + 1] - 1 : m_testo.size();
    if (fine > inizio && m_testo.at(fine - 1) == u'\n')
        --fine;
    if (fine > inizio && m_testo.at(fine - 1) == u'\r')
        --fine;
    return QStringView(m_testo).sliced(inizio, fine - inizio);
}

void RigheDiTesto::Aggiungi(QStringView testo)
{
    // The buffer always ends with a line break between lines, so the next
    // line starts right after it.
    if (!m_inizi.empty() && !m_fineConCapo)
        m_testo += u'\n';
    // Splits the added text on its own, then shifts its starts by base, the offset where it lands
    // in the buffer.
    const RigheDiTesto nuove{testo.toString()};
    const qsizetype base = m_testo.size();
    m_testo += nuove.m_testo;
    // Adding an empty text still adds one empty line.
    if (nuove.m_inizi.empty())
        m_inizi.push_back(base);
    for (const qsizetype inizio : nuove.m_inizi)
        m_inizi.push_back(base + inizio);
    m_fineConCapo = nuove.m_fineConCapo;
}

QStringList TutteLeRighe(const SorgenteRighe &righe)
{
    QStringList lista;
    lista.reserve(righe.Conta());
    for (qsizetype i = 0; i < righe.Conta(); ++i)
        lista.append(righe.Riga(i));
    return lista;
}
