#include "cli/comune.h"

#include "analysis/tabella.h"
#include "core/errorifile.h"
#include "core/testo.h"
#include "history/caricacsv.h"

#include <QAbstractItemModel>
#include <QCommandLineParser>
#include <QDate>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>

#include <cmath>

namespace Cli {

namespace {

bool Numerico(const QVariant &valore)
{
    switch (valore.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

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

QString StoricoScelto(const QCommandLineParser &parser)
{
    return parser.isSet(QStringLiteral("storico")) ? parser.value(QStringLiteral("storico"))
                                                   : QStringLiteral("DatiGransorte.csv");
}

std::optional<TEstrazioni> CaricaStoricoScelto(const Contesto &c, QString *log)
{
    const QString storico = StoricoScelto(c.parser);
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
    QString registro;
    CaricaStorico(storico, estrazioni, registro, QDate::currentDate().year());
    if (log)
        *log = std::move(registro);
    return estrazioni;
}

TabellaCli DaTabella(const Tabella &tabella)
{
    TabellaCli t;
    for (const Colonna &colonna : tabella.colonne)
        t.titoli.append(colonna.titolo);
    for (const QList<QVariant> &riga : tabella.righe) {
        QStringList testi;
        for (qsizetype i = 0; i < riga.size() && i < tabella.colonne.size(); ++i)
            testi.append(TestoCella(riga[i], tabella.colonne[i]));
        t.testi.append(testi);
        t.valori.append(riga);
    }
    return t;
}

TabellaCli DaModello(const QAbstractItemModel &modello, int ruoloValore, const std::function<bool(int)> &filtro)
{
    TabellaCli t;
    const int colonne = modello.columnCount();
    for (int c = 0; c < colonne; ++c)
        t.titoli.append(modello.headerData(c, Qt::Horizontal).toString());
    for (int r = 0; r < modello.rowCount(); ++r) {
        if (filtro && !filtro(r))
            continue;
        QStringList testi;
        QList<QVariant> valori;
        for (int c = 0; c < colonne; ++c) {
            const QModelIndex indice = modello.index(r, c);
            testi.append(indice.data().toString());
            valori.append(indice.data(ruoloValore));
        }
        t.testi.append(testi);
        t.valori.append(valori);
    }
    return t;
}

void ScriviTesto(const TabellaCli &tabella, QTextStream &out)
{
    QList<qsizetype> larghezze;
    for (const QString &titolo : tabella.titoli)
        larghezze.append(titolo.size());
    for (const QStringList &riga : tabella.testi)
        for (qsizetype i = 0; i < riga.size() && i < larghezze.size(); ++i)
            larghezze[i] = std::max(larghezze[i], riga[i].size());
    const auto scrivi = [&](const QStringList &celle, const QList<QVariant> *valori) {
        QString linea;
        for (qsizetype i = 0; i < celle.size() && i < larghezze.size(); ++i) {
            if (i > 0)
                linea += QStringLiteral("  ");
            const bool destra = valori && i < valori->size() && Numerico(valori->at(i));
            linea += destra ? celle[i].rightJustified(larghezze[i]) : celle[i].leftJustified(larghezze[i]);
        }
        while (linea.endsWith(u' '))
            linea.chop(1);
        out << linea << '\n';
    };
    scrivi(tabella.titoli, nullptr);
    for (qsizetype r = 0; r < tabella.testi.size(); ++r)
        scrivi(tabella.testi[r], &tabella.valori[r]);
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

void ScriviCsv(const TabellaCli &tabella, QTextStream &out)
{
    QStringList campi;
    for (const QString &titolo : tabella.titoli)
        campi.append(Chiave(titolo));
    out << campi.join(u';') << '\n';
    for (const QList<QVariant> &riga : tabella.valori) {
        campi.clear();
        for (const QVariant &valore : riga)
            campi.append(CampoCsv(valore));
        out << campi.join(u';') << '\n';
    }
}

QJsonArray RigheJson(const TabellaCli &tabella)
{
    QStringList chiavi;
    for (const QString &titolo : tabella.titoli)
        chiavi.append(Chiave(titolo));
    QJsonArray righe;
    for (const QList<QVariant> &riga : tabella.valori) {
        QJsonObject oggetto;
        for (qsizetype i = 0; i < riga.size() && i < chiavi.size(); ++i)
            oggetto.insert(chiavi[i], ValoreJson(riga[i]));
        righe.append(oggetto);
    }
    return righe;
}

void ScriviJson(const QJsonObject &documento, QTextStream &out)
{
    out << QJsonDocument(documento).toJson(QJsonDocument::Indented);
}

} // namespace Cli
