// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/nuovaestrazione.h"

#include "core/conversioni.h"
#include "core/errori.h"
#include "core/errorifile.h"
#include "core/salvafile.h"
#include "core/gioco.h"
#include "core/testo.h"
#include "history/data.h"

#include <QDate>

#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr char MarcaUtf8[] = "\xEF\xBB\xBF";
constexpr char MarcaUtf16LE[] = "\xFF\xFE";
constexpr char MarcaUtf16BE[] = "\xFE\xFF";

QByteArrayView Marca(TListaRighe::Codifica codifica)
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

// A second mark right after the first is text of the first line and must
// come back on save: hence ConvertInitialBom.
constexpr auto FlagConversione =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

// The date and the six numbers, sorted, of a history line; none for a line
// the loader would refuse.
struct DataENumeri
{
    QDate data;
    std::array<qint32, NumeriPerGiocata> numeri{};
};

std::optional<DataENumeri> LeggiDataENumeri(QStringView riga, int annoCorrente)
{
    const auto campi = riga.split(u';');
    if (campi.size() != 10)
        return std::nullopt;
    DataENumeri letta;
    const std::optional<QDate> data = TryStrToDate(campi[0], annoCorrente);
    if (!data)
        return std::nullopt;
    letta.data = *data;
    for (int i = 0; i < NumeriPerGiocata; ++i) {
        const std::optional<qint32> numero = TryStrToInt(Trim(campi[i + 1]));
        if (!numero)
            return std::nullopt;
        letta.numeri[std::size_t(i)] = *numero;
    }
    std::sort(letta.numeri.begin(), letta.numeri.end());
    return letta;
}

} // namespace

namespace {

// Only a line of the same date can be the same draw: its date is read first,
// and the rest only on a match, so a million lines cost one date each.
template<typename Riga>
TDoppione CercaDoppioneIn(qsizetype conta, Riga &&riga, const QString &nuovaRiga, int annoCorrente)
{
    TDoppione esito;
    const std::optional<DataENumeri> nuova = LeggiDataENumeri(nuovaRiga, annoCorrente);
    if (!nuova)
        return esito;
    // The first line is the header, as the loader reads it.
    for (qsizetype i = 1; i < conta; ++i) {
        const QString testo = riga(i);
        const qsizetype fineData = testo.indexOf(u';');
        if (fineData < 0)
            continue;
        const std::optional<QDate> data = TryStrToDate(QStringView(testo).left(fineData), annoCorrente);
        if (!data || *data != nuova->data)
            continue;
        const std::optional<DataENumeri> letta = LeggiDataENumeri(testo, annoCorrente);
        if (!letta || letta->data != nuova->data)
            continue;
        const QString dataTesto = nuova->data.toString(QStringLiteral("dd/MM/yyyy"));
        if (letta->numeri == nuova->numeri) {
            esito.tipo = TDoppione::Tipo::Uguale;
            esito.riga = i + 1;
            esito.Messaggio = QStringLiteral("L'estrazione del %1 con questi numeri è già nello storico, "
                                             "alla riga %2: non viene salvata una seconda volta.")
                                  .arg(dataTesto)
                                  .arg(i + 1);
            return esito;
        }
        // A draw that matches exactly, further down, still wins over this one.
        if (esito.tipo == TDoppione::Tipo::Nessuno) {
            esito.tipo = TDoppione::Tipo::StessaData;
            esito.riga = i + 1;
            esito.Messaggio = QStringLiteral("Nello storico c'è già un'estrazione del %1, alla riga %2, "
                                             "con numeri diversi:\r\n%3\r\n\r\nSalvare anche questa?")
                                  .arg(dataTesto)
                                  .arg(i + 1)
                                  .arg(testo);
        }
    }
    return esito;
}

} // namespace

TDoppione CercaDoppione(const QStringList &righe, const QString &nuovaRiga, int annoCorrente)
{
    return CercaDoppioneIn(righe.size(), [&righe](qsizetype i) { return righe[i]; }, nuovaRiga, annoCorrente);
}

TDoppione CercaDoppione(const TListaRighe &righe, const QString &nuovaRiga, int annoCorrente)
{
    return CercaDoppioneIn(righe.Conta(), [&righe](qsizetype i) { return righe.Riga(i); }, nuovaRiga, annoCorrente);
}

QString IntestazioneStorico()
{
    return QStringLiteral("Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso");
}

TNuovaEstrazione VerificaNuovaEstrazione(const QString &data,
                                         const std::array<QString, 9> &valori,
                                         int annoCorrente)
{
    TNuovaEstrazione esito;
    // A typed year has four digits: a short one would be read as a different
    // year depending on the day the file is next loaded.
    static const QRegularExpression annoPieno(QStringLiteral("^ */ *[0-9]{4} *$"));
    const qsizetype barra = data.indexOf(u'/');
    const qsizetype secondaBarra = barra < 0 ? -1 : data.indexOf(u'/', barra + 1);
    if (Trim(data).isEmpty() || secondaBarra < 0
        || !annoPieno.match(QStringView(data).sliced(secondaBarra)).hasMatch()
        || !TryStrToDate(data, annoCorrente)) {
        esito.Messaggio = QStringLiteral("Inserire una data valida (gg/mm/aaaa).");
        return esito;
    }

    QStringList numeri;
    for (std::size_t i = 0; i < valori.size(); ++i) {
        // The last edit is the contest number, which runs past NumeroMassimo late in the year.
        const bool concorso = i + 1 == valori.size();
        const int massimo = concorso ? 999 : NumeroMassimo;
        const std::optional<qint32> Num = TryStrToInt(Trim(valori[i]));
        if (!Num || *Num < 1 || *Num > massimo) {
            esito.Messaggio = concorso
                ? QStringLiteral("Inserire un numero di concorso valido tra 1 e 999.")
                : QStringLiteral("Inserire un numero valido tra 1 e 90.");
            return esito;
        }
        numeri.append(QString::number(*Num));
    }

    esito.NuovaEstrazione = data + u';' + numeri.join(u';');
    esito.ConfermaMsg = QStringLiteral("Confermi questi dati?\r\nData: ") + data
        + QStringLiteral("\r\nNumeri: ") + numeri.join(QStringLiteral(", "));
    return esito;
}

TNuovaEstrazione VerificaNuovaEstrazione(const QString &data,
                                         const std::array<QString, 9> &valori)
{
    return VerificaNuovaEstrazione(data, valori, QDate::currentDate().year());
}

TListaRighe::TListaRighe(const QStringList &righe, Codifica c) : codifica(c)
{
    for (const QString &riga : righe)
        Aggiungi(riga);
}

void TListaRighe::Dividi(QByteArray testo, Forma forma)
{
    m_testo = std::move(testo);
    m_forma = forma;
    m_righe.clear();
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
        Scorri(reinterpret_cast<const char16_t *>(m_testo.constData()), m_testo.size() / 2, 2);
    } else {
        // Mostly about 40 bytes a line: room made once.
        m_righe.reserve(size_t(m_testo.size() / 32 + 1));
        Scorri(m_testo.constData(), m_testo.size(), 1);
    }
}

QByteArrayView TListaRighe::Byte(qsizetype indice) const
{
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
        return QString::fromUtf8(byte);
    case Forma::Utf16:
        break;
    }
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
    if (m_forma == Forma::Ansi) {
        byte = CodificaAnsi(riga);
        if (DecodificaAnsi(byte) != riga)
            InUtf16();
    } else if (m_forma == Forma::Utf8) {
        byte = riga.toUtf8();
        if (QString::fromUtf8(byte) != riga)
            InUtf16();
    }
    if (m_forma == Forma::Utf16)
        byte = QByteArray(reinterpret_cast<const char *>(riga.utf16()), riga.size() * 2);
    const qsizetype inizio = m_testo.size();
    m_testo += byte;
    m_righe.push_back({inizio, m_testo.size()});
}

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
        QStringDecoder decodifica(Convertitore(codifica), FlagConversione);
        const QString testo = decodifica.decode(corpo);
        lista.Dividi(QByteArray(reinterpret_cast<const char *>(testo.utf16()), testo.size() * 2),
                     TListaRighe::Forma::Utf16);
        break;
    }
    }
    return lista;
}

namespace {

// The encoding of a file's bytes, from its byte-order mark; bytes that break
// their mark's encoding are read as ANSI, which gives them back unchanged.
TListaRighe::Codifica CodificaDi(QByteArrayView byte)
{
    for (const auto codifica : {TListaRighe::Codifica::Utf8, TListaRighe::Codifica::Utf16LE,
                                TListaRighe::Codifica::Utf16BE}) {
        const QByteArrayView marca = Marca(codifica);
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

TListaRighe Decodifica(QByteArray byte)
{
    const TListaRighe::Codifica codifica = CodificaDi(byte);
    const qsizetype marca = Marca(codifica).size();
    // The common file, ANSI, keeps the bytes read without a copy.
    return DecodificaCorpo(marca == 0 ? std::move(byte) : byte.sliced(marca), codifica);
}

} // namespace

TListaRighe DecodificaRighe(QByteArrayView byte)
{
    return Decodifica(byte.toByteArray());
}

QByteArray CodificaRighe(const TListaRighe &lista)
{
    const bool stessaForma = (lista.codifica == TListaRighe::Codifica::Ansi && lista.m_forma == TListaRighe::Forma::Ansi)
        || (lista.codifica == TListaRighe::Codifica::Utf8 && lista.m_forma == TListaRighe::Forma::Utf8);
    if (stessaForma) {
        // The lines' own bytes, each followed by CR LF.
        qsizetype lunghezza = Marca(lista.codifica).size();
        for (const TListaRighe::Tratto &t : lista.m_righe)
            lunghezza += t.fine - t.inizio + 2;
        QByteArray byte;
        byte.reserve(lunghezza);
        byte += Marca(lista.codifica);
        for (qsizetype i = 0; i < lista.Conta(); ++i) {
            byte += lista.Byte(i);
            byte += "\r\n";
        }
        return byte;
    }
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
    return Marca(lista.codifica).toByteArray() + codifica.encode(testo);
}

bool CaricaRighe(const QString &nomeFile, TListaRighe &lista)
{
    if (!QFileInfo(nomeFile).isFile())
        return false;
    lista = Decodifica(LeggiFile(nomeFile));
    return true;
}

Esito<void> SalvaRighe(const QString &nomeFile, const TListaRighe &lista,
                       const std::function<void()> &primaDelCommit)
{
    return ScriviFileIntero(nomeFile, CodificaRighe(lista), primaDelCommit);
}

Esito<void> AccodaRighe(TListaRighe &lista, const QString &nomeFile, const QStringList &righe,
                        const std::function<void()> &primaDelCommit)
{
    // The lines go on the list itself, taken back if the save fails: a copy
    // of a million lines would double what the save holds.
    const qsizetype prima = lista.Conta();
    if (lista.isEmpty())
        lista.Aggiungi(IntestazioneStorico());
    for (const QString &riga : righe)
        lista.Aggiungi(riga);
    Esito<void> salvato;
    try {
        salvato = SalvaRighe(nomeFile, lista, primaDelCommit);
    } catch (...) {
        lista.Tronca(prima);
        throw;
    }
    if (!salvato)
        lista.Tronca(prima);
    return salvato;
}

QString AggiungiEstrazione(TListaRighe &lista, const QString &nomeFile, const QString &riga,
                           const std::function<void()> &primaDelCommit)
{
    return *AggiungiEstrazioneAnnullabile(lista, nomeFile, riga, {}, primaDelCommit);
}

std::optional<QString> AggiungiEstrazioneAnnullabile(TListaRighe &lista, const QString &nomeFile,
                                                     const QString &riga,
                                                     const std::function<bool()> &annullato,
                                                     const std::function<void()> &primaDelCommit)
{
    // Leaves the save from inside it, so that QSaveFile drops what it wrote.
    struct Annullato
    {
    };
    // Another writer may save between this read and the commit: the lock
    // keeps out ours, the check before the commit any other.
    BloccoFile blocco(nomeFile);
    if (const Esito<void> preso = blocco.Prendi(); !preso)
        return QStringLiteral("Errore durante il salvataggio: ") + preso.Messaggio();
    const TLetturaStorico letto = LeggiStoricoDaRiscrivere(nomeFile);
    if (letto.esiste)
        lista = DecodificaRighe(letto.byte);
    if (annullato && annullato())
        return std::nullopt;
    try {
        const auto prima = [&] {
            if (primaDelCommit)
                primaDelCommit();
            if (annullato && annullato())
                throw Annullato{};
            if (std::optional<QString> cambiato = FileCambiato(nomeFile, letto.impronta))
                throw Errore(*cambiato);
        };
        if (const Esito<void> salvato = AccodaRighe(lista, nomeFile, {riga}, prima); !salvato)
            return QStringLiteral("Errore durante il salvataggio: ") + salvato.Messaggio();
    } catch (const Annullato &) {
        return std::nullopt;
    } catch (const Errore &errore) {
        return QStringLiteral("Errore durante il salvataggio: ") + errore.messaggio();
    }
    return QStringLiteral("Estrazione salvata con successo!");
}

TLetturaStorico LeggiStoricoDaRiscrivere(const QString &nomeFile)
{
    TLetturaStorico letto;
    letto.esiste = QFileInfo(nomeFile).isFile();
    if (letto.esiste)
        letto.byte = LeggiFile(nomeFile);
    letto.impronta = Impronta(letto.esiste, letto.byte);
    return letto;
}
