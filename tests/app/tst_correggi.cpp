// SPDX-License-Identifier: GPL-3.0-or-later
// "Storico > Correggi o elimina un'estrazione…" through the window: a draw
// found, corrected or deleted with the entry's checks, every other byte of
// the file kept, the history shown again at once, and the undo.
#include "app/strumenti/finestracorreggi.h"
#include "common/finestraprova.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QtTest>

namespace {

const QString NomeFile = QStringLiteral("DatiGransorte.csv");
// A byte-order mark, mixed line ends and no line end at the very end: all
// must survive a change of another line.
const QByteArray Storico = "\xEF\xBB\xBF"
                           "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\r\n"
                           "12/03/2026;4;19;27;45;19;90;12;5;30\n"
                           "14/03/2026;1;2;3;4;5;6;7;8;31\r\n"
                           "17/03/2026;9;8;7;6;5;4;3;2;32";

struct Correggi
{
    // Returns true only if the history loads and the menu action leaves a visible, modal
    // FinestraCorreggi among the window's children. The fake dialogs are emptied before the
    // trigger, so later checks see only what the dialog itself said.
    [[nodiscard]] bool Avvia(const QByteArray &storico = Storico)
    {
        if (!f.Avvia(storico))
            return false;
        f.finti.Svuota();
        f.Controllo<QAction>(QStringLiteral("AzioneCorreggi"))->trigger();
        w = f.finestra->findChild<FinestraCorreggi *>();
        return w && w->isVisible() && w->isModal();
    }
    template<class T>
    T *C(const QString &nome) const
    {
        // A missing control ends the whole run through qFatal, so a renamed object name fails
        // loudly instead of turning into a null dereference.
        auto *c = w->findChild<T *>(nome);
        if (!c)
            qFatal("controllo %s mancante", qPrintable(nome));
        return c;
    }
    // The combo is set and the text typed before the click, because the search reads both. In
    // these tests index 0 searches by date, 1 by contest (with the year in EditCercaAnno), and 2
    // by file line.
    void Cerca(int per, const QString &testo) const
    {
        C<QComboBox>(QStringLiteral("ComboCercaPer"))->setCurrentIndex(per);
        C<QLineEdit>(QStringLiteral("EditCerca"))->setText(testo);
        C<QPushButton>(QStringLiteral("ButtonCerca"))->click();
    }
    // EditCorr1 to EditCorr6 hold the six numbers, 7 the Jolly, 8 the SuperStar and 9 the contest.
    // For example, EditCorr5 maps to Numeri[4].
    void Valore(int i, const QString &testo) const
    {
        C<QLineEdit>(QStringLiteral("EditCorr%1").arg(i))->setText(testo);
    }
    QByteArray File() const { return f.cartella.leggi(NomeFile); }

    FinestraProva f;
    // Stays null until Avvia finds the dialog. Every C lookup goes through it.
    FinestraCorreggi *w = nullptr;
};

} // namespace

class TestCorreggi : public QObject
{
    Q_OBJECT

private slots:
    void menu();
    void correggiEAnnulla();
    void rifiuti_data();
    void rifiuti();
    void eliminaEAnnulla();
    void annullaDopoUnAltroCambio();
    void cercaPerConcorso();
    void entraInUnoSchermoPiccolo();
};

// Checks the Storico menu, and that with no change yet both the undo and the correct buttons are
// disabled. Undo from the menu only reports that there is nothing to undo.
void TestCorreggi::menu()
{
    Correggi c;
    QVERIFY(c.Avvia());
    QStringList titoli;
    for (QAction *a : c.f.finestra->menuBar()->actions())
        titoli.append(a->text());
    QVERIFY(titoli.contains(QStringLiteral("S&torico")));
    // Nothing to undo yet: the button waits, the menu says so.
    QVERIFY(!c.C<QPushButton>(QStringLiteral("ButtonAnnullaModifica"))->isEnabled());
    QVERIFY(!c.C<QPushButton>(QStringLiteral("ButtonCorreggi"))->isEnabled());
    c.f.Controllo<QAction>(QStringLiteral("AzioneAnnullaModifica"))->trigger();
    QCOMPARE(c.f.finti.messaggi, QStringList{QStringLiteral("Non c'è nessuna modifica dello storico da annullare.")});
}

void TestCorreggi::correggiEAnnulla()
{
    Correggi c;
    QVERIFY(c.Avvia());
    c.Cerca(0, QStringLiteral("12/03/2026"));
    QCOMPARE(c.C<QListWidget>(QStringLiteral("ListaTrovate"))->count(), 1);
    // The found line's values fill the edits.
    QCOMPARE(c.C<QLineEdit>(QStringLiteral("EditCorrData"))->text(), QStringLiteral("12/03/2026"));
    QCOMPARE(c.C<QLineEdit>(QStringLiteral("EditCorr5"))->text(), QStringLiteral("19"));
    c.Valore(5, QStringLiteral("33"));
    c.C<QPushButton>(QStringLiteral("ButtonCorreggi"))->click();

    QCOMPARE(c.f.finti.domande, QStringList{QStringLiteral("Confermi la correzione della riga 2?\r\n"
                                                          "Prima: 12/03/2026;4;19;27;45;19;90;12;5;30\r\n"
                                                          "Dopo: 12/03/2026;4;19;27;45;33;90;12;5;30")});
    QCOMPARE(c.f.finti.messaggi, QStringList{QStringLiteral("Riga 2 corretta.")});
    QByteArray atteso = Storico;
    atteso.replace("45;19;90", "45;33;90");
    QCOMPARE(c.File(), atteso);
    // Shown at once, as after F5.
    QCOMPARE(c.f.finestra->EstrazioniCaricate().size(), 3);
    QCOMPARE(c.f.finestra->EstrazioniCaricate().first().Numeri[4], 33);

    auto *annulla = c.C<QPushButton>(QStringLiteral("ButtonAnnullaModifica"));
    QVERIFY(annulla->isEnabled());
    c.f.finti.Svuota();
    annulla->click();
    QCOMPARE(c.f.finti.domandeNo.size(), 1);
    QCOMPARE(c.f.finti.messaggi, QStringList{QStringLiteral("Ultima modifica dello storico annullata.")});
    // Undo restores the original bytes exactly. It then disables its button and removes the
    // ".annulla" file that held the previous content.
    QCOMPARE(c.File(), Storico);
    QCOMPARE(c.f.finestra->EstrazioniCaricate().first().Numeri[4], 19);
    QVERIFY(!annulla->isEnabled());
    QVERIFY(!QFileInfo::exists(NomeFile + QStringLiteral(".annulla")));
}

void TestCorreggi::rifiuti_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<QString>("messaggio");

    // Changing only the first number still leaves the repeated 19, so this is refused.
    QTest::newRow("ancora un numero ripetuto")
        << 1 << "40" << QList<bool>{}
        << "Il numero 19 compare due volte tra i sei numeri: i sei numeri di un'estrazione sono tutti diversi.";
    QTest::newRow("jolly tra i sei") << 5 << "12" << QList<bool>{}
                                     << "Il Jolly 12 è anche tra i sei numeri: il Jolly si estrae tra gli altri 84.";
    QTest::newRow("data che non esiste") << 0 << "31/02/2026" << QList<bool>{}
                                         << "La data 31/02/2026 non esiste: febbraio 2026 ha 28 giorni.";
    QTest::newRow("uguale a un'altra riga") << 0 << "" << QList<bool>{} << "";
    QTest::newRow("concorso già usato, no") << 9 << "31" << QList<bool>{false} << "Operazione annullata.";
    QTest::newRow("no alla conferma") << 5 << "33" << QList<bool>{false} << "Operazione annullata.";
}

// Refused or answered No: the file stays byte for byte, no undo is kept.
void TestCorreggi::rifiuti()
{
    QFETCH(int, campo);
    QFETCH(QString, valore);
    QFETCH(QList<bool>, risposte);
    QFETCH(QString, messaggio);

    Correggi c;
    QVERIFY(c.Avvia());
    c.Cerca(2, QStringLiteral("2"));
    if (valore.isEmpty()) {
        // The values of line 3 typed over line 2: the same draw twice.
        const QStringList campi = QStringLiteral("14/03/2026;1;2;3;4;5;6;7;8;31").split(u';');
        c.C<QLineEdit>(QStringLiteral("EditCorrData"))->setText(campi.first());
        for (int i = 1; i <= 9; ++i)
            c.Valore(i, campi.at(i));
    } else if (campo == 0) {
        c.C<QLineEdit>(QStringLiteral("EditCorrData"))->setText(valore);
    } else {
        c.Valore(campo, valore);
    }
    // The contest alone would still leave the repeated 19.
    if (campo == 9)
        c.Valore(5, QStringLiteral("33"));
    // Queued answers are consumed by the dialog's questions in order.
    c.f.finti.risposte = risposte;
    c.C<QPushButton>(QStringLiteral("ButtonCorreggi"))->click();
    QCOMPARE(c.f.finti.messaggi.size(), 1);
    if (messaggio.isEmpty())
        QVERIFY2(c.f.finti.messaggi.first().contains(QStringLiteral("alla riga 3")), qPrintable(c.f.finti.messaggi.first()));
    else
        QCOMPARE(c.f.finti.messaggi.first(), messaggio);
    // A refusal or a No must leave the file untouched and create no undo file.
    QCOMPARE(c.File(), Storico);
    QVERIFY(!QFileInfo::exists(NomeFile + QStringLiteral(".annulla")));
}

void TestCorreggi::eliminaEAnnulla()
{
    Correggi c;
    QVERIFY(c.Avvia());
    // The date is typed without a leading zero and still finds 14/03/2026.
    c.Cerca(0, QStringLiteral("14/3/2026"));
    auto *elimina = c.C<QPushButton>(QStringLiteral("ButtonElimina"));
    // The first delete is answered No. The file stays the same, and the question shows the line
    // number and its full text.
    c.f.finti.risposte = {false};
    elimina->click();
    QCOMPARE(c.f.finti.domandeNo,
             QStringList{QStringLiteral("Eliminare la riga 3 dello storico?\r\n14/03/2026;1;2;3;4;5;6;7;8;31")});
    QCOMPARE(c.File(), Storico);

    c.f.finti.Svuota();
    elimina->click();
    QCOMPARE(c.f.finti.messaggi, QStringList{QStringLiteral("Riga 3 eliminata.")});
    QByteArray atteso = Storico;
    // The deleted line goes with its own "\r\n", so the neighbouring lines keep their line ends.
    atteso.replace("14/03/2026;1;2;3;4;5;6;7;8;31\r\n", "");
    QCOMPARE(c.File(), atteso);
    QCOMPARE(c.f.finestra->EstrazioniCaricate().size(), 2);
    // After the delete nothing is selected, so the delete button is disabled.
    QVERIFY(!elimina->isEnabled());

    // The undo from the menu, as from the window.
    c.f.finti.Svuota();
    c.f.Controllo<QAction>(QStringLiteral("AzioneAnnullaModifica"))->trigger();
    QCOMPARE(c.File(), Storico);
    QCOMPARE(c.f.finestra->EstrazioniCaricate().size(), 3);
}

// The file changed after the correction (by hand, by the entry): the undo
// would lose that change, so it is refused and writes nothing.
void TestCorreggi::annullaDopoUnAltroCambio()
{
    Correggi c;
    QVERIFY(c.Avvia());
    c.Cerca(0, QStringLiteral("12/03/2026"));
    c.Valore(5, QStringLiteral("33"));
    c.C<QPushButton>(QStringLiteral("ButtonCorreggi"))->click();
    // File() ends without a line end, so "\r\n" is added before the appended draw.
    const QByteArray cambiato = c.File() + "\r\n20/03/2026;10;20;30;40;50;60;70;80;33\r\n";
    QVERIFY(c.f.cartella.scrivi(NomeFile, cambiato));
    c.f.finti.Svuota();
    c.C<QPushButton>(QStringLiteral("ButtonAnnullaModifica"))->click();
    QCOMPARE(c.f.finti.messaggi.size(), 1);
    QVERIFY2(c.f.finti.messaggi.first().contains(QStringLiteral("è stato cambiato dopo la modifica")),
             qPrintable(c.f.finti.messaggi.first()));
    // The refused undo writes nothing: the externally changed bytes remain.
    QCOMPARE(c.File(), cambiato);
}

void TestCorreggi::cercaPerConcorso()
{
    Correggi c;
    QVERIFY(c.Avvia());
    // The contest search is limited to the year typed here.
    c.C<QLineEdit>(QStringLiteral("EditCercaAnno"))->setText(QStringLiteral("2026"));
    c.Cerca(1, QStringLiteral("32"));
    QCOMPARE(c.C<QListWidget>(QStringLiteral("ListaTrovate"))->currentItem()->text(),
             QStringLiteral("riga 4: 17/03/2026;9;8;7;6;5;4;3;2;32"));
    // A contest that does not exist gives one message, empties the result list and disables
    // correction.
    c.Cerca(1, QStringLiteral("40"));
    QCOMPARE(c.f.finti.messaggi, QStringList{QStringLiteral("Nessuna estrazione con il concorso 40 del 2026 nello storico.")});
    QCOMPARE(c.C<QListWidget>(QStringLiteral("ListaTrovate"))->count(), 0);
    QVERIFY(!c.C<QPushButton>(QStringLiteral("ButtonCorreggi"))->isEnabled());
}

void TestCorreggi::entraInUnoSchermoPiccolo()
{
    Correggi c;
    QVERIFY(c.Avvia());
    // The smallest size the layout accepts, and the size it actually opens at, must both fit in
    // 1280 by 660.
    const QSize minimo = c.w->minimumSizeHint().expandedTo(c.w->minimumSize());
    QVERIFY(minimo.width() <= 1280 && minimo.height() <= 660);
    QVERIFY(c.w->width() <= 1280 && c.w->height() <= 660);
}

GRANSORTE_TEST_FINESTRA(TestCorreggi)

#include "tst_correggi.moc"
