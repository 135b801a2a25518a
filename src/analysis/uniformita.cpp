// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/uniformita.h"

#include <algorithm>
#include <cmath>

// Sums all counted frequencies and compares each number's count with the even share osservazioni /
// NumeroMassimo. The squared gaps become Pearson's sum, which is scaled by correzione and turned
// into a p-value; the sentence in frase is built last.
TestUniformita CalcolaTestUniformita(const RitardiFrequenze &ritardi)
{
    TestUniformita t;
    t.estratto = ritardi.estratto;
    for (const RitardoNumero &rn : ritardi.numeri)
        t.osservazioni += rn.frequenza;
    const QString nome = ritardi.estratto == Estratto::Numeri ? QStringLiteral("dei 90 numeri")
                         : ritardi.estratto == Estratto::Jolly ? QStringLiteral("del Jolly")
                                                                : QStringLiteral("della SuperStar");
    // With nothing counted, the expected count would be zero and the division below would fail.
    // The test therefore keeps calcolabile false, statistic 0 and p-value 1, and only the sentence
    // says why.
    if (t.osservazioni == 0) {
        t.frase = QStringLiteral("Nessun numero da contare nel periodo: il test non si può calcolare.");
        return t;
    }
    t.calcolabile = true;
    // For example, 3600 counted numbers over 90 give 40 expected per number.
    t.attesaPerNumero = static_cast<double>(t.osservazioni) / NumeroMassimo;
    double somma = 0;
    for (const RitardoNumero &rn : ritardi.numeri) {
        // A number seen 50 times against 40 expected adds 100 to somma, which is 2.5 once divided
        // by the expected count.
        const double scarto = rn.frequenza - t.attesaPerNumero;
        somma += scarto * scarto;
    }
    t.statisticaPearson = somma / t.attesaPerNumero;
    const RegolaEstratto &regola = Regola(ritardi.estratto);
    // Only an estratto with several values per draw gets a factor; the others keep the default 1.
    // With NumeroMassimo 90 and probabilita 1/15 this is 89 / (90 × 14/15) = 89/84, the factor the
    // export column names.
    if (regola.perEstrazione > 1)
        t.correzione = (NumeroMassimo - 1) / (NumeroMassimo * (1.0 - regola.probabilita));
    t.statistica = t.statisticaPearson * t.correzione;
    // gradiLiberta is not set here, so it keeps its default of NumeroMassimo − 1.
    t.pValore = Probabilita::PValoreChiQuadro(t.statistica, t.gradiLiberta);
    t.compatibile = t.pValore >= LivelloTest;
    // With 300 Jolly draws the expectation is 300 / 90 ≈ 3.33, under 5, so the p-value from the
    // chi-square curve is only a rough guide.
    t.approssimazioneDebole = t.attesaPerNumero < 5;

    t.frase = FraseUniformita(nome, t.pValore);
    // Only when some draws of the period lack the value does the sentence add how many draws were
    // counted out of the period's. It names the Jolly for Jolly and the SuperStar for every other
    // estratto.
    if (ritardi.senzaValore > 0)
        t.frase += QStringLiteral(" Contate le %1 estrazioni su %2 che registrano %3.")
                       .arg(NumeroIntero(ritardi.estrazioni))
                       .arg(NumeroIntero(ritardi.estrazioniPeriodo))
                       .arg(ritardi.estratto == Estratto::Jolly ? QStringLiteral("il Jolly")
                                                                : QStringLiteral("la SuperStar"));
    if (t.approssimazioneDebole)
        t.frase += QStringLiteral(" Attenzione: con meno di 5 uscite attese per numero (qui %1) il test è "
                                  "solo indicativo; serve uno storico più lungo.")
                       .arg(NumeroDecimale(t.attesaPerNumero, 2));
    return t;
}

// There are three bands: at or above LivelloTest no difference is found; from 0.001 to just under
// 0.05 the result is a weak signal pointing to the history check; below 0.001 the cause is bad
// data or a non-uniform draw.
QString FraseUniformita(const QString &nome, double pValore)
{
    const QString p = TestoPValore(pValore);
    if (pValore >= LivelloTest)
        return QStringLiteral(
                   "Le frequenze %1 si discostano da quelle attese quanto capita spesso per puro caso (%2, soglia "
                   "0,05): il test non trova differenze dall'estrazione uniforme. Non dimostra però che non ce ne "
                   "siano: differenze piccole passerebbero inosservate.")
            .arg(nome, p);
    if (pValore >= 0.001)
        return QStringLiteral(
                   "Le frequenze %1 si discostano da quelle attese più di quanto il caso faccia di solito (%2, "
                   "soglia 0,05): al livello del 5% non sono compatibili con un'estrazione uniforme. È un segnale "
                   "debole: anche con estrazioni perfettamente casuali circa un test su venti finisce sotto 0,05. "
                   "Prima di trarne conclusioni controllare lo storico (righe mancanti, doppie o errate: vedi "
                   "\"Controllo storico\").")
            .arg(nome, p);
    return QStringLiteral(
               "Le frequenze %1 si discostano da quelle attese molto più di quanto faccia il caso (%2): con "
               "estrazioni uniformi uno scarto così grande capiterebbe meno di una volta su mille. Indica un "
               "problema nei dati (righe mancanti, doppie o errate: vedi \"Controllo storico\") o "
               "un'estrazione non uniforme; il test non dice quale delle due.")
        .arg(nome, p);
}

QString TestoPValore(double p)
{
    // The fixed text also keeps a p-value of exactly 0 away from log10 below.
    if (p < 0.0001)
        return QStringLiteral("p < 0,0001");
    // Three significant digits, at least three decimals.
    const int decimali = std::max(3, 2 - static_cast<int>(std::floor(std::log10(p))));
    // For p = 0.303, floor(log10) is −1, giving 3 decimals. For p = 0.00234 it is −3, giving 5
    // decimals, which keep three significant digits. For p = 1 it gives 2, which is raised to 3.
    return QStringLiteral("p = %1").arg(NumeroDecimale(p, decimali));
}

// Each row has the ten cells of the columns above: the name and count, the seven computed cells
// (empty QVariants when not calculable), then the sentence.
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
    // One dash per label, so the number of values always matches EtichetteUniformita.
    if (!t.calcolabile)
        return QStringList(EtichetteUniformita().size(), QStringLiteral("—"));
    // "p = 0,303" shows as "0,303"; "p < 0,0001" keeps its "<", or a tiny
    // p-value would read as 0,0001 exactly.
    QString p = TestoPValore(t.pValore);
    p.remove(0, p.startsWith(u"p = ") ? 4 : 2);
    // Values follow the order of EtichetteUniformita. The correction entry is written from the
    // estratto, not from t.correzione.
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
