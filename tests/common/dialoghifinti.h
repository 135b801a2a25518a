// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/dialoghi/dialoghi.h"
#include "app/strumenti/passiimporta.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <QPrinter>

#include <functional>

// Records every box and question, and the import's own windows, in the
// order they come, and answers from a queue (Yes when empty).
class DialoghiFinti final : public Dialoghi, public PassiImporta
{
public:
    QStringList messaggi;
    QStringList errori;
    QStringList domande;
    QList<bool> risposte;
    QList<QUrl> aperti;
    bool esitoApri = true;
    QList<int> sceltePulsanti; // answers to Scelta, -1 when empty
    QStringList fileScelti; // answers to FileDaAprire, empty when none
    // The answer to the mapping step: the guess unless set; none when refused.
    std::optional<Importa::TMappatura> mappaturaScelta;
    bool rifiutaMappatura = false;
    QStringList salvataggi;     // titles of the save dialogs
    QStringList nomiFile;       // their answers, in order; cancelled when empty
    QStringList nomiProposti;   // the names they offered
    QStringList domandeScelta;
    QStringList elenchi;        // texts shown by Elenco
    QList<int> scelte;          // answers to Scegli; cancelled when empty
    QStringList stampe;         // titles of the print previews
    // The last preview's drawing, for the test to run on a printer of its own.
    std::function<void(QPrinter &)> disegno;
    // When set, each preview's drawing goes at once into this PDF file.
    QString pdfStampa;
    // Called at every box or question, e.g. to read the window meanwhile.
    std::function<void()> allaDomanda;

    void Messaggio(const QString &testo) override
    {
        messaggi.append(testo);
        if (allaDomanda)
            allaDomanda();
    }
    void Errore(const QString &testo) override
    {
        errori.append(testo);
        if (allaDomanda)
            allaDomanda();
    }
    bool Conferma(const QString &domanda) override
    {
        domande.append(domanda);
        if (allaDomanda)
            allaDomanda();
        return risposte.isEmpty() ? true : risposte.takeFirst();
    }
    // Questions whose default answer is No, also recorded in domande.
    QStringList domandeNo;
    bool ConfermaNo(const QString &domanda) override
    {
        domandeNo.append(domanda);
        return Conferma(domanda);
    }
    bool Apri(const QUrl &indirizzo) override
    {
        aperti.append(indirizzo);
        return esitoApri;
    }
    int Scelta(const QString &domanda, const QStringList &pulsanti) override
    {
        domande.append(domanda + u'\n' + pulsanti.join(u'|'));
        if (allaDomanda)
            allaDomanda();
        return sceltePulsanti.isEmpty() ? -1 : sceltePulsanti.takeFirst();
    }
    QString FileDaAprire(const QString &titolo, const QString &) override
    {
        domande.append(titolo);
        return fileScelti.isEmpty() ? QString() : fileScelti.takeFirst();
    }
    std::optional<Importa::TMappatura> Mappatura(const QString &nomeFile, const QByteArray &,
                                                 const Importa::TAnteprima &anteprima) override
    {
        domande.append(nomeFile);
        if (rifiutaMappatura)
            return std::nullopt;
        return mappaturaScelta ? mappaturaScelta : anteprima.mappatura;
    }
    void Elenco(const QString &, const QString &testo) override { elenchi.append(testo); }
    void Stampa(const QString &titolo, const std::function<void(QPrinter &)> &disegna) override
    {
        stampe.append(titolo);
        disegno = disegna;
        if (pdfStampa.isEmpty())
            return;
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(pdfStampa);
        stampante.setPageSize(QPageSize(QPageSize::A4));
        disegna(stampante);
    }
    QString NomeFileDaSalvare(const QString &titolo, const QString &proposto, const QString &) override
    {
        salvataggi.append(titolo);
        nomiProposti.append(proposto);
        return nomiFile.isEmpty() ? QString() : nomiFile.takeFirst();
    }
    int Scegli(const QString &, const QString &domanda, const QStringList &) override
    {
        domandeScelta.append(domanda);
        return scelte.isEmpty() ? -1 : scelte.takeFirst();
    }
    void Svuota()
    {
        messaggi.clear();
        errori.clear();
        domande.clear();
        domandeNo.clear();
        aperti.clear();
        salvataggi.clear();
        domandeScelta.clear();
        stampe.clear();
    }
};
