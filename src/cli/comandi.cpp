// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/comandi.h"
#include "cli/comune.h"

#include "core/errori.h"
#include "core/testo.h"
#include "core/licenza.h"
#include "history/importa.h"
#include "stats/ambi.h"
#include "stats/frequenze.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTextStream>

#include <functional>

namespace Cli {

namespace {

// A report as the command line writes it: the lines of the window's list,
// and the figures of each line for csv and json.
struct UscitaReport
{
    RigheCondivise righe;
    std::function<QList<QVariant>(qsizetype)> valori;
    // The lines stop at an overflow: they are written, then the error.
    bool interrotte = false;
};

UscitaReport DaValori(Statistiche::ValoriReport valori)
{
    auto condivisi = std::make_shared<const Statistiche::ValoriReport>(std::move(valori));
    return {std::make_shared<const RigheDiLista>(Statistiche::Righe(*condivisi)), [condivisi](qsizetype i) {
                QList<QVariant> riga;
                for (const qint32 numero : condivisi->righe.at(i))
                    riga.append(qint64(numero));
                return riga;
            }};
}

// Each report is the logic of its button on the history tab; the columns
// name the figures of its lines, in the order the lines give them.
struct VoceReport
{
    const char *nome;
    const char *descrizione;
    QStringList colonne;
    std::function<UscitaReport(const TEstrazioni &, const QLocale &)> calcola;
};

const QList<VoceReport> &Reports()
{
    static const QList<VoceReport> reports = {
        {"frequenti", "Numeri più frequenti", {QStringLiteral("numero"), QStringLiteral("frequenza")},
         [](const TEstrazioni &e, const QLocale &) { return DaValori(Statistiche::ValoriPiuFrequenti(e)); }},
        {"meno-frequenti", "Numeri meno frequenti", {QStringLiteral("numero"), QStringLiteral("frequenza")},
         [](const TEstrazioni &e, const QLocale &) { return DaValori(Statistiche::ValoriMenoFrequenti(e)); }},
        {"mai-estratti", "Mai estratti", {QStringLiteral("numero")},
         [](const TEstrazioni &e, const QLocale &) { return DaValori(Statistiche::ValoriMaiEstratti(e)); }},
        {"posizioni", "num + frequenti x posiz.",
         {QStringLiteral("posizione"), QStringLiteral("numero"), QStringLiteral("frequenza")},
         [](const TEstrazioni &e, const QLocale &) { return DaValori(Statistiche::ValoriPerPosizione(e)); }},
        {"medie", "Media numerica", {QStringLiteral("estrazione"), QStringLiteral("media")},
         [](const TEstrazioni &e, const QLocale &locale) {
             const Statistiche::MedieDifferite medie = Statistiche::MediaNumericaDifferita(e, locale);
             return UscitaReport{medie.righe,
                                  [righe = medie.righe](qsizetype i) {
                                      return QList<QVariant>{qint64(i + 1), righe->Media(i)};
                                  },
                                  medie.interrotte};
         }},
        {"ambi", "Ambi frequenti",
         {QStringLiteral("numero1"), QStringLiteral("numero2"), QStringLiteral("frequenza")},
         [](const TEstrazioni &e, const QLocale &) { return DaValori(Statistiche::ValoriAmbi(e)); }},
    };
    return reports;
}

QString Uso()
{
    QString testo = QStringLiteral(
        "Uso: gransorte-cli COMANDO [opzioni]\n"
        "\n"
        "Comandi:\n"
        "  report NOME [--storico FILE] [--formato testo|csv|json]\n"
        "      un report della scheda dello storico o un'analisi; NOME è uno di:\n");
    for (const VoceReport &r : Reports())
        testo += QStringLiteral("        %1%2\n")
                     .arg(QString::fromUtf8(r.nome).leftJustified(20))
                     .arg(QString::fromUtf8(r.descrizione));
    for (const auto &[nome, descrizione] : ReportAnalisi())
        testo += QStringLiteral("        %1%2\n").arg(nome.leftJustified(20), descrizione);
    testo += QStringLiteral(
        "      ritardi, uniformita, storia-numero: [--dal GG/MM/AAAA] [--al GG/MM/AAAA]\n"
        "        oppure [--ultime N] per un periodo; ritardi e uniformita anche\n"
        "        [--estratto numeri|jolly|superstar]\n"
        "      backtest: [--giocate K] (giocate per estrazione, predefinito 10)\n"
        "        [--seme S] (predefinito: GRANSORTE_SEED, altrimenti dall'orologio)\n"
        "  verifica-biglietti [FILE|-] [--storico FILE] [--formato testo|csv|json]\n"
        "                     [--data GG/MM/AAAA | --concorso N [--anno AAAA] |\n"
        "                      --dal GG/MM/AAAA --al GG/MM/AAAA] [--riepilogo]\n"
        "      verifica le giocate di FILE (o dello standard input) contro l'ultima\n"
        "      estrazione, quella scelta o quelle di un periodo; le righe non valide\n"
        "      vanno sullo standard error con il motivo\n"
        "  importa FILE [--storico FILE] [--separatore S] [--intestazione si|no]\n"
        "               [--colonne CAMPI] [--anteprima]\n"
        "      aggiunge allo storico le estrazioni di un archivio che non vi sono già;\n"
        "      CAMPI: i nomi delle colonne separati da virgole, tra data, n1 … n6,\n"
        "      jolly, superstar, concorso, ignora\n"
        "  sistema --numeri 3,7,12,… [--fissi …] (--integrale | --garanzia 4se6)\n"
        "          [--somma A-B] [--pari A-B] [--consecutivi K] [--decina K]\n"
        "          [--insieme 3,7] [--separati 3,7] [--variante N] [--tempo S]\n"
        "          [--superstar] [--numeri-superstar N,…] [--formato testo|csv|json]\n"
        "      un sistema integrale o ridotto (garanzia t se m, 2 ≤ t ≤ m ≤ 6), con le\n"
        "      condizioni sulle colonne se date (decine 1-10, 11-20, …; --insieme e\n"
        "      --separati si ripetono); stampa le colonne, il costo, la garanzia con\n"
        "      la sua verifica, il limite inferiore e le probabilità esatte. Gli\n"
        "      stessi numeri e parametri danno lo stesso sistema; --variante (1) ne\n"
        "      dà un altro con la stessa garanzia. --tempo (10 secondi) è il massimo\n"
        "      per tutto il comando. Il SuperStar: --numeri-superstar N per tutte le\n"
        "      colonne, N,M,… uno per colonna a turno; con --superstar solo, a caso\n"
        "\n"
        "Opzioni:\n"
        "  --storico FILE   il file dello storico (predefinito: DatiGransorte.csv\n"
        "                   nella cartella corrente)\n"
        "  -h, --help       mostra questo aiuto\n"
        "  -v, --version    mostra la versione\n"
        "\n"
        "Codici di uscita: 0 riuscito, 1 dati errati, 2 uso errato.\n");
    return testo;
}

// A figure as csv and json write it: integers as they are, averages with the
// two decimals their line shows.
QString Campo(const QVariant &valore)
{
    return valore.typeId() == QMetaType::Double ? QString::number(valore.toDouble(), 'f', 2) : valore.toString();
}

void Scrivi(const VoceReport &report, const UscitaReport &uscita, Formato formato, QTextStream &out)
{
    const qsizetype conta = uscita.righe->Conta();
    switch (formato) {
    case Formato::Testo:
        for (qsizetype i = 0; i < conta; ++i)
            out << uscita.righe->Riga(i) << '\n';
        break;
    case Formato::Csv:
        out << report.colonne.join(u';') << '\n';
        for (qsizetype i = 0; i < conta; ++i) {
            QStringList campi;
            for (const QVariant &valore : uscita.valori(i))
                campi.append(Campo(valore));
            out << campi.join(u';') << '\n';
        }
        break;
    case Formato::Json: {
        QJsonArray elenco;
        for (qsizetype i = 0; i < conta; ++i) {
            const QList<QVariant> valori = uscita.valori(i);
            QJsonObject oggetto;
            for (qsizetype c = 0; c < valori.size() && c < report.colonne.size(); ++c)
                oggetto.insert(report.colonne[c], QJsonValue::fromVariant(valori[c]));
            elenco.append(oggetto);
        }
        QJsonObject documento{{QStringLiteral("report"), QString::fromUtf8(report.nome)},
                              {QStringLiteral("righe"), elenco}};
        out << QJsonDocument(documento).toJson(QJsonDocument::Indented);
        break;
    }
    }
}

int ComandoReport(const Contesto &c)
{
    const QStringList &posizionali = c.posizionali;
    QTextStream &err = c.err;
    const auto report = std::find_if(Reports().begin(), Reports().end(), [&](const VoceReport &r) {
        return posizionali[1] == QString::fromUtf8(r.nome);
    });
    if (posizionali.size() != 2)
        return Sbagliato(err, QStringLiteral("report vuole un solo NOME."));
    if (report == Reports().end())
        return Sbagliato(err, QStringLiteral("report sconosciuto: %1").arg(posizionali[1]));

    const std::optional<TEstrazioni> estrazioni = CaricaStoricoScelto(c);
    if (!estrazioni)
        return DatiErrati;

    // Text as the window shows it; csv and json with a decimal point.
    const QLocale locale = c.formato == Formato::Testo ? QLocale::system() : QLocale::c();
    const UscitaReport uscita = report->calcola(*estrazioni, locale);
    Scrivi(*report, uscita, c.formato, c.out);
    if (uscita.interrotte) {
        err << Errori::IntegerOverflow() << '\n';
        return DatiErrati;
    }
    if (uscita.righe->Conta() == 0 && QByteArrayView(report->nome) == "mai-estratti")
        err << Statistiche::TestoTuttiEstratti() << '\n';
    return Successo;
}

int ComandoImporta(const QCommandLineParser &parser, const QStringList &posizionali, QTextStream &out,
            QTextStream &err)
{
    if (posizionali.size() != 2)
        return Sbagliato(err, QStringLiteral("importa vuole un solo FILE."));
    const int anno = QDate::currentDate().year();
    // The size cap and the binary check come before the whole file is read.
    const QByteArray byte = LeggiFile(posizionali[1], &Importa::InizioBinario);

    Esito<Importa::TAnteprima> anteprima = Importa::Analizza(byte, anno);
    if (!anteprima) {
        err << anteprima.Messaggio() << '\n';
        return DatiErrati;
    }
    Importa::TMappatura &mappatura = anteprima.Valore().mappatura;
    if (parser.isSet(QStringLiteral("separatore"))) {
        QString s = parser.value(QStringLiteral("separatore"));
        if (s == u"\\t" || s == u"tab")
            s = QStringLiteral("\t");
        if (s.size() != 1)
            return Sbagliato(err, QStringLiteral("il separatore è un solo carattere."));
        mappatura.separatore = s.front();
    }
    if (parser.isSet(QStringLiteral("intestazione"))) {
        const QString v = parser.value(QStringLiteral("intestazione"));
        if (v != u"si" && v != u"no")
            return Sbagliato(err, QStringLiteral("--intestazione vuole si o no."));
        mappatura.intestazione = v == u"si";
    }
    if (parser.isSet(QStringLiteral("colonne"))) {
        mappatura.colonne.clear();
        for (const QString &nome : parser.value(QStringLiteral("colonne")).split(u',')) {
            const auto campo = Importa::CampoDaNome(nome.trimmed());
            if (!campo)
                return Sbagliato(err, QStringLiteral("colonna sconosciuta: %1").arg(nome));
            mappatura.colonne.append(*campo);
        }
    }

    if (parser.isSet(QStringLiteral("anteprima"))) {
        QStringList nomi;
        for (Importa::Campo c : mappatura.colonne)
            nomi.append(Importa::NomeCampo(c));
        const QString separatore =
            mappatura.separatore == u'\t' ? QStringLiteral("tab") : QString(mappatura.separatore);
        out << "separatore: " << separatore << '\n'
            << "intestazione: " << (mappatura.intestazione ? "si" : "no") << '\n'
            << "colonne: " << nomi.join(u',') << '\n';
        for (const QStringList &riga : anteprima->righe)
            out << riga.join(QStringLiteral(" | ")) << '\n';
        return Successo;
    }

    const Esito<Importa::TEsito> esito = Importa::ImportaInStorico(byte, mappatura, StoricoScelto(parser), anno);
    if (!esito) {
        err << esito.Messaggio() << '\n';
        return DatiErrati;
    }
    out << esito->Resoconto() << '\n';
    return Successo;
}

// The options each command takes; any other is a mistake, not something to ignore.
QStringList OpzioniAmmesse(const QStringList &posizionali)
{
    const QString comando = posizionali.value(0);
    const QString report = posizionali.value(1);
    QStringList ammesse{QStringLiteral("storico")};
    if (comando == u"importa")
        return ammesse << QStringLiteral("separatore") << QStringLiteral("intestazione") << QStringLiteral("colonne")
                       << QStringLiteral("anteprima");
    ammesse << QStringLiteral("formato");
    if (comando == u"sistema")
        return {QStringLiteral("formato"), QStringLiteral("numeri"), QStringLiteral("fissi"), QStringLiteral("integrale"),
                QStringLiteral("garanzia"), QStringLiteral("somma"), QStringLiteral("pari"),
                QStringLiteral("consecutivi"), QStringLiteral("decina"), QStringLiteral("insieme"),
                QStringLiteral("separati"), QStringLiteral("tempo"), QStringLiteral("variante"),
                QStringLiteral("superstar"), QStringLiteral("numeri-superstar")};
    if (comando == u"verifica-biglietti")
        return ammesse << QStringLiteral("data") << QStringLiteral("concorso") << QStringLiteral("anno")
                       << QStringLiteral("dal") << QStringLiteral("al") << QStringLiteral("riepilogo");
    if (report == u"ritardi" || report == u"uniformita" || report == u"storia-numero")
        ammesse << QStringLiteral("dal") << QStringLiteral("al") << QStringLiteral("ultime");
    if (report == u"ritardi" || report == u"uniformita")
        ammesse << QStringLiteral("estratto");
    if (report == u"backtest")
        ammesse << QStringLiteral("giocate") << QStringLiteral("seme");
    return ammesse;
}

} // namespace

int Esegui(const QStringList &argomenti, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption aiuto({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption versione({QStringLiteral("v"), QStringLiteral("version")}, {});
    parser.addOptions({aiuto, versione,
                       {QStringLiteral("storico"), {}, QStringLiteral("FILE")},
                       {QStringLiteral("formato"), {}, QStringLiteral("FORMATO")},
                       {QStringLiteral("separatore"), {}, QStringLiteral("S")},
                       {QStringLiteral("intestazione"), {}, QStringLiteral("si|no")},
                       {QStringLiteral("colonne"), {}, QStringLiteral("CAMPI")},
                       {QStringLiteral("anteprima"), {}},
                       {QStringLiteral("estratto"), {}, QStringLiteral("numeri|jolly|superstar")},
                       {QStringLiteral("dal"), {}, QStringLiteral("GG/MM/AAAA")},
                       {QStringLiteral("al"), {}, QStringLiteral("GG/MM/AAAA")},
                       {QStringLiteral("ultime"), {}, QStringLiteral("N")},
                       {QStringLiteral("giocate"), {}, QStringLiteral("K")},
                       {QStringLiteral("seme"), {}, QStringLiteral("S")},
                       {QStringLiteral("data"), {}, QStringLiteral("GG/MM/AAAA")},
                       {QStringLiteral("concorso"), {}, QStringLiteral("N")},
                       {QStringLiteral("anno"), {}, QStringLiteral("AAAA")},
                       {QStringLiteral("riepilogo"), {}},
                       {QStringLiteral("numeri"), {}, QStringLiteral("N,N,…")},
                       {QStringLiteral("fissi"), {}, QStringLiteral("N,N,…")},
                       {QStringLiteral("integrale"), {}},
                       {QStringLiteral("garanzia"), {}, QStringLiteral("TseM")},
                       {QStringLiteral("somma"), {}, QStringLiteral("A-B")},
                       {QStringLiteral("pari"), {}, QStringLiteral("A-B")},
                       {QStringLiteral("consecutivi"), {}, QStringLiteral("K")},
                       {QStringLiteral("decina"), {}, QStringLiteral("K")},
                       {QStringLiteral("insieme"), {}, QStringLiteral("N,N,…")},
                       {QStringLiteral("separati"), {}, QStringLiteral("N,N,…")},
                       {QStringLiteral("tempo"), {}, QStringLiteral("S")},
                       {QStringLiteral("variante"), {}, QStringLiteral("N")},
                       {QStringLiteral("superstar"), {}},
                       {QStringLiteral("numeri-superstar"), {}, QStringLiteral("N,N,…")}});
    if (!parser.parse(argomenti))
        return Sbagliato(err, parser.errorText());
    if (parser.isSet(aiuto)) {
        out << Uso();
        return Successo;
    }
    if (parser.isSet(versione)) {
        out << "gransorte-cli " << QCoreApplication::applicationVersion() << '\n'
            << QString::fromUtf8(AvvisoLicenza);
        return Successo;
    }

    const QStringList posizionali = parser.positionalArguments();
    if (posizionali.isEmpty())
        return Sbagliato(err, QStringLiteral("manca il comando."));
    const QString &comando = posizionali.first();
    if (comando != u"report" && comando != u"importa" && comando != u"verifica-biglietti" && comando != u"sistema")
        return Sbagliato(err, QStringLiteral("comando sconosciuto: %1").arg(comando));
    if (comando == u"report") {
        if (posizionali.size() < 2)
            return Sbagliato(err, QStringLiteral("report vuole un NOME."));
        QStringList nomi;
        for (const VoceReport &r : Reports())
            nomi.append(QString::fromUtf8(r.nome));
        for (const auto &r : ReportAnalisi())
            nomi.append(r.first);
        if (!nomi.contains(posizionali[1]))
            return Sbagliato(err, QStringLiteral("report sconosciuto: %1").arg(posizionali[1]));
    }
    const QStringList ammesse = OpzioniAmmesse(posizionali);
    for (const QString &opzione : parser.optionNames())
        if (!ammesse.contains(opzione))
            return Sbagliato(err, QStringLiteral("--%1 non vale per %2.")
                                      .arg(opzione, posizionali.mid(0, comando == u"report" ? 2 : 1).join(u' ')));

    Formato formato = Formato::Testo;
    const QString nomeFormato = parser.value(QStringLiteral("formato"));
    if (nomeFormato == u"csv")
        formato = Formato::Csv;
    else if (nomeFormato == u"json")
        formato = Formato::Json;
    else if (parser.isSet(QStringLiteral("formato")) && nomeFormato != u"testo")
        return Sbagliato(err, QStringLiteral("formato sconosciuto: %1").arg(nomeFormato));

    const Contesto contesto{parser, posizionali, out, err, formato};
    try {
        if (comando == u"report") {
            if (const std::optional<int> uscita = EseguiReportAnalisi(posizionali[1], contesto))
                return *uscita;
            return ComandoReport(contesto);
        }
        if (comando == u"importa")
            return ComandoImporta(parser, posizionali, out, err);
        if (comando == u"sistema")
            return ComandoSistema(contesto);
        return ComandoVerificaBiglietti(contesto);
    } catch (const Errore &errore) {
        err << errore.messaggio() << '\n';
        return DatiErrati;
    }
    return Sbagliato(err, QStringLiteral("comando sconosciuto: %1").arg(comando));
}

} // namespace Cli
