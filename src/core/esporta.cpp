// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/esporta.h"

#include "core/salvafile.h"

#include <QFileInfo>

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

Esito<void> ScriviFile(const QString &percorso, const QByteArray &byte)
{
    const QString nome = QFileInfo(percorso).fileName();
    if (QFileInfo(percorso).isDir())
        return Fallimento{QStringLiteral("Impossibile salvare %1: è una cartella.").arg(nome)};
    if (const Esito<void> scritto = SostituisciFile(percorso, byte); !scritto)
        return Fallimento{QStringLiteral("Impossibile salvare %1: %2").arg(nome, scritto.Messaggio())};
    return {};
}

} // namespace Esporta
