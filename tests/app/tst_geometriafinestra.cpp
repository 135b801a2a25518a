// SPDX-License-Identifier: GPL-3.0-or-later
// A window's remembered place on a desktop of two screens: kept while a
// screen shows it, given up for the screen of the window it belongs to when
// its screen is gone or no screen shows it.
#include "app/strumenti/geometriafinestra.h"
#include "common/finestraprova.h"
#include "core/impostazioni.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

// Two screens side by side, the main window on the second: Qt's own
// fallback, the first screen, is then not the right one.
void DueSchermi()
{
    const QString percorso = ConfigurazioneProva().filePath(QStringLiteral("schermi.json"));
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(R"({"screens": [
            {"name": "Uno", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "Due", "x": 1366, "y": 0, "width": 1280, "height": 720, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
               < 0)
        qFatal("configurazione degli schermi non scritta");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(percorso));
}

QScreen *Schermo(const QString &nome)
{
    for (QScreen *schermo : QGuiApplication::screens())
        if (schermo->name() == nome)
            return schermo;
    qFatal("manca lo schermo %s", qPrintable(nome));
}

} // namespace

class TestGeometriaFinestra : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void posto_data();
    void posto();
    void primaVolta();

private:
    std::unique_ptr<QWidget> m_principale;
};

void TestGeometriaFinestra::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    m_principale = std::make_unique<QWidget>();
    m_principale->setGeometry(1500, 50, 800, 600);
    m_principale->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_principale.get()));
    QCOMPARE(m_principale->screen()->name(), QStringLiteral("Due"));
}

void TestGeometriaFinestra::posto_data()
{
    QTest::addColumn<QRect>("salvato");
    QTest::addColumn<QString>("schermo");  // the screen remembered with it
    QTest::addColumn<QRect>("atteso");     // empty: anywhere wholly on "Due"
    QTest::newRow("sul secondo schermo") << QRect(1400, 100, 600, 400) << "Due" << QRect(1400, 100, 600, 400);
    QTest::newRow("sul primo schermo") << QRect(100, 100, 600, 400) << "Uno" << QRect(100, 100, 600, 400);
    QTest::newRow("schermo scomparso") << QRect(100, 100, 600, 400) << "Staccato" << QRect();
    QTest::newRow("schermo scomparso, posto ancora sullo schermo attuale")
        << QRect(1400, 100, 600, 400) << "Staccato" << QRect(1400, 100, 600, 400);
    QTest::newRow("fuori da ogni schermo") << QRect(9000, 5000, 600, 400) << "Due" << QRect();
    QTest::newRow("sopra gli schermi") << QRect(1400, -3000, 600, 400) << "Due" << QRect();
    QTest::newRow("più grande dello schermo, scomparso") << QRect(0, 0, 2000, 1000) << "Staccato" << QRect();
    // Saved before the screen was remembered with the place.
    QTest::newRow("schermo non ricordato") << QRect(100, 100, 600, 400) << "" << QRect(100, 100, 600, 400);
}

void TestGeometriaFinestra::posto()
{
    QFETCH(QRect, salvato);
    QFETCH(QString, schermo);
    QFETCH(QRect, atteso);
    {
        QWidget prima(m_principale.get(), Qt::Window);
        prima.setObjectName(QStringLiteral("FinestraProva"));
        prima.setGeometry(salvato);
        prima.show();
        QVERIFY(QTest::qWaitForWindowExposed(&prima));
        SalvaGeometria(prima);
        const std::unique_ptr<QSettings> impostazioni(NuovoFileImpostazioni());
        impostazioni->setValue(QStringLiteral("Finestre/FinestraProva/Schermo"), schermo);
    }
    QWidget dopo(m_principale.get(), Qt::Window);
    dopo.setObjectName(QStringLiteral("FinestraProva"));
    RipristinaGeometria(dopo, QSize(300, 200));
    const QRect due = Schermo(QStringLiteral("Due"))->availableGeometry();
    if (atteso.isEmpty()) {
        QVERIFY2(due.contains(dopo.geometry()), qPrintable(QDebug::toString(dopo.geometry())));
    } else {
        QCOMPARE(dopo.geometry(), atteso);
    }
}

void TestGeometriaFinestra::primaVolta()
{
    // Nothing remembered: the default size, no larger than a small screen
    // allows, nor than the screen of the window it belongs to ("Due", 1280
    // wide, less the frame).
    QWidget finestra(m_principale.get(), Qt::Window);
    finestra.setObjectName(QStringLiteral("FinestraNuova"));
    RipristinaGeometria(finestra, QSize(2000, 300));
    QCOMPARE(finestra.size(), QSize(AreaUtile(*Schermo(QStringLiteral("Due"))).width(), 300));
    QVERIFY(finestra.width() < DimensioneMassimaFinestra.width());
}

QTEST_MAIN_WRAPPER(TestGeometriaFinestra, IsolaImpostazioni(); DueSchermi(); QTEST_MAIN_SETUP())
#include "tst_geometriafinestra.moc"
