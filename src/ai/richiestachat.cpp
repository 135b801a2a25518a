// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/richiestachat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

// Appended to the base's own path, so a base that already has a path keeps it in front of this
// one.
const QString PercorsoCompletamenti = QStringLiteral("/v1/chat/completions");

// A text from outside for a box: one line, control characters as blanks,
// at most massimo characters (a pair of surrogates never split), "…" after a cut.
QString UnaRigaCorta(const QString &testo, qsizetype massimo)
{
    QString riga = testo;
    // Turns C0 controls, DEL and the C1 controls U+0080..U+009F into blanks, so a line break or
    // tab in the source cannot split the box's line.
    for (QChar &c : riga)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            c = u' ';
    // Trimming comes after the replacement, so blanks left by controls at either end also go.
    riga = riga.trimmed();
    if (riga.size() <= massimo)
        return riga;
    // With massimo 200 and a high surrogate at index 199, the cut moves to 199, so the pair falls
    // wholly after the cut and the result is 199 characters plus the ellipsis.
    qsizetype taglio = massimo;
    if (riga.at(taglio - 1).isHighSurrogate())
        --taglio;
    return riga.left(taglio) + QChar(0x2026);
}

// Walks a document that Qt has already accepted as valid JSON, to give a
// number's text exactly as the reply wrote it (QJsonValue keeps a double).
class LettoreGrezzo
{
public:
    // Only a reference to testo is kept, so the array must outlive the reader.
    explicit LettoreGrezzo(const QByteArray &testo) : t(testo)
    {
        // Skips a UTF-8 byte order mark, so the first value starts at i.
        if (t.startsWith("\xEF\xBB\xBF"))
            i = 3;
    }

    // Positions on the value of the last member named nome (Qt keeps the last).
    bool Membro(const QString &nome)
    {
        // Every member's key is decoded and compared, each value skipped with Salta; a later match
        // overwrites trovato, which is how the last duplicate wins. It returns false when i is not
        // on an object or the name is absent.
        Spazi();
        if (!Vede('{'))
            return false;
        ++i;
        std::optional<qsizetype> trovato;
        for (;;) {
            Spazi();
            if (!Vede('"'))
                break;
            const QString chiave = Stringa();
            Spazi();
            // The document is known valid, so the byte here is the colon.
            ++i; // ':'
            Spazi();
            if (chiave == nome)
                trovato = i;
            Salta();
            Spazi();
            if (!Vede(','))
                break;
            ++i;
        }
        if (!trovato)
            return false;
        i = *trovato;
        return true;
    }

    // Leaves i on the first element; false for a value that is not an array or for an empty array.
    bool PrimoElemento()
    {
        Spazi();
        if (!Vede('['))
            return false;
        ++i;
        Spazi();
        return !Vede(']');
    }

    // Takes the run of bytes a JSON number can hold. For "content": 1.0e2 it gives "1.0e2" where
    // the double would give 100; off a number it gives an empty string.
    QString NumeroGrezzo()
    {
        Spazi();
        const qsizetype inizio = i;
        while (i < t.size() && QByteArrayView("+-.eE0123456789").contains(t[i]))
            ++i;
        return QString::fromLatin1(t.mid(inizio, i - inizio));
    }

private:
    bool Vede(char c) const { return i < t.size() && t[i] == c; }

    // Exactly the four bytes JSON counts as whitespace.
    void Spazi()
    {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r'))
            ++i;
    }

    // Decodes the string literal at i, so that escaped keys compare by value.
    QString Stringa()
    {
        ++i; // opening quote
        QByteArray utf8;
        QString testo;
        // Raw bytes are gathered and decoded only before an escape and at the end, so a multi-byte
        // UTF-8 sequence is always decoded whole.
        const auto versa = [&] {
            testo += QString::fromUtf8(utf8);
            utf8.clear();
        };
        while (i < t.size() && t[i] != '"') {
            if (t[i] != '\\') {
                utf8 += t[i++];
                continue;
            }
            versa();
            // Valid JSON guarantees a character after the backslash.
            const char e = t[i + 1];
            i += 2;
            switch (e) {
            case 'b': testo += QChar(0x08); break;
            case 'f': testo += QChar(0x0C); break;
            case 'n': testo += QChar(0x0A); break;
            case 'r': testo += QChar(0x0D); break;
            case 't': testo += QChar(0x09); break;
            case 'u':
                testo += QChar(char16_t(t.mid(i, 4).toUShort(nullptr, 16)));
                i += 4;
                break;
            default: testo += QLatin1Char(e); break;
            }
        }
        versa();
        ++i; // closing quote
        return testo;
    }

    void Salta()
    {
        Spazi();
        if (Vede('"')) {
            Stringa();
        } else if (Vede('{') || Vede('[')) {
            // Counts brackets until the one that opened the value is closed; strings are skipped
            // whole, so a bracket inside one is not counted. For [1,{"a":"]"}] the depth goes 1,
            // 2, 1, 0.
            int profondita = 0;
            do {
                if (Vede('"')) {
                    Stringa();
                    continue;
                }
                if (Vede('{') || Vede('['))
                    ++profondita;
                else if (Vede('}') || Vede(']'))
                    --profondita;
                ++i;
            } while (profondita > 0 && i < t.size());
        } else {
            // A bare number, true, false or null ends at the first delimiter or blank.
            while (i < t.size() && !QByteArrayView(",]} \t\r\n").contains(t[i]))
                ++i;
        }
    }

    const QByteArray &t;
    qsizetype i = 0;
};

QString ContenutoNumerico(const QByteArray &testo, const QJsonValue &valore)
{
    LettoreGrezzo lettore(testo);
    // Follows the same path as InterpretaRispostaChat, choices[0].message.content, through the raw
    // text.
    if (lettore.Membro(QStringLiteral("choices")) && lettore.PrimoElemento()
        && lettore.Membro(QStringLiteral("message")) && lettore.Membro(QStringLiteral("content"))) {
        const QString grezzo = lettore.NumeroGrezzo();
        if (!grezzo.isEmpty())
            return grezzo;
    }
    // Used only if the walk finds no literal; 0.1 would come out here as 0.10000000000000001,
    // which is why the raw text is tried first.
    return QString::number(valore.toDouble(), 'g', 17);
}

// Qt's reader takes only an object or an array as a document: a lone
// scalar is valid JSON that is not an object, which is a failure, not "not JSON".
bool ScalareJson(const QByteArray &testo)
{
    QJsonParseError errore;
    // Wrapped in brackets, a lone scalar becomes a one-element array: 42 gives [42], size 1. An
    // empty body gives [], size 0, and 1,2 gives two elements, so both count as not JSON.
    const QJsonDocument avvolto = QJsonDocument::fromJson('[' + testo + ']', &errore);
    return errore.error == QJsonParseError::NoError && avvolto.array().size() == 1;
}

} // namespace

EsitoChat FallimentoChat(const QString &testo)
{
    return {QString(), PrefissoErroreRichiesta + testo, false};
}

bool HaCaratteriDiControllo(const QString &testo)
{
    // Only C0 and DEL; the C1 range passes here, unlike in UnaRigaCorta.
    return std::any_of(testo.begin(), testo.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

QString ComeImpostareLaChiave()
{
    // The path on a line of its own: a box would break it at a slash.
    return QStringLiteral("Impostarla dal menu Impostazioni > Servizio AI…, nella variabile d'ambiente "
                          "GRANSORTE_API_KEY oppure alla voce APIKey del file\n~/.config/Gransorte/Gransorte.conf");
}

QString StringaJson(const QString &testo)
{
    QString json;
    // Enough for a text with nothing to escape, plus the two quotes.
    json.reserve(testo.size() + 2);
    json += QLatin1Char('"');
    for (const QChar c : testo) {
        switch (c.unicode()) {
        case u'"': json += QLatin1String("\\\""); break;
        case u'\\': json += QLatin1String("\\\\"); break;
        case 0x08: json += QLatin1String("\\b"); break;
        case 0x0C: json += QLatin1String("\\f"); break;
        case 0x0A: json += QLatin1String("\\n"); break;
        case 0x0D: json += QLatin1String("\\r"); break;
        case 0x09: json += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                json += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                json += c;
        }
    }
    json += QLatin1Char('"');
    return json;
}

QByteArray CorpoRichiestaChat(const QString &domanda, const QString &modello)
{
    // For the question Ciao "x" this gives
    // {"model":"gpt-3.5-turbo","messages":[{"role":"user","content":"Ciao \"x\""}]}.
    const QString JSONString = QStringLiteral(R"({"model":)") + StringaJson(modello)
                               + QStringLiteral(R"(,"messages":[{"role":"user","content":)") + StringaJson(domanda)
                               + QStringLiteral("}]}");
    return JSONString.toUtf8();
}

EsitoChat InterpretaRispostaChat(const QByteArray &corpo)
{
    // Round-tripping through QString replaces invalid UTF-8 sequences with U+FFFD, so
    // ContenutoNumerico walks the same bytes that Qt parsed.
    const QString APIResponse = QString::fromUtf8(corpo);
    const QByteArray testo = APIResponse.toUtf8();
    QJsonParseError errore;
    const QJsonDocument documento = QJsonDocument::fromJson(testo, &errore);
    if (errore.error != QJsonParseError::NoError) {
        // Qt fails on a lone scalar, so it is told apart here from text that is not JSON at all.
        if (ScalareJson(testo))
            return FallimentoChat(QStringLiteral("la risposta JSON non è un oggetto."));
        // An empty answer with no word would look like the service had nothing to say.
        return FallimentoChat(QStringLiteral("la risposta del server non si è potuta leggere: non è JSON "
                                         "valido (forse è arrivata interrotta)."));
    }
    // A valid document can still be an array.
    if (!documento.isObject())
        return FallimentoChat(QStringLiteral("la risposta JSON non è un oggetto."));

    const QJsonObject JSONObject = documento.object();
    if (!JSONObject.contains(QLatin1String("choices")))
        return FallimentoChat(QStringLiteral("membro \"choices\" mancante."));
    const QJsonValue scelte = JSONObject.value(QLatin1String("choices"));
    if (!scelte.isArray())
        return FallimentoChat(QStringLiteral("il membro \"choices\" non è un array."));
    const QJsonArray ChoicesArray = scelte.toArray();
    // No choices is not a failure: Messaggio stays empty, so no box follows.
    if (ChoicesArray.isEmpty())
        return {QStringLiteral("Nessuna risposta ricevuta."), QString()};

    // A first choice that is not an object becomes an empty object, and so reports "message"
    // missing.
    const QJsonObject primo = ChoicesArray.at(0).toObject();
    if (!primo.contains(QLatin1String("message")))
        return FallimentoChat(QStringLiteral("membro \"message\" mancante."));
    const QJsonValue messaggio = primo.value(QLatin1String("message"));
    if (!messaggio.isObject())
        return FallimentoChat(QStringLiteral("il membro \"message\" non è un oggetto."));
    const QJsonObject oggetto = messaggio.toObject();
    if (!oggetto.contains(QLatin1String("content")))
        return FallimentoChat(QStringLiteral("membro \"content\" mancante."));

    const QJsonValue contenuto = oggetto.value(QLatin1String("content"));
    // Undefined cannot reach the switch, since contains was checked. A null content gives an empty
    // result with no answer and no box.
    switch (contenuto.type()) {
    case QJsonValue::String: return {contenuto.toString(), QString()};
    case QJsonValue::Double: return {ContenutoNumerico(testo, contenuto), QString()};
    case QJsonValue::Bool: return {contenuto.toBool() ? QStringLiteral("true") : QStringLiteral("false"), QString()};
    case QJsonValue::Null: return {};
    default: return FallimentoChat(QStringLiteral("il membro \"content\" non è un testo ma un oggetto o un array."));
    }
}

QString MascheraChiave(QString testo, const QString &chiave)
{
    // An empty key leaves the text as it is.
    if (!chiave.isEmpty())
        testo.replace(chiave, QStringLiteral("[chiave]"));
    return testo;
}

QString DescriviRifiuto(const QByteArray &rigaDiStato, const QByteArray &corpo, const QString &chiave)
{
    // Masked before the cut, so no cut can leave a piece of the key behind.
    QString testo = UnaRigaCorta(MascheraChiave(QString::fromUtf8(rigaDiStato), chiave), LunghezzaMassimaRigaDiStato);
    // A body that is not an object, or has no string at "error"."message", leaves messaggio
    // undefined, and only the status line is shown. For "HTTP/1.1 401 Unauthorized" and
    // {"error":{"message":"Invalid key"}} the text is those two lines.
    const QJsonDocument documento = QJsonDocument::fromJson(corpo);
    const QJsonValue messaggio = documento.object().value(QLatin1String("error")).toObject().value(QLatin1String("message"));
    if (messaggio.isString()) {
        const QString servizio =
            UnaRigaCorta(MascheraChiave(messaggio.toString(), chiave), LunghezzaMassimaMessaggioServizio);
        // A message of only blanks or controls trims to nothing and adds no empty line.
        if (!servizio.isEmpty())
            testo += u'\n' + servizio;
    }
    return testo;
}

Esito<QUrl> IndirizzoCompletamenti(const QString &base)
{
    QString senzaBarre = base.trimmed();
    // Dropping trailing slashes keeps a base ending in "/" from producing "//v1" in the path.
    while (senzaBarre.endsWith(QLatin1Char('/')))
        senzaBarre.chop(1);
    // StrictMode makes characters that a tolerant parse would repair invalidate the URL instead.
    const QUrl radice(senzaBarre, QUrl::StrictMode);
    // The key travels in the header: never over plain HTTP. A user name in
    // the address would go out as a second authorisation, and a query or
    // fragment would swallow the path that follows.
    if (!radice.isValid() || radice.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || radice.host().isEmpty() || !radice.userInfo().isEmpty() || radice.hasQuery() || radice.hasFragment()
        || HaCaratteriDiControllo(base))
        return Fallimento{QStringLiteral("l'indirizzo del servizio \"%1\" non è un indirizzo https valido.")
                              .arg(UnaRigaCorta(base, LunghezzaMassimaRigaDiStato))};
    QUrl indirizzo = radice;
    indirizzo.setPath(radice.path() + PercorsoCompletamenti);
    return indirizzo;
}

QString NomeServizio(const QUrl &indirizzo)
{
    QString nome = indirizzo.host();
    // port() is -1 when the address names none; an explicit 443 is left out too, and 8443 gives
    // host:8443.
    if (indirizzo.port() != -1 && indirizzo.port() != 443)
        nome += u':' + QString::number(indirizzo.port());
    return nome;
}

Esito<QString> ModelloValido(const QString &modello)
{
    // The trimmed name is what is returned, so surrounding blanks never reach the body.
    const QString nome = modello.trimmed();
    if (nome.isEmpty())
        return Fallimento{QStringLiteral("il nome del modello è vuoto.")};
    if (HaCaratteriDiControllo(nome))
        return Fallimento{QStringLiteral("il nome del modello contiene caratteri di controllo.")};
    return nome;
}

QString TestoPerMemo(const QString &risposta)
{
    QString testo = risposta;
    // CR LF must go first: the other order would turn each CR LF into two line feeds.
    testo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    testo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    qsizetype inizio = 0;
    bool lunga = false;
    // The end of the text counts as a line end; the scan stops at the first line over the limit,
    // and with none the text is returned as it is.
    for (qsizetype i = 0; i <= testo.size() && !lunga; ++i) {
        if (i == testo.size() || std::as_const(testo)[i] == u'\n') {
            lunga = i - inizio > LunghezzaMassimaRigaMemo;
            inizio = i + 1;
        }
    }
    if (!lunga)
        return testo;

    // A memo lays out a whole line at once, in time that grows with the
    // square of its length: a long line goes in pieces, each broken after a
    // blank near its end where there is one, never inside a character.
    const QStringView vista(testo);
    QString spezzato;
    // Room for one extra line feed per LunghezzaMassimaRigaMemo characters.
    spezzato.reserve(testo.size() + testo.size() / LunghezzaMassimaRigaMemo + 1);
    inizio = 0;
    while (inizio < testo.size()) {
        qsizetype fine = testo.indexOf(u'\n', inizio);
        if (fine < 0)
            fine = testo.size();
        while (fine - inizio > LunghezzaMassimaRigaMemo) {
            qsizetype taglio = inizio + LunghezzaMassimaRigaMemo;
            // Looks back up to 200 positions for a blank and cuts just after it, so the blank ends
            // the piece. With no blank, a 5000-character line goes as 2000, 2000 and 1000.
            for (qsizetype j = taglio; j > taglio - 200; --j) {
                if (vista[j - 1].isSpace()) {
                    taglio = j;
                    break;
                }
            }
            if (vista[taglio - 1].isHighSurrogate())
                --taglio;
            spezzato += vista.sliced(inizio, taglio - inizio);
            spezzato += u'\n';
            inizio = taglio;
        }
        // Takes the line feed that ends the line, when there is one; the last line has none, hence
        // the min.
        spezzato += vista.sliced(inizio, std::min(fine + 1, testo.size()) - inizio);
        // Past the end for the last line, which ends the loop.
        inizio = fine + 1;
    }
    return spezzato;
}
