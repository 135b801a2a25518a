// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// What the request needs of the user's settings; the window fills it.
struct ImpostazioniChat
{
    QString APIKey;
    QString APIBaseURL;
    QString CertificatiCA;     // extra CA file (PEM), empty for none
    int TempoLimiteMs = 60000;  // limit without traffic
    int TempoMassimoMs = 90000; // limit of the whole request
};

// What one question produced: the text for the answer memo and, after a
// failure, the text of the message box (empty when no box is due).
struct EsitoChat
{
    QString Risposta;
    QString Messaggio;
};

inline const QString PrefissoErroreRichiesta = QStringLiteral("Errore durante la richiesta: ");

// How to set the API key, for a message and for the empty answer memo.
QString ComeImpostareLaChiave();

// The question as a JSON string literal, quotes included: quotation mark,
// reverse solidus and U+0000..U+001F escaped, everything else as it is.
QString StringaJson(const QString &testo);

// The request body, UTF-8 without BOM, members in the order the service
// documents ("model", then "messages"); QJsonObject would sort them.
QByteArray CorpoRichiestaChat(const QString &domanda);

// Reads a success reply's body: the first choice's content, "Nessuna
// risposta ricevuta." for no choices, a failure for a body that is not JSON.
EsitoChat InterpretaRispostaChat(const QByteArray &corpo);

// A reply body above this is refused; no compression is accepted.
inline constexpr qint64 DimensioneMassimaRisposta = 4 * 1024 * 1024;

// One POST to <APIBaseURL>/v1/chat/completions over TLS 1.2 with the chain
// and the host name verified. Blocks in a local event loop that takes no
// user input; gives up after impostazioni.TempoLimiteMs without traffic, or
// after impostazioni.TempoMassimoMs in all. The status line and header
// fields are held to DimensioneMassimaTesta, the body to
// DimensioneMassimaRisposta; the connection ends at either.
EsitoChat InviaRichiestaChat(const QString &domanda, const ImpostazioniChat &impostazioni);

// A memo line longer than this is shown as several lines.
inline constexpr qsizetype LunghezzaMassimaRigaMemo = 2000;

// The answer with CR LF and lone CR turned into line feeds, one memo line
// each; a line longer than LunghezzaMassimaRigaMemo is broken into lines
// that short (after a blank where one is near), so that the memo lays out
// only what is on screen and the window stays responsive.
QString TestoPerMemo(const QString &risposta);
