/*
 * Helpers for verification windows: a sortable table view, the bottom row of buttons, window sizes
 * kept in QSettings under "Finestre/" and the objectName, and CSV export. TabellaOrdinabile puts a
 * proxy that sorts by ModelloTabella::RuoloOrdine between the model and the view. EsportaCsvScelto
 * asks the user for a path and hands it to ScriviCsv, which writes the table as it is shown
 * through QSaveFile.
 */
#include "app/verificacomune.h"

#include "app/dialoghi.h"
#include "app/modelli/modellotabella.h"
#include "core/esporta.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QSize>
#include <QSortFilterProxyModel>
#include <QTableView>

QTableView *TabellaOrdinabile(QAbstractItemModel *modello, QWidget *genitore, const char *nome)
{
    // The proxy has genitore as parent, not the view, so it is destroyed with the window.
    auto *ordine = new QSortFilterProxyModel(genitore);
    ordine->setSourceModel(modello);
    ordine->setSortRole(ModelloTabella::RuoloOrdine);
    auto *vista = new QTableView(genitore);
    vista->setObjectName(QLatin1String(nome));
    vista->setModel(ordine);
    vista->setSortingEnabled(true);
    vista->sortByColumn(-1, Qt::AscendingOrder);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setAlternatingRowColors(true);
    vista->verticalHeader()->setVisible(false);
    vista->horizontalHeader()->setStretchLastSection(true);
    return vista;
}

// The export button is returned through esporta so the caller connects its own export; only Chiudi
// is wired here.
QHBoxLayout *RigaInBasso(QWidget *finestra, QPushButton *&esporta)
{
    esporta = new QPushButton(QStringLiteral("Esporta CSV…"), finestra);
    esporta->setObjectName(QStringLiteral("ButtonEsporta"));
    auto *chiudi = new QPushButton(QStringLiteral("Chiudi"), finestra);
    chiudi->setObjectName(QStringLiteral("ButtonChiudi"));
    QObject::connect(chiudi, &QPushButton::clicked, finestra, &QWidget::close);
    auto *riga = new QHBoxLayout;
    riga->addWidget(esporta);
    riga->addStretch();
    riga->addWidget(chiudi);
    return riga;
}

namespace {

QString Chiave(const QWidget *finestra)
{
    return QStringLiteral("Finestre/%1").arg(finestra->objectName());
}

} // namespace

void RipristinaDimensioni(QWidget *finestra, const QSize &predefinite)
{
    const QSettings impostazioni(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Gransorte"),
                                 QStringLiteral("Gransorte"));
    const QSize salvate = impostazioni.value(Chiave(finestra)).toSize();
    // A missing key reads as an invalid QSize, which makes the window open at the default size.
    finestra->resize(salvate.isValid() ? salvate : predefinite);
}

void SalvaDimensioni(const QWidget *finestra)
{
    QSettings impostazioni(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Gransorte"),
                           QStringLiteral("Gransorte"));
    impostazioni.setValue(Chiave(finestra), finestra->size());
}

void ScriviCsv(const QAbstractItemModel &modello, const QString &percorso, Dialoghi *dialoghi)
{
    // QSaveFile replaces the file only on commit; a failed open or commit is reported with its
    // error text.
    QSaveFile file(percorso);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(Esporta::Csv(TabellaInVista(modello)));
        if (file.commit())
            return;
    }
    dialoghi->Messaggio(QStringLiteral("Impossibile salvare il file %1: %2").arg(percorso, file.errorString()));
}

void EsportaCsvScelto(const QAbstractItemModel &modello, const QString &nomeProposto, Dialoghi *dialoghi)
{
    const QString percorso =
        dialoghi->NomeFileDaSalvare(QStringLiteral("Esporta in CSV"), nomeProposto, QStringLiteral("File CSV (*.csv)"));
    // An empty path means the user cancelled the dialog.
    if (!percorso.isEmpty())
        ScriviCsv(modello, percorso, dialoghi);
}
