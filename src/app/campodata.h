// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

// A date field, dd/mm/yyyy, with a calendar behind its button. The first
// click selects the whole date, so typing replaces it wherever the click
// landed; a date is read when the field is left or Enter is pressed, with
// or without separators ("15/3/2025", "15.03.2025", "15032025"). A date
// outside the range is brought to the nearest end and the field says why.
class CampoData : public QLineEdit
{
    Q_OBJECT

public:
    explicit CampoData(QWidget *parent = nullptr);

    QDate date() const { return m_data; }
    void setDate(const QDate &data);
    // The dates of the history; the date in the field is moved inside.
    void setDateRange(const QDate &minima, const QDate &massima);
    QDate minimumDate() const { return m_minima; }
    QDate maximumDate() const { return m_massima; }
    // What the field last told the user about a typed date; empty when the
    // last one was good.
    const QString &Avviso() const { return m_avviso; }
    // Reads the typed text now, as leaving the field does.
    void Conferma();

    // The typed text as a date: the day and month of one or two digits and a
    // year of four (or of two, taken in 2000..2099) with "/", "." or "-"
    // between them, or eight digits in a row; invalid otherwise.
    static QDate Leggi(const QString &testo);
    static QString Scrivi(const QDate &data);

signals:
    void dateChanged(const QDate &data);
    // A typed date refused or moved inside the range, with the reason; the
    // field shows it beside itself too.
    void Avvisato(const QString &testo);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ApriCalendario();
    void Avvisa(const QString &testo);

    QDate m_data = QDate::currentDate();
    QDate m_minima = QDate(1900, 1, 1);
    QDate m_massima = QDate(2199, 12, 31);
    QString m_avviso;
    bool m_selezionaAlClic = false;
    QCalendarWidget *m_calendario = nullptr;
};
