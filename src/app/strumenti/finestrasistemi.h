// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/strumenti/finestrastrumento.h"
#include "core/impostazioni.h"
#include "sistemi/sistemi.h"

#include <QList>

#include <functional>

#include <optional>

class EsecutoreLavoro;
class GestoreBiglietti;
class ModelloTabella;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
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
    Esito<Sistemi::Parametri> Parametri() const;

    // The ticket book "Salva nei biglietti" appends to; none: nothing is saved.
    void ImpostaBiglietti(GestoreBiglietti *biglietti);

    // The buttons' work, callable by tests.
    void Sviluppa();
    // Whether a development goes on; Annulla asks it to stop.
    bool InCorso() const;
    void Annulla();
    void SalvaNeiBiglietti();
    // "Stampa…": the system's columns with a preview and the print dialog.
    void Stampa();
    // Adds to the board the rows selected in "Ritardi e frequenze", or else
    // the number of "Storia di un numero": the open ones among the windows
    // of this window's parent. The status line says what happened.
    void UsaNumeriSelezionati();
    // Empties the board: no number, no fixed number.
    void Svuota();
    // Makes n a fixed number, or a number no longer fixed: a right click on the board.
    void CambiaFisso(qint32 n);
    // Asks for the columns to be checked in "Verifica biglietti".
    void Verifica();
    // Sets the conditions given, leaving the others as they are, and shows
    // nota under them until one of them is changed.
    void ImpostaCondizione(const Sistemi::Filtri &condizione, const QString &nota);
    // For tests: run on the worker as the odds start, before they are computed.
    void AllInizioDelleProbabilita(std::function<void()> azione) { m_allInizioProbabilita = std::move(azione); }
    const std::optional<Sistemi::Sistema> &Sistema() const { return m_sistema; }
    const ModelloTabella *ModelloColonne() const { return m_modelloColonne; }
    // Whether the system shown was developed from what the fields say now:
    // only then can it be saved, checked, exported or printed.
    bool RisultatoValido() const { return m_risultatoValido; }

    QByteArray CsvDaEsportare() const override;
    // The same system as gransorte-cli sistema prints it as text.
    QByteArray TestoDaEsportare() const;
    bool EsportaPossibile() const override;
    // A name ending in .txt gets the text, any other the CSV.
    bool EsportaIn(const QString &percorso) override;

signals:
    // A development has ended: built, refused or cancelled.
    void Terminata();
    // "Verifica": these plays, in the ticket file's form, to be checked.
    void VerificaRichiesta(const QStringList &giocate);
    // The system shown became valid for the fields, or stopped being.
    void RisultatoCambiato(bool valido);

protected:
    void closeEvent(QCloseEvent *evento) override;
    void StoricoCambiato() override {}
    QString NomeFile() const override { return QStringLiteral("sistema"); }
    QString FiltriEsportazione() const override;

private:
    void NumeriScritti();
    void TabelloneCambiato();
    void AggiornaCosto();
    void AggiornaTipo();
    void AggiornaRisultato();
    void Concludi(Esito<Sistemi::Sistema> esito);
    void Mostra();
    void AggiungiAlTabellone(const QList<qint32> &numeri, const QString &fonte);
    // The status line under the command row, hidden when empty.
    void Stato(const QString &testo);
    void BigliettiCambiati();

    Esito<Sistemi::Prezzi> m_prezzi;
    std::optional<Sistemi::Sistema> m_sistema;
    bool m_risultatoValido = false;
    bool m_inAggiornamento = false;
    std::function<void()> m_allInizioProbabilita;
    GestoreBiglietti *m_biglietti = nullptr;

    EsecutoreLavoro *m_lavoro = nullptr;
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
    QLineEdit *m_numeriSuperstar = nullptr;
    QLineEdit *m_variante = nullptr;
    QDoubleSpinBox *m_tempo = nullptr;
    QLabel *m_costo = nullptr;
    QPushButton *m_sviluppa = nullptr;
    QPushButton *m_salva = nullptr;
    QPushButton *m_verifica = nullptr;
    QPushButton *m_stampa = nullptr;
    QLabel *m_stato = nullptr;
    QLabel *m_notaCondizione = nullptr;
    QLabel *m_nonAggiornato = nullptr;
    QLabel *m_riepilogo = nullptr;
    QLabel *m_nota = nullptr;
    QLabel *m_frase = nullptr;
    ModelloTabella *m_modelloColonne = nullptr;
    ModelloTabella *m_modelloProbabilita = nullptr;
};
