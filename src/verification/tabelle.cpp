#include "verification/tabelle.h"

#include <QLocale>

#include <cmath>

namespace {

const QLocale &Italiano()
{
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    return italiano;
}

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

} // namespace

QString GiudizioBreve(TGiudizio giudizio)
{
    return TestoGiudizio(giudizio).section(u':', 0, 0);
}

QString TestoGiocata(const TGiocata &giocata)
{
    QString testo = Elenco(QList<qint32>(giocata.Numeri.begin(), giocata.Numeri.end()));
    if (giocata.Superstar)
        testo += QStringLiteral(" SS %1").arg(*giocata.Superstar);
    return testo;
}

QString TestoEstrazioniDaProvare(qsizetype estrazioni)
{
    const qsizetype provate = std::max<qsizetype>(0, estrazioni - PrimaEstrazioneProvata);
    return QStringLiteral("Ogni generatore gioca ogni estrazione dalla 31ª in poi usando solo le estrazioni "
                          "precedenti: %1 estrazioni su %2 nello storico.")
        .arg(Intero(provate), Intero(estrazioni));
}

QString TestoEsitoBacktest(const EsitoBacktest &esito, qsizetype estrazioni, int giocatePerEstrazione, quint32 seme)
{
    qint64 saltate = 0;
    for (const Confronto &c : esito.Confronti)
        saltate += c.Saltate;
    const qsizetype provate = std::max<qsizetype>(0, estrazioni - PrimaEstrazioneProvata);
    QString testo = QStringLiteral("%1 estrazioni provate (dalla 31ª), %2 giocate per estrazione, seme %3. "
                                   "Un generatore è diverso dal caso se p corretto è sotto il 5% "
                                   "(p sotto %4 = 5% diviso %5 generatori).")
                        .arg(Intero(provate))
                        .arg(giocatePerEstrazione)
                        .arg(seme)
                        .arg(Italiano().toString(esito.SogliaCorretta, 'f', 5))
                        .arg(esito.Confronti.size());
    if (saltate > 0)
        testo += QStringLiteral(" Estrazioni saltate perché il generatore non poteva completare una giocata: %1.")
                     .arg(Intero(saltate));
    return testo;
}

QStringList CommentoConfronto(const Confronto &c)
{
    QStringList paragrafi{c.Nome, TestoGiudizio(c.Giudizio)};
    if (!std::isnan(c.Media))
        paragrafi << QStringLiteral("Media: %1 numeri indovinati per giocata (intervallo al 95%: %2 – %3); "
                                    "il caso dà 0,4.")
                         .arg(Decimale(c.Media, 4), Decimale(c.MediaMin, 4), Decimale(c.MediaMax, 4));
    if (c.EffettoDisegno > 1.05)
        paragrafi << QStringLiteral("Le giocate di una stessa estrazione si somigliano: il test ne tiene conto "
                                    "(effetto %1).")
                         .arg(Decimale(c.EffettoDisegno, 2));
    return paragrafi;
}

// --- The tables

namespace {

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

QVariant Decimale(double valore)
{
    return std::isnan(valore) ? QVariant() : QVariant(valore);
}

} // namespace

Tabella TabellaConfronti(const EsitoBacktest &esito)
{
    Tabella t;
    t.colonne = {Testo(QStringLiteral("Generatore")), Numero(QStringLiteral("Giocate")),
                 Numero(QStringLiteral("Estrazioni saltate"),
                        QStringLiteral("Estrazioni in cui il generatore non poteva completare una giocata"))};
    for (int k = 0; k <= MassimoIndovinati; ++k)
        t.colonne << Numero(QStringLiteral("%1 oss.").arg(k), QStringLiteral("Giocate che hanno indovinato %1 numeri").arg(k))
                  << Decimali(QStringLiteral("%1 att.").arg(k), 1,
                              QStringLiteral("Giocate attese con %1 numeri indovinati, se si gioca a caso").arg(k));
    Colonna p = Testo(QStringLiteral("p"), QStringLiteral("Probabilità di uno scarto almeno così grande giocando a caso"));
    p.forma = Colonna::Forma::Probabilita;
    Colonna pCorretto = Testo(QStringLiteral("p corretto"),
                              QStringLiteral("p moltiplicato per il numero di generatori (Bonferroni), al più 1"));
    pCorretto.forma = Colonna::Forma::Probabilita;
    t.colonne << Decimali(QStringLiteral("Media indovinati"), 4, QStringLiteral("Numeri indovinati in media per giocata; il caso dà 0,4"))
              << Decimali(QStringLiteral("IC 95% min"), 4, QStringLiteral("Limite inferiore dell'intervallo al 95% della media"))
              << Decimali(QStringLiteral("IC 95% max"), 4, QStringLiteral("Limite superiore dell'intervallo al 95% della media"))
              << Decimali(QStringLiteral("Chi quadro"), 2,
                          QStringLiteral("Scarto tra osservate e attese, classi rare unite (almeno 5 attese ciascuna)"))
              << Numero(QStringLiteral("Gradi di libertà"), QStringLiteral("Numero di classi del test meno uno"))
              << p << pCorretto
              << Testo(QStringLiteral("Verdetto"),
                       QStringLiteral("Confronto con il caso al livello del 5%, corretto per il numero di generatori"));
    for (const Confronto &c : esito.Confronti) {
        QList<QVariant> riga{c.Nome, c.Giocate, c.Saltate};
        for (int k = 0; k <= MassimoIndovinati; ++k)
            riga << c.Osservati[k] << c.Attesi[k];
        riga << Decimale(c.Media) << Decimale(c.MediaMin) << Decimale(c.MediaMax) << Decimale(c.ChiQuadro)
             << (c.Gradi > 0 ? QVariant(c.Gradi) : QVariant()) << Decimale(c.PValore) << Decimale(c.PValoreCorretto)
             << GiudizioBreve(c.Giudizio);
        t.righe.append(riga);
    }
    return t;
}

bool Vincente(const Riscontro &r)
{
    return r.Categoria != TCategoria::Nessuna || r.Superstar;
}

Tabella TabellaRiscontri(const QList<TGiocata> &giocate, const TEstrazioni &estrazioni,
                         const RiscontroPeriodo &periodo, bool soloVincenti)
{
    Tabella t;
    t.colonne = {Testo(QStringLiteral("Riga"), QStringLiteral("Riga della giocata nel testo")),
                 Testo(QStringLiteral("Giocata")),
                 Testo(QStringLiteral("Data")),
                 Testo(QStringLiteral("Concorso")),
                 Testo(QStringLiteral("Estrazione"), QStringLiteral("I sei numeri, il Jolly (J) e il SuperStar (SS)")),
                 Testo(QStringLiteral("Indovinati")),
                 Testo(QStringLiteral("Categoria")),
                 Testo(QStringLiteral("SuperStar"))};
    for (const RigaRiscontro &riga : periodo.Righe) {
        const Riscontro &r = riga.Esito;
        if (soloVincenti && !Vincente(r))
            continue;
        const TGiocata &g = giocate.at(riga.Giocata);
        const TEstrazione &e = estrazioni.at(riga.Estrazione);
        t.righe.append({g.Riga, TestoGiocata(g), e.Data, e.Concorso, NumeriEstrazione(e),
                        ConTesto(qint32(r.Indovinati.size()), Elenco(r.Indovinati)),
                        ConTesto(int(r.Categoria), TestoCategoria(r.Categoria)),
                        g.Superstar ? QVariant(r.Superstar) : QVariant()});
    }
    return t;
}

Tabella TabellaConteggi(const QList<TGiocata> &giocate, const RiscontroPeriodo &periodo)
{
    Tabella t;
    t.colonne = {Testo(QStringLiteral("Riga")), Testo(QStringLiteral("Giocata")), Numero(QStringLiteral("Estrazioni"))};
    for (int c = int(TCategoria::Punti2); c < NumeroCategorie; ++c)
        t.colonne << Numero(TestoCategoria(TCategoria(c)));
    t.colonne << Numero(QStringLiteral("SuperStar"));
    if (giocate.isEmpty())
        return t;
    const auto riga = [](QVariant numero, QVariant giocata, const Conteggio &c) {
        QList<QVariant> celle{std::move(numero), std::move(giocata), c.Controlli};
        for (int k = int(TCategoria::Punti2); k < NumeroCategorie; ++k)
            celle << c.PerCategoria[size_t(k)];
        return celle << c.Superstar;
    };
    for (qsizetype i = 0; i < giocate.size() && i < periodo.PerGiocata.size(); ++i)
        t.righe.append(riga(giocate.at(i).Riga, TestoGiocata(giocate.at(i)), periodo.PerGiocata.at(i)));
    t.righe.append(riga(QVariant(), QStringLiteral("Totale"), periodo.Totale));
    return t;
}

Tabella TabellaScartate(const QList<RigaNonValida> &righe)
{
    Tabella t;
    t.colonne = {Testo(QStringLiteral("Riga")), Testo(QStringLiteral("Testo")), Testo(QStringLiteral("Motivo"))};
    for (const RigaNonValida &r : righe)
        t.righe.append({r.Riga, r.Testo, r.Motivo});
    return t;
}
