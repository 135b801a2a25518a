// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/strumenti/finestrastrumento.h"
#include "core/tabella.h"
#include "history/estrazione.h"
#include "verification/riscontro.h"

class CampoData;
class EsecutoreLavoro;
class Dialoghi;
class GestoreBiglietti;
class GestoreStorico;
class QAbstractItemModel;
class ModelloTabella;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;

// "Verifica biglietti": the user's plays against one draw or a period. A
// large check (many plays over many draws) runs off the window's thread,
// with progress and "Annulla", and the table keeps the winning rows only.
class FinestraVerificaBiglietti final : public FinestraStrumento
{
    Q_OBJECT

public:
    // Checks (plays × draws) done at once on the window's thread; past them
    // the work goes to a thread of its own.
    static constexpr qint64 SogliaPredefinita = 20'000;
    // The most rows of the results' table that keeps the losing rows too;
    // past it the table holds only the winning rows.
    static constexpr qint64 MassimoRigheTutte = 100'000;
    // The most winning rows the table holds; the summary counts them all.
    static constexpr qint64 MassimoRigheVincenti = 200'000;

    // biglietti: the ticket book "Aggiungi i biglietti generati" reads.
    FinestraVerificaBiglietti(GestoreStorico *storico, GestoreBiglietti *biglietti, Dialoghi *dialoghi,
                              QWidget *genitore = nullptr);
    ~FinestraVerificaBiglietti() override;

    // The settings' prices, for the cost of the plays checked.
    void ImpostaPrezzi(const PrezziGiocata &prezzi) { m_prezzi = prezzi; }
    // Where the work leaves the window's thread; tests move it.
    void ImpostaSoglia(qint64 controlli) { m_soglia = controlli; }

    // The buttons' work, callable by tests.
    void AggiungiBiglietti();
    // Replaces the plays with these lines, one play each.
    void ImpostaGiocate(const QStringList &righe);
    void ApriFile(const QString &percorso);
    // Shows the result at once, or starts the work and shows it when done
    // (then Terminata); a check still running is dropped.
    void Verifica();
    // Whether a check goes on off the window's thread.
    bool InCorso() const;
    void EsportaCsv(const QString &percorso) { EsportaIn(percorso); }
    // "Stampa…": the table in view, with a preview and the print dialog.
    void Stampa();

    QByteArray CsvDaEsportare() const override;
    bool EsportaIn(const QString &percorso) override;

    // What a check found, as the window shows it; made on whichever thread runs it.
    struct Risultato
    {
        EsitoVerifica esito;
        Tabella riscontri;            // every row, or the winning ones (at most MassimoRigheVincenti)
        QList<QVariant> indovinati;   // per row: the play's numbers matched
        QList<QVariant> superstar;    // per row: whether its SuperStar is the draw's
        QList<bool> vincenti;         // per row: whether it wins something
        bool tutteLeRighe = true;     // the table holds the losing rows too
        qint64 righeVincenti = 0;     // all the winning rows, held or not
        Tabella conteggi;
        Tabella scartate;
        qsizetype giocate = 0;
    };

signals:
    // A check off the window's thread has ended, finished or cancelled.
    void Terminata();

protected:
    // The latest draw and the whole history as the choices, where the user
    // has left the previous ones.
    void StoricoCambiato() override;
    QString NomeFile() const override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void Mostra(Risultato risultato);
    // The results' table with or without the losing rows, as the box says.
    void MostraRighe();
    void Svuota();
    void ApriFileScelto();
    // The table of the tab in view, as sorted and filtered there.
    const QAbstractItemModel &TabellaMostrata() const;
    void AggiungiTesto(const QString &testo);
    void BigliettiCambiati();

    TEstrazioni m_estrazioni;
    GestoreBiglietti *m_biglietti = nullptr;
    EsecutoreLavoro *m_lavoro = nullptr;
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
    QLabel *m_costo = nullptr;
    QTabWidget *m_schede = nullptr;
    QTableView *m_tabellaRiscontri = nullptr;
    QCheckBox *m_vincenti = nullptr;
    ModelloTabella *m_riscontri = nullptr;
    Risultato m_risultato;
    PrezziGiocata m_prezzi;
    qint64 m_soglia = SogliaPredefinita;
    ModelloTabella *m_conteggi = nullptr;
    ModelloTabella *m_scartate = nullptr;
};
