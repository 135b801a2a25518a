#pragma once

#include "analysis/periodo.h"
#include "analysis/ritardi.h"
#include "core/tabella.h"
#include "analysis/uniformita.h"
#include "history/estrazione.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class Dialoghi;
class LogCaricamento;
class ModelloTabella;
class QBarSet;
class QChart;
class QChartView;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QVBoxLayout;

// A window of one analysis: its own top-level window over the main one,
// non-modal, built with layouts, remembering its size. It holds a shared
// copy of the draws (free to take) and recomputes when the period or the
// history changes.
class FinestraAnalisi : public QWidget
{
    Q_OBJECT

public:
    FinestraAnalisi(const QString &nome, const QString &titolo, Dialoghi *dialoghi, bool conPeriodo,
                    QWidget *parent);
    ~FinestraAnalisi() override;

    // The history as loaded, with the loader's log; recomputes.
    void ImpostaStorico(const TEstrazioni &estrazioni, std::shared_ptr<const LogCaricamento> log);
    void ImpostaPeriodo(const Periodo &periodo);
    Periodo PeriodoScelto() const;
    const QString &Titolo() const { return m_titolo; }

    // Asks for a file name and writes the window's table there as CSV.
    void EsportaCsv();
    // The table that "Esporta CSV…" writes.
    virtual Tabella TabellaDaEsportare() const = 0;

protected:
    virtual void Aggiorna() = 0;
    virtual QString NomeFileProposto() const = 0;

    QVBoxLayout *Contenuto() const { return m_contenuto; }
    QHBoxLayout *Pulsanti() const { return m_pulsanti; }
    const Selezione &selezione() const { return m_selezione; }
    const TEstrazioni &estrazioni() const { return m_estrazioni; }
    const LogCaricamento &log() const;
    Dialoghi *dialoghi() const { return m_dialoghi; }
    // Writes bytes through the save dialog; false when cancelled or failed
    // (the failure is shown).
    bool Salva(const QString &titolo, const QString &proposto, const QString &filtri,
               const std::function<std::optional<QByteArray>(const QString &)> &contenuto);
    // Adds a sentence to the note under the period (bad values skipped, …).
    void AggiungiNota(const QString &testo);
    // The note on values outside 1..90 left out of the counts.
    void NotaIgnorati(qint64 ignorati);
    QTableView *NuovaTabella(ModelloTabella *modello, const QString &nome, QWidget *genitore);

    void closeEvent(QCloseEvent *evento) override;

private:
    void Ricalcola();
    void SalvaDimensione() const;
    void AggiornaControlliPeriodo();

    QString m_titolo;
    Dialoghi *m_dialoghi;
    TEstrazioni m_estrazioni;
    std::shared_ptr<const LogCaricamento> m_log;
    Selezione m_selezione;
    QComboBox *m_tipoPeriodo = nullptr;
    QSpinBox *m_ultime = nullptr;
    QDateEdit *m_dal = nullptr;
    QDateEdit *m_al = nullptr;
    QLabel *m_nota = nullptr;
    QVBoxLayout *m_contenuto = nullptr;
    QHBoxLayout *m_pulsanti = nullptr;
    bool m_inAggiornamento = false;
};

// "Ritardi e frequenze": one sortable table per kind (numbers, Jolly,
// SuperStar); a click on a row asks for that number's history.
class FinestraRitardi final : public FinestraAnalisi
{
    Q_OBJECT

public:
    FinestraRitardi(Dialoghi *dialoghi, QWidget *parent);
    Tabella TabellaDaEsportare() const override;

signals:
    void StoriaRichiesta(int numero);

protected:
    void Aggiorna() override;
    QString NomeFileProposto() const override;

private:
    QTabWidget *m_schede = nullptr;
    std::array<ModelloTabella *, 3> m_modelli{};
    std::array<QLabel *, 3> m_riepiloghi{};
};

// "Grafico frequenze": 90 bars against the expected value and the 95% band.
class FinestraGrafico final : public FinestraAnalisi
{
    Q_OBJECT

public:
    FinestraGrafico(Dialoghi *dialoghi, QWidget *parent);
    Tabella TabellaDaEsportare() const override;
    // What hovering bar index (the number) shows.
    QString TestoBarra(int numero) const;
    const RitardiFrequenze &Dati() const { return m_dati; }

protected:
    void Aggiorna() override;
    QString NomeFileProposto() const override;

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
    FinestraUniformita(Dialoghi *dialoghi, QWidget *parent);
    Tabella TabellaDaEsportare() const override;

protected:
    void Aggiorna() override;
    QString NomeFileProposto() const override;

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
    FinestraStoriaNumero(Dialoghi *dialoghi, QWidget *parent);
    void ImpostaNumero(int numero);
    int Numero() const;
    Tabella TabellaDaEsportare() const override;

protected:
    void Aggiorna() override;
    QString NomeFileProposto() const override;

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
    FinestraControllo(Dialoghi *dialoghi, QWidget *parent);
    Tabella TabellaDaEsportare() const override;

protected:
    void Aggiorna() override;
    QString NomeFileProposto() const override;

private:
    QLabel *m_riepilogo = nullptr;
    ModelloTabella *m_modello = nullptr;
};
