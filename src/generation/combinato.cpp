// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/combinato.h"

#include "generation/casuale.h"
#include "generation/listainteri.h"

namespace {

// A source missing from the strategy list gives way to uniform.
Strategia Disponibile(Strategia fonte, const QList<Strategia> &presenti)
{
    return presenti.contains(fonte) ? fonte : Strategia::Casuali;
}

} // namespace

Strategia FontePerScelta(qint32 scelta)
{
    // The bounds are cumulative: 0..39, 40..59, 60..74, 75..89 and 90..99, so a Scelta of 72 gives
    // Ritardatari.
    if (scelta < 40)
        return Strategia::Irrazionale;
    if (scelta < 60)
        return Strategia::Frequenti;
    if (scelta < 75)
        return Strategia::Ritardatari;
    if (scelta < 90)
        return Strategia::PerPosizione;
    return Strategia::PariDispari;
}

GiocataCombinata GeneraCombinata(const TabelleGeneratore &tabelle, const QList<Strategia> &presenti,
                                 ModoCombinato modo, TCasuale &casuale, bool conRegistro)
{
    GiocataCombinata esito;
    const bool dettagliato = modo == ModoCombinato::Dettagliato;
    const bool registra = dettagliato && conRegistro;
    TListaInteri NumeriSelezionati;
    // A duplicate costs an attempt but still appends its source to Fonti, so Fonti can be longer
    // than Numeri.
    while (NumeriSelezionati.Count() < NumeriPerGiocata) {
        const qint32 Scelta = casuale.Random(100);
        Strategia fonte = Disponibile(FontePerScelta(Scelta), presenti);
        const qsizetype giaScelti = NumeriSelezionati.Count();
        qint32 Num = 0;
        // When the source has nothing to offer at this count, the detailed mode draws uniformly
        // and records Casuali. The graphic mode falls back to the irrational formula, or to
        // uniform when the list lacks it.
        if (PoolVuoto(tabelle, fonte, giaScelti)) {
            if (dettagliato) {
                Num = Candidato(tabelle, Strategia::Casuali, giaScelti, casuale);
                if (registra)
                    esito.Registro.append(RigaCasuale(fonte).arg(Num));
                fonte = Strategia::Casuali;
            } else {
                fonte = Disponibile(Strategia::Irrazionale, presenti);
                Num = Candidato(tabelle, fonte, giaScelti, casuale);
            }
        } else {
            Num = Candidato(tabelle, fonte, giaScelti, casuale);
            // Irrational picks add no line of their own.
            if (registra && fonte != Strategia::Irrazionale)
                esito.Registro.append(RigaScelto(fonte).arg(Num));
        }
        esito.Fonti.append(fonte);
        if (!NumeriSelezionati.AggiungiSeAssente(Num) && registra)
            esito.Registro.append(QStringLiteral("Duplicato evitato: %1").arg(Num));
    }
    NumeriSelezionati.Sort();
    esito.Numeri = NumeriSelezionati.Valori();
    // The closing line is written in both modes whenever conRegistro is set.
    if (conRegistro)
        esito.Registro.append(QStringLiteral("Numeri finali selezionati: ")
                              + UnisciNumeri(esito.Numeri, QStringLiteral(", ")));
    return esito;
}
