// SPDX-License-Identifier: GPL-3.0-or-later
#include "verification/riscontro.h"

#include "analysis/periodo.h"

#include <QLocale>

#include <algorithm>
#include <vector>

// Looks up each of the play's six numbers among the draw's with a linear search, keeping the hits
// in the play's order. Zero or one hit leaves the default Nessuna. ControllaPeriodo counts through
// a faster table and calls this only for the rows it reports.
Riscontro Controlla(const TGiocata &giocata, const TEstrazione &estrazione)
{
    Riscontro r;
    // With exactly five hits, the one number missed ends up here. Only that case reads it, to
    // compare it with the Jolly.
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
    // A play without a SuperStar never matches, whatever the draw holds. The dereference happens
    // only when one is set.
    r.Superstar = giocata.Superstar && *giocata.Superstar == estrazione.Superstar;
    return r;
}

// Sums the slots named in CategoriePunti. The SuperStar count is kept apart and never added, so a
// SuperStar-only win is not among these.
qint64 Conteggio::Vincite() const
{
    qint64 totale = 0;
    for (const Categoria c : CategoriePunti)
        totale += PerCategoria[std::size_t(c)];
    return totale;
}

// Each call bumps one category slot, Nessuna included, and Controlli. After n calls the slots
// therefore add up to n.
void Conteggio::Aggiungi(const Riscontro &riscontro)
{
    ++PerCategoria[std::size_t(riscontro.Categoria)];
    if (riscontro.Superstar)
        ++Superstar;
    ++Controlli;
}

// Unlike Conteggio::Vincite, a SuperStar alone is enough here.
bool Vincente(const Riscontro &r)
{
    return r.Categoria != Categoria::Nessuna || r.Superstar;
}

namespace {

// A play as the inner loop reads it: eight bytes, the numbers and the
// SuperStar (0 for none).
struct GiocataCompatta
{
    std::array<quint8, 6> numeri{};
    quint8 superstar = 0;
};

// 0 for a number out of 1..90 as well, so that no table index goes astray.
quint8 Compatto(qint32 n)
{
    // Slot 0 of the draw's presence table is never set, so a number compacted to 0 never counts as
    // a hit.
    return n >= 1 && n <= NumeroMassimo ? quint8(n) : 0;
}

} // namespace

// Compacts every play once, then builds a presence table indexed by number for each draw and
// counts a play's hits with six lookups. A row gets a category only with two or more hits, a
// SuperStar hit, or when every row is wanted. The Nessuna slots and the totals come after the
// loop, from the number of draws actually finished.
RiscontroPeriodo ControllaPeriodo(const QList<TGiocata> &giocate, std::span<const TEstrazione> estrazioni,
                                  const OpzioniRiscontro &opzioni)
{
    RiscontroPeriodo periodo;
    // One zeroed Conteggio per play, at the play's index; conteggi below points into this list.
    periodo.PerGiocata.resize(giocate.size());
    std::vector<GiocataCompatta> compatte(size_t(giocate.size()));
    for (qsizetype g = 0; g < giocate.size(); ++g) {
        const TGiocata &giocata = giocate.at(g);
        for (size_t i = 0; i < 6; ++i)
            compatte[size_t(g)].numeri[i] = Compatto(giocata.Numeri[i]);
        compatte[size_t(g)].superstar = giocata.Superstar ? Compatto(*giocata.Superstar) : 0;
    }

    const qint64 totali = qint64(estrazioni.size());
    qint64 fatte = 0;
    Conteggio *conteggi = periodo.PerGiocata.data();
    // Most rows win nothing: only the others leave the loop, unless every row is wanted.
    const bool ogniRiga = opzioni.riga && !opzioni.soloVincenti;
    for (; fatte < totali; ++fatte) {
        // Checked before each draw, never inside one. fatte then counts only draws fully done,
        // which the closing loop relies on.
        if (opzioni.annullato && opzioni.annullato()) {
            periodo.Annullato = true;
            break;
        }
        const TEstrazione &estrazione = estrazioni[size_t(fatte)];
        // Index 0 (no number) stays out of the draw.
        std::array<quint8, NumeroMassimo + 1> estratto{};
        // Numbers out of range are dropped, and a repeated number just sets the same flag.
        for (const qint32 n : estrazione.Numeri)
            if (const quint8 c = Compatto(n))
                estratto[c] = 1;
        // A draw recorded without its SuperStar matches no play's; nor
        // does a Jolly among the six lift a five.
        const quint8 superstar = Compatto(estrazione.Superstar) ? quint8(estrazione.Superstar) : quint8(0xFF);
        // Both sentinels are 0xFF rather than 0. Plays store a missing SuperStar and out-of-range
        // numbers as 0, so a 0 here would match them.
        const quint8 jolly = Compatto(estrazione.Jolly) && !estratto[size_t(estrazione.Jolly)]
                                 ? quint8(estrazione.Jolly)
                                 : quint8(0xFF);
        for (size_t g = 0; g < compatte.size(); ++g) {
            const GiocataCompatta &c = compatte[g];
            // Each lookup gives 0 or 1, and slot 0 is always 0. Example: play 1 2 3 4 5 6 against
            // draw 1 2 3 40 50 60 gives 3.
            const int presi = estratto[c.numeri[0]] + estratto[c.numeri[1]] + estratto[c.numeri[2]]
                              + estratto[c.numeri[3]] + estratto[c.numeri[4]] + estratto[c.numeri[5]];
            const bool conSuperstar = c.superstar == superstar;
            // A skipped row has at most one hit and no SuperStar, so its only count is Nessuna.
            // That count comes back after the loop as the draws done minus the wins.
            if (presi < 2 && !conSuperstar && !ogniRiga)
                continue;
            // The rare row that wins, or one asked for.
            Categoria categoria = Categoria::Nessuna;
            switch (presi) {
            case 6:
                categoria = Categoria::Punti6;
                break;
            // The Jolly is never among the six drawn, so if the play holds it, it must be the one
            // number of the play not matched.
            case 5:
                // The Jolly lifts a five when it is the play's sixth number.
                categoria = std::find(c.numeri.begin(), c.numeri.end(), jolly) != c.numeri.end()
                                ? Categoria::Punti5Piu1
                                : Categoria::Punti5;
                break;
            case 4:
                categoria = Categoria::Punti4;
                break;
            case 3:
                categoria = Categoria::Punti3;
                break;
            case 2:
                categoria = Categoria::Punti2;
                break;
            default:
                break;
            }
            Conteggio &conteggio = conteggi[g];
            // Nessuna is left alone here. It is filled in after the loop for every row, so adding
            // it here would count these rows twice.
            if (categoria != Categoria::Nessuna)
                ++conteggio.PerCategoria[size_t(categoria)];
            conteggio.Superstar += conSuperstar;
            // The reported row is rebuilt by Controlla from the play and draw as given, so it
            // carries the matched numbers and flags that the counts do not keep.
            if (opzioni.riga)
                opzioni.riga({qsizetype(g), qsizetype(fatte), Controlla(giocate.at(qsizetype(g)), estrazione)});
        }
        // Reported after each draw with the count done so far, 1 after the first draw.
        if (opzioni.avanzamento)
            opzioni.avanzamento(fatte + 1, totali);
    }

    // Every play met every draw done; the rows that won nothing are the rest.
    for (Conteggio &c : periodo.PerGiocata) {
        // Example: a cancel after 4 of 10 draws gives Controlli 4 for each play; with 3 plays,
        // Totale.Controlli is 12.
        c.Controlli = fatte;
        // Example: 10 draws with one punti 3 and one punti 2 leave 8 in Nessuna. A SuperStar hit
        // is not subtracted, so its row stays among them.
        c.PerCategoria[size_t(Categoria::Nessuna)] = fatte - c.Vincite();
        for (size_t k = 0; k < c.PerCategoria.size(); ++k)
            periodo.Totale.PerCategoria[k] += c.PerCategoria[k];
        periodo.Totale.Superstar += c.Superstar;
        periodo.Totale.Controlli += c.Controlli;
    }
    return periodo;
}

// The price per draw is colonna, plus superstar when the play has one, multiplied by the draws.
// Overflow in either step gives nullopt. Example: 100 + 50 = 150 cents over 10 draws costs 1500.
std::optional<qint64> CostoGiocata(const TGiocata &giocata, qint64 estrazioni, const PrezziGiocata &prezzi)
{
    qint64 prezzo = prezzi.colonna;
    qint64 costo = 0;
    if ((giocata.Superstar && qAddOverflow(prezzo, prezzi.superstar, &prezzo))
        || qMulOverflow(prezzo, estrazioni, &costo))
        return std::nullopt;
    return costo;
}

CostoGiocate Costo(const QList<TGiocata> &giocate, qint64 estrazioni, const PrezziGiocata &prezzi)
{
    CostoGiocate costo;
    costo.giocate = giocate.size();
    costo.estrazioni = estrazioni;
    costo.prezzi = prezzi;
    qint64 totale = 0;
    bool fuoriScala = false;
    for (const TGiocata &g : giocate) {
        costo.conSuperstar += g.Superstar.has_value();
        const std::optional<qint64> una = CostoGiocata(g, estrazioni, prezzi);
        // Once any play overflows, the short-circuit stops adding, but conSuperstar still counts
        // every play; centesimi then stays empty.
        fuoriScala = fuoriScala || !una || qAddOverflow(totale, *una, &totale);
    }
    if (!fuoriScala)
        costo.centesimi = totale;
    return costo;
}

QString ImportoEuro(qint64 centesimi)
{
    // Whole cents, never through a double: a total may pass 2^53.
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    // Divides before negating, so not even the lowest qint64 has to be negated whole. C++ division
    // truncates toward zero, so a negative amount leaves a negative remainder, which is made
    // positive for the cents. Example: −12345 gives 123 and 45, shown as -123,45 €; 1234567 gives
    // 12.345,67 €.
    const qint64 assoluto = centesimi < 0 ? -(centesimi / 100) : centesimi / 100;
    const int resto = int(centesimi % 100 < 0 ? -(centesimi % 100) : centesimi % 100);
    return (centesimi < 0 ? QStringLiteral("-") : QString()) + italiano.toString(assoluto) + u','
           + QStringLiteral("%1").arg(resto, 2, 10, QLatin1Char('0')) + QStringLiteral(" €");
}

std::optional<qsizetype> IndicePerData(const TEstrazioni &estrazioni, QDate data)
{
    // Scanning from the end returns the last line with that date first.
    for (qsizetype i = estrazioni.size() - 1; i >= 0; --i)
        if (estrazioni.at(i).Data == data)
            return i;
    return std::nullopt;
}

std::optional<qsizetype> IndicePerConcorso(const TEstrazioni &estrazioni, int anno, qint32 concorso)
{
    for (qsizetype i = estrazioni.size() - 1; i >= 0; --i) {
        const TEstrazione &e = estrazioni.at(i);
        // Both the contest and the year must match. The scan runs backwards, as in IndicePerData.
        if (e.Concorso == concorso && e.Data.year() == anno)
            return i;
    }
    return std::nullopt;
}

qsizetype IndiceUltimaEstrazione(const TEstrazioni &estrazioni)
{
    qsizetype ultima = -1;
    // The >= lets a later line with the same date replace an earlier one; an empty list leaves -1.
    for (qsizetype i = 0; i < estrazioni.size(); ++i)
        if (ultima < 0 || estrazioni.at(i).Data >= estrazioni.at(ultima).Data)
            ultima = i;
    return ultima;
}

QDate PrimaData(const TEstrazioni &estrazioni)
{
    QDate prima;
    // An empty list leaves the default, invalid QDate.
    for (const TEstrazione &e : estrazioni)
        if (!prima.isValid() || e.Data < prima)
            prima = e.Data;
    return prima;
}

namespace {

// "1 riga scartata", "3 righe scartate".
QString Quante(qsizetype n, const char *una, const char *tante)
{
    // Only exactly 1 takes the singular, so 0 reads "0 giocate".
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? una : tante));
}

} // namespace

QString TestoCosto(const CostoGiocate &costo)
{
    QString giocate = Quante(costo.giocate, "giocata", "giocate");
    // Example: 3 plays, 1 with a SuperStar, over 10 draws at the default prices read "3 giocate (1
    // con il SuperStar) × 10 estrazioni = 35,00 €".
    if (costo.conSuperstar > 0)
        giocate += costo.conSuperstar == costo.giocate
                       ? QStringLiteral(" con il SuperStar")
                       : QStringLiteral(" (%1 con il SuperStar)").arg(costo.conSuperstar);
    // An empty centesimi, meaning the cost overflowed, shows a sentence instead of an amount.
    return QStringLiteral("%1 × %2 = %3")
        .arg(giocate, Quante(costo.estrazioni, "estrazione", "estrazioni"),
             costo.centesimi ? ImportoEuro(*costo.centesimi) : QStringLiteral("una somma troppo grande da calcolare"));
}

QString FraseCosto(const CostoGiocate &costo)
{
    return QStringLiteral("Costo: %1 (%2 a giocata, %3 in più con il SuperStar). Gli importi delle vincite non sono "
                          "nello storico.")
        .arg(TestoCosto(costo), ImportoEuro(costo.prezzi.colonna), ImportoEuro(costo.prezzi.superstar));
}

TEstrazioni EstrazioniDellaScelta(const TEstrazioni &estrazioni, const SceltaEstrazioni &scelta)
{
    // A period goes to EstrazioniTra. A date or a contest yields at most one draw, or none when
    // the look-up fails.
    if (scelta.tipo == SceltaEstrazioni::Tipo::Periodo)
        return EstrazioniTra(estrazioni, scelta.dal, scelta.al);
    const auto indice = scelta.tipo == SceltaEstrazioni::Tipo::Data
                            ? IndicePerData(estrazioni, scelta.data)
                            : IndicePerConcorso(estrazioni, scelta.anno, scelta.concorso);
    return indice ? TEstrazioni{estrazioni.at(*indice)} : TEstrazioni();
}

EsitoVerifica VerificaGiocate(const GiocateLette &lette, const TEstrazioni &estrazioni,
                              const SceltaEstrazioni &scelta, const QString &rimandoScartate,
                              const PrezziGiocata &prezzi, const OpzioniRiscontro &opzioni)
{
    EsitoVerifica esito;
    const bool periodo = scelta.tipo == SceltaEstrazioni::Tipo::Periodo;
    esito.scelte = EstrazioniDellaScelta(estrazioni, scelta);
    QString contro;
    // contro stays empty when a date or contest found no draw. That case takes the no-draw
    // sentence and never reads it.
    if (periodo) {
        contro = QStringLiteral("%1 dal %2 al %3")
                     .arg(Quante(esito.scelte.size(), "estrazione", "estrazioni"))
                     .arg(scelta.dal.toString(QStringLiteral("dd/MM/yyyy")),
                          scelta.al.toString(QStringLiteral("dd/MM/yyyy")));
    } else if (!esito.scelte.isEmpty()) {
        const TEstrazione &e = esito.scelte.constFirst();
        contro = QStringLiteral("l'estrazione del %1, concorso %2")
                     .arg(e.Data.toString(QStringLiteral("dd/MM/yyyy")))
                     .arg(e.Concorso);
    }
    esito.riscontro = ControllaPeriodo(lette.Giocate, esito.scelte, opzioni);
    esito.costo = Costo(lette.Giocate, esito.scelte.size(), prezzi);

    esito.testo = Quante(lette.Giocate.size(), "giocata verificata", "giocate verificate");
    if (!lette.Scartate.isEmpty()) {
        esito.testo += QStringLiteral(", ") + Quante(lette.Scartate.size(), "riga scartata", "righe scartate");
        if (!rimandoScartate.isEmpty())
            esito.testo += QStringLiteral(" (%1)").arg(rimandoScartate);
    }
    // Tested before the empty case, so reversed dates are named rather than reported as an empty
    // period. The test needs both dates valid.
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
