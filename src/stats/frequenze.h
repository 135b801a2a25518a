// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/errori.h"
#include "core/righe.h"
#include "history/estrazione.h"
#include "stats/report.h"

#include <QString>
#include <QStringList>

class QLocale;

// The number reports. Only the six main numbers of each draw count: date,
// Jolly, SuperStar and contest number are never read. Each list comes with
// its Valori… form: the figures its lines and its exported table are made from.
namespace Statistiche {

// "Numero %d - Frequenza %d", highest count first, smaller number first
// among equal counts; numbers never drawn get no line.
// A number outside 1..90 raises "Range check error".
QStringList NumeriPiuFrequenti(const TEstrazioni &estrazioni);
ValoriReport ValoriPiuFrequenti(const TEstrazioni &estrazioni);

// The same lines from the lowest count up, only for counts 1..90: a number
// drawn more than 90 times is never listed here. Same range error.
QStringList NumeriMenoFrequenti(const TEstrazioni &estrazioni);
ValoriReport ValoriMenoFrequenti(const TEstrazioni &estrazioni);

// "Numero %d - Mai estratto" for each number 1..90 not among the numbers of
// any draw, rising. Numbers outside 1..90 simply match nothing.
QStringList MaiEstratti(const TEstrazioni &estrazioni);
ValoriReport ValoriMaiEstratti(const TEstrazioni &estrazioni);

// Shown when MaiEstratti gives no line.
inline QString TestoTuttiEstratti()
{
    return QStringLiteral("Tutti i numeri sono stati estratti almeno una volta.");
}

// "Posizione %d: Numero %d - Frequenza %d": for each position 1..6 every
// number sharing the highest count there, rising (540 lines with no draws).
// Same range error.
QStringList FrequentiPerPosizione(const TEstrazioni &estrazioni);
ValoriReport ValoriPerPosizione(const TEstrazioni &estrazioni);

// The lines of the averages, up to the first draw whose sum leaves the
// signed 32-bit range: then they are interrupted, and whoever shows them
// raises Errori::IntegerOverflow() once they are in their list.
struct Medie
{
    QStringList righe;
    bool interrotte = false;
};

// "Estrazione %d: Media = %.2f", one line per draw in order, numbered from 1,
// with the decimal separator of the given locale and no group separators.
Medie MediaNumerica(const TEstrazioni &estrazioni, const QLocale &locale);

// The same lines kept as the sums of the draws, each made when asked: a list
// of a million averages costs four bytes a draw until it is shown.
class RigheMedie final : public SorgenteRighe
{
public:
    RigheMedie(QList<qint32> somme, QString separatore)
        : m_somme(std::move(somme)), m_separatore(std::move(separatore)) {}
    qsizetype Conta() const override { return m_somme.size(); }
    QString Riga(qsizetype indice) const override;
    // The average of a line as it reads, to the hundredth.
    double Media(qsizetype indice) const;

private:
    QList<qint32> m_somme;
    QString m_separatore;
};

// The same as Medie, the lines made when asked.
struct MedieDifferite
{
    std::shared_ptr<const RigheMedie> righe;
    bool interrotte = false;
};
MedieDifferite MediaNumericaDifferita(const TEstrazioni &estrazioni, const QLocale &locale);

// "Estrazione" and "Media" (two decimals), a row per line.
Tabella TabellaMedie(const RigheMedie &medie);

} // namespace Statistiche
