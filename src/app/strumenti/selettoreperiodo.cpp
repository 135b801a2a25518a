// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/strumenti/selettoreperiodo.h"

#include "app/guida/finestraguida.h"
#include "app/strumenti/campodata.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

SelettorePeriodo::SelettorePeriodo(QWidget *genitore) : QWidget(genitore)
{
    setObjectName(QStringLiteral("SelettorePeriodo"));
    auto *barra = new QHBoxLayout(this);
    // It lines up with the rest of the window, as a row of it.
    barra->setContentsMargins(0, 0, 0, 0);
    // The ampersand makes Alt+P a shortcut, and the buddy set below sends its focus to the combo
    // box.
    auto *etichetta = new QLabel(QStringLiteral("&Periodo:"), this);
    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("TipoPeriodo"));
    // The order of these items is the meaning of the index: Scelto casts it to Periodo::Tipo, and
    // AggiornaCampi tests 1 for the last draws and 2 for the date range.
    m_tipo->addItems({QStringLiteral("Tutto lo storico"), QStringLiteral("Ultime estrazioni"),
                      QStringLiteral("Intervallo di date")});
    etichetta->setBuddy(m_tipo);
    m_ultime = new QSpinBox(this);
    m_ultime->setObjectName(QStringLiteral("UltimeEstrazioni"));
    // This maximum also caps the count that Imposta receives.
    m_ultime->setRange(1, 100'000'000);
    m_ultime->setValue(100);
    m_ultime->setSuffix(QStringLiteral(" estrazioni"));
    m_dal = new CampoData(this);
    m_dal->setObjectName(QStringLiteral("DataDal"));
    m_al = new CampoData(this);
    m_al->setObjectName(QStringLiteral("DataAl"));
    barra->addWidget(etichetta);
    barra->addWidget(m_tipo);
    barra->addWidget(m_ultime);
    barra->addWidget(new QLabel(QStringLiteral("dal"), this));
    barra->addWidget(m_dal);
    barra->addWidget(new QLabel(QStringLiteral("al"), this));
    barra->addWidget(m_al);
    barra->addStretch(1);
    Guida::Suggerimenti(this, {
        {QStringLiteral("TipoPeriodo"), QStringLiteral("Su quali estrazioni calcolare: tutto lo storico, le ultime N "
                                                       "o quelle tra due date; il titolo della finestra lo ripete")},
        {QStringLiteral("UltimeEstrazioni"), QStringLiteral("Quante estrazioni, contando dalla più recente")},
        {QStringLiteral("DataDal"), QStringLiteral("La prima data del periodo (gg/mm/aaaa)")},
        {QStringLiteral("DataAl"), QStringLiteral("L'ultima data del periodo (gg/mm/aaaa)")},
    });
    // The fields are enabled or disabled first, so that listeners of Cambiato already see the
    // fields of the new kind.
    connect(m_tipo, &QComboBox::currentIndexChanged, this, [this] {
        AggiornaCampi();
        Modificato();
    });
    connect(m_ultime, &QSpinBox::valueChanged, this, &SelettorePeriodo::Modificato);
    connect(m_dal, &CampoData::dateChanged, this, &SelettorePeriodo::Modificato);
    connect(m_al, &CampoData::dateChanged, this, &SelettorePeriodo::Modificato);
    // The starting state for the first item, the whole history: no field is enabled.
    AggiornaCampi();
}

void SelettorePeriodo::AggiornaCampi()
{
    const int tipo = m_tipo->currentIndex();
    m_ultime->setEnabled(tipo == 1);
    m_dal->setEnabled(tipo == 2);
    m_al->setEnabled(tipo == 2);
}

Periodo SelettorePeriodo::Scelto() const
{
    Periodo p;
    p.tipo = static_cast<Periodo::Tipo>(m_tipo->currentIndex());
    p.ultime = m_ultime->value();
    p.dal = m_dal->date();
    p.al = m_al->date();
    return p;
}

void SelettorePeriodo::Imposta(const Periodo &periodo)
{
    // Each setter below emits its own change signal, which would reach Modificato; the flag
    // silences them, so the selection is recomputed once at the end.
    m_inAggiornamento = true;
    m_tipo->setCurrentIndex(static_cast<int>(periodo.tipo));
    // periodo.ultime is a qsizetype and may exceed the spin box: e.g. 200'000'000 becomes
    // 100'000'000 before the narrowing to int.
    m_ultime->setValue(static_cast<int>(std::min<qsizetype>(periodo.ultime, m_ultime->maximum())));
    // An invalid date leaves the field as it was.
    if (periodo.dal.isValid())
        m_dal->setDate(periodo.dal);
    if (periodo.al.isValid())
        m_al->setDate(periodo.al);
    m_inAggiornamento = false;
    AggiornaCampi();
    Modificato();
}

void SelettorePeriodo::ImpostaEstrazioni(const TEstrazioni &estrazioni)
{
    m_estrazioni = estrazioni;
    if (!estrazioni.isEmpty()) {
        // The fields take no date outside the history.
        m_inAggiornamento = true;
        // The earliest and latest dates are searched for, so the history need not be sorted by
        // date.
        const auto [prima, ultima] = std::minmax_element(
            estrazioni.cbegin(), estrazioni.cend(),
            [](const TEstrazione &a, const TEstrazione &b) { return a.Data < b.Data; });
        m_dal->setDateRange(prima->Data, ultima->Data);
        m_al->setDateRange(prima->Data, ultima->Data);
        // With a date range chosen, the user's dates stay as they are, within the new limits;
        // otherwise the fields span the whole history.
        if (m_tipo->currentIndex() != 2) {
            m_dal->setDate(prima->Data);
            m_al->setDate(ultima->Data);
        }
        m_inAggiornamento = false;
    }
    // Also reached with an empty history, so the selection is recomputed and Cambiato is emitted
    // whenever the draws change.
    Modificato();
}

// The only place where the selection is recomputed; Scelte and EstrazioniScelte read this stored
// result.
void SelettorePeriodo::Modificato()
{
    if (m_inAggiornamento)
        return;
    m_selezione = Seleziona(m_estrazioni, Scelto());
    emit Cambiato();
}

std::span<const TEstrazione> SelettorePeriodo::EstrazioniScelte() const
{
    // A failed selection reads as an empty span.
    if (!m_selezione)
        return {};
    return m_selezione->estrazioni;
}
