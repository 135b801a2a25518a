// SPDX-License-Identifier: GPL-3.0-or-later
// "Grafico frequenze": the 90 frequencies as bars, the expected value as a
// line, the 95% band of a fair draw as a shaded area, bars outside it red.
#include "app/strumenti/finestreanalisi.h"

#include "core/esporta.h"
#include "app/dialoghi/dialoghi.h"

#include <QAreaSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor ColoreEntro(70, 110, 190);
const QColor ColoreFuori(205, 40, 40);

} // namespace

FinestraGrafico::FinestraGrafico(GestoreStorico *storico, Dialoghi *dialoghi, QWidget *parent)
    : FinestraAnalisi(QStringLiteral("FinestraGrafico"), QStringLiteral("Grafico frequenze"), storico, dialoghi, true, parent)
{
    auto *riga = new QHBoxLayout;
    auto *etichetta = new QLabel(QStringLiteral("&Mostra:"), this);
    m_estratto = new QComboBox(this);
    m_estratto->setObjectName(QStringLiteral("EstrattoGrafico"));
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
    Pulsanti()->insertWidget(1, png);
    Pulsanti()->insertWidget(2, pdf);
    connect(png, &QPushButton::clicked, this, [this] { EsportaImmagine(false); });
    connect(pdf, &QPushButton::clicked, this, [this] { EsportaImmagine(true); });
    connect(m_estratto, &QComboBox::currentIndexChanged, this, &FinestraGrafico::Aggiorna);
}

void FinestraGrafico::Aggiorna()
{
    m_dati = CalcolaRitardiFrequenze(EstrazioniScelte(), Estratto(m_estratto->currentIndex()));
    QChart *grafico = m_vista->chart();
    grafico->removeAllSeries();
    for (QAbstractAxis *asse : grafico->axes())
        grafico->removeAxis(asse);
    grafico->setTitle(QStringLiteral("%1: frequenze su %2 estrazioni").arg(Regola(m_dati.estratto).nome).arg(m_dati.estrazioni));

    // Bar i stands for number i; bar 0 stays empty, out of the axis range,
    // so that the axis reads the numbers themselves.
    auto *entro = new QBarSet(QStringLiteral("Frequenza"));
    auto *fuori = new QBarSet(QStringLiteral("Fuori dalla banda del 95%"));
    entro->setColor(ColoreEntro);
    fuori->setColor(ColoreFuori);
    entro->append(0);
    fuori->append(0);
    int quantiFuori = 0;
    qint32 massimo = 0;
    for (const RitardoNumero &rn : m_dati.numeri) {
        const bool esterno = m_dati.estrazioni > 0 && m_dati.FuoriBanda(rn);
        quantiFuori += esterno;
        entro->append(esterno ? 0 : rn.frequenza);
        fuori->append(esterno ? rn.frequenza : 0);
        massimo = std::max(massimo, rn.frequenza);
    }
    auto *barre = new QStackedBarSeries;
    barre->append(entro);
    barre->append(fuori);
    barre->setBarWidth(0.8);
    connect(barre, &QStackedBarSeries::hovered, this,
            [this](bool sopra, int indice, QBarSet *) { Passaggio(sopra, indice); });

    const double attesa = m_dati.frequenzaAttesa;
    auto *bandaSotto = new QLineSeries;
    auto *bandaSopra = new QLineSeries;
    auto *linea = new QLineSeries;
    linea->setName(QStringLiteral("Attesa: %1").arg(NumeroDecimale(attesa, 1)));
    for (double x : {0.5, 90.5}) {
        bandaSotto->append(x, m_dati.banda.minimo);
        bandaSopra->append(x, m_dati.banda.massimo);
        linea->append(x, attesa);
    }
    auto *banda = new QAreaSeries(bandaSopra, bandaSotto);
    banda->setName(QStringLiteral("Banda del 95%: %1–%2").arg(m_dati.banda.minimo).arg(m_dati.banda.massimo));
    banda->setColor(QColor(60, 170, 90, 60));
    banda->setBorderColor(QColor(60, 170, 90, 140));
    QPen pennaLinea(QColor(20, 20, 20));
    pennaLinea.setWidthF(1.5);
    pennaLinea.setStyle(Qt::DashLine);
    linea->setPen(pennaLinea);

    grafico->addSeries(banda);
    grafico->addSeries(barre);
    grafico->addSeries(linea);

    auto *asseX = new QValueAxis;
    asseX->setRange(0.5, 90.5);
    asseX->setTickType(QValueAxis::TicksDynamic);
    asseX->setTickAnchor(0);
    asseX->setTickInterval(10);
    asseX->setLabelFormat(QStringLiteral("%d"));
    asseX->setTitleText(QStringLiteral("Numero"));
    auto *asseY = new QValueAxis;
    asseY->setRange(0, std::max<double>({1.0, massimo * 1.08, m_dati.banda.massimo * 1.08}));
    asseY->applyNiceNumbers();
    asseY->setLabelFormat(QStringLiteral("%d"));
    asseY->setTitleText(QStringLiteral("Frequenza"));
    grafico->addAxis(asseX, Qt::AlignBottom);
    grafico->addAxis(asseY, Qt::AlignLeft);
    for (QAbstractSeries *serie : grafico->series()) {
        serie->attachAxis(asseX);
        serie->attachAxis(asseY);
    }
    m_dettaglio->setText(
        m_dati.estrazioni == 0
            ? QStringLiteral("Nessuna estrazione da mostrare.")
            : QStringLiteral("%1 numeri fuori dalla banda del 95% (in rosso); con estrazioni casuali se ne "
                             "aspettano circa %2. Passare sopra una barra per i dettagli.")
                  .arg(quantiFuori)
                  .arg(NumeroDecimale(90 * (1 - m_dati.banda.copertura), 1)));
    NotaIgnorati(m_dati.ignorati);
}

QString FinestraGrafico::TestoBarra(int numero) const
{
    if (numero < 1 || numero > NumeroMassimo)
        return {};
    const RitardoNumero &rn = m_dati.numeri[static_cast<size_t>(numero - 1)];
    return QStringLiteral("Numero %1: frequenza %2, ritardo %3").arg(numero).arg(rn.frequenza).arg(rn.ritardoAttuale);
}

void FinestraGrafico::Passaggio(bool sopra, int indice)
{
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
    return QStringLiteral("frequenze");
}
