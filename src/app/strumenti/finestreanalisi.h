// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/periodo.h"
#include "analysis/ritardi.h"
#include "core/tabella.h"
#include "analysis/uniformita.h"
#include "history/estrazione.h"

#include "app/strumenti/finestrastrumento.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class Dialoghi;
class GestoreStorico;
class LogCaricamento;
class ModelloTabella;
class QBarSet;
class QChart;
class QChartView;
class QComboBox;
class CampoData;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QVBoxLayout;
class SelettorePeriodo;

// A window of one analysis over the history's owner: it recomputes when
// the period or the history changes.
class FinestraAnalisi : public FinestraStrumento
{
    Q_OBJECT

public:
    FinestraAnalisi(const QString &nome, const QString &titolo, GestoreStorico *storico, Dialoghi *dialoghi,
                    bool conPeriodo, QWidget *parent);

    // Reads the history from its owner and recomputes, keeping the period.
    void RileggiStorico() { StoricoCambiato(); }
    // The period chosen; the whole history for a window without one.
    Periodo PeriodoScelto() const;
    // Sets the period, for windows that have one, and recomputes.
    void ImpostaPeriodo(const Periodo &periodo);
    // The table that "Esporta…" writes.
    virtual Tabella TabellaDaEsportare() const = 0;
    QByteArray CsvDaEsportare() const override;

protected:
    virtual void Aggiorna() = 0;
    void StoricoCambiato() override;
    // The note says why the period gave no draws, then the window recomputes.
    void PeriodoCambiato() override;

    const TEstrazioni &estrazioni() const { return m_estrazioni; }
    // The period's draws in date order; none when the period gave none
    // (the note says why).
    std::span<const TEstrazione> EstrazioniScelte() const;
    const LogCaricamento &log() const;
    // Writes bytes through the save dialog; false when cancelled or failed
    // (the failure is shown).
    bool Salva(const QString &titolo, const QString &proposto, const QString &filtri,
               const std::function<std::optional<QByteArray>(const QString &)> &contenuto);
    // The note on values outside 1..90 left out of the counts.
    void NotaIgnorati(qint64 ignorati);
    QTableView *NuovaTabella(ModelloTabella *modello, const QString &nome, QWidget *genitore);
    // A label of text that wraps and can be selected, for sentences and figures.
    static QLabel *Testo(QWidget *genitore, const QString &nome);

private:
    const Esito<Selezione> &Scelte() const;

    // Shared with the owner's, so a reload cannot pull them from under a selection.
    TEstrazioni m_estrazioni;
    std::shared_ptr<const LogCaricamento> m_log;
    SelettorePeriodo *m_periodo = nullptr;
    // Without a period: the whole history.
    Esito<Selezione> m_tutte = Fallimento{};
};

// "Ritardi e frequenze": one sortable table per kind (numbers, Jolly,
// SuperStar); a click on a row asks for that number's history.
class FinestraRitardi final : public FinestraAnalisi
{
    Q_OBJECT

public:
    FinestraRitardi(GestoreStorico *storico, Dialoghi *dialoghi, QWidget *parent);
    Tabella TabellaDaEsportare() const override;
    // The numbers of the rows selected in the table in view, in the view's order.
    QList<qint32> NumeriSelezionati() const;

signals:
    void StoriaRichiesta(int numero);

protected:
    void Aggiorna() override;
    QString NomeFile() const override;

private:
    QTabWidget *m_schede = nullptr;
    std::array<ModelloTabella *, 3> m_modelli{};
    std::array<QTableView *, 3> m_viste{};
    std::array<QLabel *, 3> m_riepiloghi{};
};

// "Grafico frequenze": 90 bars against the expected value and the 95% band.
class FinestraGrafico final : public FinestraAnalisi
{
    Q_OBJECT

public:
    FinestraGrafico(GestoreStorico *storico, Dialoghi *dialoghi, QWidget *parent);
    Tabella TabellaDaEsportare() const override;
    // What hovering bar index (the number) shows.
    QString TestoBarra(int numero) const;
    const RitardiFrequenze &Dati() const { return m_dati; }

protected:
    void Aggiorna() override;
    QString NomeFile() const override;

private:
    void Passaggio(bool sopra, int indice);
    void EsportaImmagine(bool pdf);

    QComboBox *m_estratto = nullptr;
    QChartView *m_vista = nullptr;
    QLabel *m_dettaglio = nullptr;
    RitardiFrequenze m_dati;
};

// "Test di uniformità": the chi-square test of the numbers, the Jolly and
// the SuperStar, each with its reading in plain Italian.
class FinestraUniformita final : public FinestraAnalisi
{
    Q_OBJECT

public:
    FinestraUniformita(GestoreStorico *storico, Dialoghi *dialoghi, QWidget *parent);
    Tabella TabellaDaEsportare() const override;

protected:
    void Aggiorna() override;
    QString NomeFile() const override;

private:
    struct Riquadro
    {
        std::array<QLabel *, 8> valori{};
        QLabel *frase = nullptr;
    };
    std::array<Riquadro, 3> m_riquadri{};
    QList<TestUniformita> m_test;
};

// "Storia di un numero": every draw that holds it.
class FinestraStoriaNumero final : public FinestraAnalisi
{
    Q_OBJECT

public:
    FinestraStoriaNumero(GestoreStorico *storico, Dialoghi *dialoghi, QWidget *parent);
    void ImpostaNumero(int numero);
    int Numero() const;
    Tabella TabellaDaEsportare() const override;

protected:
    void Aggiorna() override;
    QString NomeFile() const override;

private:
    QSpinBox *m_numero = nullptr;
    QLabel *m_riepilogo = nullptr;
    ModelloTabella *m_modello = nullptr;
};

// "Controllo storico": what looks wrong in the history file, by line.
class FinestraControllo final : public FinestraAnalisi
{
    Q_OBJECT

public:
    FinestraControllo(GestoreStorico *storico, Dialoghi *dialoghi, QWidget *parent);
    Tabella TabellaDaEsportare() const override;

protected:
    void Aggiorna() override;
    QString NomeFile() const override;

private:
    QLabel *m_riepilogo = nullptr;
    ModelloTabella *m_modello = nullptr;
};
