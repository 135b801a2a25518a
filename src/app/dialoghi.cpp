#include "app/dialoghi.h"

#include <QDesktopServices>
#include <QFileDialog>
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
    return box.exec() == QMessageBox::Yes;
}

bool DialoghiQt::Apri(const QUrl &indirizzo)
{
    return QDesktopServices::openUrl(indirizzo);
}

QString Dialoghi::ScegliFileDaAprire(const QString &, const QString &)
{
    return QString();
}

QString Dialoghi::ScegliFileDaSalvare(const QString &, const QString &, const QString &)
{
    return QString();
}

QString DialoghiQt::ScegliFileDaAprire(const QString &titolo, const QString &filtri)
{
    return QFileDialog::getOpenFileName(m_finestra, titolo, QString(), filtri);
}

QString DialoghiQt::ScegliFileDaSalvare(const QString &titolo, const QString &nome, const QString &filtri)
{
    return QFileDialog::getSaveFileName(m_finestra, titolo, nome, filtri);
}
