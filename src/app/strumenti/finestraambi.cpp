// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/strumenti/finestraambi.h"

#include "app/guida/finestraguida.h"
#include "app/modelli/modellotabella.h"
#include "app/strumenti/tabellastrumento.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The pairs that hold a number, or all of them for 0.
class FiltroAmbi final : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Called on each change of the spin box; 0 lets every row through.
    void Imposta(int numero)
    {
        // Qt 6.4 has no beginFilterChange(): invalidateFilter() does both.
        m_numero = numero;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int riga, const QModelIndex &genitore) const override
    {
        if (m_numero == 0)
            return true;
        const QAbstractItemModel *m = sourceModel();
        // Reads the sort role of both pair columns: with 7 chosen, a row holding 7 and 42 passes
        // on the first column and one holding 3 and 7 on the second.
        return m->index(riga, ColAmboPrimo, genitore).data(ModelloTabella::RuoloOrdine).toInt() == m_numero
               || m->index(riga, ColAmboSecondo, genitore).data(ModelloTabella::RuoloOrdine).toInt() == m_numero;
    }

private:
    int m_numero = 0;
};

} // namespace

// Builds the explanation, the summary, the number filter and a table that reads the pairs through
// FiltroAmbi; the model stays empty until Aggiorna fills it.
FinestraAmbi::FinestraAmbi(GestoreStorico *storico, Dialoghi *dialoghi, QWidget *parent)
    : FinestraAnalisi(QStringLiteral("FinestraAmbi"), QStringLiteral("Ambi ritardatari"), storico, dialoghi, true,
                      parent)
{
    QLabel *indipendenza = Testo(this, QStringLiteral("SpiegazioneAmbi"));
    indipendenza->setText(TestoIndipendenzaAmbi());
    indipendenza->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Contenuto()->addWidget(indipendenza);
    m_riepilogo = Testo(this, QStringLiteral("RiepilogoAmbi"));
    Contenuto()->addWidget(m_riepilogo);

    auto *riga = new QHBoxLayout;
    auto *etichetta = new QLabel(QStringLiteral("Solo gli ambi con il &numero:"), this);
    m_numero = new QSpinBox(this);
    m_numero->setObjectName(QStringLiteral("FiltroNumero"));
    // At 0, the lowest value, the spin box shows "tutti", matching the filter's rule that 0 keeps
    // every pair.
    m_numero->setRange(0, NumeroMassimo);
    m_numero->setSpecialValueText(QStringLiteral("tutti"));
    etichetta->setBuddy(m_numero);
    riga->addWidget(etichetta);
    riga->addWidget(m_numero);
    riga->addStretch(1);
    Contenuto()->addLayout(riga);

    m_modello = new ModelloTabella(this);
    auto *filtro = new FiltroAmbi(this);
    filtro->setSourceModel(m_modello);
    m_filtro = filtro;
    auto *vista = new TabellaStrumento(m_filtro, ModelloTabella::RuoloOrdine, QStringLiteral("TabellaAmbi"), this);
    // The most delayed pairs first, as the window's name promises.
    vista->sortByColumn(ColAmboRitardoAttuale, Qt::DescendingOrder);
    m_vista = vista;
    Contenuto()->addWidget(vista, 1);
    Guida::Suggerimenti(this, {
        {QStringLiteral("FiltroNumero"), QStringLiteral("Mostra solo gli ambi che contengono questo numero; \"tutti\" toglie il filtro")},
        {QStringLiteral("TabellaAmbi"), QStringLiteral("I 4.005 ambi, il più ritardato in cima; un clic su un'intestazione ordina per quella colonna")},
    });

    // Both the exported rows and the file name depend on the number, so the export is refreshed
    // right after the filter.
    connect(m_numero, &QSpinBox::valueChanged, this, [this, filtro](int numero) {
        filtro->Imposta(numero);
        AggiornaEsporta();
    });
}

void FinestraAmbi::ImpostaNumero(int numero)
{
    // setValue goes through valueChanged when the value differs, so the filter and the export
    // follow the same path as a user change.
    m_numero->setValue(numero);
}

void FinestraAmbi::Aggiorna()
{
    // The model, the summary and the note on ignored draws all read the one m_dati computed here
    // from the draws currently chosen.
    m_dati = CalcolaRitardiAmbi(EstrazioniScelte());
    m_modello->Imposta(TabellaRitardiAmbi(m_dati));
    m_riepilogo->setText(RiepilogoRitardiAmbi(m_dati));
    NotaIgnorati(m_dati.ignorati);
}

Tabella FinestraAmbi::TabellaDaEsportare() const
{
    return TabellaInVista(*m_vista->model());
}

QString FinestraAmbi::NomeFile() const
{
    // For example, 0 gives "ambi_ritardatari" and 17 gives "ambi_ritardatari_17".
    return m_numero->value() == 0 ? QStringLiteral("ambi_ritardatari")
                                   : QStringLiteral("ambi_ritardatari_%1").arg(m_numero->value());
}
