// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/esito.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

inline const QString ModelloPredefinito = QStringLiteral("gpt-3.5-turbo");

// What the request needs of the user's settings; the window fills it.
struct ImpostazioniChat
{
    QString APIKey;
    QString APIBaseURL;
    QString Modello = ModelloPredefinito;
    QString CertificatiCA;     // extra CA file (PEM), empty for none
    int TempoLimiteMs = 60000;  // limit without traffic
    int TempoMassimoMs = 90000; // limit of the whole request
};

// What one question produced: the text for the answer memo and, after a
// failure, the text of the message box (empty when no box is due). A
// request called off by the user has neither.
struct EsitoChat
{
    QString Risposta;
    QString Messaggio;
    bool Annullata = false;
};

inline const QString PrefissoErroreRichiesta = QStringLiteral("Errore durante la richiesta: ");

// A failure: no answer, and the box's text after the prefix.
EsitoChat FallimentoChat(const QString &testo);

// A character below U+0020 or U+007F: what a header line or a setting
// must not hold.
bool HaCaratteriDiControllo(const QString &testo);

// How to set the API key, for a message and for the empty answer memo.
QString ComeImpostareLaChiave();

// The question as a JSON string literal, quotes included: quotation mark,
// reverse solidus and U+0000..U+001F escaped, everything else as it is.
QString StringaJson(const QString &testo);

// The request body, UTF-8 without BOM, members in the order the service
// documents ("model", then "messages"); QJsonObject would sort them.
QByteArray CorpoRichiestaChat(const QString &domanda, const QString &modello = ModelloPredefinito);

// Reads a success reply's body: the first choice's content, "Nessuna
// risposta ricevuta." for no choices, a failure for a body that is not JSON.
EsitoChat InterpretaRispostaChat(const QByteArray &corpo);

// The status line (with its reason phrase) and the service's own message
// are cut to these lengths, in characters, before they reach a box.
inline constexpr qsizetype LunghezzaMassimaRigaDiStato = 200;
inline constexpr qsizetype LunghezzaMassimaMessaggioServizio = 500;

// The text after the prefix for a reply that is not a success: its status
// line, cut, then on a line of its own the body's "error"."message" as one
// line of plain text, cut, when the body has one. The key, when given, is
// masked wherever it appears.
QString DescriviRifiuto(const QByteArray &rigaDiStato, const QByteArray &corpo, const QString &chiave = {});

// Every occurrence of the key replaced by a mark, so no text shown carries it.
QString MascheraChiave(QString testo, const QString &chiave);

// The address the question goes to: APIBaseURL (https with a host, any
// slashes at its end dropped) followed by /v1/chat/completions.
Esito<QUrl> IndirizzoCompletamenti(const QString &base);

// The service as the AI tab names it: the host, and the port when not 443.
QString NomeServizio(const QUrl &indirizzo);

// A model name the request can carry: not empty, no control characters.
Esito<QString> ModelloValido(const QString &modello);

// A reply body above this is refused; no compression is accepted.
inline constexpr qint64 DimensioneMassimaRisposta = 4 * 1024 * 1024;

// The status lines and header fields of the replies of one request (the
// proxy's CONNECT reply and interim replies included) are refused beyond
// this, together: no server or proxy can make the program hold an endless
// header.
inline constexpr qsizetype DimensioneMassimaTesta = 64 * 1024;

// A memo line longer than this is shown as several lines.
inline constexpr qsizetype LunghezzaMassimaRigaMemo = 2000;

// The answer with CR LF and lone CR turned into line feeds, one memo line
// each; a line longer than LunghezzaMassimaRigaMemo is broken into lines
// that short (after a blank where one is near), so that the memo lays out
// only what is on screen and the window stays responsive.
QString TestoPerMemo(const QString &risposta);
