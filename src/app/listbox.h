#pragma once

#include <QListWidget>

// A list box of text lines with a fixed item height and a click event that
// fires like the user expects of a list: on every mouse click in it, and when
// the keyboard moves the selection. Setting the selection in code does not
// fire it.
class TListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TListBox(int altezzaRiga, QWidget *parent = nullptr);

    // The selected line's index, -1 when no line is selected.
    int IndiceSelezionato() const;
    void SelezionaSenzaClick(int riga);
    QStringList Righe() const;

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
