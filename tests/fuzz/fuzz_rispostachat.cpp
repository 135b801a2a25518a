// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of the AI service's reply on any body, without a network.
#include "verifica.h"

#include "ai/richiestachat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
    return 0;
}
