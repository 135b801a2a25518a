// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialoghi/dialoghi.h"

#include "core/errori.h"
#include "core/impostazioni.h"

#include <QGuiApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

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

const QString ChiaveCartella = QStringLiteral("File/UltimaCartella");

// Compares cleaned absolute paths. The added slash stops a sibling such as gransorte2 from
// counting as inside gransorte, and an empty root contains nothing.
bool Dentro(const QString &cartella, const QString &radice)
{
    if (radice.isEmpty())
        return false;
    const QString c = QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());
    const QString r = QDir::cleanPath(QFileInfo(radice).absoluteFilePath());
    return c == r || c.startsWith(r + u'/');
}

// Where this dialog opens, from the folder remembered in the settings.
QString Cartella()
{
    // A settings object is opened on each call, so the remembered folder is read fresh every time.
    const std::unique_ptr<QSettings> impostazioni(NuovoFileImpostazioni());
    return CartellaIniziale(impostazioni->value(ChiaveCartella).toString(),
                            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath(),
                            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                + QStringLiteral("/gransorte"));
}

// The folder of the file chosen, for the next dialog.
void Ricorda(const QString &file)
{
    // A cancelled dialog gives an empty name and leaves the remembered folder as it was.
    if (file.isEmpty())
        return;
    const std::unique_ptr<QSettings> impostazioni(NuovoFileImpostazioni());
    impostazioni->setValue(ChiaveCartella, QFileInfo(file).absolutePath());
}

} // namespace

QString CartellaIniziale(const QString &ultima, const QString &documenti, const QString &casa,
                         const QString &datiNascosti)
{
    // The first existing folder wins, tried in order: last used, Documents, home. A folder inside
    // the program's hidden data folder is skipped, so the dialog never opens among the program's
    // own files. If none qualifies, the home folder is used.
    for (const QString &cartella : {ultima, documenti, casa})
        if (!cartella.isEmpty() && QFileInfo(cartella).isDir() && !Dentro(cartella, datiNascosti))
            return QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());
    return QDir::homePath();
}

std::unique_ptr<Dialoghi> DialoghiQt::DellaFinestra(QWidget *finestra)
{
    return std::make_unique<DialoghiQt>(finestra);
}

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
            // Only Errore and std::exception are caught. The preview may repaint several times,
            // and the last error caught is the one shown.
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
    // Differs from Conferma only in the button Enter presses: here No.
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
    // Every button gets AcceptRole, and the answer is its position in pulsanti. When the box
    // closes without one of them being clicked, indexOf gives -1.
    for (const QString &testo : pulsanti)
        creati.append(box.addButton(testo, QMessageBox::AcceptRole));
    box.exec();
    return int(creati.indexOf(box.clickedButton()));
}

QString DialoghiQt::FileDaAprire(const QString &titolo, const QString &filtro)
{
    // The dialog starts in the remembered or fallback folder, and the chosen file's folder is
    // stored for the next dialog.
    const QString file = QFileDialog::getOpenFileName(m_finestra, titolo, Cartella(), filtro);
    Ricorda(file);
    return file;
}

QString DialoghiQt::NomeFileDaSalvare(const QString &titolo, const QString &proposto, const QString &filtri)
{
    // A bare name goes into the starting folder; a path given is kept.
    const QString iniziale = QFileInfo(proposto).isAbsolute() ? proposto : Cartella() + u'/' + proposto;
    const QString file = QFileDialog::getSaveFileName(m_finestra, titolo, iniziale, filtri);
    Ricorda(file);
    return file;
}

int DialoghiQt::Scegli(const QString &titolo, const QString &domanda, const QStringList &voci)
{
    bool ok = false;
    // Unlike the file dialogs, the list always opens over the main window. It preselects the first
    // item, and -1 means cancelled.
    const QString scelta = QInputDialog::getItem(m_finestra, titolo, domanda, voci, 0, false, &ok);
    return ok ? static_cast<int>(voci.indexOf(scelta)) : -1;
}
