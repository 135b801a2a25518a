// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/importa.h"

#include "core/errori.h"
#include "core/gioco.h"
#include "core/testo.h"
#include "history/caricacsv.h"
#include "history/data.h"
#include "history/filestorico.h"
#include "history/giornomese.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <vector>

namespace Importa {

namespace {

constexpr int MassimoConcorso = 999;
// Lines looked at to guess the separator and the columns.
constexpr int RigheCampione = 20;

struct TNomeCampo
{
    Campo campo;
    const char16_t *nome;
};

constexpr TNomeCampo NomiCampi[] = {
    {Campo::Ignora, u"ignora"}, {Campo::Data, u"data"},           {Campo::N1, u"n1"},
    {Campo::N2, u"n2"},         {Campo::N3, u"n3"},               {Campo::N4, u"n4"},
    {Campo::N5, u"n5"},         {Campo::N6, u"n6"},               {Campo::Jolly, u"jolly"},
    {Campo::SuperStar, u"superstar"}, {Campo::Concorso, u"concorso"},
};

int IndiceNumero(Campo campo)
{
    const int i = int(campo) - int(Campo::N1);
    return i >= 0 && i < 6 ? i : -1;
}

Campo Numero(int i)
{
    return Campo(int(Campo::N1) + i);
}

// Fields of other programs come trimmed and may be quoted.
QString Pulisci(QStringView campo)
{
    QString testo = campo.trimmed().toString();
    if (testo.size() >= 2 && testo.startsWith(u'"') && testo.endsWith(u'"'))
        testo = testo.sliced(1, testo.size() - 2).trimmed();
    return testo;
}

// A field quoted in a reason: the report goes whole into a message box, so a
// field of a megabyte is cut, with its length, as the loader's log cuts a line.
QString Citato(const QString &testo)
{
    if (testo.size() <= LunghezzaMassimaRigaLog)
        return u'"' + testo + u'"';
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    return QStringLiteral("\"%1…\" (%2 caratteri)")
        .arg(testo.first(LunghezzaMassimaRigaLog), italiano.toString(qlonglong(testo.size())));
}

// The first massimo fields: a line of millions of fields costs no more
// than the ones looked at. The guess of the columns looks at fields cut to
// a length no date, number or header name reaches.
QStringList Dividi(const QString &riga, QChar separatore, qsizetype massimo = MassimoColonne + 1,
                   qsizetype taglio = -1)
{
    QStringList campi;
    for (QStringView campo : QStringView(riga).tokenize(separatore)) {
        if (campi.size() == massimo)
            break;
        campi.append(Pulisci(taglio >= 0 && campo.size() > taglio ? campo.first(taglio) : campo));
    }
    return campi;
}

QStringList DividiPerIndovinare(const QString &riga, QChar separatore)
{
    return Dividi(riga, separatore, MassimoColonne + 1, MassimoCaratteriAnteprima);
}

// A field as the preview shows it: a few hundred characters at most.
QString CampoAnteprima(QStringView campo)
{
    if (campo.size() <= MassimoCaratteriAnteprima)
        return Pulisci(campo);
    return Pulisci(campo.first(MassimoCaratteriAnteprima)) + u'…';
}

QList<QStringList> PrimeRigheDi(const QStringList &righe, QChar separatore, int quante)
{
    QList<QStringList> prime;
    for (const QString &riga : righe) {
        if (prime.size() == quante)
            break;
        if (riga.trimmed().isEmpty())
            continue;
        QStringList campi;
        for (QStringView campo : QStringView(riga).tokenize(separatore)) {
            if (campi.size() == MassimoColonne)
                break;
            campi.append(CampoAnteprima(campo));
        }
        prime.append(campi);
    }
    return prime;
}

// Plain ASCII digits, as many as the text has from pos; their value.
qsizetype Cifre(QStringView testo, qsizetype pos, int &valore)
{
    qsizetype fine = pos;
    valore = 0;
    while (fine < testo.size() && testo[fine] >= u'0' && testo[fine] <= u'9' && fine - pos < 5) {
        valore = valore * 10 + (testo[fine].unicode() - u'0');
        ++fine;
    }
    while (fine < testo.size() && testo[fine] >= u'0' && testo[fine] <= u'9')
        ++fine;
    return fine - pos;
}

// gg/mm/aaaa, gg/mm/aa or aaaa-mm-gg; the year is never left out. Read by
// hand: a million lines cannot afford a regular expression each.
std::optional<QDate> LeggiData(QStringView testo, int annoCorrente)
{
    int a = 0, b = 0, c = 0;
    const qsizetype primo = Cifre(testo, 0, a);
    if (primo == 0 || primo >= testo.size())
        return std::nullopt;
    if ((primo == 1 || primo == 2) && testo[primo] == u'/') {
        const qsizetype secondo = Cifre(testo, primo + 1, b);
        const qsizetype dopo = primo + 1 + secondo;
        if (secondo < 1 || secondo > 2 || dopo >= testo.size() || testo[dopo] != u'/')
            return std::nullopt;
        const qsizetype terzo = Cifre(testo, dopo + 1, c);
        if ((terzo != 2 && terzo != 4) || dopo + 1 + terzo != testo.size())
            return std::nullopt;
        return TryStrToDate(testo, annoCorrente);
    }
    if (primo == 4 && testo[primo] == u'-') {
        const qsizetype secondo = Cifre(testo, primo + 1, b);
        const qsizetype dopo = primo + 1 + secondo;
        if (secondo < 1 || secondo > 2 || dopo >= testo.size() || testo[dopo] != u'-')
            return std::nullopt;
        const qsizetype terzo = Cifre(testo, dopo + 1, c);
        if (terzo < 1 || terzo > 2 || dopo + 1 + terzo != testo.size())
            return std::nullopt;
        const QDate data(a, b, c);
        if (data.isValid())
            return data;
    }
    return std::nullopt;
}

// Plain decimal digits only, one to four: archives have no hexadecimal or signs.
std::optional<int> LeggiIntero(QStringView testo, int massimo, int minimo = 1)
{
    int valore = 0;
    const qsizetype cifre = Cifre(testo, 0, valore);
    if (cifre < 1 || cifre > 4 || cifre != testo.size() || valore < minimo || valore > massimo)
        return std::nullopt;
    return valore;
}

// A header's name, lower case, letters and digits only.
Campo CampoDaIntestazione(const QString &nome)
{
    QString chiave;
    for (QChar c : nome.toLower())
        if (c.isLetterOrNumber())
            chiave.append(c);
    if (chiave.contains(u"jolly"))
        return Campo::Jolly;
    if (chiave.contains(u"superstar") || chiave == u"ss" || chiave == u"super")
        return Campo::SuperStar;
    if (chiave.contains(u"concorso") || chiave.startsWith(u"conc") || chiave.contains(u"contest"))
        return Campo::Concorso;
    if (chiave.contains(u"data") || chiave.contains(u"date") || chiave == u"giorno")
        return Campo::Data;
    static const QRegularExpression numero(
        QStringLiteral("^(n|nr|num|numero|estratto|e|b|ball|number|)([1-6])(o)?$"));
    if (const auto m = numero.match(chiave); m.hasMatch())
        return Numero(m.captured(2).toInt() - 1);
    return Campo::Ignora;
}

bool HaData(const QStringList &campi, int anno)
{
    return std::any_of(campi.begin(), campi.end(),
                       [anno](const QString &c) { return LeggiData(c, anno).has_value(); });
}

bool SembraEstrazione(const QStringList &campi, int anno)
{
    const auto interi = std::count_if(campi.begin(), campi.end(), [](const QString &c) {
        return LeggiIntero(c, NumeroMassimo).has_value();
    });
    return campi.size() >= 7 && interi >= 6 && HaData(campi, anno);
}

// Columns guessed from where the date stands in a draw line: without a header,
// six numbers follow the date, then the Jolly and the SuperStar; a number
// right before the date, or one more at the end, is the contest number.
QList<Campo> ColonnePerPosizione(const QStringList &campi, QList<Campo> colonne, bool nomiLetti,
                                 int anno)
{
    colonne.resize(campi.size(), Campo::Ignora);
    const auto libero = [&](qsizetype i, int massimo) {
        return colonne[i] == Campo::Ignora && LeggiIntero(campi[i], massimo).has_value();
    };

    qsizetype data = colonne.indexOf(Campo::Data);
    if (data < 0) {
        for (qsizetype i = 0; i < campi.size() && data < 0; ++i)
            if (colonne[i] == Campo::Ignora && LeggiData(campi[i], anno))
                data = i;
        if (data < 0)
            return colonne;
        colonne[data] = Campo::Data;
    }
    for (Campo &c : colonne)
        if (IndiceNumero(c) >= 0)
            c = Campo::Ignora;

    qsizetype i = data + 1;
    for (int n = 0; n < 6 && i < campi.size(); ++i)
        if (libero(i, NumeroMassimo))
            colonne[i] = Numero(n++);
    if (nomiLetti)
        return colonne;

    for (Campo extra : {Campo::Jolly, Campo::SuperStar})
        if (i < campi.size() && libero(i, NumeroMassimo))
            colonne[i++] = extra;
    if (data > 0 && libero(data - 1, MassimoConcorso))
        colonne[data - 1] = Campo::Concorso;
    else if (i < campi.size() && libero(i, MassimoConcorso))
        colonne[i] = Campo::Concorso;
    return colonne;
}

// The archive's lines, the byte-order mark left out.
Esito<QStringList> Decodifica(QByteArrayView byte)
{
    const TListaRighe lista = DecodificaRighe(byte);
    QStringList righe = lista.Righe();
    // Our own files without a byte-order mark are ANSI; an archive from
    // elsewhere without one is most often UTF-8, so valid UTF-8 reads as such.
    if (lista.codifica == TListaRighe::Codifica::Ansi) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString testo = utf8.decode(byte);
        if (!utf8.hasError())
            righe = DividiRighe(testo);
    }
    for (const QString &riga : righe)
        if (riga.contains(QChar(u'\0')))
            return Fallimento{QStringLiteral("Il file non è un archivio di estrazioni: contiene dati binari.")};
    if (!righe.isEmpty() && righe.first().startsWith(QChar(0xFEFF)))
        righe.first().remove(0, 1);
    return righe;
}

// The start of the archive the preview looks at: its whole lines up to
// ByteAnteprima bytes, or a longer first line cut there between two
// characters, so that the start decodes as the whole file would.
QByteArrayView InizioPerAnteprima(QByteArrayView byte)
{
    if (byte.size() <= ByteAnteprima)
        return byte;
    const QByteArrayView inizio = byte.first(ByteAnteprima);
    const bool le = byte.startsWith("\xFF\xFE");
    if (le || byte.startsWith("\xFE\xFF")) {
        const auto unita = [&](qsizetype i) {
            const auto primo = quint8(inizio[i]);
            const auto secondo = quint8(inizio[i + 1]);
            return le ? quint16(secondo << 8 | primo) : quint16(primo << 8 | secondo);
        };
        qsizetype fine = inizio.size() & ~qsizetype(1);
        for (qsizetype i = fine - 2; i >= 2; i -= 2)
            if (unita(i) == u'\n' || unita(i) == u'\r')
                return inizio.first(i + 2);
        // Not between the two halves of a surrogate pair.
        if (fine >= 4 && (unita(fine - 2) & 0xFC00) == 0xD800)
            fine -= 2;
        return inizio.first(fine);
    }
    const qsizetype capo = std::max(inizio.lastIndexOf('\n'), inizio.lastIndexOf('\r'));
    if (capo > 0)
        return inizio.first(capo + 1);
    // Not inside a UTF-8 character: back to the byte that starts the last one.
    qsizetype i = inizio.size();
    while (i > 0 && inizio.size() - i < 4 && (quint8(inizio[i - 1]) & 0xC0) == 0x80)
        --i;
    if (i > 0 && quint8(inizio[i - 1]) >= 0xC0)
        return inizio.first(i - 1);
    return inizio;
}

QString NonArchivio()
{
    return QStringLiteral("Il file non è un archivio di estrazioni: nessuna riga ha una data "
                          "(gg/mm/aaaa, gg/mm/aa o aaaa-mm-gg) e sei numeri da 1 a 90.");
}

} // namespace

QString NomeCampo(Campo campo)
{
    for (const auto &voce : NomiCampi)
        if (voce.campo == campo)
            return QString::fromUtf16(voce.nome);
    return {};
}

std::optional<Campo> CampoDaNome(QStringView nome)
{
    for (const auto &voce : NomiCampi)
        if (nome.compare(QString::fromUtf16(voce.nome), Qt::CaseInsensitive) == 0)
            return voce.campo;
    return std::nullopt;
}

bool TMappatura::Completa() const
{
    if (colonne.count(Campo::Data) != 1)
        return false;
    for (int n = 0; n < 6; ++n)
        if (colonne.count(Numero(n)) != 1)
            return false;
    for (Campo c : {Campo::Jolly, Campo::SuperStar, Campo::Concorso})
        if (colonne.count(c) > 1)
            return false;
    return true;
}

Esito<TAnteprima> Analizza(QByteArrayView byte, int annoCorrente, int righeAnteprima)
{
    TAnteprima anteprima;
    const Esito<QStringList> lette = Decodifica(InizioPerAnteprima(byte));
    if (!lette)
        return Fallimento{lette.Messaggio()};
    QStringList campione;
    for (const QString &riga : *lette) {
        if (!riga.trimmed().isEmpty())
            campione.append(riga);
        if (campione.size() == RigheCampione)
            break;
    }

    // The separator under which most lines look like draws; ';' first on a tie.
    int migliore = 0;
    for (QChar separatore : {u';', u'\t', u','}) {
        const int buone = int(std::count_if(campione.begin(), campione.end(), [&](const QString &r) {
            return SembraEstrazione(DividiPerIndovinare(r, separatore), annoCorrente);
        }));
        if (buone > migliore) {
            migliore = buone;
            anteprima.mappatura.separatore = separatore;
        }
    }
    if (migliore == 0)
        return Fallimento{NonArchivio()};

    const QChar separatore = anteprima.mappatura.separatore;
    for (const QString &riga : std::as_const(campione))
        if (DividiPerIndovinare(riga, separatore).size() > MassimoColonne)
            return Fallimento{QStringLiteral("Il file non è un archivio di estrazioni: una riga ha "
                                             "più di %1 colonne.")
                                  .arg(MassimoColonne)};
    const QStringList prima = DividiPerIndovinare(campione.first(), separatore);
    anteprima.mappatura.intestazione = !HaData(prima, annoCorrente);

    QList<Campo> colonne;
    bool nomiLetti = false;
    if (anteprima.mappatura.intestazione) {
        for (const QString &nome : prima)
            colonne.append(CampoDaIntestazione(nome));
        nomiLetti = std::any_of(colonne.begin(), colonne.end(),
                                [](Campo c) { return c != Campo::Ignora; });
    }
    anteprima.mappatura.colonne = colonne;
    if (!anteprima.mappatura.Completa()) {
        const auto estrazione = std::find_if(campione.begin(), campione.end(), [&](const QString &r) {
            return SembraEstrazione(DividiPerIndovinare(r, separatore), annoCorrente);
        });
        anteprima.mappatura.colonne =
            ColonnePerPosizione(DividiPerIndovinare(*estrazione, separatore), colonne, nomiLetti, annoCorrente);
    }
    while (!anteprima.mappatura.colonne.isEmpty()
           && anteprima.mappatura.colonne.last() == Campo::Ignora)
        anteprima.mappatura.colonne.removeLast();

    anteprima.righe = PrimeRigheDi(*lette, separatore, righeAnteprima);
    return anteprima;
}

QList<QStringList> PrimeRighe(QByteArrayView byte, QChar separatore, int righe)
{
    const Esito<QStringList> lette = Decodifica(InizioPerAnteprima(byte));
    return lette ? PrimeRigheDi(*lette, separatore, righe) : QList<QStringList>();
}

std::optional<QString> InizioBinario(QByteArrayView inizio)
{
    // What Decodifica would find in the whole file: a NUL character. In UTF-16
    // that is a zero code unit; elsewhere a zero byte, in any reading of it.
    const bool utf16 = inizio.startsWith("\xFF\xFE") || inizio.startsWith("\xFE\xFF");
    bool binario = false;
    if (utf16) {
        for (qsizetype i = 2; i + 1 < inizio.size() && !binario; i += 2)
            binario = inizio[i] == 0 && inizio[i + 1] == 0;
    } else {
        binario = inizio.contains('\0');
    }
    if (binario)
        return QStringLiteral("Il file non è un archivio di estrazioni: contiene dati binari.");
    return std::nullopt;
}

// "primo" … "sesto": "numero 6 non valido" would read as if 6 were the bad value.
static QString Ordinale(int indice)
{
    static const char *const ordinali[] = {"primo", "secondo", "terzo", "quarto", "quinto", "sesto"};
    return QString::fromLatin1(ordinali[indice]);
}

namespace {

// ---- The archive read a line at a time, never whole as text ----------------

// How the archive's lines decode, decided once over the whole file as
// Decodifica decides it on the whole text: the encoding of its mark when
// its body is valid in it, else each line as UTF-8 when the whole file is
// valid UTF-8, else as Windows-1252.
struct Modo
{
    TListaRighe::Codifica codifica = TListaRighe::Codifica::Ansi;
    bool utf8 = false;      // no mark, and valid UTF-8 throughout
    qsizetype inizio = 0;   // where the text starts, past the mark
    qsizetype righe = 0;    // how many lines, for room made once
};

constexpr QStringConverter::Flags SenzaStato =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

bool Utf16(TListaRighe::Codifica c)
{
    return c == TListaRighe::Codifica::Utf16LE || c == TListaRighe::Codifica::Utf16BE;
}

// The bytes from inizio cut after each LF (an LF unit in UTF-16): a line
// break never falls inside a character, so each piece decodes as it would
// in the whole text.
template<class Fai>
bool PerPezzi(QByteArrayView byte, bool utf16, Fai &&fai)
{
    const qsizetype n = byte.size();
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < n; i += utf16 ? 2 : 1) {
        const bool lf = utf16 ? i + 1 < n && ((byte[i] == '\n' && byte[i + 1] == 0) || (byte[i] == 0 && byte[i + 1] == '\n'))
                              : byte[i] == '\n';
        if (!lf)
            continue;
        const qsizetype fine = i + (utf16 ? 2 : 1);
        if (!fai(byte.sliced(inizio, fine - inizio)))
            return false;
        inizio = fine;
    }
    return inizio == n || fai(byte.sliced(inizio));
}

// CodificaDi, piece by piece: a mark's encoding when the text after it
// decodes and encodes back to the same bytes.
TListaRighe::Codifica CodificaPerPezzi(QByteArrayView byte)
{
    for (const TListaRighe::Codifica codifica :
         {TListaRighe::Codifica::Utf8, TListaRighe::Codifica::Utf16LE, TListaRighe::Codifica::Utf16BE}) {
        const QByteArrayView marca = MarcaDi(codifica);
        if (!byte.startsWith(marca))
            continue;
        const bool valido = PerPezzi(byte.sliced(marca.size()), Utf16(codifica), [c = codifica](QByteArrayView pezzo) {
            QStringDecoder decodifica(Convertitore(c), SenzaStato);
            const QString testo = decodifica.decode(pezzo);
            QStringEncoder ritorno(Convertitore(c), SenzaStato);
            return !decodifica.hasError() && QByteArrayView(QByteArray(ritorno.encode(testo))) == pezzo;
        });
        return valido ? codifica : TListaRighe::Codifica::Ansi;
    }
    return TListaRighe::Codifica::Ansi;
}

bool Ascii(QByteArrayView byte)
{
    return std::all_of(byte.begin(), byte.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

Esito<Modo> Esamina(QByteArrayView byte)
{
    Modo modo;
    modo.codifica = CodificaPerPezzi(byte);
    const bool utf16 = Utf16(modo.codifica);
    modo.inizio = modo.codifica == TListaRighe::Codifica::Ansi ? 0 : utf16 ? 2 : 3;
    const QByteArrayView corpo = byte.sliced(modo.inizio);
    // A NUL character anywhere in the text: a zero unit in UTF-16, a zero
    // byte in any 8-bit reading.
    bool binario = false;
    if (utf16) {
        for (qsizetype i = 0; i + 1 < corpo.size() && !binario; i += 2)
            binario = corpo[i] == 0 && corpo[i + 1] == 0;
    } else {
        binario = corpo.contains('\0');
    }
    if (binario)
        return Fallimento{QStringLiteral("Il file non è un archivio di estrazioni: contiene dati binari.")};
    if (modo.codifica == TListaRighe::Codifica::Ansi)
        modo.utf8 = PerPezzi(corpo, false, [](QByteArrayView pezzo) {
            if (Ascii(pezzo))
                return true;
            QStringDecoder utf8(QStringDecoder::Utf8, SenzaStato);
            const QString testo = utf8.decode(pezzo);
            return !utf8.hasError();
        });
    // Lines: as many as LF ends, or CR in a file without LF, plus one.
    const auto conta = [&](char fine) {
        return std::count(corpo.begin(), corpo.end(), fine);
    };
    modo.righe = qsizetype(conta('\n'));
    if (modo.righe == 0)
        modo.righe = qsizetype(conta('\r'));
    if (utf16)
        modo.righe = modo.righe / 2 + 1;
    ++modo.righe;
    return modo;
}

// Calls fai(numero, riga) for each line of the archive, counted from 1, its
// text decoded into one buffer used again for the next line.
template<class Fai>
void PerOgniRiga(QByteArrayView byte, const Modo &modo, Fai &&fai)
{
    const bool utf16 = Utf16(modo.codifica);
    const bool grandeFine = modo.codifica == TListaRighe::Codifica::Utf16BE;
    const QByteArrayView corpo = byte.sliced(modo.inizio);
    const qsizetype unita = utf16 ? 2 : 1;
    const qsizetype n = corpo.size() / unita * unita;
    const auto Unita = [&](qsizetype i) -> char16_t {
        if (!utf16)
            return char16_t(quint8(corpo[i]));
        const auto a = quint8(corpo[i]);
        const auto b = quint8(corpo[i + 1]);
        return grandeFine ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    };
    std::vector<char16_t> buffer;
    QString testo;
    qsizetype numero = 0;
    const auto riga = [&](qsizetype da, qsizetype a) {
        ++numero;
        const QByteArrayView pezzo = corpo.sliced(da, a - da);
        QStringView vista;
        if (utf16) {
            buffer.resize(size_t(pezzo.size() / 2));
            for (qsizetype k = 0; k < qsizetype(buffer.size()); ++k)
                buffer[size_t(k)] = Unita(da + 2 * k);
            vista = QStringView(buffer.data(), qsizetype(buffer.size()));
        } else if (Ascii(pezzo) || (modo.codifica == TListaRighe::Codifica::Ansi && !modo.utf8)) {
            buffer.resize(size_t(pezzo.size()));
            DecodificaAnsi(pezzo, buffer.data());
            vista = QStringView(buffer.data(), qsizetype(buffer.size()));
        } else {
            QStringDecoder utf8(QStringDecoder::Utf8, SenzaStato);
            testo = utf8.decode(pezzo);
            vista = testo;
        }
        // A mark left at the start of the text, after the one taken away.
        if (numero == 1 && vista.startsWith(QChar(0xFEFF)))
            vista = vista.sliced(1);
        fai(numero, vista);
    };
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < n; i += unita) {
        const char16_t c = Unita(i);
        if (c != u'\r' && c != u'\n')
            continue;
        riga(inizio, i);
        if (c == u'\r' && i + unita < n && Unita(i + unita) == u'\n')
            i += unita;
        inizio = i + unita;
    }
    // An odd last byte of UTF-16 read as such cannot be: the mark's check
    // makes such a file ANSI.
    if (inizio < n)
        riga(inizio, n);
}

// ---- A draw in 16 bytes -------------------------------------------------

// Julian day of 1 January of year 1, the first day a date can have here.
constexpr qint64 GiornoZero = 1721426;
constexpr int Fattoriali[] = {120, 24, 6, 2, 1, 1};
constexpr quint64 PermutazioneScartata = 1023;

// The date and the six numbers sorted make the key of a draw (22 bits of
// day, 7 bits a number); the rest holds the archive's line, the order the
// numbers came in (their permutation's rank), the contest (0: none), the
// Jolly and the SuperStar.
struct Voce
{
    quint64 chiave = 0;
    quint64 resto = 0;

    qint64 Giorno() const { return qint64(chiave >> 42); }
    qsizetype Riga() const { return qsizetype(resto >> 34); }
    int Permutazione() const { return int((resto >> 24) & 1023); }
    int Concorso() const { return int((resto >> 14) & 1023); }
    int Jolly() const { return int((resto >> 7) & 127); }
    int Superstar() const { return int(resto & 127); }
    void ImpostaConcorso(int concorso) { resto = (resto & ~(quint64(1023) << 14)) | quint64(concorso) << 14; }
    void Scarta() { resto |= PermutazioneScartata << 24; }
    bool Scartata() const { return Permutazione() == int(PermutazioneScartata); }

    friend bool operator<(const Voce &a, const Voce &b)
    {
        return a.chiave < b.chiave || (a.chiave == b.chiave && a.resto < b.resto);
    }
};
static_assert(sizeof(Voce) == 16);

quint64 ChiaveNumeri(qint64 giorno, std::array<qint32, 6> numeri)
{
    std::sort(numeri.begin(), numeri.end());
    quint64 chiave = quint64(giorno) << 42;
    for (int i = 0; i < 6; ++i)
        chiave |= quint64(numeri[size_t(i)]) << (35 - 7 * i);
    return chiave;
}

Voce FaiVoce(const TEstrazione &e, bool concorso, qsizetype riga)
{
    Voce v;
    v.chiave = ChiaveNumeri(e.Data.toJulianDay() - GiornoZero, e.Numeri);
    // The rank of the numbers' order among the 720: how many later ones are
    // smaller, at each place.
    int permutazione = 0;
    for (int i = 0; i < 6; ++i) {
        int minori = 0;
        for (int j = i + 1; j < 6; ++j)
            minori += e.Numeri[size_t(j)] < e.Numeri[size_t(i)];
        permutazione += minori * Fattoriali[i];
    }
    v.resto = quint64(riga) << 34 | quint64(permutazione) << 24 | quint64(concorso ? e.Concorso : 0) << 14
        | quint64(e.Jolly) << 7 | quint64(e.Superstar);
    return v;
}

std::array<qint32, 6> NumeriDi(const Voce &v)
{
    std::array<qint32, 6> ordinati;
    for (int i = 0; i < 6; ++i)
        ordinati[size_t(i)] = qint32((v.chiave >> (35 - 7 * i)) & 127);
    std::array<qint32, 6> numeri;
    int resto = v.Permutazione();
    int rimasti = 6;
    for (int i = 0; i < 6; ++i) {
        const int k = resto / Fattoriali[i];
        resto %= Fattoriali[i];
        numeri[size_t(i)] = ordinati[size_t(k)];
        std::copy(ordinati.begin() + k + 1, ordinati.begin() + rimasti, ordinati.begin() + k);
        --rimasti;
    }
    return numeri;
}

TEstrazione EstrazioneDi(const Voce &v)
{
    TEstrazione e;
    e.Data = QDate::fromJulianDay(v.Giorno() + GiornoZero);
    e.Numeri = NumeriDi(v);
    e.Jolly = v.Jolly();
    e.Superstar = v.Superstar();
    e.Concorso = v.Concorso();
    return e;
}

// The history line of a draw, written without QString::arg: millions are.
QString RigaDi(const Voce &v)
{
    char testo[64];
    char *p = testo;
    const auto due = [&p](int n) {
        *p++ = char('0' + n / 10);
        *p++ = char('0' + n % 10);
    };
    const auto numero = [&p](int n) {
        *p++ = ';';
        if (n >= 100)
            *p++ = char('0' + n / 100);
        if (n >= 10)
            *p++ = char('0' + n / 10 % 10);
        *p++ = char('0' + n % 10);
    };
    int anno = 0, mese = 0, giorno = 0;
    QDate::fromJulianDay(v.Giorno() + GiornoZero).getDate(&anno, &mese, &giorno);
    due(giorno);
    *p++ = '/';
    due(mese);
    *p++ = '/';
    due(anno / 100);
    due(anno % 100);
    for (qint32 n : NumeriDi(v))
        numero(n);
    numero(v.Jolly());
    numero(v.Superstar());
    numero(v.Concorso());
    return QString::fromLatin1(testo, p - testo);
}

// ---- One line of the archive with the mapping ------------------------------

// Fields of other programs come trimmed and may be quoted.
QStringView PulisciVista(QStringView campo)
{
    campo = campo.trimmed();
    if (campo.size() >= 2 && campo.startsWith(u'"') && campo.endsWith(u'"'))
        campo = campo.sliced(1, campo.size() - 2).trimmed();
    return campo;
}

// Reads the lines of an archive one after the other: blank lines and the
// header are passed over; a draw comes back in v, a rejected line with its
// reason when motivo is given (building it costs, and is seldom needed).
class LettoreRighe
{
public:
    enum class Esito { Saltata, Estrazione, Scartata };

    LettoreRighe(const TMappatura &mappatura, int annoCorrente)
        : m_mappatura(mappatura), m_anno(annoCorrente), m_saltata(!mappatura.intestazione)
    {
        m_campi.reserve(size_t(mappatura.colonne.size()));
    }

    Esito Leggi(qsizetype numero, QStringView riga, Voce &v, QString *motivo)
    {
        if (riga.trimmed().isEmpty())
            return Esito::Saltata;
        if (!m_saltata) {
            m_saltata = true;
            return Esito::Saltata;
        }
        const qsizetype servono = m_mappatura.colonne.size();
        m_campi.clear();
        for (QStringView campo : riga.tokenize(m_mappatura.separatore)) {
            if (qsizetype(m_campi.size()) == servono)
                break;
            m_campi.push_back(PulisciVista(campo));
        }
        if (qsizetype(m_campi.size()) < servono) {
            if (motivo)
                *motivo = QStringLiteral("%1 invece di almeno %2")
                              .arg(m_campi.size() == 1 ? QStringLiteral("1 colonna")
                                                       : QStringLiteral("%1 colonne").arg(m_campi.size()))
                              .arg(servono);
            return Esito::Scartata;
        }

        TEstrazione e;
        bool concorso = false;
        for (qsizetype c = 0; c < servono; ++c) {
            const QStringView testo = m_campi[size_t(c)];
            const Campo campo = m_mappatura.colonne.at(c);
            if (campo == Campo::Data) {
                if (const auto data = LeggiData(testo, m_anno)) {
                    e.Data = *data;
                    continue;
                }
                if (motivo)
                    *motivo = QStringLiteral("data non valida %1").arg(Citato(testo.toString()));
                return Esito::Scartata;
            }
            if (const int n = IndiceNumero(campo); n >= 0) {
                if (const auto valore = LeggiIntero(testo, NumeroMassimo)) {
                    e.Numeri[size_t(n)] = *valore;
                    continue;
                }
                if (motivo)
                    *motivo = QStringLiteral("%1 numero non valido %2").arg(Ordinale(n), Citato(testo.toString()));
                return Esito::Scartata;
            }
            if (campo == Campo::Jolly || campo == Campo::SuperStar) {
                // Older draws had neither: an empty field is written as 0, and
                // 0 read back is the same "not recorded".
                if (testo.isEmpty())
                    continue;
                const auto valore = LeggiIntero(testo, NumeroMassimo, 0);
                if (!valore) {
                    if (motivo)
                        *motivo = QStringLiteral("%1 non valido %2")
                                      .arg(campo == Campo::Jolly ? u"Jolly" : u"SuperStar", Citato(testo.toString()));
                    return Esito::Scartata;
                }
                (campo == Campo::Jolly ? e.Jolly : e.Superstar) = *valore;
                continue;
            }
            if (campo == Campo::Concorso && !testo.isEmpty()) {
                if (const auto valore = LeggiIntero(testo, MassimoConcorso)) {
                    e.Concorso = *valore;
                    concorso = true;
                    continue;
                }
                if (motivo)
                    *motivo = QStringLiteral("numero di concorso non valido %1").arg(Citato(testo.toString()));
                return Esito::Scartata;
            }
        }
        std::array<qint32, 6> ordinati = e.Numeri;
        std::sort(ordinati.begin(), ordinati.end());
        if (const auto doppio = std::adjacent_find(ordinati.begin(), ordinati.end()); doppio != ordinati.end()) {
            if (motivo)
                *motivo = QStringLiteral("numero %1 ripetuto").arg(*doppio);
            return Esito::Scartata;
        }
        v = FaiVoce(e, concorso, numero);
        return Esito::Estrazione;
    }

private:
    const TMappatura &m_mappatura;
    int m_anno;
    bool m_saltata;
    std::vector<QStringView> m_campi;
};

QString RigaScartata(const TScarto &s)
{
    return QStringLiteral("Riga %1: %2").arg(s.riga).arg(s.motivo);
}

// The draws of an archive past 999 in their year, by line.
struct Oltre
{
    quint32 riga;
    quint32 numero;
};

QString MotivoOltre(const Oltre &o)
{
    return QStringLiteral("numero di concorso %1 oltre %2: l'anno ha troppe estrazioni").arg(o.numero).arg(MassimoConcorso);
}

} // namespace

// What the rejected lines of an import are made from again.
struct TFonteScarti
{
    QByteArray archivio;
    Modo modo;
    TMappatura mappatura;
    int anno = 0;
    std::vector<Oltre> oltre; // by line

    void PerOgni(const std::function<bool(const TScarto &)> &fai) const
    {
        LettoreRighe lettore(mappatura, anno);
        auto prossima = oltre.begin();
        bool avanti = true;
        QString motivo;
        Voce v;
        PerOgniRiga(archivio, modo, [&](qsizetype numero, QStringView riga) {
            if (!avanti)
                return;
            if (lettore.Leggi(numero, riga, v, &motivo) == LettoreRighe::Esito::Scartata) {
                avanti = fai({numero, motivo});
                return;
            }
            if (prossima != oltre.end() && qsizetype(prossima->riga) == numero) {
                avanti = fai({numero, MotivoOltre(*prossima)});
                ++prossima;
            }
        });
    }

    static TScartate Scartate(std::shared_ptr<const TFonteScarti> fonte, qsizetype conta)
    {
        TScartate scartate;
        scartate.m_fonte = std::move(fonte);
        scartate.m_conta = conta;
        return scartate;
    }
};

void TScartate::PerOgni(const std::function<bool(const TScarto &)> &fai) const
{
    if (m_elenco) {
        for (const TScarto &s : *m_elenco)
            if (!fai(s))
                return;
        return;
    }
    if (m_fonte && m_conta > 0)
        m_fonte->PerOgni(fai);
}

const QList<TScarto> &TScartate::Elenco() const
{
    if (!m_elenco) {
        auto elenco = std::make_shared<QList<TScarto>>();
        elenco->reserve(m_conta);
        PerOgni([&](const TScarto &s) {
            elenco->append(s);
            return true;
        });
        m_elenco = std::move(elenco);
    }
    return *m_elenco;
}

namespace {

// Every line of the archive through the reader: the draws into voci, the
// rejected lines counted (and, with motivi, kept with their reason).
qsizetype LeggiVoci(QByteArrayView archivio, const Modo &modo, const TMappatura &mappatura, int annoCorrente,
                    std::vector<Voce> &voci, QList<TScarto> *motivi)
{
    LettoreRighe lettore(mappatura, annoCorrente);
    qsizetype scartate = 0;
    QString motivo;
    Voce v;
    PerOgniRiga(archivio, modo, [&](qsizetype numero, QStringView riga) {
        switch (lettore.Leggi(numero, riga, v, motivi ? &motivo : nullptr)) {
        case LettoreRighe::Esito::Estrazione:
            voci.push_back(v);
            break;
        case LettoreRighe::Esito::Scartata:
            ++scartate;
            if (motivi)
                motivi->append({numero, motivo});
            break;
        case LettoreRighe::Esito::Saltata:
            break;
        }
    });
    return scartate;
}

// Date order, the archive's order among draws of one day: voci sorted by
// key are grouped by day already, so only each day's few are sorted again.
void InOrdineDiData(std::vector<Voce> &voci)
{
    const auto perRiga = [](const Voce &a, const Voce &b) { return a.resto < b.resto; };
    for (auto inizio = voci.begin(); inizio != voci.end();) {
        const qint64 giorno = inizio->Giorno();
        const auto fine = std::find_if(inizio, voci.end(), [giorno](const Voce &v) { return v.Giorno() != giorno; });
        std::sort(inizio, fine, perRiga);
        inizio = fine;
    }
}

} // namespace

Esito<TLettura> Leggi(QByteArrayView byte, const TMappatura &mappatura, int annoCorrente)
{
    const Esito<Modo> modo = Esamina(byte);
    if (!modo)
        return Fallimento{modo.Messaggio()};
    TLettura lettura;
    std::vector<Voce> voci;
    LeggiVoci(byte, *modo, mappatura, annoCorrente, voci, &lettura.scartate);
    std::sort(voci.begin(), voci.end());
    InOrdineDiData(voci);
    for (const Voce &v : voci) {
        lettura.estrazioni.append(EstrazioneDi(v));
        lettura.numeriRiga.append(v.Riga());
        lettura.concorsoPresente.append(v.Concorso() != 0);
    }
    return lettura;
}

QString RigaStorico(const TEstrazione &e)
{
    QStringList campi{e.Data.toString(QStringLiteral("dd/MM/yyyy"))};
    for (qint32 n : e.Numeri)
        campi.append(QString::number(n));
    campi << QString::number(e.Jolly) << QString::number(e.Superstar)
          << QString::number(e.Concorso);
    return campi.join(u';');
}

namespace {

// The first massimo rejected lines, one a line, then how many are left out.
QString PrimeScartate(const TScartate &scartate, qsizetype massimo)
{
    QStringList righe;
    scartate.PerOgni([&](const TScarto &s) {
        if (righe.size() == massimo)
            return false;
        righe.append(RigaScartata(s));
        return true;
    });
    if (scartate.size() > massimo) {
        static const QLocale italiano(QLocale::Italian, QLocale::Italy);
        const qsizetype altre = scartate.size() - massimo;
        righe.append(altre == 1 ? QStringLiteral("… e un'altra riga scartata.")
                                : QStringLiteral("… e altre %1 righe scartate.")
                                      .arg(italiano.toString(qlonglong(altre))));
    }
    return righe.join(u'\n');
}

} // namespace

QString TEsito::Conteggi() const
{
    QString testo = QStringLiteral("Estrazioni aggiunte: %1\nGià presenti: %2\nRighe scartate: %3")
                        .arg(aggiunte)
                        .arg(presenti)
                        .arg(scartate.size());
    if (!informazioni.isEmpty())
        testo += u'\n' + informazioni;
    return testo;
}

QString TEsito::Riepilogo(int massimo) const
{
    if (scartate.isEmpty())
        return Conteggi();
    return Conteggi() + u'\n' + PrimeScartate(scartate, massimo);
}

QString TEsito::Resoconto() const
{
    QString testo = Conteggi() + u'\n' + ElencoScartate();
    testo.chop(1);
    return testo;
}

QString TEsito::ElencoScartate() const
{
    QString testo;
    scartate.PerOgni([&](const TScarto &s) {
        testo += RigaScartata(s);
        testo += u'\n';
        return true;
    });
    return testo;
}

void TEsito::ScriviResoconto(const std::function<void(const QString &)> &riga) const
{
    riga(Conteggi());
    scartate.PerOgni([&](const TScarto &s) {
        riga(RigaScartata(s));
        return true;
    });
}

namespace {

// The history as read under the lock, as the import needs it: the keys of
// its draws (those with six numbers a draw of the archive can have) and the
// days of all of them, each sorted.
struct StoricoPerImporto
{
    std::vector<quint64> chiavi;
    std::vector<qint32> giorni;
};

StoricoPerImporto LeggiPerImporto(const LetturaStorico &letto, int annoCorrente)
{
    StoricoPerImporto storico;
    if (!letto.esiste)
        return storico;
    // Read as the loader reads it: only the draws it accepts count as present.
    TEstrazioni presenti;
    LeggiEstrazioni(letto.byte, presenti, annoCorrente);
    storico.chiavi.reserve(size_t(presenti.size()));
    storico.giorni.reserve(size_t(presenti.size()));
    for (const TEstrazione &e : std::as_const(presenti)) {
        const qint64 giorno = e.Data.toJulianDay() - GiornoZero;
        storico.giorni.push_back(qint32(giorno));
        std::array<qint32, 6> ordinati = e.Numeri;
        std::sort(ordinati.begin(), ordinati.end());
        const bool comeArchivio = ordinati.front() >= 1 && ordinati.back() <= NumeroMassimo
            && std::adjacent_find(ordinati.begin(), ordinati.end()) == ordinati.end();
        if (comeArchivio)
            storico.chiavi.push_back(ChiaveNumeri(giorno, e.Numeri));
    }
    std::sort(storico.chiavi.begin(), storico.chiavi.end());
    std::sort(storico.giorni.begin(), storico.giorni.end());
    return storico;
}

// The year of a day, with the day its next year starts, worked out only when
// the day passes it.
struct Anno
{
    int anno = 0;
    qint64 primo = 0;
    qint64 successivo = -1;

    void Per(qint64 giorno)
    {
        if (giorno >= primo && giorno < successivo)
            return;
        anno = QDate::fromJulianDay(giorno + GiornoZero).year();
        primo = QDate(anno, 1, 1).toJulianDay() - GiornoZero;
        successivo = QDate(anno + 1, 1, 1).toJulianDay() - GiornoZero;
    }
};

// The draws of the archive that the history lacks, decided on the history as
// read: voci (sorted by key, each key once) loses those the history holds,
// comes to date order, and each draw without a contest takes its place among
// its year's draws; one past MassimoConcorso goes to oltre.
void DecidiNuove(std::vector<Voce> &voci, const StoricoPerImporto &storico, int &presenti, std::vector<Oltre> &oltre)
{
    const auto tenute = std::remove_if(voci.begin(), voci.end(), [&](const Voce &v) {
        return std::binary_search(storico.chiavi.begin(), storico.chiavi.end(), v.chiave);
    });
    presenti += int(voci.end() - tenute);
    voci.erase(tenute, voci.end());
    InOrdineDiData(voci);

    Anno anno;
    size_t inizioAnno = 0;
    size_t primoDelGiorno = 0;
    qsizetype storicoPrimaDelGiorno = 0;
    qint64 giornoPrecedente = -1;
    int stessoGiorno = 0;
    for (size_t i = 0; i < voci.size(); ++i) {
        Voce &v = voci[i];
        const qint64 giorno = v.Giorno();
        if (giorno != giornoPrecedente) {
            const int prima = anno.anno;
            anno.Per(giorno);
            if (anno.anno != prima || i == 0)
                inizioAnno = i;
            primoDelGiorno = i;
            stessoGiorno = 0;
            giornoPrecedente = giorno;
            const auto inizio = std::lower_bound(storico.giorni.begin(), storico.giorni.end(), qint32(anno.primo));
            storicoPrimaDelGiorno = std::lower_bound(inizio, storico.giorni.end(), qint32(giorno)) - inizio;
        }
        if (v.Concorso() != 0)
            continue;
        // Its place among the year's draws, a later one of the same day after it.
        const qsizetype numero = storicoPrimaDelGiorno + qsizetype(primoDelGiorno - inizioAnno) + 1 + stessoGiorno++;
        // Past the importer's own limit it could not read the draw back.
        if (numero > MassimoConcorso) {
            oltre.push_back({quint32(v.Riga()), quint32(numero)});
            v.Scarta();
        } else {
            v.ImpostaConcorso(int(numero));
        }
    }
    voci.erase(std::remove_if(voci.begin(), voci.end(), [](const Voce &v) { return v.Scartata(); }), voci.end());
    std::sort(oltre.begin(), oltre.end(), [](const Oltre &a, const Oltre &b) { return a.riga < b.riga; });
}

// Days and months that look swapped among the draws added, year by year in
// contest order.
QString GiorniEMesi(const std::vector<Voce> &voci)
{
    CercaGiornoMese cerca;
    std::vector<qint64> perConcorso(MassimoConcorso + 1, -1);
    Anno anno;
    const auto chiudi = [&] {
        for (int c = 1; c <= MassimoConcorso; ++c)
            if (perConcorso[size_t(c)] >= 0) {
                cerca.Aggiungi(anno.anno, c, QDate::fromJulianDay(perConcorso[size_t(c)] + GiornoZero));
                perConcorso[size_t(c)] = -1;
            }
    };
    for (const Voce &v : voci) {
        if (v.Giorno() >= anno.successivo) {
            chiudi();
            anno.Per(v.Giorno());
        }
        if (perConcorso[size_t(v.Concorso())] < 0)
            perConcorso[size_t(v.Concorso())] = v.Giorno();
    }
    chiudi();
    return TestoGiornoMese(cerca.Fine());
}

constexpr qsizetype RigheALotto = 65536;

} // namespace

Esito<TEsito> ImportaInStorico(const QByteArray &archivio, const TMappatura &mappatura,
                               const QString &storico, int annoCorrente,
                               const std::function<void()> &primaDelCommit)
{
    TEsito esito;
    if (!mappatura.Completa())
        return Fallimento{QStringLiteral("Colonne non valide: servono la data e i sei numeri, "
                                         "ciascuno in una sola colonna.")};
    // A draw keeps its line number in 30 bits.
    if (archivio.size() >= (qsizetype(1) << 30))
        return Fallimento{QStringLiteral("Il file è troppo grande per un archivio di estrazioni.")};
    const Esito<Modo> modo = Esamina(archivio);
    if (!modo)
        return Fallimento{modo.Messaggio()};

    auto fonte = std::make_shared<TFonteScarti>();
    fonte->archivio = archivio;
    fonte->modo = *modo;
    fonte->mappatura = mappatura;
    fonte->anno = annoCorrente;
    // Room for a draw a line, taken by the pages only as it fills.
    std::vector<Voce> voci;
    voci.reserve(size_t(modo->righe));
    const qsizetype scartateLettura = LeggiVoci(archivio, *modo, mappatura, annoCorrente, voci, nullptr);
    if (voci.empty()) {
        // Why each line was passed over tells what the mapping got wrong.
        if (scartateLettura == 0)
            return Fallimento{NonArchivio()};
        const TScartate scartate = TFonteScarti::Scartate(fonte, scartateLettura);
        return Fallimento{NonArchivio() + u'\n' + PrimeScartate(scartate, RigheNelRiepilogo)};
    }

    // Each draw once: among those of one key the first line stays.
    if (!std::is_sorted(voci.begin(), voci.end()))
        std::sort(voci.begin(), voci.end());
    const auto uniche = std::unique(voci.begin(), voci.end(),
                                    [](const Voce &a, const Voce &b) { return a.chiave == b.chiave; });
    esito.presenti = int(voci.end() - uniche);
    voci.erase(uniche, voci.end());

    // The draws missing from the history are decided on the file as its
    // writer reads it, under the lock.
    std::vector<Oltre> oltre;
    size_t scritte = 0;
    QString informazioni;
    const auto decidi = [&](const LetturaStorico &letto) -> std::optional<FileStorico::LottoRighe> {
        DecidiNuove(voci, LeggiPerImporto(letto, annoCorrente), esito.presenti, oltre);
        if (voci.empty())
            return std::nullopt;
        informazioni = GiorniEMesi(voci);
        return FileStorico::LottoRighe([&](QStringList &lotto) {
            for (qsizetype k = 0; k < RigheALotto && scritte < voci.size(); ++k)
                lotto.append(RigaDi(voci[scritte++]));
        });
    };
    FileStorico file(storico);
    file.ImpostaPrimaDelCommit(primaDelCommit);
    Esito<bool> fatto = false;
    // A history that cannot be read is told like any other failure here:
    // this function reports by its result and never throws.
    try {
        fatto = file.AccodaALotti(decidi);
    } catch (const Errore &errore) {
        return Fallimento{errore.messaggio()};
    }
    if (!fatto)
        return Fallimento{fatto.Messaggio()};
    const qsizetype conta = scartateLettura + qsizetype(oltre.size());
    fonte->oltre = std::move(oltre);
    esito.scartate = TFonteScarti::Scartate(std::move(fonte), conta);
    if (*fatto) {
        esito.aggiunte = int(voci.size());
        esito.informazioni = informazioni;
    }
    return esito;
}

Esito<TEsito> ImportaInStorico(const QByteArray &archivio, const QString &storico, int annoCorrente)
{
    const Esito<TAnteprima> anteprima = Analizza(archivio, annoCorrente);
    if (!anteprima)
        return Fallimento{anteprima.Messaggio()};
    return ImportaInStorico(archivio, anteprima->mappatura, storico, annoCorrente);
}

} // namespace Importa
