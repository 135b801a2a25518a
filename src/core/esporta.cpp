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
    if (const std::optional<QString> motivo = MotivoScritturaFallita(percorso, byte))
        return Fallimento{QStringLiteral("Impossibile salvare %1: %2").arg(nome, *motivo)};
    return {};
}

} // namespace Esporta
