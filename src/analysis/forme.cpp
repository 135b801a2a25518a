// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/forme.h"

#include "analysis/uniformita.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Half the range, split by integer division; CalcolaLegge makes the same split with numeri / 2, so
// the observed count and the exact law agree on which numbers are low.
constexpr int NumeriBassi = NumeroMassimo / 2;
// Decades are counted from 1: zero-based number b falls in decade b / AmpiezzaDecina, so 1-10 is
// decade 0 and 81-90 is decade 8.
constexpr int AmpiezzaDecina = 10;

// The texts of one shape; diQuale completes the sentence FraseUniformita writes about that shape's
// test.
struct Descrizione
{
    const char *chiave;
    const char *nome;
    const char *spiegazione;
    const char *diQuale; // "Le frequenze …" of the test's reading
};

// The table is indexed by the enum's value with no bounds check, so its entries must stay in the
// order of Forma and TutteLeForme, one per shape.
const Descrizione &Descrivi(Forma forma)
{
    static const Descrizione descrizioni[] = {
        {"somma", "Somma dei sei", "La somma dei sei numeri estratti, da 21 a 525.", "della somma"},
        {"pari", "Numeri pari", "Quanti dei sei numeri sono pari, da 0 a 6.", "del numero di pari"},
        {"bassi", "Numeri bassi (1-45)", "Quanti dei sei numeri sono tra 1 e 45, da 0 a 6.", "del numero di bassi"},
        {"consecutivi", "Coppie di consecutivi",
         "Quante coppie di numeri vicini, tra i sei in ordine, differiscono di uno, da 0 a 5 "
         "(3 4 5 sono due coppie).",
         "del numero di coppie di consecutivi"},
        {"decine", "Decine toccate",
         "Quante decine diverse toccano i sei numeri (1-10, 11-20, … 81-90), da 1 a 6.",
         "del numero di decine toccate"},
    };
    return descrizioni[static_cast<size_t>(forma)];
}

} // namespace

// Each of these three converts the static UTF-8 text on every call.
QString ChiaveForma(Forma forma)
{
    return QString::fromUtf8(Descrivi(forma).chiave);
}

QString NomeForma(Forma forma)
{
    return QString::fromUtf8(Descrivi(forma).nome);
}

QString SpiegazioneForma(Forma forma)
{
    return QString::fromUtf8(Descrivi(forma).spiegazione);
}

std::optional<std::array<int, TutteLeForme.size()>> ValoriForme(const std::array<qint32, NumeriPerGiocata> &numeri)
{
    // The six as bits of 1..90, so that neither a sort nor a nested loop is
    // needed; counted by hand, as a popcount instruction cannot be assumed.
    std::array<quint64, 2> bit{}; // number n is bit n − 1
    int somma = 0, pari = 0, bassi = 0;
    quint32 decine = 0;
    bool ripetuto = false;
    // Example {3, 4, 5, 20, 41, 90}: sum 163, three even (4, 20, 90), five low (up to 45), decade
    // bits 0, 1, 4, 8 so four decades, and two consecutive pairs (3-4, 4-5).
    for (const qint32 n : numeri) {
        // An out-of-range number stops at once, before its shift could go past the mask words.
        if (n < 1 || n > NumeroMassimo)
            return std::nullopt;
        const auto b = unsigned(n - 1);
        const quint64 maschera = quint64(1) << (b % 64);
        // Tested before the bit is set, so only a second copy of a number raises the flag.
        ripetuto |= (bit[b / 64] & maschera) != 0;
        bit[b / 64] |= maschera;
        somma += n;
        pari += n % 2 == 0;
        bassi += n <= NumeriBassi;
        // One bit per decade, so repeated decades set the same bit and the count below sees
        // distinct decades only.
        decine |= 1u << (b / AmpiezzaDecina);
    }
    // A repeat rejects the draw only after the loop; the sums collected so far are discarded with
    // it.
    if (ripetuto)
        return std::nullopt;
    int consecutivi = 0, toccate = 0;
    for (const qint32 n : numeri) // is n + 1 (bit n) there too?
        consecutivi += n < NumeroMassimo && ((bit[unsigned(n) / 64] >> (unsigned(n) % 64)) & 1) != 0;
    // Each pass clears the lowest set bit, so the loop runs once per decade touched.
    for (; decine != 0; decine &= decine - 1)
        ++toccate;
    // Order must match TutteLeForme, as CalcolaForme indexes this array by the shape's position.
    return std::array<int, TutteLeForme.size()>{somma, pari, bassi, consecutivi, toccate};
}

// ---------------------------------------------------------------- the laws

qint64 LeggeForma::Combinazioni(int valore) const
{
    // Values outside minimo..massimo count 0; at() guards the list index inside the range.
    return valore < minimo || valore > massimo ? 0 : combinazioni.at(valore - minimo);
}

double LeggeForma::Probabilita(int valore) const
{
    // A law from invalid input has totale 0 and gives 0 rather than dividing by zero.
    return totale > 0 ? double(Combinazioni(valore)) / double(totale) : 0.0;
}

double LeggeForma::ProbabilitaTra(int da, int a) const
{
    qint64 conta = 0;
    // The range is clamped to the law's; reversed or disjoint bounds run the loop zero times and
    // give 0.
    for (int v = std::max(da, minimo); v <= std::min(a, massimo); ++v)
        conta += Combinazioni(v);
    return totale > 0 ? double(conta) / double(totale) : 0.0;
}

LeggeForma CalcolaLegge(Forma forma, int numeri, int estratti)
{
    LeggeForma legge;
    legge.forma = forma;
    // Invalid sizes return a law with minimo and massimo 0, no counts and totale 0.
    if (numeri < 1 || estratti < 1 || estratti > numeri)
        return legge;
    const int bassi = numeri / 2;
    // Rounded up, so a last partial decade still counts: 90 numbers give 9 decades, 25 give 3.
    const int decine = (numeri + AmpiezzaDecina - 1) / AmpiezzaDecina;
    int massimo = 0;
    switch (forma) {
    case Forma::Somma:
        // The smallest sum is 1 + … + estratti and the largest is the top estratti numbers: for
        // six of 90, 21 and 6 × 175 / 2 = 525.
        legge.minimo = estratti * (estratti + 1) / 2;
        massimo = estratti * (2 * numeri - estratti + 1) / 2;
        break;
    case Forma::Pari:
    case Forma::Bassi:
        massimo = estratti;
        break;
    case Forma::Consecutivi:
        massimo = estratti - 1;
        break;
    case Forma::Decine:
        legge.minimo = 1;
        // A draw cannot touch more decades than it has numbers or than exist: min(6, 9) = 6.
        massimo = std::min(estratti, decine);
        break;
    }
    legge.massimo = massimo;

    // Through the numbers one at a time, each taken or not: the count of
    // ways to have taken j of them with the value so far v, and a flag that
    // is the last number taken (neighbours) or its decade touched (decades).
    const int valori = massimo + 1;
    // A flat 3-D table with the flag innermost; for the sum of six of 90 it holds 7 × 526 × 2 =
    // 7364 counts.
    const auto indice = [valori](int j, int v, int f) { return (size_t(j) * size_t(valori) + size_t(v)) * 2 + size_t(f); };
    std::vector<qint64> conti(indice(estratti, massimo, 1) + 1, 0), nuovi(conti.size());
    // Before any number is seen there is one way: nothing taken, value 0, flag clear.
    conti[indice(0, 0, 0)] = 1;
    for (int x = 1; x <= numeri; ++x) {
        // At the first number of each decade (1, 11, 21, …) the "decade touched" flag is folded
        // back into the clear flag, so the next number taken here counts as a new decade.
        if (forma == Forma::Decine && (x - 1) % AmpiezzaDecina == 0)
            for (int j = 0; j <= estratti; ++j)
                for (int v = 0; v <= massimo; ++v)
                    conti[indice(j, v, 0)] += std::exchange(conti[indice(j, v, 1)], 0);
        // Each step builds the next table from scratch; without the clear, counts from two steps
        // back would leak in.
        std::fill(nuovi.begin(), nuovi.end(), 0);
        for (int j = 0; j <= estratti; ++j)
            for (int v = 0; v <= massimo; ++v)
                for (int f = 0; f < 2; ++f) {
                    const qint64 c = conti[indice(j, v, f)];
                    if (c == 0)
                        continue;
                    // Skipping x keeps the count. For neighbours the flag clears, since x + 1 can
                    // no longer follow a taken number. For decades it stays, because the decade is
                    // still touched.
                    nuovi[indice(j, v, forma == Forma::Consecutivi ? 0 : f)] += c;
                    // A full selection can only skip the remaining numbers.
                    if (j == estratti)
                        continue;
                    // The sum adds x. Even and low add 1 when x qualifies. Neighbours add 1 when x
                    // − 1 was taken. Decades add 1 only for the first number taken in the decade.
                    // Taking x always sets the flag.
                    int passo = 0;
                    switch (forma) {
                    case Forma::Somma: passo = x; break;
                    case Forma::Pari: passo = x % 2 == 0; break;
                    case Forma::Bassi: passo = x <= bassi; break;
                    case Forma::Consecutivi: passo = f; break;
                    case Forma::Decine: passo = 1 - f; break;
                    }
                    nuovi[indice(j + 1, v + passo, 1)] += c;
                }
        // The filled table becomes the current one; the old one is cleared at the top of the next
        // step.
        conti.swap(nuovi);
    }
    for (int v = legge.minimo; v <= massimo; ++v) {
        // Both flag states are added, as the flag matters only during the walk. Across all values
        // the counts sum to C(numeri, estratti), which is 622 614 630 for six of 90.
        const qint64 c = conti[indice(estratti, v, 0)] + conti[indice(estratti, v, 1)];
        legge.combinazioni.append(c);
        legge.totale += c;
    }
    return legge;
}

const LeggeForma &Legge(Forma forma)
{
    // Computed once on first use (C++ guarantees a single initialisation of a function-local
    // static) and stored by the enum's value.
    static const std::array<LeggeForma, TutteLeForme.size()> leggi = [] {
        std::array<LeggeForma, TutteLeForme.size()> l;
        for (const Forma f : TutteLeForme)
            l[static_cast<size_t>(f)] = CalcolaLegge(f, NumeroMassimo, NumeriPerGiocata);
        return l;
    }();
    return leggi[static_cast<size_t>(forma)];
}

// ---------------------------------------------------------------- a period

FormeOsservate CalcolaForme(std::span<const TEstrazione> estrazioni)
{
    FormeOsservate risultato;
    std::array<std::vector<qint64>, TutteLeForme.size()> conti;
    // Each counter spans 0..massimo, so a shape's value is its own index; for the sum, slots 0..20
    // stay unused.
    std::array<qint64 *, TutteLeForme.size()> daZero{}; // indexed by the value itself
    for (const Forma f : TutteLeForme) {
        conti[size_t(f)].assign(size_t(Legge(f).massimo + 1), 0);
        daZero[size_t(f)] = conti[size_t(f)].data();
    }
    for (const TEstrazione &e : estrazioni) {
        const auto valori = ValoriForme(e.Numeri);
        // Draws ValoriForme rejects are only counted, so they weigh on neither the observed counts
        // nor the expected ones.
        if (!valori) {
            ++risultato.scartate;
            continue;
        }
        for (size_t f = 0; f < TutteLeForme.size(); ++f)
            ++daZero[f][(*valori)[f]];
    }
    risultato.estrazioni = qsizetype(estrazioni.size()) - risultato.scartate;
    // The expected counts and bands use the accepted draws only.
    const auto n = double(risultato.estrazioni);

    for (const Forma f : TutteLeForme) {
        const LeggeForma &legge = Legge(f);
        FormaOsservata &forma = risultato.forme[size_t(f)];
        forma.forma = f;
        std::vector<qint64> osservati;
        std::vector<double> attesi;
        for (int v = legge.minimo; v <= legge.massimo; ++v) {
            RigaForma riga;
            riga.valore = v;
            riga.estrazioni = conti[size_t(f)][size_t(v)];
            riga.probabilita = legge.Probabilita(v);
            // A value neither possible nor seen gives no row and no chi-square class.
            if (riga.probabilita == 0 && riga.estrazioni == 0)
                continue;
            riga.attese = n * riga.probabilita;
            // The band is binomial: n accepted draws, each landing on this value with the exact
            // chance.
            riga.banda = Probabilita::Banda95(risultato.estrazioni, riga.probabilita);
            forma.righe.append(riga);
            osservati.push_back(riga.estrazioni);
            attesi.push_back(riga.attese);
        }
        // The smallest kept value, or 0 when no row survives, goes to RaggruppaClassi with the
        // counts.
        forma.classi = RaggruppaClassi(osservati, attesi, forma.righe.isEmpty() ? 0 : forma.righe.first().valore);
        forma.test = CalcolaChiQuadro(forma.classi);
        // Without a computable test the reading says why, naming the minimum of two classes with 5
        // expected draws each.
        forma.frase = forma.test.calcolabile
                          ? FraseUniformita(QString::fromUtf8(Descrivi(f).diQuale), forma.test.pValore)
                          : QStringLiteral("Troppe poche estrazioni per il test del chi quadro: servono almeno due "
                                           "classi di valori con almeno 5 estrazioni attese ciascuna.");
    }
    return risultato;
}

QString TestoScartate(qsizetype scartate)
{
    // Singular and plural differ in the Italian verb; zero or fewer draws give an empty note.
    if (scartate == 1)
        return QStringLiteral("1 estrazione con un numero fuori da 1..90 o ripetuto non è stata contata "
                              "(vedi \"Controllo storico\").");
    if (scartate > 1)
        return QStringLiteral("%1 estrazioni con un numero fuori da 1..90 o ripetuto non sono state contate "
                              "(vedi \"Controllo storico\").")
            .arg(NumeroIntero(scartate));
    return {};
}

QString RiepilogoForme(const FormeOsservate &forme, bool conBande)
{
    // %2 is the number of six-number combinations, taken from the sum's law; every shape's law has
    // the same total.
    return QStringLiteral("%1 estrazioni. Per ogni valore: le estrazioni osservate e quelle attese da "
                          "un'estrazione equa (estrazioni × probabilità esatta, contata sulle %2 combinazioni "
                          "possibili dei sei numeri)%3. Il test del chi quadro raggruppa i valori rari così che "
                          "ogni classe ne attenda almeno 5.")
        .arg(NumeroIntero(forme.estrazioni))
        .arg(TestoCella(Legge(Forma::Somma).totale, {QString(), 0, {}, {}, Colonna::Forma::Migliaia}),
             conBande ? QStringLiteral(", con la banda che contiene almeno il 95% dei conteggi di "
                                             "un'estrazione equa")
                            : QString());
}

QString TestoChiQuadro(const FormaOsservata &forma)
{
    if (!forma.test.calcolabile)
        return QStringLiteral("Test del chi quadro non calcolabile.");
    return QStringLiteral("χ² = %1 con %2 gradi di libertà (%3 classi), %4")
        .arg(NumeroDecimale(forma.test.statistica, 2))
        .arg(forma.test.gradiLiberta)
        .arg(forma.classi.size())
        .arg(TestoPValore(forma.test.pValore));
}

namespace {

// The column order must follow ColonnaForma. The last three columns, bands and the out-of-band
// mark, exist only with conBande.
QList<Colonna> ColonneDiForma(bool conBande)
{
    QList<Colonna> colonne = {
        {QStringLiteral("Valore"), 0, {}},
        {QStringLiteral("Estrazioni"), 0, QStringLiteral("Estrazioni del periodo con questo valore")},
        {QStringLiteral("Attese"), 2, QStringLiteral("Estrazioni attese da un'estrazione equa: estrazioni × probabilità")},
        {QStringLiteral("Probabilità"), 0, QStringLiteral("Probabilità esatta del valore in un'estrazione equa"), {},
         Colonna::Forma::Probabilita},
    };
    if (conBande)
        colonne << Colonna{QStringLiteral("Banda min"), 0,
                           QStringLiteral("La banda contiene almeno il 95% dei conteggi di un'estrazione equa")}
                << Colonna{QStringLiteral("Banda max"), 0,
                           QStringLiteral("La banda contiene almeno il 95% dei conteggi di un'estrazione equa")}
                << Colonna{QStringLiteral("Fuori banda"), 0,
                           QStringLiteral("Conteggio fuori dalla banda di almeno il 95% di un'estrazione equa")};
    return colonne;
}

QList<QVariant> Riga(const RigaForma &r, bool conBande)
{
    // Cells in the same order as ColonneDiForma: value, draws, expected, chance, then the band
    // cells if asked.
    QList<QVariant> riga = {r.valore, r.estrazioni, r.attese, r.probabilita};
    if (conBande)
        riga << r.banda.minimo << r.banda.massimo
             << (!r.FuoriBanda()                  ? QString()
                 : r.estrazioni < r.banda.minimo ? QStringLiteral("sotto")
                                                 : QStringLiteral("sopra"));
    return riga;
}

} // namespace

// The single-shape table always shows the bands, so its columns match every ColonnaForma index.
Tabella TabellaForma(const FormaOsservata &forma)
{
    Tabella t;
    t.colonne = ColonneDiForma(true);
    t.righe.reserve(forma.righe.size());
    for (const RigaForma &r : forma.righe)
        t.righe.append(Riga(r, true));
    return t;
}

Tabella TabellaForme(const FormeOsservate &forme, bool conBande)
{
    Tabella t;
    t.colonne = ColonneDiForma(conBande);
    // The shape's key comes first in every row, so the per-shape columns shift one place right.
    t.colonne.prepend({QStringLiteral("Forma"), 0, {}});
    for (const FormaOsservata &forma : forme.forme)
        for (const RigaForma &r : forma.righe)
            t.righe.append(QList<QVariant>{ChiaveForma(forma.forma)} + Riga(r, conBande));
    return t;
}

// ---------------------------------------------------------------- a range in words

QString PercentualeBreve(double p)
{
    if (p <= 0)
        return QStringLiteral("0%");
    if (p >= 1)
        return QStringLiteral("100%");
    // One decimal, or as many as it takes for two significant digits, and
    // never "100,0%" for a chance short of certainty.
    const double percento = p * 100;
    // Enough decimals for two significant digits, at least one. For 0.34%, log10 is about −0.47,
    // floor −1, so two decimals; 71.2% keeps one.
    int decimali = std::max(1, 1 - int(std::floor(std::log10(percento))));
    QString testo = NumeroDecimale(percento, decimali);
    // A chance such as 99.996% rounds to 100 at one or two decimals, so decimals grow until it
    // does not; the cap of 15 stops the loop near the limit of a double's precision.
    while (testo.startsWith(QStringLiteral("100")) && decimali < 15)
        testo = NumeroDecimale(percento, ++decimali);
    return testo + u'%';
}

QString FraseIntervallo(Forma forma, int da, int a)
{
    // Bounds may come in either order.
    if (da > a)
        std::swap(da, a);
    const QString p = PercentualeBreve(Legge(forma).ProbabilitaTra(da, a));
    const bool uno = da == a;
    const QString quanti = uno ? QStringLiteral("esattamente %1").arg(da) : QStringLiteral("da %1 a %2").arg(da).arg(a);
    switch (forma) {
    // The sum has its own wording; the count shapes share "esattamente N" or "da N a M" with the
    // same chance.
    case Forma::Somma:
        return uno ? QStringLiteral("la somma %1 esce nel %2 delle estrazioni").arg(da).arg(p)
                   : QStringLiteral("la somma tra %1 e %2 esce nel %3 delle estrazioni").arg(da).arg(a).arg(p);
    case Forma::Pari:
        return QStringLiteral("%1 numeri pari escono nel %2 delle estrazioni").arg(quanti, p);
    case Forma::Bassi:
        return QStringLiteral("%1 numeri bassi (1-45) escono nel %2 delle estrazioni").arg(quanti, p);
    case Forma::Consecutivi:
        return QStringLiteral("%1 coppie di consecutivi escono nel %2 delle estrazioni").arg(quanti, p);
    case Forma::Decine:
        return QStringLiteral("i sei numeri toccano %1 decine nel %2 delle estrazioni").arg(quanti, p);
    }
    return {};
}
