// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/stampa.h"

#include "core/errori.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {
// Left indent and gap above the bottom edge, in device pixels.
constexpr int Sinistra = 100;
constexpr int DalFondo = 50;
} // namespace

void StampaRighe(QPrinter &stampante, const QStringList &righe)
{
    QPainter pittore;
    if (!pittore.begin(&stampante))
        throw Errore(QStringLiteral("Impossibile avviare la stampa sulla stampante \"%1\".")
                         .arg(stampante.printerName()));
    // The text box ends above the bottom edge, so a tall font grows upwards
    // instead of being cut off; a long line wraps within the page width.
    const int larghezza = stampante.width();
    const int altezza = stampante.height();
    const QRect riquadro(Sinistra, 0, std::max(larghezza - Sinistra, 1), std::max(altezza - DalFondo, 1));
    for (qsizetype i = 0; i < righe.size(); ++i) {
        if (i > 0 && !stampante.newPage()) {
            pittore.end();
            throw Errore(QStringLiteral("Errore di stampa alla pagina %1.").arg(i + 1));
        }
        pittore.drawText(riquadro, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, righe.at(i));
    }
    if (!pittore.end())
        throw Errore(QStringLiteral("Errore di stampa: la stampante ha rifiutato il lavoro."));
}
