// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of the AI service's reply body on any bytes, without a
// network: the answer of a success, and the explanation of a refusal.
#include "verifica.h"

#include "ai/richiestachat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A key that the body may hold: the dictionary has it too.
const QString Chiave = QStringLiteral("sk-fuzz-0123");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    const QByteArray corpo = Byte(dati, dimensione).toByteArray();
    const EsitoChat esito = InterpretaRispostaChat(corpo);

    // A failure shows a box and leaves the memo empty.
    if (!esito.Messaggio.isEmpty()) {
        VERIFICA(esito.Messaggio.startsWith(PrefissoErroreRichiesta), esito.Messaggio);
        VERIFICA(esito.Risposta.isEmpty(), esito.Risposta);
    }

    // A string content comes back as the JSON reader gives it.
    const QJsonDocument documento = QJsonDocument::fromJson(QString::fromUtf8(corpo).toUtf8());
    const QJsonValue contenuto = documento.object()[QLatin1String("choices")].toArray().at(0)
                                     .toObject()[QLatin1String("message")].toObject()[QLatin1String("content")];
    if (documento.isObject() && contenuto.isString())
        VERIFICA(esito.Messaggio.isEmpty() && esito.Risposta == contenuto.toString(), esito.Messaggio);

    // The same bytes as a refusal's body, the first line as its status line:
    // the box gets at most two short lines, and never the key.
    const qsizetype finePrima = corpo.indexOf('\n');
    const QByteArray riga = finePrima < 0 ? corpo : corpo.left(finePrima);
    const QString rifiuto = DescriviRifiuto(riga, corpo, Chiave);
    VERIFICA(!rifiuto.contains(Chiave), rifiuto);
    VERIFICA(rifiuto.count(u'\n') <= 1, rifiuto);
    const qsizetype a = rifiuto.indexOf(u'\n');
    const QStringView prima = a < 0 ? QStringView(rifiuto) : QStringView(rifiuto).first(a);
    VERIFICA(prima.size() <= LunghezzaMassimaRigaDiStato + 1, rifiuto);
    if (a >= 0)
        VERIFICA(rifiuto.size() - a - 1 <= LunghezzaMassimaMessaggioServizio + 1 && rifiuto.size() - a - 1 > 0, rifiuto);
    for (const QChar c : rifiuto)
        VERIFICA(c == u'\n' || (c.unicode() >= 0x20 && c.unicode() != 0x7F), rifiuto);
    return 0;
}
