// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/strumenti/finestrasistemi.h"

#include "app/dialoghi/dialoghi.h"
#include "app/documentistampa.h"
#include "app/gestorebiglietti.h"
#include "app/guida/finestraguida.h"
#include "app/strumenti/finestreanalisi.h"
#include "app/modelli/modellotabella.h"
#include "app/strumenti/esecutorelavoro.h"
#include "app/strumenti/tabellastrumento.h"
#include "core/errori.h"
#include "core/esporta.h"
#include "generation/listainteri.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// "3, 7 12;40": the numbers, or the message naming what is not one.
// "100-200", or nothing when the field is empty; the message when malformed.
Esito<std::optional<std::pair<int, int>>> IntervalloFacoltativo(const QString &campo, const QString &testo)
{
    // Blank text yields a successful result holding an empty optional, which Parametri stores as
    // no condition. Otherwise the trimmed text goes to LeggiIntervallo, and its failure message is
    // passed on unchanged.
    if (testo.trimmed().isEmpty())
        return std::optional<std::pair<int, int>>();
    const auto intervallo = Sistemi::LeggiIntervallo(campo, testo.trimmed());
    if (!intervallo)
        return Fallimento{intervallo.Messaggio()};
    return std::optional(*intervallo);
}

} // namespace

// m_prezzi is read once from the settings and may hold a failure. In that case Parametri reports
// its message instead of building parameters, so no cost and no system appear until the prices are
// readable.
FinestraSistemi::FinestraSistemi(GestoreStorico *storico, const Impostazioni &impostazioni, Dialoghi *dialoghi,
                                 QWidget *genitore)
    : FinestraStrumento(QStringLiteral("FinestraSistemi"), QStringLiteral("Sistemi"), storico, dialoghi, genitore,
                        QSize(1260, 680)),
      m_prezzi(Sistemi::PrezziDaImpostazioni(impostazioni)), m_lavoro(new EsecutoreLavoro(this))
{
    // The board: 9 rows of 10, as on the play slip. A click picks a number,
    // a right click makes it fixed.
    auto *tabellone = new QGridLayout;
    tabellone->setSpacing(2);
    tabellone->setColumnStretch(10, 1); // the board packed to the left
    // Number n goes to row (n - 1) / 10 and column (n - 1) % 10, so 47 lands on row 4, column 6.
    // It is also stored in m_tabellone at index n - 1, the index every other method uses to reach
    // it.
    for (int n = 1; n <= 90; ++n) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("ButtonNumero%1").arg(n));
        b->setText(QString::number(n));
        b->setCheckable(true);
        b->setToolTip(QStringLiteral("Sceglie o toglie il %1").arg(n));
        b->setFixedSize(30, 24);
        // A right click emits customContextMenuRequested instead of opening a menu, and that
        // signal drives CambiaFisso.
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        b->setToolTip(QStringLiteral("Clic: numero del sistema; clic destro: numero fisso"));
        // The picked numbers must stand out at a glance, the fixed ones apart from them.
        b->setStyleSheet(QStringLiteral("QToolButton:checked { background: #1f6fd1; color: white; font-weight: bold; }"
                                        "QToolButton[fisso=\"true\"] { background: #d9730d; color: white; "
                                        "font-weight: bold; }"));
        tabellone->addWidget(b, (n - 1) / 10, (n - 1) % 10);
        // toggled is also emitted by setChecked from code, which is why every method that sets
        // buttons raises m_inAggiornamento first.
        connect(b, &QToolButton::toggled, this, &FinestraSistemi::TabelloneCambiato);
        connect(b, &QToolButton::customContextMenuRequested, this, [this, n] { CambiaFisso(n); });
        m_tabellone.append(b);
    }

    m_numeri = new QLineEdit(this);
    m_numeri->setObjectName(QStringLiteral("EditNumeri"));
    m_numeri->setPlaceholderText(QStringLiteral("per esempio 3 7 12 25 40 61 88"));
    // Wide enough for thirty numbers of two digits.
    m_numeri->setMinimumWidth(m_numeri->fontMetrics().horizontalAdvance(QStringLiteral("88 ").repeated(30)));
    m_fissi = new QLineEdit(this);
    m_fissi->setObjectName(QStringLiteral("EditFissi"));
    m_fissi->setPlaceholderText(QStringLiteral("nessuno (clic destro sul tabellone)"));
    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("ComboTipo"));
    m_tipo->addItems({QStringLiteral("Integrale"), QStringLiteral("Ridotto")});
    m_garantiti = new QSpinBox(this);
    m_garantiti->setObjectName(QStringLiteral("SpinGarantiti"));
    m_garantiti->setRange(2, 6);
    m_garantiti->setValue(4);
    m_su = new QSpinBox(this);
    m_su->setObjectName(QStringLiteral("SpinSu"));
    m_su->setRange(2, 6);
    m_su->setValue(6);
    auto *garanzia = new QHBoxLayout;
    garanzia->addWidget(new QLabel(QStringLiteral("Garanzia"), this));
    garanzia->addWidget(m_garantiti);
    garanzia->addWidget(new QLabel(QStringLiteral("se"), this));
    garanzia->addWidget(m_su);
    garanzia->addStretch(1);
    auto *tipo = new QHBoxLayout;
    tipo->addWidget(m_tipo);
    tipo->addLayout(garanzia, 1);

    m_somma = new QLineEdit(this);
    m_somma->setObjectName(QStringLiteral("EditSomma"));
    m_somma->setPlaceholderText(QStringLiteral("A-B, vuoto: nessuna condizione"));
    m_pari = new QLineEdit(this);
    m_pari->setObjectName(QStringLiteral("EditPari"));
    m_pari->setPlaceholderText(QStringLiteral("A-B, vuoto: nessuna condizione"));
    // A spin box at 0 shows the special text and means no condition: Parametri sets the filter
    // only for values above 0.
    const auto spinCondizione = [this](const char *nome) {
        auto *s = new QSpinBox(this);
        s->setObjectName(QLatin1String(nome));
        s->setRange(0, 6);
        s->setSpecialValueText(QStringLiteral("nessuna condizione"));
        return s;
    };
    m_consecutivi = spinCondizione("SpinConsecutivi");
    m_decina = spinCondizione("SpinDecina");
    auto *condizioniNumeriche = new QHBoxLayout;
    condizioniNumeriche->addWidget(m_consecutivi);
    condizioniNumeriche->addWidget(new QLabel(QStringLiteral("Per decina al più:"), this));
    condizioniNumeriche->addWidget(m_decina);
    auto *intervalli = new QHBoxLayout;
    intervalli->addWidget(m_somma, 1);
    intervalli->addWidget(new QLabel(QStringLiteral("Numeri pari:"), this));
    intervalli->addWidget(m_pari, 1);
    m_superstar = new QCheckBox(QStringLiteral("Con SuperStar"), this);
    m_superstar->setObjectName(QStringLiteral("CheckSuperstar"));
    m_numeriSuperstar = new QLineEdit(this);
    m_numeriSuperstar->setObjectName(QStringLiteral("EditSuperstar"));
    m_numeriSuperstar->setPlaceholderText(QStringLiteral("vuoto: a caso; uno: per tutte; più: uno per colonna"));
    m_numeriSuperstar->setToolTip(QStringLiteral("Un numero: il SuperStar di ogni colonna. Più numeri: uno per "
                                                 "colonna, a turno. Vuoto: uno scelto a caso per tutte."));
    auto *superstar = new QHBoxLayout;
    superstar->addWidget(m_superstar);
    superstar->addWidget(m_numeriSuperstar, 1);
    m_variante = new QLineEdit(QStringLiteral("1"), this);
    m_variante->setObjectName(QStringLiteral("EditVariante"));
    m_variante->setToolTip(QStringLiteral("Gli stessi numeri e le stesse scelte danno sempre lo stesso sistema; "
                                          "un'altra variante dà un altro sistema con la stessa garanzia."));
    m_tempo = new QDoubleSpinBox(this);
    m_tempo->setObjectName(QStringLiteral("SpinTempo"));
    // Seconds from 0.1 to 3600, which Parametri turns into whole milliseconds.
    m_tempo->setRange(0.1, 3600);
    m_tempo->setDecimals(1);
    m_tempo->setValue(10);
    m_tempo->setSuffix(QStringLiteral(" s"));
    m_tempo->setToolTip(QStringLiteral("Il tempo massimo per sviluppare il sistema, probabilità comprese; di "
                                       "solito ne basta meno della metà."));
    auto *varianteTempo = new QHBoxLayout;
    varianteTempo->addWidget(m_variante, 1);
    varianteTempo->addWidget(new QLabel(QStringLiteral("Tempo massimo:"), this));
    varianteTempo->addWidget(m_tempo);

    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("Numeri fissi:"), m_fissi);
    campi->addRow(QStringLiteral("Sistema:"), tipo);
    campi->addRow(QStringLiteral("Somma dei sei:"), intervalli);
    campi->addRow(QStringLiteral("Consecutivi al più:"), condizioniNumeriche);
    campi->addRow(QString(), superstar);
    campi->addRow(QStringLiteral("Variante:"), varianteTempo);

    m_costo = new QLabel(this);
    m_costo->setObjectName(QStringLiteral("LabelCosto"));
    m_costo->setWordWrap(true);
    m_sviluppa = new QPushButton(QStringLiteral("Sviluppa"), this);
    m_sviluppa->setObjectName(QStringLiteral("ButtonSviluppa"));
    m_salva = new QPushButton(QStringLiteral("Salva nei biglietti"), this);
    m_salva->setObjectName(QStringLiteral("ButtonSalvaBiglietti"));
    m_salva->setEnabled(false);
    auto *comandi = new QHBoxLayout;
    m_lavoro->AggiungiControlli(comandi, m_sviluppa, QString());
    // Both the start and the end of a job refresh the result state, because a running job makes
    // the shown system neither valid nor stale.
    connect(m_lavoro, &EsecutoreLavoro::Avviato, this, &FinestraSistemi::AggiornaRisultato);
    connect(m_lavoro, &EsecutoreLavoro::Concluso, this, &FinestraSistemi::AggiornaRisultato);

    auto *usa = new QPushButton(QStringLiteral("Usa i numeri selezionati"), this);
    usa->setObjectName(QStringLiteral("ButtonUsaSelezionati"));
    usa->setToolTip(QStringLiteral("Aggiunge al tabellone le righe selezionate in \"Ritardi e frequenze\" "
                                   "o il numero di \"Storia di un numero\""));
    auto *svuota = new QPushButton(QStringLiteral("Svuota"), this);
    svuota->setObjectName(QStringLiteral("ButtonSvuota"));
    svuota->setToolTip(QStringLiteral("Toglie dal tabellone tutti i numeri, fissi compresi"));
    auto *suggerimento = new QLabel(QStringLiteral("clic destro: numero fisso"), this);
    suggerimento->setEnabled(false);
    m_stato = new QLabel(this);
    m_stato->setObjectName(QStringLiteral("LabelStato"));
    m_stato->setWordWrap(true);
    m_stato->hide();
    auto *rigaUsa = new QHBoxLayout;
    rigaUsa->addWidget(usa);
    rigaUsa->addWidget(svuota);
    rigaUsa->addWidget(suggerimento);
    rigaUsa->addStretch(1);

    // The buttons first, the texts that may wrap after them: nothing the
    // player clicks moves when a text grows.
    auto *sinistra = new QVBoxLayout;
    sinistra->addLayout(tabellone);
    sinistra->addLayout(rigaUsa);
    // The numbers on a line of their own, as wide as the column.
    auto *etichettaNumeri = new QLabel(QStringLiteral("&Numeri:"), this);
    etichettaNumeri->setBuddy(m_numeri);
    sinistra->addWidget(etichettaNumeri);
    sinistra->addWidget(m_numeri);
    sinistra->addLayout(campi);
    sinistra->addLayout(comandi);
    m_notaCondizione = new QLabel(this);
    m_notaCondizione->setObjectName(QStringLiteral("LabelNotaCondizione"));
    m_notaCondizione->setWordWrap(true);
    m_notaCondizione->hide();
    sinistra->addWidget(m_notaCondizione);
    sinistra->addWidget(m_costo);
    sinistra->addWidget(m_stato);
    sinistra->addStretch(1);

    m_nonAggiornato = new QLabel(QStringLiteral("Numeri o scelte sono cambiati dopo lo sviluppo: questo sistema non "
                                                "è più il loro. Premere «Sviluppa» per svilupparne uno nuovo."),
                                 this);
    m_nonAggiornato->setObjectName(QStringLiteral("LabelNonAggiornato"));
    m_nonAggiornato->setWordWrap(true);
    m_nonAggiornato->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold;"));
    m_nonAggiornato->hide();
    m_riepilogo = new QLabel(this);
    m_riepilogo->setObjectName(QStringLiteral("LabelRiepilogo"));
    m_riepilogo->setWordWrap(true);
    m_riepilogo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_modelloColonne = new ModelloTabella(this);
    QTableView *colonne = new TabellaStrumento(m_modelloColonne, ModelloTabella::RuoloOrdine,
                                       QStringLiteral("TabellaColonne"), this);
    // The odds in a tab of their own, with what their columns mean and what
    // they mean for the money played: each table gets the whole height.
    m_modelloProbabilita = new ModelloTabella(this);
    auto *riquadroProbabilita = new QWidget(this);
    QTableView *probabilita = new TabellaStrumento(m_modelloProbabilita, ModelloTabella::RuoloOrdine,
                                                       QStringLiteral("TabellaProbabilita"), riquadroProbabilita);
    m_nota = new QLabel(riquadroProbabilita);
    m_nota->setObjectName(QStringLiteral("LabelNotaProbabilita"));
    m_nota->setWordWrap(true);
    m_frase = new QLabel(riquadroProbabilita);
    m_frase->setObjectName(QStringLiteral("LabelFrase"));
    m_frase->setWordWrap(true);
    auto *sottoProbabilita = new QVBoxLayout(riquadroProbabilita);
    sottoProbabilita->addWidget(probabilita, 1);
    sottoProbabilita->addWidget(m_nota);
    sottoProbabilita->addWidget(m_frase);
    auto *schede = new QTabWidget(this);
    schede->setObjectName(QStringLiteral("SchedeRisultato"));
    schede->addTab(colonne, QStringLiteral("Colonne"));
    schede->addTab(riquadroProbabilita, QStringLiteral("Probabilità"));
    auto *colonnaDestra = new QVBoxLayout;
    colonnaDestra->addWidget(m_nonAggiornato);
    colonnaDestra->addWidget(m_riepilogo);
    colonnaDestra->addWidget(schede, 1);

    auto *corpo = new QHBoxLayout;
    corpo->addLayout(sinistra);
    corpo->addLayout(colonnaDestra, 1);
    Contenuto()->addLayout(corpo, 1);
    m_verifica = new QPushButton(QStringLiteral("Verifica"), this);
    m_verifica->setObjectName(QStringLiteral("ButtonVerifica"));
    m_verifica->setToolTip(QStringLiteral("Verifica le colonne in \"Verifica biglietti\": sull'ultima estrazione "
                                          "o su un periodo"));
    m_verifica->setEnabled(false);
    m_stampa = new QPushButton(QStringLiteral("Stampa…"), this);
    m_stampa->setObjectName(QStringLiteral("ButtonStampa"));
    m_stampa->setEnabled(false);
    Guida::Suggerimenti(this, {
        {QStringLiteral("EditNumeri"), QStringLiteral("I numeri del sistema, separati da spazi o virgole; il tabellone li segna")},
        {QStringLiteral("EditFissi"), QStringLiteral("Fino a cinque numeri presenti in ogni colonna")},
        {QStringLiteral("ComboTipo"), QStringLiteral("Integrale: tutte le colonne di sei; Ridotto: meno colonne con una garanzia")},
        {QStringLiteral("SpinGarantiti"), QStringLiteral("Garanzia \"t se m\": quanti numeri (t) una colonna assicura")},
        {QStringLiteral("SpinSu"), QStringLiteral("Garanzia \"t se m\": se m dei sei estratti sono tra i numeri scelti")},
        {QStringLiteral("EditSomma"), QStringLiteral("Tiene solo le colonne la cui somma sta tra A e B (per esempio 150-330)")},
        {QStringLiteral("EditPari"), QStringLiteral("Tiene solo le colonne con un numero di pari tra A e B (per esempio 2-4)")},
        {QStringLiteral("SpinConsecutivi"), QStringLiteral("Tiene solo le colonne con al più tanti numeri di fila (3 4 5 sono tre)")},
        {QStringLiteral("SpinDecina"), QStringLiteral("Tiene solo le colonne con al più tanti numeri nella stessa decina (1-10, 11-20, … 81-90)")},
        {QStringLiteral("CheckSuperstar"), QStringLiteral("Gioca un SuperStar su ogni colonna; il costo sale di conseguenza")},
        {QStringLiteral("ButtonSviluppa"), QStringLiteral("Costruisce il sistema, ne prova la garanzia e calcola le probabilità")},
        {QStringLiteral("TabellaColonne"), QStringLiteral("Le colonne del sistema")},
        {QStringLiteral("ButtonStampa"), QStringLiteral("Stampa le colonne, con il titolo, la data e il costo, o le salva in PDF; prima un'anteprima")},
        {QStringLiteral("TabellaProbabilita"), QStringLiteral("Per ogni categoria, la probabilità per estrazione che una colonna vinca, contro altrettante colonne a caso")},
    });
    schede->setTabToolTip(0, QStringLiteral("Le colonne del sistema, numerate come nei biglietti"));
    schede->setTabToolTip(1, QStringLiteral("Le probabilità di ogni categoria per estrazione, accanto a quelle di altrettante colonne a caso"));
    // Inserted at 0, 1 and 2, the three result buttons come in this order before the buttons
    // Pulsanti already holds.
    Pulsanti()->insertWidget(0, m_salva);
    Pulsanti()->insertWidget(1, m_verifica);
    Pulsanti()->insertWidget(2, m_stampa);

    // The two number fields redraw the board. The other fields only need the cost and the result
    // state redone.
    connect(m_numeri, &QLineEdit::textChanged, this, &FinestraSistemi::NumeriScritti);
    connect(m_fissi, &QLineEdit::textChanged, this, &FinestraSistemi::NumeriScritti);
    for (QLineEdit *e : {m_somma, m_pari, m_numeriSuperstar, m_variante})
        connect(e, &QLineEdit::textChanged, this, &FinestraSistemi::AggiornaCosto);
    connect(m_tipo, &QComboBox::currentIndexChanged, this, &FinestraSistemi::AggiornaTipo);
    for (QSpinBox *s : {m_garantiti, m_su, m_consecutivi, m_decina})
        connect(s, &QSpinBox::valueChanged, this, &FinestraSistemi::AggiornaCosto);
    connect(m_tempo, &QDoubleSpinBox::valueChanged, this, &FinestraSistemi::AggiornaCosto);
    connect(m_superstar, &QCheckBox::toggled, this, &FinestraSistemi::AggiornaCosto);
    connect(m_sviluppa, &QPushButton::clicked, this, &FinestraSistemi::Sviluppa);
    connect(m_salva, &QPushButton::clicked, this, &FinestraSistemi::SalvaNeiBiglietti);
    connect(m_stampa, &QPushButton::clicked, this, &FinestraSistemi::Stampa);
    connect(usa, &QPushButton::clicked, this, &FinestraSistemi::UsaNumeriSelezionati);
    connect(svuota, &QPushButton::clicked, this, &FinestraSistemi::Svuota);
    connect(m_verifica, &QPushButton::clicked, this, &FinestraSistemi::Verifica);
    // The note speaks of the condition it came with, not of one typed since.
    for (QLineEdit *e : {m_somma, m_pari})
        connect(e, &QLineEdit::textEdited, m_notaCondizione, &QWidget::hide);
    // The text fields rely on textEdited, which fires only when the user types, so the texts
    // ImpostaCondizione writes keep the note. Spin boxes have no such signal, so here the note is
    // hidden unless m_inAggiornamento shows that ImpostaCondizione is setting them.
    for (QSpinBox *s : {m_consecutivi, m_decina})
        connect(s, &QSpinBox::valueChanged, this, [this] {
            if (!m_inAggiornamento)
                m_notaCondizione->hide();
        });

    // AggiornaTipo ends in AggiornaCosto, so the cost label and the result state are filled from
    // the start.
    AggiornaTipo();
    AggiornaEsporta();
}

// Only the filters present in condizione are written; absent ones keep what the fields already
// hold. The spin boxes still reach AggiornaCosto through valueChanged, but m_inAggiornamento stops
// their change from hiding the note that is set just after.
void FinestraSistemi::ImpostaCondizione(const Sistemi::Filtri &condizione, const QString &nota)
{
    // Writes a pair in the A-B form the fields take, so (150, 330) becomes "150-330".
    const auto intervallo = [](const std::pair<int, int> &i) { return QStringLiteral("%1-%2").arg(i.first).arg(i.second); };
    m_inAggiornamento = true;
    if (condizione.somma)
        m_somma->setText(intervallo(*condizione.somma));
    if (condizione.pari)
        m_pari->setText(intervallo(*condizione.pari));
    if (condizione.consecutivi)
        m_consecutivi->setValue(*condizione.consecutivi);
    if (condizione.decina)
        m_decina->setValue(*condizione.decina);
    m_inAggiornamento = false;
    m_notaCondizione->setText(nota);
    m_notaCondizione->setVisible(!nota.isEmpty());
    AggiornaCosto();
}

FinestraSistemi::~FinestraSistemi()
{
    // The running job is stopped first, because the completion callback passed to it in Sviluppa
    // captures this.
    m_lavoro->Ferma();
}

bool FinestraSistemi::InCorso() const
{
    return m_lavoro->InCorso();
}

void FinestraSistemi::Annulla()
{
    m_lavoro->Annulla();
}

// Both fields are parsed on every change. Unreadable text counts as empty, so the board clears
// rather than keep marks for text that no longer reads. A number in both fields shows as fixed,
// not as picked. Raising m_inAggiornamento keeps each setChecked from running TabelloneCambiato,
// which would rewrite the typed text from the board.
void FinestraSistemi::NumeriScritti()
{
    if (m_inAggiornamento)
        return;
    // Any earlier status message goes as soon as the numbers change.
    Stato(QString());
    // The board follows what is typed, as far as it reads as numbers: the
    // fixed ones in their colour, the others picked.
    const auto letti = Sistemi::LeggiNumeri(QString(), m_numeri->text());
    const QList<qint32> numeri = letti ? *letti : QList<qint32>();
    const auto lettiFissi = Sistemi::LeggiNumeri(QString(), m_fissi->text());
    const QList<qint32> fissi = lettiFissi ? *lettiFissi : QList<qint32>();
    m_inAggiornamento = true;
    for (int n = 1; n <= 90; ++n) {
        QToolButton *b = m_tabellone.at(n - 1);
        const bool fisso = fissi.contains(n);
        b->setChecked(numeri.contains(n) && !fisso);
        // A button is repolished only when its property changes, so typing does not restyle all 90
        // buttons.
        if (b->property("fisso").toBool() != fisso) {
            b->setProperty("fisso", fisso);
            b->style()->unpolish(b);
            b->style()->polish(b);
        }
    }
    m_inAggiornamento = false;
    AggiornaCosto();
}

// The board is turned back into text in ascending order, so the typed order and any unreadable
// part of the text are replaced.
void FinestraSistemi::TabelloneCambiato()
{
    if (m_inAggiornamento)
        return;
    Stato(QString());
    QList<qint32> numeri;
    for (int n = 1; n <= 90; ++n)
        if (m_tabellone.at(n - 1)->isChecked())
            numeri.append(n);
    m_inAggiornamento = true;
    m_numeri->setText(UnisciNumeri(numeri, QStringLiteral(" ")));
    m_inAggiornamento = false;
    // A fixed number clicked is a number again.
    const auto lettiFissi = Sistemi::LeggiNumeri(QString(), m_fissi->text());
    if (lettiFissi) {
        QList<qint32> restano = *lettiFissi;
        restano.removeIf([&](qint32 n) { return numeri.contains(n); });
        // Writing m_fissi runs NumeriScritti, which redraws the board and calls AggiornaCosto
        // itself, hence the early return. With fixed "5 9" and a click on 9, the remaining list is
        // [5] and 9 is repainted as picked.
        if (restano != *lettiFissi) {
            m_fissi->setText(UnisciNumeri(restano, QStringLiteral(" ")));
            return;
        }
    }
    AggiornaCosto();
}

// Toggles n among the fixed numbers. A number made fixed leaves the picked ones, while one that is
// unfixed is dropped from both. m_numeri is written first, under the guard, so the single
// NumeriScritti run by writing m_fissi reads both new texts. A field that does not read as numbers
// is taken as empty and written back empty.
void FinestraSistemi::CambiaFisso(qint32 n)
{
    if (n < 1 || n > 90)
        return;
    const auto lettiFissi = Sistemi::LeggiNumeri(QString(), m_fissi->text());
    QList<qint32> fissi = lettiFissi ? *lettiFissi : QList<qint32>();
    const auto letti = Sistemi::LeggiNumeri(QString(), m_numeri->text());
    QList<qint32> numeri = letti ? *letti : QList<qint32>();
    if (fissi.contains(n)) {
        fissi.removeAll(n);
    } else {
        fissi.append(n);
        numeri.removeAll(n);
    }
    m_inAggiornamento = true;
    m_numeri->setText(UnisciNumeri(numeri, QStringLiteral(" ")));
    m_inAggiornamento = false;
    m_fissi->setText(UnisciNumeri(fissi, QStringLiteral(" ")));
}

// The explicit call redraws the board even when m_fissi was already empty, because clearing an
// empty line edit emits no textChanged.
void FinestraSistemi::Svuota()
{
    m_inAggiornamento = true;
    m_numeri->clear();
    m_inAggiornamento = false;
    m_fissi->clear();
    NumeriScritti();
}

void FinestraSistemi::AggiornaTipo()
{
    // Index 1 is "Ridotto", and the guarantee applies only to a reduced system.
    const bool ridotto = m_tipo->currentIndex() == 1;
    m_garantiti->setEnabled(ridotto);
    m_su->setEnabled(ridotto);
    AggiornaCosto();
}

// The fields are read in a fixed order and the first failure's message is returned, ending with
// ControllaParametri for the checks across fields. The SuperStar numbers are read only when their
// box is ticked; otherwise their text is ignored, even if malformed.
Esito<Sistemi::Parametri> FinestraSistemi::Parametri() const
{
    if (!m_prezzi)
        return Fallimento{m_prezzi.Messaggio()};
    Sistemi::Parametri p;
    p.prezzi = *m_prezzi;
    const auto numeri = Sistemi::LeggiNumeri(QStringLiteral("Numeri"), m_numeri->text());
    if (!numeri)
        return Fallimento{numeri.Messaggio()};
    p.numeri = *numeri;
    const auto fissi = Sistemi::LeggiNumeri(QStringLiteral("Numeri fissi"), m_fissi->text());
    if (!fissi)
        return Fallimento{fissi.Messaggio()};
    p.fissi = *fissi;
    if (m_tipo->currentIndex() == 1) {
        p.tipo = Sistemi::Tipo::Ridotto;
        p.garantiti = m_garantiti->value();
        p.su = m_su->value();
    }
    // Each pair writes through a pointer into p.filtri, and an empty field leaves that filter as
    // an empty optional.
    for (const auto &[campo, nome, destinazione] :
         {std::tuple(m_somma, QStringLiteral("Somma dei sei"), &p.filtri.somma),
          std::tuple(m_pari, QStringLiteral("Numeri pari"), &p.filtri.pari)}) {
        const auto intervallo = IntervalloFacoltativo(nome, campo->text());
        if (!intervallo)
            return Fallimento{intervallo.Messaggio()};
        *destinazione = *intervallo;
    }
    if (m_consecutivi->value() > 0)
        p.filtri.consecutivi = m_consecutivi->value();
    if (m_decina->value() > 0)
        p.filtri.decina = m_decina->value();
    p.superstar = m_superstar->isChecked();
    if (p.superstar) {
        const auto scelti = Sistemi::LeggiNumeri(QStringLiteral("SuperStar"), m_numeriSuperstar->text());
        if (!scelti)
            return Fallimento{scelti.Messaggio()};
        p.numeriSuperstar = *scelti;
    }
    // Adding 0.5 before truncation rounds to the nearest millisecond, so 12.3 s, held as a double
    // slightly off 12300, still gives 12300.
    p.tempoMs = std::max<qint64>(1, qint64(m_tempo->value() * 1000.0 + 0.5));
    const auto variante = Sistemi::LeggiVariante(QStringLiteral("Variante"), m_variante->text());
    if (!variante)
        return Fallimento{variante.Messaggio()};
    p.variante = *variante;
    if (const Esito<void> controllati = Sistemi::ControllaParametri(p); !controllati)
        return Fallimento{controllati.Messaggio()};
    return p;
}

// AggiornaRisultato runs before the parameters are read, so any change marks an existing system as
// stale even when the fields do not parse. A reduced system shows a range from ColonneMinime up to
// the integral count. An integral one shows its count, noting that the conditions apply after it.
void FinestraSistemi::AggiornaCosto()
{
    m_numeriSuperstar->setEnabled(m_superstar->isChecked());
    AggiornaRisultato();
    const auto letti = Parametri();
    if (!letti) {
        m_costo->setText(letti.Messaggio());
        return;
    }
    const Sistemi::Parametri &p = *letti;
    if (p.tipo == Sistemi::Tipo::Ridotto) {
        const qint64 integrale = Sistemi::ColonneIntegrale(p);
        const qint64 minime = Sistemi::ColonneMinime(p);
        m_costo->setText(QStringLiteral("Sistema ridotto: da %1 a %2 colonne (l'integrale), da %3 a %4; %5 a "
                                        "colonna.")
                             .arg(Sistemi::NumeroItaliano(minime), Sistemi::NumeroItaliano(integrale),
                                  Sistemi::Euro(Sistemi::CostoCentesimi(minime, p)),
                                  Sistemi::Euro(Sistemi::CostoCentesimi(integrale, p)),
                                  Sistemi::Euro(Sistemi::CostoCentesimi(1, p))));
        return;
    }
    const qint64 colonne = Sistemi::ColonneIntegrale(p);
    QString testo = QStringLiteral("%1 colonne, %2")
                        .arg(Sistemi::NumeroItaliano(colonne), Sistemi::Euro(Sistemi::CostoCentesimi(colonne, p)));
    if (!p.filtri.Vuoti())
        testo += QStringLiteral(" prima delle condizioni");
    testo += u'.';
    m_costo->setText(testo);
}

// A result is valid when a system exists, no job runs, the fields parse and StessoSistema matches
// them to the system's own parameters. The stale warning shows only when a finished system fails
// that test. RisultatoCambiato fires only when validity changes: editing a number after Sviluppa
// emits false, and typing it back emits true.
void FinestraSistemi::AggiornaRisultato()
{
    bool valido = false;
    if (m_sistema && !InCorso()) {
        const auto letti = Parametri();
        valido = letti && Sistemi::StessoSistema(*letti, m_sistema->parametri);
    }
    m_nonAggiornato->setVisible(m_sistema && !InCorso() && !valido);
    const bool colonne = valido && !m_sistema->colonne.isEmpty();
    m_salva->setEnabled(colonne);
    m_verifica->setEnabled(colonne);
    m_stampa->setEnabled(colonne);
    const bool cambiato = valido != m_risultatoValido;
    m_risultatoValido = valido;
    AggiornaEsporta();
    if (cambiato)
        emit RisultatoCambiato(valido);
}

void FinestraSistemi::Sviluppa()
{
    if (InCorso())
        return;
    const auto letti = Parametri();
    if (!letti) {
        dialoghi()->Messaggio(letti.Messaggio());
        return;
    }
    const Sistemi::Parametri p = *letti;
    // Asked first above a thousand columns, as many as the kind can have at least.
    const qint64 colonne = Sistemi::ColonneMinime(p);
    // The same ColonneMinime count is worded as exact for an integral system and as a minimum for
    // a reduced one.
    if (colonne > Sistemi::SogliaDomanda) {
        const QString domanda =
            p.tipo == Sistemi::Tipo::Integrale
                ? QStringLiteral("Il sistema integrale ha %1 colonne e costa %2. Svilupparlo?")
                : QStringLiteral("Il sistema ridotto avrà almeno %1 colonne e costerà almeno %2. Svilupparlo?");
        if (!dialoghi()->Conferma(
                domanda.arg(Sistemi::NumeroItaliano(colonne), Sistemi::Euro(Sistemi::CostoCentesimi(colonne, p)))))
            return;
    }
    // The result buttons are disabled at once, before the job starts, so the previous system
    // cannot be saved, checked or printed while a new one is built.
    m_salva->setEnabled(false);
    m_verifica->setEnabled(false);
    m_stampa->setEnabled(false);
    // The job function captures p and the probability hook by value, so it reads no widget of the
    // window while it runs.
    m_lavoro->Avvia(
        [p, allInizio = m_allInizioProbabilita](const ControlloLavoro &c) {
            Sistemi::Controllo controllo;
            controllo.annulla = c.SegnaleAnnulla();
            // Progress names the best column count found so far once there is one (migliore above
            // 0); otherwise it shows only the fraction.
            controllo.progresso = [&c](const Sistemi::Avanzamento &a) {
                if (a.migliore > 0)
                    c.Avanza(a.frazione,
                             QStringLiteral("Migliore finora: %1 colonne").arg(Sistemi::NumeroItaliano(a.migliore)));
                else
                    c.Avanza(a.frazione);
            };
            // When building reaches the odds, the bar is set full with its own label and the
            // m_allInizioProbabilita hook, if set, is called.
            controllo.probabilita = [&c, &allInizio] {
                c.Avanza(1.0, QStringLiteral("Calcolo delle probabilità"));
                if (allInizio)
                    allInizio();
            };
            return Sistemi::CostruisciSistema(p, controllo);
        },
        [this](Esito<Sistemi::Sistema> esito) { Concludi(std::move(esito)); });
    m_lavoro->Barra()->setFormat(QStringLiteral("Sviluppo in corso"));
    AggiornaRisultato();
}

void FinestraSistemi::Concludi(Esito<Sistemi::Sistema> esito)
{
    // On failure the bar is reset and the previous m_sistema is kept, and AggiornaRisultato then
    // decides whether it still matches the fields. Terminata is emitted on both paths.
    if (!esito) {
        m_lavoro->Barra()->setValue(0);
        const QString messaggio = esito.Messaggio();
        // Cancelled before any complete system: the previous one stays.
        if (!messaggio.isEmpty())
            dialoghi()->Messaggio(messaggio);
        AggiornaRisultato();
        emit Terminata();
        return;
    }
    // On success the previous system is replaced, and Mostra redraws the summary and tables before
    // refreshing the result state.
    m_sistema = std::move(esito).Valore();
    m_lavoro->Barra()->setValue(m_lavoro->Barra()->maximum());
    QString barra = QStringLiteral("%1 colonne").arg(Sistemi::NumeroItaliano(m_sistema->colonne.size()));
    // The bar mentions missing odds only when their calculation was cancelled or ran out of time,
    // as in "120 colonne, senza probabilità".
    if (!m_sistema->probabilita.calcolate && (m_sistema->probabilitaAnnullate || m_sistema->probabilitaScadute))
        barra += QStringLiteral(", senza probabilità");
    m_lavoro->Barra()->setFormat(barra);
    Mostra();
    emit Terminata();
}

void FinestraSistemi::Mostra()
{
    // The summary drops the odds sentence because m_frase shows it under the odds table. Without
    // odds, m_frase carries TestoSenzaProbabilita instead and the note is hidden.
    const Sistemi::Sistema &s = *m_sistema;
    QStringList righe = Sistemi::Riepilogo(s);
    // The sentence on the odds stands under their table, not twice.
    righe.removeAll(Sistemi::FraseProbabilita());
    m_riepilogo->setText(righe.join(u'\n'));
    m_modelloColonne->Imposta(Sistemi::TabellaColonne(s));
    m_modelloProbabilita->Imposta(Sistemi::TabellaProbabilita(s));
    m_nota->setText(s.probabilita.calcolate ? Sistemi::NotaProbabilita() : QString());
    m_nota->setVisible(s.probabilita.calcolate);
    m_frase->setText(s.probabilita.calcolate ? Sistemi::FraseProbabilita() : Sistemi::TestoSenzaProbabilita(s));
    AggiornaRisultato();
}

void FinestraSistemi::ImpostaBiglietti(GestoreBiglietti *biglietti)
{
    // Every connection from the previous manager to this window is removed. A null manager is
    // allowed and only leaves the generic tooltip.
    if (m_biglietti)
        disconnect(m_biglietti, nullptr, this, nullptr);
    m_biglietti = biglietti;
    if (m_biglietti)
        connect(m_biglietti, &GestoreBiglietti::BigliettiCambiati, this, &FinestraSistemi::BigliettiCambiati);
    BigliettiCambiati();
}

// With 12 lines already in the book, the tooltip reads "numerate da 13".
void FinestraSistemi::BigliettiCambiati()
{
    // The number the first column would take, as the book stands now.
    m_salva->setToolTip(m_biglietti ? QStringLiteral("Aggiunge le colonne al file dei biglietti, numerate da %1")
                                          .arg(m_biglietti->Righe().size() + 1)
                                    : QStringLiteral("Aggiunge le colonne al file dei biglietti"));
}

void FinestraSistemi::SalvaNeiBiglietti()
{
    // m_risultatoValido is true only while m_sistema holds a system, so it is tested before
    // m_sistema is dereferenced.
    if (!m_risultatoValido || m_sistema->colonne.isEmpty() || !m_biglietti)
        return;
    // AccodaNumerate supplies the number of the first new line. An Errore thrown while writing is
    // shown in an error box instead of the count.
    try {
        // One write for every line, numbered on from the lines already there.
        m_biglietti->AccodaNumerate([this](qint32 primo) { return Sistemi::RigheBiglietti(*m_sistema, primo); });
        dialoghi()->Messaggio(QStringLiteral("%1 colonne aggiunte ai biglietti.")
                                  .arg(Sistemi::NumeroItaliano(m_sistema->colonne.size())));
    } catch (const Errore &e) {
        dialoghi()->Errore(e.messaggio());
    }
}

void FinestraSistemi::Stampa()
{
    if (InCorso() || !m_risultatoValido || m_sistema->colonne.isEmpty())
        return;
    // Today's date goes on the printout, and the print callback captures its own copy of the
    // document.
    const DocumentoStampa documento = DocumentoSistema(*m_sistema, QDate::currentDate());
    dialoghi()->Stampa(documento.titolo, [documento](QPrinter &stampante) { StampaDocumento(stampante, documento); });
}

QByteArray FinestraSistemi::CsvDaEsportare() const
{
    // There is nothing to export unless the result matches the fields.
    return m_risultatoValido ? Esporta::Csv(Sistemi::TabellaColonne(*m_sistema)) : QByteArray();
}

QByteArray FinestraSistemi::TestoDaEsportare() const
{
    return m_risultatoValido ? Sistemi::Testo(*m_sistema).toUtf8() : QByteArray();
}

QString FinestraSistemi::FiltriEsportazione() const
{
    return QStringLiteral("File CSV (*.csv);;File di testo (*.txt)");
}

bool FinestraSistemi::EsportaIn(const QString &percorso)
{
    // Only a name ending in .txt, in any letter case, gets the plain text; every other name goes
    // to the base class. A failed write shows its message and returns false.
    if (!percorso.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return FinestraStrumento::EsportaIn(percorso);
    if (const Esito<void> scritto = Esporta::ScriviFile(percorso, TestoDaEsportare()); !scritto) {
        dialoghi()->Messaggio(scritto.Messaggio());
        return false;
    }
    return true;
}

void FinestraSistemi::UsaNumeriSelezionati()
{
    // The analysis windows, like this one, are windows of the main window.
    const FinestraRitardi *ritardi = nullptr;
    const FinestraStoriaNumero *storia = nullptr;
    if (const QWidget *principale = parentWidget()) {
        // Only direct children of the parent are searched, and if several of a kind are visible,
        // the last one found is used.
        for (const FinestraRitardi *f : principale->findChildren<FinestraRitardi *>(Qt::FindDirectChildrenOnly))
            if (f->isVisible())
                ritardi = f;
        for (const FinestraStoriaNumero *f :
             principale->findChildren<FinestraStoriaNumero *>(Qt::FindDirectChildrenOnly))
            if (f->isVisible())
                storia = f;
    }
    const QList<qint32> selezionati = ritardi ? ritardi->NumeriSelezionati() : QList<qint32>();
    // Selected rows in "Ritardi e frequenze" come first, then the number of "Storia di un numero".
    // With both windows open but no row selected, the history's number is used.
    if (!selezionati.isEmpty())
        AggiungiAlTabellone(selezionati, QStringLiteral("\"Ritardi e frequenze\""));
    else if (storia)
        AggiungiAlTabellone({storia->Numero()}, QStringLiteral("\"Storia di un numero\""));
    else if (ritardi)
        Stato(QStringLiteral("Nessuna riga selezionata in \"Ritardi e frequenze\": selezionare i numeri "
                                        "da usare (Ctrl+clic per più righe)."));
    else
        Stato(QStringLiteral("Nessun numero da usare: aprire \"Ritardi e frequenze\" e selezionarvi delle "
                                        "righe, oppure \"Storia di un numero\", dal menu Analisi."));
}

void FinestraSistemi::AggiungiAlTabellone(const QList<qint32> &numeri, const QString &fonte)
{
    QList<qint32> aggiunti;
    // Raised so that each setChecked does not run TabelloneCambiato; it runs once, below, after
    // all the numbers are on the board.
    m_inAggiornamento = true;
    // Numbers outside 1-90, already on the board or repeated are skipped: [5, 5, 95, 12] with 12
    // already picked adds only 5.
    for (const qint32 n : numeri) {
        if (n < 1 || n > 90 || m_tabellone.at(n - 1)->isChecked() || aggiunti.contains(n))
            continue;
        m_tabellone.at(n - 1)->setChecked(true);
        aggiunti.append(n);
    }
    m_inAggiornamento = false;
    if (aggiunti.isEmpty()) {
        // When nothing was new, the typed text is left alone and only the status line speaks.
        Stato(QStringLiteral("I numeri di %1 sono già sul tabellone.").arg(fonte));
        return;
    }
    // The numbers already typed but not on the board (a mistake, a number
    // out of range) are replaced by the board's, as a click would.
    TabelloneCambiato();
    Stato(QStringLiteral("Aggiunti al tabellone da %1: %2.")
                         .arg(fonte, UnisciNumeri(aggiunti, QStringLiteral(" "))));
}

void FinestraSistemi::Stato(const QString &testo)
{
    // No blank line in the column while there is nothing to say.
    m_stato->setText(testo);
    m_stato->setVisible(!testo.isEmpty());
}

void FinestraSistemi::Verifica()
{
    if (InCorso() || !m_risultatoValido || m_sistema->colonne.isEmpty())
        return;
    // The lines are numbered from 1 here, not from the end of the ticket book as when saving.
    emit VerificaRichiesta(Sistemi::RigheBiglietti(*m_sistema, 1));
}

bool FinestraSistemi::EsportaPossibile() const
{
    // Matches the state of the result buttons: no job running and a valid system with at least one
    // column.
    return !InCorso() && m_risultatoValido && !m_sistema->colonne.isEmpty();
}

void FinestraSistemi::closeEvent(QCloseEvent *evento)
{
    // A job that is still running is stopped, and the result state is refreshed only when Ferma
    // returns true.
    if (m_lavoro->Ferma())
        AggiornaRisultato();
    FinestraStrumento::closeEvent(evento);
}
