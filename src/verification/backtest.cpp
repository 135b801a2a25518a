#include "verification/backtest.h"

#include "analysis/probabilita.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int Classi = MassimoIndovinati + 1;
// Two-sided 95% normal quantile.
constexpr double Z95 = 1.959963984540054;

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

QList<ClasseChiQuadro> RaggruppaClassi(const std::array<qint64, MassimoIndovinati + 1> &osservati,
                                       const std::array<double, MassimoIndovinati + 1> &attesi)
{
    constexpr double MinimoAtteso = 5;
    QList<ClasseChiQuadro> classi;
    ClasseChiQuadro aperta{MassimoIndovinati, MassimoIndovinati, 0, 0};
    for (int k = MassimoIndovinati; k >= 0; --k) {
        aperta.Da = k;
        aperta.Osservati += osservati[k];
        aperta.Attesi += attesi[k];
        if (aperta.Attesi >= MinimoAtteso) {
            classi.prepend(aperta);
            aperta = {k - 1, k - 1, 0, 0};
        }
    }
    // What is left at the common end joins its neighbour, or stands alone.
    if (aperta.A >= 0) {
        if (classi.isEmpty()) {
            classi.prepend(aperta);
        } else {
            ClasseChiQuadro &vicina = classi.first();
            vicina.Da = aperta.Da;
            vicina.Osservati += aperta.Osservati;
            vicina.Attesi += aperta.Attesi;
        }
    }
    return classi;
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
    const double margine = Z95 * std::sqrt(VarianzaRapporto(c.Media, ss, sk, kk, t, n));
    c.MediaMin = c.Media - margine;
    c.MediaMax = c.Media + margine;

    c.Classi = RaggruppaClassi(c.Osservati, c.Attesi);
    if (c.Classi.size() < 2)
        return c;
    c.Gradi = int(c.Classi.size()) - 1;
    double chi = 0;
    // First-order Rao-Scott correction: the mean design effect of the classes.
    double effetto = 0;
    for (const ClasseChiQuadro &classe : c.Classi) {
        const double scarto = double(classe.Osservati) - classe.Attesi;
        chi += scarto * scarto / classe.Attesi;
        double cc = 0, ck = 0;
        for (int j = classe.Da; j <= classe.A; ++j)
            for (int l = 0; l < Classi; ++l) {
                const double m = double(m_prodotti[j][l]);
                ck += m;
                if (l >= classe.Da && l <= classe.A)
                    cc += m;
            }
        const double atteso = classe.Attesi / n;
        const double osservato = double(classe.Osservati) / n;
        const double varianza = VarianzaRapporto(osservato, cc, ck, kk, t, n);
        effetto += (1 - atteso) * varianza / (atteso * (1 - atteso) / n);
    }
    // Never below 1: plays of one draw are never counted as more than independent.
    c.EffettoDisegno = std::max(1.0, effetto / c.Gradi);
    c.ChiQuadro = chi / c.EffettoDisegno;
    c.PValore = Probabilita::PValoreChiQuadro(c.ChiQuadro, c.Gradi);
    c.PValoreCorretto = std::min(1.0, c.PValore * std::max(numeroGeneratori, 1));

    if (c.PValoreCorretto >= Alfa)
        c.Giudizio = TGiudizio::Compatibile;
    else if (c.MediaMin > MediaCaso)
        c.Giudizio = TGiudizio::Meglio;
    else if (c.MediaMax < MediaCaso)
        c.Giudizio = TGiudizio::Peggio;
    else
        c.Giudizio = TGiudizio::Diverso;
    return c;
}

QString TestoGiudizio(TGiudizio giudizio)
{
    switch (giudizio) {
    case TGiudizio::DatiInsufficienti:
        break;
    case TGiudizio::Compatibile:
        return QStringLiteral("Compatibile con il caso: queste giocate non hanno indovinato né più né meno "
                              "di giocate fatte a caso.");
    case TGiudizio::Meglio:
        return QStringLiteral("Meglio del caso: queste giocate hanno indovinato più numeri di quanti ne "
                              "indovinano giocate fatte a caso.");
    case TGiudizio::Peggio:
        return QStringLiteral("Peggio del caso: queste giocate hanno indovinato meno numeri di quanti ne "
                              "indovinano giocate fatte a caso.");
    case TGiudizio::Diverso:
        return QStringLiteral("Diverso dal caso: in media queste giocate indovinano quanto il caso, ma i "
                              "numeri indovinati si distribuiscono in modo diverso.");
    }
    return QStringLiteral("Dati insufficienti: servono più estrazioni per confrontare queste giocate con il caso.");
}

EsitoBacktest EseguiBacktest(const TEstrazioni &storico, const QList<GeneratoreBacktest *> &generatori,
                             const OpzioniBacktest &opzioni)
{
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
