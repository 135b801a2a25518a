// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/importa.h"

#include <QByteArray>
#include <QDialog>

#include <optional>

class ModelloTabella;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TabellaStrumento;

// The mapping step of an import: the archive's first lines under a choice of
// field per column, with its separator and header, as guessed and as the
// user corrects them. Importing is allowed once the mapping is complete.
// Its size and place are remembered; Esc and Ctrl+W give up.
class FinestraImporta final : public QDialog
{
    Q_OBJECT

public:
    FinestraImporta(const QString &nomeFile, const QByteArray &byte, const Importa::TAnteprima &anteprima,
                    QWidget *genitore = nullptr);
    ~FinestraImporta() override;

    Importa::TMappatura Mappatura() const;
    // Shows the window over the others and waits: the mapping when the user
    // pressed "Importa", none when the window was closed otherwise.
    std::optional<Importa::TMappatura> Esegui();

    void done(int esito) override;

private:
    void Riempi();
    void Verifica();
    void Conferma();

    QByteArray m_byte;
    QList<Importa::Campo> m_colonne;
    QComboBox *comboSeparatore = nullptr;
    QCheckBox *checkIntestazione = nullptr;
    ModelloTabella *m_modello = nullptr;
    TabellaStrumento *tabellaAnteprima = nullptr;
    QLabel *labelStato = nullptr;
    QPushButton *m_importa = nullptr;
};
