// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/righe.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

// The lines of a list box, one row each, made when a row is shown: a source
// shared with the log memo's echo.
class ModelloRighe final : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const RigheCondivise &Sorgente() const { return m_righe; }
    // A new list in one reset: a million lines cost one copy-free hand-over.
    void Imposta(RigheCondivise righe);
    void Aggiungi(const QStringList &righe);

private:
    RigheCondivise m_righe = std::make_shared<const RigheDiLista>(QStringList());
};

// A list box of text lines with a fixed item height and a click event that
// fires like the user expects of a list: on every mouse click in it, and when
// the keyboard moves the selection. Setting the selection in code does not
// fire it. A view over its own model: the view lays out and paints only the
// rows on screen, so its cost does not grow with the number of lines.
class TListBox : public QListView
{
    Q_OBJECT

public:
    explicit TListBox(int altezzaRiga, QWidget *parent = nullptr);

    int count() const { return m_modello->rowCount(); }
    QString Riga(int indice) const;
    // Every line, made now: for tests and short lists.
    QStringList Righe() const;
    const RigheCondivise &Sorgente() const { return m_modello->Sorgente(); }
    void ImpostaRighe(QStringList righe);
    void ImpostaRighe(RigheCondivise righe);
    void addItems(const QStringList &righe);
    void addItem(const QString &riga) { addItems({riga}); }
    void clear() { ImpostaRighe(QStringList()); }

    int currentRow() const;
    void setCurrentRow(int riga);
    // The selected line's index, -1 when no line is selected.
    int IndiceSelezionato() const;
    void SelezionaSenzaClick(int riga) { setCurrentRow(riga); }

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ModelloRighe *m_modello = nullptr;
};
