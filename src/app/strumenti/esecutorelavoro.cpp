// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/strumenti/esecutorelavoro.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <utility>

// Runs one job at a time on its own QThread, tied to a window's start button, "Annulla" and
// progress bar. AvviaGrezzo makes a fresh ControlloLavoro shared with the thread and routes
// QThread::finished to Concludi. On the window's thread, Concludi puts the controls at rest and
// then calls fine. The worker's progress is posted back as queued calls tagged with the run
// number. Annulla only raises the flag. Ferma raises it, waits and drops fine, while the
// destructor raises it and waits.
EsecutoreLavoro::EsecutoreLavoro(QWidget *finestra) : QObject(finestra), m_finestra(finestra)
{
}

EsecutoreLavoro::~EsecutoreLavoro()
{
    // The controls may be gone with the window already: only the thread is waited for.
    if (!m_thread)
        return;
    // Raising the flag lets work that polls Annullato return early, so the wait below can end
    // sooner.
    m_controllo->m_annulla = true;
    m_thread->wait();
    delete m_thread;
}

void EsecutoreLavoro::AggiungiControlli(QHBoxLayout *riga, QPushButton *avvio, const QString &testoBarra)
{
    m_avvio = avvio;
    m_annulla = new QPushButton(QStringLiteral("Annulla"), m_finestra);
    m_annulla->setObjectName(QStringLiteral("ButtonAnnulla"));
    m_annulla->setToolTip(QStringLiteral("Interrompe il lavoro in corso; la finestra resta utilizzabile"));
    m_annulla->setEnabled(false);
    connect(m_annulla, &QPushButton::clicked, this, &EsecutoreLavoro::Annulla);
    m_barra = new QProgressBar(m_finestra);
    m_barra->setObjectName(QStringLiteral("BarraAvanzamento"));
    m_barra->setRange(0, 1000);
    m_barra->setValue(0);
    m_testoBarra = testoBarra;
    m_barra->setFormat(testoBarra);
    riga->addWidget(avvio);
    riga->addWidget(m_annulla);
    riga->addWidget(m_barra, 1);
}

bool EsecutoreLavoro::AvviaGrezzo(std::function<void(const ControlloLavoro &)> lavoro, std::function<void()> fine)
{
    if (m_thread)
        return false;
    // Each run gets a new number, so progress still queued from a stopped run fails the check in
    // the posted call and leaves the bar alone.
    const quint64 numero = ++m_numero;
    m_controllo = std::make_shared<ControlloLavoro>();
    m_controllo->m_avanza = [this, numero](double frazione, const std::optional<QString> &testo) {
        // Posted here, which outlives the thread: Ferma and the destructor wait for it.
        QMetaObject::invokeMethod(
            this,
            [this, numero, frazione, testo] {
                if (numero != m_numero || !m_thread || !m_barra)
                    return;
                const int massimo = m_barra->maximum();
                // With the bar's 0–1000 range, frazione 0.25 shows 250; values outside 0–1 are
                // clamped to the ends.
                m_barra->setValue(std::clamp(int(frazione * massimo), m_barra->minimum(), massimo));
                if (testo)
                    m_barra->setFormat(*testo);
            },
            Qt::QueuedConnection);
    };
    m_fine = std::move(fine);
    if (m_avvio)
        m_avvio->setEnabled(false);
    if (m_annulla)
        m_annulla->setEnabled(true);
    if (m_barra) {
        m_barra->setValue(0);
        m_barra->setFormat(m_testoBarra);
    }
    // The thread holds its own copy of the shared pointer, so ControlloLavoro lives until the work
    // returns even after m_controllo is reset.
    m_thread = QThread::create([controllo = m_controllo, lavoro = std::move(lavoro)] { lavoro(*controllo); });
    connect(m_thread, &QThread::finished, this, &EsecutoreLavoro::Concludi);
    emit Avviato();
    m_thread->start();
    return true;
}

void EsecutoreLavoro::Annulla()
{
    if (m_controllo)
        m_controllo->m_annulla = true;
}

void EsecutoreLavoro::ControlliARiposo()
{
    if (m_avvio)
        m_avvio->setEnabled(true);
    if (m_annulla)
        m_annulla->setEnabled(false);
    if (m_barra)
        m_barra->setFormat(m_testoBarra);
}

void EsecutoreLavoro::Concludi()
{
    // Work stopped by Ferma has been dealt with already.
    if (!m_thread)
        return;
    m_thread->wait();
    m_thread->deleteLater();
    m_thread = nullptr;
    m_controllo.reset();
    // fine is moved out before it runs, with m_thread already null, so fine may start a new run
    // without the two clashing.
    const std::function<void()> fine = std::exchange(m_fine, {});
    ControlliARiposo();
    fine();
    emit Concluso();
}

bool EsecutoreLavoro::Ferma()
{
    if (!m_thread)
        return false;
    // The thread's finished signal no longer reaches Concludi, which could otherwise run after
    // this thread is deleted here.
    disconnect(m_thread, nullptr, this, nullptr);
    m_controllo->m_annulla = true;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_controllo.reset();
    m_fine = {};
    ControlliARiposo();
    if (m_barra)
        m_barra->setValue(0);
    emit Concluso();
    return true;
}
