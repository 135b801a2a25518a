/*
 * Turns verification results into flat Qt tables and Italian text: backtest comparisons per
 * generator, every play checked against every draw, how often each play reached each category, and
 * the lines that were not plays. ModelloVerifica answers row and column counts and headers from
 * fixed title and tooltip lists, and each subclass only reports its number of rows. Each
 * subclass's Imposta copies its data between beginResetModel and endResetModel. Its data answers
 * Qt::DisplayRole with Italian-formatted text and RuoloValore with the plain value, and CsvModello
 * reads that value to write any model, or its sorted view, as semicolon CSV. The free functions
 * build the sentences shown around the backtest table.
 */
#include "verification/modelli.h"

#include <QLocale>

#include <cmath>

namespace {

// One Italian locale, built on first use and shared by every formatter here, so numbers get a dot
// between thousands and a decimal comma: 12345 becomes "12.345".
const QLocale &Italiano()
{
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    return italiano;
}

QString Intero(qint64 valore)
{
    return Italiano().toString(valore);
}

// NaN marks a statistic that was not computed; it becomes an empty string, so the cell is blank
// rather than reading "nan".
QString Decimale(double valore, int decimali)
{
    return std::isnan(valore) ? QString() : Italiano().toString(valore, 'f', decimali);
}

QString Probabilita(double p)
{
    return TestoProbabilita(p);
}

// The RuoloValore twin of Decimale: NaN becomes an invalid QVariant, which CampoCsv writes as an
// empty field and which sorts apart from real numbers.
QVariant ValoreDecimale(double valore)
{
    return std::isnan(valore) ? QVariant() : QVariant(valore);
}

// Numbers are right-aligned and text left-aligned, both centred vertically.
QVariant Allineamento(bool numero)
{
    return QVariant::fromValue(numero ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

// The six numbers in stored order, one space apart, then two spaces before the Jolly and the
// SuperStar, for example "3 17 25 40 61 88  J 5  SS 12".
QString NumeriEstrazione(const TEstrazione &e)
{
    QStringList testi;
    for (const qint32 n : e.Numeri)
        testi.append(QString::number(n));
    return testi.join(u' ') + QStringLiteral("  J %1  SS %2").arg(e.Jolly).arg(e.Superstar);
}

QString Elenco(const QList<qint32> &numeri)
{
    QStringList testi;
    for (const qint32 n : numeri)
        testi.append(QString::number(n));
    return testi.join(u' ');
}

// Formats one cell as a CSV field for an Italian spreadsheet. An invalid value gives an empty
// field. A double gets 12 significant digits with a decimal comma and no grouping, because
// "1.234,5" would be read as a different number. A date becomes dd/MM/yyyy, a bool "sì" or "no",
// and anything else uses QVariant's own text.
QString CampoCsv(const QVariant &valore)
{
    // Built once: the Italian locale with the thousands separator turned off, so 1234.5 becomes
    // "1234,5".
    static const QLocale senzaGruppi = [] {
        QLocale l(QLocale::Italian, QLocale::Italy);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    QString campo;
    switch (valore.typeId()) {
    case QMetaType::UnknownType:
        break;
    case QMetaType::Double:
        campo = senzaGruppi.toString(valore.toDouble(), 'g', 12);
        break;
    case QMetaType::QDate:
        campo = valore.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        break;
    case QMetaType::Bool:
        campo = valore.toBool() ? QStringLiteral("sì") : QStringLiteral("no");
        break;
    default:
        campo = valore.toString();
        break;
    }
    // Quoted only where a spreadsheet would split or trim it.
    if (campo.contains(u';') || campo.contains(u'"') || campo.contains(u'\n') || campo.contains(u'\r')
        || campo.startsWith(u' ') || campo.endsWith(u' '))
        campo = u'"' + QString(campo).replace(u'"', QStringLiteral("\"\"")) + u'"';
    return campo;
}

} // namespace

// Writes the header row from each column's display header, then one line per row from the
// RuoloValore cells, ";" between fields and CR LF after each line. Rows are read through the model
// that is passed, so a sorted proxy is exported in its sorted order.
QByteArray CsvModello(const QAbstractItemModel &modello)
{
    QString testo;
    const int colonne = modello.columnCount();
    QStringList campi;
    for (int c = 0; c < colonne; ++c)
        campi.append(CampoCsv(modello.headerData(c, Qt::Horizontal)));
    testo += campi.join(u';') + QStringLiteral("\r\n");
    for (int r = 0; r < modello.rowCount(); ++r) {
        campi.clear();
        for (int c = 0; c < colonne; ++c)
            campi.append(CampoCsv(modello.index(r, c).data(RuoloValore)));
        testo += campi.join(u';') + QStringLiteral("\r\n");
    }
    // EF BB BF is the UTF-8 byte order mark, so a spreadsheet opens the file as UTF-8 and accented
    // letters survive.
    return QByteArrayLiteral("\xEF\xBB\xBF") + testo.toUtf8();
}

// NaN gives an empty string. Otherwise p = 0.04567 becomes "0,0457" and p = 0.00003 becomes "<
// 0,0001".
QString TestoProbabilita(double p)
{
    if (std::isnan(p))
        return QString();
    // Rounded to four decimals a tiny p-value would read as zero.
    return p < 0.0001 ? QStringLiteral("< 0,0001") : Italiano().toString(p, 'f', 4);
}

// Keeps the full verdict text up to its first colon, or the whole text when there is no colon.
QString GiudizioBreve(TGiudizio giudizio)
{
    return TestoGiudizio(giudizio).section(u':', 0, 0);
}

// Numbers appear in the order the play holds them, not sorted: {5,12,33,41,67,88} with SuperStar 7
// gives "5 12 33 41 67 88 SS 7". Without a SuperStar the " SS" part is left out.
QString TestoGiocata(const TGiocata &giocata)
{
    QString testo = Elenco(QList<qint32>(giocata.Numeri.begin(), giocata.Numeri.end()));
    if (giocata.Superstar)
        testo += QStringLiteral(" SS %1").arg(*giocata.Superstar);
    return testo;
}

QString TestoEstrazioniDaProvare(qsizetype estrazioni)
{
    // Clamped at zero, so a history shorter than PrimaEstrazioneProvata reports no draws rather
    // than a negative count.
    const qsizetype provate = std::max<qsizetype>(0, estrazioni - PrimaEstrazioneProvata);
    return QStringLiteral("Ogni generatore gioca ogni estrazione dalla 31ª in poi usando solo le estrazioni "
                          "precedenti: %1 estrazioni su %2 nello storico.")
        .arg(Intero(provate), Intero(estrazioni));
}

// Names are grouped by verdict: Meglio, Peggio and Diverso each get a clause. Any other verdict
// joins no group but still counts as evaluated, so the sentence is built unless every comparison
// lacks data.
QString FraseComplessiva(const EsitoBacktest &esito)
{
    QStringList meglio, peggio, diversi;
    int valutati = 0;
    for (const Confronto &c : esito.Confronti) {
        // The bool adds 1 for each comparison that has enough data.
        valutati += c.Giudizio != TGiudizio::DatiInsufficienti;
        if (c.Giudizio == TGiudizio::Meglio)
            meglio << c.Nome;
        else if (c.Giudizio == TGiudizio::Peggio)
            peggio << c.Nome;
        else if (c.Giudizio == TGiudizio::Diverso)
            diversi << c.Nome;
    }
    if (valutati == 0)
        return QStringLiteral("Dati insufficienti: servono più estrazioni per confrontare le strategie con il caso.");
    // Wraps each name in guillemets and puts "e" before the last one, so {A, B, C} becomes "«A»,
    // «B» e «C»". It is only called on non-empty lists, since the first and last elements are
    // read.
    const auto elenco = [](const QStringList &nomi) {
        QStringList citati;
        for (const QString &n : nomi)
            citati << QStringLiteral("«%1»").arg(n);
        return citati.size() == 1 ? citati.first() : citati.mid(0, citati.size() - 1).join(QStringLiteral(", "))
                                                         + QStringLiteral(" e ") + citati.last();
    };
    QStringList frasi;
    // The "better than chance" clause is always there, as "Nessuna strategia…" when the group is
    // empty; the verb agrees with how many names there are.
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
    // For example, A better and B, C different gives "«A» ha indovinato più del caso; «B» e «C»
    // distribuiscono i numeri indovinati in modo diverso dal caso."
    return frasi.join(QStringLiteral("; ")) + QStringLiteral(".");
}

QString TestoCorrezione(int generatori)
{
    // Two tests per generator, and at least one generator so the division below never divides by
    // zero. With 5 generators each test is run at the level Alfa / 10, printed with six decimals.
    const int confronti = 2 * std::max(generatori, 1);
    return QStringLiteral("Al livello del 5%, senza correzione, circa un generatore equo su venti risulterebbe "
                          "diverso dal caso per puro caso. La correzione di Bonferroni divide quel 5% tra i %1 "
                          "generatori e i due confronti di ciascuno (la media e la distribuzione dei numeri "
                          "indovinati): ogni confronto va superato al livello di %2 (p corretto sotto 0,05, "
                          "intervallo della media al %3), così la probabilità che anche uno solo dei generatori "
                          "equi venga segnalato resta al più del 5%.")
        .arg(generatori)
        .arg(Italiano().toString(Alfa / confronti, 'f', 6))
        .arg(Italiano().toString(LivelloIntervallo(generatori) * 100, 'f', 2) + u'%');
}

QString TestoEsitoBacktest(const EsitoBacktest &esito, qsizetype estrazioni, int giocatePerEstrazione, quint32 seme)
{
    // Adds up the skipped draws of all generators; the sentence about skipped draws is added only
    // when that total is positive.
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
    if (saltate > 0)
        testo += QStringLiteral(" Estrazioni saltate perché il generatore non poteva completare una giocata: %1.")
                     .arg(Intero(saltate));
    // The number of comparisons is the number of generators passed to the correction text.
    return testo + u' ' + TestoCorrezione(int(esito.Confronti.size()));
}

// Builds the paragraphs for one generator: its name, the full verdict, and then only the
// statistics that were computed. The mean paragraph needs a mean that is not NaN and shows "—" for
// an interval level that is NaN. The p paragraph needs a p-value that is not NaN.
QStringList CommentoConfronto(const Confronto &c)
{
    QStringList paragrafi{c.Nome, TestoGiudizio(c.Giudizio)};
    if (!std::isnan(c.Media))
        paragrafi << QStringLiteral("Media: %1 numeri indovinati per giocata (intervallo corretto, al %2: "
                                    "%3 – %4); il caso dà 0,4.")
                         .arg(Decimale(c.Media, 4),
                              std::isnan(c.LivelloIntervallo) ? QStringLiteral("—")
                                                              : Decimale(c.LivelloIntervallo * 100, 2) + u'%',
                              Decimale(c.MediaMin, 4), Decimale(c.MediaMax, 4));
    if (!std::isnan(c.PValore))
        paragrafi << QStringLiteral("Distribuzione dei numeri indovinati: p = %1, p corretto = %2.")
                         .arg(Probabilita(c.PValore), Probabilita(c.PValoreCorretto))
                         .replace(QStringLiteral("= <"), QStringLiteral("<"));
    // The paragraph about plays of one draw moving together appears only when the design effect is
    // above 1.05.
    if (c.EffettoDisegno > 1.05)
        paragrafi << QStringLiteral("Le giocate di una stessa estrazione si somigliano: il test ne tiene conto "
                                    "(effetto %1).")
                         .arg(Decimale(c.EffettoDisegno, 2));
    return paragrafi;
}

// --- ModelloVerifica

ModelloVerifica::ModelloVerifica(QStringList titoli, QStringList spiegazioni, QObject *genitore)
    : QAbstractTableModel(genitore), m_titoli(std::move(titoli)), m_spiegazioni(std::move(spiegazioni))
{
}

// A valid parent gets no rows, which keeps the table flat; the subclass's Righe gives the count at
// the top level.
int ModelloVerifica::rowCount(const QModelIndex &genitore) const
{
    return genitore.isValid() ? 0 : Righe();
}

int ModelloVerifica::columnCount(const QModelIndex &genitore) const
{
    return genitore.isValid() ? 0 : int(m_titoli.size());
}

// Vertical headers and sections outside the titles go to the base class. A tooltip appears only
// where an explanation exists and is not empty, and value() lets the explanation list be shorter
// than the titles.
QVariant ModelloVerifica::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento != Qt::Horizontal || sezione < 0 || sezione >= m_titoli.size())
        return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
    if (ruolo == Qt::DisplayRole)
        return m_titoli.at(sezione);
    if (ruolo == Qt::ToolTipRole && !m_spiegazioni.value(sezione).isEmpty())
        return m_spiegazioni.at(sezione);
    return {};
}

// --- ModelloConfronti

namespace {

// The titles must follow the order of ModelloConfronti's column constants, since data() picks each
// value by column number.
QStringList TitoliConfronti()
{
    QStringList titoli{QStringLiteral("Generatore"), QStringLiteral("Verdetto"), QStringLiteral("Giocate"),
                       QStringLiteral("Estrazioni saltate")};
    // Two columns for each number of matches k from 0 to MassimoIndovinati, observed first and
    // then expected; this even/odd layout is what data() decodes.
    for (int k = 0; k <= MassimoIndovinati; ++k)
        titoli << QStringLiteral("%1 oss.").arg(k) << QStringLiteral("%1 att.").arg(k);
    return titoli << QStringLiteral("Media indovinati") << QStringLiteral("IC 95% min")
                  << QStringLiteral("IC 95% max") << QStringLiteral("Chi quadro")
                  << QStringLiteral("Gradi di libertà") << QStringLiteral("p") << QStringLiteral("p corretto")
                  << QStringLiteral("Verdetto");
}

// One explanation per column, in the same order as the titles; an empty string means that column
// has no tooltip.
QStringList SpiegazioniConfronti()
{
    QStringList spiegazioni{QString(),
                            QStringLiteral("Confronto con il caso della media e della distribuzione dei numeri "
                                           "indovinati, corretto per il numero di generatori"),
                            QString(), QStringLiteral("Estrazioni in cui il generatore non poteva "
                                                      "completare una giocata")};
    for (int k = 0; k <= MassimoIndovinati; ++k)
        spiegazioni << QStringLiteral("Giocate che hanno indovinato %1 numeri").arg(k)
                    << QStringLiteral("Giocate attese con %1 numeri indovinati, se si gioca a caso").arg(k);
    return spiegazioni
           << QStringLiteral("Numeri indovinati in media per giocata; il caso dà 0,4")
           << QStringLiteral("Limite inferiore dell'intervallo della media, al livello corretto per il numero "
                             "di generatori")
           << QStringLiteral("Limite superiore dell'intervallo della media, al livello corretto per il numero "
                             "di generatori")
           << QStringLiteral("Scarto tra osservate e attese, classi rare unite (almeno 5 attese ciascuna), "
                             "diviso per l'effetto disegno")
           << QStringLiteral("Gradi di libertà del test dopo la correzione di Rao–Scott del secondo ordine")
           << QStringLiteral("Probabilità di uno scarto almeno così grande giocando a caso")
           << QStringLiteral("p moltiplicato per due confronti per generatore e per il numero di generatori "
                             "(Bonferroni), al più 1")
           << QStringLiteral("Quanto le giocate di una stessa estrazione si muovono insieme (1: come "
                             "giocate indipendenti); il chi quadro ne è diviso");
}

} // namespace

ModelloConfronti::ModelloConfronti(QObject *genitore)
    : ModelloVerifica(TitoliConfronti(), SpiegazioniConfronti(), genitore)
{
}

int ModelloConfronti::Righe() const
{
    return int(m_confronti.size());
}

// Resetting around the copy makes the views drop their old indexes and fetch every row again.
void ModelloConfronti::Imposta(const EsitoBacktest &esito)
{
    beginResetModel();
    m_confronti = esito.Confronti;
    endResetModel();
}

QVariant ModelloConfronti::data(const QModelIndex &indice, int ruolo) const
{
    // checkIndex also confirms that the row and column are within this model, so the at() below is
    // in range.
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid))
        return {};
    const Confronto &c = m_confronti.at(indice.row());
    const int colonna = indice.column();
    if (ruolo == Qt::TextAlignmentRole)
        return Allineamento(colonna != Generatore && colonna != Giudizio);
    // The name and verdict columns show the full verdict as a tooltip; other columns show none.
    if (ruolo == Qt::ToolTipRole)
        return colonna == Giudizio || colonna == Generatore ? TestoGiudizio(c.Giudizio) : QVariant();
    if (ruolo != Qt::DisplayRole && ruolo != RuoloValore)
        return {};
    const bool testo = ruolo == Qt::DisplayRole;

    // Offset from the first distribution column: even means observed, odd means expected. Column
    // PrimaDistribuzione + 5 gives offset 5, so k = 2, odd: the expected count of plays with 2
    // matches, shown with one decimal.
    if (colonna >= PrimaDistribuzione && colonna < Media) {
        const int k = (colonna - PrimaDistribuzione) / 2;
        if ((colonna - PrimaDistribuzione) % 2 == 0)
            return testo ? QVariant(Intero(c.Osservati[k])) : QVariant(c.Osservati[k]);
        return testo ? QVariant(Decimale(c.Attesi[k], 1)) : QVariant(c.Attesi[k]);
    }
    switch (colonna) {
    case Generatore:
        return c.Nome;
    case Giocate:
        return testo ? QVariant(Intero(c.Giocate)) : QVariant(c.Giocate);
    case Saltate:
        return testo ? QVariant(Intero(c.Saltate)) : QVariant(c.Saltate);
    case Media:
        return testo ? QVariant(Decimale(c.Media, 4)) : ValoreDecimale(c.Media);
    case MediaMin:
        return testo ? QVariant(Decimale(c.MediaMin, 4)) : ValoreDecimale(c.MediaMin);
    case MediaMax:
        return testo ? QVariant(Decimale(c.MediaMax, 4)) : ValoreDecimale(c.MediaMax);
    case ChiQuadro:
        return testo ? QVariant(Decimale(c.ChiQuadro, 2)) : ValoreDecimale(c.ChiQuadro);
    case Gradi:
        // Left blank when the test had no degrees of freedom or the effective value is NaN.
        // Otherwise the shown value is the effective, possibly fractional, degrees of freedom.
        if (c.Gradi <= 0 || std::isnan(c.GradiEffettivi))
            return QVariant();
        return testo ? QVariant(Decimale(c.GradiEffettivi, 2)) : QVariant(c.GradiEffettivi);
    case Effetto:
        return c.Gradi <= 0 ? QVariant() : testo ? QVariant(Decimale(c.EffettoDisegno, 2)) : QVariant(c.EffettoDisegno);
    case PValore:
        return testo ? QVariant(Probabilita(c.PValore)) : ValoreDecimale(c.PValore);
    case PCorretto:
        return testo ? QVariant(Probabilita(c.PValoreCorretto)) : ValoreDecimale(c.PValoreCorretto);
    case Giudizio:
        // The short verdict serves both roles, so sorting and export use the same text as the
        // cell.
        return GiudizioBreve(c.Giudizio);
    default:
        return {};
    }
}

// --- ModelloRiscontri

ModelloRiscontri::ModelloRiscontri(QObject *genitore)
    : ModelloVerifica({QStringLiteral("Riga"), QStringLiteral("Giocata"), QStringLiteral("Data"),
                       QStringLiteral("Concorso"), QStringLiteral("Estrazione"), QStringLiteral("Indovinati"),
                       QStringLiteral("Categoria"), QStringLiteral("SuperStar")},
                      {QStringLiteral("Riga della giocata nel testo"), QString(), QString(), QString(),
                       QStringLiteral("I sei numeri, il Jolly (J) e il SuperStar (SS)")},
                      genitore)
{
}

int ModelloRiscontri::Righe() const
{
    return int(m_righe.size());
}

// The plays and draws are copied because each row refers to them only by index (Giocata,
// Estrazione). They must be the lists the period was checked against, or data() reads the wrong
// entries or goes out of range.
void ModelloRiscontri::Imposta(const QList<TGiocata> &giocate, const TEstrazioni &estrazioni,
                               const RiscontroPeriodo &periodo)
{
    beginResetModel();
    m_giocate = giocate;
    m_estrazioni = estrazioni;
    m_righe = periodo.Righe;
    endResetModel();
}

// A row counts as winning when it reaches any category other than Nessuna or when the SuperStar
// matched. The row must be within range.
bool ModelloRiscontri::Vincente(int riga) const
{
    const Riscontro &r = m_righe.at(riga).Esito;
    return r.Categoria != TCategoria::Nessuna || r.Superstar;
}

QVariant ModelloRiscontri::data(const QModelIndex &indice, int ruolo) const
{
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid))
        return {};
    const RigaRiscontro &riga = m_righe.at(indice.row());
    const TGiocata &g = m_giocate.at(riga.Giocata);
    const TEstrazione &e = m_estrazioni.at(riga.Estrazione);
    const Riscontro &r = riga.Esito;
    const int colonna = indice.column();
    if (ruolo == Qt::TextAlignmentRole)
        return Allineamento(colonna == Riga || colonna == Concorso);
    // Both highlight roles are answered only in the play column: the list of matched numbers and
    // whether the SuperStar matched.
    if (ruolo == RuoloIndovinati)
        return colonna == Giocata ? QVariant::fromValue(r.Indovinati) : QVariant();
    if (ruolo == RuoloSuperstarIndovinato)
        return colonna == Giocata ? QVariant(r.Superstar) : QVariant();
    if (ruolo != Qt::DisplayRole && ruolo != RuoloValore)
        return {};
    const bool testo = ruolo == Qt::DisplayRole;
    switch (colonna) {
    case Riga:
        return g.Riga;
    case Giocata:
        return TestoGiocata(g);
    case Data:
        // For export and sorting the value is the QDate itself, so rows sort by date rather than
        // by day number, and CampoCsv still writes it as dd/MM/yyyy.
        return testo ? QVariant(e.Data.toString(QStringLiteral("dd/MM/yyyy"))) : QVariant(e.Data);
    case Concorso:
        return e.Concorso;
    case Estrazione:
        return NumeriEstrazione(e);
    case Indovinati:
        // The cell shows which numbers matched, while sorting and export get how many matched.
        return testo ? QVariant(Elenco(r.Indovinati)) : QVariant(qint32(r.Indovinati.size()));
    case Categoria:
        // The name in the export too: "punti 5+1" sorts after "punti 5" as it should.
        return TestoCategoria(r.Categoria);
    case Superstar:
        // Blank for a play without a SuperStar, so the column never reports a miss that was never
        // played.
        if (!g.Superstar)
            return QVariant();
        return testo ? QVariant(r.Superstar ? QStringLiteral("sì") : QStringLiteral("no")) : QVariant(r.Superstar);
    default:
        return {};
    }
}

// --- ModelloConteggi

namespace {

// One column per category from Punti2 up to the last one, then SuperStar. The count must match
// ModelloConteggi::Superstar, which data() treats apart from the categories.
QStringList TitoliConteggi()
{
    QStringList titoli{QStringLiteral("Riga"), QStringLiteral("Giocata"), QStringLiteral("Estrazioni")};
    for (int c = int(TCategoria::Punti2); c < NumeroCategorie; ++c)
        titoli << TestoCategoria(TCategoria(c));
    return titoli << QStringLiteral("SuperStar");
}

} // namespace

ModelloConteggi::ModelloConteggi(QObject *genitore) : ModelloVerifica(TitoliConteggi(), {}, genitore) {}

// Imposta always appends a total row; with no plays even that row is hidden, so the table is
// empty.
int ModelloConteggi::Righe() const
{
    return m_giocate.isEmpty() ? 0 : int(m_conteggi.size());
}

// The total goes after the per-play counts, so the total row's index equals the number of plays,
// which data() uses to recognise it.
void ModelloConteggi::Imposta(const QList<TGiocata> &giocate, const RiscontroPeriodo &periodo)
{
    beginResetModel();
    m_giocate = giocate;
    m_conteggi = periodo.PerGiocata;
    m_conteggi.append(periodo.Totale);
    endResetModel();
}

QVariant ModelloConteggi::data(const QModelIndex &indice, int ruolo) const
{
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid))
        return {};
    const bool totale = indice.row() == m_giocate.size();
    const Conteggio &c = m_conteggi.at(indice.row());
    const int colonna = indice.column();
    if (ruolo == Qt::TextAlignmentRole)
        return Allineamento(colonna != Giocata);
    if (ruolo != Qt::DisplayRole && ruolo != RuoloValore)
        return {};
    const bool testo = ruolo == Qt::DisplayRole;
    auto numero = [&](qint64 v) { return testo ? QVariant(Intero(v)) : QVariant(v); };
    switch (colonna) {
    case Riga:
        return totale ? QVariant() : QVariant(m_giocate.at(indice.row()).Riga);
    case Giocata:
        return totale ? QStringLiteral("Totale") : TestoGiocata(m_giocate.at(indice.row()));
    case Controlli:
        // Each play meets every draw once: the total's column is the draws, not plays × draws.
        return numero(totale ? c.Controlli / std::max<qint64>(1, m_giocate.size()) : c.Controlli);
    case Superstar:
        return numero(c.Superstar);
    default:
        // Column PrimaCategoria maps to Punti2, and each later column to the next category, as the
        // index into PerCategoria.
        return numero(c.PerCategoria[size_t(colonna - PrimaCategoria + int(TCategoria::Punti2))]);
    }
}

// --- ModelloScartate

ModelloScartate::ModelloScartate(QObject *genitore)
    : ModelloVerifica({QStringLiteral("Riga"), QStringLiteral("Testo"), QStringLiteral("Motivo")}, {}, genitore)
{
}

int ModelloScartate::Righe() const
{
    return int(m_righe.size());
}

void ModelloScartate::Imposta(const QList<RigaNonValida> &righe)
{
    beginResetModel();
    m_righe = righe;
    endResetModel();
}

// The display and RuoloValore roles give the same plain values: the line number, the line's text
// and the reason.
QVariant ModelloScartate::data(const QModelIndex &indice, int ruolo) const
{
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid))
        return {};
    const RigaNonValida &r = m_righe.at(indice.row());
    if (ruolo == Qt::TextAlignmentRole)
        return Allineamento(indice.column() == Riga);
    if (ruolo != Qt::DisplayRole && ruolo != RuoloValore)
        return {};
    switch (indice.column()) {
    case Riga:
        return r.Riga;
    case Testo:
        return r.Testo;
    case Motivo:
        return r.Motivo;
    default:
        return {};
    }
}

