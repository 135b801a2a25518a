// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

class Dialoghi;
class GestoreStorico;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SelettorePeriodo;

// A window beyond the tabs, over the main one and non-modal: size and place
// remembered, Esc and Ctrl+W close it, "Esporta…" and "Chiudi" at the
// bottom, the period in the title when the window has a period bar, a note
// under it, and a refresh when the history changes that keeps what the user
// chose. Its boxes open over it. The rest is made of parts the window picks:
// SelettorePeriodo, EsecutoreLavoro, TabellaStrumento.
class FinestraStrumento : public QWidget
{
    Q_OBJECT

public:
    // dimensione: the default size, clipped to fit a 1366x768 screen.
    FinestraStrumento(const QString &nome, const QString &titolo, GestoreStorico *storico, Dialoghi *dialoghi,
                      QWidget *genitore, QSize dimensione);
    ~FinestraStrumento() override;

    const QString &Titolo() const { return m_titolo; }
    GestoreStorico *storico() const { return m_storico; }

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

protected:
    // The history has changed: show it, keeping the user's choices.
    virtual void StoricoCambiato() = 0;
    // The base of the file name, without period and extension.
    virtual QString NomeFile() const = 0;

    QVBoxLayout *Contenuto() const { return m_contenuto; }
    QHBoxLayout *Pulsanti() const { return m_pulsanti; }
    QPushButton *PulsanteEsporta() const { return m_esporta; }
    // The boxes of this window.
    Dialoghi *dialoghi() const { return m_dialoghi; }

    // Puts the period bar at the top; from then on the title and the
    // export's name carry the period chosen there.
    void AggiungiPeriodo(SelettorePeriodo *periodo);
    // The period or its draws have changed, after the title: recompute.
    virtual void PeriodoCambiato() {}

    // Adds a sentence to the note under the period (bad values skipped, …).
    void AggiungiNota(const QString &testo);
    void CancellaNota();
    // Enables "Esporta…" as EsportaPossibile says.
    void AggiornaEsporta();

    void closeEvent(QCloseEvent *evento) override;

    // The file dialog's filters of "Esporta…"; EsportaIn reads the name chosen.
    virtual QString FiltriEsportazione() const;

private:
    QString m_titolo;
    GestoreStorico *m_storico;
    std::unique_ptr<Dialoghi> m_dialoghiPropri;
    Dialoghi *m_dialoghi;
    SelettorePeriodo *m_periodo = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QLabel *m_nota = nullptr;
    QVBoxLayout *m_contenuto = nullptr;
    QHBoxLayout *m_pulsanti = nullptr;
    QPushButton *m_esporta = nullptr;
};
