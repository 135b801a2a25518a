// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialoghi/dialoghi.h"

#include "app/strumenti/finestraimporta.h"
#include "app/principale/memorighe.h"
#include "core/errori.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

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

void Mostra(QWidget *finestra, QMessageBox::Icon icona, const QString &testo)
{
    QMessageBox box(icona, Titolo(), testo, QMessageBox::Ok, finestra);
    Prepara(box);
    box.exec();
}

// True for "Sì"; the button Enter presses is the one given.
bool Chiedi(QWidget *finestra, const QString &domanda, QMessageBox::StandardButton predefinito)
{
    QMessageBox box(QMessageBox::Question, Titolo(), domanda, QMessageBox::Yes | QMessageBox::No, finestra);
    Prepara(box);
    box.setDefaultButton(predefinito);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

void DialoghiQt::Stampa(const QString &titolo, const std::function<void(QPrinter &)> &disegna)
{
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setDocName(titolo);
    QPrintPreviewDialog anteprima(&stampante, m_finestra);
    anteprima.setObjectName(QStringLiteral("AnteprimaStampa"));
    anteprima.setWindowTitle(QStringLiteral("Anteprima di stampa - %1").arg(titolo));
    // Qt calls back from inside the dialog: an error waits for it to close.
    std::optional<QString> errore;
    QObject::connect(&anteprima, &QPrintPreviewDialog::paintRequested, &anteprima, [&](QPrinter *p) {
        try {
            disegna(*p);
        } catch (const ::Errore &e) {
            errore = e.messaggio();
        } catch (const std::exception &e) {
            errore = QString::fromLocal8Bit(e.what());
        }
    });
    // A page and its neighbour side by side, within the screen.
    QSize dimensione(1000, 700);
    if (const QScreen *schermo = m_finestra ? m_finestra->screen() : QGuiApplication::primaryScreen())
        dimensione = dimensione.boundedTo(schermo->availableGeometry().size() - QSize(40, 60));
    anteprima.resize(dimensione);
    anteprima.exec();
    if (errore)
        Errore(*errore);
}

void DialoghiQt::Messaggio(const QString &testo)
{
    Mostra(m_finestra, QMessageBox::NoIcon, testo);
}

void DialoghiQt::Errore(const QString &testo)
{
    Mostra(m_finestra, QMessageBox::Critical, testo);
}

bool DialoghiQt::Conferma(const QString &domanda)
{
    return Chiedi(m_finestra, domanda, QMessageBox::Yes);
}

bool DialoghiQt::ConfermaNo(const QString &domanda)
{
    return Chiedi(m_finestra, domanda, QMessageBox::No);
}

bool DialoghiQt::Apri(const QUrl &indirizzo)
{
    return QDesktopServices::openUrl(indirizzo);
}

int DialoghiQt::Scelta(const QString &domanda, const QStringList &pulsanti)
{
    QMessageBox box(QMessageBox::Question, Titolo(), domanda, QMessageBox::NoButton, m_finestra);
    Prepara(box);
    QList<QAbstractButton *> creati;
    for (const QString &testo : pulsanti)
        creati.append(box.addButton(testo, QMessageBox::AcceptRole));
    box.exec();
    return int(creati.indexOf(box.clickedButton()));
}

QString DialoghiQt::FileDaAprire(const QString &titolo, const QString &filtro)
{
    return QFileDialog::getOpenFileName(m_finestra, titolo, QString(), filtro);
}

std::optional<Importa::TMappatura> DialoghiQt::MappaturaImport(const QString &nomeFile,
                                                               const QByteArray &byte,
                                                               const Importa::TAnteprima &anteprima)
{
    FinestraImporta finestra(nomeFile, byte, anteprima, m_finestra);
    return finestra.Esegui();
}

void DialoghiQt::Elenco(const QString &titolo, const QString &testo)
{
    // The memo lays out only the lines on screen: a million of them open at once.
    QDialog finestra(QApplication::activeWindow() ? QApplication::activeWindow() : m_finestra);
    finestra.setObjectName(QStringLiteral("FinestraElenco"));
    finestra.setWindowTitle(titolo);
    auto *memo = new MemoRighe(&finestra);
    memo->setObjectName(QStringLiteral("MemoElenco"));
    memo->setPlainText(testo.endsWith(u'\n') ? testo.chopped(1) : testo);
    auto *pulsanti = new QDialogButtonBox(QDialogButtonBox::Close, &finestra);
    pulsanti->button(QDialogButtonBox::Close)->setText(QStringLiteral("C&hiudi"));
    QObject::connect(pulsanti, &QDialogButtonBox::rejected, &finestra, &QDialog::reject);
    auto *layout = new QVBoxLayout(&finestra);
    layout->addWidget(memo, 1);
    layout->addWidget(pulsanti);
    finestra.resize(760, 480);
    // A list is read from its first line, once the memo has its size.
    QTimer::singleShot(0, memo, [memo] { memo->verticalScrollBar()->setValue(0); });
    finestra.exec();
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
    return ok ? static_cast<int>(voci.indexOf(scelta)) : -1;
}
