#include "analysis/uniformita.h"

#include <algorithm>
#include <cmath>

TestUniformita CalcolaTestUniformita(const RitardiFrequenze &ritardi)
{
    TestUniformita t;
    t.estratto = ritardi.estratto;
    for (const RitardoNumero &rn : ritardi.numeri)
        t.osservazioni += rn.frequenza;
    const QString nome = ritardi.estratto == Estratto::Numeri ? QStringLiteral("dei 90 numeri")
                         : ritardi.estratto == Estratto::Jolly ? QStringLiteral("del Jolly")
                                                                : QStringLiteral("della SuperStar");
    if (t.osservazioni == 0) {
        t.frase = QStringLiteral("Nessun numero da contare nel periodo: il test non si può calcolare.");
        return t;
    }
    t.calcolabile = true;
    t.attesaPerNumero = static_cast<double>(t.osservazioni) / NumeroMassimo;
    double somma = 0;
    for (const RitardoNumero &rn : ritardi.numeri) {
        const double scarto = rn.frequenza - t.attesaPerNumero;
        somma += scarto * scarto;
    }
    t.statisticaPearson = somma / t.attesaPerNumero;
    const RegolaEstratto &regola = Regola(ritardi.estratto);
    if (regola.perEstrazione > 1)
        t.correzione = (NumeroMassimo - 1) / (NumeroMassimo * (1.0 - regola.probabilita));
    t.statistica = t.statisticaPearson * t.correzione;
    t.pValore = Probabilita::PValoreChiQuadro(t.statistica, t.gradiLiberta);
    t.compatibile = t.pValore >= LivelloTest;
    t.approssimazioneDebole = t.attesaPerNumero < 5;

    const QString p = TestoPValore(t.pValore);
    if (t.compatibile) {
        t.frase = QStringLiteral(
                      "Le frequenze %1 sono compatibili con un'estrazione casuale (%2, soglia 0,05). "
                      "Le differenze tra un numero e l'altro sono della grandezza che il solo caso produce: "
                      "nessun numero risulta davvero \"caldo\" o \"freddo\", e le frequenze passate non dicono "
                      "nulla sulle prossime estrazioni.")
                      .arg(nome, p);
    } else {
        t.frase = QStringLiteral(
                      "Le frequenze %1 non sono compatibili con un'estrazione casuale uniforme al livello del 5% (%2, soglia 0,05): "
                      "differenze così grandi si vedrebbero per caso meno di una volta su venti. "
                      "Prima di pensare a un'estrazione non equa, controllare lo storico (righe mancanti, doppie o "
                      "errate: vedi \"Controllo storico\"); e ricordare che anche con estrazioni perfettamente casuali "
                      "un test su venti dà questo esito. In ogni caso il risultato non aiuta a prevedere le prossime "
                      "estrazioni.")
                      .arg(nome, p);
    }
    if (t.approssimazioneDebole)
        t.frase += QStringLiteral(" Attenzione: con meno di 5 uscite attese per numero (qui %1) il test è "
                                  "solo indicativo; serve uno storico più lungo.")
                       .arg(NumeroDecimale(t.attesaPerNumero, 2));
    return t;
}

QString TestoPValore(double p)
{
    if (p < 0.0001)
        return QStringLiteral("p < 0,0001");
    // Three significant digits, at least three decimals.
    const int decimali = std::max(3, 2 - static_cast<int>(std::floor(std::log10(p))));
    return QStringLiteral("p = %1").arg(NumeroDecimale(p, decimali));
}

Tabella TabellaUniformita(const QList<TestUniformita> &test)
{
    Tabella t;
    t.colonne = {
        {QStringLiteral("Estratto"), 0},
        {QStringLiteral("Valori contati"), 0},
        {QStringLiteral("Attesi per numero"), 2},
        {QStringLiteral("Chi quadro di Pearson"), 4},
        {QStringLiteral("Correzione"), 6, QStringLiteral("89/84 per i sei numeri distinti di ogni estrazione, 1 per Jolly e SuperStar")},
        {QStringLiteral("Chi quadro"), 4},
        {QStringLiteral("Gradi di libertà"), 0},
        {QStringLiteral("p-value"), 6},
        {QStringLiteral("Esito al 5%"), 0},
        {QStringLiteral("Lettura"), 0},
    };
    for (const TestUniformita &u : test) {
        QList<QVariant> riga = {Regola(u.estratto).nome, u.osservazioni};
        if (u.calcolabile)
            riga << u.attesaPerNumero << u.statisticaPearson << u.correzione << u.statistica << u.gradiLiberta
                 << u.pValore
                 << (u.compatibile ? QStringLiteral("compatibile con il caso") : QStringLiteral("non compatibile"));
        else
            riga << QVariant() << QVariant() << QVariant() << QVariant() << QVariant() << QVariant() << QVariant();
        riga << u.frase;
        t.righe.append(riga);
    }
    return t;
}

QString TitoloUniformita(Estratto estratto)
{
    return estratto == Estratto::Numeri ? QStringLiteral("Numeri (sei per estrazione)") : Regola(estratto).nome;
}

QStringList EtichetteUniformita()
{
    return {QStringLiteral("Valori contati"), QStringLiteral("Attesi per numero"), QStringLiteral("χ² di Pearson"),
            QStringLiteral("Correzione"),     QStringLiteral("χ² confrontato"),    QStringLiteral("Gradi di libertà"),
            QStringLiteral("p-value"),        QStringLiteral("Esito al 5%")};
}

QStringList ValoriUniformita(const TestUniformita &t)
{
    if (!t.calcolabile)
        return QStringList(EtichetteUniformita().size(), QStringLiteral("—"));
    // "p = 0,303" shows as "0,303"; "p < 0,0001" keeps its "<", or a tiny
    // p-value would read as 0,0001 exactly.
    QString p = TestoPValore(t.pValore);
    p.remove(0, p.startsWith(u"p = ") ? 4 : 2);
    return {QString::number(t.osservazioni),
            NumeroDecimale(t.attesaPerNumero, 2),
            NumeroDecimale(t.statisticaPearson, 2),
            t.estratto == Estratto::Numeri ? QStringLiteral("× 89/84") : QStringLiteral("nessuna"),
            NumeroDecimale(t.statistica, 2),
            QString::number(t.gradiLiberta),
            p,
            t.compatibile ? QStringLiteral("compatibile con il caso") : QStringLiteral("non compatibile con il caso")};
}

QString SpiegazioneUniformita()
{
    return QStringLiteral(
        "Il test del chi quadro confronta le frequenze osservate con quelle attese se ogni numero avesse la stessa "
        "probabilità di uscire. Il p-value è la probabilità di vedere, con estrazioni davvero casuali, differenze "
        "grandi almeno quanto queste: sotto 0,05 il risultato non è compatibile con il caso al livello del 5%.");
}
