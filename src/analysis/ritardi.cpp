#include "analysis/ritardi.h"

#include <array>
#include <cmath>
#include <limits>

const RegolaEstratto &Regola(Estratto estratto)
{
    static const std::array<RegolaEstratto, 3> regole = {{
        {Estratto::Numeri, QStringLiteral("Numeri"), NumeriPerGiocata, double(NumeriPerGiocata) / NumeroMassimo},
        {Estratto::Jolly, QStringLiteral("Jolly"), 1, 1.0 / NumeroMassimo},
        {Estratto::Superstar, QStringLiteral("SuperStar"), 1, 1.0 / NumeroMassimo},
    }};
    return regole[static_cast<size_t>(estratto)];
}

RitardiFrequenze CalcolaRitardiFrequenze(std::span<const TEstrazione> estrazioni, Estratto estratto)
{
    RitardiFrequenze r;
    r.estratto = estratto;
    r.estrazioni = static_cast<qsizetype>(estrazioni.size());
    const double p = Regola(estratto).probabilita;
    r.frequenzaAttesa = static_cast<double>(r.estrazioni) * p;
    r.intervalloAtteso = 1.0 / p;
    r.banda = Probabilita::Banda95(r.estrazioni, p);

    std::array<qsizetype, NumeroMassimo + 1> primo;
    std::array<qsizetype, NumeroMassimo + 1> ultimo;
    primo.fill(-1);
    ultimo.fill(-1);
    for (int n = 1; n <= NumeroMassimo; ++n)
        r.numeri[n - 1].numero = n;

    const auto conta = [&](qint32 numero, qsizetype i) {
        if (numero < 1 || numero > NumeroMassimo) {
            ++r.ignorati;
            return;
        }
        if (ultimo[numero] == i)
            return; // the same number twice in one draw counts once
        RitardoNumero &rn = r.numeri[numero - 1];
        const auto assenza = static_cast<qint32>(i - ultimo[numero] - 1);
        if (assenza >= rn.ritardoMassimo) {
            rn.ritardoMassimo = assenza;
            rn.fineMassimo = i;
        }
        if (primo[numero] < 0)
            primo[numero] = i;
        ultimo[numero] = i;
        ++rn.frequenza;
    };

    for (qsizetype i = 0; i < r.estrazioni; ++i) {
        const TEstrazione &e = estrazioni[static_cast<size_t>(i)];
        switch (estratto) {
        case Estratto::Numeri:
            for (qint32 numero : e.Numeri)
                conta(numero, i);
            break;
        case Estratto::Jolly:
            conta(e.Jolly, i);
            break;
        case Estratto::Superstar:
            conta(e.Superstar, i);
            break;
        }
    }

    for (int n = 1; n <= NumeroMassimo; ++n) {
        RitardoNumero &rn = r.numeri[n - 1];
        rn.ritardoAttuale = static_cast<qint32>(r.estrazioni - 1 - ultimo[n]);
        if (rn.ritardoAttuale >= rn.ritardoMassimo) {
            rn.ritardoMassimo = rn.ritardoAttuale;
            rn.fineMassimo = -1;
        }
        if (rn.fineMassimo >= 0) {
            const TEstrazione &fine = estrazioni[static_cast<size_t>(rn.fineMassimo)];
            rn.dataFineMassimo = fine.Data;
            rn.concorsoFineMassimo = fine.Concorso;
        }
        rn.intervalloMedio = rn.frequenza >= 2
                                 ? static_cast<double>(ultimo[n] - primo[n]) / (rn.frequenza - 1)
                                 : std::numeric_limits<double>::quiet_NaN();
    }
    return r;
}

Tabella TabellaRitardi(const RitardiFrequenze &ritardi)
{
    Tabella t;
    t.colonne = {
        {QStringLiteral("Numero"), 0, {}},
        {QStringLiteral("Frequenza"), 0, QStringLiteral("Estrazioni che contengono il numero")},
        {QStringLiteral("Attesa"), 2, QStringLiteral("Frequenza attesa con un'estrazione casuale: estrazioni × probabilità")},
        {QStringLiteral("Ritardo attuale"), 0, QStringLiteral("Estrazioni dall'ultima uscita (0 se è nell'ultima; tutte se non è mai uscito)")},
        {QStringLiteral("Ritardo massimo"), 0, QStringLiteral("Serie più lunga di estrazioni senza il numero")},
        {QStringLiteral("Fine ritardo max"), 0, QStringLiteral("Data dell'estrazione che ha chiuso il ritardo massimo"),
         QStringLiteral("in corso")},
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
        riga[ColAttesa] = ritardi.frequenzaAttesa;
        riga[ColRitardoAttuale] = rn.ritardoAttuale;
        riga[ColRitardoMassimo] = rn.ritardoMassimo;
        if (rn.fineMassimo >= 0) {
            riga[ColDataFine] = rn.dataFineMassimo;
            riga[ColConcorsoFine] = rn.concorsoFineMassimo;
        }
        riga[ColIntervalloMedio] = rn.intervalloMedio;
        riga[ColFuoriBanda] = !ritardi.FuoriBanda(rn) ? QString()
                              : rn.frequenza < ritardi.banda.minimo ? QStringLiteral("sotto")
                                                                    : QStringLiteral("sopra");
        t.righe.append(riga);
    }
    return t;
}

QString RiepilogoRitardi(const RitardiFrequenze &r)
{
    return QStringLiteral("%1 estrazioni. Probabilità di ogni numero per estrazione: %2. Frequenza attesa %3, "
                          "intervallo medio atteso %4 estrazioni. Banda del 95%: da %5 a %6 uscite "
                          "(le righe colorate ne sono fuori: con estrazioni casuali capita a circa %7 numeri su 90).")
        .arg(r.estrazioni)
        .arg(r.estratto == Estratto::Numeri ? QStringLiteral("6/90 = 1/15") : QStringLiteral("1/90"))
        .arg(NumeroDecimale(r.frequenzaAttesa, 2), NumeroDecimale(r.intervalloAtteso, 0))
        .arg(r.banda.minimo)
        .arg(r.banda.massimo)
        .arg(NumeroDecimale(90 * (1 - r.banda.copertura), 1));
}

QString TestoIgnorati(qint64 ignorati)
{
    if (ignorati == 1)
        return QStringLiteral("1 valore fuori da 1..90 non è stato contato (vedi \"Controllo storico\").");
    if (ignorati > 1)
        return QStringLiteral("%1 valori fuori da 1..90 non sono stati contati (vedi \"Controllo storico\").")
            .arg(ignorati);
    return {};
}
