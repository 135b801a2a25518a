/*
 * Implements Dialoghi with Qt. Message boxes are parented to the main window, and their text is
 * always shown as plain text. File and list dialogs open over whichever window is active, falling
 * back to the main window. A cancelled dialog answers with an empty path or -1. The base class's
 * file chooser always answers as if cancelled, for implementations that show no dialog.
 */
#include "app/dialoghi.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QString Titolo()
{
    return QStringLiteral("Gransorte");
}

// Texts may come from outside (a server's reply): never read them as HTML.
void Prepara(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
}

} // namespace

void DialoghiQt::Messaggio(const QString &testo)
{
    QMessageBox box(QMessageBox::NoIcon, Titolo(), testo, QMessageBox::Ok, m_finestra);
    Prepara(box);
    box.exec();
}

void DialoghiQt::Errore(const QString &testo)
{
    QMessageBox box(QMessageBox::Critical, Titolo(), testo, QMessageBox::Ok, m_finestra);
    Prepara(box);
    box.exec();
}

bool DialoghiQt::Conferma(const QString &domanda)
{
    QMessageBox box(QMessageBox::Question, Titolo(), domanda,
                    QMessageBox::Yes | QMessageBox::No, m_finestra);
    Prepara(box);
    box.setDefaultButton(QMessageBox::Yes);
    // Enter presses Yes; any other way of closing the box counts as No.
    return box.exec() == QMessageBox::Yes;
}

bool DialoghiQt::Apri(const QUrl &indirizzo)
{
    return QDesktopServices::openUrl(indirizzo);
}

QString DialoghiQt::NomeFileDaSalvare(const QString &titolo, const QString &proposto, const QString &filtri)
{
    // Over the window the user is working in, which may be an analysis window.
    QWidget *sopra = QApplication::activeWindow() ? QApplication::activeWindow() : m_finestra;
    return QFileDialog::getSaveFileName(sopra, titolo, proposto, filtri);
}

int DialoghiQt::Scegli(const QString &titolo, const QString &domanda, const QStringList &voci)
{
    bool ok = false;
    QWidget *sopra = QApplication::activeWindow() ? QApplication::activeWindow() : m_finestra;
    const QString scelta = QInputDialog::getItem(sopra, titolo, domanda, voci, 0, false, &ok);
    // Returns the index of the first item whose text was chosen, or -1 when the dialog is
    // cancelled.
    return ok ? static_cast<int>(voci.indexOf(scelta)) : -1;
}

// A Dialoghi that does not override this answers like a cancelled dialog.
QString Dialoghi::ScegliFileDaAprire(const QString &, const QString &)
{
    return QString();
}

QString DialoghiQt::ScegliFileDaAprire(const QString &titolo, const QString &filtri)
{
    QWidget *sopra = QApplication::activeWindow() ? QApplication::activeWindow() : m_finestra;
    return QFileDialog::getOpenFileName(sopra, titolo, QString(), filtri);
}
