// SPDX-License-Identifier: GPL-3.0-or-later
// The parts a tool window is made of, each on its own: the work off the
// window's thread with its controls, the table's frozen first column, the
// period bar, and the window that lists an import's rejected lines.
#include "app/principale/memorighe.h"
#include "app/strumenti/esecutorelavoro.h"
#include "app/strumenti/finestraelenco.h"
#include "app/strumenti/passiimporta.h"
#include "app/strumenti/selettoreperiodo.h"
#include "app/strumenti/tabellastrumento.h"
#include "common/controlliprova.h"
#include "common/finestraprova.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A window with a start button and the runner's controls beside it.
struct FinestraConLavoro
{
    FinestraConLavoro()
    {
        auto *riga = new QHBoxLayout(&finestra);
        avvio = new QPushButton(QStringLiteral("Avvia"), &finestra);
        lavoro = new EsecutoreLavoro(&finestra);
        lavoro->AggiungiControlli(riga, avvio);
    }
    QPushButton *Annulla() const { return Figlio<QPushButton>(finestra, "ButtonAnnulla"); }

    QWidget finestra;
    QPushButton *avvio = nullptr;
    EsecutoreLavoro *lavoro = nullptr;
};

// Work that runs until it is told to stop; partito says it has begun.
auto FinoAllAnnullo(std::atomic_bool &partito)
{
    return [&partito](const ControlloLavoro &c) {
        partito = true;
        while (!c.Annullato())
            QThread::msleep(1);
        return 0;
    };
}

TEstrazioni Estrazioni(const QDate &prima, int quante)
{
    TEstrazioni estrazioni;
    for (int i = 0; i < quante; ++i) {
        TEstrazione e;
        e.Data = prima.addDays(2 * i);
        e.Numeri = {1, 2, 3, 4, 5, 6};
        e.Concorso = i + 1;
        estrazioni.append(e);
    }
    return estrazioni;
}

} // namespace

class TestPartiStrumento : public QObject
{
    Q_OBJECT

private slots:
    void lavoroConsegnaIlValore();
    void lavoroFermato();
    void avanzamentoDiUnaCorsaFermata();
    void lavoroDistruttoInCorsa();

    void colonnaFissa();

    void periodoTenutoDopoNuoveEstrazioni_data();
    void periodoTenutoDopoNuoveEstrazioni();
    void periodoImpostatoInUnaVolta();

    void elencoSopraLaFinestra();
};

void TestPartiStrumento::lavoroConsegnaIlValore()
{
    FinestraConLavoro f;
    QStringList ordine;
    QSemaphore via;
    // A check that fails must not leave the worker waiting.
    const auto libera = qScopeGuard([&via] { via.release(); });
    bool controlliARiposo = false;
    bool sulThreadDellaFinestra = false;
    connect(f.lavoro, &EsecutoreLavoro::Concluso, [&] { ordine.append(QStringLiteral("Concluso")); });
    QVERIFY(f.lavoro->Avvia(
        [&via](const ControlloLavoro &c) {
            c.Avanza(0.5);
            via.acquire();
            return 42;
        },
        [&](int valore) {
            ordine.append(QString::number(valore));
            controlliARiposo = f.avvio->isEnabled() && !f.Annulla()->isEnabled();
            sulThreadDellaFinestra = QThread::currentThread() == f.finestra.thread();
        }));
    QVERIFY(f.lavoro->InCorso());
    QVERIFY(!f.avvio->isEnabled());
    QVERIFY(f.Annulla()->isEnabled());
    // One run at a time.
    QVERIFY(!f.lavoro->Avvia([](const ControlloLavoro &) { return 0; }, [&](int) { ordine.append(u"altro"_s); }));
    QTRY_COMPARE(f.lavoro->Barra()->value(), 500);
    via.release();
    QTRY_VERIFY(!f.lavoro->InCorso());
    QCOMPARE(ordine, QStringList({u"42"_s, u"Concluso"_s}));
    QVERIFY(controlliARiposo);
    QVERIFY(sulThreadDellaFinestra);
}

void TestPartiStrumento::lavoroFermato()
{
    FinestraConLavoro f;
    QSignalSpy concluso(f.lavoro, &EsecutoreLavoro::Concluso);
    bool finito = false;
    std::atomic_bool partito = false;
    QVERIFY(f.lavoro->Avvia(
        FinoAllAnnullo(partito),
        [&](int) { finito = true; }));
    QTRY_VERIFY(partito.load());
    QVERIFY(f.lavoro->Ferma());
    // Its value is dropped, and nothing of it comes later.
    QVERIFY(!f.lavoro->InCorso());
    QCOMPARE(concluso.size(), 1);
    QVERIFY(f.avvio->isEnabled());
    QVERIFY(!f.Annulla()->isEnabled());
    QCOMPARE(f.lavoro->Barra()->value(), 0);
    QTest::qWait(20);
    QVERIFY(!finito);
    QVERIFY(!f.lavoro->Ferma());
    QCOMPARE(concluso.size(), 1);
}

void TestPartiStrumento::avanzamentoDiUnaCorsaFermata()
{
    FinestraConLavoro f;
    // A run that reports progress once it was told to stop, and is stopped
    // before its report reaches the window.
    QVERIFY(f.lavoro->Avvia(
        [](const ControlloLavoro &c) {
            while (!c.Annullato())
                QThread::msleep(1);
            c.Avanza(0.9, u"vecchia corsa"_s);
            return 0;
        },
        [](int) {}));
    QVERIFY(f.lavoro->Ferma());
    QSemaphore via;
    const auto libera = qScopeGuard([&via] { via.release(); });
    QVERIFY(f.lavoro->Avvia(
        [&via](const ControlloLavoro &) {
            via.acquire();
            return 0;
        },
        [](int) {}));
    QTest::qWait(20);
    QCOMPARE(f.lavoro->Barra()->value(), 0);
    QCOMPARE(f.lavoro->Barra()->format(), u"%p%"_s);
    via.release();
    QTRY_VERIFY(!f.lavoro->InCorso());
}

void TestPartiStrumento::lavoroDistruttoInCorsa()
{
    auto f = std::make_unique<FinestraConLavoro>();
    bool finito = false;
    std::atomic_bool partito = false;
    QVERIFY(f->lavoro->Avvia(
        FinoAllAnnullo(partito),
        [&](int) { finito = true; }));
    QTRY_VERIFY(partito.load());
    // The window goes with its controls: the thread is stopped and waited for.
    f.reset();
    QTest::qWait(20);
    QVERIFY(!finito);
}

void TestPartiStrumento::colonnaFissa()
{
    QStandardItemModel modello(5, 12);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 12; ++c)
            modello.setItem(r, c, new QStandardItem(c == 0 ? QString::number(5 - r) : u"una cella piuttosto larga"_s));
    QWidget finestra;
    auto *tabella = new TabellaStrumento(&modello, Qt::DisplayRole, u"TabellaProva"_s, &finestra);
    tabella->resize(400, 200);
    tabella->resizeColumnsToContents();
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    QTableView *fissa = tabella->ColonnaFissa();
    QCOMPARE(fissa->objectName(), u"TabellaProvaFissa"_s);
    // Only needed once the first column would scroll out of view.
    QVERIFY(fissa->isHidden());
    tabella->horizontalScrollBar()->setValue(tabella->horizontalScrollBar()->maximum());
    QVERIFY(fissa->isVisible());
    QCOMPARE(fissa->columnWidth(0), tabella->columnWidth(0));
    QCOMPARE(fissa->selectionModel(), tabella->selectionModel());
    for (int c = 1; c < 12; ++c)
        QVERIFY(fissa->isColumnHidden(c));

    // Its header sorts the table by the first column, and again the other way.
    const QPoint titolo = fissa->horizontalHeader()->sectionViewportPosition(0) == 0 ? QPoint(5, 5) : QPoint();
    QTest::mouseClick(fissa->horizontalHeader()->viewport(), Qt::LeftButton, {}, titolo);
    QCOMPARE(tabella->horizontalHeader()->sortIndicatorSection(), 0);
    QCOMPARE(tabella->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(Cella(tabella, 0, 0), u"1"_s);
    QTest::mouseClick(fissa->horizontalHeader()->viewport(), Qt::LeftButton, {}, titolo);
    QCOMPARE(tabella->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(Cella(tabella, 0, 0), u"5"_s);

    // A cell reached with the keys never hides under it.
    tabella->setFocus();
    tabella->setCurrentIndex(tabella->model()->index(0, 11));
    for (int c = 11; c > 2; --c)
        QTest::keyClick(tabella, Qt::Key_Left);
    QCOMPARE(tabella->currentIndex().column(), 2);
    QVERIFY(fissa->isVisible());
    QVERIFY(tabella->visualRect(tabella->currentIndex()).left() >= fissa->columnWidth(0));
    // Back at the start, the table shows its own first column.
    tabella->horizontalScrollBar()->setValue(0);
    QVERIFY(fissa->isHidden());
}

// New draws (F5): a range of dates the user chose stays; otherwise the
// fields follow the history's first and last dates.
void TestPartiStrumento::periodoTenutoDopoNuoveEstrazioni_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    QTest::newRow("tutto lo storico") << int(Periodo::Tipo::Tutto) << QDate(2025, 1, 1) << QDate(2025, 2, 8);
    QTest::newRow("intervallo scelto") << int(Periodo::Tipo::Date) << QDate(2025, 1, 5) << QDate(2025, 1, 21);
}

void TestPartiStrumento::periodoTenutoDopoNuoveEstrazioni()
{
    QFETCH(int, tipo);
    QFETCH(QDate, dal);
    QFETCH(QDate, al);
    SelettorePeriodo periodo(nullptr);
    periodo.ImpostaEstrazioni(Estrazioni(QDate(2025, 1, 1), 15));
    periodo.Imposta({Periodo::Tipo(tipo), 100, QDate(2025, 1, 5), QDate(2025, 1, 21)});
    periodo.ImpostaEstrazioni(Estrazioni(QDate(2025, 1, 1), 20));
    QCOMPARE(int(periodo.Scelto().tipo), tipo);
    QCOMPARE(periodo.Scelto().dal, dal);
    QCOMPARE(periodo.Scelto().al, al);
    QVERIFY(periodo.Scelte().Riuscito());
    QCOMPARE(periodo.EstrazioniScelte().front().Data, dal);
    QCOMPARE(periodo.EstrazioniScelte().back().Data, al);
}

void TestPartiStrumento::periodoImpostatoInUnaVolta()
{
    SelettorePeriodo periodo(nullptr);
    periodo.ImpostaEstrazioni(Estrazioni(QDate(2025, 1, 1), 30));
    QSignalSpy cambiato(&periodo, &SelettorePeriodo::Cambiato);
    // Each change seen by a window recomputes its analysis: the fields set
    // together make one.
    QList<qsizetype> scelte;
    connect(&periodo, &SelettorePeriodo::Cambiato, [&] { scelte.append(qsizetype(periodo.EstrazioniScelte().size())); });
    periodo.Imposta({Periodo::Tipo::Date, 7, QDate(2025, 1, 3), QDate(2025, 1, 9)});
    QCOMPARE(scelte, QList<qsizetype>{4});
    // Dates reversed: no draws, and the reason.
    periodo.Imposta({Periodo::Tipo::Date, 7, QDate(2025, 1, 9), QDate(2025, 1, 3)});
    QCOMPARE(cambiato.size(), 2);
    QVERIFY(!periodo.Scelte().Riuscito());
    QVERIFY(!periodo.Scelte().Messaggio().isEmpty());
    QVERIFY(periodo.EstrazioniScelte().empty());
}

void TestPartiStrumento::elencoSopraLaFinestra()
{
    QWidget principale;
    principale.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principale));
    PassiImportaQt passi(&principale);
    QPointer<FinestraElenco> vista;
    QString titolo;
    qsizetype righe = 0;
    QTimer::singleShot(0, [&] {
        vista = qobject_cast<FinestraElenco *>(QApplication::activeModalWidget());
        QVERIFY(vista);
        titolo = vista->windowTitle();
        righe = vista->Memo()->ContaRighe();
        vista->reject();
    });
    // The list ends with a line break, which adds no empty line at its end.
    passi.Elenco(u"Righe scartate"_s, u"Riga 2: errore\nRiga 3: errore\nRiga 9: errore\n"_s);
    QCOMPARE(titolo, u"Righe scartate"_s);
    QCOMPARE(righe, 3);
    QVERIFY(!vista); // gone with its step
}

GRANSORTE_TEST_FINESTRA(TestPartiStrumento)
#include "tst_partistrumento.moc"
