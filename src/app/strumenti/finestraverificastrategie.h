// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/estrazione.h"
#include "verification/backtest.h"

#include "app/strumenti/finestrastrumento.h"

#include <QWidget>

#include <optional>

class Dialoghi;
class GestoreStorico;
class QLocale;
class EsecutoreLavoro;
class ModelloTabella;
class TabellaStrumento;
class QBarSeries;
class QChartView;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

// 10 to the power esponente written out in the locale's digits, as the
// chart's logarithmic axis shows it: "0,001", "1.000.000" in Italian.
QString PotenzaDiDieci(int esponente, const QLocale &locale);

// "Verifica strategie": every generator of the program replayed over the
// history, draw by draw, and compared with chance.
class FinestraVerificaStrategie final : public FinestraStrumento
{
    Q_OBJECT

public:
    // seme: GRANSORTE_SEED when set; otherwise each run takes one from the clock.
    FinestraVerificaStrategie(GestoreStorico *storico, std::optional<quint32> seme, Dialoghi *dialoghi,
                              QWidget *genitore = nullptr);
    ~FinestraVerificaStrategie() override;

    // The buttons' work, callable by tests.
    void Avvia();
    // Whether a run goes on; Annulla asks it to stop.
    bool InCorso() const;
    void Annulla();
    void EsportaCsv(const QString &percorso) { EsportaIn(percorso); }
    const ModelloTabella *Modello() const { return m_modello; }

    QByteArray CsvDaEsportare() const override;
    bool EsportaPossibile() const override;
    bool EsportaIn(const QString &percorso) override;

signals:
    // A run has ended, completed or cancelled.
    void Terminata();

protected:
    void closeEvent(QCloseEvent *evento) override;
    // Results of another history are cleared; a run goes on, labelled when it ends.
    void StoricoCambiato() override;
    QString NomeFile() const override { return QStringLiteral("verifica_strategie"); }

private:
    // A run's results with what they were computed from.
    struct Corsa
    {
        EsitoBacktest esito;
        qsizetype estrazioni = 0;
        int giocatePerEstrazione = 0;
        quint32 seme = 0;
    };

    void Concludi(Corsa corsa);
    void MostraGeneratore(int riga);
    void AdattaColonne();
    // Empties the table, the chart and the verdict.
    void Svuota();

    TEstrazioni m_estrazioni;
    std::optional<quint32> m_semeImpostato;

    Corsa m_corsa;                   // the run shown
    bool m_storicoCambiato = false;  // the history was reloaded while a run went on

    EsecutoreLavoro *m_lavoro = nullptr;
    QSpinBox *m_giocatePerEstrazione = nullptr;
    QPushButton *m_avvia = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_verdetto = nullptr;
    TabellaStrumento *m_tabella = nullptr;
    QChartView *m_grafico = nullptr;
    ModelloTabella *m_modello = nullptr;
    QList<Confronto> m_confronti; // the rows of the table, for the chart
};
