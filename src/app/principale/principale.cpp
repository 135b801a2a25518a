// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/principale/principale.h"
#include "app/guida/finestraguida.h"
#include "core/tabella.h"
#include "app/gestorebiglietti.h"
#include "app/gestorestorico.h"

#include "ai/clientechat.h"
#include "app/dialoghi/dialoghi.h"
#include "app/contrasto.h"
#include "app/principale/grigliastorico.h"
#include "app/principale/listbox.h"
#include "app/principale/memorighe.h"
#include "app/strumenti/geometriafinestra.h"
#include "app/strumenti/passiimporta.h"
#include "core/errori.h"
#include "generation/simulatore.h"
#include "app/modelli/modellostorico.h"
#include "history/nuovaestrazione.h"

#include <QApplication>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProxyStyle>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Every font in the window is built here at a size in pixels, the unit the design was measured in,
// not in points, so sizes match the drawn layout.
QFont Carattere(int pixel, bool grassetto = false)
{
    QFont font;
    // Segoe UI where the system has it, else a sans serif of close width.
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Selawik"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("DejaVu Sans")});
    // A size set in pixels makes QFont::pixelSize() return it later; AdattaDidascalia decrements
    // that value and needs it to be positive.
    font.setPixelSize(pixel);
    font.setBold(grassetto);
    return font;
}

// Tabs with the narrow side margins of the desktop the window was drawn for,
// so that all six captions fit side by side.
class SchedeStrette final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    // Only the horizontal padding inside each tab caption changes, to 10 pixels; every other
    // metric goes to the style this proxy was built from.
    int pixelMetric(PixelMetric metrica, const QStyleOption *opzione,
                    const QWidget *widget) const override
    {
        if (metrica == PM_TabBarTabHSpace)
            return 10;
        return QProxyStyle::pixelMetric(metrica, opzione, widget);
    }
};

// The extra arguments go before the parent in T's constructor, so T must accept them followed by a
// QWidget parent: Crea<QLineEdit>(p, "EditNumeroGiocate", ..., QStringLiteral("3")) calls
// QLineEdit("3", p), and Crea<QChartView>(..., grafico) calls QChartView(grafico, p). The object
// name set here is the key that the help table in CreaControlli looks controls up by.
template<class T, class... Argomenti>
T *Crea(QWidget *pagina, const char *nome, int x, int y, int larghezza, int altezza,
        Argomenti &&...argomenti)
{
    auto *controllo = new T(std::forward<Argomenti>(argomenti)..., pagina);
    controllo->setObjectName(QLatin1String(nome));
    // Geometry is absolute, in the page's pixels; no layout manager moves the control afterwards.
    controllo->setGeometry(x, y, larghezza, altezza);
    return controllo;
}

// Where the face the window was drawn for is missing, a fallback may be
// wider: a caption that would touch its button's edges takes the narrow
// face of its family, then a smaller size, until it fits.
void AdattaDidascalia(QPushButton *pulsante)
{
    // The usable width is the button width minus, on each side, the style's button margin, its
    // frame width and 2 more pixels. For example, with a margin of 6 and a frame of 2, a 75-pixel
    // button leaves 75 - 2 * 10 = 55 pixels for the text.
    const int margine = pulsante->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, pulsante)
                        + pulsante->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pulsante) + 2;
    const int spazio = pulsante->width() - 2 * margine;
    const auto entra = [&](const QFont &font) {
        return QFontMetrics(font).horizontalAdvance(pulsante->text()) <= spazio;
    };
    QFont font = pulsante->font();
    // An empty caption, such as ButtonAggiorna's, whose text sits in a child label, or one that
    // already fits keeps the button's font untouched.
    if (pulsante->text().isEmpty() || entra(font))
        return;
    // A font sized in points reports -1 from pixelSize(), so the size actually in use is copied in
    // as pixels first; without it the loop below would have nothing to count down from.
    font.setPixelSize(QFontInfo(font).pixelSize());
    // Segoe UI and Selawik stay first, so where either is installed the face stays the same and
    // only the size shrinks.
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Selawik"), QStringLiteral("Nimbus Sans Narrow"),
                      QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed")});
    // Shrinking stops at 8 pixels even when the caption still overflows, so a very long caption
    // can stay wider than its button.
    while (!entra(font) && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    pulsante->setFont(font);
}

QPushButton *Pulsante(QWidget *pagina, const char *nome, int x, int y, int larghezza,
                      int altezza, const QString &testo, bool mano = false)
{
    auto *pulsante = Crea<QPushButton>(pagina, nome, x, y, larghezza, altezza, testo);
    // The pages of tabs 3 and 4 carry a pointing hand, which children inherit, so a button without
    // the hand must set the arrow explicitly.
    pulsante->setCursor(mano ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Turns off the auto-default behaviour so that none of these buttons becomes a default button
    // for the Enter key.
    pulsante->setAutoDefault(false);
    return pulsante;
}

QLabel *Etichetta(QWidget *pagina, const char *nome, int x, int y, int larghezza, int altezza,
                  const QString &testo, bool aCapo = false)
{
    auto *etichetta = Crea<QLabel>(pagina, nome, x, y, larghezza, altezza, testo);
    // A wrapping label keeps its designed box; only one-line labels are widened below.
    etichetta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    etichetta->setWordWrap(aCapo);
    if (aCapo)
        return etichetta;
    // A one-line caption grows to its text where the font is wider than the
    // one the window was drawn with, instead of being cut.
    etichetta->resize(std::max(larghezza, etichetta->sizeHint().width()), altezza);
    return etichetta;
}

// Base colours edits and lists, Window colours other widgets, so both get the background. The
// palette is read from the control first, so its other roles keep their values.
void Colori(QWidget *controllo, const QColor &sfondo, const QColor &testo)
{
    QPalette palette = controllo->palette();
    palette.setColor(QPalette::Base, sfondo);
    palette.setColor(QPalette::Window, sfondo);
    palette.setColor(QPalette::Text, testo);
    controllo->setPalette(palette);
}

TListBox *Lista(QWidget *pagina, const char *nome, int x, int y, int larghezza, int altezza,
                int altezzaRiga)
{
    // The row height travels through Crea as TListBox's constructor argument before the parent.
    auto *lista = Crea<TListBox>(pagina, nome, x, y, larghezza, altezza, altezzaRiga);
    // Set explicitly so a list on tab 3 does not inherit the page's pointing hand.
    lista->setCursor(Qt::ArrowCursor);
    return lista;
}

QPlainTextEdit *Memo(QWidget *pagina, const char *nome, int x, int y, int larghezza,
                     int altezza, bool barraVerticale)
{
    auto *memo = Crea<QPlainTextEdit>(pagina, nome, x, y, larghezza, altezza);
    // The vertical bar is either always shown or never shown, never only as needed, so the text
    // width stays fixed whatever the line count.
    memo->setVerticalScrollBarPolicy(barraVerticale ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
    // No horizontal bar is needed, because lines wrap at the widget's width.
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setCursor(Qt::ArrowCursor);
    return memo;
}

// A tab's page: its controls keep the places they were drawn at, inside a
// scroll area, so that a window smaller than the design still reaches them.
QWidget *NuovaScheda(QTabWidget *schede, const QString &nome)
{
    // The scroll area itself is the tab page; the controls are built on its inner widget, which
    // Interno returns.
    auto *scorrimento = new QScrollArea(schede);
    scorrimento->setObjectName(nome);
    scorrimento->setFrameShape(QFrame::NoFrame);
    // A resizable inner widget stretches to fill the page, and the minimum size set by FissaMinimo
    // stops it shrinking below its controls, which is when the scroll bars appear.
    scorrimento->setWidgetResizable(true);
    auto *interno = new QWidget(scorrimento);
    interno->setObjectName(nome + QStringLiteral("Interno"));
    scorrimento->setWidget(interno);
    return scorrimento;
}

QWidget *Interno(QWidget *scheda)
{
    // The cast holds only for pages made by NuovaScheda, whose page widget is a QScrollArea.
    return static_cast<QScrollArea *>(scheda)->widget();
}

// The page scrolls once the window is smaller than what its controls cover.
void FissaMinimo(QWidget *interno)
{
    // A default QRect is null, and uniting it with a geometry yields that geometry, so the first
    // control starts the union; a page with no controls gets a minimum of 0 by 0.
    QRect coperto;
    for (const QWidget *controllo : interno->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        coperto |= controllo->geometry();
    // QRect::right() is x + width - 1, hence the + 1. For MemoLog at (1, 484) sized 776 by 77,
    // right is 776 and bottom 560, so that page's minimum is at least 777 by 561.
    interno->setMinimumSize(coperto.right() + 1, coperto.bottom() + 1);
}

const QColor Nero(0x00, 0x00, 0x00);
const QColor Lime(0x00, 0xFF, 0x00);
const QColor Argento(0xC0, 0xC0, 0xC0);

// Entries are split where a line of the box ends, not where a sentence does, so some end with a
// space and the next carries on the sentence; empty strings make empty lines.
const char *const TestoPresentazione[] = {
    "Non posso fornire previsioni di gioco o consigli su quali numeri giocare. I risultati delle "
    "estrazioni sono puramente casuali e non esiste un metodo ",
    "scientifico per prevederli.",
    "",
    "Tuttavia, posso offrirti alcune informazioni generali che potrebbero esserti utili:",
    "",
    "Probabilità: Ogni numero ha la stessa probabilità di essere estratto. Non ci sono numeri "
    "\"più fortunati\" o \"più frequenti\" nel lungo periodo.",
    "Sistemi di gioco: Esistono diversi sistemi di gioco, ma nessuno di essi garantisce la "
    "vincita. Si tratta di strategie che variano la combinazione dei ",
    "numeri giocati, ma non influenzano la probabilità di estrazione.",
    "Gioco responsabile: È importante giocare in modo responsabile, stabilendo un budget e non "
    "superandolo. Il gioco d'azzardo può creare ",
    "dipendenza, quindi è fondamentale mantenere un atteggiamento consapevole.",
    "Se sei interessato a statistiche e dati sulle estrazioni precedenti, puoi consultare i siti "
    "web ufficiali dei giochi a premi o riviste specializzate.",
    "",
    "Ricorda che il gioco deve essere un divertimento, non un investimento.",
};

// Shown in Memo1 on the last tab, one entry per line.
const char *const TestoMemo1[] = {
    "Strategia combinata con preferenza per il fattore irrazionale",
    "40% → Strategia irrazionale (pseudo-casuale con formula)",
    "20% → Numeri più frequenti",
    "15% → Numeri ritardatari",
    "15% → Numeri per posizione",
    "10% → Pari/Dispari bilanciato",
};

// Accepts any range of C strings. Each entry is decoded as UTF-8, which the accented letters and
// arrows in the texts need, and entries are joined with a line feed and no trailing one.
QString Righe(const auto &righe)
{
    QStringList testo;
    for (const char *riga : righe)
        testo.append(QString::fromUtf8(riga));
    return testo.join(u'\n');
}

} // namespace

// The settings are read once, here in the initializer list, and later handlers read them from
// m_impostazioni.
T_PRINCIPALE::T_PRINCIPALE(Dialoghi *dialoghi, QWidget *parent, bool storicoVuotoDetto)
    : QMainWindow(parent), m_impostazioni(LeggiImpostazioni()), m_storicoVuotoDetto(storicoVuotoDetto)
{
    // Dialogs passed in are not owned; without them the window makes its own, kept in
    // m_dialoghiPropri. Either way m_dialoghi is set before anything below can call Esegui, which
    // reports errors through it.
    if (dialoghi) {
        m_dialoghi = dialoghi;
    } else {
        m_dialoghiPropri = std::make_unique<DialoghiQt>(this);
        m_dialoghi = m_dialoghiPropri.get();
    }
    m_passiImportaPropri = std::make_unique<PassiImportaQt>(this);
    m_passiImporta = m_passiImportaPropri.get();
    setObjectName(QStringLiteral("_PRINCIPALE"));
    // The three managers are children of the window, and they must exist before CollegaGestori
    // connects their signals.
    m_storico = new GestoreStorico(this);
    m_storico->setObjectName(QStringLiteral("Storico"));
    m_biglietti = new GestoreBiglietti(this);
    m_biglietti->setObjectName(QStringLiteral("Biglietti"));
    m_clienteChat = new ClienteChat(this);
    // Controls come before connections, because CollegaGestori connects the buttons, lists and tab
    // widget created here.
    CreaControlli();
    CollegaGestori();
    // Loading runs only after every connection is made, inside Esegui, so an error while loading
    // opens an error dialog instead of leaving the constructor with an exception.
    Esegui([this] { FormCreate(); });
    // The flag passed in is seen as given only while FormCreate runs inside the constructor; from
    // here on it is false.
    m_storicoVuotoDetto = false;
}

T_PRINCIPALE::~T_PRINCIPALE()
{
    // Runs while the controls still exist, before the QMainWindow destructor deletes the remaining
    // children.
    FormDestroy();
}

void T_PRINCIPALE::FormDestroy()
{
    FermaAggiorna();
    // A question still out is called off, and its thread ends, before the controls go.
    delete m_clienteChat;
    // Deleting a QObject child takes it off its parent's child list, so the later cleanup of
    // children does not delete it a second time; the null marks that it is gone.
    m_clienteChat = nullptr;
}

const TEstrazioni &T_PRINCIPALE::Estrazioni() const
{
    // A reference into the history manager; it stays valid only as long as m_storico does.
    return m_storico->Estrazioni();
}

const TEstrazioni &T_PRINCIPALE::EstrazioniCaricate() const
{
    // Reads the same collection of draws from the history manager as Estrazioni.
    return m_storico->Estrazioni();
}

const TabelleGeneratore &T_PRINCIPALE::Tabelle() const
{
    return m_storico->Tabelle();
}

void T_PRINCIPALE::Esegui(const std::function<void()> &gestore)
{
    // Only Errore and std::exception are caught; Errore's own message comes first, and any other
    // exception type leaves through the caller.
    try {
        gestore();
    } catch (const Errore &errore) {
        m_dialoghi->Errore(errore.messaggio());
    } catch (const std::exception &errore) {
        // what() is read as text in the local 8-bit encoding.
        m_dialoghi->Errore(QString::fromLocal8Bit(errore.what()));
    }
}

void T_PRINCIPALE::CreaControlli()
{
    setWindowTitle(QStringLiteral("PROTOTIPO PROGETTO DEMO DIDATTICO - a cura del gruppo Gransorte"));
    setFont(Carattere(12));
    // The window's designed size; controls are placed in absolute pixels relative to it.
    resize(828, 629);

    auto *centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("Centro"));
    auto *layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(centro);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(37);
    // Without auto-fill the panel would not paint its palette's Window colour, and the yellow
    // would not show.
    Panel1->setAutoFillBackground(true);
    QPalette giallo = Panel1->palette();
    giallo.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x00));
    Panel1->setPalette(giallo);
    layout->addWidget(Panel1);

    PageControl1 = new QTabWidget(centro);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Six captions side by side, as on the desktop the window was drawn for.
    auto *stileSchede = new SchedeStrette(PageControl1->style()->name());
    // The proxy builds a fresh style from the current style's name, and QWidget::setStyle does not
    // take ownership, so parenting it to the tab widget is what deletes it.
    stileSchede->setParent(PageControl1);
    PageControl1->tabBar()->setStyle(stileSchede);
    QFont stretto = Carattere(12);
    stretto.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Selawik"),
                         QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("Liberation Sans Narrow"),
                         QStringLiteral("DejaVu Sans Condensed")});
    // Uses the same narrow families as AdattaDidascalia, at the window's 12 pixels.
    PageControl1->tabBar()->setFont(stretto);
    // A caption is never cut: in a window narrower than the six, arrows
    // scroll the tabs instead.
    PageControl1->tabBar()->setElideMode(Qt::ElideNone);
    PageControl1->setUsesScrollButtons(true);
    // The tab widget takes the stretch, so only it grows with the window; the panel stays at 37
    // pixels.
    layout->addWidget(PageControl1, 1);
    setCentralWidget(centro);

    const char *nomiSchede[] = {"TabSheet1", "TabSheet2", "TabSheet3",
                                "TabSheet4", "TabSheet5", "TabSheet6"};
    const char *titoli[] = {"MI PRESENTO",
                            "GRANSORTE SEMPLIFICATO",
                            "LOTTO CON STORICO DAL 2015",
                            "AGGIORNA ESTRAZIONI",
                            "INTELLIGENZA ARTIFICIALE",
                            "GIOCATA IRRAZIONALE"};
    // The tab's index equals its position in these arrays, and the tooltips below and the
    // comparisons against TabSheet3 and TabSheet5 depend on that order.
    QWidget **schede[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5, &TabSheet6};
    for (int i = 0; i < 6; ++i) {
        *schede[i] = NuovaScheda(PageControl1, QLatin1String(nomiSchede[i]));
        PageControl1->addTab(*schede[i], QString::fromUtf8(titoli[i]));
    }
    // Children of these two pages inherit the hand unless they set their own cursor, which is why
    // Pulsante, Lista, Memo and several labels set the arrow.
    Interno(TabSheet3)->setCursor(Qt::PointingHandCursor);
    Interno(TabSheet4)->setCursor(Qt::PointingHandCursor);

    CreaScheda1();
    CreaScheda2();
    CreaScheda3();
    CreaScheda4();
    CreaScheda5();
    CreaScheda6();
    // Help on hover; the tabs' texts stay as they are.
    Guida::Suggerimenti(this, {
        {QStringLiteral("RichEdit1"), QStringLiteral("Chi ha scritto il programma e che cosa può e non può fare: si può scrivere qui, nulla viene salvato")},
        {QStringLiteral("Button1"), QStringLiteral("Svuota l'elenco e il file dei biglietti generati")},
        {QStringLiteral("Button2"), QStringLiteral("Stampa i biglietti dell'elenco sulla stampante predefinita, uno per pagina")},
        {QStringLiteral("btnGenera"), QStringLiteral("Estrae sei numeri diversi a caso da 1 a 90 e li aggiunge ai biglietti")},
        {QStringLiteral("lstEstrazioni"), QStringLiteral("I biglietti generati, come sono nel file dei biglietti")},
        {QStringLiteral("lstNumeri"), QStringLiteral("Resta vuoto")},
        {QStringLiteral("E1"), QStringLiteral("Il primo numero dell'ultima giocata generata")},
        {QStringLiteral("E2"), QStringLiteral("Il secondo numero dell'ultima giocata generata")},
        {QStringLiteral("E3"), QStringLiteral("Il terzo numero dell'ultima giocata generata")},
        {QStringLiteral("E4"), QStringLiteral("Il quarto numero dell'ultima giocata generata")},
        {QStringLiteral("E5"), QStringLiteral("Il quinto numero dell'ultima giocata generata")},
        {QStringLiteral("E6"), QStringLiteral("Il sesto numero dell'ultima giocata generata")},
        {QStringLiteral("SGEstrazioni"), QStringLiteral("Lo storico delle estrazioni: data, i sei numeri, Jolly, SuperStar e concorso")},
        {QStringLiteral("Button10"), QStringLiteral("Inverte l'ordine delle righe della griglia (la prima in fondo)")},
        {QStringLiteral("Button9"), QStringLiteral("Apre nel browser la pagina delle estrazioni dell'anno")},
        {QStringLiteral("Button11"), QStringLiteral("Apre il file dello storico con il foglio di calcolo del sistema")},
        {QStringLiteral("Button6"), QStringLiteral("Il numero uscito più spesso in ciascuna delle sei posizioni")},
        {QStringLiteral("ListBox4"), QStringLiteral("Il numero più frequente per posizione; un clic copia la riga sotto")},
        {QStringLiteral("Button3"), QStringLiteral("I numeri dal più estratto al meno estratto, con la frequenza")},
        {QStringLiteral("Button4"), QStringLiteral("I numeri dal meno estratto al più estratto, con la frequenza")},
        {QStringLiteral("Button5"), QStringLiteral("I numeri mai usciti tra i sei estratti (anche con Esc)")},
        {QStringLiteral("ListBox1"), QStringLiteral("Numeri più frequenti; un clic copia la riga sotto")},
        {QStringLiteral("ListBox2"), QStringLiteral("Numeri meno frequenti; un clic copia la riga sotto")},
        {QStringLiteral("ListBox3"), QStringLiteral("Numeri mai estratti; un clic copia la riga sotto")},
        {QStringLiteral("Button7"), QStringLiteral("La media dei sei numeri di ogni estrazione")},
        {QStringLiteral("Button8"), QStringLiteral("Le coppie di numeri uscite insieme più spesso")},
        {QStringLiteral("ButtonSimula"), QStringLiteral("Genera il numero di giocate indicato con la strategia scelta a destra, dalle ultime 30 estrazioni")},
        {QStringLiteral("EditNumeroGiocate"), QStringLiteral("Quante giocate genera \"Simula\"")},
        {QStringLiteral("ListBox5"), QStringLiteral("La media di ogni estrazione; un clic copia la riga sotto")},
        {QStringLiteral("ListBox6"), QStringLiteral("Gli ambi più frequenti; un clic copia la riga sotto")},
        {QStringLiteral("ListBox7"), QStringLiteral("Le giocate di \"Simula\"; un clic copia la riga sotto")},
        {QStringLiteral("ListBox8"), QStringLiteral("La strategia di \"Simula\": un clic la sceglie e ne mostra la descrizione")},
        {QStringLiteral("Edit1"), QStringLiteral("La riga cliccata in uno degli elenchi, da copiare")},
        {QStringLiteral("MemoLog"), QStringLiteral("Il registro: le righe lette dello storico, poi l'ultimo elenco calcolato")},
        {QStringLiteral("EditData"), QStringLiteral("La data della nuova estrazione, gg/mm/aaaa")},
        {QStringLiteral("Edit3"), QStringLiteral("Il primo dei sei numeri estratti, da 1 a 90")},
        {QStringLiteral("Edit4"), QStringLiteral("Il secondo numero estratto")},
        {QStringLiteral("Edit5"), QStringLiteral("Il terzo numero estratto")},
        {QStringLiteral("Edit6"), QStringLiteral("Il quarto numero estratto")},
        {QStringLiteral("Edit7"), QStringLiteral("Il quinto numero estratto")},
        {QStringLiteral("Edit8"), QStringLiteral("Il sesto numero estratto")},
        {QStringLiteral("Edit9"), QStringLiteral("Il numero Jolly, da 1 a 90")},
        {QStringLiteral("Edit10"), QStringLiteral("Il numero SuperStar, da 1 a 90")},
        {QStringLiteral("Edit11"), QStringLiteral("Il numero del concorso nell'anno")},
        {QStringLiteral("ButtonAggiorna"), QStringLiteral("Controlla i valori e, dopo la conferma, aggiunge l'estrazione al file dello storico")},
        {QStringLiteral("MemoRisposta"), QStringLiteral("La risposta del servizio AI")},
        {QStringLiteral("EditInput"), QStringLiteral("La domanda da inviare al servizio AI")},
        {QStringLiteral("ButtonAnnulla"), QStringLiteral("Interrompe la domanda in corso")},
        {QStringLiteral("Memo1"), QStringLiteral("Come la giocata irrazionale sceglie ciascun numero")},
        {QStringLiteral("MemoIrrazionale"), QStringLiteral("Il registro delle giocate irrazionali")},
        {QStringLiteral("BtnIrr"), QStringLiteral("Una giocata combinata, con il dettaglio di come è stato scelto ogni numero")},
        {QStringLiteral("Button12"), QStringLiteral("Una giocata combinata, disegnata come grafico a barre")},
        {QStringLiteral("Chart1"), QStringLiteral("I sei numeri dell'ultima giocata con grafico")},
    });
    // Assigned by index, so the order must follow the titoli array above.
    const char *suggerimentiSchede[] = {"Che cosa è il programma e che cosa non può fare",
                                        "Una giocata a caso e il file dei biglietti",
                                        "Lo storico, le statistiche e il simulatore di strategie",
                                        "Scrivere a mano una nuova estrazione nello storico",
                                        "Una domanda a un servizio AI",
                                        "La giocata combinata e il suo grafico"};
    for (int i = 0; i < 6; ++i)
        PageControl1->setTabToolTip(i, QString::fromUtf8(suggerimentiSchede[i]));
    PageControl1->setCurrentIndex(0);
    // Runs after every page is built, because the CreaScheda functions set the buttons' fonts and
    // a caption can only be measured in its final font.
    for (QPushButton *pulsante : findChildren<QPushButton *>())
        AdattaDidascalia(pulsante);
    // Runs last, once every label has grown to its text, so the union covers the final geometries.
    for (QWidget *scheda : {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5, TabSheet6})
        FissaMinimo(Interno(scheda));
    CreaMenu();
    TieniSulloSchermo(*this);
}

void T_PRINCIPALE::CreaScheda1()
{
    // Each line of TestoPresentazione was written to fill this 771-pixel width.
    RichEdit1 = Crea<QTextEdit>(Interno(TabSheet1), "RichEdit1", 6, 16, 771, 241);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setFont(Carattere(12));
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setPlainText(Righe(TestoPresentazione));
    // Each line of the text was written to fill one line of the box: with a
    // wider fallback face the letters close up a little so none wraps.
    const qreal spazio = RichEdit1->width() - 2 * RichEdit1->frameWidth()
                         - 2 * RichEdit1->document()->documentMargin() - 2;
    // Every line is measured in the box's font, and the widest one sets the spacing.
    qreal piuLarga = 0;
    for (const char *riga : TestoPresentazione)
        piuLarga = std::max(piuLarga, QFontMetricsF(RichEdit1->font()).horizontalAdvance(QString::fromUtf8(riga)));
    if (piuLarga > spazio) {
        QFont stretto = RichEdit1->font();
        // For example, if 759 pixels are available and the widest line measures 800, spacing
        // becomes floor(100 * 759 / 800) = 94 percent. Spacing only ever narrows; a text that fits
        // keeps 100 percent.
        stretto.setLetterSpacing(QFont::PercentageSpacing, std::floor(100 * spazio / piuLarga));
        RichEdit1->setFont(stretto);
    }

    Image1 = Crea<QLabel>(Interno(TabSheet1), "Image1", 274, 286, 225, 225);
    // The image comes from the application's resources; a pixmap that cannot be loaded is null,
    // and the label then shows nothing.
    Image1->setPixmap(QPixmap(QStringLiteral(":/logo.png")));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void T_PRINCIPALE::CreaScheda2()
{
    QWidget *p = Interno(TabSheet2);
    // Created as a wrapping label, so Etichetta does not widen it to its text.
    Label1 = Etichetta(p, "Label1", 12, 14, 277, 25, QStringLiteral("GRANSORTE SEMPLIFICATO"), true);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setFont(Carattere(19));

    Button1 = Pulsante(p, "Button1", 8, 94, 75, 25, QStringLiteral("CANCELLA"));
    Button2 = Pulsante(p, "Button2", 260, 94, 75, 25, QStringLiteral("STAMPA"));
    btnGenera = Pulsante(p, "btnGenera", 341, 99, 252, 41, QStringLiteral("Genera Numeri"));
    btnGenera->setFont(Carattere(24, true));

    lstEstrazioni = Lista(p, "lstEstrazioni", 8, 121, 327, 386, 30);
    lstEstrazioni->setFont(Carattere(21));
    lstNumeri = Lista(p, "lstNumeri", 337, 146, 264, 318, 15);

    // The six boxes sit 37 pixels apart, each 31 pixels wide.
    const int sinistra[] = {360, 397, 434, 471, 508, 545};
    for (int i = 0; i < 6; ++i) {
        // Builds the names E1 to E6, the keys the help table uses.
        const QByteArray nome = "E" + QByteArray::number(i + 1);
        E[i] = Crea<QLineEdit>(p, nome.constData(), sinistra[i], 474, 31, 29);
        Colori(E[i], Nero, Lime);
        E[i]->setFont(Carattere(16, true));
    }
}

void T_PRINCIPALE::CreaScheda3()
{
    QWidget *p = Interno(TabSheet3);
    // The model's parent is the window, not the grid, so it lives as long as the window does, and
    // it is given the default locale.
    m_modelloStorico = new ModelloStorico(this, QLocale());
    SGEstrazioni = Crea<GrigliaStorico>(p, "SGEstrazioni", 10, 7, 674, 118);
    SGEstrazioni->setModel(m_modelloStorico);
    SGEstrazioni->setCursor(Qt::ArrowCursor);

    Button10 = Pulsante(p, "Button10", 686, 7, 61, 25, QStringLiteral("INVERTI"), true);
    Button9 = Pulsante(p, "Button9", 690, 44, 75, 37, QStringLiteral("WEB"), true);
    Button9->setFont(Carattere(24, true));
    Button11 = Pulsante(p, "Button11", 686, 100, 61, 25, QStringLiteral("SoS EXCEL"));
    Button6 = Pulsante(p, "Button6", 593, 131, 131, 25, QStringLiteral("num + frequenti x posiz."), true);
    // The lists are indexed 1 to 8, matching their names; slot 0 is not filled here, and the click
    // table in CollegaGestori skips it.
    ListBox[4] = Lista(p, "ListBox4", 593, 162, 184, 90, 15);
    Button3 = Pulsante(p, "Button3", 3, 167, 131, 25, QStringLiteral("Numeri più frequenti"), true);
    Button4 = Pulsante(p, "Button4", 196, 167, 131, 25, QStringLiteral("Numeri meno frequenti"), true);
    Button5 = Pulsante(p, "Button5", 397, 167, 131, 25, QStringLiteral("Mai estratti"), true);
    ListBox[1] = Lista(p, "ListBox1", 3, 195, 184, 90, 15);
    ListBox[2] = Lista(p, "ListBox2", 200, 195, 184, 90, 15);
    ListBox[3] = Lista(p, "ListBox3", 397, 195, 184, 90, 15);
    LabelInfo = Etichetta(p, "LabelInfo", 593, 258, 195, 75,
                          QStringLiteral("Strategia: Numeri più frequenti - Considera i numeri che "
                                         "sono stati estratti più spesso."),
                          true);
    LabelInfo->setCursor(Qt::ArrowCursor);
    Button7 = Pulsante(p, "Button7", 3, 308, 131, 25, QStringLiteral("Media numerica "), true);
    Button8 = Pulsante(p, "Button8", 200, 308, 131, 25, QStringLiteral("Ambi frequenti"), true);
    ButtonSimula = Pulsante(p, "ButtonSimula", 414, 313, 59, 25, QStringLiteral("Simula"), true);
    ButtonSimula->setFont(Carattere(16, true));
    // The extra argument becomes the starting text, so the count starts at 3; the length limit
    // lets at most two digits be typed.
    EditNumeroGiocate = Crea<QLineEdit>(p, "EditNumeroGiocate", 537, 315, 33, 23, QStringLiteral("3"));
    EditNumeroGiocate->setMaxLength(2);
    Label2 = Etichetta(p, "Label2", 474, 319, 57, 15, QStringLiteral("N° Giocate"));
    Label2->setCursor(Qt::ArrowCursor);
    ListBox[5] = Lista(p, "ListBox5", 3, 335, 184, 112, 15);
    ListBox[6] = Lista(p, "ListBox6", 200, 335, 184, 112, 15);
    ListBox[7] = Lista(p, "ListBox7", 414, 344, 163, 103, 15);
    // The text colour is chosen by Contrasto::TestoSu for the silver background.
    Colori(ListBox[7], Argento, Contrasto::TestoSu(Argento));
    ListBox[8] = Lista(p, "ListBox8", 581, 348, 155, 99, 15);
    Colori(ListBox[8], Argento, Contrasto::TestoSu(Argento));
    Edit1 = Crea<QLineEdit>(p, "Edit1", 1, 453, 774, 33);
    Edit1->setFont(Carattere(19));
    // The log holds a line per history line, a million and more: a view
    // that lays out only what is on screen.
    MemoLog = Crea<MemoRighe>(p, "MemoLog", 1, 484, 776, 77);
    // Same black and lime scheme as E1 to E6.
    Colori(MemoLog, Nero, Lime);
    MemoLog->setFont(Carattere(12));
}

void T_PRINCIPALE::CreaScheda4()
{
    QWidget *p = Interno(TabSheet4);
    EdDat = Etichetta(p, "EdDat", 12, 38, 186, 15, QStringLiteral("Formato data Esempio : 15/03/2025"));
    EdDat->setCursor(Qt::ArrowCursor);
    EditData = Crea<QLineEdit>(p, "EditData", 12, 56, 99, 33);
    EditData->setFont(Carattere(19));
    Label3 = Etichetta(p, "Label3", 12, 99, 309, 15,
                       QStringLiteral("Formato Numero da 1  a 90 , esempio : quattro = 4  (no 04)"));
    Label3->setCursor(Qt::ArrowCursor);
    // Horizontal positions of Edit3 to Edit8, 60 pixels apart.
    const int sinistra[] = {12, 72, 132, 192, 252, 312};
    for (int i = 3; i <= 8; ++i) {
        const QByteArray nome = "Edit" + QByteArray::number(i);
        // EditNumero is indexed by the number in each control's name, 3 to 11, so sinistra is read
        // at i - 3.
        EditNumero[i] = Crea<QLineEdit>(p, nome.constData(), sinistra[i - 3], 120, 54, 53);
    }
    Label4 = Etichetta(p, "Label4", 18, 188, 32, 15, QStringLiteral("JOLLY"));
    Label5 = Etichetta(p, "Label5", 72, 187, 62, 15, QStringLiteral("SUPERSTAR"));
    EditNumero[9] = Crea<QLineEdit>(p, "Edit9", 12, 208, 54, 53);
    // Jolly is white on green and SuperStar, just below, white on red.
    Colori(EditNumero[9], QColor(0x00, 0x80, 0x00), QColor(0xFF, 0xFF, 0xFF));
    EditNumero[10] = Crea<QLineEdit>(p, "Edit10", 78, 208, 54, 53);
    Colori(EditNumero[10], QColor(0xFF, 0x00, 0x00), QColor(0xFF, 0xFF, 0xFF));
    Label6 = Etichetta(p, "Label6", 12, 279, 215, 15,
                       QStringLiteral("Numero del concorso dell'anno in corso."));
    EditNumero[11] = Crea<QLineEdit>(p, "Edit11", 12, 300, 54, 53);
    for (int i = 3; i <= 11; ++i) {
        EditNumero[i]->setFont(Carattere(32));
        // A year of three draws a week passes contest 99 in the autumn.
        EditNumero[i]->setMaxLength(i == 11 ? 3 : 2);
    }
    for (QLabel *etichetta : {Label4, Label5, Label6})
        etichetta->setCursor(Qt::ArrowCursor);

    // The caption is left empty on purpose: the text sits in the label below, and an empty caption
    // also makes AdattaDidascalia skip this button.
    ButtonAggiorna = Pulsante(p, "ButtonAggiorna", 12, 384, 179, 123, QString(), true);
    ButtonAggiorna->setFont(Carattere(21, true));
    // A push button does not wrap its caption: a label inside it does.
    auto *didascalia = new QLabel(QStringLiteral("AGGIORNA LA NUOVA ESTRAZIONE"), ButtonAggiorna);
    didascalia->setObjectName(QStringLiteral("ButtonAggiornaCaption"));
    didascalia->setWordWrap(true);
    didascalia->setAlignment(Qt::AlignCenter);
    // The box is taken once from the button's current size: 179 by 123 inset by 6 on each side
    // gives 167 by 111.
    didascalia->setGeometry(ButtonAggiorna->rect().adjusted(6, 6, -6, -6));
    // Clicks pass through the label to the button underneath.
    didascalia->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Tools that read the button's name get the label's text, since the button's own caption is
    // empty.
    ButtonAggiorna->setAccessibleName(didascalia->text());
}

void T_PRINCIPALE::CreaScheda5()
{
    QWidget *p = Interno(TabSheet5);
    Label7 = Etichetta(p, "Label7", 156, 34, 430, 15,
                       QStringLiteral("IN COSTRUZIONE....CI STO PENSANDO.....OGNI SUGGERIMENTO  E APPREZZATO"));
    MemoRisposta = Memo(p, "MemoRisposta", 248, 102, 377, 329, false);
    EditInput = Crea<QLineEdit>(p, "EditInput", 100, 110, 121, 23);
    // The question goes out whole, however long.
    EditInput->setMaxLength(std::numeric_limits<int>::max());
    ButtonInvia = Pulsante(p, "ButtonInvia", 23, 147, 198, 47, QStringLiteral("invia DOMANDA AI"));
    // In the free room between the caption and the question, and under
    // the send button: the tab's own controls keep their places.
    LabelServizio = Etichetta(p, "LabelServizio", 23, 60, 602, 36, QString(), true);
    // Plain text, so the service text is shown as given and never read as rich text.
    LabelServizio->setTextFormat(Qt::PlainText);
    ButtonAnnulla = Pulsante(p, "ButtonAnnulla", 23, 202, 198, 30, QStringLiteral("Annulla"));
    // Starts disabled; AggiornaSchedaAI runs next, once every control of the tab exists.
    ButtonAnnulla->setEnabled(false);
    AggiornaSchedaAI();
}

void T_PRINCIPALE::CreaScheda6()
{
    QWidget *p = Interno(TabSheet6);
    Memo1 = Memo(p, "Memo1", 14, 6, 345, 123, false);
    Memo1->setPlainText(Righe(TestoMemo1));
    MemoIrrazionale = Memo(p, "MemoIrrazionale", 365, 6, 292, 229, true);
    BtnIrr = Pulsante(p, "BtnIrr", 14, 138, 345, 35, QStringLiteral("IRRAZIONALE"));
    BtnIrr->setFont(Carattere(21, true));
    Button12 = Pulsante(p, "Button12", 14, 186, 345, 35, QStringLiteral("IRRAZIONALE CON GRAFICO"));
    Button12->setFont(Carattere(21, true));

    // The chart has no parent here, and QChartView takes ownership of the chart it is given
    // through Crea.
    auto *grafico = new QChart();
    // The series is parented to the chart, and addSeries gives the chart ownership of it as well.
    auto *serie = new QBarSeries(grafico);
    serie->setObjectName(QStringLiteral("Series2"));
    grafico->addSeries(serie);
    grafico->legend()->hide();
    Chart1 = Crea<QChartView>(p, "Chart1", 0, 241, 357, 318, grafico);
    Chart1->setRenderHint(QPainter::Antialiasing);
}

void T_PRINCIPALE::CollegaGestori()
{
    connect(m_storico, &GestoreStorico::StoricoCambiato, this, &T_PRINCIPALE::StoricoCambiato);
    connect(m_storico, &GestoreStorico::Aggiunta, this, &T_PRINCIPALE::AggiornaConcluso);
    connect(m_biglietti, &GestoreBiglietti::BigliettiCambiati, this, &T_PRINCIPALE::BigliettiCambiati);
    // Every button handler goes through Esegui, so an Errore or std::exception thrown in a click
    // shows an error dialog instead of reaching Qt's event loop.
    const auto collega = [this](QPushButton *pulsante, void (T_PRINCIPALE::*gestore)()) {
        connect(pulsante, &QPushButton::clicked, this, [this, gestore] { Esegui([this, gestore] { (this->*gestore)(); }); });
    };
    collega(Button1, &T_PRINCIPALE::Button1Click);
    collega(Button2, &T_PRINCIPALE::Button2Click);
    collega(btnGenera, &T_PRINCIPALE::btnGeneraClick);
    collega(Button3, &T_PRINCIPALE::Button3Click);
    collega(Button4, &T_PRINCIPALE::Button4Click);
    collega(Button5, &T_PRINCIPALE::Button5Click);
    collega(Button6, &T_PRINCIPALE::Button6Click);
    collega(Button7, &T_PRINCIPALE::Button7Click);
    collega(Button8, &T_PRINCIPALE::Button8Click);
    collega(Button9, &T_PRINCIPALE::Button9Click);
    collega(Button10, &T_PRINCIPALE::Button10Click);
    collega(Button11, &T_PRINCIPALE::Button11Click);
    collega(Button12, &T_PRINCIPALE::Button12Click);
    collega(ButtonSimula, &T_PRINCIPALE::ButtonSimulaClick);
    collega(ButtonAggiorna, &T_PRINCIPALE::ButtonAggiornaClick);
    collega(ButtonInvia, &T_PRINCIPALE::ButtonInviaClick);
    collega(ButtonAnnulla, &T_PRINCIPALE::ButtonAnnullaClick);
    // The result is copied into the inner lambda, so the handler works on its own copy of it.
    connect(m_clienteChat, &ClienteChat::Conclusa, this,
            [this](const EsitoChat &esito) { Esegui([this, esito] { RispostaChatGPT(esito); }); });
    // A key from the environment wins: the keyring waits for the settings dialog.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        // The key is read again each time tab 5 comes to the front, unless it came from the
        // environment.
        if (PageControl1->currentWidget() == TabSheet5 && m_chiaveAI.origine != ChiaveAI::Origine::Ambiente)
            LeggiChiaveAI();
    });
    collega(BtnIrr, &T_PRINCIPALE::BtnIrrClick);

    // Index 0 is null to line up with ListBox, whose index 0 is not used; the loop below starts at
    // 1.
    void (T_PRINCIPALE::*clickListe[])() = {
        nullptr,
        &T_PRINCIPALE::ListBox1Click,
        &T_PRINCIPALE::ListBox2Click,
        &T_PRINCIPALE::ListBox3Click,
        &T_PRINCIPALE::ListBox4Click,
        &T_PRINCIPALE::ListBox5Click,
        &T_PRINCIPALE::ListBox6Click,
        &T_PRINCIPALE::ListBox7Click,
        &T_PRINCIPALE::ListBox8Click,
    };
    for (int i = 1; i <= 8; ++i) {
        const auto gestore = clickListe[i];
        connect(ListBox[i], &TListBox::Click, this, [this, gestore] { Esegui([this, gestore] { (this->*gestore)(); }); });
    }

    // Esc presses "Mai estratti" while the history tab is in front; a memo
    // with the focus keeps the key for itself.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setObjectName(QStringLiteral("ScorciatoiaEsc"));
    connect(esc, &QShortcut::activated, this, &T_PRINCIPALE::EscPremuto);
}

void T_PRINCIPALE::EscPremuto()
{
    // On any other tab Esc does nothing.
    if (PageControl1->currentWidget() != TabSheet3)
        return;
    // Only the two memo types are checked; a focused line edit, list or grid on tab 3 still lets
    // Esc through.
    if (qobject_cast<QPlainTextEdit *>(QApplication::focusWidget())
        || qobject_cast<MemoRighe *>(QApplication::focusWidget()))
        return;
    // click() emits clicked, so this passes through the same Esegui wrapper as a mouse press.
    Button5->click();
}

void T_PRINCIPALE::FormCreate()
{
    // The counter starts at zero before anything is loaded.
    FEstrazioneCount = 0;

    // Tickets load before the history; since FormCreate runs inside Esegui, an exception thrown at
    // any step skips the steps after it, so a failed CSV load leaves ListBox8 empty.
    m_biglietti->Carica();
    // The owner computes the generator tables with the draws.
    CaricaCSV(m_storico->Percorso());
    VisualizzaStorico();

    ListBox[8]->clear();
    ListBox[8]->addItems(ElencoStrategie());
    // The first strategy is selected with SelezionaSenzaClick rather than through a click, so
    // ListBox8Click does not run on startup.
    ListBox[8]->SelezionaSenzaClick(0);
}

void T_PRINCIPALE::Button9Click()
{
    // Nothing is reported when the page cannot be opened.
    m_dialoghi->Apri(QUrl(m_impostazioni.IndirizzoPaginaEstrazioni));
}
