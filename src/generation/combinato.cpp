#include "generation/combinato.h"

#include "generation/casuale.h"
#include "generation/listainteri.h"

namespace {

bool InElenco(const QStringList &elenco, const QString &nome)
{
    return !nome.isEmpty() && elenco.contains(nome, Qt::CaseInsensitive);
}

Fonte FonteDisponibile(Fonte fonte, const QStringList &elenco)
{
    return InElenco(elenco, NomeFonte(fonte)) ? fonte : Fonte::Uniforme;
}

bool PoolVuoto(const TabelleGeneratore &t, Fonte fonte, qsizetype giaScelti)
{
    switch (fonte) {
    case Fonte::Frequenti:
        return t.FrequenteIndex == 0;
    case Fonte::Ritardatari:
        return t.RitardatarioIndex == 0;
    case Fonte::Posizione:
        return t.ContatoriPosizione[giaScelti + 1] == 0;
    default:
        return false;
    }
}

QString RigaFallback(Fonte fonte)
{
    switch (fonte) {
    case Fonte::Frequenti:
        return QStringLiteral("Numero casuale scelto (frequenti): %1");
    case Fonte::Ritardatari:
        return QStringLiteral("Numero casuale scelto (ritardatari): %1");
    default:
        return QStringLiteral("Numero casuale scelto (posizione): %1");
    }
}

QString RigaFonte(Fonte fonte)
{
    switch (fonte) {
    case Fonte::Frequenti:
        return QStringLiteral("Frequenti scelto: %1");
    case Fonte::Ritardatari:
        return QStringLiteral("Ritardatari scelto: %1");
    case Fonte::Posizione:
        return QStringLiteral("Posizione scelta: %1");
    case Fonte::PariDispari:
        return QStringLiteral("Pari/Dispari scelto: %1");
    case Fonte::Uniforme:
        return QStringLiteral("Numero casuale scelto: %1");
    case Fonte::Irrazionale:
        break;
    }
    return QString();
}

} // namespace

Fonte FontePerScelta(qint32 scelta)
{
    if (scelta < 40)
        return Fonte::Irrazionale;
    if (scelta < 60)
        return Fonte::Frequenti;
    if (scelta < 75)
        return Fonte::Ritardatari;
    if (scelta < 90)
        return Fonte::Posizione;
    return Fonte::PariDispari;
}

GiocataCombinata GeneraCombinata(const TabelleGeneratore &tabelle, const QStringList &elencoStrategie,
                                 ModoCombinato modo, TCasuale &casuale, bool conRegistro)
{
    GiocataCombinata esito;
    const bool dettagliato = modo == ModoCombinato::Dettagliato;
    const bool registra = dettagliato && conRegistro;
    TListaInteri NumeriSelezionati;
    while (NumeriSelezionati.Count() < NumeriPerGiocata) {
        const qint32 Scelta = casuale.Random(100);
        Fonte fonte = FonteDisponibile(FontePerScelta(Scelta), elencoStrategie);
        const qsizetype giaScelti = NumeriSelezionati.Count();
        qint32 Num = 0;
        if (PoolVuoto(tabelle, fonte, giaScelti)) {
            if (dettagliato) {
                Num = casuale.Random(NumeroMassimo) + 1;
                if (registra)
                    esito.Registro.append(RigaFallback(fonte).arg(Num));
                fonte = Fonte::Uniforme;
            } else {
                fonte = FonteDisponibile(Fonte::Irrazionale, elencoStrategie);
                Num = Candidato(tabelle, fonte, giaScelti, casuale);
            }
        } else {
            Num = Candidato(tabelle, fonte, giaScelti, casuale);
            if (registra && fonte != Fonte::Irrazionale)
                esito.Registro.append(RigaFonte(fonte).arg(Num));
        }
        esito.Fonti.append(fonte);
        if (!NumeriSelezionati.AggiungiSeAssente(Num) && registra)
            esito.Registro.append(QStringLiteral("Duplicato evitato: %1").arg(Num));
    }
    NumeriSelezionati.Sort();
    esito.Numeri = NumeriSelezionati.Valori();
    if (conRegistro)
        esito.Registro.append(QStringLiteral("Numeri finali selezionati: ")
                              + UnisciNumeri(esito.Numeri, QStringLiteral(", ")));
    return esito;
}
