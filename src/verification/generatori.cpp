// SPDX-License-Identifier: GPL-3.0-or-later
#include "verification/generatori.h"

#include "core/errori.h"
#include "generation/casuale.h"
#include "generation/combinato.h"
#include "generation/filebiglietti.h"
#include "generation/simulatore.h"
#include "generation/tabelle.h"

namespace {

// Spreads one seed over the generators, so that two of them that draw alike
// ("Numeri casuali" and "Genera Numeri") do not make the very same plays.
quint32 SemeDi(quint32 seme, quint32 indice)
{
    quint32 x = seme + indice * 0x9E3779B9u;
    x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
    x = (x ^ (x >> 13)) * 0xC2B2AE35u;
    return x ^ (x >> 16);
}

TNumeriGiocata Sei(const QList<qint32> &numeri)
{
    TNumeriGiocata sei{};
    std::copy_n(numeri.begin(), 6, sei.begin());
    return sei;
}

class AdattatoreStrategia final : public GeneratoreBacktest
{
public:
    AdattatoreStrategia(Strategia strategia, quint32 seme) : m_strategia(strategia), m_casuale(seme) {}
    QString Nome() const override { return ElencoStrategie().at(qsizetype(m_strategia)); }
    bool Genera(std::span<const TEstrazione> precedenti, int quante, QList<TNumeriGiocata> &giocate) override
    {
        TabelleGeneratore tabelle;
        try {
            tabelle = CalcolaTabelleRecenti(precedenti);
        } catch (const Errore &) {
            // "Simula" stops at a number outside 1..90 among its 30 draws.
            return false;
        }
        auto fatte = GiocateSimulate(tabelle, m_strategia, quante, m_casuale);
        if (!fatte)
            return false;
        giocate = std::move(*fatte);
        return true;
    }

private:
    Strategia m_strategia;
    TCasuale m_casuale;
};

// "IRRAZIONALE", with the tables that start-up fills, from the draws before.
class Combinato final : public GeneratoreBacktest
{
public:
    explicit Combinato(quint32 seme) : m_casuale(seme) {}
    QString Nome() const override { return QStringLiteral("IRRAZIONALE"); }
    bool Genera(std::span<const TEstrazione> precedenti, int quante, QList<TNumeriGiocata> &giocate) override
    {
        const TabelleGeneratore tabelle = CalcolaTabelleRecenti(precedenti, FuoriIntervallo::Ignora);
        for (int i = 0; i < quante; ++i)
            giocate.append(Sei(GeneraCombinata(tabelle, m_elenco, ModoCombinato::Dettagliato, m_casuale, false).Numeri));
        return true;
    }

private:
    TCasuale m_casuale;
    QList<Strategia> m_elenco = StrategieInElenco(ElencoStrategie());
};

// "Genera Numeri": six numbers drawn uniformly. The button reseeds from the
// clock at every press; here the run's seed stands in, so a run repeats.
class Rapida final : public GeneratoreBacktest
{
public:
    explicit Rapida(quint32 seme) : m_casuale(seme) {}
    QString Nome() const override { return QStringLiteral("Genera Numeri"); }
    bool Genera(std::span<const TEstrazione>, int quante, QList<TNumeriGiocata> &giocate) override
    {
        for (int i = 0; i < quante; ++i)
            giocate.append(Sei(GiocataRapida(m_casuale)));
        return true;
    }

private:
    TCasuale m_casuale;
};

} // namespace

std::vector<std::unique_ptr<GeneratoreBacktest>> GeneratoriProgramma(quint32 seme)
{
    std::vector<std::unique_ptr<GeneratoreBacktest>> generatori;
    const qint32 strategie = qint32(ElencoStrategie().size());
    for (qint32 s = 0; s < strategie; ++s)
        generatori.push_back(std::make_unique<AdattatoreStrategia>(*StrategiaAlPosto(s), SemeDi(seme, quint32(s))));
    generatori.push_back(std::make_unique<Combinato>(SemeDi(seme, quint32(strategie))));
    generatori.push_back(std::make_unique<Rapida>(SemeDi(seme, quint32(strategie + 1))));
    return generatori;
}

quint32 SemeVerifica(std::optional<quint32> impostato)
{
    if (impostato)
        return *impostato;
    TCasuale orologio;
    orologio.Randomize();
    return orologio.RandSeed;
}

EsitoBacktest EseguiBacktestProgramma(const TEstrazioni &storico, quint32 seme, const OpzioniBacktest &opzioni)
{
    const auto generatori = GeneratoriProgramma(seme);
    QList<GeneratoreBacktest *> elenco;
    for (const auto &g : generatori)
        elenco.append(g.get());
    return EseguiBacktest(storico, elenco, opzioni);
}
