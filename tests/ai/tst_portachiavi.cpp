// SPDX-License-Identifier: GPL-3.0-or-later
// The key in a real keyring: gnome-keyring on a private D-Bus session that
// portachiavi-privato.sh starts, with HOME and XDG_* in a temporary folder;
// and, with no session bus at all, a keyring that says it is not there.
// Each case runs only where its script or its ctest entry has set the scene.
#include "ai/portachiavi.h"
#include "app/principale/dialogoservizioai.h"
#include "app/principale/principale.h"
#include "common/finestraprova.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

namespace {

// What the scene is: "privato" (the script's keyring) or "senza-bus".
QByteArray Scena()
{
    return qgetenv("GRANSORTE_PROVA_PORTACHIAVI");
}

Portachiavi::Lettura LeggiChiave(Portachiavi &portachiavi)
{
    std::optional<Portachiavi::Lettura> letta;
    QObject::connect(&portachiavi, &Portachiavi::Letta, &portachiavi,
                     [&](const Portachiavi::Lettura &l) { letta = l; }, Qt::SingleShotConnection);
    portachiavi.Leggi();
    static_cast<void>(QTest::qWaitFor([&] { return letta.has_value(); }, 30000));
    return letta.value_or(Portachiavi::Lettura{Portachiavi::Stato::NonDisponibile, {}, QStringLiteral("nessuna risposta")});
}

// The error of a write or a delete; "nessuna risposta" after 30 s.
template<class Segnale>
QString Attendi(Portachiavi &portachiavi, Segnale segnale, const std::function<void()> &azione)
{
    std::optional<QString> errore;
    QObject::connect(&portachiavi, segnale, &portachiavi, [&](const QString &e) { errore = e; }, Qt::SingleShotConnection);
    azione();
    static_cast<void>(QTest::qWaitFor([&] { return errore.has_value(); }, 30000));
    return errore.value_or(QStringLiteral("nessuna risposta"));
}

} // namespace

class TestPortachiavi : public QObject
{
    Q_OBJECT

private slots:
    void conPortachiavi();
    void finestraRicordaLaChiave();
    void senzaBus();
};

void TestPortachiavi::conPortachiavi()
{
    if (Scena() != "privato")
        QSKIP("solo nella sessione D-Bus privata di portachiavi-privato.sh");
    PortachiaviDesktop portachiavi;
    QCOMPARE(int(LeggiChiave(portachiavi).stato), int(Portachiavi::Stato::Assente));

    QCOMPARE(Attendi(portachiavi, &Portachiavi::Scritta, [&] { portachiavi.Scrivi(QStringLiteral("sk-uno")); }), QString());
    Portachiavi::Lettura letta = LeggiChiave(portachiavi);
    QCOMPARE(int(letta.stato), int(Portachiavi::Stato::Trovata));
    QCOMPARE(letta.chiave, QStringLiteral("sk-uno"));

    // A new key takes the old one's place; accents and all survive.
    const QString seconda = QString::fromUtf16(u"sk-due-è€");
    QCOMPARE(Attendi(portachiavi, &Portachiavi::Scritta, [&] { portachiavi.Scrivi(seconda); }), QString());
    letta = LeggiChiave(portachiavi);
    QCOMPARE(letta.chiave, seconda);

    QCOMPARE(Attendi(portachiavi, &Portachiavi::Cancellata, [&] { portachiavi.Cancella(); }), QString());
    QCOMPARE(int(LeggiChiave(portachiavi).stato), int(Portachiavi::Stato::Assente));
    // Nothing to delete is no error.
    QCOMPARE(Attendi(portachiavi, &Portachiavi::Cancellata, [&] { portachiavi.Cancella(); }), QString());
}

void TestPortachiavi::finestraRicordaLaChiave()
{
    // Saved from "Impostazioni > Servizio AI…" in one session, the key is
    // there at the next start, and never in the settings file.
    if (Scena() != "privato")
        QSKIP("solo nella sessione D-Bus privata di portachiavi-privato.sh");
    qunsetenv("GRANSORTE_API_KEY");
    qunsetenv("OPENAI_API_KEY");
    {
        FinestraProva f;
        QVERIFY(f.Avvia());
        f.finti.Svuota();
        DialogoServizioAI *dialogo = f.finestra->ApriServizioAI();
        QPushButton *salva = dialogo->findChild<QPushButton *>(QStringLiteral("ButtonSalva"));
        QTRY_VERIFY_WITH_TIMEOUT(salva->isEnabled(), 30000);
        QCOMPARE(dialogo->findChild<QLabel *>(QStringLiteral("LabelDoveChiave"))->text(),
                 QStringLiteral("Nessuna chiave impostata: quella inserita qui sarà conservata nel portachiavi del "
                                "desktop."));
        dialogo->findChild<QLineEdit *>(QStringLiteral("EditChiave"))->setText(QStringLiteral("sk-ricordata"));
        salva->click();
        QTRY_VERIFY_WITH_TIMEOUT(f.Pulsante(QStringLiteral("ButtonInvia"))->isEnabled(), 30000);
        QCOMPARE(f.finti.messaggi, QStringList());
    }
    QVERIFY(!Leggi(FileImpostazioni()).contains("sk-ricordata"));

    FinestraProva f;
    QVERIFY(f.Avvia());
    QVERIFY(!f.Pulsante(QStringLiteral("ButtonInvia"))->isEnabled());
    DialogoServizioAI *dialogo = f.finestra->ApriServizioAI();
    QTRY_VERIFY_WITH_TIMEOUT(f.Pulsante(QStringLiteral("ButtonInvia"))->isEnabled(), 30000);
    QCOMPARE(dialogo->findChild<QLabel *>(QStringLiteral("LabelDoveChiave"))->text(),
             QStringLiteral("La chiave è conservata nel portachiavi del desktop."));
    dialogo->reject();

    PortachiaviDesktop portachiavi;
    QCOMPARE(LeggiChiave(portachiavi).chiave, QStringLiteral("sk-ricordata"));
    QCOMPARE(Attendi(portachiavi, &Portachiavi::Cancellata, [&] { portachiavi.Cancella(); }), QString());
}

void TestPortachiavi::senzaBus()
{
    if (Scena() != "senza-bus")
        QSKIP("solo con DBUS_SESSION_BUS_ADDRESS verso nessun bus (la voce ctest tst_portachiavi_senza_bus)");
    PortachiaviDesktop portachiavi;
    const Portachiavi::Lettura letta = LeggiChiave(portachiavi);
    QCOMPARE(int(letta.stato), int(Portachiavi::Stato::NonDisponibile));
    QVERIFY(!letta.errore.isEmpty());
    QVERIFY(!Attendi(portachiavi, &Portachiavi::Scritta, [&] { portachiavi.Scrivi(QStringLiteral("sk-x")); }).isEmpty());
}

QTEST_MAIN(TestPortachiavi)
#include "tst_portachiavi.moc"
