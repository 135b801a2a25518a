// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/clientechat.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

// What the window's thread shares with a request's thread: the call to stop,
// and the multi handle to wake while its loop waits.
struct StatoRichiesta
{
    std::atomic<bool> annullata{false};
    std::mutex mutex;
    CURLM *multi = nullptr; // while the loop runs, under mutex

    void Annulla()
    {
        annullata = true;
        const std::lock_guard blocco(mutex);
        if (multi)
            curl_multi_wakeup(multi);
    }
};

struct MultiCurl
{
    CURLM *h = curl_multi_init();
    ~MultiCurl() { curl_multi_cleanup(h); }
};

namespace {

using Orologio = std::chrono::steady_clock;

std::atomic<int> threadAttivi{0};

// Why a transfer stopped before libcurl ended it on its own.
enum class Fine { No, Annullata, TempoLimite, TempoMassimo, TestaTroppoGrande, CorpoTroppoGrande, TestaNonValida, Codifica };

// The state of one transfer, read and written by libcurl's callbacks on the
// request's thread only.
struct Trasferimento
{
    const StatoRichiesta *stato = nullptr;
    Orologio::time_point inizio = Orologio::now();
    Orologio::time_point ultimaAttivita = inizio;
    std::chrono::milliseconds tempoLimite{};
    std::chrono::milliseconds tempoMassimo{};
    curl_off_t scaricati = 0;
    curl_off_t inviati = 0;

    qsizetype byteTesta = 0;  // every head line of every reply so far
    bool attesaRigaDiStato = true;
    bool campoVisto = false;  // a field line since the status line
    bool dopoTestaFinale = false; // a head of code 200 or more has ended
    int testeFinali = 0;      // such heads: a proxy's tunnel adds one
    QByteArray rigaDiStato;
    int codice = 0;
    qint64 lunghezza = -1;    // Content-Length of the last head
    QByteArray codifica;      // its Content-Encoding
    QByteArray corpo;

    Fine fine = Fine::No;
    QString motivo;           // what was wrong with the head, for TestaNonValida

    void Attivita() { ultimaAttivita = Orologio::now(); }

    // The final reply's head has ended: behind a proxy's tunnel it is the
    // second head of code 200 or more, the tunnel's being the first.
    bool TestaLetta(CURL *curl) const
    {
        long tunnel = 0;
        curl_easy_getinfo(curl, CURLINFO_HTTP_CONNECTCODE, &tunnel);
        return testeFinali > (tunnel != 0 ? 1 : 0);
    }

    // Checked at every callback and every turn of the loop.
    bool Scaduto()
    {
        if (fine != Fine::No)
            return true;
        const auto adesso = Orologio::now();
        if (stato->annullata)
            fine = Fine::Annullata;
        else if (adesso - inizio >= tempoMassimo)
            fine = Fine::TempoMassimo;
        else if (adesso - ultimaAttivita >= tempoLimite)
            fine = Fine::TempoLimite;
        return fine != Fine::No;
    }

    std::chrono::milliseconds Attesa() const
    {
        const auto adesso = Orologio::now();
        const auto resto = std::min(inizio + tempoMassimo - adesso, ultimaAttivita + tempoLimite - adesso);
        return std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(resto) + std::chrono::milliseconds(1),
                          std::chrono::milliseconds(1), std::chrono::milliseconds(1000));
    }

    size_t Rifiuta(const QString &perche)
    {
        fine = Fine::TestaNonValida;
        motivo = perche;
        return 0;
    }

    // One whole line of a head (RFC 9112, sections 4 and 5), line end included.
    size_t RigaTesta(QByteArrayView riga)
    {
        Attivita();
        byteTesta += riga.size();
        if (byteTesta > DimensioneMassimaTesta) {
            fine = Fine::TestaTroppoGrande;
            return 0;
        }
        const size_t tutta = size_t(riga.size());
        if (riga.endsWith("\r\n"))
            riga.chop(2);
        else if (riga.endsWith('\n'))
            riga.chop(1);
        // Trailer fields after a body are counted, not read.
        if (attesaRigaDiStato && dopoTestaFinale && !riga.startsWith("HTTP/"))
            return tutta;
        if (riga.contains('\0') || riga.contains('\r'))
            return Rifiuta(QStringLiteral("un carattere nullo o un ritorno a capo isolato nell'intestazione"));

        if (attesaRigaDiStato) {
            // HTTP-version SP 3DIGIT [SP reason]; only 100 to 599 exist.
            const bool forma = riga.size() >= 12 && (riga.startsWith("HTTP/1.1 ") || riga.startsWith("HTTP/1.0 "))
                               && std::all_of(riga.begin() + 9, riga.begin() + 12, [](char c) { return c >= '0' && c <= '9'; })
                               && (riga.size() == 12 || riga[12] == ' ');
            const int valore = forma ? riga.sliced(9, 3).toByteArray().toInt() : 0;
            if (valore < 100 || valore > 599)
                return Rifiuta(QStringLiteral("riga di stato \"%1\"")
                                   .arg(QString::fromUtf8(riga.first(std::min<qsizetype>(riga.size(), 80)).toByteArray())));
            rigaDiStato = riga.toByteArray();
            codice = valore;
            attesaRigaDiStato = false;
            campoVisto = false;
            lunghezza = -1;
            codifica.clear();
            return tutta;
        }

        if (riga.isEmpty()) {
            attesaRigaDiStato = true;
            // Nothing was asked to switch to: a 101 would leave HTTP behind.
            if (codice == 101)
                return Rifiuta(QStringLiteral("101 Switching Protocols non richiesto"));
            if (codice >= 200) {
                dopoTestaFinale = true;
                ++testeFinali;
            }
            if (codice >= 200 && lunghezza > DimensioneMassimaRisposta) {
                fine = Fine::CorpoTroppoGrande;
                return 0;
            }
            // The answer is a few kilobytes of JSON: no compression was
            // offered, so no archive can unfold into gigabytes.
            if (codice >= 200 && codice <= 299 && !codifica.isEmpty()
                && codifica.compare("identity", Qt::CaseInsensitive) != 0) {
                fine = Fine::Codifica;
                return 0;
            }
            return tutta;
        }

        // A continuation line (obs-fold) belongs to the field before it.
        if (riga.startsWith(' ') || riga.startsWith('\t')) {
            if (!campoVisto)
                return Rifiuta(QStringLiteral("una riga di continuazione prima di ogni campo"));
            return tutta;
        }
        const qsizetype duePunti = riga.indexOf(':');
        const QByteArrayView nome = duePunti > 0 ? riga.first(duePunti) : QByteArrayView();
        const auto carattereToken = [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                   || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
        };
        if (nome.isEmpty() || !std::all_of(nome.begin(), nome.end(), carattereToken))
            return Rifiuta(QStringLiteral("il campo \"%1\" non ha un nome valido (spazi prima dei due punti?)")
                               .arg(QString::fromUtf8(riga.first(std::min<qsizetype>(duePunti < 0 ? std::min<qsizetype>(riga.size(), 40) : duePunti, 40))
                                                          .toByteArray())));
        campoVisto = true;
        const QByteArray valore = riga.sliced(duePunti + 1).toByteArray().trimmed();
        if (nome.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const qint64 n = valore.toLongLong(&ok);
            lunghezza = ok && n >= 0 ? n : -1;
        } else if (nome.compare("Content-Encoding", Qt::CaseInsensitive) == 0) {
            codifica = valore;
        }
        return tutta;
    }

    size_t Dati(QByteArrayView dati)
    {
        Attivita();
        if (corpo.size() + dati.size() > DimensioneMassimaRisposta) {
            fine = Fine::CorpoTroppoGrande;
            return 0;
        }
        corpo.append(dati);
        return size_t(dati.size());
    }
};

size_t Testa(char *dati, size_t, size_t quanti, void *t)
{
    return static_cast<Trasferimento *>(t)->RigaTesta(QByteArrayView(dati, qsizetype(quanti)));
}

size_t Scrivi(char *dati, size_t, size_t quanti, void *t)
{
    return static_cast<Trasferimento *>(t)->Dati(QByteArrayView(dati, qsizetype(quanti)));
}

// libcurl calls it often while it works: the user's "Annulla" and the time
// limits end the transfer here, with CURLE_ABORTED_BY_CALLBACK.
int Progresso(void *p, curl_off_t, curl_off_t scaricati, curl_off_t, curl_off_t inviati)
{
    auto *t = static_cast<Trasferimento *>(p);
    if (scaricati != t->scaricati || inviati != t->inviati) {
        t->scaricati = scaricati;
        t->inviati = inviati;
        t->Attivita();
    }
    return t->Scaduto() ? 1 : 0;
}

// The user's extra CA file, besides the system's roots: named as the CA
// file where libcurl also reads the system's folder of hashed roots, so the
// parsed store stays cached in the multi handle; otherwise both as one PEM
// text, since a file of libcurl's alone would take the system's place.
struct CertificatiAggiunti
{
    QByteArray file; // for CURLOPT_CAINFO
    QByteArray pem;  // for CURLOPT_CAINFO_BLOB
};

Esito<CertificatiAggiunti> CertificatiCA(CURL *curl, const QString &aggiunti)
{
    QFile extra(aggiunti);
    const QByteArray pem = extra.open(QIODevice::ReadOnly) ? extra.read(16 * 1024 * 1024) : QByteArray();
    if (!pem.contains("-----BEGIN CERTIFICATE-----"))
        return Fallimento{QStringLiteral("nessun certificato CA leggibile nel file \"%1\".").arg(aggiunti)};
    char *cartella = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CAPATH, &cartella) == CURLE_OK && cartella
        && QFileInfo(QString::fromLocal8Bit(cartella)).isDir())
        return CertificatiAggiunti{QFile::encodeName(aggiunti), {}};
    char *predefinito = nullptr;
    QByteArray sistema;
    if (curl_easy_getinfo(curl, CURLINFO_CAINFO, &predefinito) == CURLE_OK && predefinito) {
        QFile file(QString::fromLocal8Bit(predefinito));
        if (file.open(QIODevice::ReadOnly))
            sistema = file.readAll();
    }
    return CertificatiAggiunti{{}, sistema + '\n' + pem};
}

struct Easy
{
    CURL *h = curl_easy_init();
    curl_slist *intestazioni = nullptr;
    ~Easy()
    {
        curl_slist_free_all(intestazioni);
        curl_easy_cleanup(h);
    }
};

QString Millisecondi(std::chrono::milliseconds ms)
{
    return QString::number(ms.count());
}

// The failure of a transfer that libcurl ended with codice.
QString Spiega(const Trasferimento &t, CURLcode codice, CURL *curl, const char *dettaglio, const QUrl &indirizzo)
{
    switch (t.fine) {
    case Fine::No:
    case Fine::Annullata: break;
    case Fine::TempoLimite:
        return QStringLiteral("nessuna risposta dal server entro il tempo limite di %1 ms.").arg(Millisecondi(t.tempoLimite));
    case Fine::TempoMassimo:
        return QStringLiteral("la risposta non è arrivata entro il tempo massimo di %1 ms.").arg(Millisecondi(t.tempoMassimo));
    case Fine::TestaTroppoGrande:
        return QStringLiteral("l'intestazione della risposta supera il limite di %1 KiB.").arg(DimensioneMassimaTesta / 1024);
    case Fine::CorpoTroppoGrande:
        return QStringLiteral("la risposta supera il limite di %1 MiB.").arg(DimensioneMassimaRisposta / (1024 * 1024));
    case Fine::TestaNonValida:
        return QStringLiteral("la risposta del server non si è potuta leggere: non è una risposta HTTP valida (%1).")
            .arg(t.motivo);
    case Fine::Codifica:
        return QStringLiteral("la risposta usa la codifica \"%1\", che non era stata chiesta.")
            .arg(QString::fromLatin1(t.codifica.left(40)));
    }

    QString testo = QString::fromUtf8(dettaglio);
    if (testo.isEmpty())
        testo = QString::fromUtf8(curl_easy_strerror(codice));
    long tunnel = 0;
    curl_easy_getinfo(curl, CURLINFO_HTTP_CONNECTCODE, &tunnel);
    const bool testaLetta = t.TestaLetta(curl);
    switch (codice) {
    case CURLE_OUT_OF_MEMORY:
        // libcurl holds a head line up to its own bound, past ours, and
        // stops there: a line that never ends.
        if (!testaLetta)
            return QStringLiteral("l'intestazione della risposta supera il limite di %1 KiB.").arg(DimensioneMassimaTesta / 1024);
        return testo;
    case CURLE_OPERATION_TIMEDOUT: {
        // libcurl's clock starts a moment before ours and its timers may fire
        // a hair early: the bound that ran out is the one nearest the time
        // taken (the overall one, or the connection's, which is the idle one).
        const auto trascorso = Orologio::now() - t.inizio;
        if (std::chrono::abs(trascorso - t.tempoMassimo) <= std::chrono::abs(trascorso - t.tempoLimite))
            return QStringLiteral("la risposta non è arrivata entro il tempo massimo di %1 ms.").arg(Millisecondi(t.tempoMassimo));
        return QStringLiteral("nessuna risposta dal server entro il tempo limite di %1 ms.").arg(Millisecondi(t.tempoLimite));
    }
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("il server \"%1\" non si trova (%2).").arg(indirizzo.host(), testo);
    case CURLE_COULDNT_CONNECT: {
        if (tunnel >= 300)
            return QStringLiteral("il proxy ha rifiutato la connessione: %1").arg(DescriviRifiuto(t.rigaDiStato, {}));
        long numero = 0;
        curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &numero);
        const QString causa = numero != 0 ? QString::fromLocal8Bit(std::strerror(int(numero))) : testo;
        return QStringLiteral("connessione a %1 non riuscita (%2).").arg(NomeServizio(indirizzo), causa);
    }
    case CURLE_GOT_NOTHING:
        return QStringLiteral("il server ha chiuso la connessione senza rispondere.");
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
        // libcurl holds a line of a proxy's reply up to its own bound, then
        // gives up with these words.
        if (!testaLetta && testo.contains(QLatin1String("too large")))
            return QStringLiteral("l'intestazione della risposta supera il limite di %1 KiB.").arg(DimensioneMassimaTesta / 1024);
        if (t.byteTesta == 0)
            return codice == CURLE_RECV_ERROR ? QStringLiteral("ricezione non riuscita: %1").arg(testo)
                                              : QStringLiteral("il server ha chiuso la connessione senza rispondere.");
        if (!testaLetta)
            return QStringLiteral("la risposta del server non si è potuta leggere: è arrivata interrotta, prima "
                                  "della fine dell'intestazione.");
        if (t.lunghezza >= 0 && t.corpo.size() < t.lunghezza)
            return QStringLiteral("la risposta del server non si è potuta leggere: è arrivata interrotta (%1 byte su %2).")
                .arg(t.corpo.size())
                .arg(t.lunghezza);
        return QStringLiteral("la risposta del server non si è potuta leggere: è arrivata interrotta.");
    case CURLE_UNSUPPORTED_PROTOCOL:
        // libcurl takes a first line it cannot read for HTTP/0.9, and refuses it.
        if (t.byteTesta == 0)
            return QStringLiteral("la risposta del server non si è potuta leggere: non è una risposta HTTP valida (la "
                                  "prima riga non è una riga di stato HTTP/1.x).");
        [[fallthrough]];
    case CURLE_WEIRD_SERVER_REPLY:
        return QStringLiteral("la risposta del server non si è potuta leggere: non è una risposta HTTP valida "
                              "(libcurl: %1).")
            .arg(testo);
    case CURLE_BAD_FUNCTION_ARGUMENT:
        // What libcurl's reader of the head says of a line it cannot place.
        if (!testaLetta && t.byteTesta > 0)
            return QStringLiteral("la risposta del server non si è potuta leggere: non è una risposta HTTP valida "
                                  "(intestazione malformata).");
        return testo;
    case CURLE_FILESIZE_EXCEEDED:
        return QStringLiteral("la risposta supera il limite di %1 MiB.").arg(DimensioneMassimaRisposta / (1024 * 1024));
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
        return QStringLiteral("connessione TLS con %1 non riuscita: %2").arg(NomeServizio(indirizzo), testo);
    default:
        return testo;
    }
}

EsitoChat Scambia(const QString &domanda, const ImpostazioniChat &impostazioni, StatoRichiesta &stato, CURLM *multi)
{
    if (impostazioni.APIKey.isEmpty())
        return FallimentoChat(QStringLiteral("chiave API mancante. ") + ComeImpostareLaChiave());
    // A line break in the key would split the header and add lines of its own.
    if (HaCaratteriDiControllo(impostazioni.APIKey))
        return FallimentoChat(QStringLiteral(
            "la chiave API contiene caratteri di controllo (per esempio un a capo): ricontrollarla."));
    const Esito<QUrl> indirizzo = IndirizzoCompletamenti(impostazioni.APIBaseURL);
    if (!indirizzo)
        return FallimentoChat(indirizzo.Messaggio());
    const Esito<QString> modello = ModelloValido(impostazioni.Modello);
    if (!modello)
        return FallimentoChat(modello.Messaggio());

    Easy easy;
    if (!easy.h || !multi)
        return FallimentoChat(QStringLiteral("libcurl non si è potuto avviare."));
    CURL *const c = easy.h;

    CertificatiAggiunti ca;
    if (!impostazioni.CertificatiCA.isEmpty()) {
        Esito<CertificatiAggiunti> letti = CertificatiCA(c, impostazioni.CertificatiCA);
        if (!letti)
            return FallimentoChat(letti.Messaggio());
        ca = std::move(letti).Valore();
    }

    // The three fields the service documents, byte for byte; no compression
    // on offer; no "Expect: 100-continue" wait before a long question.
    const QByteArray autorizzazione = "Authorization: Bearer " + impostazioni.APIKey.toUtf8();
    for (const char *riga : {"Content-Type: application/json", "Accept: application/json", "Accept-Encoding: identity",
                             autorizzazione.constData(), "Expect:"})
        easy.intestazioni = curl_slist_append(easy.intestazioni, riga);
    const QByteArray corpo = CorpoRichiestaChat(domanda, *modello);
    const QByteArray url = indirizzo->toEncoded();
    QByteArray agente = "Gransorte";
    if (!QCoreApplication::applicationVersion().isEmpty())
        agente += '/' + QCoreApplication::applicationVersion().toLatin1();

    Trasferimento t;
    t.stato = &stato;
    t.tempoLimite = std::chrono::milliseconds(std::max(1, impostazioni.TempoLimiteMs));
    t.tempoMassimo = std::chrono::milliseconds(std::max(1, impostazioni.TempoMassimoMs));
    char dettaglio[CURL_ERROR_SIZE] = {};

    // An option this libcurl does not take would leave a rule unenforced:
    // then nothing is sent.
    CURLcode rifiutata = CURLE_OK;
    int opzioneRifiutata = 0;
    const auto imposta = [&](CURLoption opzione, auto valore) {
        if (rifiutata != CURLE_OK)
            return;
        rifiutata = curl_easy_setopt(c, opzione, valore);
        opzioneRifiutata = int(opzione);
    };
    imposta(CURLOPT_URL, url.constData());
    imposta(CURLOPT_PROTOCOLS_STR, "https");
    imposta(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    imposta(CURLOPT_FOLLOWLOCATION, 0L);
    // HTTP/1.1: a refusal is shown with its status line, reason phrase included.
    imposta(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    imposta(CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    imposta(CURLOPT_SSL_VERIFYPEER, 1L);
    imposta(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.file.isEmpty())
        imposta(CURLOPT_CAINFO, ca.file.constData());
    if (!ca.pem.isEmpty()) {
        curl_blob blob{ca.pem.data(), size_t(ca.pem.size()), CURL_BLOB_NOCOPY};
        imposta(CURLOPT_CAINFO_BLOB, &blob);
    }
    // The key goes to the service only, never to a proxy in between.
    imposta(CURLOPT_HEADEROPT, long(CURLHEADER_SEPARATE));
    imposta(CURLOPT_HTTPHEADER, easy.intestazioni);
    imposta(CURLOPT_USERAGENT, agente.constData());
    imposta(CURLOPT_POST, 1L);
    imposta(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corpo.size()));
    imposta(CURLOPT_POSTFIELDS, corpo.constData());
    imposta(CURLOPT_HEADERFUNCTION, Testa);
    imposta(CURLOPT_HEADERDATA, &t);
    imposta(CURLOPT_WRITEFUNCTION, Scrivi);
    imposta(CURLOPT_WRITEDATA, &t);
    imposta(CURLOPT_NOPROGRESS, 0L);
    imposta(CURLOPT_XFERINFOFUNCTION, Progresso);
    imposta(CURLOPT_XFERINFODATA, &t);
    imposta(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(DimensioneMassimaRisposta));
    imposta(CURLOPT_CONNECTTIMEOUT_MS, long(t.tempoLimite.count()));
    imposta(CURLOPT_TIMEOUT_MS, long(t.tempoMassimo.count()));
    // Signals belong to the process, not to a thread among others.
    imposta(CURLOPT_NOSIGNAL, 1L);
    imposta(CURLOPT_ERRORBUFFER, dettaglio);

    if (rifiutata != CURLE_OK)
        return FallimentoChat(QStringLiteral("questa libcurl (%1) non accetta l'opzione %2: %3")
                                  .arg(QString::fromLatin1(curl_version_info(CURLVERSION_NOW)->version))
                                  .arg(opzioneRifiutata)
                                  .arg(QString::fromUtf8(curl_easy_strerror(rifiutata))));

    curl_multi_add_handle(multi, c);
    {
        const std::lock_guard blocco(stato.mutex);
        stato.multi = multi;
    }
    CURLcode esito = CURLE_OK;
    for (;;) {
        int attivi = 0;
        if (curl_multi_perform(multi, &attivi) != CURLM_OK) {
            esito = CURLE_OUT_OF_MEMORY;
            break;
        }
        if (attivi == 0) {
            int restanti = 0;
            while (CURLMsg *messaggio = curl_multi_info_read(multi, &restanti))
                if (messaggio->msg == CURLMSG_DONE)
                    esito = messaggio->data.result;
            break;
        }
        // "Annulla" wakes the wait at once; the limits end it in time.
        if (t.Scaduto()) {
            esito = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, int(t.Attesa().count()), nullptr);
    }
    {
        const std::lock_guard blocco(stato.mutex);
        stato.multi = nullptr;
    }
    curl_multi_remove_handle(multi, c);

    if (t.fine == Fine::Annullata || (t.fine == Fine::No && stato.annullata && esito != CURLE_OK))
        return {QString(), QString(), true};
    if (esito != CURLE_OK || t.fine != Fine::No)
        return FallimentoChat(Spiega(t, esito, c, dettaglio, *indirizzo));
    // A connection closed inside the head is no reply, whatever libcurl made of it.
    if (!t.TestaLetta(c))
        return FallimentoChat(QStringLiteral("la risposta del server non si è potuta leggere: è arrivata interrotta, prima "
                                             "della fine dell'intestazione."));
    if (t.codice < 200 || t.codice > 299)
        return FallimentoChat(DescriviRifiuto(t.rigaDiStato, t.corpo, impostazioni.APIKey));
    return InterpretaRispostaChat(t.corpo);
}

} // namespace

ClienteChat::ClienteChat(QObject *parent) : QObject(parent)
{
    // Once per process, before any request's thread: libcurl's global state.
    static const CURLcode iniziato = curl_global_init(CURL_GLOBAL_DEFAULT);
    Q_UNUSED(iniziato);
}

ClienteChat::~ClienteChat()
{
    if (m_thread.joinable()) {
        m_stato->Annulla();
        m_thread.join();
    }
}

bool ClienteChat::Avvia(const QString &domanda, const ImpostazioniChat &impostazioni)
{
    if (m_inCorso)
        return false;
    // The previous thread has handed over its result and is ending.
    if (m_thread.joinable())
        m_thread.join();
    m_inCorso = true;
    m_stato = std::make_shared<StatoRichiesta>();
    ++threadAttivi;
    if (!m_multi)
        m_multi = std::make_unique<MultiCurl>();
    m_thread = std::thread([this, stato = m_stato, multi = m_multi->h, domanda, impostazioni] {
        EsitoChat esito;
        try {
            esito = Scambia(domanda, impostazioni, *stato, multi);
        } catch (const std::exception &errore) {
            esito = FallimentoChat(QString::fromLocal8Bit(errore.what()));
        }
        // Texts from the client or the server (a reason phrase, a URL) could
        // echo the key back: it never reaches a box.
        esito.Messaggio = MascheraChiave(esito.Messaggio, impostazioni.APIKey);
        // Queued to the object's thread; dropped if the object is gone, and
        // the destructor waits for this thread before it goes.
        QMetaObject::invokeMethod(this, [this, esito] { Concludi(esito); }, Qt::QueuedConnection);
        --threadAttivi;
    });
    return true;
}

void ClienteChat::Annulla()
{
    if (m_inCorso && m_stato)
        m_stato->Annulla();
}

void ClienteChat::Concludi(const EsitoChat &esito)
{
    if (m_thread.joinable())
        m_thread.join();
    m_inCorso = false;
    emit Conclusa(esito);
}

int ClienteChat::ThreadAttivi()
{
    return threadAttivi;
}
