// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/nuovaestrazione.h"

#include "core/conversioni.h"
#include "core/gioco.h"
#include "core/testo.h"
#include "history/data.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace {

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

QString AggiungiEstrazione(TListaRighe &lista, const QString &nomeFile, const QString &riga,
                           const std::function<void()> &primaDelCommit)
{
    FileStorico file(nomeFile);
    file.ImpostaPrimaDelCommit(primaDelCommit);
    return *AggiungiEstrazioneAnnullabile(lista, file, riga);
}

std::optional<QString> AggiungiEstrazioneAnnullabile(TListaRighe &lista, const FileStorico &file,
                                                     const QString &riga)
{
    const Esito<bool> scritta = file.Accoda(lista, {riga});
    if (!scritta)
        return scritta.Messaggio();
    if (!*scritta)
        return std::nullopt;
    return QStringLiteral("Estrazione salvata con successo!");
}
