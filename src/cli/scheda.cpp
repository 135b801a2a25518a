// SPDX-License-Identifier: GPL-3.0-or-later
// The reports of the history tab on the command line: each is the logic of
// its button, written as the window's list, or as its figures in csv and json.
#include "cli/comune.h"
#include "cli/elenco.h"

#include "core/errori.h"
#include "stats/ambi.h"
#include "stats/frequenze.h"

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

// A figure as csv and json write it: integers as they are, averages with the
// two decimals their line shows.
QString Campo(const QVariant &valore)
{
    return valore.typeId() == QMetaType::Double ? QString::number(valore.toDouble(), 'f', 2) : valore.toString();
}

void Scrivi(const QString &nome, const QStringList &colonne, const UscitaReport &uscita, Formato formato,
            QTextStream &out)
{
    const qsizetype conta = uscita.righe->Conta();
    switch (formato) {
    case Formato::Testo:
        for (qsizetype i = 0; i < conta; ++i)
            out << uscita.righe->Riga(i) << '\n';
        break;
    case Formato::Csv:
        out << colonne.join(u';') << '\n';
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
            for (qsizetype c = 0; c < valori.size() && c < colonne.size(); ++c)
                oggetto.insert(colonne[c], QJsonValue::fromVariant(valori[c]));
            elenco.append(oggetto);
        }
        QJsonObject documento{{QStringLiteral("report"), nome}, {QStringLiteral("righe"), elenco}};
        out << QJsonDocument(documento).toJson(QJsonDocument::Indented);
        break;
    }
    }
}

// The columns name the figures of the report's lines, in the order the lines
// give them; seVuota is what standard error says when there is no line.
int Report(const Contesto &c, const QStringList &colonne,
           const std::function<UscitaReport(const TEstrazioni &, const QLocale &)> &calcola,
           const QString &seVuota = {})
{
    const std::optional<TEstrazioni> estrazioni = CaricaStoricoScelto(c);
    if (!estrazioni)
        return DatiErrati;

    // Text as the window shows it; csv and json with a decimal point.
    const QLocale locale = c.formato == Formato::Testo ? QLocale::system() : QLocale::c();
    const UscitaReport uscita = calcola(*estrazioni, locale);
    Scrivi(c.posizionali.at(1), colonne, uscita, c.formato, c.out);
    if (uscita.interrotte) {
        c.err << Errori::IntegerOverflow() << '\n';
        return DatiErrati;
    }
    if (uscita.righe->Conta() == 0 && !seVuota.isEmpty())
        c.err << seVuota << '\n';
    return Successo;
}

} // namespace

int ReportFrequenti(const Contesto &c)
{
    return Report(c, {QStringLiteral("numero"), QStringLiteral("frequenza")},
                  [](const TEstrazioni &e, const QLocale &) { return DaValori(Statistiche::ValoriPiuFrequenti(e)); });
}

int ReportMenoFrequenti(const Contesto &c)
{
    return Report(c, {QStringLiteral("numero"), QStringLiteral("frequenza")},
                  [](const TEstrazioni &e, const QLocale &) { return DaValori(Statistiche::ValoriMenoFrequenti(e)); });
}

int ReportMaiEstratti(const Contesto &c)
{
    return Report(
        c, {QStringLiteral("numero")},
        [](const TEstrazioni &e, const QLocale &) { return DaValori(Statistiche::ValoriMaiEstratti(e)); },
        Statistiche::TestoTuttiEstratti());
}

int ReportPosizioni(const Contesto &c)
{
    return Report(c, {QStringLiteral("posizione"), QStringLiteral("numero"), QStringLiteral("frequenza")},
                  [](const TEstrazioni &e, const QLocale &) { return DaValori(Statistiche::ValoriPerPosizione(e)); });
}

int ReportMedie(const Contesto &c)
{
    return Report(c, {QStringLiteral("estrazione"), QStringLiteral("media")},
                  [](const TEstrazioni &e, const QLocale &locale) {
                      const Statistiche::MedieDifferite medie = Statistiche::MediaNumericaDifferita(e, locale);
                      return UscitaReport{medie.righe,
                                          [righe = medie.righe](qsizetype i) {
                                              return QList<QVariant>{qint64(i + 1), righe->Media(i)};
                                          },
                                          medie.interrotte};
                  });
}

int ReportAmbi(const Contesto &c)
{
    return Report(c, {QStringLiteral("numero1"), QStringLiteral("numero2"), QStringLiteral("frequenza")},
                  [](const TEstrazioni &e, const QLocale &) { return DaValori(Statistiche::ValoriAmbi(e)); });
}

} // namespace Cli
