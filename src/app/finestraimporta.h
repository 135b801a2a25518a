// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/finestrastrumento.h"
#include "history/importa.h"

#include <QByteArray>

#include <optional>

class ModelloTabella;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The mapping step of an import: the archive's first lines under a choice of
// field per column, with its separator and header, as guessed and as the
// user corrects them. Importing is allowed once the mapping is complete.
class FinestraImporta final : public FinestraStrumento
{
    Q_OBJECT

public:
    FinestraImporta(const QString &nomeFile, const QByteArray &byte, const Importa::TAnteprima &anteprima,
                    QWidget *genitore = nullptr);

    Importa::TMappatura Mappatura() const;
    // Shows the window over the others and waits: the mapping when the user
    // pressed "Importa", none when the window was closed otherwise.
    std::optional<Importa::TMappatura> Esegui();

    // A step of the import has nothing to export.
    QByteArray CsvDaEsportare() const override { return {}; }
    bool EsportaPossibile() const override { return false; }

signals:
    // Closed, by "Importa" or otherwise.
    void Conclusa();

protected:
    // The archive is not the history: nothing to refresh.
    void StoricoCambiato() override {}
    QString NomeFile() const override { return QStringLiteral("importa"); }
    void closeEvent(QCloseEvent *evento) override;

private:
    void Riempi();
    void Verifica();
    void Conferma();

    QByteArray m_byte;
    QList<Importa::Campo> m_colonne;
    bool m_accettata = false;
    QComboBox *comboSeparatore = nullptr;
    QCheckBox *checkIntestazione = nullptr;
    ModelloTabella *m_modello = nullptr;
    TabellaStrumento *tabellaAnteprima = nullptr;
    QLabel *labelStato = nullptr;
    QPushButton *m_importa = nullptr;
};
