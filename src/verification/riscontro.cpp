// SPDX-License-Identifier: GPL-3.0-or-later
#include "verification/riscontro.h"

#include "analysis/periodo.h"

#include <algorithm>

Riscontro Controlla(const TGiocata &giocata, const TEstrazione &estrazione)
{
    Riscontro r;
    qint32 mancato = 0;
    for (const qint32 n : giocata.Numeri) {
        if (std::find(estrazione.Numeri.begin(), estrazione.Numeri.end(), n) != estrazione.Numeri.end())
            r.Indovinati.append(n);
        else
            mancato = n;
    }
    switch (r.Indovinati.size()) {
    case 6:
        r.Categoria = Categoria::Punti6;
        break;
    case 5:
        // The Jolly only lifts a five: it is the sixth number of the play.
        r.Jolly = mancato == estrazione.Jolly;
        r.Categoria = r.Jolly ? Categoria::Punti5Piu1 : Categoria::Punti5;
        break;
    case 4:
        r.Categoria = Categoria::Punti4;
        break;
    case 3:
        r.Categoria = Categoria::Punti3;
        break;
    case 2:
        r.Categoria = Categoria::Punti2;
        break;
    default:
        break;
    }
    r.Superstar = giocata.Superstar && *giocata.Superstar == estrazione.Superstar;
    return r;
}

qint64 Conteggio::Vincite() const
{
    qint64 totale = 0;
    for (const Categoria c : CategoriePunti)
        totale += PerCategoria[std::size_t(c)];
    return totale;
}

void Conteggio::Aggiungi(const Riscontro &riscontro)
{
    ++PerCategoria[std::size_t(riscontro.Categoria)];
    if (riscontro.Superstar)
        ++Superstar;
    ++Controlli;
}

RiscontroPeriodo ControllaPeriodo(const QList<TGiocata> &giocate, std::span<const TEstrazione> estrazioni)
{
    RiscontroPeriodo periodo;
    periodo.PerGiocata.resize(giocate.size());
    periodo.Righe.reserve(qsizetype(estrazioni.size()) * giocate.size());
    for (qsizetype e = 0; e < qsizetype(estrazioni.size()); ++e) {
        for (qsizetype g = 0; g < giocate.size(); ++g) {
            Riscontro r = Controlla(giocate.at(g), estrazioni[size_t(e)]);
            periodo.PerGiocata[g].Aggiungi(r);
            periodo.Totale.Aggiungi(r);
            periodo.Righe.append({g, e, std::move(r)});
        }
    }
    return periodo;
}

std::optional<qsizetype> IndicePerData(const TEstrazioni &estrazioni, QDate data)
{
    for (qsizetype i = estrazioni.size() - 1; i >= 0; --i)
        if (estrazioni.at(i).Data == data)
            return i;
    return std::nullopt;
}

std::optional<qsizetype> IndicePerConcorso(const TEstrazioni &estrazioni, int anno, qint32 concorso)
{
    for (qsizetype i = estrazioni.size() - 1; i >= 0; --i) {
        const TEstrazione &e = estrazioni.at(i);
        if (e.Concorso == concorso && e.Data.year() == anno)
            return i;
    }
    return std::nullopt;
}

qsizetype IndiceUltimaEstrazione(const TEstrazioni &estrazioni)
{
    qsizetype ultima = -1;
    for (qsizetype i = 0; i < estrazioni.size(); ++i)
        if (ultima < 0 || estrazioni.at(i).Data >= estrazioni.at(ultima).Data)
            ultima = i;
    return ultima;
}

QDate PrimaData(const TEstrazioni &estrazioni)
{
    QDate prima;
    for (const TEstrazione &e : estrazioni)
        if (!prima.isValid() || e.Data < prima)
            prima = e.Data;
    return prima;
}

namespace {

// "1 riga scartata", "3 righe scartate".
QString Quante(qsizetype n, const char *una, const char *tante)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? una : tante));
}

} // namespace

EsitoVerifica VerificaGiocate(const GiocateLette &lette, const TEstrazioni &estrazioni,
                              const SceltaEstrazioni &scelta, const QString &rimandoScartate)
{
    EsitoVerifica esito;
    QString contro;
    const bool periodo = scelta.tipo == SceltaEstrazioni::Tipo::Periodo;
    if (periodo) {
        esito.scelte = EstrazioniTra(estrazioni, scelta.dal, scelta.al);
        contro = QStringLiteral("%1 dal %2 al %3")
                     .arg(Quante(esito.scelte.size(), "estrazione", "estrazioni"))
                     .arg(scelta.dal.toString(QStringLiteral("dd/MM/yyyy")),
                          scelta.al.toString(QStringLiteral("dd/MM/yyyy")));
    } else {
        const auto indice = scelta.tipo == SceltaEstrazioni::Tipo::Data
                                ? IndicePerData(estrazioni, scelta.data)
                                : IndicePerConcorso(estrazioni, scelta.anno, scelta.concorso);
        if (indice) {
            const TEstrazione &e = estrazioni.at(*indice);
            esito.scelte.append(e);
            contro = QStringLiteral("l'estrazione del %1, concorso %2")
                         .arg(e.Data.toString(QStringLiteral("dd/MM/yyyy")))
                         .arg(e.Concorso);
        }
    }
    esito.riscontro = ControllaPeriodo(lette.Giocate, esito.scelte);

    esito.testo = Quante(lette.Giocate.size(), "giocata verificata", "giocate verificate");
    if (!lette.Scartate.isEmpty()) {
        esito.testo += QStringLiteral(", ") + Quante(lette.Scartate.size(), "riga scartata", "righe scartate");
        if (!rimandoScartate.isEmpty())
            esito.testo += QStringLiteral(" (%1)").arg(rimandoScartate);
    }
    if (periodo && scelta.dal.isValid() && scelta.al.isValid() && scelta.al < scelta.dal)
        esito.testo += QStringLiteral("; le date del periodo sono invertite: il %1 viene dopo il %2.")
                           .arg(scelta.dal.toString(QStringLiteral("dd/MM/yyyy")),
                                scelta.al.toString(QStringLiteral("dd/MM/yyyy")));
    else if (esito.scelte.isEmpty())
        esito.testo += periodo ? QStringLiteral("; nessuna estrazione nel periodo.")
                               : QStringLiteral("; nessuna estrazione con questa data o questo concorso.");
    else
        esito.testo += QStringLiteral(" contro %1: %2, %3.")
                           .arg(contro, Quante(esito.riscontro.Totale.Vincite(), "vincita", "vincite"),
                                Quante(esito.riscontro.Totale.Superstar, "SuperStar indovinato",
                                       "SuperStar indovinati"));
    return esito;
}
