// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

// The status line and the header fields of a reply, together, are refused
// beyond this: a server cannot make the program hold an endless header.
inline constexpr qsizetype DimensioneMassimaTesta = 64 * 1024;

// Reads one HTTP/1.1 reply as it comes off the wire, in pieces of any size:
// the status line and header fields within a limit of their own, then the
// body by Content-Length, by chunked transfer coding, or up to the close of
// the connection, within the body's limit. It holds at most the limits plus
// one piece: past a limit it stops and says why.
class LettoreRispostaHttp
{
public:
    enum class Stato { Testa, Corpo, Finita, Errore };

    LettoreRispostaHttp(qsizetype massimoTesta, qsizetype massimoCorpo)
        : m_massimoTesta(massimoTesta), m_massimoCorpo(massimoCorpo)
    {
    }

    // The next bytes from the server; what follows a complete reply is ignored.
    Stato Aggiungi(QByteArrayView dati);
    // The server closed the connection: a body that runs to the close ends
    // here, anything else cut short is an error.
    Stato Chiusura();

    Stato stato() const { return m_stato; }
    // The status line and the header fields have all arrived.
    bool TestaLetta() const { return m_testaLetta; }
    int Codice() const { return m_codice; }
    const QByteArray &Frase() const { return m_frase; }
    // Every value of a field by case-insensitive name, joined by ", ".
    QByteArray Intestazione(QByteArrayView nome) const;
    const QByteArray &Corpo() const { return m_corpo; }
    // Why it stopped, in Italian, to follow the prefix of the message box.
    const QString &Errore() const { return m_errore; }
    // The body passed the limit (the caller words that one itself).
    bool TroppoGrande() const { return m_troppoGrande; }

private:
    enum class Modo { FinoAllaChiusura, Lunghezza, Blocchi };
    enum class Blocco { Dimensione, Dati, FineDati, Coda };

    Stato Fallisce(const QString &errore);
    Stato CorpoTroppoGrande();
    // One whole line of the head (without its line end).
    void RigaTesta(QByteArrayView riga);
    void FineTesta();
    void Dati(QByteArrayView dati);
    void RigaBlocco(QByteArrayView riga);
    // Takes a line into m_riga; true when it is whole. limite bounds it.
    bool Riga(QByteArrayView &dati, qsizetype limite, const QString &errore);

    const qsizetype m_massimoTesta;
    const qsizetype m_massimoCorpo;
    Stato m_stato = Stato::Testa;
    bool m_testaLetta = false;
    bool m_ricevuto = false;
    qsizetype m_testaUsata = 0;
    QByteArray m_riga;
    bool m_primaRiga = true;
    int m_codice = 0;
    QByteArray m_frase;
    QList<QPair<QByteArray, QByteArray>> m_intestazioni;
    Modo m_modo = Modo::FinoAllaChiusura;
    qint64 m_attesi = 0;
    Blocco m_blocco = Blocco::Dimensione;
    qint64 m_restoBlocco = 0;
    QByteArray m_corpo;
    QString m_errore;
    bool m_troppoGrande = false;
};
