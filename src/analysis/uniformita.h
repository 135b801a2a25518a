// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/ritardi.h"
#include "core/tabella.h"

#include <QString>

// Chi-square goodness of fit of the 90 frequencies against a fair draw.
struct TestUniformita
{
    Estratto estratto = Estratto::Numeri;
    bool calcolabile = false;     // false with nothing counted
    qint64 osservazioni = 0;      // numbers counted
    double attesaPerNumero = 0;   // osservazioni / 90
    double statisticaPearson = 0; // sum of (O − E)² / E
    // The six numbers of a draw are distinct, so their counts vary less than
    // independent picks would: Pearson's sum then averages 90·(1 − 1/15) = 84
    // instead of 89. Scaling it by 89/84 gives the chi-square it is compared
    // with. The Jolly and the SuperStar are one pick per draw: factor 1.
    double correzione = 1;
    double statistica = 0;        // statisticaPearson × correzione
    int gradiLiberta = NumeroMassimo - 1;
    double pValore = 1;
    bool compatibile = true;      // p ≥ 0.05
    bool approssimazioneDebole = false; // expected counts under 5
    QString frase;                // the reading, in plain Italian
};

constexpr double LivelloTest = 0.05;

TestUniformita CalcolaTestUniformita(const RitardiFrequenze &ritardi);

// The title of a test's box, the names of its values and the values as the
// window shows them ("—" for each when it cannot be computed).
QString TitoloUniformita(Estratto estratto);
QStringList EtichetteUniformita();
QStringList ValoriUniformita(const TestUniformita &test);
// What the test means, above the three boxes.
QString SpiegazioneUniformita();

// One row per test, for the export.
Tabella TabellaUniformita(const QList<TestUniformita> &test);

// The reading of a test's p-value, for "dei 90 numeri", "del Jolly" ...:
// what the data show at that p-value, and no more.
QString FraseUniformita(const QString &nome, double pValore);

// A p-value as the sentences write it.
QString TestoPValore(double p);
