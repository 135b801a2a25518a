#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// Every message box, question and hand-off to the desktop goes through here,
// so that tests can read the texts and give the answers.
class Dialoghi
{
public:
    virtual ~Dialoghi() = default;
    // A plain message box with one OK button.
    virtual void Messaggio(const QString &testo) = 0;
    // The box of the window's error handler.
    virtual void Errore(const QString &testo) = 0;
    // A Yes/No question; true for Yes.
    virtual bool Conferma(const QString &domanda) = 0;
    // The desktop's "open" request for a file or a web address.
    virtual bool Apri(const QUrl &indirizzo) = 0;
    // A file chosen by the user, to read or to write; empty when cancelled,
    // which is all that a stand-in that never shows a dialog answers.
    virtual QString ScegliFileDaAprire(const QString &titolo, const QString &filtri);
    virtual QString ScegliFileDaSalvare(const QString &titolo, const QString &nome, const QString &filtri);
};

class DialoghiQt final : public Dialoghi
{
public:
    explicit DialoghiQt(QWidget *finestra) : m_finestra(finestra) {}
    void Messaggio(const QString &testo) override;
    void Errore(const QString &testo) override;
    bool Conferma(const QString &domanda) override;
    bool Apri(const QUrl &indirizzo) override;
    QString ScegliFileDaAprire(const QString &titolo, const QString &filtri) override;
    QString ScegliFileDaSalvare(const QString &titolo, const QString &nome, const QString &filtri) override;

private:
    QWidget *m_finestra;
};
