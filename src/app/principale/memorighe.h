// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/righe.h"

#include <QAbstractScrollArea>

#include <map>
#include <memory>
#include <utility>

class QTextLayout;

// A read-only memo for very long logs: it holds its lines as a source that
// may be shared with a report list plus the lines appended after it, and
// lays out and paints only the lines on screen. Lines wrap at the width of
// the view; it scrolls a line at a time. The user can select with the mouse
// and copy (Ctrl+A, Ctrl+C, context menu).
class MemoRighe final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit MemoRighe(QWidget *parent = nullptr);
    ~MemoRighe() override;

    // The whole text: its lines, and an empty last line when it ends with a
    // line break, as a text editor shows it.
    void setPlainText(const QString &testo);
    // The lines of a source, shared, not copied.
    void ImpostaRighe(RigheCondivise righe, bool capoFinale);
    // One more line (or several) at the end; an empty last line takes the
    // first of them.
    void appendPlainText(const QString &testo);
    void clear();

    bool isEmpty() const { return ContaRighe() == 0; }
    // Lines as shown, the empty last line included.
    qsizetype ContaRighe() const;
    QString Riga(qsizetype indice) const;
    // The text with LF between lines.
    QString toPlainText() const;

    QString TestoSelezionato() const;
    void selectAll();
    void copy() const;
    // The first line at the top of the view.
    qsizetype PrimaRigaVisibile() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Posizione
    {
        qsizetype riga = 0;
        qsizetype colonna = 0;
        auto operator<=>(const Posizione &) const = default;
    };

    // The source that holds a line, and the line's index there.
    std::pair<const SorgenteRighe *, qsizetype> Dove(qsizetype indice) const;
    qsizetype LunghezzaRiga(qsizetype indice) const;
    QTextLayout *Layout(qsizetype riga) const;
    void Cambiato(bool inFondo);
    void AggiornaBarra();
    Posizione PosizioneIn(QPointF punto) const;
    bool HaSelezione() const { return m_ancora != m_cursore; }

    RigheCondivise m_base;
    bool m_capoBase = false;
    RigheDiTesto m_aggiunte;
    Posizione m_ancora;
    Posizione m_cursore;
    bool m_trascina = false;
    // Layouts of the lines lately on screen; dropped when the width, the
    // font or the text changes.
    mutable std::map<qsizetype, std::unique_ptr<QTextLayout>> m_layout;
};
