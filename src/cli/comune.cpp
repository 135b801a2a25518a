// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/comune.h"

#include "core/errorifile.h"
#include "core/esporta.h"
#include "core/tabella.h"
#include "core/testo.h"
#include "history/caricacsv.h"
#include "history/filestorico.h"
#include "history/logcaricamento.h"

#include <QCommandLineParser>
#include <QDate>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>

#include <cmath>

namespace Cli {

namespace {

QString Campo(const QVariant &valore)
{
    switch (valore.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Double:
        return std::isnan(valore.toDouble()) ? QString() : QString::number(valore.toDouble(), 'g', 12);
    case QMetaType::QDate:
        return DataItaliana(valore.toDate());
    case QMetaType::Bool:
        return valore.toBool() ? QStringLiteral("sì") : QStringLiteral("no");
    default:
        return valore.toString();
    }
}

QString CampoCsv(const QVariant &valore)
{
    QString campo = Campo(valore);
    if (campo.contains(u';') || campo.contains(u'"') || campo.contains(u'\n'))
        campo = u'"' + campo.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return campo;
}

QJsonValue ValoreJson(const QVariant &valore)
{
    switch (valore.typeId()) {
    case QMetaType::UnknownType:
        return QJsonValue::Null;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return valore.toLongLong();
    case QMetaType::Double:
        return std::isnan(valore.toDouble()) ? QJsonValue(QJsonValue::Null) : QJsonValue(valore.toDouble());
    case QMetaType::Bool:
        return valore.toBool();
    default:
        return Campo(valore);
    }
}

} // namespace

int Sbagliato(QTextStream &err, const QString &messaggio)
{
    err << "gransorte-cli: " << messaggio << "\n"
        << "Provare «gransorte-cli --help».\n";
    return UsoErrato;
}

QString StoricoScelto(const Contesto &c)
{
    if (c.parser.isSet(QStringLiteral("storico")))
        return c.parser.value(QStringLiteral("storico"));
    const StoricoTrovato trovato = FileStorico::Trova();
    if (trovato.nellaCartellaDati)
        c.err << QStringLiteral("Storico usato: %1").arg(trovato.percorso) << '\n';
    return trovato.percorso;
}

std::optional<TEstrazioni> CaricaStoricoScelto(const Contesto &c, LogCaricamento *log)
{
    const QString storico = StoricoScelto(c);
    // Only a name with nothing behind it is missing; a FIFO, a device or a
    // folder there is read by LeggiFile, which says what it is.
    if (!QFileInfo::exists(storico) && !QFileInfo(storico).isSymLink()) {
        c.err << QStringLiteral("Il file %1 non esiste!").arg(storico) << '\n';
        return std::nullopt;
    }
    if (const std::optional<QString> tipo = NonRegolare(storico)) {
        c.err << ErroreLettura(storico, *tipo) << '\n';
        return std::nullopt;
    }
    TEstrazioni estrazioni;
    if (log)
        CaricaStorico(storico, estrazioni, *log, QDate::currentDate().year());
    else
        CaricaEstrazioni(storico, estrazioni, QDate::currentDate().year());
    return estrazioni;
}

void ScriviTesto(const Tabella &tabella, QTextStream &out)
{
    out << Esporta::Testo(tabella);
}

QString Chiave(const QString &titolo)
{
    QString chiave;
    for (const QChar c : titolo.normalized(QString::NormalizationForm_D).toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            chiave += c;
        else if (c == u'²')
            chiave += u'2';
        else if (c.category() == QChar::Mark_NonSpacing)
            continue;
        else if (!chiave.isEmpty() && !chiave.endsWith(u'_'))
            chiave += u'_';
    }
    while (chiave.endsWith(u'_'))
        chiave.chop(1);
    return chiave;
}

void ScriviCsv(const Tabella &tabella, QTextStream &out)
{
    QStringList campi;
    for (const Colonna &colonna : tabella.colonne)
        campi.append(Chiave(colonna.titolo));
    out << campi.join(u';') << '\n';
    for (const QList<QVariant> &riga : tabella.righe) {
        campi.clear();
        for (const QVariant &valore : riga)
            campi.append(CampoCsv(ValoreCella(valore)));
        out << campi.join(u';') << '\n';
    }
}

QJsonArray RigheJson(const Tabella &tabella)
{
    QStringList chiavi;
    for (const Colonna &colonna : tabella.colonne)
        chiavi.append(Chiave(colonna.titolo));
    QJsonArray righe;
    for (const QList<QVariant> &riga : tabella.righe) {
        QJsonObject oggetto;
        for (qsizetype i = 0; i < riga.size() && i < chiavi.size(); ++i)
            oggetto.insert(chiavi[i], ValoreJson(ValoreCella(riga[i])));
        righe.append(oggetto);
    }
    return righe;
}

void ScriviJson(const QJsonObject &documento, QTextStream &out)
{
    out << QJsonDocument(documento).toJson(QJsonDocument::Indented);
}

} // namespace Cli
