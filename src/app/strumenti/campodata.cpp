// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/strumenti/campodata.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

// Keeps one valid date within a range in a line edit, and reads what is typed only when it is
// confirmed: on Return, on leaving the field, or when the calendar opens. Conferma parses with
// Leggi. A bad entry gets the kept date back, and an out-of-range one gets the nearest bound; both
// are reported through Avvisa. setDate alone clamps, rewrites the text and emits dateChanged, and
// it emits only when the date differs. The popup calendar also writes through setDate.
CampoData::CampoData(QWidget *parent) : QLineEdit(parent)
{
    // Digits and the usual separators only, never more than a date's worth.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/.\\- ]{0,12}")), this));
    setPlaceholderText(QStringLiteral("gg/mm/aaaa"));
    setText(Scrivi(m_data));
    auto *calendario = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    calendario->setToolTip(QStringLiteral("Scegli la data dal calendario"));
    setToolTip(QStringLiteral("Una data gg/mm/aaaa; la freccia apre il calendario"));
    connect(calendario, &QAction::triggered, this, &CampoData::ApriCalendario);
    connect(this, &QLineEdit::returnPressed, this, &CampoData::Conferma);
    // Wide enough for the date and the button, whatever the face.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("28/08/2028")) + 48);
}

QString CampoData::Scrivi(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// Takes day, month and year split by one repeated separator, or eight bare digits: "5.3.25" gives
// 05/03/2025, "15032025" gives 15/03/2025, and "15/03-2025" fails because the second separator
// must match the first. An impossible day such as 31/02/2025 comes back as an invalid QDate, which
// callers check.
QDate CampoData::Leggi(const QString &testo)
{
    const QString pulito = testo.trimmed();
    static const QRegularExpression conSeparatori(
        QStringLiteral("^(\\d{1,2})\\s*([/.\\-])\\s*(\\d{1,2})\\s*\\2\\s*(\\d{4}|\\d{2})$"));
    static const QRegularExpression soloCifre(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    QRegularExpressionMatch trovato = conSeparatori.match(pulito);
    int giorno = 0, mese = 0, anno = 0;
    if (trovato.hasMatch()) {
        giorno = trovato.captured(1).toInt();
        mese = trovato.captured(3).toInt();
        const QString a = trovato.captured(4);
        // A two-digit year always lands in 2000–2099: "99" is 2099, never 1999.
        anno = a.size() == 2 ? 2000 + a.toInt() : a.toInt();
    } else if (trovato = soloCifre.match(pulito); trovato.hasMatch()) {
        giorno = trovato.captured(1).toInt();
        mese = trovato.captured(2).toInt();
        anno = trovato.captured(3).toInt();
    } else {
        return {};
    }
    // QDate takes year 0 as invalid and negative years as BC: no year before 1000 is a draw's.
    if (anno < 1000)
        return {};
    return QDate(anno, mese, giorno);
}

void CampoData::setDate(const QDate &data)
{
    if (!data.isValid())
        return;
    const QDate dentro = std::clamp(data, m_minima, m_massima);
    // The text is rewritten even when the date stays the same, so a confirmed "1.2.25" is shown
    // back as 01/02/2025.
    setText(Scrivi(dentro));
    if (dentro == m_data)
        return;
    m_data = dentro;
    emit dateChanged(m_data);
}

void CampoData::setDateRange(const QDate &minima, const QDate &massima)
{
    if (!minima.isValid() || !massima.isValid() || massima < minima)
        return;
    m_minima = minima;
    m_massima = massima;
    setToolTip(QStringLiteral("Una data gg/mm/aaaa dal %1 al %2; la freccia apre il calendario")
                   .arg(Scrivi(minima), Scrivi(massima)));
    // Re-applying the kept date pulls it into the new range: with 15/03/2025 kept and a range
    // ending 31/12/2024, the field moves to 31/12/2024 and dateChanged fires.
    setDate(m_data);
}

void CampoData::Conferma()
{
    const QDate letta = Leggi(text());
    if (!letta.isValid()) {
        Avvisa(QStringLiteral("«%1» non è una data: scrivere gg/mm/aaaa, per esempio 15/03/2025.").arg(text().trimmed()));
        setText(Scrivi(m_data));
        return;
    }
    if (letta < m_minima || letta > m_massima) {
        // With the range 01/01/2000–31/12/2024, a typed 15/03/2025 is reported and replaced by
        // 31/12/2024; m_avviso stays set, so its tooltip still shows.
        const QDate dentro = std::clamp(letta, m_minima, m_massima);
        Avvisa(QStringLiteral("Lo storico va dal %1 al %2: il %3 è fuori, al suo posto il %4.")
                   .arg(Scrivi(m_minima), Scrivi(m_massima), Scrivi(letta), Scrivi(dentro)));
        setDate(dentro);
        return;
    }
    // Clearing the warning stops a tooltip still pending from an earlier bad entry, because the
    // timer shows it only while m_avviso holds its text.
    m_avviso.clear();
    setDate(letta);
}

void CampoData::Avvisa(const QString &testo)
{
    m_avviso = testo;
    emit Avvisato(testo);
    // Shown once the key or click that left the field is over: a tip goes
    // away at the next key.
    QTimer::singleShot(150, this, [this, testo] {
        // Within the 150 ms wait, the field may have been hidden, or a newer warning or a valid
        // entry may have replaced this one.
        if (isVisible() && m_avviso == testo)
            QToolTip::showText(mapToGlobal(rect().bottomLeft()), testo, this, {}, 10000);
    });
}

void CampoData::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // The click that brings the focus selects the whole date: what is typed
    // next replaces it, wherever the click landed.
    if (m_selezionaAlClic) {
        m_selezionaAlClic = false;
        selectAll();
    }
}

void CampoData::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Keyboard focus keeps this selection. Focus from a click would lose it to the base press
    // handling, so the flag lets mousePressEvent select again.
    m_selezionaAlClic = event->reason() == Qt::MouseFocusReason;
    selectAll();
}

void CampoData::focusOutEvent(QFocusEvent *event)
{
    // A calendar or a menu of our own is not leaving the field.
    if (event->reason() != Qt::PopupFocusReason)
        Conferma();
    QLineEdit::focusOutEvent(event);
}

void CampoData::keyPressEvent(QKeyEvent *event)
{
    // Alt+Down opens the calendar, as on a date field with a popup.
    if (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier) {
        ApriCalendario();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CampoData::ApriCalendario()
{
    if (!m_calendario) {
        m_calendario = new QCalendarWidget(this);
        // As a popup it takes the focus with Qt::PopupFocusReason, which focusOutEvent ignores, so
        // opening it does not confirm the text again.
        m_calendario->setWindowFlags(Qt::Popup);
        m_calendario->setObjectName(QStringLiteral("Calendario"));
        m_calendario->setGridVisible(true);
        connect(m_calendario, &QCalendarWidget::clicked, this, [this](QDate data) {
            m_calendario->hide();
            m_avviso.clear();
            setDate(data);
            setFocus(Qt::PopupFocusReason);
        });
        connect(m_calendario, &QCalendarWidget::activated, m_calendario, &QCalendarWidget::clicked);
    }
    // A date typed but not yet confirmed becomes the kept one first, so the calendar opens on it.
    Conferma();
    m_calendario->setDateRange(m_minima, m_massima);
    m_calendario->setSelectedDate(m_data);
    m_calendario->adjustSize();
    m_calendario->move(mapToGlobal(rect().bottomLeft()));
    m_calendario->show();
    m_calendario->setFocus();
}
