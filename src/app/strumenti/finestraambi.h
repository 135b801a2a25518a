// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/ritardiambi.h"
#include "app/strumenti/finestreanalisi.h"

class ModelloTabella;
class QLabel;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;

// "Ambi ritardatari": the 4,005 pairs with their delays, the most delayed
// first, filtered by a number; beside them what chance gives the most
// delayed pair, and that a delay makes no pair likelier.
class FinestraAmbi final : public FinestraAnalisi
{
    Q_OBJECT

public:
    FinestraAmbi(GestoreStorico *storico, Dialoghi *dialoghi, QWidget *parent);

    // 0: every pair.
    void ImpostaNumero(int numero);
    const RitardiAmbi &Dati() const { return m_dati; }
    QTableView *Vista() const { return m_vista; }

    // The rows in view, as they are sorted and filtered.
    Tabella TabellaDaEsportare() const override;

protected:
    void Aggiorna() override;
    QString NomeFile() const override;

private:
    RitardiAmbi m_dati;
    QSpinBox *m_numero = nullptr;
    QLabel *m_riepilogo = nullptr;
    ModelloTabella *m_modello = nullptr;
    QSortFilterProxyModel *m_filtro = nullptr;
    QTableView *m_vista = nullptr;
};
