#pragma once

#include "history/estrazione.h"

#include <QWidget>

#include <functional>

class Dialoghi;
class QAbstractItemModel;
class ModelloTabella;
class QCheckBox;
class QDateEdit;
class QSortFilterProxyModel;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;

// "Verifica biglietti": the user's plays against one draw or a period.
class FinestraVerificaBiglietti final : public QWidget
{
    Q_OBJECT

public:
    // biglietti gives the quick tickets of lstEstrazioni when asked.
    FinestraVerificaBiglietti(const TEstrazioni &estrazioni, std::function<QStringList()> biglietti,
                              Dialoghi *dialoghi, QWidget *genitore = nullptr);
    ~FinestraVerificaBiglietti() override;

    void ImpostaEstrazioni(const TEstrazioni &estrazioni);

    // The buttons' work, callable by tests.
    void AggiungiBiglietti();
    void ApriFile(const QString &percorso);
    void Verifica();
    void EsportaCsv(const QString &percorso);

private:
    void ApriFileScelto();
    // The table of the tab in view, as sorted and filtered there.
    const QAbstractItemModel &TabellaMostrata() const;
    void AggiungiTesto(const QString &testo);

    TEstrazioni m_estrazioni;
    std::function<QStringList()> m_biglietti;
    Dialoghi *m_dialoghi;

    QPlainTextEdit *m_giocate = nullptr;
    QRadioButton *m_perData = nullptr;
    QRadioButton *m_perConcorso = nullptr;
    QRadioButton *m_periodo = nullptr;
    QDateEdit *m_data = nullptr;
    QSpinBox *m_concorso = nullptr;
    QSpinBox *m_anno = nullptr;
    QDateEdit *m_dal = nullptr;
    QDateEdit *m_al = nullptr;
    QLabel *m_esito = nullptr;
    QTabWidget *m_schede = nullptr;
    QTableView *m_tabellaRiscontri = nullptr;
    QCheckBox *m_vincenti = nullptr;
    QSortFilterProxyModel *m_soloVincite = nullptr;
    QPushButton *m_esporta = nullptr;
    ModelloTabella *m_riscontri = nullptr;
    ModelloTabella *m_conteggi = nullptr;
    ModelloTabella *m_scartate = nullptr;
};
