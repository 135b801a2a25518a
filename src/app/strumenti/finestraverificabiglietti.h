// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/strumenti/finestrastrumento.h"
#include "history/estrazione.h"

class CampoData;
class Dialoghi;
class GestoreBiglietti;
class GestoreStorico;
class QAbstractItemModel;
class ModelloTabella;
class QCheckBox;
class QSortFilterProxyModel;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;

// "Verifica biglietti": the user's plays against one draw or a period.
class FinestraVerificaBiglietti final : public FinestraStrumento
{
    Q_OBJECT

public:
    // biglietti: the ticket book "Aggiungi i biglietti generati" reads.
    FinestraVerificaBiglietti(GestoreStorico *storico, GestoreBiglietti *biglietti, Dialoghi *dialoghi,
                              QWidget *genitore = nullptr);

    // The buttons' work, callable by tests.
    void AggiungiBiglietti();
    // Replaces the plays with these lines, one play each.
    void ImpostaGiocate(const QStringList &righe);
    void ApriFile(const QString &percorso);
    void Verifica();
    void EsportaCsv(const QString &percorso) { EsportaIn(percorso); }
    // "Stampa…": the table in view, with a preview and the print dialog.
    void Stampa();

    QByteArray CsvDaEsportare() const override;
    bool EsportaIn(const QString &percorso) override;

protected:
    // The latest draw and the whole history as the choices, where the user
    // has left the previous ones.
    void StoricoCambiato() override;
    QString NomeFile() const override;

private:
    void ApriFileScelto();
    // The table of the tab in view, as sorted and filtered there.
    const QAbstractItemModel &TabellaMostrata() const;
    void AggiungiTesto(const QString &testo);
    void BigliettiCambiati();

    TEstrazioni m_estrazioni;
    GestoreBiglietti *m_biglietti = nullptr;
    QPushButton *m_aggiungiBiglietti = nullptr;

    QPlainTextEdit *m_giocate = nullptr;
    QRadioButton *m_perData = nullptr;
    QRadioButton *m_perConcorso = nullptr;
    QRadioButton *m_periodo = nullptr;
    CampoData *m_data = nullptr;
    QSpinBox *m_concorso = nullptr;
    QSpinBox *m_anno = nullptr;
    CampoData *m_dal = nullptr;
    CampoData *m_al = nullptr;
    QLabel *m_esito = nullptr;
    QTabWidget *m_schede = nullptr;
    QTableView *m_tabellaRiscontri = nullptr;
    QCheckBox *m_vincenti = nullptr;
    QSortFilterProxyModel *m_soloVincite = nullptr;
    ModelloTabella *m_riscontri = nullptr;
    ModelloTabella *m_conteggi = nullptr;
    ModelloTabella *m_scartate = nullptr;
};
