// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ritardi.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

// Returns a reference to a function-local static table, built once and indexed by the enum's
// underlying value, so the entries must stay in the order of Estratto (Numeri, Jolly, Superstar).
// Numeri has a probability of NumeriPerGiocata/NumeroMassimo. Jolly and SuperStar each have
// 1/NumeroMassimo.
const RegolaEstratto &Regola(Estratto estratto)
{
    static const std::array<RegolaEstratto, 3> regole = {{
        {Estratto::Numeri, QStringLiteral("Numeri"), NumeriPerGiocata, double(NumeriPerGiocata) / NumeroMassimo},
        {Estratto::Jolly, QStringLiteral("Jolly"), 1, 1.0 / NumeroMassimo},
        {Estratto::Superstar, QStringLiteral("SuperStar"), 1, 1.0 / NumeroMassimo},
    }};
    return regole[static_cast<size_t>(estratto)];
}

// Works in positions along a run rather than along tutte. For Numeri the run is every draw. For
// Jolly and SuperStar it is only the draws with a non-zero value. Each number's ContatoreRitardo
// is fed the positions where the number appears, in increasing order, and is then closed at the
// run's length. Its figures are copied into r.numeri.
RitardiFrequenze CalcolaRitardiFrequenze(std::span<const TEstrazione> tutte, Estratto estratto)
{
    RitardiFrequenze r;
    r.estratto = estratto;
    // A Jolly or SuperStar of 0 is one the archive does not record (none
    // existed before the game had it): those draws are left out of its run.
    const auto valore = [estratto](const TEstrazione &e) {
        return estratto == Estratto::Jolly ? e.Jolly : e.Superstar;
    };
    // Stays empty for Numeri, where position and index coincide.
    std::vector<qsizetype> indici; // into tutte, of the draws counted
    if (estratto != Estratto::Numeri) {
        indici.reserve(tutte.size());
        for (size_t i = 0; i < tutte.size(); ++i)
            if (valore(tutte[i]) != 0)
                indici.push_back(static_cast<qsizetype>(i));
        // Example: 100 draws of which 30 have Jolly 0 gives 70 indices, senzaValore 30, estrazioni
        // 70 and estrazioniPeriodo 100.
        r.senzaValore = static_cast<qsizetype>(tutte.size() - indici.size());
        r.estrazioni = static_cast<qsizetype>(indici.size());
    } else {
        r.estrazioni = static_cast<qsizetype>(tutte.size());
    }
    r.estrazioniPeriodo = static_cast<qsizetype>(tutte.size());
    // Maps a run position back to its draw. Every position the counters hold, fineMassimo
    // included, must go through this lambda before reading tutte.
    const auto estrazione = [&](qsizetype i) -> const TEstrazione & {
        return tutte[static_cast<size_t>(estratto == Estratto::Numeri ? i : indici[static_cast<size_t>(i)])];
    };
    // Example for Numeri over 1,500 draws: frequenzaAttesa is 1500 × 1/15 = 100 and
    // intervalloAtteso is 15.
    const double p = Regola(estratto).probabilita;
    r.frequenzaAttesa = static_cast<double>(r.estrazioni) * p;
    r.intervalloAtteso = 1.0 / p;
    r.banda = Probabilita::Banda95(r.estrazioni, p);

    // One slot more than NumeroMassimo so each counter is indexed by the number itself; slot 0 is
    // never used.
    std::array<ContatoreRitardo, NumeroMassimo + 1> contatori{};
    for (int n = 1; n <= NumeroMassimo; ++n)
        r.numeri[n - 1].numero = n;

    // A value outside 1..NumeroMassimo goes to r.ignorati and not to any counter. A Jolly or
    // SuperStar of 0 never reaches this point because it was filtered above.
    const auto conta = [&](qint32 numero, qsizetype i) {
        if (numero < 1 || numero > NumeroMassimo) {
            ++r.ignorati;
            return;
        }
        // Uscita ignores a position equal to its last one, so a number repeated within one draw
        // counts once.
        contatori[numero].Uscita(i);
    };

    // Positions must be fed in increasing order, because ContatoreRitardo measures each absence as
    // the distance from the previous one.
    for (qsizetype i = 0; i < r.estrazioni; ++i) {
        const TEstrazione &e = estrazione(i);
        switch (estratto) {
        case Estratto::Numeri:
            for (qint32 numero : e.Numeri)
                conta(numero, i);
            break;
        case Estratto::Jolly:
        case Estratto::Superstar:
            conta(valore(e), i);
            break;
        }
    }

    for (int n = 1; n <= NumeroMassimo; ++n) {
        ContatoreRitardo &c = contatori[n];
        // Must follow every Uscita. A number never seen keeps ultimo at -1, so its current delay
        // is the whole run. Example: 10 draws, last seen at position 7, gives 10 − 1 − 7 = 2.
        c.Chiudi(r.estrazioni);
        RitardoNumero &rn = r.numeri[n - 1];
        rn.frequenza = c.frequenza;
        rn.ritardoAttuale = c.ritardoAttuale;
        rn.ritardoMassimo = c.ritardoMassimo;
        rn.fineMassimo = c.fineMassimo;
        // Under 0 when the longest run is the current one; the date then stays invalid and the
        // concorso 0.
        if (rn.fineMassimo >= 0) {
            const TEstrazione &fine = estrazione(rn.fineMassimo);
            rn.dataFineMassimo = fine.Data;
            rn.concorsoFineMassimo = fine.Concorso;
        }
        // The gaps between consecutive appearances telescope to ultimo − primo. Example: first at
        // 3, last at 33 and frequency 4 gives 30 / 3 = 10.
        rn.intervalloMedio = rn.frequenza >= 2
                                 ? static_cast<double>(c.ultimo - c.primo) / (rn.frequenza - 1)
                                 : std::numeric_limits<double>::quiet_NaN();
    }
    return r;
}

// Builds one row per number, 1 to NumeroMassimo, in the order of r.numeri. Cells are placed by the
// ColonnaRitardi values, so the column list above must keep the same order as that enum.
Tabella TabellaRitardi(const RitardiFrequenze &ritardi)
{
    Tabella t;
    t.colonne = {
        {QStringLiteral("Numero"), 0, {}},
        {QStringLiteral("Frequenza"), 0, QStringLiteral("Estrazioni che contengono il numero")},
        {QStringLiteral("Attesa"), 2, QStringLiteral("Frequenza attesa con un'estrazione casuale: estrazioni × probabilità")},
        {QStringLiteral("Ritardo attuale"), 0, QStringLiteral("Estrazioni dall'ultima uscita (0 se è nell'ultima; tutte se non è mai uscito)")},
        {QStringLiteral("Ritardo massimo"), 0, TestoRitardoMassimo()},
        {QStringLiteral("Fine ritardo max"), 0, QStringLiteral("Data dell'estrazione che ha chiuso il ritardo massimo"),
         QStringLiteral("in corso"), Colonna::Forma::Semplice, QStringLiteral("Ritardo max")},
        {QStringLiteral("Concorso fine"), 0, QStringLiteral("Concorso di quell'estrazione"), {}},
        {QStringLiteral("Intervallo medio"), 2, QStringLiteral("Distanza media in estrazioni tra due uscite consecutive"),
         QStringLiteral("—")},
        {QStringLiteral("Fuori banda"), 0, QStringLiteral("Frequenza fuori dalla banda del 95% di un'estrazione casuale")},
    };
    t.righe.reserve(NumeroMassimo);
    for (const RitardoNumero &rn : ritardi.numeri) {
        QList<QVariant> riga(ColonneRitardi);
        riga[ColNumero] = rn.numero;
        riga[ColFrequenza] = rn.frequenza;
        // Every row carries the same expected value, so each line stays complete on its own when
        // exported.
        riga[ColAttesa] = ritardi.frequenzaAttesa;
        riga[ColRitardoAttuale] = rn.ritardoAttuale;
        riga[ColRitardoMassimo] = rn.ritardoMassimo;
        // When the longest run is still in progress, the date and concorso cells stay invalid and
        // show the column's empty text.
        if (rn.fineMassimo >= 0) {
            riga[ColDataFine] = rn.dataFineMassimo;
            riga[ColConcorsoFine] = rn.concorsoFineMassimo;
        }
        riga[ColIntervalloMedio] = rn.intervalloMedio;
        // FuoriBanda is true only below banda.minimo or above banda.massimo, so any frequency that
        // is not below must be above.
        riga[ColFuoriBanda] = !ritardi.FuoriBanda(rn) ? QString()
                              : rn.frequenza < ritardi.banda.minimo ? QStringLiteral("sotto")
                                                                    : QStringLiteral("sopra");
        t.righe.append(riga);
    }
    return t;
}

QString TestoRitardoMassimo()
{
    return QStringLiteral("Serie più lunga di estrazioni consecutive senza il numero, comprese quella prima della "
                          "sua prima uscita e quella in corso");
}

// Each .arg fills the lowest-numbered placeholder still left. A placeholder that repeats, such as
// %2 in the first sentence, receives the same value everywhere it appears.
QString RiepilogoRitardi(const RitardiFrequenze &r, bool righeColorate)
{
    QString testo;
    // senzaValore is set only for Jolly and SuperStar, so this branch needs to name just those
    // two.
    if (r.senzaValore > 0)
        testo = QStringLiteral("%1 in %2 estrazioni su %3 (nelle altre manca: valore 0 nello storico); "
                               "frequenze e ritardi contano solo quelle %2. ")
                    .arg(r.estratto == Estratto::Jolly ? QStringLiteral("Jolly registrato")
                                                       : QStringLiteral("SuperStar registrata"))
                    .arg(NumeroIntero(r.estrazioni))
                    .arg(NumeroIntero(r.estrazioniPeriodo));
    else
        testo = QStringLiteral("%1 estrazioni. ").arg(NumeroIntero(r.estrazioni));
    // %7 is 90 × (1 − banda.copertura). Example: a copertura of 0.95 gives 4.5 numbers expected
    // outside the band.
    return testo + QStringLiteral("Probabilità di ogni numero per estrazione: %1. Frequenza attesa %2, "
                                  "intervallo medio atteso %3 estrazioni. Banda del 95%: da %4 a %5 uscite "
                                  "(%6: con estrazioni casuali capita a circa %7 numeri su 90). "
                                  "Ritardo massimo: la serie più lunga di estrazioni consecutive senza il numero, "
                                  "comprese quella prima della sua prima uscita e quella in corso.")
        .arg(r.estratto == Estratto::Numeri ? QStringLiteral("6/90 = 1/15") : QStringLiteral("1/90"))
        .arg(NumeroDecimale(r.frequenzaAttesa, 2), NumeroDecimale(r.intervalloAtteso, 0))
        .arg(NumeroIntero(r.banda.minimo), NumeroIntero(r.banda.massimo))
        .arg(righeColorate ? QStringLiteral("le righe colorate ne sono fuori")
                           : QStringLiteral("i numeri fuori banda sono indicati nella colonna \"Fuori banda\""))
        .arg(NumeroDecimale(90 * (1 - r.banda.copertura), 1));
}

// Returns empty text for zero or a negative count, and singular wording for exactly one.
QString TestoIgnorati(qint64 ignorati)
{
    if (ignorati == 1)
        return QStringLiteral("1 valore fuori da 1..90 non è stato contato (vedi \"Controllo storico\").");
    if (ignorati > 1)
        return QStringLiteral("%1 valori fuori da 1..90 non sono stati contati (vedi \"Controllo storico\").")
            .arg(NumeroIntero(ignorati));
    return {};
}
