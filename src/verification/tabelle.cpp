// SPDX-License-Identifier: GPL-3.0-or-later
#include "verification/tabelle.h"

#include "generation/listainteri.h"

#include <QLocale>

#include <cmath>

namespace {

// One Italian locale, built on the first call and shared by every formatter here. C++ initialises
// a function-local static only once.
const QLocale &Italiano()
{
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    return italiano;
}

// Italian grouping: 1234567 becomes 1.234.567.
QString Intero(qint64 valore)
{
    return Italiano().toString(valore);
}

QString Decimale(double valore, int decimali)
{
    return std::isnan(valore) ? QString() : Italiano().toString(valore, 'f', decimali);
}

QString NumeriEstrazione(const TEstrazione &e)
{
    // 0 is the stored form of "not recorded": show nothing rather than a number no draw has.
    QString testo = UnisciNumeri(e.Numeri, QStringLiteral(" "));
    // Two spaces set the Jolly and the SuperStar apart from the six numbers, while TestoGiocata
    // puts a single space before its SS.
    if (e.Jolly > 0)
        testo += QStringLiteral("  J %1").arg(e.Jolly);
    if (e.Superstar > 0)
        testo += QStringLiteral("  SS %1").arg(e.Superstar);
    return testo;
}

} // namespace

// Example: 0.03456 reads 0,0346, 0.00005 reads < 0,0001, and NaN gives an empty string.
QString TestoProbabilita(double p)
{
    if (std::isnan(p))
        return QString();
    // Rounded to four decimals a tiny p-value would read as zero.
    return p < 0.0001 ? QStringLiteral("< 0,0001") : Italiano().toString(p, 'f', 4);
}

QString GiudizioBreve(TGiudizio giudizio)
{
    // Keeps the verdict text up to its first colon, or all of it when there is no colon.
    return TestoGiudizio(giudizio).section(u':', 0, 0);
}

QString TestoGiocata(const TGiocata &giocata)
{
    QString testo = UnisciNumeri(giocata.Numeri, QStringLiteral(" "));
    // Only a play that has a SuperStar gets the SS part, after a single space.
    if (giocata.Superstar)
        testo += QStringLiteral(" SS %1").arg(*giocata.Superstar);
    return testo;
}

QString TestoEstrazioniDaProvare(qsizetype estrazioni)
{
    // Draws before PrimaEstrazioneProvata are not played. A history no longer than that reports 0,
    // never a negative count.
    const qsizetype provate = std::max<qsizetype>(0, estrazioni - PrimaEstrazioneProvata);
    return QStringLiteral("Ogni generatore gioca ogni estrazione dalla 31ª in poi usando solo le estrazioni "
                          "precedenti: %1 estrazioni su %2 nello storico.")
        .arg(Intero(provate), Intero(estrazioni));
}

// Sorts the generators by verdict into three lists and writes one clause for each, joined by
// semicolons. Only the first clause always appears, saying none did better when meglio is empty.
QString FraseComplessiva(const EsitoBacktest &esito)
{
    QStringList meglio, peggio, diversi;
    int valutati = 0;
    for (const Confronto &c : esito.Confronti) {
        // Every verdict except DatiInsufficienti counts as evaluated, including any verdict not
        // placed in the three lists below.
        valutati += c.Giudizio != TGiudizio::DatiInsufficienti;
        if (c.Giudizio == TGiudizio::Meglio)
            meglio << c.Nome;
        else if (c.Giudizio == TGiudizio::Peggio)
            peggio << c.Nome;
        else if (c.Giudizio == TGiudizio::Diverso)
            diversi << c.Nome;
    }
    // With no generator evaluated, a single sentence replaces the whole summary.
    if (valutati == 0)
        return QStringLiteral("Dati insufficienti: servono più estrazioni per confrontare le strategie con il caso.");
    // Quotes each name and joins them as «A», «B» e «C»; a single name stands alone. It is called
    // only on non-empty lists, since last() needs at least one entry.
    const auto elenco = [](const QStringList &nomi) {
        QStringList citati;
        for (const QString &n : nomi)
            citati << QStringLiteral("«%1»").arg(n);
        return citati.size() == 1 ? citati.first() : citati.mid(0, citati.size() - 1).join(QStringLiteral(", "))
                                                         + QStringLiteral(" e ") + citati.last();
    };
    QStringList frasi;
    // The verb agrees with the number of names: ha for one, hanno for more.
    if (meglio.isEmpty())
        frasi << QStringLiteral("Nessuna strategia ha indovinato più del caso");
    else
        frasi << QStringLiteral("%1 %2 indovinato più del caso").arg(elenco(meglio),
                                                                     meglio.size() == 1 ? QStringLiteral("ha")
                                                                                        : QStringLiteral("hanno"));
    if (!peggio.isEmpty())
        frasi << QStringLiteral("%1 %2 indovinato meno del caso").arg(elenco(peggio),
                                                                      peggio.size() == 1 ? QStringLiteral("ha")
                                                                                         : QStringLiteral("hanno"));
    if (!diversi.isEmpty())
        frasi << QStringLiteral("%1 %2 i numeri indovinati in modo diverso dal caso")
                     .arg(elenco(diversi), diversi.size() == 1 ? QStringLiteral("distribuisce")
                                                               : QStringLiteral("distribuiscono"));
    // Example: meglio {A} and peggio {B, C} give "«A» ha indovinato più del caso; «B» e «C» hanno
    // indovinato meno del caso."
    return frasi.join(QStringLiteral("; ")) + QStringLiteral(".");
}

QString TestoCorrezione(int generatori)
{
    // Each generator has two comparisons, the mean and the distribution. std::max keeps the
    // divisor at least 2, so Alfa is never divided by zero. Example: 5 generators give 10
    // comparisons, each tested at Alfa / 10.
    const int confronti = 2 * std::max(generatori, 1);
    return QStringLiteral("Al livello del 5%, senza correzione, circa un generatore equo su venti risulterebbe "
                          "diverso dal caso per puro caso. La correzione di Bonferroni divide quel 5% tra %1 "
                          "generatori e i due confronti di ciascuno (la media e la distribuzione dei numeri "
                          "indovinati): ogni confronto va superato al livello di %2 (p corretto sotto 0,05, "
                          "intervallo della media al %3), così la probabilità che anche uno solo dei generatori "
                          "equi venga segnalato resta al più del 5%.")
        .arg(generatori)
        .arg(Italiano().toString(Alfa / confronti, 'f', 6))
        .arg(Italiano().toString(LivelloIntervallo(generatori) * 100, 'f', 2) + u'%');
}

// Adds up the draws every generator skipped and writes the overall sentence with the draws tried,
// the plays per draw and the seed. It ends with the Bonferroni note, counting one generator per
// entry in Confronti.
QString TestoEsitoBacktest(const EsitoBacktest &esito, qsizetype estrazioni, int giocatePerEstrazione, quint32 seme)
{
    qint64 saltate = 0;
    for (const Confronto &c : esito.Confronti)
        saltate += c.Saltate;
    const qsizetype provate = std::max<qsizetype>(0, estrazioni - PrimaEstrazioneProvata);
    QString testo = FraseComplessiva(esito)
                    + QStringLiteral(" %1 estrazioni provate (dalla 31ª, in ordine di data), %2 giocate per "
                                     "estrazione, seme %3.")
                          .arg(Intero(provate))
                          .arg(giocatePerEstrazione)
                          .arg(seme);
    // The skipped-draws sentence appears only when some generator skipped a draw.
    if (saltate > 0)
        testo += QStringLiteral(" Estrazioni saltate perché il generatore non poteva completare una giocata: %1.")
                     .arg(Intero(saltate));
    return testo + u' ' + TestoCorrezione(int(esito.Confronti.size()));
}

QStringList CommentoConfronto(const Confronto &c)
{
    // The name and the verdict always appear. The mean, the distribution test and the design
    // effect each follow only when computed.
    QStringList paragrafi{c.Nome, TestoGiudizio(c.Giudizio)};
    if (!std::isnan(c.Media))
        paragrafi << QStringLiteral("Media: %1 numeri indovinati per giocata (intervallo corretto, al %2: "
                                    "%3 – %4); il caso dà 0,4.")
                         .arg(Decimale(c.Media, 4),
                              std::isnan(c.LivelloIntervallo) ? QStringLiteral("—")
                                                              : Decimale(c.LivelloIntervallo * 100, 2) + u'%',
                              Decimale(c.MediaMin, 4), Decimale(c.MediaMax, 4));
    // TestoProbabilita may return < 0,0001, which would read "p = < 0,0001"; the replace turns it
    // into "p < 0,0001".
    if (!std::isnan(c.PValore))
        paragrafi << QStringLiteral("Distribuzione dei numeri indovinati: p = %1, p corretto = %2.")
                         .arg(TestoProbabilita(c.PValore), TestoProbabilita(c.PValoreCorretto))
                         .replace(QStringLiteral("= <"), QStringLiteral("<"));
    if (c.EffettoDisegno > 1.05)
        paragrafi << QStringLiteral("Le giocate di una stessa estrazione si somigliano: il test ne tiene conto "
                                    "(effetto %1).")
                         .arg(Decimale(c.EffettoDisegno, 2));
    return paragrafi;
}

// --- The tables

namespace {

// The three builders differ only in decimals and Forma: Migliaia for numbers, Semplice for text.
// The fourth field stays empty.
Colonna Numero(const QString &titolo, const QString &spiegazione = {})
{
    return {titolo, 0, spiegazione, {}, Colonna::Forma::Migliaia};
}

Colonna Decimali(const QString &titolo, int decimali, const QString &spiegazione = {})
{
    return {titolo, decimali, spiegazione, {}, Colonna::Forma::Migliaia};
}

Colonna Testo(const QString &titolo, const QString &spiegazione = {})
{
    return {titolo, 0, spiegazione, {}, Colonna::Forma::Semplice};
}

// Same NaN rule as the string Decimale above, but as a null QVariant, so the cell is empty rather
// than a number.
QVariant Decimale(double valore)
{
    return std::isnan(valore) ? QVariant() : QVariant(valore);
}

} // namespace

// The columns must line up with each row built below. They run: name, verdict, plays, skipped
// draws, then an observed and an expected column for each count 0..MassimoIndovinati, then eight
// statistics in the row's order.
Tabella TabellaConfronti(const EsitoBacktest &esito)
{
    Tabella t;
    t.colonne = {Testo(QStringLiteral("Generatore")),
                 Testo(QStringLiteral("Verdetto"),
                       QStringLiteral("Confronto con il caso della media e della distribuzione dei numeri indovinati, "
                                      "corretto per il numero di generatori")),
                 Numero(QStringLiteral("Giocate")),
                 Numero(QStringLiteral("Estrazioni saltate"),
                        QStringLiteral("Estrazioni in cui il generatore non poteva completare una giocata"))};
    for (int k = 0; k <= MassimoIndovinati; ++k)
        t.colonne << Numero(QStringLiteral("%1 oss.").arg(k), QStringLiteral("Giocate che hanno indovinato %1 numeri").arg(k))
                  << Decimali(QStringLiteral("%1 att.").arg(k), 1,
                              QStringLiteral("Giocate attese con %1 numeri indovinati, se si gioca a caso").arg(k));
    Colonna p = Testo(QStringLiteral("p"), QStringLiteral("Probabilità di uno scarto almeno così grande giocando a caso"));
    // Both p columns swap Testo's Semplice for ValoreP and keep its zero decimals.
    p.forma = Colonna::Forma::ValoreP;
    Colonna pCorretto = Testo(QStringLiteral("p corretto"),
                              QStringLiteral("p moltiplicato per due confronti per generatore e per il numero di "
                                             "generatori (Bonferroni), al più 1"));
    pCorretto.forma = Colonna::Forma::ValoreP;
    t.colonne << Decimali(QStringLiteral("Media indovinati"), 4, QStringLiteral("Numeri indovinati in media per giocata; il caso dà 0,4"))
              << Decimali(QStringLiteral("IC corretto min"), 4,
                          QStringLiteral("Limite inferiore dell'intervallo della media, al livello corretto per il "
                                         "numero di generatori"))
              << Decimali(QStringLiteral("IC corretto max"), 4,
                          QStringLiteral("Limite superiore dell'intervallo della media, al livello corretto per il "
                                         "numero di generatori"))
              << Decimali(QStringLiteral("Chi quadro"), 2,
                          QStringLiteral("Scarto tra osservate e attese, classi rare unite (almeno 5 attese "
                                         "ciascuna), diviso per l'effetto disegno"))
              << Decimali(QStringLiteral("Gradi di libertà"), 2,
                          QStringLiteral("Gradi di libertà del test dopo la correzione di Rao–Scott del secondo ordine"))
              << p << pCorretto
              << Decimali(QStringLiteral("Effetto disegno"), 2,
                          QStringLiteral("Quanto le giocate di una stessa estrazione si muovono insieme (1: come "
                                         "giocate indipendenti); il chi quadro ne è diviso"));
    for (const Confronto &c : esito.Confronti) {
        // Same order as the columns above, with observed and expected counts alternating by k.
        QList<QVariant> riga{c.Nome, GiudizioBreve(c.Giudizio), c.Giocate, c.Saltate};
        for (int k = 0; k <= MassimoIndovinati; ++k)
            riga << c.Osservati[k] << c.Attesi[k];
        // When Gradi is 0, the degrees and design-effect cells stay empty instead of showing
        // values no test used.
        riga << Decimale(c.Media) << Decimale(c.MediaMin) << Decimale(c.MediaMax) << Decimale(c.ChiQuadro)
             << (c.Gradi > 0 ? Decimale(c.GradiEffettivi) : QVariant()) << Decimale(c.PValore)
             << Decimale(c.PValoreCorretto) << (c.Gradi > 0 ? QVariant(c.EffettoDisegno) : QVariant());
        t.righe.append(riga);
    }
    return t;
}

// Starts with one null text per play and one per draw; Riga fills each in on first use.
RigheRiscontri::RigheRiscontri(const QList<TGiocata> &giocate, std::span<const TEstrazione> estrazioni)
    : m_giocate(giocate), m_estrazioni(estrazioni), m_testiGiocate(giocate.size()),
      m_testiEstrazioni(qsizetype(estrazioni.size()))
{
}

QList<Colonna> RigheRiscontri::Colonne()
{
    return {Testo(QStringLiteral("Riga"), QStringLiteral("Riga della giocata nel testo")),
            Testo(QStringLiteral("Giocata")),
            Testo(QStringLiteral("Data")),
            Testo(QStringLiteral("Concorso")),
            Testo(QStringLiteral("Estrazione"), QStringLiteral("I sei numeri, il Jolly (J) e il SuperStar (SS)")),
            Testo(QStringLiteral("Indovinati")),
            Testo(QStringLiteral("Categoria")),
            Testo(QStringLiteral("SuperStar"))};
}

// Builds one table row from a reported RigaRiscontro. Each play and draw text is made the first
// time its index is met and reused after that, since a play recurs in every draw and a draw in
// every play.
QList<QVariant> RigheRiscontri::Riga(const RigaRiscontro &riga)
{
    const Riscontro &r = riga.Esito;
    const TGiocata &g = m_giocate.at(riga.Giocata);
    const TEstrazione &e = m_estrazioni[size_t(riga.Estrazione)];
    QString &giocata = m_testiGiocate[riga.Giocata];
    // A null string marks a text not yet built.
    if (giocata.isNull())
        giocata = TestoGiocata(g);
    QString &estrazione = m_testiEstrazioni[riga.Estrazione];
    if (estrazione.isNull())
        estrazione = NumeriEstrazione(e);
    // For a play without a SuperStar the SuperStar cell is empty, so false means the play had one
    // and missed.
    return {g.Riga, giocata, e.Data, e.Concorso, estrazione,
            ConTesto(qint32(r.Indovinati.size()), UnisciNumeri(r.Indovinati, QStringLiteral(" "))),
            // By name in the exports too: "punti 5+1" sorts after "punti 5".
            TestoCategoria(r.Categoria),
            g.Superstar ? QVariant(r.Superstar) : QVariant()};
}

// Collects every reported row through the riga callback, draw by draw and play by play within a
// draw. The counts ControllaPeriodo returns are discarded, and all rows stay in memory.
Tabella TabellaRiscontri(const QList<TGiocata> &giocate, std::span<const TEstrazione> estrazioni, bool soloVincenti)
{
    Tabella t;
    t.colonne = RigheRiscontri::Colonne();
    RigheRiscontri righe(giocate, estrazioni);
    // Designated initialisers must follow OpzioniRiscontro's declaration order, riga before
    // soloVincenti. righe lives in this frame, so it outlives the call.
    ControllaPeriodo(giocate, estrazioni,
                     {.riga = [&](const RigaRiscontro &riga) { t.righe.append(righe.Riga(riga)); },
                      .soloVincenti = soloVincenti});
    return t;
}

// This order is the order RigaConteggi fills: Riga, Giocata, draws, one column per entry of
// CategoriePunti, SuperStar and cost.
QList<Colonna> ColonneTabellaConteggi()
{
    QList<Colonna> colonne{Testo(QStringLiteral("Riga")), Testo(QStringLiteral("Giocata")),
                           Numero(QStringLiteral("Estrazioni"))};
    for (const Categoria c : CategoriePunti)
        colonne << Numero(TestoCategoria(c));
    colonne << Numero(TestoCategoria(Categoria::Superstar))
            << Decimali(QStringLiteral("Costo (€)"), 2,
                        QStringLiteral("Il prezzo della giocata, con il SuperStar se c'è, per le estrazioni "
                                       "verificate; gli importi delle vincite non sono nello storico"));
    return colonne;
}

qsizetype NumeroRigheConteggi(const QList<TGiocata> &giocate)
{
    // One row per play plus the total; no plays give no rows, not a lone total.
    return giocate.isEmpty() ? 0 : giocate.size() + 1;
}

QList<QVariant> RigaConteggi(const QList<TGiocata> &giocate, const RiscontroPeriodo &periodo,
                             const PrezziGiocata &prezzi, qsizetype riga)
{
    // Each play meets every draw once: the total's column is the draws, not plays × draws.
    const qint64 estrazioni = periodo.PerGiocata.isEmpty() ? 0 : periodo.PerGiocata.constFirst().Controlli;
    // Any index from the play count upward selects the total row.
    const bool totale = riga >= giocate.size();
    const Conteggio &c = totale ? periodo.Totale : periodo.PerGiocata.at(riga);
    // Example: a play with a SuperStar over 10 draws at the default prices costs 1500 cents, shown
    // as 15.0 in the two-decimal column. An overflow leaves the cell empty.
    const std::optional<qint64> costo = totale ? Costo(giocate, estrazioni, prezzi).centesimi
                                               : CostoGiocata(giocate.at(riga), estrazioni, prezzi);
    QList<QVariant> celle{totale ? QVariant() : QVariant(giocate.at(riga).Riga),
                          totale ? QStringLiteral("Totale") : TestoGiocata(giocate.at(riga)),
                          totale ? estrazioni : c.Controlli};
    for (const Categoria k : CategoriePunti)
        celle << c.PerCategoria[size_t(k)];
    return celle << c.Superstar << (costo ? QVariant(double(*costo) / 100.0) : QVariant());
}

Tabella TabellaConteggi(const QList<TGiocata> &giocate, const RiscontroPeriodo &periodo, const PrezziGiocata &prezzi)
{
    Tabella t;
    t.colonne = ColonneTabellaConteggi();
    // The min guards against a periodo with fewer counts than plays, and the last index is
    // redirected to the total. Example: 3 plays with 3 counts give 4 rows, 0..2 for the plays and
    // 3 for the total; 3 plays with no counts give only the total row.
    const qsizetype righe = std::min(NumeroRigheConteggi(giocate), periodo.PerGiocata.size() + 1);
    for (qsizetype i = 0; i < righe; ++i)
        t.righe.append(RigaConteggi(giocate, periodo, prezzi, i < righe - 1 ? i : giocate.size()));
    return t;
}

Tabella TabellaScartate(const QList<RigaNonValida> &righe)
{
    Tabella t;
    t.colonne = {Testo(QStringLiteral("Riga")), Testo(QStringLiteral("Testo")), Testo(QStringLiteral("Motivo"))};
    // One row per rejected line, in the order given.
    for (const RigaNonValida &r : righe)
        t.righe.append({r.Riga, r.Testo, r.Motivo});
    return t;
}
