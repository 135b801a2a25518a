#pragma once

#include "history/estrazione.h"
#include "verification/backtest.h"

#include <QWidget>

#include <atomic>
#include <optional>

class Dialoghi;
class ModelloTabella;
class QBarSeries;
class QChartView;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QThread;

// "Verifica strategie": every generator of the program replayed over the
// history, draw by draw, and compared with chance.
class FinestraVerificaStrategie final : public QWidget
{
    Q_OBJECT

public:
    // seme: GRANSORTE_SEED when set; otherwise each run takes one from the clock.
    FinestraVerificaStrategie(const TEstrazioni &estrazioni, std::optional<quint32> seme, Dialoghi *dialoghi,
                              QWidget *genitore = nullptr);
    ~FinestraVerificaStrategie() override;

    void ImpostaEstrazioni(const TEstrazioni &estrazioni);

    // The buttons' work, callable by tests.
    void Avvia();
    void Annulla();
    void EsportaCsv(const QString &percorso);
    bool InCorso() const { return m_lavoro != nullptr; }
    const ModelloTabella *Modello() const { return m_modello; }

signals:
    // A run has ended, completed or cancelled.
    void Terminata();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void Concludi();
    void MostraGeneratore(int riga);
    void Ferma();

    TEstrazioni m_estrazioni;
    std::optional<quint32> m_semeImpostato;
    Dialoghi *m_dialoghi;

    QThread *m_lavoro = nullptr;
    std::atomic_bool m_annulla = false;
    EsitoBacktest m_esito;
    quint32 m_seme = 0;

    QSpinBox *m_giocatePerEstrazione = nullptr;
    QPushButton *m_avvia = nullptr;
    QPushButton *m_annullaPulsante = nullptr;
    QPushButton *m_esporta = nullptr;
    QProgressBar *m_avanzamento = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_verdetto = nullptr;
    QTableView *m_tabella = nullptr;
    QChartView *m_grafico = nullptr;
    ModelloTabella *m_modello = nullptr;
    QList<Confronto> m_confronti; // the rows of the table, for the chart
};
