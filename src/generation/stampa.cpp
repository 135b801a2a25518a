// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/stampa.h"

#include "core/errori.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {
// Left indent and gap above the bottom edge, in device pixels.
constexpr int Sinistra = 100;
constexpr int DalFondo = 50;

[[noreturn]] void NonAvviata(const QPrinter &stampante)
{
    throw Errore(QStringLiteral("Impossibile avviare la stampa sulla stampante \"%1\".").arg(stampante.printerName()));
}

[[noreturn]] void ErrorePagina(QPainter &pittore, qsizetype pagina)
{
    pittore.end();
    throw Errore(QStringLiteral("Errore di stampa alla pagina %1.").arg(pagina));
}

void Termina(QPainter &pittore)
{
    if (!pittore.end())
        throw Errore(QStringLiteral("Errore di stampa: la stampante ha rifiutato il lavoro."));
}
} // namespace

void StampaRighe(QPrinter &stampante, const QStringList &righe)
{
    QPainter pittore;
    if (!pittore.begin(&stampante))
        NonAvviata(stampante);
    // The text box ends above the bottom edge, so a tall font grows upwards
    // instead of being cut off; a long line wraps within the page width.
    const int larghezza = stampante.width();
    const int altezza = stampante.height();
    const QRect riquadro(Sinistra, 0, std::max(larghezza - Sinistra, 1), std::max(altezza - DalFondo, 1));
    for (qsizetype i = 0; i < righe.size(); ++i) {
        if (i > 0 && !stampante.newPage())
            ErrorePagina(pittore, i + 1);
        pittore.drawText(riquadro, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, righe.at(i));
    }
    Termina(pittore);
}

namespace {

using Misura = std::function<qreal(const QString &)>;

// The text in lines no wider than larghezza, broken between words; a word
// wider than a whole line is broken between characters. An empty text is
// one empty line.
QStringList ACapo(const QString &testo, qreal larghezza, const Misura &misura)
{
    if (misura(testo) <= larghezza)
        return {testo};
    QStringList righe;
    QString riga;
    // A word wider than a line, in pieces as long as a line takes; the last
    // piece starts the next line.
    const auto spezza = [&](QString parola) {
        while (!parola.isEmpty()) {
            qsizetype n = 1;
            while (n < parola.size() && misura(parola.left(n + 1)) <= larghezza)
                ++n;
            riga = parola.left(n);
            parola.remove(0, n);
            if (!parola.isEmpty())
                righe.append(riga);
        }
    };
    for (const QString &parola : testo.split(u' ', Qt::SkipEmptyParts)) {
        const QString prova = riga.isEmpty() ? parola : riga + u' ' + parola;
        if (misura(prova) <= larghezza) {
            riga = prova;
            continue;
        }
        if (!riga.isEmpty()) {
            righe.append(riga);
            riga.clear();
        }
        if (misura(parola) <= larghezza)
            riga = parola;
        else
            spezza(parola);
    }
    if (!riga.isEmpty() || righe.isEmpty())
        righe.append(riga);
    return righe;
}

// Fills pages from the top down; a new page starts with the title.
class Impaginatore
{
public:
    Impaginatore(const DocumentoStampa &documento, const MisurePagina &misure)
        : m_documento(documento), m_misure(misure),
          // The foot keeps a line and a half for the page's number.
          m_fondo(std::max(misure.area.height() - 1.5 * misure.riga, misure.riga + misure.rigaTitolo))
    {
    }

    QList<PaginaStampa> Pagine()
    {
        NuovaPagina();
        for (const QString &riga : m_documento.intestazione)
            Testo(riga);
        if (!m_documento.voci.isEmpty()) {
            Salto(0.6);
            Griglia();
        }
        if (!m_documento.colonne.isEmpty()) {
            Salto(0.6);
            Tabella();
        }
        if (!m_documento.chiusura.isEmpty()) {
            Salto(0.8);
            for (const QString &riga : m_documento.chiusura)
                Testo(riga);
        }
        const qsizetype totale = m_pagine.size();
        for (qsizetype i = 0; i < totale; ++i)
            m_pagine[i].elementi.append(ElementoPagina{ElementoPagina::Tipo::Pagina,
                                                       QRectF(0, m_misure.area.height() - m_misure.riga,
                                                              m_misure.area.width(), m_misure.riga),
                                                       QStringLiteral("Pagina %1 di %2").arg(i + 1).arg(totale), true});
        return m_pagine;
    }

private:
    qreal Larghezza() const { return m_misure.area.width(); }

    void NuovaPagina()
    {
        m_pagine.append(PaginaStampa{});
        m_y = 0;
        for (const QString &riga : ACapo(m_documento.titolo, Larghezza(), m_misure.larghezzaTitolo)) {
            Aggiungi(ElementoPagina::Tipo::Titolo, QRectF(0, m_y, Larghezza(), m_misure.rigaTitolo), riga);
            m_y += m_misure.rigaTitolo;
        }
        m_y += 0.4 * m_misure.riga;
        m_inizioPagina = m_y;
    }

    // Room for altezza more, on a new page when this one has none; a page
    // already empty takes whatever comes.
    void Spazio(qreal altezza)
    {
        if (m_y + altezza > m_fondo && m_y > m_inizioPagina)
            NuovaPagina();
    }

    // A gap of so many lines; the next text starts a page when none is left.
    void Salto(qreal righe) { m_y += righe * m_misure.riga; }

    void Aggiungi(ElementoPagina::Tipo tipo, const QRectF &riquadro, const QString &testo, bool aDestra = false,
                  qreal scala = 1)
    {
        m_pagine.last().elementi.append(ElementoPagina{tipo, riquadro, testo, aDestra, scala});
    }

    void Testo(const QString &testo)
    {
        for (const QString &riga : ACapo(testo, Larghezza(), m_misure.larghezza)) {
            Spazio(m_misure.riga);
            Aggiungi(ElementoPagina::Tipo::Testo, QRectF(0, m_y, Larghezza(), m_misure.riga), riga);
            m_y += m_misure.riga;
        }
    }

    // Plays left to right, row after row, as many to a row as the widest
    // fits; a play wider than the whole area wraps in a row of its own.
    void Griglia()
    {
        const Misura &misura = m_misure.larghezza;
        qreal numero = 0;
        qreal voce = 0;
        for (const DocumentoStampa::Voce &v : m_documento.voci) {
            numero = std::max(numero, misura(v.numero));
            voce = std::max(voce, misura(v.testo));
        }
        const qreal dopoNumero = numero > 0 ? 0.5 * m_misure.riga : 0;
        const qreal traColonne = 1.5 * m_misure.riga;
        const qreal cella = numero + dopoNumero + voce;
        const qsizetype perRiga =
            cella >= Larghezza() ? 1
                                 : std::max<qsizetype>(1, qsizetype((Larghezza() + traColonne) / (cella + traColonne)));
        const qreal passo = (Larghezza() + traColonne) / qreal(perRiga);
        const qreal testo = std::max(passo - traColonne - numero - dopoNumero, m_misure.riga);
        const qreal altezza = 1.15 * m_misure.riga;

        for (qsizetype primo = 0; primo < m_documento.voci.size(); primo += perRiga) {
            const qsizetype quante = std::min(perRiga, m_documento.voci.size() - primo);
            QList<QStringList> pezzi;
            qsizetype righe = 1;
            for (qsizetype k = 0; k < quante; ++k) {
                pezzi.append(ACapo(m_documento.voci.at(primo + k).testo, testo, misura));
                righe = std::max(righe, pezzi.last().size());
            }
            // A play that wraps may go on over the next page, a line at a time.
            for (qsizetype r = 0; r < righe; ++r) {
                Spazio(altezza);
                for (qsizetype k = 0; k < quante; ++k) {
                    const qreal x = qreal(k) * passo;
                    if (r == 0)
                        Aggiungi(ElementoPagina::Tipo::Numero, QRectF(x, m_y, numero, altezza),
                                 m_documento.voci.at(primo + k).numero, true);
                    if (r < pezzi.at(k).size())
                        Aggiungi(ElementoPagina::Tipo::Voce,
                                 QRectF(x + numero + dopoNumero, m_y, testo, altezza), pezzi.at(k).at(r));
                }
                m_y += altezza;
            }
        }
    }

    // The columns as wide as their widest text, all shrunk together when
    // they pass the area's width; the titles again on every page.
    void Tabella()
    {
        const Misura &misura = m_misure.larghezza;
        const qsizetype colonne = m_documento.colonne.size();
        const qreal margine = 0.8 * m_misure.riga;
        QList<qreal> larghezze;
        for (qsizetype c = 0; c < colonne; ++c) {
            qreal l = Grassetto(m_documento.colonne.at(c));
            for (const QStringList &riga : m_documento.righe)
                if (c < riga.size())
                    l = std::max(l, misura(riga.at(c)));
            larghezze.append(l + margine);
        }
        qreal totale = 0;
        for (const qreal l : larghezze)
            totale += l;
        const qreal scala = totale > Larghezza() ? Larghezza() / totale : 1.0;
        const qreal altezza = 1.3 * m_misure.riga * scala;

        const auto titoli = [&] {
            qreal x = 0;
            for (qsizetype c = 0; c < colonne; ++c) {
                const qreal l = larghezze.at(c) * scala;
                Aggiungi(ElementoPagina::Tipo::Intestazione,
                         QRectF(x + margine * scala / 2, m_y, l - margine * scala, altezza),
                         m_documento.colonne.at(c), Destra(c), scala);
                x += l;
            }
            m_y += altezza;
            m_pagine.last().linee.append(QLineF(0, m_y, x, m_y));
        };
        Spazio(2 * altezza);
        titoli();
        for (const QStringList &riga : m_documento.righe) {
            if (m_y + altezza > m_fondo) {
                NuovaPagina();
                titoli();
            }
            qreal x = 0;
            for (qsizetype c = 0; c < colonne; ++c) {
                const qreal l = larghezze.at(c) * scala;
                Aggiungi(ElementoPagina::Tipo::Cella, QRectF(x + margine * scala / 2, m_y, l - margine * scala, altezza),
                         c < riga.size() ? riga.at(c) : QString(), Destra(c), scala);
                x += l;
            }
            m_y += altezza;
        }
    }

    qreal Grassetto(const QString &testo) const
    {
        // Without the bold font's metrics, a margin for its wider letters.
        return m_misure.larghezzaGrassetto ? m_misure.larghezzaGrassetto(testo) : 1.15 * m_misure.larghezza(testo);
    }

    bool Destra(qsizetype colonna) const
    {
        return colonna < m_documento.aDestra.size() && m_documento.aDestra.at(colonna);
    }

    const DocumentoStampa &m_documento;
    const MisurePagina &m_misure;
    const qreal m_fondo;
    QList<PaginaStampa> m_pagine;
    qreal m_y = 0;
    qreal m_inizioPagina = 0;
};

} // namespace

QList<PaginaStampa> Impagina(const DocumentoStampa &documento, const MisurePagina &misure)
{
    return Impaginatore(documento, misure).Pagine();
}

void StampaDocumento(QPrinter &stampante, const DocumentoStampa &documento)
{
    QPainter pittore;
    if (!pittore.begin(&stampante))
        NonAvviata(stampante);
    QFont corpo = pittore.font();
    corpo.setPointSizeF(10);
    QFont titolo = corpo;
    titolo.setPointSizeF(14);
    titolo.setBold(true);
    const QFontMetricsF metricaCorpo(corpo, &stampante);
    const QFontMetricsF metricaTitolo(titolo, &stampante);
    QFont grassetto = corpo;
    grassetto.setBold(true);
    const QFontMetricsF metricaGrassetto(grassetto, &stampante);

    // At least 12 mm of white on every side, whatever the printer's own
    // margins: the painter starts at the printable area's corner.
    const QRectF carta = stampante.paperRect(QPrinter::DevicePixel);
    const QRectF stampabile = stampante.pageRect(QPrinter::DevicePixel);
    const qreal minimo = 12.0 / 25.4 * stampante.resolution();
    const auto resto = [minimo](qreal margine) { return std::max<qreal>(0, minimo - margine); };
    const QRectF area = QRectF(QPointF(0, 0), stampabile.size())
                            .marginsRemoved(QMarginsF(resto(stampabile.left() - carta.left()),
                                                      resto(stampabile.top() - carta.top()),
                                                      resto(carta.right() - stampabile.right()),
                                                      resto(carta.bottom() - stampabile.bottom())));

    MisurePagina misure;
    misure.area = area.size();
    misure.riga = metricaCorpo.lineSpacing();
    misure.rigaTitolo = metricaTitolo.lineSpacing();
    misure.larghezza = [&](const QString &testo) { return metricaCorpo.horizontalAdvance(testo); };
    misure.larghezzaTitolo = [&](const QString &testo) { return metricaTitolo.horizontalAdvance(testo); };
    misure.larghezzaGrassetto = [&](const QString &testo) { return metricaGrassetto.horizontalAdvance(testo); };
    const QList<PaginaStampa> pagine = Impagina(documento, misure);

    for (qsizetype i = 0; i < pagine.size(); ++i) {
        if (i > 0 && !stampante.newPage())
            ErrorePagina(pittore, i + 1);
        pittore.save();
        pittore.translate(area.topLeft());
        pittore.setPen(QPen(Qt::black, std::max(1.0, stampante.resolution() / 150.0)));
        pittore.drawLines(pagine.at(i).linee);
        for (const ElementoPagina &e : pagine.at(i).elementi) {
            QFont font = e.tipo == ElementoPagina::Tipo::Titolo ? titolo : corpo;
            if (e.scala != 1)
                font.setPointSizeF(font.pointSizeF() * e.scala);
            font.setBold(e.tipo == ElementoPagina::Tipo::Titolo || e.tipo == ElementoPagina::Tipo::Intestazione);
            pittore.setFont(font);
            // The layout measured every text: no clipping to lose a glyph's edge.
            pittore.drawText(e.riquadro,
                             (e.aDestra ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine
                                 | Qt::TextDontClip,
                             e.testo);
        }
        pittore.restore();
    }
    Termina(pittore);
}
