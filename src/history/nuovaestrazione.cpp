#include "history/nuovaestrazione.h"

#include "core/conversioni.h"
#include "core/errori.h"
#include "core/errorifile.h"
#include "core/gioco.h"
#include "core/testo.h"
#include "history/data.h"

#include <QDate>

#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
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

// The reason of a failed write, the temporary file then dropped.
QString Annulla(QSaveFile &file)
{
    QString motivo = ErroreScrittura(file.fileName(), file.errorString());
    if (file.error() == QFileDevice::NoError || file.errorString().isEmpty())
        motivo = QStringLiteral("scrittura incompleta");
    file.cancelWriting();
    return motivo;
}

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

TDoppione CercaDoppione(const QStringList &righe, const QString &nuovaRiga, int annoCorrente)
{
    TDoppione esito;
    const std::optional<DataENumeri> nuova = LeggiDataENumeri(nuovaRiga, annoCorrente);
    if (!nuova)
        return esito;
    // The first line is the header, as the loader reads it.
    for (qsizetype i = 1; i < righe.size(); ++i) {
        const std::optional<DataENumeri> letta = LeggiDataENumeri(righe[i], annoCorrente);
        if (!letta || letta->data != nuova->data)
            continue;
        const QString data = nuova->data.toString(QStringLiteral("dd/MM/yyyy"));
        if (letta->numeri == nuova->numeri) {
            esito.tipo = TDoppione::Tipo::Uguale;
            esito.riga = i + 1;
            esito.Messaggio = QStringLiteral("L'estrazione del %1 con questi numeri è già nello storico, "
                                             "alla riga %2: non viene salvata una seconda volta.")
                                  .arg(data)
                                  .arg(i + 1);
            return esito;
        }
        // A draw that matches exactly, further down, still wins over this one.
        if (esito.tipo == TDoppione::Tipo::Nessuno) {
            esito.tipo = TDoppione::Tipo::StessaData;
            esito.riga = i + 1;
            esito.Messaggio = QStringLiteral("Nello storico c'è già un'estrazione del %1, alla riga %2, "
                                             "con numeri diversi:\r\n%3\r\n\r\nSalvare anche questa?")
                                  .arg(data)
                                  .arg(i + 1)
                                  .arg(righe[i]);
        }
    }
    return esito;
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

TListaRighe DecodificaRighe(QByteArrayView byte)
{
    TListaRighe lista;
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
        lista.codifica = codifica;
        lista.Righe = DividiRighe(testo);
        return lista;
    }
    lista.Righe = DividiRighe(DecodificaAnsi(byte));
    return lista;
}

QByteArray CodificaRighe(const TListaRighe &lista)
{
    qsizetype lunghezza = 0;
    for (const QString &riga : lista.Righe)
        lunghezza += riga.size() + 2;
    QString testo;
    testo.reserve(lunghezza);
    for (const QString &riga : lista.Righe) {
        testo += riga;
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
    lista = DecodificaRighe(LeggiFile(nomeFile));
    return true;
}

std::optional<QString> SalvaRighe(const QString &nomeFile, const TListaRighe &lista,
                                  const std::function<void()> &primaDelCommit)
{
    // The save follows a link to a regular file and replaces that file; a
    // FIFO or a device in its place would be replaced by a regular file.
    if (const std::optional<QString> tipo = NonRegolare(nomeFile))
        return ErroreScrittura(nomeFile, *tipo);

    const QByteArray byte = CodificaRighe(lista);
    QSaveFile file(nomeFile);
    if (!file.open(QIODevice::WriteOnly))
        return ErroreScrittura(nomeFile, file.errorString());

    // A short write carries no error of its own: the rest is written again,
    // and a write that then fails tells why.
    qint64 scritti = 0;
    while (scritti < byte.size()) {
        const qint64 n = file.write(byte.constData() + scritti, byte.size() - scritti);
        if (n <= 0)
            return Annulla(file);
        scritti += n;
    }
    // commit() ignores a failed final flush and would put a cut file in place.
    if (!file.flush())
        return Annulla(file);

    if (primaDelCommit)
        primaDelCommit();
    if (!file.commit())
        return ErroreScrittura(nomeFile, file.errorString());
    return std::nullopt;
}

std::optional<QString> AccodaRighe(TListaRighe &lista, const QString &nomeFile,
                                   const QStringList &righe,
                                   const std::function<void()> &primaDelCommit)
{
    TListaRighe nuova = lista;
    if (nuova.Righe.isEmpty())
        nuova.Righe.append(IntestazioneStorico());
    nuova.Righe.append(righe);
    if (std::optional<QString> errore = SalvaRighe(nomeFile, nuova, primaDelCommit))
        return errore;
    lista = std::move(nuova);
    return std::nullopt;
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
    CaricaRighe(nomeFile, lista);
    if (annullato && annullato())
        return std::nullopt;
    try {
        const auto prima = [&] {
            if (primaDelCommit)
                primaDelCommit();
            if (annullato && annullato())
                throw Annullato{};
        };
        if (const std::optional<QString> errore = AccodaRighe(lista, nomeFile, {riga}, prima))
            return QStringLiteral("Errore durante il salvataggio: ") + *errore;
    } catch (const Annullato &) {
        return std::nullopt;
    }
    return QStringLiteral("Estrazione salvata con successo!");
}
