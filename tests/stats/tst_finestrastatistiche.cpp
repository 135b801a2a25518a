// The statistics as the user meets them: buttons and lists of the history tab.
#include "app/listbox.h"
#include "app/principale.h"
#include "common/cartellatemporanea.h"
#include "common/dialoghifinti.h"

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

using Numeri = std::array<qint32, 6>;

// A history file: header, then one draw per line with Jolly 77 and SuperStar 78.
QByteArray Storico(const QList<Numeri> &estrazioni)
{
    QByteArray testo = "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\r\n";
    int concorso = 0;
    for (const Numeri &n : estrazioni) {
        testo += "15/03/2025";
        for (const qint32 numero : n)
            testo += ';' + QByteArray::number(numero);
        testo += ";77;78;" + QByteArray::number(++concorso) + "\r\n";
    }
    return testo;
}

// The window started in a folder holding the given history.
struct Finestra
{
    explicit Finestra(const QList<Numeri> &estrazioni)
    {
        cartella.scrivi(QStringLiteral("DatiGransorte.csv"), Storico(estrazioni));
        w = std::make_unique<T_PRINCIPALE>(&finti);
        finti.Svuota();
    }

    template<typename T>
    T *controllo(const QString &nome) const
    {
        T *c = w->findChild<T *>(nome);
        if (!c)
            qFatal("no control %s", qPrintable(nome));
        return c;
    }
    TListBox *lista(const QString &nome) const { return controllo<TListBox>(nome); }
    QPlainTextEdit *memo() const { return controllo<QPlainTextEdit>(QStringLiteral("MemoLog")); }
    QLineEdit *edit1() const { return controllo<QLineEdit>(QStringLiteral("Edit1")); }
    void premi(const QString &pulsante) const { controllo<QPushButton>(pulsante)->click(); }

    void mostraStorico() const
    {
        controllo<QTabWidget>(QStringLiteral("PageControl1"))->setCurrentWidget(controllo<QWidget>(QStringLiteral("TabSheet3")));
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }

    CartellaDiLavoro cartella;
    DialoghiFinti finti;
    std::unique_ptr<T_PRINCIPALE> w;
};

QStringList Righe(const TListBox *lista)
{
    QStringList righe;
    for (int i = 0; i < lista->count(); ++i)
        righe.append(lista->model()->index(i, 0).data().toString());
    return righe;
}

// What the memo shows after the echo of these lines: CR LF ends a paragraph,
// and the final one leaves an empty last block.
QString TestoMemo(const QStringList &righe)
{
    return righe.isEmpty() ? QString() : righe.join(u'\n') + u'\n';
}

// An average line as the window prints it: with the user's decimal separator.
QString Media(QString riga)
{
    return riga.replace(u'.', QLocale::system().decimalPoint());
}

void Clicca(TListBox *lista, const QPoint &punto)
{
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, punto);
}

} // namespace

class TestFinestraStatistiche : public QObject
{
    Q_OBJECT

private slots:
    void report_data();
    void report();
    void maiEstrattiTuttiEstratti();
    void erroreLasciaListaEMemo_data();
    void erroreLasciaListaEMemo();
    void overflowDellaMedia();
    void sceltaDellaRiga();
    void clickSenzaRigaSelezionata_data();
    void clickSenzaRigaSelezionata();
    void escPremeMaiEstratti();
};

void TestFinestraStatistiche::report_data()
{
    QTest::addColumn<QList<Numeri>>("storia");
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QStringList>("righe");

    const QList<Numeri> due = {{20, 10, 30, 40, 50, 60}, {61, 51, 41, 31, 10, 20}};

    QTest::newRow("Numeri più frequenti")
        << due << "Button3" << "ListBox1"
        << QStringList{"Numero 10 - Frequenza 2", "Numero 20 - Frequenza 2", "Numero 30 - Frequenza 1",
                       "Numero 31 - Frequenza 1", "Numero 40 - Frequenza 1", "Numero 41 - Frequenza 1",
                       "Numero 50 - Frequenza 1", "Numero 51 - Frequenza 1", "Numero 60 - Frequenza 1",
                       "Numero 61 - Frequenza 1"};
    QTest::newRow("Numeri meno frequenti")
        << due << "Button4" << "ListBox2"
        << QStringList{"Numero 30 - Frequenza 1", "Numero 31 - Frequenza 1", "Numero 40 - Frequenza 1",
                       "Numero 41 - Frequenza 1", "Numero 50 - Frequenza 1", "Numero 51 - Frequenza 1",
                       "Numero 60 - Frequenza 1", "Numero 61 - Frequenza 1", "Numero 10 - Frequenza 2",
                       "Numero 20 - Frequenza 2"};

    QList<Numeri> quasiTutti;
    for (int i = 0; i < 15; ++i)
        quasiTutti.append({6 * i + 1, 6 * i + 2, 6 * i + 3, 6 * i + 4, 6 * i + 5, 6 * i + 6});
    quasiTutti[14][5] = 89; // 90 is missing, 77 and 78 stand only as Jolly and SuperStar
    quasiTutti[12][4] = 1;
    quasiTutti[12][5] = 2;
    QTest::newRow("Mai estratti") << quasiTutti << "Button5" << "ListBox3"
                                  << QStringList{"Numero 77 - Mai estratto", "Numero 78 - Mai estratto",
                                                 "Numero 90 - Mai estratto"};

    QStringList posizioni;
    for (int p = 1; p <= 6; ++p)
        for (int n = 1; n <= 90; ++n)
            posizioni.append(QStringLiteral("Posizione %1: Numero %2 - Frequenza 0").arg(p).arg(n));
    QTest::newRow("num + frequenti x posiz., storico vuoto") << QList<Numeri>() << "Button6" << "ListBox4" << posizioni;

    QTest::newRow("Media numerica ") << QList<Numeri>{{1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 2}} << "Button7" << "ListBox5"
                                     << QStringList{Media("Estrazione 1: Media = 3.50"),
                                                    Media("Estrazione 2: Media = 1.17")};
    QTest::newRow("Ambi frequenti")
        << QList<Numeri>{{1, 2, 3, 4, 5, 6}} << "Button8" << "ListBox6"
        << QStringList{"Coppia (1, 2) - Frequenza 1", "Coppia (1, 3) - Frequenza 1", "Coppia (1, 4) - Frequenza 1",
                       "Coppia (1, 5) - Frequenza 1", "Coppia (1, 6) - Frequenza 1", "Coppia (2, 3) - Frequenza 1",
                       "Coppia (2, 4) - Frequenza 1", "Coppia (2, 5) - Frequenza 1", "Coppia (2, 6) - Frequenza 1",
                       "Coppia (3, 4) - Frequenza 1", "Coppia (3, 5) - Frequenza 1", "Coppia (3, 6) - Frequenza 1",
                       "Coppia (4, 5) - Frequenza 1", "Coppia (4, 6) - Frequenza 1", "Coppia (5, 6) - Frequenza 1"};
    QTest::newRow("Ambi frequenti, storico vuoto") << QList<Numeri>() << "Button8" << "ListBox6" << QStringList();
}

void TestFinestraStatistiche::report()
{
    QFETCH(QList<Numeri>, storia);
    QFETCH(QString, pulsante);
    QFETCH(QString, lista);
    QFETCH(QStringList, righe);

    Finestra f(storia);
    // Old lines go: the list is refilled, the loader's log replaced.
    f.lista(lista)->addItem(QStringLiteral("vecchia riga"));
    QVERIFY(!f.memo()->toPlainText().isEmpty());

    f.premi(pulsante);
    QCOMPARE(f.finti.errori, QStringList());
    QCOMPARE(f.finti.messaggi, QStringList());
    QCOMPARE(Righe(f.lista(lista)), righe);
    QCOMPARE(f.memo()->toPlainText(), TestoMemo(righe));

    // A second run gives the same, not twice as much.
    f.premi(pulsante);
    QCOMPARE(Righe(f.lista(lista)), righe);
    QCOMPARE(f.memo()->toPlainText(), TestoMemo(righe));
}

void TestFinestraStatistiche::maiEstrattiTuttiEstratti()
{
    QList<Numeri> tutti;
    for (int i = 0; i < 15; ++i)
        tutti.append({6 * i + 1, 6 * i + 2, 6 * i + 3, 6 * i + 4, 6 * i + 5, 6 * i + 6});
    Finestra f(tutti);
    f.lista("ListBox3")->addItem(QStringLiteral("vecchia riga"));
    const QString logCaricamento = f.memo()->toPlainText();

    // While the message is up the list is already empty and the memo not yet echoed.
    QStringList listaAlMessaggio;
    QString memoAlMessaggio;
    f.finti.allaDomanda = [&] {
        listaAlMessaggio = Righe(f.lista("ListBox3"));
        memoAlMessaggio = f.memo()->toPlainText();
    };
    f.premi("Button5");

    QCOMPARE(f.finti.messaggi, QStringList{"Tutti i numeri sono stati estratti almeno una volta."});
    QCOMPARE(listaAlMessaggio, QStringList());
    QCOMPARE(memoAlMessaggio, logCaricamento);
    QCOMPARE(f.lista("ListBox3")->count(), 0);
    QCOMPARE(f.memo()->toPlainText(), QString());
    QCOMPARE(f.finti.errori, QStringList());
}

void TestFinestraStatistiche::erroreLasciaListaEMemo_data()
{
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("lista");

    QTest::newRow("Numeri più frequenti") << "Button3" << "ListBox1";
    QTest::newRow("Numeri meno frequenti") << "Button4" << "ListBox2";
    QTest::newRow("num + frequenti x posiz.") << "Button6" << "ListBox4";
    QTest::newRow("Ambi frequenti") << "Button8" << "ListBox6";
}

void TestFinestraStatistiche::erroreLasciaListaEMemo()
{
    QFETCH(QString, pulsante);
    QFETCH(QString, lista);

    // The loader lets 0 and numbers above 90 through.
    Finestra f({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 95}, {12, 0, 13, 14, 15, 16}});
    QCOMPARE(f.w->Estrazioni().size(), 3);
    f.lista(lista)->addItems({"prima", "seconda"});
    f.lista(lista)->setCurrentRow(1);
    const QString logCaricamento = f.memo()->toPlainText();

    f.premi(pulsante);
    QCOMPARE(f.finti.errori, QStringList{"Range check error"});
    QCOMPARE(Righe(f.lista(lista)), (QStringList{"prima", "seconda"}));
    QCOMPARE(f.memo()->toPlainText(), logCaricamento);
}

void TestFinestraStatistiche::overflowDellaMedia()
{
    Finestra f({{1, 2, 3, 4, 5, 6}, {90, 90, 90, 90, 90, 90}, {2147483647, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}});
    QCOMPARE(f.w->Estrazioni().size(), 4);
    f.lista("ListBox5")->addItem(QStringLiteral("vecchia riga"));
    const QString logCaricamento = f.memo()->toPlainText();

    f.premi("Button7");
    QCOMPARE(f.finti.errori, QStringList{"Integer overflow"});
    QCOMPARE(Righe(f.lista("ListBox5")), (QStringList{Media("Estrazione 1: Media = 3.50"), Media("Estrazione 2: Media = 90.00")}));
    QCOMPARE(f.memo()->toPlainText(), logCaricamento);
}

void TestFinestraStatistiche::sceltaDellaRiga()
{
    Finestra f({{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}});
    f.mostraStorico();
    f.premi("Button3");
    f.premi("Button8");

    TListBox *listBox1 = f.lista("ListBox1");
    Clicca(listBox1, listBox1->visualRect(listBox1->model()->index(1, 0)).center());
    QCOMPARE(f.edit1()->text(), QStringLiteral("Numero 2 - Frequenza 2"));

    TListBox *listBox6 = f.lista("ListBox6");
    Clicca(listBox6, listBox6->visualRect(listBox6->model()->index(0, 0)).center());
    QCOMPARE(f.edit1()->text(), QStringLiteral("Coppia (1, 2) - Frequenza 2"));

    // The keyboard moves the pick too.
    listBox6->setFocus();
    QTest::keyClick(listBox6, Qt::Key_Down);
    QCOMPARE(f.edit1()->text(), QStringLiteral("Coppia (1, 3) - Frequenza 2"));
    QCOMPARE(f.finti.errori, QStringList());
}

void TestFinestraStatistiche::clickSenzaRigaSelezionata_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("pulsante");

    QTest::newRow("lista vuota") << "ListBox6" << QString();
    QTest::newRow("area vuota sotto le righe") << "ListBox1" << "Button3";
    QTest::newRow("lista delle giocate vuota") << "ListBox7" << QString();
}

void TestFinestraStatistiche::clickSenzaRigaSelezionata()
{
    QFETCH(QString, lista);
    QFETCH(QString, pulsante);

    // Two report lines leave most of ListBox1 empty.
    Finestra f({{1, 1, 1, 1, 1, 2}});
    f.mostraStorico();
    if (!pulsante.isEmpty())
        f.premi(pulsante);
    f.edit1()->setText(QStringLiteral("testo di prima"));

    TListBox *l = f.lista(lista);
    const QRect area = l->viewport()->rect();
    Clicca(l, QPoint(area.center().x(), area.bottom() - 2));
    QCOMPARE(f.finti.errori, QStringList());
    QCOMPARE(f.finti.messaggi, QStringList());
    QCOMPARE(f.edit1()->text(), QStringLiteral("testo di prima"));
}

void TestFinestraStatistiche::escPremeMaiEstratti()
{
    Finestra f({{1, 2, 3, 4, 5, 6}});
    f.mostraStorico();
    TListBox *listBox3 = f.lista("ListBox3");
    auto *memo = f.memo();
    const QString logCaricamento = memo->toPlainText();

    // The memo keeps the key.
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Escape);
    QCOMPARE(listBox3->count(), 0);
    QCOMPARE(memo->toPlainText(), logCaricamento);

    // Elsewhere on the history tab it runs the report.
    f.edit1()->setFocus();
    QTest::keyClick(f.edit1(), Qt::Key_Escape);
    QCOMPARE(listBox3->count(), 84);
    QCOMPARE(listBox3->Riga(0), QStringLiteral("Numero 7 - Mai estratto"));

    // On another tab nothing happens.
    listBox3->clear();
    auto *schede = f.controllo<QTabWidget>(QStringLiteral("PageControl1"));
    schede->setCurrentIndex(0);
    schede->setFocus();
    QTest::keyClick(schede, Qt::Key_Escape);
    QCOMPARE(listBox3->count(), 0);
    QCOMPARE(f.finti.errori, QStringList());
}

QTEST_MAIN(TestFinestraStatistiche)
#include "tst_finestrastatistiche.moc"
