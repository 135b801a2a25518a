// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/rispostahttp.h"

#include <algorithm>
#include <cctype>

namespace {

// A chunk-size line is a few hex digits and perhaps an extension.
constexpr qsizetype MassimoRigaBlocco = 4096;

QString Illeggibile(const QString &perche)
{
    // Every read failure shares this Italian prefix, and the reason is put after it.
    return QStringLiteral("la risposta del server non si è potuta leggere: %1").arg(perche);
}

QString NonHttp(const QString &dettaglio)
{
    // Wraps the detail inside the generic unreadable message, so a malformed reply reads as a read
    // failure that is not HTTP.
    return Illeggibile(QStringLiteral("non è una risposta HTTP valida (%1).").arg(dettaglio));
}

QByteArrayView SenzaCr(QByteArrayView riga)
{
    // Only one trailing carriage return is dropped, so lines ending in a bare line feed are
    // accepted as well.
    return riga.endsWith('\r') ? riga.chopped(1) : riga;
}

bool SoloCifre(QByteArrayView testo)
{
    // An empty view is rejected, so a missing status code or an empty Content-Length never passes
    // as a number.
    return !testo.isEmpty() && std::all_of(testo.begin(), testo.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

LettoreRispostaHttp::Stato LettoreRispostaHttp::Fallisce(const QString &errore)
{
    // Once the state is Errore, the loop in Aggiungi stops and later calls change nothing, because
    // that loop runs only in Testa or Corpo.
    m_stato = Stato::Errore;
    m_errore = errore;
    // Returning the state lets callers end with a plain return of this call.
    return m_stato;
}

LettoreRispostaHttp::Stato LettoreRispostaHttp::CorpoTroppoGrande()
{
    // The flag is set before Fallisce so the caller can tell this case apart from other errors.
    m_troppoGrande = true;
    m_corpo = QByteArray(); // its memory goes back at once
    return Fallisce(QStringLiteral("la risposta supera il limite di %1 byte.").arg(m_massimoCorpo));
}

QByteArray LettoreRispostaHttp::Intestazione(QByteArrayView nome) const
{
    // Every field with a matching name adds its value, in order of arrival: "a" and then "b" give
    // "a, b". An absent field gives an empty array, the same as a field whose value is empty.
    QByteArray valori;
    for (const auto &[chiave, valore] : m_intestazioni) {
        if (chiave.compare(nome, Qt::CaseInsensitive) != 0)
            continue;
        if (!valori.isEmpty())
            valori += ", ";
        valori += valore;
    }
    return valori;
}

bool LettoreRispostaHttp::Riga(QByteArrayView &dati, qsizetype limite, const QString &errore)
{
    // The line ends at the first line feed, which is taken with it. For "ab\ncd" that is index 2,
    // so 3 bytes are taken.
    const qsizetype capo = dati.indexOf('\n');
    // With no line feed, all of dati is taken and the line stays open in m_riga until more bytes
    // come.
    const qsizetype presi = capo < 0 ? dati.size() : capo + 1;
    // Checked before copying: an endless line never grows past the limit.
    if (m_riga.size() + presi > limite) {
        // dati is left as it is, but the Errore state ends the caller's loop.
        Fallisce(errore);
        return false;
    }
    m_riga += dati.first(presi);
    dati = dati.sliced(presi);
    // dati has been advanced past what was taken, so the caller goes on with the remaining bytes.
    return capo >= 0;
}

LettoreRispostaHttp::Stato LettoreRispostaHttp::Aggiungi(QByteArrayView dati)
{
    // Tells Chiusura whether the server sent anything at all before closing.
    if (!dati.isEmpty())
        m_ricevuto = true;
    // After Finita or Errore the loop ends, and any bytes left in this piece are dropped.
    while (!dati.isEmpty() && (m_stato == Stato::Testa || m_stato == Stato::Corpo)) {
        if (m_stato == Stato::Testa) {
            const QString troppa =
                QStringLiteral("l'intestazione della risposta supera il limite di %1 KiB.").arg(m_massimoTesta / 1024);
            // Status and field lines share one budget: each line may use only what the lines
            // before it left of m_massimoTesta. An open line or a failure just goes back to the
            // loop test.
            if (!Riga(dati, m_massimoTesta - m_testaUsata, troppa))
                continue;
            // The line end is counted too, because m_riga still holds it.
            m_testaUsata += m_riga.size();
            // m_riga is emptied before the line is handled, so the view handed on points into this
            // local copy.
            const QByteArray riga = m_riga;
            m_riga.clear();
            // chopped(1) drops the line feed and SenzaCr drops a carriage return before it.
            RigaTesta(SenzaCr(QByteArrayView(riga).chopped(1)));
            continue;
        }
        if (m_modo != Modo::Blocchi) {
            // With a length, only what is still missing is taken: 10 expected, 7 held and 5
            // arriving gives 3, and the other 2 are dropped. When the body runs to the close,
            // everything is taken.
            const qsizetype presi = m_modo == Modo::Lunghezza
                                        ? qsizetype(std::min<qint64>(dati.size(), m_attesi - m_corpo.size()))
                                        : dati.size();
            Dati(dati.first(presi));
            dati = dati.sliced(presi);
            // The state is checked again because Dati may have failed on the body limit.
            if (m_stato == Stato::Corpo && m_modo == Modo::Lunghezza && m_corpo.size() == m_attesi)
                m_stato = Stato::Finita;
            continue;
        }
        if (m_blocco == Blocco::Dati) {
            // Data of the current chunk, up to what it still owes. At 0 the empty line that
            // follows the data is expected.
            const qsizetype presi = qsizetype(std::min<qint64>(dati.size(), m_restoBlocco));
            Dati(dati.first(presi));
            dati = dati.sliced(presi);
            m_restoBlocco -= presi;
            if (m_restoBlocco == 0)
                m_blocco = Blocco::FineDati;
            continue;
        }
        // The size lines, the line end after the data and the trailer fields.
        const bool coda = m_blocco == Blocco::Coda;
        // Trailer lines count against the head's remaining budget. Size lines and the line end
        // after the data are each limited to MassimoRigaBlocco.
        const qsizetype limite = coda ? m_massimoTesta - m_testaUsata : MassimoRigaBlocco;
        const QString errore = coda ? QStringLiteral("l'intestazione della risposta supera il limite di %1 KiB.")
                                          .arg(m_massimoTesta / 1024)
                                    : NonHttp(QStringLiteral("blocco troppo lungo"));
        if (!Riga(dati, limite, errore))
            continue;
        // Only trailer lines use up the head budget, and chunk size lines do not.
        if (coda)
            m_testaUsata += m_riga.size();
        const QByteArray riga = m_riga;
        m_riga.clear();
        RigaBlocco(SenzaCr(QByteArrayView(riga).chopped(1)));
    }
    return m_stato;
}

void LettoreRispostaHttp::RigaTesta(QByteArrayView riga)
{
    if (m_primaRiga) {
        m_primaRiga = false;
        // HTTP/1.x, a three-digit code, then a reason phrase that may be empty.
        if (!riga.startsWith("HTTP/1.") || riga.size() < 12 || riga[8] != ' ' || !SoloCifre(riga.sliced(9, 3))
            || (riga.size() > 12 && riga[12] != ' ')) {
            Fallisce(NonHttp(QStringLiteral("riga di stato \"%1\"")
                                 .arg(QString::fromUtf8(riga.first(std::min<qsizetype>(riga.size(), 60))))));
            return;
        }
        m_codice = riga.sliced(9, 3).toInt();
        // The phrase starts at index 13. For a 12-byte line the slice starts at its end and the
        // phrase is empty.
        m_frase = riga.sliced(std::min<qsizetype>(13, riga.size())).toByteArray();
        return;
    }
    if (riga.isEmpty()) {
        FineTesta();
        return;
    }
    // An old-style folded line continues the field before it.
    if ((riga.front() == ' ' || riga.front() == '\t') && !m_intestazioni.isEmpty()) {
        m_intestazioni.last().second += ' ' + riga.trimmed().toByteArray();
        return;
    }
    const qsizetype duePunti = riga.indexOf(':');
    // No colon, or a colon in the first position (an empty name), rejects the line.
    if (duePunti <= 0) {
        Fallisce(NonHttp(QStringLiteral("riga d'intestazione senza nome")));
        return;
    }
    // Name and value are trimmed, and repeated names are all kept in order for Intestazione.
    m_intestazioni.append({riga.first(duePunti).trimmed().toByteArray(), riga.sliced(duePunti + 1).trimmed().toByteArray()});
}

void LettoreRispostaHttp::FineTesta()
{
    // An interim reply (100 Continue and the like) comes before the real one.
    if (m_codice >= 100 && m_codice < 200 && m_codice != 101) {
        m_primaRiga = true;
        m_codice = 0;
        m_frase.clear();
        m_intestazioni.clear();
        return;
    }
    m_testaLetta = true;
    m_stato = Stato::Corpo;
    // These codes have no body, whatever the fields say.
    if (m_codice == 204 || m_codice == 304) {
        m_stato = Stato::Finita;
        return;
    }
    // Transfer-Encoding is looked at first. When it is present, Content-Length is never read.
    const QByteArray trasferimento = Intestazione("Transfer-Encoding").trimmed().toLower();
    if (!trasferimento.isEmpty()) {
        QList<QByteArray> codifiche = trasferimento.split(',');
        for (QByteArray &c : codifiche)
            c = c.trimmed();
        codifiche.removeAll(QByteArray("identity"));
        // After "identity" entries are dropped, the list must be exactly "chunked". "gzip,
        // chunked" fails, and so does "identity" alone, because it leaves the list empty.
        if (codifiche != QList<QByteArray>{"chunked"}) {
            Fallisce(QStringLiteral("la risposta usa la codifica di trasferimento \"%1\", che non era stata chiesta.")
                         .arg(QString::fromLatin1(trasferimento.left(40))));
            return;
        }
        m_modo = Modo::Blocchi;
        return;
    }
    qint64 lunghezza = -1;
    // Every Content-Length field, and every comma-separated part of each, must give the same
    // number: "10, 10" gives 10, "10, 12" fails.
    for (const auto &[nome, valore] : std::as_const(m_intestazioni)) {
        if (nome.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &parte : valore.split(',')) {
            const QByteArray cifre = parte.trimmed();
            // At most 18 decimal digits, so the value always fits in qint64.
            bool ok = SoloCifre(cifre) && cifre.size() <= 18;
            const qint64 questa = ok ? cifre.toLongLong(&ok) : -1;
            if (!ok || (lunghezza >= 0 && questa != lunghezza)) {
                Fallisce(NonHttp(QStringLiteral("Content-Length \"%1\"").arg(QString::fromLatin1(valore.left(40)))));
                return;
            }
            lunghezza = questa;
        }
    }
    // Neither field is present, so m_modo keeps its default and the body lasts until the close.
    if (lunghezza < 0)
        return; // the body runs to the close
    // A declared length over the limit fails at once, before any body bytes are held.
    if (lunghezza > m_massimoCorpo) {
        CorpoTroppoGrande();
        return;
    }
    m_modo = Modo::Lunghezza;
    m_attesi = lunghezza;
    // A zero length ends the reply here. Otherwise the whole body is reserved up front, which the
    // check above keeps within the limit.
    if (lunghezza == 0)
        m_stato = Stato::Finita;
    else
        m_corpo.reserve(lunghezza);
}

void LettoreRispostaHttp::Dati(QByteArrayView dati)
{
    // Checked before appending, so m_corpo never holds more than m_massimoCorpo.
    if (m_corpo.size() + dati.size() > m_massimoCorpo) {
        CorpoTroppoGrande();
        return;
    }
    m_corpo += dati;
}

void LettoreRispostaHttp::RigaBlocco(QByteArrayView riga)
{
    switch (m_blocco) {
    case Blocco::FineDati:
        // After the data, the line must be empty. Anything left over means the chunk was longer
        // than its size.
        if (!riga.isEmpty())
            Fallisce(NonHttp(QStringLiteral("blocco più lungo della sua dimensione")));
        m_blocco = Blocco::Dimensione;
        return;
    case Blocco::Coda:
        // Non-empty trailer lines are read and discarded. The first empty one ends the reply.
        if (riga.isEmpty())
            m_stato = Stato::Finita;
        return;
    case Blocco::Dimensione: {
        const qsizetype estensione = riga.indexOf(';');
        // An extension after ';' is ignored: "1a;x" gives the digits "1a", which is 26.
        const QByteArrayView cifre = (estensione < 0 ? riga : riga.first(estensione)).trimmed();
        // At most 15 hex digits, so the value stays below 2^60 and fits in qint64.
        bool ok = !cifre.isEmpty() && cifre.size() <= 15
                  && std::all_of(cifre.begin(), cifre.end(), [](char c) { return std::isxdigit(uchar(c)); });
        const qint64 dimensione = ok ? cifre.toLongLong(&ok, 16) : -1;
        if (!ok) {
            Fallisce(NonHttp(QStringLiteral("dimensione di blocco \"%1\"")
                                 .arg(QString::fromLatin1(riga.first(std::min<qsizetype>(riga.size(), 40))))));
            return;
        }
        // A chunk that cannot fit in the body's remaining room fails before any of its data is
        // read.
        if (dimensione > m_massimoCorpo - m_corpo.size()) {
            CorpoTroppoGrande();
            return;
        }
        m_restoBlocco = dimensione;
        // The zero-size chunk ends the data and starts the trailer.
        m_blocco = dimensione == 0 ? Blocco::Coda : Blocco::Dati;
        return;
    }
    // Never reached in practice, because Aggiungi reads chunk data without going through lines.
    case Blocco::Dati: return;
    }
}

LettoreRispostaHttp::Stato LettoreRispostaHttp::Chiusura()
{
    // With nothing received, the server is said to have closed without answering; a partly
    // received head is reported as cut short.
    if (m_stato == Stato::Testa)
        return Fallisce(m_ricevuto ? Illeggibile(QStringLiteral("è arrivata interrotta, prima della fine "
                                                                "dell'intestazione."))
                                   : QStringLiteral("il server ha chiuso la connessione senza rispondere."));
    // A reply that is already finished, or already failed, stays as it is.
    if (m_stato != Stato::Corpo)
        return m_stato;
    switch (m_modo) {
    case Modo::FinoAllaChiusura: m_stato = Stato::Finita; break;
    case Modo::Lunghezza:
        // The message gives how far the body got, for example "7 byte su 10".
        Fallisce(Illeggibile(QStringLiteral("è arrivata interrotta (%1 byte su %2).").arg(m_corpo.size()).arg(m_attesi)));
        break;
    case Modo::Blocchi: Fallisce(Illeggibile(QStringLiteral("è arrivata interrotta."))); break;
    }
    return m_stato;
}
