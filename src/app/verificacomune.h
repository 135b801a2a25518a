#pragma once

#include <QString>

class Dialoghi;
class QAbstractItemModel;
class QHBoxLayout;
class QPushButton;
class QSize;
class QTableView;
class QWidget;

// Pieces the two "Verifica" windows share.

// A sortable table over the model, through a sort proxy.
QTableView *TabellaOrdinabile(QAbstractItemModel *modello, QWidget *genitore, const char *nome);

// The bottom row of a window: "Esporta CSV…" on the left, returned through
// esporta, and "Chiudi", which closes the window, on the right.
QHBoxLayout *RigaInBasso(QWidget *finestra, QPushButton *&esporta);

// A window's size, kept in the settings under its objectName.
void RipristinaDimensioni(QWidget *finestra, const QSize &predefinite);
void SalvaDimensioni(const QWidget *finestra);

// The table as the model shows it, in CSV for an Italian spreadsheet, written
// whole or not at all; a failure is told through the dialogs.
void ScriviCsv(const QAbstractItemModel &modello, const QString &percorso, Dialoghi *dialoghi);
// The same into a file the user chooses, nomeProposto offered first.
void EsportaCsvScelto(const QAbstractItemModel &modello, const QString &nomeProposto, Dialoghi *dialoghi);
