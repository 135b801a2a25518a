// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/strumenti/finestraverificabiglietti.h"

#include "app/strumenti/campodata.h"
#include "app/dialoghi/dialoghi.h"
#include "app/documentistampa.h"
#include "app/gestorebiglietti.h"
#include "app/gestorestorico.h"
#include "app/modelli/modellotabella.h"
#include "app/strumenti/verificacomune.h"
#include "core/esporta.h"
#include "verification/giocate.h"
#include "verification/tabelle.h"
#include "verification/riscontro.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// What the window adds to the results' table for its delegate and its filter.
constexpr int RuoloIndovinati = ModelloTabella::PrimoRuoloLibero;     // the matched numbers of a play
constexpr int RuoloSuperstarIndovinato = RuoloIndovinati + 1;          // whether its SuperStar is the draw's
constexpr int RuoloVincente = RuoloIndovinati + 2;                     // at least punti 2, or the SuperStar

// Paints a play's numbers with the matched ones on a coloured ground.
class DelegatoIndovinati final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize dimensione = QStyledItemDelegate::sizeHint(option, index);
        QFont grassetto = option.font;
        grassetto.setBold(true);
        const QFontMetrics metrica(grassetto);
        const QStringList pezzi = index.data().toString().split(u' ');
        int larghezza = 8;
        for (const QString &pezzo : pezzi)
            larghezza += metrica.horizontalAdvance(pezzo) + 5 + metrica.horizontalAdvance(u' ');
        dimensione.setWidth(std::max(dimensione.width(), larghezza));
        return dimensione;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant indovinati = index.data(RuoloIndovinati);
        if (!indovinati.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        base.text.clear();
        base.widget->style()->drawControl(QStyle::CE_ItemViewItem, &base, painter, base.widget);

        const QList<qint32> presi = indovinati.value<QList<qint32>>();
        const QStringList pezzi = index.data().toString().split(u' ');
        QFont grassetto = option.font;
        grassetto.setBold(true);
        const QFontMetrics metrica(grassetto);
        const int spazio = metrica.horizontalAdvance(u' ');
        QRect area = option.rect.adjusted(4, 1, -2, -1);
        painter->save();
        painter->setClipRect(option.rect);
        const bool superstarPreso = index.data(RuoloSuperstarIndovinato).toBool();
        bool superstar = false;
        for (const QString &pezzo : pezzi) {
            const bool marca = pezzo == QLatin1String("SS");
            if (marca)
                superstar = true;
            const bool preso = superstar ? !marca && superstarPreso : presi.contains(pezzo.toInt());
            const int larghezza = metrica.horizontalAdvance(pezzo);
            const QRect casella(area.left(), area.top(), larghezza + 4, area.height());
            if (preso) {
                painter->fillRect(casella, QColor(255, 214, 0));
                painter->setPen(Qt::black);
                painter->setFont(grassetto);
            } else {
                painter->setPen(option.palette.color(option.state & QStyle::State_Selected
                                                          ? QPalette::HighlightedText
                                                          : QPalette::Text));
                painter->setFont(option.font);
            }
            painter->drawText(casella, Qt::AlignCenter, pezzo);
            area.setLeft(casella.right() + 1 + spazio);
        }
        painter->restore();
    }
};

// Over a period most rows win nothing: this view can keep only the others.
class SoloVincite final : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void Imposta(bool solo)
    {
        m_solo = solo;
        invalidateRowsFilter();
    }

protected:
    bool filterAcceptsRow(int riga, const QModelIndex &) const override
    {
        return !m_solo || sourceModel()->index(riga, 0).data(RuoloVincente).toBool();
    }

private:
    bool m_solo = false;
};

} // namespace

FinestraVerificaBiglietti::FinestraVerificaBiglietti(GestoreStorico *storico, GestoreBiglietti *biglietti,
                                                     Dialoghi *dialoghi, QWidget *genitore)
    : FinestraStrumento(QStringLiteral("FinestraVerificaBiglietti"), QStringLiteral("Verifica biglietti"), storico,
                        dialoghi, genitore, {.conPeriodo = false, .dimensione = {1000, 680}}),
      m_biglietti(biglietti)
{

    auto *gruppoGiocate = new QGroupBox(QStringLiteral("Giocate da verificare"), this);
    m_giocate = new QPlainTextEdit(gruppoGiocate);
    m_giocate->setObjectName(QStringLiteral("EditGiocate"));
    m_giocate->setPlaceholderText(QStringLiteral(
        "Una giocata per riga: sei numeri diversi da 1 a 90 e, se si vuole, il SuperStar.\n"
        "Esempi: 5 12 33 41 67 88   oppure   5,12,33,41,67,88 SS 7   oppure   Estrazione 3: 45 3 78 12 90 33"));
    auto *biglietto = new QPushButton(QStringLiteral("Aggiungi i biglietti generati"), gruppoGiocate);
    biglietto->setObjectName(QStringLiteral("ButtonBiglietti"));
    m_aggiungiBiglietti = biglietto;
    auto *file = new QPushButton(QStringLiteral("Aggiungi da file…"), gruppoGiocate);
    file->setObjectName(QStringLiteral("ButtonFile"));
    auto *svuota = new QPushButton(QStringLiteral("Svuota"), gruppoGiocate);
    svuota->setObjectName(QStringLiteral("ButtonSvuota"));
    auto *pulsantiGiocate = new QHBoxLayout;
    pulsantiGiocate->addWidget(biglietto);
    pulsantiGiocate->addWidget(file);
    pulsantiGiocate->addStretch();
    pulsantiGiocate->addWidget(svuota);
    auto *layoutGiocate = new QVBoxLayout(gruppoGiocate);
    layoutGiocate->addWidget(m_giocate);
    layoutGiocate->addLayout(pulsantiGiocate);

    auto *gruppoEstrazioni = new QGroupBox(QStringLiteral("Contro"), this);
    m_perData = new QRadioButton(QStringLiteral("l'estrazione del"), gruppoEstrazioni);
    m_perData->setObjectName(QStringLiteral("RadioData"));
    m_perConcorso = new QRadioButton(QStringLiteral("il concorso n."), gruppoEstrazioni);
    m_perConcorso->setObjectName(QStringLiteral("RadioConcorso"));
    m_periodo = new QRadioButton(QStringLiteral("tutte le estrazioni dal"), gruppoEstrazioni);
    m_periodo->setObjectName(QStringLiteral("RadioPeriodo"));
    auto *scelta = new QButtonGroup(this);
    for (QRadioButton *r : {m_perData, m_perConcorso, m_periodo})
        scelta->addButton(r);
    m_perData->setChecked(true);
    auto creaData = [&](const char *nome) {
        auto *d = new CampoData(gruppoEstrazioni);
        d->setObjectName(QLatin1String(nome));
        return d;
    };
    m_data = creaData("EditData");
    m_dal = creaData("EditDal");
    m_al = creaData("EditAl");
    m_concorso = new QSpinBox(gruppoEstrazioni);
    m_concorso->setObjectName(QStringLiteral("EditConcorso"));
    m_concorso->setRange(1, 999);
    m_anno = new QSpinBox(gruppoEstrazioni);
    m_anno->setObjectName(QStringLiteral("EditAnno"));
    m_anno->setRange(1, 9999);
    auto *griglia = new QGridLayout(gruppoEstrazioni);
    griglia->addWidget(m_perData, 0, 0);
    griglia->addWidget(m_data, 0, 1);
    griglia->addWidget(m_perConcorso, 1, 0);
    griglia->addWidget(m_concorso, 1, 1);
    griglia->addWidget(new QLabel(QStringLiteral("dell'anno"), gruppoEstrazioni), 1, 2);
    griglia->addWidget(m_anno, 1, 3);
    griglia->addWidget(m_periodo, 2, 0);
    griglia->addWidget(m_dal, 2, 1);
    griglia->addWidget(new QLabel(QStringLiteral("al"), gruppoEstrazioni), 2, 2);
    griglia->addWidget(m_al, 2, 3);
    griglia->setColumnStretch(4, 1);
    // Tab goes along each row: a choice, then its own fields.
    QWidget::setTabOrder(m_perData, m_data);
    QWidget::setTabOrder(m_data, m_perConcorso);
    QWidget::setTabOrder(m_perConcorso, m_concorso);
    QWidget::setTabOrder(m_concorso, m_anno);
    QWidget::setTabOrder(m_anno, m_periodo);
    QWidget::setTabOrder(m_periodo, m_dal);
    QWidget::setTabOrder(m_dal, m_al);

    auto *verifica = new QPushButton(QStringLiteral("Verifica"), this);
    verifica->setObjectName(QStringLiteral("ButtonVerifica"));
    verifica->setDefault(true);
    m_esito = new QLabel(this);
    m_esito->setObjectName(QStringLiteral("LabelEsito"));
    m_esito->setWordWrap(true);
    auto *rigaVerifica = new QHBoxLayout;
    rigaVerifica->addWidget(verifica);
    rigaVerifica->addWidget(m_esito, 1);

    m_riscontri = new ModelloTabella(this);
    m_conteggi = new ModelloTabella(this);
    m_scartate = new ModelloTabella(this);
    m_schede = new QTabWidget(this);
    m_schede->setObjectName(QStringLiteral("SchedeRisultati"));
    m_soloVincite = new SoloVincite(this);
    m_soloVincite->setSourceModel(m_riscontri);
    m_tabellaRiscontri = NuovaTabella(m_soloVincite, ModelloTabella::RuoloOrdine, QStringLiteral("TabellaRiscontri"), this);
    m_tabellaRiscontri->setItemDelegateForColumn(ColonneRiscontri::Giocata, new DelegatoIndovinati(this));
    m_vincenti = new QCheckBox(QStringLiteral("Solo le righe vincenti (almeno punti 2 o il SuperStar)"), this);
    m_vincenti->setObjectName(QStringLiteral("CheckSoloVincite"));
    auto *paginaRisultati = new QWidget(this);
    auto *layoutRisultati = new QVBoxLayout(paginaRisultati);
    layoutRisultati->setContentsMargins(0, 0, 0, 0);
    layoutRisultati->addWidget(m_vincenti);
    layoutRisultati->addWidget(m_tabellaRiscontri, 1);
    m_schede->addTab(paginaRisultati, QStringLiteral("Risultati"));
    m_schede->addTab(NuovaTabella(m_conteggi, ModelloTabella::RuoloOrdine, QStringLiteral("TabellaConteggi"), this),
                     QStringLiteral("Riepilogo"));
    m_schede->addTab(NuovaTabella(m_scartate, ModelloTabella::RuoloOrdine, QStringLiteral("TabellaScartate"), this),
                     QStringLiteral("Righe scartate"));

    auto *alto = new QHBoxLayout;
    alto->addWidget(gruppoGiocate, 3);
    alto->addWidget(gruppoEstrazioni, 2);
    Contenuto()->addLayout(alto);
    Contenuto()->addLayout(rigaVerifica);
    Contenuto()->addWidget(m_schede, 1);

    connect(biglietto, &QPushButton::clicked, this, &FinestraVerificaBiglietti::AggiungiBiglietti);
    connect(file, &QPushButton::clicked, this, &FinestraVerificaBiglietti::ApriFileScelto);
    connect(svuota, &QPushButton::clicked, m_giocate, &QPlainTextEdit::clear);
    connect(m_vincenti, &QCheckBox::toggled, this, [this](bool solo) {
        static_cast<SoloVincite *>(m_soloVincite)->Imposta(solo);
    });
    connect(verifica, &QPushButton::clicked, this, &FinestraVerificaBiglietti::Verifica);

    auto *stampa = new QPushButton(QStringLiteral("Stampa…"), this);
    stampa->setObjectName(QStringLiteral("ButtonStampa"));
    Pulsanti()->insertWidget(0, stampa);
    connect(stampa, &QPushButton::clicked, this, &FinestraVerificaBiglietti::Stampa);
    if (m_biglietti)
        connect(m_biglietti, &GestoreBiglietti::BigliettiCambiati, this, &FinestraVerificaBiglietti::BigliettiCambiati);
    BigliettiCambiati();

    StoricoCambiato();
}

void FinestraVerificaBiglietti::BigliettiCambiati()
{
    // The button says what it would take now: a system saved meanwhile counts.
    const qsizetype righe = m_biglietti ? m_biglietti->Righe().size() : 0;
    m_aggiungiBiglietti->setToolTip(righe == 0   ? QStringLiteral("Il file dei biglietti è vuoto")
                                    : righe == 1 ? QStringLiteral("Aggiunge la riga del file dei biglietti")
                                                 : QStringLiteral("Aggiunge le %1 righe del file dei biglietti").arg(righe));
}

void FinestraVerificaBiglietti::StoricoCambiato()
{
    const TEstrazioni prima = m_estrazioni;
    m_estrazioni = storico() ? storico()->Estrazioni() : TEstrazioni();
    if (m_estrazioni.isEmpty())
        return;
    // The latest draw (by date) by default, and the whole history as the
    // period; a choice the user changed from the old default stays as chosen.
    // The fields take the history's dates, whatever the file's order.
    const QDate primaData = PrimaData(m_estrazioni);
    const QDate ultimaData = m_estrazioni.at(IndiceUltimaEstrazione(m_estrazioni)).Data;
    for (CampoData *campo : {m_data, m_dal, m_al})
        campo->setDateRange(primaData, ultimaData);
    const bool primaVolta = prima.isEmpty();
    const TEstrazione &ultima = m_estrazioni.at(IndiceUltimaEstrazione(m_estrazioni));
    const TEstrazione *ultimaPrima = primaVolta ? nullptr : &prima.at(IndiceUltimaEstrazione(prima));
    if (primaVolta || m_data->date() == ultimaPrima->Data)
        m_data->setDate(ultima.Data);
    if (primaVolta || m_concorso->value() == ultimaPrima->Concorso)
        m_concorso->setValue(ultima.Concorso);
    if (primaVolta || m_anno->value() == ultimaPrima->Data.year())
        m_anno->setValue(ultima.Data.year());
    if (primaVolta || m_dal->date() == PrimaData(prima))
        m_dal->setDate(PrimaData(m_estrazioni));
    if (primaVolta || m_al->date() == ultimaPrima->Data)
        m_al->setDate(ultima.Data);
}

QString FinestraVerificaBiglietti::NomeFile() const
{
    // Named after the draws the plays are checked against.
    const QString giorno = QStringLiteral("yyyy-MM-dd");
    if (m_periodo->isChecked())
        return QStringLiteral("verifica_biglietti_%1_%2").arg(m_dal->date().toString(giorno),
                                                               m_al->date().toString(giorno));
    if (m_perConcorso->isChecked())
        return QStringLiteral("verifica_biglietti_concorso_%1_%2").arg(m_concorso->value()).arg(m_anno->value());
    return QStringLiteral("verifica_biglietti_%1").arg(m_data->date().toString(giorno));
}

void FinestraVerificaBiglietti::AggiungiTesto(const QString &testo)
{
    QString attuale = m_giocate->toPlainText();
    if (!attuale.isEmpty() && !attuale.endsWith(u'\n'))
        attuale.append(u'\n');
    m_giocate->setPlainText(attuale + testo);
}

void FinestraVerificaBiglietti::AggiungiBiglietti()
{
    const QStringList righe = m_biglietti ? m_biglietti->Righe() : QStringList();
    if (righe.isEmpty()) {
        dialoghi()->Messaggio(QStringLiteral("Non ci sono biglietti generati: usare \"Genera Numeri\"."));
        return;
    }
    AggiungiTesto(righe.join(u'\n'));
}

void FinestraVerificaBiglietti::ImpostaGiocate(const QStringList &righe)
{
    m_giocate->setPlainText(righe.join(u'\n'));
}

void FinestraVerificaBiglietti::ApriFileScelto()
{
    const QString percorso = dialoghi()->FileDaAprire(QStringLiteral("Giocate da verificare"),
                                                            QStringLiteral("Testo (*.txt *.csv);;Tutti i file (*)"));
    if (!percorso.isEmpty())
        ApriFile(percorso);
}

void FinestraVerificaBiglietti::ApriFile(const QString &percorso)
{
    const Esito<QString> letto = LeggiFileGiocate(percorso);
    if (!letto)
        dialoghi()->Messaggio(letto.Messaggio());
    else
        AggiungiTesto(*letto);
}

void FinestraVerificaBiglietti::Verifica()
{
    const GiocateLette lette = LeggiGiocate(m_giocate->toPlainText());
    SceltaEstrazioni scelta;
    scelta.tipo = m_periodo->isChecked()    ? SceltaEstrazioni::Tipo::Periodo
                  : m_perData->isChecked() ? SceltaEstrazioni::Tipo::Data
                                           : SceltaEstrazioni::Tipo::Concorso;
    scelta.data = m_data->date();
    scelta.concorso = m_concorso->value();
    scelta.anno = m_anno->value();
    scelta.dal = m_dal->date();
    scelta.al = m_al->date();
    const EsitoVerifica esito =
        VerificaGiocate(lette, m_estrazioni, scelta, QStringLiteral("vedere \"Righe scartate\""));

    m_riscontri->Imposta(TabellaRiscontri(lette.Giocate, esito.scelte, esito.riscontro));
    QList<QVariant> indovinati, superstar, vincenti;
    for (const RigaRiscontro &riga : esito.riscontro.Righe) {
        indovinati.append(QVariant::fromValue(riga.Esito.Indovinati));
        superstar.append(riga.Esito.Superstar);
        vincenti.append(Vincente(riga.Esito));
    }
    m_riscontri->ImpostaRuolo(RuoloIndovinati, ColonneRiscontri::Giocata, indovinati);
    m_riscontri->ImpostaRuolo(RuoloSuperstarIndovinato, ColonneRiscontri::Giocata, superstar);
    m_riscontri->ImpostaRuolo(RuoloVincente, -1, vincenti);
    m_conteggi->Imposta(TabellaConteggi(lette.Giocate, esito.riscontro));
    m_scartate->Imposta(TabellaScartate(lette.Scartate));
    for (QTableView *vista : findChildren<QTableView *>())
        vista->resizeColumnsToContents();

    m_esito->setText(esito.testo);
    if (lette.Giocate.isEmpty() && !lette.Scartate.isEmpty())
        m_schede->setCurrentIndex(2);
    // Every play against every draw of a period is mostly losing rows.
    m_vincenti->setChecked(m_periodo->isChecked());
}

const QAbstractItemModel &FinestraVerificaBiglietti::TabellaMostrata() const
{
    const QWidget *pagina = m_schede->currentWidget();
    auto *vista = qobject_cast<const QTableView *>(pagina);
    if (!vista)
        vista = pagina->findChild<QTableView *>();
    return *vista->model();
}

QByteArray FinestraVerificaBiglietti::CsvDaEsportare() const
{
    return Esporta::Csv(TabellaInVista(TabellaMostrata()));
}

bool FinestraVerificaBiglietti::EsportaIn(const QString &percorso)
{
    return ScriviCsvVerifica(CsvDaEsportare(), percorso, dialoghi());
}

void FinestraVerificaBiglietti::Stampa()
{
    const Tabella tabella = TabellaInVista(TabellaMostrata());
    if (tabella.righe.isEmpty()) {
        dialoghi()->Messaggio(QStringLiteral("Niente da stampare: la tabella \"%1\" è vuota.")
                                  .arg(m_schede->tabText(m_schede->currentIndex())));
        return;
    }
    const QString titolo = QStringLiteral("%1 - %2").arg(Titolo(), m_schede->tabText(m_schede->currentIndex()));
    const DocumentoStampa documento =
        DocumentoTabella(titolo, {m_esito->text()}, tabella, QDate::currentDate());
    dialoghi()->Stampa(titolo, [documento](QPrinter &stampante) { StampaDocumento(stampante, documento); });
}
