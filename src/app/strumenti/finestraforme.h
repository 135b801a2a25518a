// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/forme.h"
#include "app/strumenti/finestreanalisi.h"
#include "sistemi/sistemi.h"

#include <optional>

class ModelloTabella;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

// "Forme delle estrazioni": for one shape at a time, the draws of each value
// against what a fair draw gives (a chart and a table, with the band of at
// least 95%), the chi-square test with its reading, and a range of values
// with its exact chance that "Usa nel sistema" hands to Sistemi.
class FinestraForme final : public FinestraAnalisi
{
    Q_OBJECT

public:
    FinestraForme(GestoreStorico *storico, Dialoghi *dialoghi, QWidget *parent);

    Forma FormaScelta() const;
    void ImpostaForma(Forma forma);
    void ImpostaIntervallo(int da, int a);
    const FormeOsservate &Dati() const { return m_dati; }
    // What hovering the bar of a value shows.
    QString TestoBarra(int valore) const;

    // The condition of Sistemi that is the range chosen, when Sistemi has
    // one: a sum or a count of even numbers between two values, no
    // neighbours (at most one in a row), six decades (at most one in each).
    static std::optional<Sistemi::Filtri> CondizioneSistema(Forma forma, int da, int a);
    // The note that goes with it: its chance, and what a condition does.
    static QString NotaCondizione(Forma forma, int da, int a);

    Tabella TabellaDaEsportare() const override;

signals:
    // "Usa nel sistema": Sistemi is to take this condition, with its note.
    void SistemaRichiesto(const Sistemi::Filtri &condizione, const QString &nota);

protected:
    void Aggiorna() override;
    QString NomeFile() const override;

private:
    void MostraForma();
    void IntervalloCambiato();
    void SelezioneCambiata();
    void UsaNelSistema();

    FormeOsservate m_dati;
    QComboBox *m_forma = nullptr;
    QLabel *m_spiegazione = nullptr;
    QLabel *m_riepilogo = nullptr;
    QChartView *m_vista = nullptr;
    ModelloTabella *m_modello = nullptr;
    QTableView *m_tabella = nullptr;
    QLabel *m_test = nullptr;
    QLabel *m_dettaglio = nullptr;
    QSpinBox *m_da = nullptr;
    QSpinBox *m_a = nullptr;
    QLabel *m_probabilita = nullptr;
    QPushButton *m_usa = nullptr;
    bool m_impostando = false;
};
