// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/periodo.h"
#include "history/estrazione.h"

#include <QSize>
#include <QString>
#include <QTableView>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class Dialoghi;
class QAbstractItemModel;
class QComboBox;
class CampoData;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QSettings;
class QSortFilterProxyModel;
class QSpinBox;
class QThread;
class QVBoxLayout;
class GestoreStorico;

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
    // The width a column's values need, whatever its title.
    int LarghezzaValori(int colonna) const { return sizeHintForColumn(colonna); }

protected:
    void resizeEvent(QResizeEvent *evento) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori) override;

private:
    void AggiornaFissa();

    QSortFilterProxyModel *m_ordine = nullptr;
    QTableView *m_fissa = nullptr;
};

// What work off a window's thread sees of the window: whether "Annulla" was
// pressed, and the progress bar. Safe to call from the worker.
class ControlloLavoro
{
public:
    bool Annullato() const { return m_annulla.load(std::memory_order_relaxed); }
    // For logic that polls the flag itself.
    const std::atomic_bool *SegnaleAnnulla() const { return &m_annulla; }
    // frazione from 0 to 1; testo, when given, replaces the bar's text.
    void Avanza(double frazione, const std::optional<QString> &testo = std::nullopt) const
    {
        if (m_avanza)
            m_avanza(frazione, testo);
    }

private:
    friend class FinestraStrumento;
    std::atomic_bool m_annulla = false;
    std::function<void(double, const std::optional<QString> &)> m_avanza;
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

    // Whether work started by AvviaLavoro is running; Annulla asks it to stop.
    bool InCorso() const { return m_lavoro != nullptr; }
    void Annulla();

protected:
    // The history has changed: show it, keeping the user's choices.
    virtual void StoricoCambiato() = 0;
    // The base of the file name, without period and extension.
    virtual QString NomeFile() const = 0;

    QVBoxLayout *Contenuto() const { return m_contenuto; }
    QHBoxLayout *Pulsanti() const { return m_pulsanti; }
    QPushButton *PulsanteEsporta() const { return m_esporta; }
    Dialoghi *dialoghi() const { return m_dialoghi; }
    // The period's draws, after PeriodoCambiato; none when the period gave
    // none (the note says why).
    std::span<const TEstrazione> EstrazioniScelte() const;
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

    // The file dialog's filters of "Esporta…"; EsportaIn reads the name chosen.
    virtual QString FiltriEsportazione() const;

    // Puts avvio, "Annulla" and the progress bar at the end of riga: avvio is
    // off while work runs, "Annulla" only then. testoBarra: the bar's text
    // when no work runs.
    void AggiungiControlliLavoro(QHBoxLayout *riga, QPushButton *avvio,
                                 const QString &testoBarra = QStringLiteral("%p%"));
    QProgressBar *BarraLavoro() const { return m_barraLavoro; }
    // Runs lavoro(const ControlloLavoro &) on a thread of its own and hands
    // its value to fine on the window's thread, after the controls are back
    // to rest. lavoro gets copies only: whatever the window shows later comes
    // with the parameters it was computed from. False when work already runs.
    template<class Lavoro, class Fine>
    bool AvviaLavoro(Lavoro lavoro, Fine fine)
    {
        using Risultato = std::invoke_result_t<Lavoro &, const ControlloLavoro &>;
        auto esito = std::make_shared<std::optional<Risultato>>();
        return AvviaLavoroGrezzo(
            [lavoro = std::move(lavoro), esito](const ControlloLavoro &c) mutable { esito->emplace(lavoro(c)); },
            [fine = std::move(fine), esito]() mutable { fine(std::move(**esito)); });
    }
    // Stops the work and waits for it; its value is dropped. False when none ran.
    bool FermaLavoro();

private:
    bool AvviaLavoroGrezzo(std::function<void(const ControlloLavoro &)> lavoro, std::function<void()> fine);
    void ConcludiLavoro();
    void ControlliLavoroARiposo();
    void SalvaGeometria() const;
    void AggiornaControlliPeriodo();
    void PeriodoModificato();

    QString m_titolo;
    GestoreStorico *m_storico;
    Dialoghi *m_dialoghi;
    TEstrazioni m_estrazioniPeriodo;
    Esito<Selezione> m_selezione = Fallimento{};
    QComboBox *m_tipoPeriodo = nullptr;
    QSpinBox *m_ultime = nullptr;
    CampoData *m_dal = nullptr;
    CampoData *m_al = nullptr;
    QLabel *m_nota = nullptr;
    QVBoxLayout *m_contenuto = nullptr;
    QHBoxLayout *m_pulsanti = nullptr;
    QPushButton *m_esporta = nullptr;
    bool m_inAggiornamento = false;

    QThread *m_lavoro = nullptr;
    std::shared_ptr<ControlloLavoro> m_controllo;
    std::function<void()> m_fineLavoro;
    quint64 m_numeroLavoro = 0; // progress of a stopped run is not this one's
    QPushButton *m_avvioLavoro = nullptr;
    QPushButton *m_annullaLavoro = nullptr;
    QProgressBar *m_barraLavoro = nullptr;
    QString m_testoBarra;
};
