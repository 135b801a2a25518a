// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/report.h"

namespace Statistiche {

namespace {

// A report's line template and its column titles; Righe and TabellaDi both take them from here, so
// the text lines and the exported table describe the same integers.
struct Forma
{
    const char16_t *modello; // %1, %2, … take the line's integers in order
    QStringList colonne;
};

// PiuFrequenti and MenoFrequenti share one form. The switch returns for every enumerator, so the
// code after it is marked unreachable.
Forma FormaDi(Report report)
{
    switch (report) {
    case Report::PiuFrequenti:
    case Report::MenoFrequenti:
        return {u"Numero %1 - Frequenza %2", {QStringLiteral("Numero"), QStringLiteral("Frequenza")}};
    case Report::MaiEstratti:
        return {u"Numero %1 - Mai estratto", {QStringLiteral("Numero")}};
    case Report::PerPosizione:
        return {u"Posizione %1: Numero %2 - Frequenza %3",
                {QStringLiteral("Posizione"), QStringLiteral("Numero"), QStringLiteral("Frequenza")}};
    case Report::Ambi:
        return {u"Coppia (%1, %2) - Frequenza %3",
                {QStringLiteral("Primo"), QStringLiteral("Secondo"), QStringLiteral("Frequenza")}};
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace

// Each `arg` call fills the lowest-numbered marker still present. For example, the row {5, 30} on
// "Numero %1 - Frequenza %2" gives "Numero 5 - Frequenza 30".
QStringList Righe(const ValoriReport &valori)
{
    const QString modello = QString::fromUtf16(FormaDi(valori.tipo).modello);
    QStringList righe;
    righe.reserve(valori.righe.size());
    for (const QList<qint32> &riga : valori.righe) {
        QString testo = modello;
        // Integers carry no '%', so each substitution leaves the next marker intact.
        for (const qint32 numero : riga)
            testo = testo.arg(numero);
        righe.append(testo);
    }
    return righe;
}

// One column for each title of the form, then one row of int cells for each line. A row has as
// many cells as its integers, whatever the column count.
Tabella TabellaDi(const ValoriReport &valori)
{
    Tabella tabella;
    for (const QString &titolo : FormaDi(valori.tipo).colonne)
        tabella.colonne.append({titolo});
    tabella.righe.reserve(valori.righe.size());
    for (const QList<qint32> &riga : valori.righe) {
        QList<QVariant> celle;
        celle.reserve(riga.size());
        for (const qint32 numero : riga)
            celle.append(int(numero));
        tabella.righe.append(celle);
    }
    return tabella;
}

} // namespace Statistiche
