// SPDX-License-Identifier: GPL-3.0-or-later
#include "verification/backtest.h"

#include "analysis/periodo.h"
#include "analysis/probabilita.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int Classi = MassimoIndovinati + 1;

// The numbers 1..90 of a draw as bits; a number outside 1..90 in the history
// matches nothing.
struct Maschera
{
    std::array<quint64, 2> bit{};

    explicit Maschera(const TEstrazione &e)
    {
        for (const qint32 n : e.Numeri)
            if (n >= 1 && n <= 90)
                bit[size_t(n >> 6)] |= quint64(1) << (n & 63);
    }
    bool Contiene(qint32 n) const { return n >= 1 && n <= 90 && (bit[size_t(n >> 6)] >> (n & 63)) & 1u; }
};

// Variance of the ratio sum(y)/sum(x) over the draws, from the sums of y²,
// y·x and x² (draws taken as the independent units).
double VarianzaRapporto(double rapporto, double yy, double yx, double xx, double estrazioni, double giocate)
{
    const double residui = std::max(0.0, yy - 2 * rapporto * yx + rapporto * rapporto * xx);
    return estrazioni / (estrazioni - 1) * residui / (giocate * giocate);
}

} // namespace

std::array<double, MassimoIndovinati + 1> DistribuzioneCaso()
{
    std::array<double, Classi> p{};
    for (int k = 0; k < Classi; ++k)
        p[k] = Probabilita::ProbabilitaCorrispondenze(k);
    return p;
}

void AccumuloIndovinati::AggiungiEstrazione(const std::array<qint64, MassimoIndovinati + 1> &perIndovinati)
{
    for (int j = 0; j < Classi; ++j) {
        m_osservati[j] += perIndovinati[j];
        for (int l = 0; l < Classi; ++l)
            m_prodotti[j][l] += perIndovinati[j] * perIndovinati[l];
    }
    ++m_estrazioni;
}

Confronto AccumuloIndovinati::Valuta(const QString &nome, int numeroGeneratori) const
{
    Confronto c;
    c.Nome = nome;
    c.Estrazioni = m_estrazioni;
    c.Saltate = m_saltate;
    c.Osservati = m_osservati;
    for (const qint64 o : m_osservati)
        c.Giocate += o;
    const auto caso = DistribuzioneCaso();
    const double n = double(c.Giocate);
    for (int k = 0; k < Classi; ++k)
        c.Attesi[k] = n * caso[k];
    if (c.Giocate == 0)
        return c;

    double somma = 0;
    for (int k = 0; k < Classi; ++k)
        somma += double(k) * double(m_osservati[k]);
    c.Media = somma / n;

    // Per draw t: plays K_t, matches S_t = sum k·c_tk, and c_tJ for a class J.
    double kk = 0, sk = 0, ss = 0;
    for (int j = 0; j < Classi; ++j)
        for (int l = 0; l < Classi; ++l) {
            const double m = double(m_prodotti[j][l]);
            kk += m;
            sk += j * m;
            ss += j * l * m;
        }
    const double t = double(m_estrazioni);
    if (m_estrazioni < 2)
        return c;
    c.LivelloIntervallo = LivelloIntervallo(numeroGeneratori);
    const double z = Probabilita::QuantileNormale(1 - (1 - c.LivelloIntervallo) / 2);
    const double margine = z * std::sqrt(VarianzaRapporto(c.Media, ss, sk, kk, t, n));
    c.MediaMin = c.Media - margine;
    c.MediaMax = c.Media + margine;

    c.Classi = RaggruppaClassi(c.Osservati, c.Attesi);
    if (c.Classi.size() < 2)
        return c;
    const int q = int(c.Classi.size());
    c.Gradi = q - 1;
    double chi = 0;
    // Class proportions p̂_J and, per draw, z_tJ = c_tJ − p̂_J·K_t: the sums of
    // z_tJ·z_tL give the covariance of the proportions with draws as units.
    using Vettore = std::array<double, Classi>;
    using Matrice = std::array<Vettore, Classi>;
    Vettore pi{}, p0{};
    Matrice cc{}; // sum c_tJ c_tL
    Vettore ck{}; // sum c_tJ K_t
    for (int a = 0; a < q; ++a) {
        const ClasseChiQuadro &classe = c.Classi[a];
        const double scarto = double(classe.Osservati) - classe.Attesi;
        chi += scarto * scarto / classe.Attesi;
        pi[a] = double(classe.Osservati) / n;
        p0[a] = classe.Attesi / n;
        for (int j = classe.Da; j <= classe.A; ++j)
            for (int l = 0; l < Classi; ++l)
                ck[a] += double(m_prodotti[j][l]);
        for (int b = 0; b < q; ++b) {
            const ClasseChiQuadro &altra = c.Classi[b];
            double somma = 0;
            for (int j = classe.Da; j <= classe.A; ++j)
                for (int l = altra.Da; l <= altra.A; ++l)
                    somma += double(m_prodotti[j][l]);
            cc[a][b] = somma;
        }
    }
    // Second-order Rao–Scott correction over the first q − 1 classes:
    // D = P0⁻¹·V, with P0 = diag(p) − p·pᵀ the covariance of one play under
    // chance (its inverse is diag(1/p) + 1·1ᵀ/p_q) and V = n·cov(p̂). The
    // statistic is divided by mean(δ)·(1 + a²) and referred to a chi-square
    // with (q − 1)/(1 + a²) degrees of freedom, a² the squared coefficient of
    // variation of D's eigenvalues δ, taken from tr(D) and tr(D²).
    const int d = q - 1;
    Matrice v{};
    for (int a = 0; a < d; ++a)
        for (int b = 0; b < d; ++b) {
            const double zz = cc[a][b] - pi[b] * ck[a] - pi[a] * ck[b]
                              + pi[a] * pi[b] * kk;
            v[a][b] = t / (t - 1) * zz / n;
        }
    const double ultima = p0[d];
    Matrice matrice{};
    for (int a = 0; a < d; ++a)
        for (int b = 0; b < d; ++b) {
            double somma = 0;
            for (int k = 0; k < d; ++k)
                somma += ((a == k ? 1 / p0[a] : 0) + 1 / ultima) * v[k][b];
            matrice[a][b] = somma;
        }
    double traccia = 0, traccia2 = 0;
    for (int a = 0; a < d; ++a) {
        traccia += matrice[a][a];
        for (int b = 0; b < d; ++b)
            traccia2 += matrice[a][b] * matrice[b][a];
    }
    const double media = traccia / d;
    if (std::isfinite(media) && media > 0 && std::isfinite(traccia2)) {
        const double a2 = std::max(0.0, traccia2 / (d * media * media) - 1);
        c.EffettoDisegno = media * (1 + a2);
        c.GradiEffettivi = d / (1 + a2);
    } else {
        c.EffettoDisegno = 1;
        c.GradiEffettivi = d;
    }
    c.ChiQuadro = chi / c.EffettoDisegno;
    c.PValore = Probabilita::PValoreChiQuadro(c.ChiQuadro, c.GradiEffettivi);
    // Two tests per generator (mean and distribution) share the 5%: each is
    // judged at 5% / (2 × generators), so a fair generator is flagged by
    // either at most 5% / generators of the time.
    const int confronti = 2 * std::max(numeroGeneratori, 1);
    c.PValoreCorretto = std::min(1.0, c.PValore * confronti);

    if (c.MediaMin > MediaCaso)
        c.Giudizio = TGiudizio::Meglio;
    else if (c.MediaMax < MediaCaso)
        c.Giudizio = TGiudizio::Peggio;
    else if (c.PValoreCorretto < Alfa)
        c.Giudizio = TGiudizio::Diverso;
    else
        c.Giudizio = TGiudizio::Compatibile;
    return c;
}

double LivelloIntervallo(int numeroGeneratori)
{
    return 1 - Alfa / (2 * std::max(numeroGeneratori, 1));
}

QString TestoGiudizio(TGiudizio giudizio)
{
    switch (giudizio) {
    case TGiudizio::DatiInsufficienti:
        break;
    case TGiudizio::Compatibile:
        return QStringLiteral("Nessuna differenza dimostrata: la media dei numeri indovinati e la loro "
                              "distribuzione non si discostano da quelle di giocate fatte a caso più di quanto "
                              "il caso stesso produca; differenze piccole potrebbero comunque sfuggire.");
    case TGiudizio::Meglio:
        return QStringLiteral("Meglio del caso: queste giocate hanno indovinato in media più numeri di "
                              "giocate fatte a caso (l'intervallo corretto della media è tutto sopra 0,4).");
    case TGiudizio::Peggio:
        return QStringLiteral("Peggio del caso: queste giocate hanno indovinato in media meno numeri di "
                              "giocate fatte a caso (l'intervallo corretto della media è tutto sotto 0,4).");
    case TGiudizio::Diverso:
        return QStringLiteral("Diverso dal caso: la media non si discosta da 0,4 più di quanto faccia il "
                              "caso, ma i numeri indovinati si distribuiscono tra 0 e 6 in modo diverso.");
    }
    return QStringLiteral("Dati insufficienti: servono più estrazioni per confrontare queste giocate con il caso.");
}

EsitoBacktest EseguiBacktest(const TEstrazioni &storicoFile, const QList<GeneratoreBacktest *> &generatori,
                             const OpzioniBacktest &opzioni)
{
    // "The draws before it" are the earlier ones by date, whatever the file's order.
    const TEstrazioni storico = InOrdineDiData(storicoFile);
    EsitoBacktest esito;
    const int numeroGeneratori = int(generatori.size());
    esito.SogliaCorretta = Alfa / std::max(numeroGeneratori, 1);
    const qsizetype n = storico.size();
    const qint64 perGeneratore = std::max<qint64>(0, n - PrimaEstrazioneProvata);
    const qint64 totali = perGeneratore * numeroGeneratori;

    std::vector<Maschera> maschere;
    maschere.reserve(size_t(n));
    for (const TEstrazione &e : storico)
        maschere.emplace_back(e);

    QList<TNumeriGiocata> giocate;
    qint64 fatte = 0;
    for (GeneratoreBacktest *generatore : generatori) {
        AccumuloIndovinati accumulo;
        for (qsizetype t = PrimaEstrazioneProvata; t < n; ++t, ++fatte) {
            if (opzioni.Annullato && opzioni.Annullato()) {
                esito.Annullato = true;
                esito.Confronti.clear();
                return esito;
            }
            if (opzioni.Avanzamento && fatte % 256 == 0)
                opzioni.Avanzamento(fatte, totali);
            giocate.clear();
            if (!generatore->Genera(std::span(storico.constData(), size_t(t)), opzioni.GiocatePerEstrazione,
                                    giocate)) {
                accumulo.Salta();
                continue;
            }
            std::array<qint64, Classi> perIndovinati{};
            const Maschera &estratti = maschere[size_t(t)];
            for (const TNumeriGiocata &giocata : std::as_const(giocate)) {
                int indovinati = 0;
                for (const qint32 numero : giocata)
                    indovinati += estratti.Contiene(numero);
                ++perIndovinati[std::min(indovinati, MassimoIndovinati)];
            }
            accumulo.AggiungiEstrazione(perIndovinati);
        }
        esito.Confronti.append(accumulo.Valuta(generatore->Nome(), numeroGeneratori));
    }
    if (opzioni.Avanzamento)
        opzioni.Avanzamento(totali, totali);
    return esito;
}
