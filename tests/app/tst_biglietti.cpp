// SPDX-License-Identifier: GPL-3.0-or-later
// The ticket book: its owner, and the tab's list and the windows that follow
// it, so a system saved from "Sistemi" shows everywhere at once.
#include "app/gestorebiglietti.h"
#include "app/strumenti/finestrasistemi.h"
#include "app/strumenti/finestraverificabiglietti.h"
#include "common/controlliprova.h"
#include "common/erroreprova.h"
#include "common/finestraprova.h"
#include "common/storicoprova.h"
#include "core/bloccofile.h"
#include "generation/filebiglietti.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString FileBiglietti = QStringLiteral("ngenera/Gransorte_Estrazione_1.txt");

// The lines of a file as the program writes them.
QByteArray Righe(const QStringList &righe)
{
    QByteArray byte;
    for (const QString &riga : righe)
        byte += riga.toLatin1() + "\r\n";
    return byte;
}

} // namespace

class TestBiglietti : public QObject
{
    Q_OBJECT

private slots:
    void ogniScritturaDetta();
    void scritturaFallitaTieneLeRighe();
    void sistemaSalvatoVistoOvunque();
    void cancellaCheFallisceTieneLaLista();
};

void TestBiglietti::ogniScritturaDetta()
{
    CARTELLA_DI_LAVORO(cartella);
    GestoreBiglietti biglietti;
    QCOMPARE(biglietti.Percorso(), FileBiglietti);
    QSignalSpy cambiati(&biglietti, &GestoreBiglietti::BigliettiCambiati);
    const auto ultimo = [&] { return cambiati.takeLast().at(0).value<qsizetype>(); };

    biglietti.Carica();
    QCOMPARE(cambiati.size(), 1);
    QCOMPARE(ultimo(), 0);
    QVERIFY(biglietti.Righe().isEmpty());

    biglietti.Accoda(QStringLiteral("Estrazione 1: 45 3 78 12 90 33"));
    QCOMPARE(ultimo(), 0);
    biglietti.Accoda(QStringLiteral("Estrazione 2: 1 2 3 4 5 6"));
    // An append keeps the lines before it.
    QCOMPARE(ultimo(), 1);
    QCOMPARE(biglietti.AccodaNumerate([](qint32 primo) {
        return QStringList{RigaBiglietto(primo, {7, 8, 9, 10, 11, 12}), RigaBiglietto(primo + 1, {2, 4, 6, 8, 10, 12})};
    }),
             2);
    QCOMPARE(ultimo(), 2);
    const QStringList attese{"Estrazione 1: 45 3 78 12 90 33", "Estrazione 2: 1 2 3 4 5 6",
                             "Estrazione 3: 7 8 9 10 11 12", "Estrazione 4: 2 4 6 8 10 12"};
    QCOMPARE(biglietti.Righe(), attese);
    QCOMPARE(cartella.leggi(FileBiglietti), Righe(attese));

    // Someone else rewrote the second line: the next write shows the file as
    // it is, and says the lines changed from there.
    QStringList altre = attese;
    altre[1] = QStringLiteral("Estrazione 2: 11 12 13 14 15 16");
    QVERIFY(cartella.scrivi(FileBiglietti, Righe(altre)));
    biglietti.Accoda(QStringLiteral("Estrazione 5: 90 80 70 60 50 40"));
    QCOMPARE(ultimo(), 1);
    QCOMPARE(biglietti.Righe(), altre + QStringList{"Estrazione 5: 90 80 70 60 50 40"});

    biglietti.Svuota();
    QCOMPARE(ultimo(), 0);
    QVERIFY(biglietti.Righe().isEmpty());
    QCOMPARE(cartella.leggi(FileBiglietti), QByteArray());
    QVERIFY(cambiati.isEmpty());
}

void TestBiglietti::scritturaFallitaTieneLeRighe()
{
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(FileBiglietti, "Estrazione 1: 1 2 3 4 5 6\r\n"));
    GestoreBiglietti biglietti;
    biglietti.Carica();
    QSignalSpy cambiati(&biglietti, &GestoreBiglietti::BigliettiCambiati);
    // Another writer holds the file: both writes give up after their wait.
    BloccoFile altro(FileBiglietti);
    QVERIFY(altro.Prendi());
    const QString inUso = QStringLiteral("Il file %1 è in uso da un'altra finestra o da un altro programma: "
                                         "riprovare tra poco")
                              .arg(FileBiglietti);
    QCOMPARE(TestoErrore([&] { biglietti.Accoda(QStringLiteral("Estrazione 2: 7 8 9 10 11 12")); }), inUso);
    QCOMPARE(TestoErrore([&] { biglietti.Svuota(); }), inUso);
    QCOMPARE(biglietti.Righe(), QStringList{"Estrazione 1: 1 2 3 4 5 6"});
    QCOMPARE(cartella.leggi(FileBiglietti), QByteArray("Estrazione 1: 1 2 3 4 5 6\r\n"));
    QVERIFY(cambiati.isEmpty());
}

void TestBiglietti::sistemaSalvatoVistoOvunque()
{
    // The player's afternoon: three quick tickets, then a system saved from
    // "Sistemi"; the tab's list and "Verifica biglietti" see its columns at
    // once, without F5 or a restart.
    FinestraProva prova;
    QVERIFY(prova.Avvia(StoricoDiQuaranta()));
    for (int i = 0; i < 3; ++i)
        prova.Premi(QStringLiteral("btnGenera"));
    TListBox *lista = prova.Lista(QStringLiteral("lstEstrazioni"));
    QCOMPARE(lista->count(), 3);

    FinestraVerificaBiglietti *verifica = prova.finestra->ApriVerificaBiglietti();
    auto *aggiungi = Figlio<QPushButton>(verifica, QStringLiteral("ButtonBiglietti"));
    QCOMPARE(aggiungi->toolTip(), QStringLiteral("Aggiunge le 3 righe del file dei biglietti"));
    FinestraSistemi *sistemi = prova.finestra->ApriSistemi();
    auto *salva = Figlio<QPushButton>(sistemi, QStringLiteral("ButtonSalvaBiglietti"));
    QCOMPARE(salva->toolTip(), QStringLiteral("Aggiunge le colonne al file dei biglietti, numerate da 4"));
    Figlio<QLineEdit>(sistemi, QStringLiteral("EditNumeri"))->setText(QStringLiteral("5 6 7 8 28 38 48"));
    QSignalSpy fine(sistemi, &FinestraSistemi::Terminata);
    sistemi->Sviluppa();
    QVERIFY(fine.wait(60000));
    QVERIFY(salva->isEnabled());
    prova.finti.Svuota();
    salva->click();
    QCOMPARE(prova.finti.errori, QStringList());
    QCOMPARE(prova.finti.messaggi, QStringList{"7 colonne aggiunte ai biglietti."});

    const QStringList colonne = Sistemi::RigheBiglietti(*sistemi->Sistema(), 4);
    QCOMPARE(lista->count(), 10);
    QCOMPARE(lista->Righe().mid(3), colonne);
    QCOMPARE(lista->Righe(), LeggiBiglietti(FileBiglietti));
    QCOMPARE(aggiungi->toolTip(), QStringLiteral("Aggiunge le 10 righe del file dei biglietti"));
    QCOMPARE(salva->toolTip(), QStringLiteral("Aggiunge le colonne al file dei biglietti, numerate da 11"));
    aggiungi->click();
    QCOMPARE(Figlio<QPlainTextEdit>(verifica, QStringLiteral("EditGiocate"))->toPlainText(),
             lista->Righe().join(u'\n'));

    // The tab's own count goes on from this run's presses, as it always did.
    prova.Premi(QStringLiteral("btnGenera"));
    QCOMPARE(lista->count(), 11);
    QVERIFY(lista->Riga(10).startsWith(QStringLiteral("Estrazione 4: ")));

    prova.Premi(QStringLiteral("Button1"));
    QCOMPARE(lista->count(), 0);
    QCOMPARE(aggiungi->toolTip(), QStringLiteral("Il file dei biglietti è vuoto"));
    prova.finti.Svuota();
    aggiungi->click();
    QCOMPARE(prova.finti.messaggi, QStringList{"Non ci sono biglietti generati: usare \"Genera Numeri\"."});
}

void TestBiglietti::cancellaCheFallisceTieneLaLista()
{
    FinestraProva prova;
    QVERIFY(prova.Avvia(StoricoDiQuaranta()));
    prova.Premi(QStringLiteral("btnGenera"));
    prova.Premi(QStringLiteral("btnGenera"));
    const QStringList prima = prova.Righe(QStringLiteral("lstEstrazioni"));
    BloccoFile altro(FileBiglietti);
    QVERIFY(altro.Prendi());
    prova.finti.Svuota();
    prova.Premi(QStringLiteral("Button1"));
    QCOMPARE(prova.finti.errori.size(), 1);
    QVERIFY2(prova.finti.errori.constFirst().contains(QStringLiteral("è in uso")),
             qPrintable(prova.finti.errori.constFirst()));
    // The file keeps its lines, and the list goes on showing them.
    QCOMPARE(prova.Righe(QStringLiteral("lstEstrazioni")), prima);
    QCOMPARE(LeggiBiglietti(FileBiglietti), prima);
}

GRANSORTE_TEST_FINESTRA(TestBiglietti)
#include "tst_biglietti.moc"
