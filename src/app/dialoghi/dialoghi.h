// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

// Every message box, question and hand-off to the desktop goes through here,
// so that tests can read the texts and give the answers.
class Dialoghi
{
public:
    virtual ~Dialoghi() = default;
    // The boxes of another window, which open over it and leave it in front;
    // none when these answer for every window alike, as a test's do.
    virtual std::unique_ptr<Dialoghi> DellaFinestra(QWidget *finestra)
    {
        Q_UNUSED(finestra);
        return nullptr;
    }
    // A plain message box with one OK button.
    virtual void Messaggio(const QString &testo) = 0;
    // The box of the window's error handler.
    virtual void Errore(const QString &testo) = 0;
    // A Yes/No question; true for Yes.
    virtual bool Conferma(const QString &domanda) = 0;
    // The same question with No as the answer that Enter gives.
    virtual bool ConfermaNo(const QString &domanda) { return Conferma(domanda); }
    // The desktop's "open" request for a file or a web address.
    virtual bool Apri(const QUrl &indirizzo) = 0;
    // A question with its own buttons; the index of the one pressed, -1 when
    // the box is closed without one.
    virtual int Scelta(const QString &domanda, const QStringList &pulsanti)
    {
        Q_UNUSED(domanda);
        Q_UNUSED(pulsanti);
        return -1;
    }
    // A file chosen to be read; empty when the user gives up.
    virtual QString FileDaAprire(const QString &titolo, const QString &filtro)
    {
        Q_UNUSED(titolo);
        Q_UNUSED(filtro);
        return {};
    }
    // The print preview of a document, with Qt's print dialog (a printer, or
    // a PDF file) behind its print button. disegna draws the whole document
    // on the printer it is given, for the preview and for the print, and
    // may raise Errore, which is shown in the error box.
    virtual void Stampa(const QString &titolo, const std::function<void(QPrinter &)> &disegna)
    {
        Q_UNUSED(titolo);
        Q_UNUSED(disegna);
    }
    // A save dialog: the chosen file name, empty when cancelled.
    virtual QString NomeFileDaSalvare(const QString &titolo, const QString &proposto, const QString &filtri) = 0;
    // One of voci, by index; -1 when cancelled.
    virtual int Scegli(const QString &titolo, const QString &domanda, const QStringList &voci) = 0;
};

// The folder a file dialog opens in: the last one used while it still
// exists, else the user's Documents (their home when there is none), never
// the program's own data folder, hidden from the user, nor one inside it.
QString CartellaIniziale(const QString &ultima, const QString &documenti, const QString &casa,
                         const QString &datiNascosti);

class DialoghiQt final : public Dialoghi
{
public:
    // finestra: the window the boxes open over; none before there is one.
    explicit DialoghiQt(QWidget *finestra) : m_finestra(finestra) {}
    std::unique_ptr<Dialoghi> DellaFinestra(QWidget *finestra) override;
    void Messaggio(const QString &testo) override;
    void Errore(const QString &testo) override;
    bool Conferma(const QString &domanda) override;
    bool ConfermaNo(const QString &domanda) override;
    bool Apri(const QUrl &indirizzo) override;
    int Scelta(const QString &domanda, const QStringList &pulsanti) override;
    QString FileDaAprire(const QString &titolo, const QString &filtro) override;
    void Stampa(const QString &titolo, const std::function<void(QPrinter &)> &disegna) override;
    QString NomeFileDaSalvare(const QString &titolo, const QString &proposto, const QString &filtri) override;
    int Scegli(const QString &titolo, const QString &domanda, const QStringList &voci) override;

private:
    QWidget *m_finestra;
};
