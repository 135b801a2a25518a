// SPDX-License-Identifier: GPL-3.0-or-later
// "Grafico frequenze": the 90 frequencies as bars, the expected value as a
// line, the 95% band of a fair draw as a shaded area, bars outside it red.
#include "app/strumenti/finestreanalisi.h"

#include "core/esporta.h"
#include "app/dialoghi/dialoghi.h"
#include "app/strumenti/graficobanda.h"
#include "app/guida/finestraguida.h"

#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

// The window is built from a chooser of what to count, the chart, a detail line and two export
// buttons. Any change of the chooser recomputes and redraws through Aggiorna.
FinestraGrafico::FinestraGrafico(GestoreStorico *storico, Dialoghi *dialoghi, QWidget *parent)
    : FinestraAnalisi(QStringLiteral("FinestraGrafico"), QStringLiteral("Grafico frequenze"), storico, dialoghi, true, parent)
{
    auto *riga = new QHBoxLayout;
    auto *etichetta = new QLabel(QStringLiteral("&Mostra:"), this);
    m_estratto = new QComboBox(this);
    m_estratto->setObjectName(QStringLiteral("EstrattoGrafico"));
    // Aggiorna passes the combo index to Estratto, so this order must follow the order of
    // Estratto.
    m_estratto->addItems({QStringLiteral("Numeri"), QStringLiteral("Jolly"), QStringLiteral("SuperStar")});
    etichetta->setBuddy(m_estratto);
    riga->addWidget(etichetta);
    riga->addWidget(m_estratto);
    riga->addStretch(1);
    Contenuto()->addLayout(riga);

    auto *grafico = new QChart;
    grafico->legend()->setAlignment(Qt::AlignBottom);
    grafico->setMargins(QMargins(4, 4, 4, 4));
    m_vista = new QChartView(grafico, this);
    m_vista->setObjectName(QStringLiteral("GraficoFrequenze"));
    m_vista->setRenderHint(QPainter::Antialiasing);
    m_vista->setMinimumSize(480, 260);
    Contenuto()->addWidget(m_vista, 1);

    m_dettaglio = new QLabel(this);
    m_dettaglio->setObjectName(QStringLiteral("DettaglioBarra"));
    m_dettaglio->setText(QStringLiteral("Passare sopra una barra per vederne numero, frequenza e ritardo."));
    Contenuto()->addWidget(m_dettaglio);

    auto *png = new QPushButton(QStringLiteral("Esporta &PNG…"), this);
    png->setObjectName(QStringLiteral("EsportaPng"));
    auto *pdf = new QPushButton(QStringLiteral("Esporta P&DF…"), this);
    pdf->setObjectName(QStringLiteral("EsportaPdf"));
    // Positions 1 and 2 put the two exports just after the first widget already in the button row.
    Pulsanti()->insertWidget(1, png);
    Pulsanti()->insertWidget(2, pdf);
    Guida::Suggerimenti(this, {
        {QStringLiteral("EstrattoGrafico"), QStringLiteral("Le frequenze dei 90 numeri, del Jolly o del SuperStar")},
        {QStringLiteral("GraficoFrequenze"), QStringLiteral("Ogni barra è la frequenza di un numero; la linea è la frequenza attesa, la fascia la banda del 95%: in rosso le barre fuori banda")},
        {QStringLiteral("EsportaPng"), QStringLiteral("Salva il grafico come immagine PNG")},
        {QStringLiteral("EsportaPdf"), QStringLiteral("Salva il grafico come documento PDF")},
    });
    connect(png, &QPushButton::clicked, this, [this] { EsportaImmagine(false); });
    connect(pdf, &QPushButton::clicked, this, [this] { EsportaImmagine(true); });
    connect(m_estratto, &QComboBox::currentIndexChanged, this, &FinestraGrafico::Aggiorna);
}

void FinestraGrafico::Aggiorna()
{
    m_dati = CalcolaRitardiFrequenze(EstrazioniScelte(), Estratto(m_estratto->currentIndex()));
    QList<BarraConBanda> barre;
    int quantiFuori = 0;
    for (const RitardoNumero &rn : m_dati.numeri) {
        // With no draws no bar is marked, so an empty history shows no red.
        const bool esterno = m_dati.estrazioni > 0 && m_dati.FuoriBanda(rn);
        quantiFuori += esterno;
        barre.append({rn.numero, double(rn.frequenza), m_dati.frequenzaAttesa, double(m_dati.banda.minimo),
                      double(m_dati.banda.massimo), esterno});
    }
    QStackedBarSeries *serie = DisegnaBarreConBanda(
        m_vista->chart(), barre,
        {QStringLiteral("%1: frequenze su %2 estrazioni").arg(Regola(m_dati.estratto).nome, NumeroIntero(m_dati.estrazioni)),
         QStringLiteral("Numero"), QStringLiteral("Frequenza"), QStringLiteral("Frequenza"),
         QStringLiteral("Fuori dalla banda del 95%"),
         QStringLiteral("Banda del 95%: %1–%2").arg(NumeroIntero(m_dati.banda.minimo), NumeroIntero(m_dati.banda.massimo)),
         QStringLiteral("Attesa: %1").arg(NumeroDecimale(m_dati.frequenzaAttesa, 1)), 10});
    // Aggiorna draws a new series each time, so the hover is connected on every call.
    connect(serie, &QStackedBarSeries::hovered, this,
            [this](bool sopra, int indice, QBarSet *) { Passaggio(sopra, indice); });
    m_dettaglio->setText(
        m_dati.estrazioni == 0
            ? QStringLiteral("Nessuna estrazione da mostrare.")
            : QStringLiteral("%1 numeri fuori dalla banda del 95% (in rosso); con estrazioni casuali se ne "
                             "aspettano circa %2. Passare sopra una barra per i dettagli.")
                  .arg(quantiFuori)
                  .arg(NumeroDecimale(90 * (1 - m_dati.banda.copertura), 1)));
    // The draws that were ignored are reported as a note.
    NotaIgnorati(m_dati.ignorati);
}

QString FinestraGrafico::TestoBarra(int numero) const
{
    // The hovered index is taken as the number itself, and numeri is read at position number − 1.
    // Anything outside 1…NumeroMassimo gives an empty text, which hides the tooltip.
    if (numero < 1 || numero > NumeroMassimo)
        return {};
    const RitardoNumero &rn = m_dati.numeri[static_cast<size_t>(numero - 1)];
    return QStringLiteral("Numero %1: frequenza %2, ritardo %3").arg(numero).arg(rn.frequenza).arg(rn.ritardoAttuale);
}

void FinestraGrafico::Passaggio(bool sopra, int indice)
{
    // Leaving a bar hides the tooltip but keeps the last text in the detail label.
    if (!sopra) {
        QToolTip::hideText();
        return;
    }
    const QString testo = TestoBarra(indice);
    m_dettaglio->setText(testo);
    QToolTip::showText(QCursor::pos(), testo, m_vista);
}

void FinestraGrafico::EsportaImmagine(bool pdf)
{
    const QString base = QStringLiteral("grafico_frequenze");
    Salva(pdf ? QStringLiteral("Esporta il grafico in PDF") : QStringLiteral("Esporta il grafico in PNG"),
          base + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".png")),
          pdf ? QStringLiteral("Documento PDF (*.pdf)") : QStringLiteral("Immagine PNG (*.png)"),
          [&](const QString &) -> std::optional<QByteArray> {
              // The file is built in memory. The PNG is the view grabbed at its size on screen;
              // the PDF is the view rendered onto a landscape A4 page.
              QByteArray byte;
              QBuffer buffer(&byte);
              buffer.open(QIODevice::WriteOnly);
              if (!pdf) {
                  m_vista->grab().save(&buffer, "PNG");
                  return byte;
              }
              QPdfWriter scrittore(&buffer);
              scrittore.setPageSize(QPageSize(QPageSize::A4));
              scrittore.setPageOrientation(QPageLayout::Landscape);
              scrittore.setTitle(windowTitle());
              QPainter pittore(&scrittore);
              m_vista->render(&pittore);
              // The painter must end before returning, because QPdfWriter finishes the document in
              // the buffer only then.
              pittore.end();
              return byte;
          });
}

Tabella FinestraGrafico::TabellaDaEsportare() const
{
    return TabellaRitardi(m_dati);
}

QString FinestraGrafico::NomeFile() const
{
    // The name is the same whichever of Numeri, Jolly or SuperStar is shown.
    return QStringLiteral("frequenze");
}
