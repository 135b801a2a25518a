// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/esporta.h"

#include "core/salvafile.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace Esporta {

namespace {

void AggiungiCampo(QString &testo, const QString &campo)
{
    // Quoted only when a spreadsheet would otherwise split or trim it.
    const bool proteggi = !campo.isEmpty() &&
                          (campo.front() == u' ' || campo.back() == u' ' ||
                           std::any_of(campo.cbegin(), campo.cend(), [](QChar c) {
                               return c == u';' || c == u'"' || c == u'\r' || c == u'\n';
                           }));
    if (!proteggi) {
        testo.append(campo);
        return;
    }
    testo.append(u'"');
    for (QChar c : campo) {
        if (c == u'"')
            testo.append(u'"');
        testo.append(c);
    }
    testo.append(u'"');
}

struct FormaReport
{
    Report report;
    const char16_t *modello;
    QStringList colonne;
    int decimali; // of the last value, when it is a decimal number
};

const QList<FormaReport> &Forme()
{
    static const QList<FormaReport> forme = {
        {Report::PiuFrequenti, uR"(^Numero (\d+) - Frequenza (\d+)$)", {QStringLiteral("Numero"), QStringLiteral("Frequenza")}, 0},
        {Report::MenoFrequenti, uR"(^Numero (\d+) - Frequenza (\d+)$)", {QStringLiteral("Numero"), QStringLiteral("Frequenza")}, 0},
        {Report::MaiEstratti, uR"(^Numero (\d+) - Mai estratto$)", {QStringLiteral("Numero")}, 0},
        {Report::PerPosizione, uR"(^Posizione (\d+): Numero (\d+) - Frequenza (\d+)$)",
         {QStringLiteral("Posizione"), QStringLiteral("Numero"), QStringLiteral("Frequenza")}, 0},
        {Report::Medie, uR"(^Estrazione (\d+): Media = (-?\d+[.,]\d+)$)", {QStringLiteral("Estrazione"), QStringLiteral("Media")}, 2},
        {Report::Ambi, uR"(^Coppia \((\d+), (\d+)\) - Frequenza (\d+)$)",
         {QStringLiteral("Primo"), QStringLiteral("Secondo"), QStringLiteral("Frequenza")}, 0},
        {Report::Giocate, uR"(^Giocata (\d+): (\d+),(\d+),(\d+),(\d+),(\d+),(\d+)$)",
         {QStringLiteral("Giocata"), QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3"),
          QStringLiteral("N4"), QStringLiteral("N5"), QStringLiteral("N6")}, 0},
    };
    return forme;
}

} // namespace

QString Testo(const Tabella &tabella)
{
    QString testo;
    QList<qsizetype> larghezze;
    for (const Colonna &colonna : tabella.colonne)
        larghezze.append(colonna.titolo.size());
    QList<QStringList> testi;
    for (const QList<QVariant> &riga : tabella.righe) {
        QStringList celle;
        for (qsizetype i = 0; i < riga.size() && i < tabella.colonne.size(); ++i) {
            celle.append(TestoCella(riga[i], tabella.colonne[i]));
            larghezze[i] = std::max(larghezze[i], celle.last().size());
        }
        testi.append(celle);
    }
    const auto scrivi = [&](const QStringList &celle, const QList<QVariant> *valori) {
        QString linea;
        for (qsizetype i = 0; i < celle.size() && i < larghezze.size(); ++i) {
            if (i > 0)
                linea += QStringLiteral("  ");
            const bool destra = valori && i < valori->size() && Numerico(ValoreCella(valori->at(i)));
            linea += destra ? celle[i].rightJustified(larghezze[i]) : celle[i].leftJustified(larghezze[i]);
        }
        while (linea.endsWith(u' '))
            linea.chop(1);
        testo += linea + u'\n';
    };
    QStringList titoli;
    for (const Colonna &colonna : tabella.colonne)
        titoli.append(colonna.titolo);
    scrivi(titoli, nullptr);
    for (qsizetype r = 0; r < testi.size(); ++r)
        scrivi(testi[r], &tabella.righe[r]);
    return testo;
}

QByteArray Csv(const Tabella &tabella)
{
    QString testo;
    const auto fineRiga = [&] { testo.append(QStringLiteral("\r\n")); };
    for (qsizetype c = 0; c < tabella.colonne.size(); ++c) {
        if (c > 0)
            testo.append(u';');
        AggiungiCampo(testo, tabella.colonne.at(c).titolo);
    }
    fineRiga();
    for (const QList<QVariant> &riga : tabella.righe) {
        for (qsizetype c = 0; c < riga.size(); ++c) {
            if (c > 0)
                testo.append(u';');
            AggiungiCampo(testo, CampoCella(riga.at(c), c < tabella.colonne.size() ? tabella.colonne.at(c) : Colonna()));
        }
        fineRiga();
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + testo.toUtf8();
}

std::optional<QString> ScriviFile(const QString &percorso, const QByteArray &byte)
{
    const QString nome = QFileInfo(percorso).fileName();
    if (QFileInfo(percorso).isDir())
        return QStringLiteral("Impossibile salvare %1: è una cartella.").arg(nome);
    if (const std::optional<QString> motivo = MotivoScritturaFallita(percorso, byte))
        return QStringLiteral("Impossibile salvare %1: %2").arg(nome, *motivo);
    return std::nullopt;
}

Tabella TabellaReport(Report report, const QStringList &righe)
{
    const FormaReport *forma = nullptr;
    for (const FormaReport &f : Forme())
        if (f.report == report)
            forma = &f;
    Q_ASSERT(forma);

    Tabella tabella;
    for (qsizetype c = 0; c < forma->colonne.size(); ++c)
        tabella.colonne.append({forma->colonne.at(c), c + 1 == forma->colonne.size() ? forma->decimali : 0, {}, {}});
    const QRegularExpression modello(QString::fromUtf16(forma->modello));
    tabella.righe.reserve(righe.size());
    for (const QString &riga : righe) {
        const QRegularExpressionMatch trovato = modello.match(riga);
        QList<QVariant> celle(tabella.colonne.size());
        if (!trovato.hasMatch()) {
            celle[0] = riga;
        } else {
            for (int c = 0; c < tabella.colonne.size(); ++c) {
                const QString valore = trovato.captured(c + 1);
                if (tabella.colonne.at(c).decimali > 0)
                    celle[c] = QString(valore).replace(u',', u'.').toDouble();
                else
                    celle[c] = valore.toInt();
            }
        }
        tabella.righe.append(celle);
    }
    return tabella;
}

} // namespace Esporta
