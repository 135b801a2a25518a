// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/strumenti/geometriafinestra.h"

#include "core/impostazioni.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {

QString Chiave(const QWidget &finestra, const char *voce)
{
    return QStringLiteral("Finestre/%1/%2").arg(finestra.objectName(), QLatin1String(voce));
}

// The screen the program is on now: the one of the window this one belongs to.
QScreen *SchermoAttuale(const QWidget &finestra)
{
    if (const QWidget *genitore = finestra.parentWidget())
        if (QScreen *schermo = genitore->window()->screen())
            return schermo;
    if (QScreen *schermo = QGuiApplication::screenAt(QCursor::pos()))
        return schermo;
    return QGuiApplication::primaryScreen();
}

// Whether the window's top edge, where its title bar is, can be taken hold
// of on some screen.
bool Raggiungibile(const QRect &geometria)
{
    const QRect bordo(geometria.left(), geometria.top(), geometria.width(), 1);
    const int presa = std::min(geometria.width(), 100);
    const QList<QScreen *> schermi = QGuiApplication::screens();
    return std::any_of(schermi.cbegin(), schermi.cend(), [&](const QScreen *schermo) {
        return schermo->availableGeometry().intersected(bordo).width() >= presa;
    });
}

bool SchermoPresente(const QString &nome)
{
    const QList<QScreen *> schermi = QGuiApplication::screens();
    return std::any_of(schermi.cbegin(), schermi.cend(), [&](const QScreen *s) { return s->name() == nome; });
}

// What a window manager's title bar and borders usually take, in logical
// pixels; they are drawn unscaled, so at 125% and 150% they take less.
constexpr QMargins CorniceStimata{4, 32, 4, 4};

QMargins Cornice(const QWidget &finestra)
{
    if (!finestra.isVisible())
        return CorniceStimata;
    const QRect esterno = finestra.frameGeometry();
    const QRect interno = finestra.geometry();
    if (esterno == interno)
        return {};
    return {interno.left() - esterno.left(), interno.top() - esterno.top(), esterno.right() - interno.right(),
            esterno.bottom() - interno.bottom()};
}

// In the middle of the screen's free area, no larger than it.
void PortaSu(QWidget &finestra, const QScreen &schermo)
{
    const QRect area = AreaUtile(schermo);
    QRect geometria = finestra.geometry();
    geometria.setSize(geometria.size().boundedTo(area.size()));
    geometria.moveCenter(area.center());
    finestra.setGeometry(geometria);
}

} // namespace

QRect AreaUtile(const QScreen &schermo)
{
    return schermo.availableGeometry().marginsRemoved(CorniceStimata);
}

void TieniSulloSchermo(QWidget &finestra)
{
    const QScreen *schermo = nullptr;
    if (finestra.isVisible() || finestra.testAttribute(Qt::WA_Moved))
        schermo = QGuiApplication::screenAt(finestra.geometry().center());
    if (!schermo)
        schermo = SchermoAttuale(finestra);
    if (!schermo)
        return;
    const QRect area = schermo->availableGeometry().marginsRemoved(Cornice(finestra));
    QRect geometria = finestra.geometry();
    geometria.setSize(geometria.size().boundedTo(area.size()));
    if (!finestra.isVisible() && !finestra.testAttribute(Qt::WA_Moved)) {
        // Not placed yet: the window manager places it; only the size counts.
        finestra.resize(geometria.size());
        return;
    }
    geometria.moveLeft(std::clamp(geometria.left(), area.left(), area.right() + 1 - geometria.width()));
    geometria.moveTop(std::clamp(geometria.top(), area.top(), area.bottom() + 1 - geometria.height()));
    finestra.setGeometry(geometria);
}

void RipristinaGeometria(QWidget &finestra, QSize predefinita)
{
    QSize dimensione = predefinita.boundedTo(DimensioneMassimaFinestra);
    QScreen *attuale = SchermoAttuale(finestra);
    if (attuale)
        dimensione = dimensione.boundedTo(AreaUtile(*attuale).size());
    finestra.resize(dimensione);
    const std::unique_ptr<QSettings> impostazioni(NuovoFileImpostazioni());
    if (!finestra.restoreGeometry(impostazioni->value(Chiave(finestra, "Geometria")).toByteArray()))
        return;
    if (!attuale)
        return;
    // Places saved before the screen was remembered are trusted as they are.
    const QString schermo = impostazioni->value(Chiave(finestra, "Schermo")).toString();
    const bool schermoScomparso = !schermo.isEmpty() && !SchermoPresente(schermo);
    if (schermoScomparso ? !attuale->availableGeometry().contains(finestra.geometry())
                         : !Raggiungibile(finestra.geometry()))
        PortaSu(finestra, *attuale);
    else
        TieniSulloSchermo(finestra);
}

void SalvaGeometria(const QWidget &finestra)
{
    const std::unique_ptr<QSettings> impostazioni(NuovoFileImpostazioni());
    impostazioni->setValue(Chiave(finestra, "Geometria"), finestra.saveGeometry());
    if (const QScreen *schermo = finestra.screen())
        impostazioni->setValue(Chiave(finestra, "Schermo"), schermo->name());
}
