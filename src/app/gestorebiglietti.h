// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The ticket book: the ticket file's path, its lines and every write to it
// ("Genera Numeri", "CANCELLA", a system saved from "Sistemi"). The tab's
// list and the windows that use the tickets read them from here and listen
// to BigliettiCambiati; nothing else keeps a copy to be refreshed by hand.
class GestoreBiglietti : public QObject
{
    Q_OBJECT

public:
    // The ticket file of the working directory unless told otherwise.
    explicit GestoreBiglietti(QObject *genitore = nullptr);
    GestoreBiglietti(const QString &percorso, QObject *genitore);

    const QString &Percorso() const { return m_percorso; }
    const QStringList &Righe() const { return m_righe; }

    // Reads the file again; no file gives no line. A file that cannot be
    // read raises Errore, with no line kept; the change is told either way.
    void Carica();
    // One line at the end ("Genera Numeri").
    void Accoda(const QString &riga);
    // The lines righe(primo) makes, in one write, numbered on from the lines
    // already in the file: primo is their count plus one. Returns how many
    // were written.
    qsizetype AccodaNumerate(const std::function<QStringList(qint32 primo)> &righe);
    // "CANCELLA": no line left; with no file nothing is created.
    void Svuota();

    // Each write raises Errore when it fails, and then the lines stay those
    // of before: the book never shows a line the file does not hold.

signals:
    // The first `invariate` lines are those of before the change; the rest
    // are new, so a long list need only take the new ones.
    void BigliettiCambiati(qsizetype invariate);

private:
    void Imposta(QStringList righe);

    QString m_percorso;
    QStringList m_righe;
};
