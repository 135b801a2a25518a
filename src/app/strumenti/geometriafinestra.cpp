// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/strumenti/geometriafinestra.h"

#include "core/impostazioni.h"

#include <QSettings>
#include <QWidget>

#include <memory>

namespace {

QString Chiave(const QWidget &finestra, const char *voce)
{
    return QStringLiteral("Finestre/%1/%2").arg(finestra.objectName(), QLatin1String(voce));
}

} // namespace

void RipristinaGeometria(QWidget &finestra, QSize predefinita)
{
    finestra.resize(predefinita.boundedTo(DimensioneMassimaFinestra));
    const std::unique_ptr<QSettings> impostazioni(NuovoFileImpostazioni());
    finestra.restoreGeometry(impostazioni->value(Chiave(finestra, "Geometria")).toByteArray());
}

void SalvaGeometria(const QWidget &finestra)
{
    const std::unique_ptr<QSettings> impostazioni(NuovoFileImpostazioni());
    impostazioni->setValue(Chiave(finestra, "Geometria"), finestra.saveGeometry());
}
