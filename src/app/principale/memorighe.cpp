// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/principale/memorighe.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace {

// The space around the text, as a plain text edit leaves it.
constexpr qreal Margine = 4;
// A line longer than this is laid out only this far: more never fits on screen.
constexpr qsizetype MassimoDisposto = 20000;
// Layouts kept around the lines on screen.
constexpr size_t LayoutTenuti = 400;

// The layout's height is where its last line ends.
qreal Altezza(const QTextLayout *layout)
{
    const QTextLine ultima = layout->lineAt(layout->lineCount() - 1);
    return ultima.y() + ultima.height();
}

} // namespace

MemoRighe::MemoRighe(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The bar is always shown, so the viewport's width, and with it the wrapping, does not change
    // when the bar would appear or disappear. There is no horizontal scrolling because lines wrap.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    // The bar counts whole lines, so one step scrolls one line.
    verticalScrollBar()->setSingleStep(1);
    AggiornaBarra();
}

MemoRighe::~MemoRighe() = default;

void MemoRighe::setPlainText(const QString &testo)
{
    auto righe = std::make_shared<const RigheDiTesto>(testo);
    // Whether the text ends with a line break is kept separately, because that gives one more,
    // empty line after the last.
    const bool capo = righe->FineConCapo();
    ImpostaRighe(std::move(righe), capo);
}

void MemoRighe::ImpostaRighe(RigheCondivise righe, bool capoFinale)
{
    // A null or empty source is stored as null. Appended lines and the selection are dropped. The
    // scroll position is kept as far as the new, smaller range allows.
    m_base = righe && righe->Conta() > 0 ? std::move(righe) : nullptr;
    m_capoBase = capoFinale;
    m_aggiunte = {};
    m_ancora = m_cursore = {};
    Cambiato(false);
}

void MemoRighe::appendPlainText(const QString &testo)
{
    const QScrollBar *barra = verticalScrollBar();
    // Where an echo left its empty last line the new lines show, as they
    // do at the bottom.
    const bool capoFinale = m_aggiunte.Conta() > 0 ? m_aggiunte.FineConCapo() : m_capoBase;
    // The view is kept at the bottom when it already was there, or when the last line is the empty
    // one after a final line break.
    const bool inFondo = barra->value() == barra->maximum() || capoFinale;
    m_aggiunte.Aggiungi(testo);
    Cambiato(inFondo);
}

void MemoRighe::clear()
{
    ImpostaRighe(nullptr, false);
}

qsizetype MemoRighe::ContaRighe() const
{
    const qsizetype base = m_base ? m_base->Conta() : 0;
    const bool capoFinale = m_aggiunte.Conta() > 0 ? m_aggiunte.FineConCapo() : m_capoBase;
    // Lines of the base source, then the appended lines, then one empty line when the text so far
    // ends with a line break. For example, 2 base lines, 3 appended and a final break give 6.
    return base + m_aggiunte.Conta() + (capoFinale ? 1 : 0);
}

std::pair<const SorgenteRighe *, qsizetype> MemoRighe::Dove(qsizetype indice) const
{
    // A global line index maps to the base source first, then to the appended lines. Past both, it
    // is the empty last line, with a null source.
    const qsizetype base = m_base ? m_base->Conta() : 0;
    if (indice < base)
        return {m_base.get(), indice};
    if (indice - base < m_aggiunte.Conta())
        return {&m_aggiunte, indice - base};
    return {nullptr, 0}; // the empty last line
}

QString MemoRighe::Riga(qsizetype indice) const
{
    const auto [righe, i] = Dove(indice);
    return righe ? righe->Riga(i) : QString();
}

qsizetype MemoRighe::LunghezzaRiga(qsizetype indice) const
{
    const auto [righe, i] = Dove(indice);
    return righe ? righe->Lunghezza(i) : 0;
}

QString MemoRighe::toPlainText() const
{
    // The first pass sums the line lengths plus one per separator, so the string is reserved once
    // before joining.
    const qsizetype conta = ContaRighe();
    qsizetype lunghezza = 0;
    for (qsizetype i = 0; i < conta; ++i)
        lunghezza += LunghezzaRiga(i) + 1;
    QString testo;
    testo.reserve(lunghezza);
    for (qsizetype i = 0; i < conta; ++i) {
        if (i > 0)
            testo += u'\n';
        testo += Riga(i);
    }
    return testo;
}

QString MemoRighe::TestoSelezionato() const
{
    if (!HaSelezione())
        return {};
    // min and max order the two ends, so the anchor may lie before or after the cursor.
    const Posizione inizio = std::min(m_ancora, m_cursore);
    const Posizione fine = std::max(m_ancora, m_cursore);
    if (inizio.riga == fine.riga)
        return Riga(inizio.riga).mid(inizio.colonna, fine.colonna - inizio.colonna);
    // Across several lines: the tail of the first line, every whole line between, then the head of
    // the last line, joined by line breaks.
    QString testo = Riga(inizio.riga).mid(inizio.colonna);
    for (qsizetype i = inizio.riga + 1; i < fine.riga; ++i) {
        testo += u'\n';
        testo += Riga(i);
    }
    testo += u'\n';
    testo += Riga(fine.riga).left(fine.colonna);
    return testo;
}

void MemoRighe::selectAll()
{
    const qsizetype conta = ContaRighe();
    if (conta == 0)
        return;
    m_ancora = {};
    // The anchor goes to the start of the first line and the cursor to the end of the last, empty
    // line included. Nothing is selected when there are no lines.
    m_cursore = {conta - 1, LunghezzaRiga(conta - 1)};
    viewport()->update();
}

void MemoRighe::copy() const
{
    if (HaSelezione())
        QApplication::clipboard()->setText(TestoSelezionato());
}

qsizetype MemoRighe::PrimaRigaVisibile() const
{
    // The bar's value is the index of the top line, since the bar counts lines rather than pixels.
    return verticalScrollBar()->value();
}

QTextLayout *MemoRighe::Layout(qsizetype riga) const
{
    // Layouts are cached per line and built on first use. The cache is cleared whenever the text,
    // width or font changes.
    auto &layout = m_layout[riga];
    if (layout)
        return layout.get();
    QString testo = Riga(riga);
    // Only the first MassimoDisposto characters are laid out, so column positions past that point
    // are not reachable on screen.
    if (testo.size() > MassimoDisposto)
        testo.truncate(MassimoDisposto);
    layout = std::make_unique<QTextLayout>(testo, font(), viewport());
    QTextOption opzioni;
    opzioni.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(opzioni);
    layout->setCacheEnabled(true);
    // Lines wrap at the viewport's width less both margins, but never narrower than 1 pixel. Each
    // wrapped line is placed directly below the previous one.
    const qreal larghezza = std::max<qreal>(1, viewport()->width() - 2 * Margine);
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine linea = layout->createLine(); linea.isValid(); linea = layout->createLine()) {
        linea.setLineWidth(larghezza);
        linea.setPosition({0, y});
        y += linea.height();
    }
    layout->endLayout();
    return layout.get();
}

void MemoRighe::Cambiato(bool inFondo)
{
    // Cached layouts may belong to lines that changed, so they are dropped before the bar is
    // measured again.
    m_layout.clear();
    AggiornaBarra();
    QScrollBar *barra = verticalScrollBar();
    // The bar's range was recomputed just above. Setting the value again clamps it into that range
    // or moves it to the new bottom.
    barra->setValue(inFondo ? barra->maximum() : barra->value());
    viewport()->update();
}

// The bar counts lines: its end shows the last lines that fill the view.
void MemoRighe::AggiornaBarra()
{
    // Lines are walked from the last upward, adding their heights until the next one would
    // overflow the space. At least one line always counts, even one taller than the view.
    const qsizetype conta = ContaRighe();
    const qreal spazio = viewport()->height() - Margine;
    qreal occupato = 0;
    qsizetype inVista = 0;
    for (qsizetype i = conta - 1; i >= 0; --i) {
        const qreal altezza = Altezza(Layout(i));
        if (inVista > 0 && occupato + altezza > spazio)
            break;
        occupato += altezza;
        ++inVista;
    }
    QScrollBar *barra = verticalScrollBar();
    // Example: 100 lines of 20 px each in a view 204 high leave 200 px of space. Ten lines fit, so
    // the range is 0 to 90 and the page step is 10. The range is clamped to what an int holds.
    barra->setRange(0, int(std::min<qsizetype>(conta - inVista, std::numeric_limits<int>::max())));
    barra->setPageStep(int(std::max<qsizetype>(1, inVista)));
}

void MemoRighe::paintEvent(QPaintEvent *)
{
    QPainter pittore(viewport());
    pittore.setPen(palette().color(QPalette::Text));
    const qsizetype conta = ContaRighe();
    const qsizetype prima = PrimaRigaVisibile();
    const Posizione inizio = std::min(m_ancora, m_cursore);
    const Posizione fine = std::max(m_ancora, m_cursore);
    const QPalette::ColorGroup gruppo = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat selezionato;
    selezionato.setBackground(palette().brush(gruppo, QPalette::Highlight));
    selezionato.setForeground(palette().brush(gruppo, QPalette::HighlightedText));

    qreal y = Margine;
    qsizetype riga = prima;
    // Drawing starts at the bar's line and stops at the first line that starts below the viewport.
    // riga ends one past the last line drawn.
    for (; riga < conta && y < viewport()->height(); ++riga) {
        const QTextLayout *layout = Layout(riga);
        QList<QTextLayout::FormatRange> selezioni;
        if (HaSelezione() && riga >= inizio.riga && riga <= fine.riga) {
            const qsizetype lunghezza = layout->text().size();
            // The selection is clipped to the laid-out text, which may be shorter than the line.
            // Only the first and last selected lines use the selection's columns; lines in between
            // are highlighted in full.
            const qsizetype da = std::min(riga == inizio.riga ? inizio.colonna : 0, lunghezza);
            const qsizetype a = std::min(riga == fine.riga ? fine.colonna : lunghezza, lunghezza);
            if (a > da)
                selezioni.append({int(da), int(a - da), selezionato});
        }
        layout->draw(&pittore, {Margine, y}, selezioni);
        y += Altezza(layout);
    }
    if (m_layout.size() > LayoutTenuti) {
        // Keep what is on screen and the lines at the end, which the bar reads.
        std::erase_if(m_layout, [&](const auto &voce) {
            // A line is kept if it was just drawn, or if it is among the last 64, which
            // AggiornaBarra measures on every change.
            return (voce.first < prima || voce.first >= riga) && voce.first < conta - 64;
        });
    }
}

void MemoRighe::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width changes the wrapping, so every layout and the bar's range must be rebuilt.
    m_layout.clear();
    AggiornaBarra();
}

void MemoRighe::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_layout.clear();
        AggiornaBarra();
    }
}

void MemoRighe::scrollContentsBy(int, int)
{
    // Painting always starts from the bar's value, so a scroll only needs a repaint rather than
    // moving pixels.
    viewport()->update();
}

MemoRighe::Posizione MemoRighe::PosizioneIn(QPointF punto) const
{
    const qsizetype conta = ContaRighe();
    if (conta == 0)
        return {};
    const qreal altezzaVista = viewport()->height();
    // The point is clamped into the view, so a drag above or below still maps to the top or bottom
    // line shown.
    punto.setY(std::clamp<qreal>(punto.y(), 0, altezzaVista - 1));
    qreal y = Margine;
    for (qsizetype riga = PrimaRigaVisibile(); riga < conta; ++riga) {
        const QTextLayout *layout = Layout(riga);
        const qreal altezza = Altezza(layout);
        // A line counts as the last when it is the final line or reaches the bottom of the view. A
        // point below it falls on that line.
        const bool ultima = riga == conta - 1 || y + altezza >= altezzaVista;
        if (punto.y() < y + altezza || ultima) {
            // Below the line's text, the position is the end of the line.
            if (punto.y() >= y + altezza)
                return {riga, LunghezzaRiga(riga)};
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine linea = layout->lineAt(i);
                // The wrapped line under the point, or the last one, turns the x offset, less the
                // margin, into a column.
                if (punto.y() < y + linea.y() + linea.height() || i == layout->lineCount() - 1)
                    return {riga, linea.xToCursor(punto.x() - Margine)};
            }
        }
        y += altezza;
    }
    // Reached only when the loop ends without a line, which places the position at the end of the
    // text.
    return {conta - 1, LunghezzaRiga(conta - 1)};
}

void MemoRighe::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    m_cursore = PosizioneIn(event->position());
    // Without Shift the click starts a new selection; with Shift it extends the current one from
    // its anchor.
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_ancora = m_cursore;
    m_trascina = true;
    viewport()->update();
}

void MemoRighe::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_trascina)
        return QAbstractScrollArea::mouseMoveEvent(event);
    // Dragging past an edge scrolls a line at a time.
    QScrollBar *barra = verticalScrollBar();
    // Each move event outside the view scrolls by one line, then the cursor is placed on the line
    // now at that edge.
    if (event->position().y() < 0)
        barra->setValue(barra->value() - 1);
    else if (event->position().y() >= viewport()->height())
        barra->setValue(barra->value() + 1);
    m_cursore = PosizioneIn(event->position());
    viewport()->update();
}

void MemoRighe::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_trascina)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    m_trascina = false;
    QClipboard *appunti = QApplication::clipboard();
    // On release the selection is also put in the system's selection clipboard, where the platform
    // has one.
    if (HaSelezione() && appunti->supportsSelection())
        appunti->setText(TestoSelezionato(), QClipboard::Selection);
}

void MemoRighe::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const Posizione punto = PosizioneIn(event->position());
    const QString testo = Riga(punto.riga);
    QTextBoundaryFinder parole(QTextBoundaryFinder::Word, testo);
    parole.setPosition(punto.colonna);
    qsizetype inizio = punto.colonna;
    // Unless the click is already at the start of a word, the start moves back to the previous
    // boundary. Example: in "ab cd", a click at column 4 moves back to 3, and the next boundary,
    // 5, selects "cd".
    if (!(parole.isAtBoundary() && (parole.boundaryReasons() & QTextBoundaryFinder::StartOfItem)))
        inizio = std::max<qsizetype>(0, parole.toPreviousBoundary());
    parole.setPosition(inizio);
    const qsizetype fine = parole.toNextBoundary();
    m_ancora = {punto.riga, inizio};
    // A failed search for the next boundary (-1) selects to the end of the line. Setting the drag
    // flag lets a move after the double click extend the selection.
    m_cursore = {punto.riga, fine < 0 ? testo.size() : fine};
    m_trascina = true;
    viewport()->update();
}

void MemoRighe::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *barra = verticalScrollBar();
    // Keys only scroll or copy; there is no caret to move. Keys not listed are ignored, so the
    // parent can handle them.
    if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->matches(QKeySequence::MoveToPreviousLine))
        barra->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (event->matches(QKeySequence::MoveToNextLine))
        barra->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (event->matches(QKeySequence::MoveToPreviousPage))
        barra->triggerAction(QAbstractSlider::SliderPageStepSub);
    else if (event->matches(QKeySequence::MoveToNextPage))
        barra->triggerAction(QAbstractSlider::SliderPageStepAdd);
    else if (event->matches(QKeySequence::MoveToStartOfDocument))
        barra->triggerAction(QAbstractSlider::SliderToMinimum);
    else if (event->matches(QKeySequence::MoveToEndOfDocument))
        barra->triggerAction(QAbstractSlider::SliderToMaximum);
    else
        return event->ignore();
    event->accept();
}

void MemoRighe::contextMenuEvent(QContextMenuEvent *event)
{
    // The entries and their translations of Qt's own text boxes.
    QMenu menu(this);
    QAction *copia = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this, [this] { copy(); });
    copia->setShortcut(QKeySequence::Copy);
    // Copy is enabled only while something is selected, and Select All only while there is text.
    copia->setEnabled(HaSelezione());
    menu.addSeparator();
    QAction *tutto = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this,
                                    [this] { selectAll(); });
    tutto->setShortcut(QKeySequence::SelectAll);
    tutto->setEnabled(!isEmpty());
    menu.exec(event->globalPos());
}
