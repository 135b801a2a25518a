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

// An empty variant and a NaN double both give an empty field. Doubles use up to 12 significant
// digits, dates use the Italian form, and booleans become sì or no.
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

// A field containing ';', '"' or a newline is quoted, and inner quotes are doubled. For example,
// a"b becomes "a""b".
QString CampoCsv(const QVariant &valore)
{
    QString campo = Campo(valore);
    if (campo.contains(u';') || campo.contains(u'"') || campo.contains(u'\n'))
        campo = u'"' + campo.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return campo;
}

// All integer types become JSON numbers via toLongLong, and NaN becomes null. Any other type, a
// date included, falls back to Campo's text.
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

// The message is prefixed with the program name and followed by a hint to run --help. UsoErrato is
// returned so callers can return the call directly.
int Sbagliato(QTextStream &err, const QString &messaggio)
{
    err << "gransorte-cli: " << messaggio << "\n"
        << "Provare «gransorte-cli --help».\n";
    return UsoErrato;
}

// --storico wins when given. Otherwise the path comes from FileStorico::Trova, and it is announced
// on err only when it was found in the data folder.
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
    // A path that exists but is not a regular file is refused with the description NonRegolare
    // gives.
    if (const std::optional<QString> tipo = NonRegolare(storico)) {
        c.err << ErroreLettura(storico, *tipo) << '\n';
        return std::nullopt;
    }
    TEstrazioni estrazioni;
    // The log variant is used only when a caller wants the loading messages. Both variants receive
    // the current year.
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

// The title is decomposed, lowercased and reduced to a-z and 0-9. Accents are dropped, ² becomes
// 2, and any other run of characters becomes a single '_'. For example, "Città" gives "citta", and
// "Frequenza (%)" gives "frequenza_", which the trailing trim then cuts to "frequenza".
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

namespace {

QStringList Chiavi(const QList<Colonna> &colonne)
{
    QStringList chiavi;
    for (const Colonna &colonna : colonne)
        chiavi.append(Chiave(colonna.titolo));
    return chiavi;
}

// Each cell passes through ValoreCella before it is formatted and quoted. Fields are joined with
// ';'.
QString RigaCsv(const QList<QVariant> &riga)
{
    QStringList campi;
    for (const QVariant &valore : riga)
        campi.append(CampoCsv(ValoreCella(valore)));
    return campi.join(u';');
}

// Cells are paired with keys by index up to the shorter list, so a cell without a column is
// dropped. Two columns with the same key leave only the later value.
QJsonObject OggettoJson(const QStringList &chiavi, const QList<QVariant> &riga)
{
    QJsonObject oggetto;
    for (qsizetype i = 0; i < riga.size() && i < chiavi.size(); ++i)
        oggetto.insert(chiavi[i], ValoreJson(ValoreCella(riga[i])));
    return oggetto;
}

// The lambda keeps a reference to tabella, so the returned stream must not outlive the table.
TabellaAFlusso AFlusso(const Tabella &tabella)
{
    return {tabella.colonne, [&tabella](const TabellaAFlusso::Scrittore &scrivi) {
                for (const QList<QVariant> &riga : tabella.righe)
                    scrivi(riga);
            }};
}

} // namespace

// The rows are produced twice: once to measure the column widths, then to write them. The producer
// must therefore give the same rows both times.
void ScriviTesto(const TabellaAFlusso &tabella, QTextStream &out)
{
    Esporta::TestoAColonne testo(tabella.colonne);
    tabella.righe([&](const QList<QVariant> &riga) { testo.Misura(riga); });
    out << testo.Titoli() << '\n';
    tabella.righe([&](const QList<QVariant> &riga) { out << testo.Riga(riga) << '\n'; });
}

void ScriviCsv(const TabellaAFlusso &tabella, QTextStream &out)
{
    out << Chiavi(tabella.colonne).join(u';') << '\n';
    tabella.righe([&](const QList<QVariant> &riga) { out << RigaCsv(riga) << '\n'; });
}

void ScriviCsv(const Tabella &tabella, QTextStream &out)
{
    ScriviCsv(AFlusso(tabella), out);
}

void ScriviRigheJson(const TabellaAFlusso &tabella, QTextStream &out, int rientro)
{
    // Each object laid out by Qt itself, then moved one level deeper than the array.
    const QStringList chiavi = Chiavi(tabella.colonne);
    // Each row is indented four spaces deeper than rientro, and the closing bracket sits at
    // rientro.
    const QString margine(rientro + 4, u' ');
    bool primo = true;
    out << "[\n";
    tabella.righe([&](const QList<QVariant> &riga) {
        // A comma goes before every row but the first, so none trails the last row.
        if (!primo)
            out << ",\n";
        primo = false;
        const QString oggetto =
            QString::fromUtf8(QJsonDocument(OggettoJson(chiavi, riga)).toJson(QJsonDocument::Indented)).trimmed();
        bool primaLinea = true;
        for (const QStringView linea : QStringView(oggetto).tokenize(u'\n')) {
            out << (primaLinea ? "" : "\n") << margine << linea;
            primaLinea = false;
        }
    });
    // An empty table is written as "[" and a newline followed directly by the indented "]".
    out << (primo ? "" : "\n") << QString(rientro, u' ') << ']';
}

// Unlike ScriviRigheJson, the whole array is built in memory for inclusion in a QJsonObject.
QJsonArray RigheJson(const Tabella &tabella)
{
    const QStringList chiavi = Chiavi(tabella.colonne);
    QJsonArray righe;
    for (const QList<QVariant> &riga : tabella.righe)
        righe.append(OggettoJson(chiavi, riga));
    return righe;
}

void ScriviJson(const QJsonObject &documento, QTextStream &out)
{
    out << QJsonDocument(documento).toJson(QJsonDocument::Indented);
}

} // namespace Cli
