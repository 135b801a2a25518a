// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/strumenti/finestraverificabiglietti.h"

#include "app/strumenti/campodata.h"
#include "app/dialoghi/dialoghi.h"
#include "app/documentistampa.h"
#include "app/gestorebiglietti.h"
#include "app/gestorestorico.h"
#include "app/modelli/modellotabella.h"
#include "app/strumenti/esecutorelavoro.h"
#include "app/strumenti/tabellastrumento.h"
#include "app/strumenti/verificacomune.h"
#include "core/esporta.h"
#include "verification/giocate.h"
#include "verification/tabelle.h"
#include "verification/riscontro.h"
#include "app/guida/finestraguida.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// What the window adds to the results' table for its delegate.
constexpr int RuoloIndovinati = ModelloTabella::PrimoRuoloLibero;     // the matched numbers of a play
// Holds a bool per row, read by the delegate only for the pieces after the "SS" marker.
constexpr int RuoloSuperstarIndovinato = RuoloIndovinati + 1;          // whether its SuperStar is the draw's

// Paints a play's numbers with the matched ones on a coloured ground.
class DelegatoIndovinati final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The width is measured in bold because matched numbers are painted bold: 8 pixels of margin
    // plus, for each piece, its width, 5 pixels for its box and one space. Three pieces 10 pixels
    // wide with a 4-pixel space need 8 + 3 × (10 + 5 + 4) = 65 pixels. The default width is kept
    // when it is larger.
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
        // Cells without the role, such as rows that carry no matches, are painted as plain text.
        const QVariant indovinati = index.data(RuoloIndovinati);
        if (!indovinati.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        // The text is cleared so the style draws only background, focus and selection; the pieces
        // are drawn one by one afterwards.
        base.text.clear();
        base.widget->style()->drawControl(QStyle::CE_ItemViewItem, &base, painter, base.widget);

        const QList<qint32> presi = indovinati.value<QList<qint32>>();
        const QStringList pezzi = index.data().toString().split(u' ');
        QFont grassetto = option.font;
        grassetto.setBold(true);
        const QFontMetrics metrica(grassetto);
        const int spazio = metrica.horizontalAdvance(u' ');
        // The text area is inset 4 pixels on the left and 2 on the right; each piece gets a box 4
        // pixels wider than its text.
        QRect area = option.rect.adjusted(4, 1, -2, -1);
        painter->save();
        // The clip stops a row wider than its column from painting over the next cell.
        painter->setClipRect(option.rect);
        const bool superstarPreso = index.data(RuoloSuperstarIndovinato).toBool();
        bool superstar = false;
        for (const QString &pezzo : pezzi) {
            // After the "SS" marker every piece belongs to the SuperStar. The marker itself is
            // never highlighted, and the number after it is highlighted only when the draw's
            // SuperStar was matched. Pieces before it are highlighted when their integer is in
            // presi. For "5 12 33 41 67 88 SS 7" with presi {12, 41} and a matched SuperStar, the
            // pieces 12, 41 and 7 are highlighted.
            const bool marca = pezzo == QLatin1String("SS");
            if (marca)
                superstar = true;
            const bool preso = superstar ? !marca && superstarPreso : presi.contains(pezzo.toInt());
            const int larghezza = metrica.horizontalAdvance(pezzo);
            const QRect casella(area.left(), area.top(), larghezza + 4, area.height());
            if (preso) {
                // A matched number is black on yellow whether or not the row is selected, so the
                // mark reads the same in both cases.
                painter->fillRect(casella, QColor(255, 214, 0));
                painter->setPen(Qt::black);
                painter->setFont(grassetto);
            } else {
                // Other pieces follow the selection: highlighted text on a selected row, normal
                // text otherwise.
                painter->setPen(option.palette.color(option.state & QStyle::State_Selected
                                                          ? QPalette::HighlightedText
                                                          : QPalette::Text));
                painter->setFont(option.font);
            }
            painter->drawText(casella, Qt::AlignCenter, pezzo);
            // The next piece starts one space after the right edge of this piece's box.
            area.setLeft(casella.right() + 1 + spazio);
        }
        // Restores the clip, pen and font changed above for the painter's next cell.
        painter->restore();
    }
};

// What a check needs, copied off the window.
struct Richiesta
{
    // The plays' text as written in the box, parsed only inside Calcola.
    QString testo;
    SceltaEstrazioni scelta;
    // A copy of the history, so the worker never reads the window's m_estrazioni.
    TEstrazioni estrazioni;
    PrezziGiocata prezzi;
};

// Reads the plays, checks them and makes the tables, on whichever thread.
FinestraVerificaBiglietti::Risultato Calcola(const Richiesta &richiesta, const ControlloLavoro &controllo)
{
    // Runs on the GUI thread for small checks and on the worker otherwise, so it touches only the
    // Richiesta and the controllo.
    FinestraVerificaBiglietti::Risultato r;
    const GiocateLette lette = LeggiGiocate(richiesta.testo);
    r.giocate = lette.Giocate.size();
    // The same draws the check takes, so that the rows' indices point into them.
    const TEstrazioni scelte = EstrazioniDellaScelta(richiesta.estrazioni, richiesta.scelta);
    // The product is taken in qint64 so that many plays times a long history cannot overflow int.
    // For example, 50 plays against 2000 draws make 100000 rows, compared with MassimoRigheTutte.
    // When it is exceeded, the table keeps only winning rows.
    r.tutteLeRighe = qint64(lette.Giocate.size()) * scelte.size() <= FinestraVerificaBiglietti::MassimoRigheTutte;
    // Built on the same scelte as tutteLeRighe, so each row's indices point into those draws.
    RigheRiscontri righe(lette.Giocate, scelte);
    // Starts at -1 so the first progress call always reaches the bar, even at 0.
    int millesimi = -1;
    OpzioniRiscontro opzioni{
        .riga =
            [&](const RigaRiscontro &riga) {
                // Every winning row is counted here, including those past the cap, so Mostra can
                // say how many winners there were in all.
                const bool vincente = Vincente(riga.Esito);
                r.righeVincenti += vincente;
                // Past the cap the row is still counted above but not stored. Only winning rows
                // reach this lambda then, because soloVincenti is set.
                if (!r.tutteLeRighe && r.riscontri.righe.size() >= FinestraVerificaBiglietti::MassimoRigheVincenti)
                    return;
                // The four lists grow together, so index i of each describes the same row;
                // MostraRighe depends on this.
                r.riscontri.righe.append(righe.Riga(riga));
                r.indovinati.append(QVariant::fromValue(riga.Esito.Indovinati));
                r.superstar.append(riga.Esito.Superstar);
                r.vincenti.append(vincente);
            },
        .soloVincenti = !r.tutteLeRighe,
        .annullato = [&controllo] { return controllo.Annullato(); },
        // A step of the bar at a time: a long history would post one a draw.
        .avanzamento =
            [&](qint64 fatte, qint64 totali) {
                // The max with 1 avoids a division by zero when there is nothing to check. For
                // example, 250 checks done of 1000 give 250, posted as 0.25; further calls that
                // still round to 250 post nothing.
                const int ora = int(1000 * fatte / std::max<qint64>(totali, 1));
                if (ora != millesimi)
                    controllo.Avanza(double(ora) / 1000);
                millesimi = ora;
            }};
    // The whole history and the choice are passed, not just scelte; the quoted text is the pointer
    // the result gives to the discarded-lines tab.
    r.esito = VerificaGiocate(lette, richiesta.estrazioni, richiesta.scelta,
                              QStringLiteral("vedere \"Righe scartate\""), richiesta.prezzi, opzioni);
    r.riscontri.colonne = RigheRiscontri::Colonne();
    // The summary counts come from the complete tally in the result, not from the stored rows, so
    // they include rows past the cap.
    r.conteggi = TabellaConteggi(lette.Giocate, r.esito.riscontro, richiesta.prezzi);
    r.scartate = TabellaScartate(lette.Scartate);
    return r;
}

} // namespace

// Builds the plays box, the draw choice, the command row and three result tabs, then fills the
// date fields from the history.
FinestraVerificaBiglietti::FinestraVerificaBiglietti(GestoreStorico *storico, GestoreBiglietti *biglietti,
                                                     Dialoghi *dialoghi, QWidget *genitore)
    : FinestraStrumento(QStringLiteral("FinestraVerificaBiglietti"), QStringLiteral("Verifica biglietti"), storico,
                        dialoghi, genitore, QSize(1000, 680)),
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
    // A single draw chosen by date is the default choice.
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
    // Limits are fixed: contest numbers 1 to 999, years 1 to 9999.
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
    // The empty fifth column takes the spare width, keeping the fields close to their labels.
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
    // As the default button, Verifica answers Enter in the window.
    verifica->setDefault(true);
    m_esito = new QLabel(this);
    m_esito->setObjectName(QStringLiteral("LabelEsito"));
    m_esito->setWordWrap(true);
    auto *rigaVerifica = new QHBoxLayout;
    m_lavoro = new EsecutoreLavoro(this);
    // The executor puts the Verifica button and its own controls into rigaVerifica, and runs the
    // long checks.
    m_lavoro->AggiungiControlli(rigaVerifica, verifica, QString());

    m_riscontri = new ModelloTabella(this);
    m_conteggi = new ModelloTabella(this);
    m_scartate = new ModelloTabella(this);
    m_schede = new QTabWidget(this);
    m_schede->setObjectName(QStringLiteral("SchedeRisultati"));
    m_tabellaRiscontri = new TabellaStrumento(m_riscontri, ModelloTabella::RuoloOrdine, QStringLiteral("TabellaRiscontri"), this);
    // Only the play column gets the delegate; the other columns are painted normally.
    m_tabellaRiscontri->setItemDelegateForColumn(ColonneRiscontri::Giocata, new DelegatoIndovinati(this));
    m_vincenti = new QCheckBox(QStringLiteral("Solo le righe vincenti (almeno punti 2 o il SuperStar)"), this);
    m_vincenti->setObjectName(QStringLiteral("CheckSoloVincite"));
    auto *paginaRisultati = new QWidget(this);
    auto *layoutRisultati = new QVBoxLayout(paginaRisultati);
    layoutRisultati->setContentsMargins(0, 0, 0, 0);
    layoutRisultati->addWidget(m_vincenti);
    layoutRisultati->addWidget(m_tabellaRiscontri, 1);
    // The tabs' order is fixed: 0 results, 1 summary, 2 discarded lines. The tooltips below and
    // Mostra's jump to index 2 depend on it.
    m_schede->addTab(paginaRisultati, QStringLiteral("Risultati"));
    // The cost beside the wins by category; prizes are not in the history.
    auto *paginaRiepilogo = new QWidget(this);
    auto *layoutRiepilogo = new QVBoxLayout(paginaRiepilogo);
    layoutRiepilogo->setContentsMargins(0, 0, 0, 0);
    m_costo = new QLabel(paginaRiepilogo);
    m_costo->setObjectName(QStringLiteral("LabelCosto"));
    m_costo->setWordWrap(true);
    layoutRiepilogo->addWidget(m_costo);
    layoutRiepilogo->addWidget(
        new TabellaStrumento(m_conteggi, ModelloTabella::RuoloOrdine, QStringLiteral("TabellaConteggi"), paginaRiepilogo), 1);
    m_schede->addTab(paginaRiepilogo, QStringLiteral("Riepilogo"));
    m_schede->addTab(new TabellaStrumento(m_scartate, ModelloTabella::RuoloOrdine, QStringLiteral("TabellaScartate"), this),
                     QStringLiteral("Righe scartate"));

    auto *alto = new QHBoxLayout;
    alto->addWidget(gruppoGiocate, 3);
    alto->addWidget(gruppoEstrazioni, 2);
    Contenuto()->addLayout(alto);
    Contenuto()->addLayout(rigaVerifica);
    Contenuto()->addWidget(m_esito);
    Contenuto()->addWidget(m_schede, 1);

    Guida::Suggerimenti(this, {
        {QStringLiteral("EditGiocate"), QStringLiteral("Una giocata per riga: sei numeri diversi da 1 a 90, poi SS e il SuperStar se giocato")},
        {QStringLiteral("ButtonFile"), QStringLiteral("Aggiunge le giocate di un file di testo, una per riga")},
        {QStringLiteral("ButtonSvuota"), QStringLiteral("Cancella tutte le giocate scritte sopra")},
        {QStringLiteral("RadioData"), QStringLiteral("Verifica contro l'estrazione di una data")},
        {QStringLiteral("EditData"), QStringLiteral("La data dell'estrazione (gg/mm/aaaa); all'apertura è la più recente")},
        {QStringLiteral("RadioConcorso"), QStringLiteral("Verifica contro un concorso, dato il suo numero e l'anno")},
        {QStringLiteral("EditConcorso"), QStringLiteral("Il numero del concorso nell'anno")},
        {QStringLiteral("EditAnno"), QStringLiteral("L'anno del concorso")},
        {QStringLiteral("RadioPeriodo"), QStringLiteral("Verifica contro ogni estrazione tra due date: come sarebbero andate le giocate")},
        {QStringLiteral("EditDal"), QStringLiteral("La prima data del periodo")},
        {QStringLiteral("EditAl"), QStringLiteral("L'ultima data del periodo")},
        {QStringLiteral("ButtonVerifica"), QStringLiteral("Confronta le giocate con le estrazioni scelte")},
        {QStringLiteral("CheckSoloVincite"), QStringLiteral("Mostra solo le righe con almeno punti 2 o il SuperStar")},
        {QStringLiteral("TabellaRiscontri"), QStringLiteral("Ogni giocata contro ogni estrazione: i numeri presi in evidenza, la categoria e il SuperStar")},
        {QStringLiteral("TabellaConteggi"), QStringLiteral("Per ogni giocata, quante volte ha fatto ogni categoria, e il suo costo")},
        {QStringLiteral("TabellaScartate"), QStringLiteral("Le righe che non sono giocate, con il motivo")},
    });
    m_schede->setTabToolTip(0, QStringLiteral("Ogni giocata contro ogni estrazione scelta"));
    m_schede->setTabToolTip(1, QStringLiteral("Le vincite per categoria di ogni giocata e quanto sono costate"));
    m_schede->setTabToolTip(2, QStringLiteral("Le righe lette che non sono giocate, con il motivo"));
    connect(biglietto, &QPushButton::clicked, this, &FinestraVerificaBiglietti::AggiungiBiglietti);
    connect(file, &QPushButton::clicked, this, &FinestraVerificaBiglietti::ApriFileScelto);
    // Only the plays' text is cleared; the results of the last check stay.
    connect(svuota, &QPushButton::clicked, m_giocate, &QPlainTextEdit::clear);
    connect(m_vincenti, &QCheckBox::toggled, this, &FinestraVerificaBiglietti::MostraRighe);
    connect(verifica, &QPushButton::clicked, this, &FinestraVerificaBiglietti::Verifica);

    auto *stampa = new QPushButton(QStringLiteral("Stampa…"), this);
    stampa->setObjectName(QStringLiteral("ButtonStampa"));
    stampa->setToolTip(QStringLiteral("Stampa la tabella mostrata, o la salva in PDF; prima un'anteprima"));
    // Index 0 puts "Stampa…" before the base's "Esporta…".
    Pulsanti()->insertWidget(0, stampa);
    connect(stampa, &QPushButton::clicked, this, &FinestraVerificaBiglietti::Stampa);
    if (m_biglietti)
        connect(m_biglietti, &GestoreBiglietti::BigliettiCambiati, this, &FinestraVerificaBiglietti::BigliettiCambiati);
    // Called once here so the tooltip is right from the start, including when there is no ticket
    // book.
    BigliettiCambiati();

    // Fills the date ranges and the default choices from the history already loaded.
    StoricoCambiato();
}

void FinestraVerificaBiglietti::BigliettiCambiati()
{
    // The button says what it would take now: a system saved meanwhile counts.
    const qsizetype righe = m_biglietti ? m_biglietti->Righe().size() : 0;
    // For example, 0 rows says the file is empty, 1 says "la riga", and 12 says "le 12 righe".
    m_aggiungiBiglietti->setToolTip(righe == 0   ? QStringLiteral("Il file dei biglietti è vuoto")
                                    : righe == 1 ? QStringLiteral("Aggiunge la riga del file dei biglietti")
                                                 : QStringLiteral("Aggiunge le %1 righe del file dei biglietti").arg(righe));
}

FinestraVerificaBiglietti::~FinestraVerificaBiglietti()
{
    // The lambda given to Avvia in Verifica captures this, so the work is stopped before the
    // window goes away.
    m_lavoro->Ferma();
}

void FinestraVerificaBiglietti::closeEvent(QCloseEvent *evento)
{
    // Closing cancels a check: the window does not wait for work nobody will see.
    if (m_lavoro->Ferma())
        m_esito->setText(QStringLiteral("Verifica annullata."));
    FinestraStrumento::closeEvent(evento);
}

void FinestraVerificaBiglietti::StoricoCambiato()
{
    // The old history is kept to tell whether each field still holds its old default.
    const TEstrazioni prima = m_estrazioni;
    m_estrazioni = storico() ? storico()->Estrazioni() : TEstrazioni();
    // With an empty history, the fields keep their old values and ranges.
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
    // Null only on the first fill, and then each condition below stops at primaVolta and never
    // dereferences it.
    const TEstrazione *ultimaPrima = primaVolta ? nullptr : &prima.at(IndiceUltimaEstrazione(prima));
    // Each field moves to the new default only if it still held the old one. If the old latest
    // contest was 40 and the field still shows 40, a new latest contest of 41 replaces it; if the
    // user typed 12, the 12 stays.
    if (primaVolta || m_data->date() == ultimaPrima->Data)
        m_data->setDate(ultima.Data);
    if (primaVolta || m_concorso->value() == ultimaPrima->Concorso)
        m_concorso->setValue(ultima.Concorso);
    if (primaVolta || m_anno->value() == ultimaPrima->Data.year())
        m_anno->setValue(ultima.Data.year());
    // The period's start is compared with the old history's first date, not its latest draw.
    if (primaVolta || m_dal->date() == PrimaData(prima))
        m_dal->setDate(PrimaData(m_estrazioni));
    if (primaVolta || m_al->date() == ultimaPrima->Data)
        m_al->setDate(ultima.Data);
}

QString FinestraVerificaBiglietti::NomeFile() const
{
    // Named after the draws the plays are checked against.
    const QString giorno = QStringLiteral("yyyy-MM-dd");
    // The checked choice picks the name: a period gives both dates, a contest gives
    // "verifica_biglietti_concorso_<number>_<year>", and otherwise the single date is used.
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
    // A newline is added only when the existing text lacks one, so the added text starts on its
    // own line and an empty box gets no blank first line.
    if (!attuale.isEmpty() && !attuale.endsWith(u'\n'))
        attuale.append(u'\n');
    m_giocate->setPlainText(attuale + testo);
}

void FinestraVerificaBiglietti::AggiungiBiglietti()
{
    // Without a ticket book this counts as an empty one.
    const QStringList righe = m_biglietti ? m_biglietti->Righe() : QStringList();
    if (righe.isEmpty()) {
        dialoghi()->Messaggio(QStringLiteral("Non ci sono biglietti generati: usare \"Genera Numeri\"."));
        return;
    }
    AggiungiTesto(righe.join(u'\n'));
}

// Replaces the whole text, unlike AggiungiTesto, which appends.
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
    // When the file cannot be read, only the message is shown and the text is left unchanged.
    const Esito<QString> letto = LeggiFileGiocate(percorso);
    if (!letto)
        dialoghi()->Messaggio(letto.Messaggio());
    else
        AggiungiTesto(*letto);
}

void FinestraVerificaBiglietti::Verifica()
{
    // A check still running belongs to the old plays or choices.
    m_lavoro->Ferma();
    Richiesta richiesta;
    richiesta.testo = m_giocate->toPlainText();
    SceltaEstrazioni &scelta = richiesta.scelta;
    // Concorso is used when neither of the other two choices is checked.
    scelta.tipo = m_periodo->isChecked()    ? SceltaEstrazioni::Tipo::Periodo
                  : m_perData->isChecked() ? SceltaEstrazioni::Tipo::Data
                                           : SceltaEstrazioni::Tipo::Concorso;
    // All fields are copied whatever the type; the choice's tipo says which of them count.
    scelta.data = m_data->date();
    scelta.concorso = m_concorso->value();
    scelta.anno = m_anno->value();
    scelta.dal = m_dal->date();
    scelta.al = m_al->date();
    // The history is copied into the request so the worker does not read the window's list while
    // it runs.
    richiesta.estrazioni = m_estrazioni;
    richiesta.prezzi = m_prezzi;

    // A line a play at most: enough to tell a small check from a long one.
    const qint64 righe = richiesta.testo.count(u'\n') + 1;
    const qint64 controlli = righe * EstrazioniDellaScelta(m_estrazioni, scelta).size();
    if (controlli <= m_soglia) {
        const ControlloLavoro subito;
        Mostra(Calcola(richiesta, subito));
        return;
    }
    // Old results are cleared while the new check runs.
    Svuota();
    m_esito->setText(QStringLiteral("Verifica in corso…"));
    m_lavoro->Avvia([richiesta = std::move(richiesta)](const ControlloLavoro &c) { return Calcola(richiesta, c); },
                    [this](Risultato risultato) {
                        // A cancelled check resets the bar and shows no result, so the tables stay
                        // empty. Terminata is emitted both when results are shown and when the
                        // check was cancelled.
                        if (risultato.esito.riscontro.Annullato) {
                            m_lavoro->Barra()->setValue(0);
                            m_esito->setText(QStringLiteral("Verifica annullata."));
                        } else {
                            Mostra(std::move(risultato));
                        }
                        emit Terminata();
                    });
}

bool FinestraVerificaBiglietti::InCorso() const
{
    return m_lavoro->InCorso();
}

void FinestraVerificaBiglietti::Svuota()
{
    // The results table keeps its columns and loses its rows, so its header stays visible; the
    // other two tables are emptied.
    m_risultato = {};
    m_riscontri->Imposta(Tabella{RigheRiscontri::Colonne(), {}});
    m_conteggi->Imposta(Tabella());
    m_scartate->Imposta(Tabella());
    m_costo->clear();
}

void FinestraVerificaBiglietti::Mostra(Risultato risultato)
{
    m_risultato = std::move(risultato);
    const Risultato &r = m_risultato;
    // The bar is checked for null before it is reset; this path is also reached by checks run on
    // the GUI thread.
    if (m_lavoro->Barra())
        m_lavoro->Barra()->setValue(0);
    m_conteggi->Imposta(r.conteggi);
    m_scartate->Imposta(r.scartate);

    QString testo = r.esito.testo;
    // When the table holds only winners, the text explains why. With 5000 winners and a cap of
    // 2000, it says the table shows the first 2000 of 5000 while the summary counts them all. When
    // every winner fits, it gives instead the total number of checks there would have been.
    if (!r.tutteLeRighe) {
        const QLocale italiano(QLocale::Italian, QLocale::Italy);
        testo += r.righeVincenti > r.riscontri.righe.size()
                     ? QStringLiteral(" Nella tabella le prime %1 righe vincenti su %2; il riepilogo le conta tutte.")
                           .arg(italiano.toString(r.riscontri.righe.size()), italiano.toString(r.righeVincenti))
                     : QStringLiteral(" Nella tabella solo le righe vincenti: tutte sarebbero %1.")
                           .arg(italiano.toString(r.esito.riscontro.Totale.Controlli));
    }
    m_esito->setText(testo);
    // The cost is shown only when at least one play was read and at least one draw was chosen.
    m_costo->setText(r.giocate > 0 && !r.esito.scelte.isEmpty() ? FraseCosto(r.esito.costo) : QString());
    // If nothing was a valid play but some lines were discarded, the discarded-lines tab is
    // brought forward to show why.
    if (r.giocate == 0 && r.scartate.righe.size() > 0)
        m_schede->setCurrentIndex(2);

    // Every play against every draw of a period is mostly losing rows; past
    // a size the table holds no others to show.
    const QSignalBlocker fermo(m_vincenti);
    // Periods start filtered because most of their rows lose. A capped result is always filtered
    // and the box is disabled, since its losing rows were never kept.
    m_vincenti->setChecked(m_periodo->isChecked() || !r.tutteLeRighe);
    m_vincenti->setEnabled(r.tutteLeRighe);
    m_vincenti->setToolTip(r.tutteLeRighe ? QStringLiteral("Mostra solo le righe con almeno punti 2 o il SuperStar")
                                          : QStringLiteral("Le righe sono troppe per mostrarle tutte: la tabella "
                                                           "tiene solo quelle vincenti."));
    // Each table fits its columns to a new content by itself.
    MostraRighe();
}

void FinestraVerificaBiglietti::MostraRighe()
{
    // A new table rather than a filter over the old: hiding a million rows
    // one range at a time took minutes.
    const Risultato &r = m_risultato;
    // Filtering applies only when every row was kept; a capped result already holds only winners.
    const bool filtra = m_vincenti->isChecked() && r.tutteLeRighe;
    Tabella tabella{r.riscontri.colonne, {}};
    QList<QVariant> indovinati, superstar;
    if (!filtra) {
        tabella.righe = r.riscontri.righe;
        indovinati = r.indovinati;
        superstar = r.superstar;
    } else {
        // Walks the parallel lists by the same index, keeping the matches and SuperStar flags
        // aligned with the rows they describe.
        for (qsizetype i = 0; i < r.riscontri.righe.size(); ++i) {
            if (!r.vincenti.at(i))
                continue;
            tabella.righe.append(r.riscontri.righe.at(i));
            indovinati.append(r.indovinati.at(i));
            superstar.append(r.superstar.at(i));
        }
    }
    m_riscontri->Imposta(std::move(tabella));
    // The roles are given after the rows, in the same order, on the play column the delegate
    // paints.
    m_riscontri->ImpostaRuolo(RuoloIndovinati, ColonneRiscontri::Giocata, std::move(indovinati));
    m_riscontri->ImpostaRuolo(RuoloSuperstarIndovinato, ColonneRiscontri::Giocata, std::move(superstar));
}

const QAbstractItemModel &FinestraVerificaBiglietti::TabellaMostrata() const
{
    // The current page is either a table itself (the discarded lines) or a page holding one
    // (results and summary), found with findChild.
    const QWidget *pagina = m_schede->currentWidget();
    auto *vista = qobject_cast<const QTableView *>(pagina);
    if (!vista)
        vista = pagina->findChild<QTableView *>();
    return *vista->model();
}

QByteArray FinestraVerificaBiglietti::CsvDaEsportare() const
{
    // Exports the tab in front, whichever of the three it is.
    return Esporta::Csv(TabellaInVista(TabellaMostrata()));
}

bool FinestraVerificaBiglietti::EsportaIn(const QString &percorso)
{
    // Writing goes through ScriviCsvVerifica with this window's dialogs, not through the base's
    // EsportaIn.
    return ScriviCsvVerifica(CsvDaEsportare(), percorso, dialoghi());
}

void FinestraVerificaBiglietti::Stampa()
{
    const Tabella tabella = TabellaInVista(TabellaMostrata());
    // An empty table opens no preview, only a message naming its tab.
    if (tabella.righe.isEmpty()) {
        dialoghi()->Messaggio(QStringLiteral("Niente da stampare: la tabella \"%1\" è vuota.")
                                  .arg(m_schede->tabText(m_schede->currentIndex())));
        return;
    }
    const QString titolo = QStringLiteral("%1 - %2").arg(Titolo(), m_schede->tabText(m_schede->currentIndex()));
    // The sentence above the tables, and what the plays cost, as the window says them.
    QStringList intestazione{m_esito->text()};
    if (!m_costo->text().isEmpty())
        intestazione.append(m_costo->text());
    const DocumentoStampa documento = DocumentoTabella(titolo, intestazione, tabella, QDate::currentDate());
    // The document is captured by value, so the print callback uses its own copy when the dialog
    // calls it with the printer.
    dialoghi()->Stampa(titolo, [documento](QPrinter &stampante) { StampaDocumento(stampante, documento); });
}
