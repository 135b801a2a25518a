// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/finestrastrumento.h"
#include "core/impostazioni.h"
#include "sistemi/sistemi.h"

#include <QList>

#include <atomic>
#include <optional>
#include <variant>

class ModelloTabella;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QThread;
class QToolButton;

// "Sistemi": the player's numbers played as an integral, reduced or
// conditioned system, with its cost before developing it, its proven
// guarantee and its exact odds after.
class FinestraSistemi final : public FinestraStrumento
{
    Q_OBJECT

public:
    FinestraSistemi(GestoreStorico *storico, const Impostazioni &impostazioni, Dialoghi *dialoghi,
                    QWidget *genitore = nullptr);
    ~FinestraSistemi() override;

    // The parameters the fields say, or the message of the first mistake.
    std::variant<Sistemi::Parametri, QString> Parametri() const;

    // The buttons' work, callable by tests.
    void Sviluppa();
    void Annulla();
    void SalvaNeiBiglietti(const QString &percorso);
    bool InCorso() const { return m_lavoro != nullptr; }
    const std::optional<Sistemi::Sistema> &Sistema() const { return m_sistema; }
    const ModelloTabella *ModelloColonne() const { return m_modelloColonne; }

    QByteArray CsvDaEsportare() const override;
    bool EsportaPossibile() const override;

signals:
    // A development has ended: built, refused or cancelled.
    void Terminata();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void StoricoCambiato() override {}
    QString NomeFile() const override { return QStringLiteral("sistema"); }

private:
    void NumeriScritti();
    void TabelloneCambiato();
    void AggiornaCosto();
    void AggiornaTipo();
    void Concludi();
    void Ferma();
    void Mostra();

    Sistemi::Prezzi m_prezzi;
    std::optional<Sistemi::Sistema> m_sistema;
    std::variant<Sistemi::Sistema, QString> m_esito = QString();
    QThread *m_lavoro = nullptr;
    std::atomic_bool m_annulla = false;
    bool m_inAggiornamento = false;

    QList<QToolButton *> m_tabellone;
    QLineEdit *m_numeri = nullptr;
    QLineEdit *m_fissi = nullptr;
    QComboBox *m_tipo = nullptr;
    QSpinBox *m_garantiti = nullptr;
    QSpinBox *m_su = nullptr;
    QLineEdit *m_somma = nullptr;
    QLineEdit *m_pari = nullptr;
    QSpinBox *m_consecutivi = nullptr;
    QSpinBox *m_decina = nullptr;
    QCheckBox *m_superstar = nullptr;
    QLineEdit *m_seme = nullptr;
    QDoubleSpinBox *m_tempo = nullptr;
    QLabel *m_costo = nullptr;
    QPushButton *m_sviluppa = nullptr;
    QPushButton *m_annullaPulsante = nullptr;
    QPushButton *m_salva = nullptr;
    QProgressBar *m_avanzamento = nullptr;
    QLabel *m_riepilogo = nullptr;
    QLabel *m_frase = nullptr;
    ModelloTabella *m_modelloColonne = nullptr;
    ModelloTabella *m_modelloProbabilita = nullptr;
};
