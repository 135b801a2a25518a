// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/periodo.h"
#include "history/estrazione.h"

#include <QWidget>

#include <span>

class CampoData;
class QComboBox;
class QSpinBox;

// The period bar of a window: the whole history, the last N draws or a
// range of dates, and the draws of the history that the choice selects.
class SelettorePeriodo final : public QWidget
{
    Q_OBJECT

public:
    explicit SelettorePeriodo(QWidget *genitore);

    Periodo Scelto() const;
    // Sets every field, then tells one change.
    void Imposta(const Periodo &periodo);
    // The draws to choose from (kept, shared): the date fields take their
    // range, and start as the whole history unless a range was chosen.
    void ImpostaEstrazioni(const TEstrazioni &estrazioni);

    // The draws chosen, or why there are none.
    const Esito<Selezione> &Scelte() const { return m_selezione; }
    // The same draws, none when the choice gave none.
    std::span<const TEstrazione> EstrazioniScelte() const;

signals:
    // The choice or the draws have changed; Scelte holds the new draws.
    void Cambiato();

private:
    void AggiornaCampi();
    void Modificato();

    TEstrazioni m_estrazioni;
    Esito<Selezione> m_selezione = Fallimento{};
    bool m_inAggiornamento = false;
    QComboBox *m_tipo = nullptr;
    QSpinBox *m_ultime = nullptr;
    CampoData *m_dal = nullptr;
    CampoData *m_al = nullptr;
};
