// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/periodo.h"
#include "history/estrazione.h"

#include <QSize>
#include <QString>
#include <QTableView>
#include <QWidget>

class Dialoghi;
class QAbstractItemModel;
class QComboBox;
class CampoData;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSettings;
class QSortFilterProxyModel;
class QSpinBox;
class QVBoxLayout;
class GestoreStorico;

// The settings file of the program's own windows, the only place that builds one.
QSettings *NuoveImpostazioniFinestre(QObject *genitore = nullptr);

// A table of a tool window: sortable through its proxy, with the first
// column kept in view when the table scrolls sideways.
class TabellaStrumento final : public QTableView
{
    Q_OBJECT

public:
    // ruoloOrdine: the role the proxy sorts by.
    TabellaStrumento(QAbstractItemModel *modello, int ruoloOrdine, const QString &nome, QWidget *genitore);

    QSortFilterProxyModel *Ordine() const { return m_ordine; }
    // The view that keeps the first column in place.
    QTableView *ColonnaFissa() const { return m_fissa; }

protected:
    void resizeEvent(QResizeEvent *evento) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori) override;

private:
    void AggiornaFissa();

    QSortFilterProxyModel *m_ordine = nullptr;
    QTableView *m_fissa = nullptr;
};

// A window beyond the tabs, over the main one and non-modal: size and place
// remembered, Esc and Ctrl+W close it, "Esporta…" and "Chiudi" at the
// bottom, an optional period with the period in the title, and a refresh
// when the history changes that keeps what the user chose.
class FinestraStrumento : public QWidget
{
    Q_OBJECT

public:
    struct Opzioni
    {
        bool conPeriodo = false;
        QSize dimensione{900, 560}; // the default, clipped to fit a 1366x768 screen
    };

    FinestraStrumento(const QString &nome, const QString &titolo, GestoreStorico *storico, Dialoghi *dialoghi,
                      QWidget *genitore, Opzioni opzioni);
    ~FinestraStrumento() override;

    const QString &Titolo() const { return m_titolo; }
    GestoreStorico *storico() const { return m_storico; }

    // The period chosen, for windows that have one.
    Periodo PeriodoScelto() const;
    void ImpostaPeriodo(const Periodo &periodo);

    // What "Esporta…" writes, and whether there is something to write now.
    virtual QByteArray CsvDaEsportare() const = 0;
    virtual bool EsportaPossibile() const { return true; }
    // The name both "Esporta…" of the window and "File" > "Esporta…" offer:
    // the window's own name, and its period when it has one.
    QString NomeFileEsportazione() const;
    // Asks for a file and writes the CSV there.
    void Esporta();
    // Writes the CSV to percorso; false when it failed (the reason is shown).
    virtual bool EsportaIn(const QString &percorso);

    // A new table of the window, through one sort proxy.
    TabellaStrumento *NuovaTabella(QAbstractItemModel *modello, int ruoloOrdine, const QString &nome,
                                   QWidget *genitore);

    // The largest default that fits a 1366x768 screen with its title bar and panel.
    static constexpr QSize DimensioneMassima{1340, 680};

protected:
    // The history has changed: show it, keeping the user's choices.
    virtual void StoricoCambiato() = 0;
    // The base of the file name, without period and extension.
    virtual QString NomeFile() const = 0;

    QVBoxLayout *Contenuto() const { return m_contenuto; }
    QHBoxLayout *Pulsanti() const { return m_pulsanti; }
    QPushButton *PulsanteEsporta() const { return m_esporta; }
    Dialoghi *dialoghi() const { return m_dialoghi; }
    // The period's selection over the draws, after PeriodoCambiato.
    const Selezione &selezione() const { return m_selezione; }
    // Selects the period over estrazioni (kept) and retitles the window.
    void SelezionaPeriodo(const TEstrazioni &estrazioni);
    // The period has changed: recompute.
    virtual void PeriodoCambiato() {}
    // Adds a sentence to the note under the period (bad values skipped, …).
    void AggiungiNota(const QString &testo);
    void CancellaNota();
    // Enables "Esporta…" as EsportaPossibile says.
    void AggiornaEsporta();

    void closeEvent(QCloseEvent *evento) override;

private:
    void SalvaGeometria() const;
    void AggiornaControlliPeriodo();
    void PeriodoModificato();

    QString m_titolo;
    GestoreStorico *m_storico;
    Dialoghi *m_dialoghi;
    TEstrazioni m_estrazioniPeriodo;
    Selezione m_selezione;
    QComboBox *m_tipoPeriodo = nullptr;
    QSpinBox *m_ultime = nullptr;
    CampoData *m_dal = nullptr;
    CampoData *m_al = nullptr;
    QLabel *m_nota = nullptr;
    QVBoxLayout *m_contenuto = nullptr;
    QHBoxLayout *m_pulsanti = nullptr;
    QPushButton *m_esporta = nullptr;
    bool m_inAggiornamento = false;
};
