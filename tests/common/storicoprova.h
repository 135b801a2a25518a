// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/estrazione.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>

// The history file's header line, as the program writes it.
inline const QByteArray RigaIntestazione = "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\r\n";

// One draw of March 2025.
inline TEstrazione Estrazione(const std::array<qint32, 6> &numeri, qint32 jolly = 20, qint32 superstar = 7,
                              qint32 concorso = 32, int giorno = 15)
{
    TEstrazione e;
    e.Data = QDate(2025, 3, giorno);
    e.Numeri = numeri;
    e.Jolly = jolly;
    e.Superstar = superstar;
    e.Concorso = concorso;
    return e;
}

// A draw moved to another date and contest number.
inline TEstrazione Datata(TEstrazione e, QDate data, qint32 concorso)
{
    e.Data = data;
    e.Concorso = concorso;
    return e;
}

// A draw as the history file's line: "15/03/2025;5;12;33;41;67;88;20;7;32\r\n".
inline QByteArray RigaStorico(const TEstrazione &e)
{
    QByteArray riga = e.Data.toString(u"dd/MM/yyyy").toLatin1();
    for (const qint32 numero : e.Numeri)
        riga += ';' + QByteArray::number(numero);
    return riga + ';' + QByteArray::number(e.Jolly) + ';' + QByteArray::number(e.Superstar) + ';'
           + QByteArray::number(e.Concorso) + "\r\n";
}

// A history file: the header, then a line per draw in the order given.
inline QByteArray ByteStorico(const TEstrazioni &estrazioni)
{
    QByteArray file = RigaIntestazione;
    file.reserve(file.size() + estrazioni.size() * 40);
    for (const TEstrazione &e : estrazioni)
        file += RigaStorico(e);
    return file;
}

// Six draws of March 2025, the exact figures of the analysis tests:
//   index 0, 01/03: 1 2 3 4 5 6, Jolly 7, SuperStar 8
//   index 1, 03/03: 1 10 11 12 13 14, Jolly 20, SuperStar 8
//   index 2, 04/03: 15 2 3 16 17 18, Jolly 20, SuperStar 9
//   index 3, 07/03: 3 19 1 21 22 23, Jolly 24, SuperStar 8
//   index 4, 09/03: 4 25 26 27 28 29, Jolly 7, SuperStar 10
//   index 5, 11/03: 1 30 31 32 33 34, Jolly 35, SuperStar 11
inline TEstrazioni Marzo()
{
    return {
        Estrazione({1, 2, 3, 4, 5, 6}, 7, 8, 1, 1),
        Estrazione({1, 10, 11, 12, 13, 14}, 20, 8, 2, 3),
        Estrazione({15, 2, 3, 16, 17, 18}, 20, 9, 3, 4),
        Estrazione({3, 19, 1, 21, 22, 23}, 24, 8, 4, 7),
        Estrazione({4, 25, 26, 27, 28, 29}, 7, 10, 5, 9),
        Estrazione({1, 30, 31, 32, 33, 34}, 35, 11, 6, 11),
    };
}

// A history file of 40 draws in January 2025, their numbers spread over 1..90.
inline QByteArray StoricoDiQuaranta()
{
    QByteArray storico = RigaIntestazione;
    for (int i = 0; i < 40; ++i)
        storico += QStringLiteral("%1/01/2025;%2;%3;%4;%5;%6;%7;1;2;%8\r\n")
                       .arg(i % 28 + 1)
                       .arg(i % 90 + 1)
                       .arg((i + 10) % 90 + 1)
                       .arg((i + 20) % 90 + 1)
                       .arg((i + 30) % 90 + 1)
                       .arg((i + 40) % 90 + 1)
                       .arg((i + 50) % 90 + 1)
                       .arg(i + 1)
                       .toLatin1();
    return storico;
}
