// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tabella.h"
#include "history/estrazione.h"

#include <QDate>
#include <QList>

#include <span>

// Every draw of a run that holds one number, among the six, as Jolly or as
// SuperStar.
struct ComparsaNumero
{
    qsizetype indice = 0;    // in the run of draws
    QDate data;
    qint32 concorso = 0;
    int posizione = 0;       // 1..6 among the six numbers in file order, 0 if not there
    bool jolly = false;
    bool superstar = false;
    // Draws since its previous appearance among the six numbers (1 for two
    // draws in a row); 0 for the first one or when it is not among the six.
    qint32 intervallo = 0;
};

struct StoriaNumero
{
    int numero = 0;
    qsizetype estrazioni = 0;
    QList<ComparsaNumero> comparse;
    qint32 frequenza = 0;        // draws with it among the six
    qint32 volteJolly = 0;
    qint32 volteSuperstar = 0;
    qsizetype prima = -1;        // indices of its first and last draw among the six; -1 if none
    qsizetype ultima = -1;
    QDate dataPrima;
    QDate dataUltima;
    qint32 ritardoAttuale = 0;
    qint32 intervalloMassimo = 0;  // longest distance between two appearances
    // Longest run of draws without it among the six, the one before its
    // first appearance and the current one included: as "Ritardi e frequenze".
    qint32 ritardoMassimo = 0;
    double intervalloMedio = 0;  // NaN under two appearances
};

// numero must be 1..90.
StoriaNumero CalcolaStoriaNumero(std::span<const TEstrazione> estrazioni, int numero);

Tabella TabellaStoriaNumero(const StoriaNumero &storia);

// The sentence above the table: how often, first and last, delays.
QString RiepilogoStoriaNumero(const StoriaNumero &storia);

// "Storia del 4", the name of the window once a number is chosen.
QString TitoloStoriaNumero(int numero);
