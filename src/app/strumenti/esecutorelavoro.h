// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QThread;
class QWidget;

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
    friend class EsecutoreLavoro;
    std::atomic_bool m_annulla = false;
    std::function<void(double, const std::optional<QString> &)> m_avanza;
};

// Long work of a window on a thread of its own, one run at a time, with the
// window's start button, "Annulla" and a progress bar. The window stops it
// (Ferma) in its own destructor, while what the run's callbacks reach still
// exists; destroyed while a run goes on, it only waits for the thread.
class EsecutoreLavoro final : public QObject
{
    Q_OBJECT

public:
    // finestra: the window the controls belong to.
    explicit EsecutoreLavoro(QWidget *finestra);
    ~EsecutoreLavoro() override;

    // Puts avvio, "Annulla" and the progress bar at the end of riga: avvio is
    // off while work runs, "Annulla" only then. testoBarra: the bar's text
    // when no work runs.
    void AggiungiControlli(QHBoxLayout *riga, QPushButton *avvio, const QString &testoBarra = QStringLiteral("%p%"));
    QProgressBar *Barra() const { return m_barra; }

    // Runs lavoro(const ControlloLavoro &) on a thread of its own and hands
    // its value to fine on the window's thread, after the controls are back
    // to rest. lavoro gets copies only: whatever the window shows later comes
    // with the parameters it was computed from. False when work already runs.
    template<class Lavoro, class Fine>
    bool Avvia(Lavoro lavoro, Fine fine)
    {
        using Risultato = std::invoke_result_t<Lavoro &, const ControlloLavoro &>;
        auto esito = std::make_shared<std::optional<Risultato>>();
        return AvviaGrezzo(
            [lavoro = std::move(lavoro), esito](const ControlloLavoro &c) mutable { esito->emplace(lavoro(c)); },
            [fine = std::move(fine), esito]() mutable { fine(std::move(**esito)); });
    }
    // Stops the work and waits for it; its value is dropped. False when none ran.
    bool Ferma();
    // Asks the work to stop; it ends as it does when done, through fine.
    void Annulla();
    bool InCorso() const { return m_thread != nullptr; }

signals:
    // A run has started.
    void Avviato();
    // A run is over and the controls are at rest: after its fine, or stopped.
    void Concluso();

private:
    bool AvviaGrezzo(std::function<void(const ControlloLavoro &)> lavoro, std::function<void()> fine);
    void Concludi();
    void ControlliARiposo();

    QWidget *m_finestra;
    QThread *m_thread = nullptr;
    std::shared_ptr<ControlloLavoro> m_controllo;
    std::function<void()> m_fine;
    quint64 m_numero = 0; // progress of a stopped run is not this one's
    QPushButton *m_avvio = nullptr;
    QPushButton *m_annulla = nullptr;
    QProgressBar *m_barra = nullptr;
    QString m_testoBarra;
};
