// SPDX-License-Identifier: GPL-3.0-or-later
// Every window on the small screens laptops ship with: the main one and each
// window it opens lies within the screen's free area, and every button can
// be reached there, scrolled into view where the content is taller than the
// screen. The screen and its scale come from the environment (ctest runs
// this program at 1366x768, and at 1920x1080 with 125% and 150%).
#include "app/principale/dialogoservizioai.h"
#include "app/strumenti/finestraelenco.h"
#include "app/strumenti/finestraimporta.h"
#include "app/strumenti/finestrastrumento.h"
#include "app/strumenti/geometriafinestra.h"
#include "common/finestraprova.h"
#include "common/storicoprova.h"
#include "verification/storicoequo.h"

#include <QAction>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QtTest>

namespace {

// One screen of the size in GRANSORTE_PROVA_SCHERMO ("1920x1080"), at the
// scale QT_SCALE_FACTOR gives it.
void UnoSchermo()
{
    QByteArray dimensione = qgetenv("GRANSORTE_PROVA_SCHERMO");
    if (dimensione.isEmpty())
        dimensione = "1366x768";
    const QList<QByteArray> lati = dimensione.split('x');
    if (lati.size() != 2)
        qFatal("GRANSORTE_PROVA_SCHERMO: %s", dimensione.constData());
    const QString percorso = ConfigurazioneProva().filePath(QStringLiteral("schermo.json"));
    QFile file(percorso);
    const QByteArray json = R"({"screens": [{"name": "Portatile", "x": 0, "y": 0, "width": )" + lati.at(0)
                            + R"(, "height": )" + lati.at(1)
                            + R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    if (!file.open(QIODevice::WriteOnly) || file.write(json) < 0)
        qFatal("configurazione dello schermo non scritta");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(percorso));
}

QString Testo(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect Globale(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The page of each tab widget above w in front, then w scrolled into view in
// every scroll area that holds it.
void PortaInVista(QWidget *w)
{
    for (QWidget *sopra = w->parentWidget(); sopra; sopra = sopra->parentWidget())
        if (auto *schede = qobject_cast<QTabWidget *>(sopra))
            for (int i = 0; i < schede->count(); ++i)
                if (schede->widget(i)->isAncestorOf(w))
                    schede->setCurrentIndex(i);
    for (QWidget *sopra = w->parentWidget(); sopra; sopra = sopra->parentWidget())
        if (auto *scorrimento = qobject_cast<QScrollArea *>(sopra))
            scorrimento->ensureWidgetVisible(w, 0, 0);
    QCoreApplication::processEvents();
}

// The window within the free area and each of its shown buttons whole on
// the screen and in every view that clips it.
void ControllaFinestra(QWidget *finestra)
{
    QVERIFY(QTest::qWaitForWindowExposed(finestra));
    const QRect area = finestra->screen()->availableGeometry();
    QVERIFY2(area.contains(finestra->frameGeometry()),
             qPrintable(finestra->objectName() + u' ' + Testo(finestra->frameGeometry()) + QStringLiteral(" fuori da ")
                        + Testo(area)));
    int controllati = 0;
    for (QPushButton *pulsante : finestra->findChildren<QPushButton *>()) {
        if (pulsante->window() != finestra)
            continue;
        PortaInVista(pulsante);
        // Hidden on purpose ("Annulla" while nothing runs): nothing to reach.
        if (!pulsante->isVisibleTo(finestra))
            continue;
        const QRect r = Globale(pulsante);
        const QString nome = finestra->objectName() + u'/' + pulsante->objectName() + u'/' + pulsante->text();
        QVERIFY2(area.contains(r), qPrintable(nome + u' ' + Testo(r) + QStringLiteral(" fuori da ") + Testo(area)));
        QVERIFY2(Globale(finestra).contains(r), qPrintable(nome + QStringLiteral(" fuori dalla finestra")));
        for (QWidget *sopra = pulsante->parentWidget(); sopra != finestra; sopra = sopra->parentWidget())
            if (auto *vista = qobject_cast<QAbstractScrollArea *>(sopra))
                QVERIFY2(Globale(vista->viewport()).contains(r), qPrintable(nome + QStringLiteral(" tagliato")));
        ++controllati;
    }
    QVERIFY2(controllati > 0, qPrintable(finestra->objectName()));
}

} // namespace

class TestSchermi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void principale();
    void strumenti_data();
    void strumenti();
    void importa();
    void elenco();
    void servizioAI();
    void ricordataPiuGrandeDelloSchermo();

private:
    FinestraProva m_f;
};

void TestSchermi::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 1);
    qInfo("schermo %s, scala %s", qPrintable(Testo(QGuiApplication::primaryScreen()->availableGeometry())),
          qgetenv("QT_SCALE_FACTOR").constData());
    QVERIFY(m_f.Avvia(ByteStorico(StoricoEquo(300, 5))));
}

void TestSchermi::principale()
{
    m_f.finestra->show();
    ControllaFinestra(m_f.finestra.get());
    // Every control of the six tabs keeps its designed place inside its
    // page: the page scrolls instead of squeezing them.
    auto *schede = m_f.Controllo<QTabWidget>(QStringLiteral("PageControl1"));
    for (int i = 0; i < schede->count(); ++i) {
        auto *pagina = qobject_cast<QScrollArea *>(schede->widget(i));
        QVERIFY(pagina);
        const QRect minimo(QPoint(0, 0), pagina->widget()->minimumSize());
        for (const QWidget *controllo : pagina->widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(minimo.contains(controllo->geometry()), qPrintable(controllo->objectName()));
    }
    QCOMPARE(m_f.Pulsante(QStringLiteral("Button11"))->geometry(), QRect(686, 100, 61, 25));
    QCOMPARE(m_f.Pulsante(QStringLiteral("ButtonAggiorna"))->geometry(), QRect(12, 384, 179, 123));
}

void TestSchermi::strumenti_data()
{
    QTest::addColumn<QString>("azione");
    for (const char *azione : {"AzioneRitardi", "AzioneGrafico", "AzioneUniformita", "AzioneStoriaNumero",
                               "AzioneForme", "AzioneAmbi", "AzioneControllo", "AzioneVerificaBiglietti",
                               "AzioneVerificaStrategie", "AzioneSistemi"})
        QTest::newRow(azione) << QString::fromLatin1(azione);
}

void TestSchermi::strumenti()
{
    QFETCH(QString, azione);
    FinestraStrumento *aperta = m_f.ApriDalMenu(azione);
    QVERIFY(aperta);
    ControllaFinestra(aperta);
    aperta->close();
}

void TestSchermi::importa()
{
    const QByteArray archivio = "Data;N1;N2;N3;N4;N5;N6\n15/03/2025;4;17;23;45;67;88\n";
    FinestraImporta finestra(QStringLiteral("archivio.csv"), archivio, Importa::Analizza(archivio, 2026).Valore(),
                             m_f.finestra.get());
    finestra.show();
    ControllaFinestra(&finestra);
}

void TestSchermi::elenco()
{
    FinestraElenco finestra(QStringLiteral("Righe scartate"), QStringLiteral("riga\n").repeated(400),
                            m_f.finestra.get());
    finestra.setObjectName(QStringLiteral("FinestraElenco"));
    finestra.show();
    ControllaFinestra(&finestra);
}

void TestSchermi::servizioAI()
{
    QPointer<DialogoServizioAI> dialogo = m_f.finestra->ApriServizioAI();
    QVERIFY(dialogo);
    ControllaFinestra(dialogo);
    dialogo->close();
}

void TestSchermi::ricordataPiuGrandeDelloSchermo()
{
    // A size remembered on a larger desktop comes back no larger than this one.
    {
        QWidget prima(m_f.finestra.get(), Qt::Window);
        prima.setObjectName(QStringLiteral("FinestraGrande"));
        prima.setGeometry(20, 40, 2400, 1400);
        SalvaGeometria(prima);
    }
    QWidget dopo(m_f.finestra.get(), Qt::Window);
    dopo.setObjectName(QStringLiteral("FinestraGrande"));
    RipristinaGeometria(dopo, QSize(300, 200));
    dopo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dopo));
    QVERIFY2(dopo.screen()->availableGeometry().contains(dopo.frameGeometry()), qPrintable(Testo(dopo.frameGeometry())));
}

QTEST_MAIN_WRAPPER(TestSchermi, IsolaImpostazioni(); UnoSchermo(); QTEST_MAIN_SETUP())
#include "tst_schermi.moc"
