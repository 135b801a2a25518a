// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/importa.h"

#include <QByteArray>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QTableWidget;

// The mapping step of an import: the archive's first lines under a choice of
// field per column, with its separator and header, as guessed and as the
// user corrects them. Importing is allowed once the mapping is complete.
class FinestraImporta : public QDialog
{
    Q_OBJECT

public:
    FinestraImporta(const QString &nomeFile, const QByteArray &byte,
                    const Importa::TAnteprima &anteprima, QWidget *parent = nullptr);

    Importa::TMappatura Mappatura() const;

private:
    void Riempi();
    void Verifica();

    QByteArray m_byte;
    QList<Importa::Campo> m_colonne;
    QComboBox *comboSeparatore = nullptr;
    QCheckBox *checkIntestazione = nullptr;
    QTableWidget *tabellaAnteprima = nullptr;
    QLabel *labelStato = nullptr;
    QDialogButtonBox *pulsanti = nullptr;
};
