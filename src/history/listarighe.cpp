// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/listarighe.h"

#include "core/testo.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr char MarcaUtf8[] = "\xEF\xBB\xBF";
constexpr char MarcaUtf16LE[] = "\xFF\xFE";
constexpr char MarcaUtf16BE[] = "\xFE\xFF";

// A second mark right after the first is text of the first line and must
// come back on save: hence ConvertInitialBom.
constexpr auto FlagConversione =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

} // namespace

// Gives the mark that each encoding writes at the start of a file. ANSI gets an empty view, so its
// size of 0 tells callers that no mark is there and that no bytes are to be skipped.
QByteArrayView MarcaDi(TListaRighe::Codifica codifica)
{
    switch (codifica) {
    case TListaRighe::Codifica::Utf8:
        return MarcaUtf8;
    case TListaRighe::Codifica::Utf16LE:
        return MarcaUtf16LE;
    case TListaRighe::Codifica::Utf16BE:
        return MarcaUtf16BE;
    case TListaRighe::Codifica::Ansi:
        break;
    }
    return {};
}

// ANSI falls to the default and gets Utf8. The callers shown handle ANSI on their own before they
// ask for a converter.
QStringConverter::Encoding Convertitore(TListaRighe::Codifica codifica)
{
    switch (codifica) {
    case TListaRighe::Codifica::Utf16LE:
        return QStringConverter::Utf16LE;
    case TListaRighe::Codifica::Utf16BE:
        return QStringConverter::Utf16BE;
    default:
        return QStringConverter::Utf8;
    }
}

TListaRighe::TListaRighe(const QStringList &righe, Codifica c) : codifica(c)
{
    for (const QString &riga : righe)
        Aggiungi(riga);
}

// Keeps the bytes and records each line as a span [inizio, fine) of byte offsets that leaves out
// the line break. CR LF, a lone CR and a lone LF each end a line. For example, "a\r\nb\nc" gives
// the spans {0,1}, {3,4} and {5,6}. Two breaks in a row give an empty span, and a break at the
// very end adds no empty line.
void TListaRighe::Dividi(QByteArray testo, Forma forma)
{
    m_testo = std::move(testo);
    m_forma = forma;
    m_righe.clear();
    // Scorri walks units of char or char16_t. unita turns unit indexes into byte offsets, so Byte
    // can slice m_testo the same way for every form.
    const auto Scorri = [this](const auto *dati, qsizetype n, qsizetype unita) {
        qsizetype inizio = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (dati[i] != '\r' && dati[i] != '\n')
                continue;
            m_righe.push_back({inizio * unita, i * unita});
            if (dati[i] == '\r' && i + 1 < n && dati[i + 1] == '\n')
                ++i;
            inizio = i + 1;
        }
        if (inizio < n)
            m_righe.push_back({inizio * unita, n * unita});
    };
    if (m_forma == Forma::Utf16) {
        // In the UTF-16 form m_testo holds char16_t units in the machine's own order. The scan
        // covers size / 2 units.
        Scorri(reinterpret_cast<const char16_t *>(m_testo.constData()), m_testo.size() / 2, 2);
    } else {
        // Mostly about 40 bytes a line: room made once.
        m_righe.reserve(size_t(m_testo.size() / 32 + 1));
        Scorri(m_testo.constData(), m_testo.size(), 1);
    }
}

QByteArrayView TListaRighe::Byte(qsizetype indice) const
{
    // indice must lie in 0 to Conta() - 1. The vector's operator[] does not check it.
    const Tratto t = m_righe[size_t(indice)];
    return QByteArrayView(m_testo).sliced(t.inizio, t.fine - t.inizio);
}

QString TListaRighe::Riga(qsizetype indice) const
{
    const QByteArrayView byte = Byte(indice);
    switch (m_forma) {
    case Forma::Ansi:
        return DecodificaAnsi(byte);
    case Forma::Utf8:
        // fromUtf8 drops a mark at the start, which here is text of the line
        // (a second mark at the file's start).
        if (byte.startsWith(MarcaUtf8))
            return QStringDecoder(QStringConverter::Utf8, FlagConversione).decode(byte);
        return QString::fromUtf8(byte);
    case Forma::Utf16:
        break;
    }
    // In the UTF-16 form the bytes already are QChar units, so the string is built straight from
    // them, with half as many characters as the span has bytes.
    return QString(reinterpret_cast<const QChar *>(byte.data()), byte.size() / 2);
}

QStringList TListaRighe::Righe() const
{
    QStringList righe;
    righe.reserve(Conta());
    for (qsizetype i = 0; i < Conta(); ++i)
        righe.append(Riga(i));
    return righe;
}

// Decodes each line through Riga and joins the lines with no breaks between them. The spans become
// byte offsets, twice the character offsets. For example, the lines "ab" and "c" give the text
// "abc" and the spans {0,4} and {4,6}.
void TListaRighe::InUtf16()
{
    QString testo;
    std::vector<Tratto> righe;
    righe.reserve(m_righe.size());
    for (qsizetype i = 0; i < Conta(); ++i) {
        const qsizetype inizio = testo.size();
        testo += Riga(i);
        righe.push_back({inizio * 2, testo.size() * 2});
    }
    m_testo = QByteArray(reinterpret_cast<const char *>(testo.utf16()), testo.size() * 2);
    m_righe = std::move(righe);
    m_forma = Forma::Utf16;
}

void TListaRighe::Aggiungi(QStringView riga)
{
    // A line that the bytes cannot hold as it is turns the list to UTF-16,
    // so it keeps its text until the save encodes it.
    QByteArray byte;
    // Encodes the line and decodes it back. If the text that comes back is not the same, the
    // encoding cannot hold the line, and the whole list turns to UTF-16 before the line is added.
    if (m_forma == Forma::Ansi) {
        byte = CodificaAnsi(riga);
        if (DecodificaAnsi(byte) != riga)
            InUtf16();
    } else if (m_forma == Forma::Utf8) {
        byte = riga.toUtf8();
        if (QString::fromUtf8(byte) != riga)
            InUtf16();
    }
    // After InUtf16 this branch runs as well, and it replaces the bytes made for the check above.
    if (m_forma == Forma::Utf16)
        byte = QByteArray(reinterpret_cast<const char *>(riga.utf16()), riga.size() * 2);
    const qsizetype inizio = m_testo.size();
    m_testo += byte;
    // The line is stored with no break after it, so lines added this way lie next to each other in
    // m_testo.
    m_righe.push_back({inizio, m_testo.size()});
}

// Keeps the first conta lines and cuts the text at the end of the last kept span. This also drops
// any break that followed that span. A conta of 0 empties the text.
void TListaRighe::Tronca(qsizetype conta)
{
    if (conta >= Conta())
        return;
    m_righe.resize(size_t(conta));
    m_testo.truncate(m_righe.empty() ? 0 : m_righe.back().fine);
}

bool operator==(const TListaRighe &a, const TListaRighe &b)
{
    if (a.codifica != b.codifica || a.Conta() != b.Conta())
        return false;
    for (qsizetype i = 0; i < a.Conta(); ++i) {
        // When both lists have the same form, the raw bytes are compared. Otherwise the decoded
        // text is compared, so a list turned to UTF-16 still equals its ANSI twin that holds the
        // same text.
        const bool uguali = a.m_forma == b.m_forma ? a.Byte(i) == b.Byte(i) : a.Riga(i) == b.Riga(i);
        if (!uguali)
            return false;
    }
    return true;
}

// The text after the mark; corpo has been checked to encode back the same.
TListaRighe DecodificaCorpo(QByteArray corpo, TListaRighe::Codifica codifica)
{
    TListaRighe lista;
    lista.codifica = codifica;
    switch (codifica) {
    case TListaRighe::Codifica::Ansi:
        lista.Dividi(std::move(corpo), TListaRighe::Forma::Ansi);
        break;
    case TListaRighe::Codifica::Utf8:
        lista.Dividi(std::move(corpo), TListaRighe::Forma::Utf8);
        break;
    case TListaRighe::Codifica::Utf16LE:
    case TListaRighe::Codifica::Utf16BE: {
        // UTF-16 bodies in either byte order are decoded to text, so the Utf16 form always holds
        // units in the machine's own order, whatever order the file used.
        QStringDecoder decodifica(Convertitore(codifica), FlagConversione);
        const QString testo = decodifica.decode(corpo);
        lista.Dividi(QByteArray(reinterpret_cast<const char *>(testo.utf16()), testo.size() * 2),
                     TListaRighe::Forma::Utf16);
        break;
    }
    }
    return lista;
}

// Bytes that break their mark's encoding are read as ANSI, which gives them
// back unchanged.
TListaRighe::Codifica CodificaDi(QByteArrayView byte)
{
    // Only the encodings that have a mark are tried, UTF-8 first. The first encoding whose mark
    // matches decides the result: if its body does not encode back to the same bytes, the break
    // skips every other encoding and ANSI is returned.
    for (const auto codifica : {TListaRighe::Codifica::Utf8, TListaRighe::Codifica::Utf16LE,
                                TListaRighe::Codifica::Utf16BE}) {
        const QByteArrayView marca = MarcaDi(codifica);
        if (!byte.startsWith(marca))
            continue;
        const QByteArrayView corpo = byte.sliced(marca.size());
        QStringDecoder decodifica(Convertitore(codifica), FlagConversione);
        const QString testo = decodifica.decode(corpo);
        // The decoder does not flag everything it replaces (an odd last byte
        // of UTF-16): only text that encodes back to the same bytes is kept.
        QStringEncoder ritorno(Convertitore(codifica), FlagConversione);
        if (decodifica.hasError() || QByteArrayView(QByteArray(ritorno.encode(testo))) != corpo)
            break;
        return codifica;
    }
    return TListaRighe::Codifica::Ansi;
}

TListaRighe DecodificaRighe(QByteArray byte)
{
    const TListaRighe::Codifica codifica = CodificaDi(byte);
    // A mark size of 0 means ANSI, whose bytes are handed on whole instead of being sliced.
    const qsizetype marca = MarcaDi(codifica).size();
    // The common file, ANSI, keeps the bytes read without a copy.
    return DecodificaCorpo(marca == 0 ? std::move(byte) : byte.sliced(marca), codifica);
}

QByteArray CodificaRighe(const TListaRighe &lista)
{
    // An ANSI or UTF-8 list still in its own form is written from its stored bytes with no
    // decoding. UTF-16 lists, and lists turned to UTF-16, go through the text instead.
    const bool stessaForma = (lista.codifica == TListaRighe::Codifica::Ansi && lista.m_forma == TListaRighe::Forma::Ansi)
        || (lista.codifica == TListaRighe::Codifica::Utf8 && lista.m_forma == TListaRighe::Forma::Utf8);
    if (stessaForma) {
        // The lines' own bytes, each followed by CR LF.
        qsizetype lunghezza = MarcaDi(lista.codifica).size();
        for (const TListaRighe::Tratto &t : lista.m_righe)
            lunghezza += t.fine - t.inizio + 2;
        QByteArray byte;
        byte.reserve(lunghezza);
        byte += MarcaDi(lista.codifica);
        for (qsizetype i = 0; i < lista.Conta(); ++i) {
            byte += lista.Byte(i);
            // Every line ends with CR LF, the last one included, whatever breaks the file had when
            // it was read.
            byte += "\r\n";
        }
        return byte;
    }
    // The lengths in bytes serve only as an estimate of the characters to reserve.
    qsizetype lunghezza = 0;
    for (qsizetype i = 0; i < lista.Conta(); ++i)
        lunghezza += lista.Byte(i).size() + 2;
    QString testo;
    testo.reserve(lunghezza);
    for (qsizetype i = 0; i < lista.Conta(); ++i) {
        testo += lista.Riga(i);
        testo += u"\r\n";
    }
    if (lista.codifica == TListaRighe::Codifica::Ansi)
        return CodificaAnsi(testo);
    QStringEncoder codifica(Convertitore(lista.codifica), QStringConverter::Flag::Stateless);
    // The mark is added here by hand ahead of the encoded text. ANSI, returned above, gets no
    // mark.
    return MarcaDi(lista.codifica).toByteArray() + codifica.encode(testo);
}


// Returns nullopt when the line cannot be encoded. ANSI is checked by a round trip, the other
// encodings by the encoder's error flag. The bytes carry no mark and no line break.
std::optional<QByteArray> CodificaRiga(QStringView riga, TListaRighe::Codifica codifica)
{
    QByteArray byte;
    if (codifica == TListaRighe::Codifica::Ansi) {
        byte = CodificaAnsi(riga);
        if (DecodificaAnsi(byte) != riga)
            return std::nullopt;
        return byte;
    }
    QStringEncoder codifica16(Convertitore(codifica), QStringConverter::Flag::Stateless);
    byte = codifica16.encode(riga);
    if (codifica16.hasError())
        return std::nullopt;
    return byte;
}

// For each line it gives three byte offsets into the raw file, skipping the mark: where the line
// starts, where its text ends, and where the next line starts. For example, the ANSI text
// "ab\r\ncd" gives {0,2,4} and {4,6,6}.
std::vector<PosizioneRiga> PosizioniRighe(QByteArrayView byte)
{
    const TListaRighe::Codifica codifica = CodificaDi(byte);
    const qsizetype marca = MarcaDi(codifica).size();
    const bool utf16 = codifica == TListaRighe::Codifica::Utf16LE || codifica == TListaRighe::Codifica::Utf16BE;
    const bool grandeFine = codifica == TListaRighe::Codifica::Utf16BE;
    const qsizetype unita = utf16 ? 2 : 1;
    // A UTF-16 file read as such has an even body: CodificaDi checked it.
    const auto Unita = [&](qsizetype i) -> char16_t {
        if (!utf16)
            return char16_t(quint8(byte[i]));
        const auto primo = quint8(byte[i]);
        const auto secondo = quint8(byte[i + 1]);
        return grandeFine ? char16_t(primo << 8 | secondo) : char16_t(secondo << 8 | primo);
    };
    std::vector<PosizioneRiga> righe;
    qsizetype inizio = marca;
    const qsizetype n = byte.size();
    for (qsizetype i = marca; i < n; i += unita) {
        const char16_t c = Unita(i);
        if (c != u'\r' && c != u'\n')
            continue;
        qsizetype dopo = i + unita;
        if (c == u'\r' && dopo < n && Unita(dopo) == u'\n')
            dopo += unita;
        righe.push_back({inizio, i, dopo});
        inizio = dopo;
        // The loop's step then lands i exactly on dopo, past the whole break.
        i = dopo - unita;
    }
    // A last line with no break after it ends at n, the end of the bytes, and the next line would
    // start there too.
    if (inizio < n)
        righe.push_back({inizio, n, n});
    return righe;
}
