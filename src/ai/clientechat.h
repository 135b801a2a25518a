// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ai/richiestachat.h"

#include <QObject>

#include <memory>
#include <thread>

struct StatoRichiesta;
struct MultiCurl;

// Puts one question at a time to the chat-completion service, through
// libcurl on a thread of its own, so that the window never waits: Avvia
// returns at once and Conclusa brings the answer or the failure, on the
// thread this object lives in.
//
// One POST to <APIBaseURL>/v1/chat/completions, HTTP/1.1 over TLS 1.2 or
// later with the chain and the host name verified (the system's roots and
// CertificatiCA), redirects not followed, proxies taken from the
// environment. It gives up after TempoLimiteMs without traffic or
// TempoMassimoMs in all; the replies' heads are held to
// DimensioneMassimaTesta together, the body to DimensioneMassimaRisposta.
class ClienteChat : public QObject
{
    Q_OBJECT

public:
    explicit ClienteChat(QObject *parent = nullptr);
    // Calls off a request still running and waits for its thread, which
    // ends within milliseconds: nothing outlives the object.
    ~ClienteChat() override;

    // Starts a question; false, with nothing sent, while one runs.
    bool Avvia(const QString &domanda, const ImpostazioniChat &impostazioni);
    // Ends the running request, if any: Conclusa follows with Annullata set.
    void Annulla();
    bool InCorso() const { return m_inCorso; }

    // Request threads alive in the process (for tests: none after the end).
    static int ThreadAttivi();

signals:
    void Conclusa(const EsitoChat &esito);

private:
    void Concludi(const EsitoChat &esito);

    std::shared_ptr<StatoRichiesta> m_stato;
    // One multi handle for every request of this client, used by one
    // thread at a time: libcurl keeps the parsed CA store in it, so only the
    // first question pays for reading the system's roots.
    std::unique_ptr<MultiCurl> m_multi;
    std::thread m_thread;
    bool m_inCorso = false;
};
