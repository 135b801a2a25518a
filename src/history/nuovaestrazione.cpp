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
    // Sorted ascending, so two draws compare equal whatever order their numbers were written in.
    std::array<qint32, NumeriPerGiocata> numeri{};
};

std::optional<DataENumeri> LeggiDataENumeri(QStringView riga, int annoCorrente)
{
    const auto campi = riga.split(u';');
    // Exactly ten ';'-separated fields, or the line is refused; only the date and the next
    // NumeriPerGiocata fields are read, and the rest is not looked at.
    if (campi.size() != 10)
        return std::nullopt;
    DataENumeri letta;
    const std::optional<QDate> data = TryStrToDate(campi[0], annoCorrente);
    if (!data)
        return std::nullopt;
    letta.data = *data;
    for (int i = 0; i < NumeriPerGiocata; ++i) {
        // Each field is trimmed first, so " 7" reads as 7; one field that is not an integer
        // refuses the whole line.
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
    // A new line that cannot be read finds no duplicate, and the result stays Nessuno.
    const std::optional<DataENumeri> nuova = LeggiDataENumeri(nuovaRiga, annoCorrente);
    if (!nuova)
        return esito;
    // The first line is the header, as the loader reads it.
    for (qsizetype i = 1; i < conta; ++i) {
        const QString testo = riga(i);
        // The cheap check: only the text before the first ';' is parsed as a date, and a line with
        // no ';' is skipped.
        const qsizetype fineData = testo.indexOf(u';');
        if (fineData < 0)
            continue;
        const std::optional<QDate> data = TryStrToDate(QStringView(testo).left(fineData), annoCorrente);
        if (!data || *data != nuova->data)
            continue;
        // The whole line is parsed only on a date match; a line with the right date but a wrong
        // field count or a bad number is passed over.
        const std::optional<DataENumeri> letta = LeggiDataENumeri(testo, annoCorrente);
        if (!letta || letta->data != nuova->data)
            continue;
        const QString dataTesto = nuova->data.toString(QStringLiteral("dd/MM/yyyy"));
        if (letta->numeri == nuova->numeri) {
            esito.tipo = TDoppione::Tipo::Uguale;
            // Lines are reported counted from 1 as in the file, so index i is line i + 1.
            esito.riga = i + 1;
            esito.Messaggio = QStringLiteral("L'estrazione del %1 con questi numeri è già nello storico, "
                                             "alla riga %2: non viene salvata una seconda volta.")
                                  .arg(dataTesto)
                                  .arg(i + 1);
            // An exact match ends the search at once and replaces any StessaData found on an
            // earlier line.
            return esito;
        }
        // A draw that matches exactly, further down, still wins over this one.
        if (esito.tipo == TDoppione::Tipo::Nessuno) {
            esito.tipo = TDoppione::Tipo::StessaData;
            esito.riga = i + 1;
            // Only the first line with the same date and other numbers is kept, and the question
            // quotes that line's text.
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
    // TListaRighe builds a QString only for the line asked for, so the search holds one line's
    // text at a time.
    return CercaDoppioneIn(righe.Conta(), [&righe](qsizetype i) { return righe.Riga(i); }, nuovaRiga, annoCorrente);
}

namespace {

// Indexed by month minus 1 in the day-count message.
const char *const Mesi[] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                            "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};

} // namespace

std::optional<QString> DataRifiutata(const QString &data, int annoCorrente)
{
    const QString generico = QStringLiteral("Inserire una data valida (gg/mm/aaaa).");
    // A typed year has four digits: a short one would be read as a different
    // year depending on the day the file is next loaded.
    static const QRegularExpression annoPieno(QStringLiteral("^ */ *[0-9]{4} *$"));
    // Accepted only when the text is not blank, has two slashes, the part from the second slash
    // onward is that slash and exactly four digits (spaces allowed around them), and the loader's
    // parser reads it: 5/3/2024 passes, 5/3/24 does not.
    const qsizetype barra = data.indexOf(u'/');
    const qsizetype secondaBarra = barra < 0 ? -1 : data.indexOf(u'/', barra + 1);
    if (!Trim(data).isEmpty() && secondaBarra >= 0
        && annoPieno.match(QStringView(data).sliced(secondaBarra)).hasMatch() && TryStrToDate(data, annoCorrente))
        return std::nullopt;

    // Why not, for a date of the right shape.
    static const QRegularExpression forma(QStringLiteral("^ *([0-9]{1,2}) */ *([0-9]{1,2}) */ *([0-9]+) *$"));
    // From here on the date is refused, and the steps only choose the reason; text not shaped as a
    // one- or two-digit day and month and a digit year gets the generic message.
    const QRegularExpressionMatch parti = forma.match(data);
    if (!parti.hasMatch())
        return generico;
    const QString scritta = data.trimmed();
    const int giorno = parti.captured(1).toInt();
    const int mese = parti.captured(2).toInt();
    const QString anno = parti.captured(3);
    if (anno.size() != 4) {
        // The year the loader would read, as an example of the whole form.
        const std::optional<QDate> letta = anno.size() <= 2 ? TryStrToDate(data, annoCorrente) : std::nullopt;
        if (letta)
            return QStringLiteral("La data %1 ha l'anno di %2 cifre: scrivere l'anno intero, gg/mm/aaaa "
                                  "(per esempio %3).")
                .arg(scritta)
                .arg(anno.size())
                .arg(letta->toString(QStringLiteral("dd/MM/yyyy")));
        if (anno.size() < 4)
            return QStringLiteral("La data %1 ha l'anno di %2 cifre: scrivere l'anno intero, gg/mm/aaaa.")
                .arg(scritta)
                .arg(anno.size());
    }
    // More than four digits cannot be a typed year, so the generic message.
    if (anno.size() > 4)
        return generico;
    const int a = anno.toInt();
    // A year written as 0000 arrives here as a = 0.
    if (a < 1)
        return QStringLiteral("La data %1 non esiste: gli anni partono da 1.").arg(scritta);
    if (mese < 1 || mese > 12)
        return QStringLiteral("La data %1 non esiste: i mesi vanno da 1 a 12.").arg(scritta);
    // For 31/4/2023, April 2023 has 30 days, so the message says aprile 2023 ha 30 giorni;
    // 29/2/2023 gets 28 the same way.
    const int giorni = QDate(a, mese, 1).daysInMonth();
    if (giorno < 1 || giorno > giorni)
        return QStringLiteral("La data %1 non esiste: %2 %3 ha %4 giorni.")
            .arg(scritta, QString::fromLatin1(Mesi[mese - 1]))
            .arg(a)
            .arg(giorni);
    // A well-shaped date with a four-digit year and an existing day that the loader still refuses
    // falls through to the generic message.
    return generico;
}

TConfronto ConfrontaConStorico(const TListaRighe &righe, const QString &nuovaRiga, int annoCorrente,
                               qsizetype esclusa)
{
    TConfronto esito;
    const std::optional<DataENumeri> nuova = LeggiDataENumeri(nuovaRiga, annoCorrente);
    // A new line that cannot be read gives an empty result: no refusal and no questions.
    if (!nuova)
        return esito;
    // The contest is the last field of the new line; when that is not an integer, the contest
    // check below is off.
    const std::optional<qint32> concorso = TryStrToInt(Trim(QStringView(nuovaRiga).sliced(nuovaRiga.lastIndexOf(u';') + 1)));
    const QString dataTesto = nuova->data.toString(QStringLiteral("dd/MM/yyyy"));

    // One pass: each line's date first, the rest only where it matters, so a
    // million lines cost little more than a date each.
    TDoppione stessaData;
    // ultima stays invalid when no line has a readable date, hence the isValid check before the
    // question about order.
    QDate ultima;
    qsizetype rigaUltima = 0;
    qsizetype rigaConcorso = 0;
    QString testoConcorso;
    for (qsizetype i = 1; i < righe.Conta(); ++i) {
        const qsizetype numero = i + 1;
        // esclusa is compared with the line number counted from 1, so the line a correction
        // replaces is neither a duplicate nor the latest date.
        if (numero == esclusa)
            continue;
        const QString testo = righe.Riga(i);
        const qsizetype fineData = testo.indexOf(u';');
        // Lines without exactly nine ';', that is ten fields, are skipped before any date is
        // parsed.
        if (fineData < 0 || testo.count(u';') != 9)
            continue;
        const std::optional<QDate> data = TryStrToDate(QStringView(testo).left(fineData), annoCorrente);
        if (!data)
            continue;
        // The comparison is strict, so among lines sharing the latest date the first one keeps
        // rigaUltima.
        if (*data > ultima) {
            ultima = *data;
            rigaUltima = numero;
        }
        if (*data == nuova->data) {
            const std::optional<DataENumeri> letta = LeggiDataENumeri(testo, annoCorrente);
            if (letta && letta->numeri == nuova->numeri) {
                esito.rigaUguale = numero;
                esito.rifiuto = QStringLiteral("L'estrazione del %1 con questi numeri è già nello storico, "
                                               "alla riga %2: non viene salvata una seconda volta.")
                                    .arg(dataTesto)
                                    .arg(numero);
                // The same draw refuses at once; no question is returned with it, since questions
                // are appended only after the loop.
                return esito;
            }
            if (letta && stessaData.tipo == TDoppione::Tipo::Nessuno) {
                stessaData.tipo = TDoppione::Tipo::StessaData;
                stessaData.riga = numero;
                stessaData.Messaggio = QStringLiteral("Nello storico c'è già un'estrazione del %1, alla riga %2, "
                                                      "con numeri diversi:\r\n%3\r\n\r\nSalvare anche questa?")
                                           .arg(dataTesto)
                                           .arg(numero)
                                           .arg(testo);
            }
        }
        // The first line of the same year with the same contest number in its last field; it may
        // be the same-date line itself, which is filtered out below.
        if (concorso && rigaConcorso == 0 && data->year() == nuova->data.year()
            && TryStrToInt(Trim(QStringView(testo).sliced(testo.lastIndexOf(u';') + 1))) == concorso) {
            rigaConcorso = numero;
            testoConcorso = testo;
        }
    }
    if (stessaData.tipo == TDoppione::Tipo::StessaData)
        esito.domande.append(stessaData.Messaggio);
    // The questions come in this order: same date, then a date before the last draw's (not for a
    // correction, where esclusa is not 0), then the repeated contest.
    if (esclusa == 0 && ultima.isValid() && nuova->data < ultima)
        esito.domande.append(QStringLiteral("La data %1 viene prima di quella dell'ultima estrazione dello storico, "
                                            "del %2 (riga %3).\r\n\r\nSalvare comunque?")
                                 .arg(dataTesto, ultima.toString(QStringLiteral("dd/MM/yyyy")))
                                 .arg(rigaUltima));
    // The line of the same date has been asked about already.
    if (rigaConcorso > 0 && rigaConcorso != stessaData.riga)
        esito.domande.append(QStringLiteral("Il concorso %1 del %2 è già nello storico, alla riga %3:\r\n%4\r\n\r\n"
                                            "Salvare comunque?")
                                 .arg(*concorso)
                                 .arg(nuova->data.year())
                                 .arg(rigaConcorso)
                                 .arg(testoConcorso));
    return esito;
}

TNuovaEstrazione VerificaNuovaEstrazione(const QString &data,
                                         const std::array<QString, 9> &valori,
                                         int annoCorrente)
{
    TNuovaEstrazione esito;
    // The date is checked before any number, so a bad date is the only message shown, even when
    // numbers are bad too.
    if (const std::optional<QString> rifiuto = DataRifiutata(data, annoCorrente)) {
        esito.Messaggio = *rifiuto;
        return esito;
    }

    QStringList numeri;
    for (std::size_t i = 0; i < valori.size(); ++i) {
        // The last edit is the contest number, which runs past NumeroMassimo late in the year.
        const bool concorso = i + 1 == valori.size();
        // Only the last of the nine values is the contest, allowed from 1 to 999; the others must
        // lie from 1 to NumeroMassimo.
        const int massimo = concorso ? 999 : NumeroMassimo;
        const std::optional<qint32> Num = TryStrToInt(Trim(valori[i]));
        if (!Num || *Num < 1 || *Num > massimo) {
            esito.Messaggio = concorso
                ? QStringLiteral("Inserire un numero di concorso valido tra 1 e 999.")
                : QStringLiteral("Inserire un numero valido tra 1 e 90.");
            return esito;
        }
        // Numbers are stored as QString::number writes them, so "07" becomes "7" and the string
        // comparisons below treat 07 and 7 as the same number.
        numeri.append(QString::number(*Num));
    }
    // Six different numbers, and a Jolly from the other 84: anything else
    // is a typing slip, and Controllo storico would only find it later.
    for (int i = 1; i < NumeriPerGiocata; ++i)
        for (int j = 0; j < i; ++j)
            if (numeri[i] == numeri[j]) {
                esito.Messaggio = QStringLiteral("Il numero %1 compare due volte tra i sei numeri: i sei numeri "
                                                 "di un'estrazione sono tutti diversi.")
                                      .arg(numeri[i]);
                return esito;
            }
    // The value right after the six, at index NumeriPerGiocata, is the Jolly, and it must not
    // repeat any of the six.
    if (numeri.first(NumeriPerGiocata).contains(numeri[NumeriPerGiocata])) {
        esito.Messaggio = QStringLiteral("Il Jolly %1 è anche tra i sei numeri: il Jolly si estrae tra gli "
                                         "altri 84.")
                              .arg(numeri[NumeriPerGiocata]);
        return esito;
    }

    // The date as typed, then the nine numbers: ten ';'-separated fields, the shape
    // LeggiDataENumeri reads back.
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

QString EstrazioneSalvata()
{
    return QStringLiteral("Estrazione salvata con successo!");
}

QString AggiungiEstrazione(TListaRighe &lista, const QString &nomeFile, const QString &riga,
                           const std::function<void()> &primaDelCommit)
{
    FileStorico file(nomeFile);
    file.ImpostaPrimaDelCommit(primaDelCommit);
    // Builds the writer for nomeFile with the hook to run before the commit, then returns the
    // message of the cancellable path.
    return *AggiungiEstrazioneAnnullabile(lista, file, riga);
}

std::optional<QString> AggiungiEstrazioneAnnullabile(TListaRighe &lista, const FileStorico &file,
                                                     const QString &riga)
{
    // A failed Esito hands its message back as the result; false is a write called off, which has
    // nothing to report.
    const Esito<bool> scritta = file.Accoda(lista, {riga});
    if (!scritta)
        return scritta.Messaggio();
    if (!*scritta)
        return std::nullopt;
    return EstrazioneSalvata();
}
