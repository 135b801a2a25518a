// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The benchmarks' histories, from fixed seeds. Each benchmark keeps the
// history its recorded figures were measured on, so the shapes stay apart.
#include "history/estrazione.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>

struct FormaStoria
{
    enum class Numeri {
        // Six distinct numbers, a Jolly and a SuperStar from the other 84.
        Distinti,
        // Six distinct numbers, a Jolly from the other 84, a SuperStar from 1..90.
        SuperStarLibera,
        // Each of the eight from 1..90 on its own, repeats allowed.
        Indipendenti,
    };
    enum class Calendario {
        // One draw a day from the first, contests 1..150 in turn.
        Giornaliero,
        // Tuesday, Thursday and Saturday from the first, contests numbered
        // from 1 within each year.
        TreASettimana,
    };
    Numeri numeri = Numeri::Distinti;
    Calendario calendario = Calendario::Giornaliero;
    QDate primo;
    quint32 seme = 20250315;
};

// Three draws a week from 1900 on, each number on its own: the history of
// the window benchmarks.
inline FormaStoria FormaFinestre()
{
    return {FormaStoria::Numeri::Indipendenti, FormaStoria::Calendario::TreASettimana, QDate(1900, 1, 2), 2015};
}

// The draws of a history one after the other, as many as asked.
class GeneratoreStoria
{
public:
    explicit GeneratoreStoria(const FormaStoria &forma)
        : m_forma(forma), m_generatore(forma.seme), m_caso(forma.seme), m_data(forma.primo)
    {
        std::iota(m_urna.begin(), m_urna.end(), 1);
    }

    TEstrazione Prossima()
    {
        TEstrazione e;
        switch (m_forma.numeri) {
        case FormaStoria::Numeri::Distinti:
            Mescola(8);
            std::copy_n(m_urna.begin(), 6, e.Numeri.begin());
            e.Jolly = m_urna[6];
            e.Superstar = m_urna[7];
            break;
        case FormaStoria::Numeri::SuperStarLibera:
            Mescola(7);
            std::copy_n(m_urna.begin(), 6, e.Numeri.begin());
            e.Jolly = m_urna[6];
            e.Superstar = std::uniform_int_distribution<int>(1, 90)(m_generatore);
            break;
        case FormaStoria::Numeri::Indipendenti:
            for (qint32 &n : e.Numeri)
                n = qint32(m_caso.bounded(1, 91));
            e.Jolly = qint32(m_caso.bounded(1, 91));
            e.Superstar = qint32(m_caso.bounded(1, 91));
            break;
        }
        if (m_forma.calendario == FormaStoria::Calendario::Giornaliero) {
            e.Data = m_forma.primo.addDays(m_indice);
            e.Concorso = qint32(m_indice % 150 + 1);
        } else {
            if (m_indice > 0)
                m_data = m_data.addDays(m_data.dayOfWeek() == 6 ? 3 : 2);
            m_concorso = m_indice > 0 && m_data.year() == m_annoPrecedente ? m_concorso + 1 : 1;
            m_annoPrecedente = m_data.year();
            e.Data = m_data;
            e.Concorso = m_concorso;
        }
        ++m_indice;
        return e;
    }

private:
    // The first k places of the urn drawn without repeats.
    void Mescola(int k)
    {
        for (int j = 0; j < k; ++j) {
            std::uniform_int_distribution<int> scelta(j, 89);
            std::swap(m_urna[size_t(j)], m_urna[size_t(scelta(m_generatore))]);
        }
    }

    FormaStoria m_forma;
    std::mt19937 m_generatore;
    QRandomGenerator m_caso;
    std::array<qint32, 90> m_urna{};
    QDate m_data;
    qint64 m_indice = 0;
    qint32 m_concorso = 0;
    int m_annoPrecedente = 0;
};

inline TEstrazioni StoriaCasuale(int estrazioni, const FormaStoria &forma)
{
    GeneratoreStoria generatore(forma);
    TEstrazioni storia;
    storia.reserve(estrazioni);
    for (int i = 0; i < estrazioni; ++i)
        storia.append(generatore.Prossima());
    return storia;
}

// One draw a day from `inizio`, numbers without repeats.
inline TEstrazioni StoriaCasuale(int estrazioni, QDate inizio, quint32 seme = 20250315)
{
    return StoriaCasuale(estrazioni, {FormaStoria::Numeri::Distinti, FormaStoria::Calendario::Giornaliero, inizio, seme});
}

// A draw as the history file's line, with its line end.
inline void AggiungiRiga(QByteArray &testo, const TEstrazione &e)
{
    testo += e.Data.toString(u"dd/MM/yyyy").toLatin1();
    for (const qint32 n : e.Numeri)
        testo += ';' + QByteArray::number(n);
    testo += ';' + QByteArray::number(e.Jolly) + ';' + QByteArray::number(e.Superstar) + ';'
             + QByteArray::number(e.Concorso) + "\r\n";
}

// The history file's bytes: the header, then a line per draw.
inline QByteArray TestoStorico(const TEstrazioni &storia)
{
    QByteArray testo = "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\r\n";
    testo.reserve(testo.size() + storia.size() * 40);
    for (const TEstrazione &e : storia)
        AggiungiRiga(testo, e);
    return testo;
}

// The same made draw by draw, with no list of the draws.
inline QByteArray TestoStorico(int estrazioni, const FormaStoria &forma)
{
    GeneratoreStoria generatore(forma);
    QByteArray testo = "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\r\n";
    testo.reserve(testo.size() + qsizetype(estrazioni) * 40);
    for (int i = 0; i < estrazioni; ++i)
        AggiungiRiga(testo, generatore.Prossima());
    return testo;
}

inline void ScriviFile(const QString &percorso, const QByteArray &testo)
{
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(testo) != testo.size())
        qFatal("cannot write %s", qPrintable(percorso));
}

// The window benchmarks' history file.
inline void ScriviStorico(const QString &percorso, int estrazioni)
{
    ScriviFile(percorso, TestoStorico(estrazioni, FormaFinestre()));
}
