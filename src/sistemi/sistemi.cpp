// SPDX-License-Identifier: GPL-3.0-or-later
#include "sistemi/sistemi.h"

#include "core/esporta.h"
#include "core/impostazioni.h"
#include "sistemi/combinatoria.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>

namespace Sistemi {

using namespace Combinatoria;

namespace {

const QLocale &Italiano()
{
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

QString Elenco(const QList<qint32> &numeri, const QString &separatore = QStringLiteral(" "))
{
    QStringList testi;
    for (const qint32 n : numeri)
        testi.append(QString::number(n));
    return testi.join(separatore);
}

QList<qint32> Ordinati(QList<qint32> numeri)
{
    std::sort(numeri.begin(), numeri.end());
    return numeri;
}

// The reduced system as a design over the free numbers: with f fixed
// numbers in every column the blocks hold 6 - f of them, and a guarantee on
// every m-subset of the free numbers carries over to those holding fixed ones.
ProblemaCopertura Problema(const Parametri &p)
{
    const int f = int(p.fissi.size());
    const int w = int(p.numeri.size());
    ProblemaCopertura problema;
    problema.punti = w;
    problema.perBlocco = 6 - f;
    problema.su = std::min(p.su, w);
    problema.garantiti = std::max(1, p.garantiti - (p.su - problema.su));
    return problema;
}

std::optional<QString> ErroreCoppia(const std::optional<std::pair<int, int>> &intervallo, int minimo,
                                    int massimo, const QString &nome)
{
    if (!intervallo)
        return std::nullopt;
    const auto [a, b] = *intervallo;
    if (a < minimo || b > massimo || a > b)
        return QStringLiteral("%1: l'intervallo %2-%3 non è valido (da %4 a %5, il primo non oltre il secondo).")
            .arg(nome)
            .arg(a)
            .arg(b)
            .arg(minimo)
            .arg(massimo);
    return std::nullopt;
}

} // namespace

bool Filtri::Vuoti() const
{
    return !somma && !pari && !consecutivi && !decina && insieme.isEmpty() && separati.isEmpty();
}

bool RispettaFiltri(const Sestina &colonna, const Filtri &filtri)
{
    if (filtri.somma) {
        int somma = 0;
        for (const qint32 n : colonna)
            somma += n;
        if (somma < filtri.somma->first || somma > filtri.somma->second)
            return false;
    }
    if (filtri.pari) {
        const int pari = int(std::count_if(colonna.begin(), colonna.end(), [](qint32 n) { return n % 2 == 0; }));
        if (pari < filtri.pari->first || pari > filtri.pari->second)
            return false;
    }
    if (filtri.consecutivi) {
        Sestina ordinata = colonna;
        std::sort(ordinata.begin(), ordinata.end());
        int fila = 1;
        for (std::size_t i = 1; i < ordinata.size(); ++i) {
            fila = ordinata[i] == ordinata[i - 1] + 1 ? fila + 1 : 1;
            if (fila > *filtri.consecutivi)
                return false;
        }
    }
    if (filtri.decina) {
        std::array<int, 9> perDecina{};
        for (const qint32 n : colonna)
            if (++perDecina[std::size_t((n - 1) / 10)] > *filtri.decina)
                return false;
    }
    const auto presenti = [&](const QList<qint32> &gruppo) {
        return int(std::count_if(gruppo.begin(), gruppo.end(), [&](qint32 n) {
            return std::find(colonna.begin(), colonna.end(), n) != colonna.end();
        }));
    };
    for (const QList<qint32> &gruppo : filtri.insieme) {
        const int n = presenti(gruppo);
        if (n != 0 && n != gruppo.size())
            return false;
    }
    for (const QList<qint32> &gruppo : filtri.separati)
        if (presenti(gruppo) == gruppo.size())
            return false;
    return true;
}

Prezzi PrezziDaImpostazioni(const Impostazioni &impostazioni)
{
    return {impostazioni.PrezzoColonnaCentesimi, impostazioni.PrezzoSuperstarCentesimi};
}

Esito<void> ControllaParametri(const Parametri &p)
{
    QList<qint32> visti;
    for (const QList<qint32> *elenco : {&p.numeri, &p.fissi})
        for (const qint32 n : *elenco) {
            if (n < 1 || n > 90)
                return Fallimento{QStringLiteral("Il numero %1 non è tra 1 e 90.").arg(n)};
            if (visti.contains(n))
                return Fallimento{QStringLiteral("Il numero %1 è ripetuto.").arg(n)};
            visti.append(n);
        }
    const int f = int(p.fissi.size());
    if (f > 5)
        return Fallimento{QStringLiteral("Al massimo cinque numeri fissi: ne sono stati indicati %1.").arg(f)};
    if (visti.size() < 7)
        return Fallimento{QStringLiteral("Servono almeno sette numeri, fissi compresi: ne sono stati indicati %1.")
            .arg(visti.size())};
    if (p.superstar && p.numeroSuperstar && (*p.numeroSuperstar < 1 || *p.numeroSuperstar > 90))
        return Fallimento{QStringLiteral("Il SuperStar %1 non è tra 1 e 90.").arg(*p.numeroSuperstar)};
    if (p.tempoMs <= 0)
        return Fallimento{QStringLiteral("Il tempo della ricerca deve essere positivo.")};

    if (p.tipo == Tipo::Integrale) {
        const qint64 colonne = ColonneIntegrale(p);
        if (colonne > MassimoColonneIntegrale)
            return Fallimento{QStringLiteral("Il sistema integrale avrebbe %1 colonne: al massimo %2.")
                .arg(NumeroItaliano(colonne), NumeroItaliano(MassimoColonneIntegrale))};
    } else {
        if (p.garantiti < 2 || p.su > 6 || p.garantiti > p.su)
            return Fallimento{QStringLiteral("La garanzia «%1 se %2» non è valida: servono due numeri t e m con "
                                  "2 ≤ t ≤ m ≤ 6.")
                .arg(p.garantiti)
                .arg(p.su)};
        if (p.garantiti > 6 - f)
            return Fallimento{QStringLiteral("Con %1 numeri fissi la garanzia non può superare %2 se %3.")
                .arg(f)
                .arg(6 - f)
                .arg(p.su)};
        const ProblemaCopertura problema = Problema(p);
        if (!RicercaPossibile(problema))
            return Fallimento{QStringLiteral("La garanzia «%1 se %2» si calcola su al massimo %3 numeri, fissi esclusi: "
                                  "ne sono stati indicati %4.")
                .arg(p.garantiti)
                .arg(p.su)
                .arg(MassimoPunti(problema.su))
                .arg(problema.punti)};
    }

    const Filtri &filtri = p.filtri;
    if (auto e = ErroreCoppia(filtri.somma, 21, 525, QStringLiteral("Somma")))
        return Fallimento{*e};
    if (auto e = ErroreCoppia(filtri.pari, 0, 6, QStringLiteral("Numeri pari")))
        return Fallimento{*e};
    if (filtri.consecutivi && (*filtri.consecutivi < 1 || *filtri.consecutivi > 6))
        return Fallimento{QStringLiteral("Consecutivi: il massimo va da 1 a 6, non %1.").arg(*filtri.consecutivi)};
    if (filtri.decina && (*filtri.decina < 1 || *filtri.decina > 6))
        return Fallimento{QStringLiteral("Decina: il massimo va da 1 a 6, non %1.").arg(*filtri.decina)};
    for (const QList<QList<qint32>> *gruppi : {&filtri.insieme, &filtri.separati})
        for (const QList<qint32> &gruppo : *gruppi) {
            if (gruppo.size() < 2 || gruppo.size() > 6)
                return Fallimento{QStringLiteral("Un gruppo di numeri da tenere insieme o separati ne ha da 2 a 6: «%1».")
                    .arg(Elenco(gruppo))};
            for (const qint32 n : gruppo)
                if (!visti.contains(n))
                    return Fallimento{QStringLiteral("Il numero %1 di un gruppo non è tra i numeri del sistema.").arg(n)};
        }
    return {};
}

qint64 ColonneIntegrale(const Parametri &p)
{
    const int f = int(std::min<qsizetype>(p.fissi.size(), 6));
    return qint64(std::llround(Cd(int(std::min<qsizetype>(p.numeri.size(), 90)), 6 - f)));
}

qint64 CostoCentesimi(qint64 colonne, const Parametri &p)
{
    return colonne * (p.prezzi.colonna + (p.superstar ? p.prezzi.superstar : 0));
}

Esito<QList<qint32>> LeggiNumeri(const QString &etichetta, const QString &testo)
{
    static const QRegularExpression separatori(QStringLiteral("[\\s,;]+"));
    QList<qint32> numeri;
    for (const QString &parte : testo.split(separatori, Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint32 n = parte.toInt(&ok);
        if (!ok)
            return Fallimento{QStringLiteral("%1: «%2» non è un numero.").arg(etichetta, parte)};
        numeri.append(n);
    }
    return numeri;
}

Esito<std::pair<int, int>> LeggiIntervallo(const QString &etichetta, const QString &testo)
{
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d+)\\s*-\\s*(\\d+)\\s*$"));
    const auto m = forma.match(testo);
    if (!m.hasMatch())
        return Fallimento{QStringLiteral("%1 vuole un intervallo A-B, come 100-200, non «%2».").arg(etichetta, testo)};
    return std::pair(m.captured(1).toInt(), m.captured(2).toInt());
}

QString NumeroItaliano(qint64 valore)
{
    return Italiano().toString(valore);
}

QString Euro(qint64 centesimi)
{
    return Italiano().toString(double(centesimi) / 100.0, 'f', 2) + QStringLiteral(" €");
}

QString Percentuale(double quota)
{
    return Italiano().toString(quota * 100.0, 'f', 2) + u'%';
}

QList<Sestina> SviluppaIntegrale(const Parametri &p)
{
    const QList<qint32> liberi = Ordinati(p.numeri);
    const int r = 6 - int(p.fissi.size());
    const int w = int(liberi.size());
    QList<Sestina> colonne;
    if (r < 0 || r > w)
        return colonne;
    colonne.reserve(qsizetype(ColonneIntegrale(p)));
    std::array<int, 6> scelta{};
    for (int i = 0; i < r; ++i)
        scelta[std::size_t(i)] = i;
    do {
        Sestina colonna{};
        int j = 0;
        for (const qint32 n : p.fissi)
            colonna[std::size_t(j++)] = n;
        for (int i = 0; i < r; ++i)
            colonna[std::size_t(j++)] = liberi[scelta[std::size_t(i)]];
        std::sort(colonna.begin(), colonna.end());
        colonne.append(colonna);
    } while (ProssimaScelta(scelta, r, w));
    return colonne;
}

Esito<Sistema> CostruisciSistema(const Parametri &parametri, const Controllo &controllo)
{
    if (const Esito<void> controllati = ControllaParametri(parametri); !controllati)
        return Fallimento{controllati.Messaggio()};

    Sistema s;
    s.parametri = parametri;
    const int f = int(parametri.fissi.size());
    const QList<qint32> liberi = Ordinati(parametri.numeri);
    QList<qint32> tutti = liberi + parametri.fissi;
    std::sort(tutti.begin(), tutti.end());

    if (parametri.tipo == Tipo::Integrale) {
        s.colonne = SviluppaIntegrale(parametri);
    } else {
        const ProblemaCopertura problema = Problema(parametri);
        OpzioniRicerca opzioni;
        opzioni.seme = parametri.seme;
        opzioni.tempoMs = parametri.tempoMs;
        opzioni.mosseSenzaMiglioramento = parametri.mosseSenzaMiglioramento;
        opzioni.progresso = controllo.progresso;
        opzioni.annulla = controllo.annulla;
        const EsitoRicerca esito = CercaCopertura(problema, opzioni);
        s.greedy = esito.greedy;
        s.greedyCompleto = esito.greedyCompleto;
        s.costruzioneNota = esito.costruzioneNota;
        s.mosse = esito.mosse;
        s.secondiRicerca = esito.secondi;
        s.fermataPerTempo = esito.fermataPerTempo;
        s.annullata = esito.annullata;
        s.limiteInferiore = LimiteInferiore(problema);
        for (const quint64 blocco : esito.blocchi) {
            Sestina colonna{};
            int j = 0;
            for (const qint32 n : parametri.fissi)
                colonna[std::size_t(j++)] = n;
            for (int i = 0; i < problema.punti; ++i)
                if (blocco >> i & 1)
                    colonna[std::size_t(j++)] = liberi[i];
            std::sort(colonna.begin(), colonna.end());
            s.colonne.append(colonna);
        }
        std::sort(s.colonne.begin(), s.colonne.end());
    }
    s.colonnePrimaDeiFiltri = s.colonne.size();

    if (!parametri.filtri.Vuoti()) {
        s.colonne.removeIf([&](const Sestina &c) { return !RispettaFiltri(c, parametri.filtri); });
        if (s.colonne.isEmpty())
            return Fallimento{QStringLiteral("Nessuna colonna rispetta le condizioni: il sistema sarebbe vuoto.")};
    }

    if (parametri.tipo == Tipo::Integrale)
        s.prova = VerificaGaranzia(s.colonne, tutti, 6 - f, 6);
    else
        s.prova = VerificaGaranzia(s.colonne, tutti, parametri.garantiti, parametri.su);

    if (parametri.superstar) {
        s.superstar = parametri.numeroSuperstar;
        if (!s.superstar) {
            Generatore g(quint64(parametri.seme) ^ 0x5355504552ull);
            s.superstar = qint32(g.Sotto(90)) + 1;
        }
    }
    const auto annullata = [&] { return controllo.annulla && controllo.annulla->load(); };
    if (controllo.probabilita)
        controllo.probabilita();
    if (parametri.tipo == Tipo::Integrale && parametri.filtri.Vuoti())
        s.probabilita = ProbabilitaIntegrale(f, int(liberi.size()), parametri.superstar);
    else if (!annullata())
        s.probabilita = ProbabilitaColonne(s.colonne, parametri.superstar, controllo.annulla);
    s.probabilitaAnnullate = !s.probabilita.calcolate && annullata();
    s.costoCentesimi = CostoCentesimi(s.colonne.size(), parametri);
    return s;
}

QString TestoTipo(const Parametri &p)
{
    QString testo = p.tipo == Tipo::Integrale
                        ? QStringLiteral("Sistema integrale")
                        : QStringLiteral("Sistema ridotto, garanzia %1 se %2").arg(p.garantiti).arg(p.su);
    if (!p.filtri.Vuoti())
        testo += QStringLiteral(", condizionato");
    return testo;
}

QString TestoGaranzia(const Sistema &s)
{
    const ProvaGaranzia &prova = s.prova;
    if (!prova.eseguita)
        return QStringLiteral("Garanzia non verificata: le combinazioni da controllare sono troppe.");
    if (prova.Verificata())
        return QStringLiteral("Garanzia verificata su %1 combinazioni").arg(NumeroItaliano(prova.casi));
    if (!s.parametri.filtri.Vuoti())
        return QStringLiteral("Le condizioni tolgono la garanzia %1 se %2: è rispettata da %3 combinazioni su %4 (%5).")
            .arg(prova.garantiti)
            .arg(prova.su)
            .arg(NumeroItaliano(prova.soddisfatti), NumeroItaliano(prova.casi), Percentuale(prova.Quota()));
    return QStringLiteral("Garanzia %1 se %2 non verificata: la combinazione %3 non ha %1 numeri in nessuna colonna.")
        .arg(prova.garantiti)
        .arg(prova.su)
        .arg(Elenco(prova.mancante));
}

QString TestoSenzaProbabilita(const Sistema &s)
{
    if (s.probabilita.calcolate)
        return {};
    if (s.probabilitaAnnullate)
        return QStringLiteral("Probabilità non calcolate: la costruzione è stata annullata.");
    return QStringLiteral("Probabilità non calcolate: il sistema ha troppi numeri per enumerare ogni caso.");
}

QStringList Riepilogo(const Sistema &s)
{
    const Parametri &p = s.parametri;
    QStringList righe;
    righe << TestoTipo(p);
    righe << QStringLiteral("Numeri: %1").arg(Elenco(Ordinati(p.numeri)));
    if (!p.fissi.isEmpty())
        righe << QStringLiteral("Numeri fissi: %1").arg(Elenco(Ordinati(p.fissi)));
    if (s.superstar)
        righe << QStringLiteral("SuperStar: %1").arg(*s.superstar);
    QString colonne = QStringLiteral("Colonne: %1").arg(NumeroItaliano(s.colonne.size()));
    if (s.colonnePrimaDeiFiltri != s.colonne.size())
        colonne += QStringLiteral(" (su %1 prima delle condizioni)").arg(NumeroItaliano(s.colonnePrimaDeiFiltri));
    righe << colonne;
    righe << QStringLiteral("Costo: %1").arg(Euro(s.costoCentesimi));
    if (p.tipo == Tipo::Integrale && s.Garantito())
        righe << QStringLiteral("Garanzia %1 se %2").arg(s.prova.garantiti).arg(s.prova.su);
    righe << TestoGaranzia(s);
    if (p.tipo == Tipo::Ridotto) {
        righe << QStringLiteral("Limite inferiore: nessun sistema con questa garanzia ha meno di %1 colonne")
                     .arg(NumeroItaliano(s.limiteInferiore));
        QString ricerca =
            !s.greedyCompleto
                ? QStringLiteral("Ricerca: il metodo greedy non ha fatto in tempo; le combinazioni rimaste sono "
                                 "state coperte senza ottimizzare, %1 colonne")
                      .arg(NumeroItaliano(s.colonnePrimaDeiFiltri))
            : s.costruzioneNota
                ? QStringLiteral("Ricerca: %1 colonne con il metodo greedy, %2 dal sistema di Steiner S(3,6,22)")
                      .arg(NumeroItaliano(s.greedy), NumeroItaliano(s.colonnePrimaDeiFiltri))
                : QStringLiteral("Ricerca: %1 colonne con il metodo greedy, %2 dopo la ricerca locale")
                      .arg(NumeroItaliano(s.greedy), NumeroItaliano(s.colonnePrimaDeiFiltri));
        if (s.annullata)
            ricerca += QStringLiteral(" (annullata: resta il miglior sistema trovato)");
        else if (s.fermataPerTempo)
            ricerca += QStringLiteral(" (fermata allo scadere del tempo)");
        righe << ricerca;
    }
    righe << FraseProbabilita();
    return righe;
}

Tabella TabellaColonne(const Sistema &s)
{
    Tabella t;
    t.colonne.append({QStringLiteral("Colonna")});
    for (int i = 1; i <= 6; ++i)
        t.colonne.append({QStringLiteral("Numero %1").arg(i)});
    if (s.superstar)
        t.colonne.append({QStringLiteral("SuperStar")});
    int indice = 0;
    for (const Sestina &c : s.colonne) {
        QList<QVariant> riga{++indice};
        for (const qint32 n : c)
            riga.append(n);
        if (s.superstar)
            riga.append(*s.superstar);
        t.righe.append(riga);
    }
    return t;
}

Tabella TabellaProbabilita(const Sistema &s)
{
    Tabella t;
    t.colonne = {{QStringLiteral("Categoria")},
                 {QStringLiteral("Sistema"), 0, QStringLiteral("Probabilità che almeno una colonna del sistema vinca la categoria in un'estrazione")},
                 {QStringLiteral("Sistema, frequenza"), 0, QStringLiteral("La stessa probabilità come «una volta su N estrazioni»")},
                 {QStringLiteral("Colonne a caso"), 0, QStringLiteral("La stessa probabilità per altrettante colonne scelte a caso")},
                 {QStringLiteral("Colonne a caso, frequenza"), 0, QStringLiteral("La stessa come «una volta su N estrazioni»")},
                 {QStringLiteral("Colonne vincenti attese"), 0, QStringLiteral("Colonne vincenti per estrazione in media: uguali per il sistema e per colonne a caso")}};
    for (const int i : {1, 3})
        t.colonne[i].forma = Colonna::Forma::Probabilita;
    for (const int i : {2, 4})
        t.colonne[i].forma = Colonna::Forma::UnoSu;
    t.colonne[5].forma = Colonna::Forma::Cifre;
    const auto unoSu = [](double p) { return p > 0 ? QVariant(1.0 / p) : QVariant(); };
    for (const QuotaVoce &q : s.probabilita.voci)
        t.righe.append({TestoVoce(q.voce), q.sistema, unoSu(q.sistema), q.casuale, unoSu(q.casuale), q.colonneAttese});
    return t;
}

QString Testo(const Sistema &s)
{
    QString testo;
    for (const QString &riga : Riepilogo(s))
        testo += riga + u'\n';
    testo += QStringLiteral("\nColonne\n") + Esporta::Testo(TabellaColonne(s));
    testo += QStringLiteral("\nProbabilità per estrazione\n");
    if (s.probabilita.calcolate)
        testo += Esporta::Testo(TabellaProbabilita(s));
    else
        testo += TestoSenzaProbabilita(s) + u'\n';
    return testo;
}

QStringList RigheBiglietti(const Sistema &s, qint32 primo)
{
    QStringList righe;
    qint32 numero = primo;
    for (const Sestina &c : s.colonne) {
        QString riga = QStringLiteral("Estrazione %1: %2").arg(numero++).arg(Elenco(QList<qint32>(c.begin(), c.end())));
        if (s.superstar)
            riga += QStringLiteral(" SS %1").arg(*s.superstar);
        righe.append(riga);
    }
    return righe;
}

} // namespace Sistemi
