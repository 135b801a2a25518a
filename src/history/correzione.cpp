// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/correzione.h"

#include "core/conversioni.h"
#include "history/data.h"
#include "history/nuovaestrazione.h"


namespace {

QString DataTesto(const QDate &data)
{
    // Day and month always get two digits and the year four, the form the history file holds.
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// "5", "5 e 9", "5, 9 e 12".
QString ElencoRighe(const QList<TRigaTrovata> &trovate)
{
    QStringList numeri;
    for (const TRigaTrovata &t : trovate)
        numeri.append(QString::number(t.riga));
    // A single line needs no joining; with two, the join of the one number left gives "5 e 9".
    if (numeri.size() == 1)
        return numeri.first();
    const QString ultimo = numeri.takeLast();
    return numeri.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
}

} // namespace

std::optional<TEstrazione> LeggiRigaStorico(QStringView riga, int annoCorrente)
{
    // As the loader: exactly ten fields, a date, nine integers (a field that
    // does not convert whole is -1), then the bounds.
    const QList<QStringView> campi = riga.split(u';');
    // A trailing ";" makes eleven fields and a missing one makes nine, so either line is rejected,
    // as the loader's general path rejects it.
    if (campi.size() != 10)
        return std::nullopt;
    const std::optional<QDate> data = TryStrToDate(campi[0], annoCorrente);
    if (!data)
        return std::nullopt;
    // A field that does not convert whole becomes -1, so the bounds below reject it; a contest of
    // 0 is rejected too.
    const auto intero = [](QStringView campo) { return TryStrToInt(campo).value_or(-1); };
    TEstrazione e;
    e.Data = *data;
    for (int i = 0; i < NumeriPerGiocata; ++i)
        e.Numeri[size_t(i)] = intero(campi[i + 1]);
    e.Jolly = intero(campi[7]);
    e.Superstar = intero(campi[8]);
    e.Concorso = intero(campi[9]);
    bool valida = e.Jolly >= 0 && e.Superstar >= 0 && e.Concorso > 0;
    for (qint32 n : e.Numeri)
        valida = valida && n >= 0;
    if (!valida)
        return std::nullopt;
    return e;
}

Esito<QList<TRigaTrovata>> CercaEstrazioni(const TListaRighe &righe, const TRicercaEstrazione &ricerca,
                                           int annoCorrente)
{
    QList<TRigaTrovata> trovate;
    using Per = TRicercaEstrazione::Per;
    if (ricerca.per == Per::Riga) {
        if (ricerca.riga == 1)
            return Fallimento{QStringLiteral("La riga 1 è l'intestazione del file, non un'estrazione.")};
        if (ricerca.riga < 1 || ricerca.riga > righe.Conta())
            return Fallimento{QStringLiteral("Lo storico ha %1 righe: la riga %2 non c'è.")
                                  .arg(righe.Conta())
                                  .arg(ricerca.riga)};
        const QString testo = righe.Riga(ricerca.riga - 1);
        // Kept even when the loader would reject it, with no estrazione, so such a line can still
        // be deleted.
        trovate.append({ricerca.riga, testo, LeggiRigaStorico(testo, annoCorrente)});
        return trovate;
    }
    // The header is never a draw.
    for (qsizetype i = 1; i < righe.Conta(); ++i) {
        const QString testo = righe.Riga(i);
        const std::optional<TEstrazione> e = LeggiRigaStorico(testo, annoCorrente);
        if (!e)
            continue;
        // A contest search needs both the date's year and the contest number: the same contest in
        // another year does not match.
        const bool presa = ricerca.per == Per::Data
            ? e->Data == ricerca.data
            : e->Data.year() == ricerca.anno && e->Concorso == ricerca.concorso;
        // i counts from 0 at the header, so i + 1 is the line an editor shows.
        if (presa)
            trovate.append({i + 1, testo, e});
    }
    // Reached only by date or contest searches, since a line search returned above.
    if (trovate.isEmpty())
        return Fallimento{ricerca.per == Per::Data
                              ? QStringLiteral("Nessuna estrazione del %1 nello storico.").arg(DataTesto(ricerca.data))
                              : QStringLiteral("Nessuna estrazione con il concorso %1 del %2 nello storico.")
                                    .arg(ricerca.concorso)
                                    .arg(ricerca.anno)};
    return trovate;
}

Esito<TRigaTrovata> UnaSolaEstrazione(const TListaRighe &righe, const TRicercaEstrazione &ricerca,
                                      int annoCorrente)
{
    const Esito<QList<TRigaTrovata>> trovate = CercaEstrazioni(righe, ricerca, annoCorrente);
    if (!trovate)
        return Fallimento{trovate.Messaggio()};
    if (trovate->size() == 1)
        return trovate->first();
    // CercaEstrazioni fails when nothing matches, so from here on there are at least two matches.
    const QString quali = ricerca.per == TRicercaEstrazione::Per::Data
        ? QStringLiteral("del %1").arg(DataTesto(ricerca.data))
        : QStringLiteral("con il concorso %1 del %2").arg(ricerca.concorso).arg(ricerca.anno);
    return Fallimento{QStringLiteral("Nello storico ci sono %1 estrazioni %2, alle righe %3: indicare quale con "
                                     "il suo numero di riga.")
                          .arg(trovate->size())
                          .arg(quali, ElencoRighe(*trovate))};
}

TCorrezione VerificaCorrezione(const TListaRighe &righe, const TRigaTrovata &trovata, const QString &data,
                               const std::array<QString, 9> &valori, int annoCorrente)
{
    TCorrezione esito;
    const TNuovaEstrazione nuova = VerificaNuovaEstrazione(data, valori, annoCorrente);
    if (!nuova.Valida()) {
        esito.messaggio = nuova.Messaggio;
        return esito;
    }
    // The line text built from the typed values is compared with the line as the file holds it;
    // the same text means there is nothing to change, and the check stops here.
    if (nuova.NuovaEstrazione == trovata.testo) {
        esito.messaggio = QStringLiteral("La riga %1 ha già questi valori: non c'è niente da correggere.")
                              .arg(trovata.riga);
        return esito;
    }
    // Checks against the rest of the history run only on values that passed and differ; any
    // refusal ends the check with its text, and no nuovaRiga or conferma is set.
    const TConfronto confronto = ConfrontaConStorico(righe, nuova.NuovaEstrazione, annoCorrente, trovata.riga);
    if (!confronto.rifiuto.isEmpty()) {
        esito.messaggio = confronto.rifiuto;
        return esito;
    }
    esito.nuovaRiga = nuova.NuovaEstrazione;
    esito.domande = confronto.domande;
    // Lines are separated by CR LF; the old and new text are shown whole.
    esito.conferma = QStringLiteral("Confermi la correzione della riga %1?\r\nPrima: %2\r\nDopo: %3")
                         .arg(trovata.riga)
                         .arg(trovata.testo, nuova.NuovaEstrazione);
    return esito;
}

QString DomandaElimina(const TRigaTrovata &trovata)
{
    return QStringLiteral("Eliminare la riga %1 dello storico?\r\n%2").arg(trovata.riga).arg(trovata.testo);
}

TCampiRiga CampiDellaRiga(const QString &testo)
{
    TCampiRiga campi;
    const QStringList parti = testo.split(u';');
    // value() yields an empty string for a missing part, so a short line still gives a date and
    // nine values; parts past the tenth are dropped. The date is kept as written, the values
    // trimmed.
    campi.data = parti.value(0);
    for (size_t i = 0; i < campi.valori.size(); ++i)
        campi.valori[i] = parti.value(qsizetype(i) + 1).trimmed();
    return campi;
}
