// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

// The Italian guide shipped with the program: a folder of HTML under
// share/gransorte/guida, beside the program's bin/ once installed and in
// the build tree for scripts/run.sh.
namespace Guida {

// The page every section lives in.
inline constexpr char Pagina[] = "index.html";

// The folder that holds the guide, or an empty string when none is found.
QString Cartella();
// Tests point at the build tree's copy; an empty string goes back to the search.
void ImpostaCartella(const QString &cartella);

// Opens the guide at ancora, over the window da (or over the modal dialog
// in front, which would otherwise leave the guide unreachable).
void Apri(QWidget *da, const QString &ancora);
// F1 in finestra opens the guide at ancora.
void CollegaF1(QWidget *finestra, const QString &ancora);

// Sets the tooltips of a window's controls, each found by its objectName.
void Suggerimenti(QWidget *finestra, const QList<QPair<QString, QString>> &voci);

} // namespace Guida

// The help window: the contents on the left, the guide on the right, a
// search above that filters the contents and marks every match.
class FinestraGuida : public QWidget
{
    Q_OBJECT

public:
    explicit FinestraGuida(QWidget *genitore);
    ~FinestraGuida() override;

    // Shows the section ancora (the top of the guide when empty).
    void MostraSezione(const QString &ancora);
    // The anchor the guide stands at: the last one asked for or clicked.
    QString Ancora() const;
    // Every anchor of the page's headings, in order.
    QStringList Ancore() const;

private:
    struct Sezione
    {
        QString ancora;
        QString titolo;
        int livello = 0;
        QString testo;
    };

    void Carica();
    void CostruisciIndice();
    void Cerca(const QString &testo);
    void TrovaSuccessivo();
    void closeEvent(QCloseEvent *evento) override;

    QTextBrowser *m_testo = nullptr;
    QTreeWidget *m_indice = nullptr;
    QLineEdit *m_cerca = nullptr;
    QLabel *m_esitoRicerca = nullptr;
    QList<Sezione> m_sezioni;
    QList<QTreeWidgetItem *> m_voci;
    bool m_caricata = false;
    bool m_mostrata = false;
};
