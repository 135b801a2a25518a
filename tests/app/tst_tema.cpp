// SPDX-License-Identifier: GPL-3.0-or-later
// A dark desktop theme: under Fusion with a dark palette, every background
// the program paints carries a text that reads on it at 4.5 to 1 or more,
// measured on what the window draws; and the six tab captions stay whole
// under each style.
#include "app/contrasto.h"
#include "app/modelli/modellotabella.h"
#include "app/principale/grigliastorico.h"
#include "app/strumenti/finestrastrumento.h"
#include "common/finestraprova.h"
#include "common/storicoprova.h"
#include "verification/storicoequo.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

#include <map>

namespace {

// Fusion's colours for a dark desktop: mid-grey windows and buttons, a slightly darker base for
// views, white text, and black text on the blue selection.
QPalette PaletteScura()
{
    QPalette p;
    const QColor scuro(53, 53, 53);
    const QColor base(42, 42, 42);
    p.setColor(QPalette::Window, scuro);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, scuro);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, scuro);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::ToolTipBase, scuro);
    p.setColor(QPalette::ToolTipText, Qt::white);
    return p;
}

// What Leggi finds in an area: its background, the colour that stands out most from it, and the
// contrast ratio between the two.
struct Lettura
{
    QColor sfondo;
    QColor testo;
    double rapporto = 0;
};

// The most common colour of the area is its background; the pixel that
// stands out most from it is the text's.
Lettura Leggi(const QImage &immagine, const QRect &area)
{
    // Counts every pixel of the area by its exact colour; the map is ordered by QRgb value.
    std::map<QRgb, int> conti;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++conti[immagine.pixel(x, y)];
    // Starting piu at -1 lets even a one-pixel area choose a background. The strict > below keeps
    // the lowest QRgb when two colours tie.
    QRgb sfondo = 0;
    int piu = -1;
    for (const auto &[colore, quanti] : conti)
        if (quanti > piu) {
            piu = quanti;
            sfondo = colore;
        }
    // Seeded with the background itself at ratio 1, the lowest a ratio can be. An area of one flat
    // colour reports its text as its background, so the 4.5 to 1 checks fail on it.
    Lettura m{QColor(sfondo), QColor(sfondo), 1};
    for (const auto &[colore, quanti] : conti) {
        const double r = Contrasto::Rapporto(QColor(sfondo), QColor(colore));
        // Only a higher ratio replaces the current text colour, so among equal ratios the colour
        // with the lowest QRgb wins.
        if (r > m.rapporto) {
            m.rapporto = r;
            m.testo = QColor(colore);
        }
    }
    return m;
}

QString Testo(const Lettura &m)
{
    // The ratio is printed with two decimals, for the message of a check that fails.
    return QStringLiteral("%1 su %2: %3 a 1").arg(m.testo.name(), m.sfondo.name()).arg(m.rapporto, 0, 'f', 2);
}

// The part of a cell where its text is, away from the grid lines.
QRect Interno(QRect cella)
{
    // Pulls each edge in by 2 px: a cell at 0,0 of 40x20 becomes 2,2 of 36x16.
    return cella.adjusted(2, 2, -2, -2);
}

// Moves r from w's coordinates into dentro's. The grabbed image is in the grabbed widget's
// coordinates, while header and view rects are in their own.
QRect InWidget(const QWidget *dentro, const QWidget *w, QRect r)
{
    return r.translated(w->mapTo(dentro, QPoint(0, 0)));
}

} // namespace

class TestTema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void griglia_data();
    void griglia();
    void listeArgento();
    void righeFuoriBanda();
    void nota();
    void didascalieIntere_data();
    void didascalieIntere();
    void rapporto_data();
    void rapporto();

private:
    // One window shared by the test functions, started once in initTestCase.
    FinestraProva m_f;
};

void TestTema::initTestCase()
{
    // Style and palette are set before the window starts, so it is built and painted under the
    // dark theme.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(PaletteScura());
    // Number 1 in every draw: far above the band, so "Ritardi e frequenze"
    // colours its row.
    TEstrazioni storico = StoricoEquo(200, 2);
    // Draws that lack 1 have their first number replaced with it.
    for (TEstrazione &e : storico)
        if (std::find(e.Numeri.begin(), e.Numeri.end(), 1) == e.Numeri.end())
            e.Numeri[0] = 1;
    QVERIFY(m_f.Avvia(ByteStorico(storico)));
    // The grid must be on screen before its cells can be grabbed.
    QVERIFY(m_f.Mostra(m_f.Controllo<QWidget>(QStringLiteral("SGEstrazioni"))));
}

void TestTema::griglia_data()
{
    QTest::addColumn<int>("riga");
    QTest::addColumn<int>("colonna");
    // Row 0 is read from the horizontal header and column 0 from the vertical header, so these
    // rows also cover the header's own painting.
    QTest::newRow("intestazione") << 0 << 3;
    QTest::newRow("intestazione Jolly") << 0 << 7;
    QTest::newRow("data") << 1 << 0;
    QTest::newRow("numero") << 1 << 2;
    QTest::newRow("Jolly") << 1 << 7;
    QTest::newRow("SuperStar") << 1 << 8;
    QTest::newRow("concorso") << 1 << 9;
}

void TestTema::griglia()
{
    QFETCH(int, riga);
    QFETCH(int, colonna);
    auto *griglia = m_f.Controllo<GrigliaStorico>(QStringLiteral("SGEstrazioni"));
    const QImage immagine = griglia->grab().toImage();
    QRect cella;
    // Each branch turns the target into a rect in the grid's coordinates: a header section, a side
    // section, or a cell, which visualRect gives in viewport coordinates.
    if (riga == 0) {
        const QHeaderView *testata = griglia->horizontalHeader();
        cella = InWidget(griglia, testata,
                         QRect(testata->sectionViewportPosition(colonna), 0, testata->sectionSize(colonna),
                               testata->height()));
    } else if (colonna == 0) {
        const QHeaderView *lato = griglia->verticalHeader();
        cella = InWidget(griglia, lato,
                         QRect(0, lato->sectionViewportPosition(riga), lato->width(), lato->sectionSize(riga)));
    } else {
        cella = InWidget(griglia, griglia->viewport(), griglia->visualRect(griglia->model()->index(riga, colonna)));
    }
    QVERIFY(!cella.isEmpty());
    const Lettura m = Leggi(immagine, Interno(cella));
    // The design's fills stay where the design has them.
    const QVariant voluto = griglia->model()->index(riga, colonna).data(Qt::BackgroundRole);
    // Only cells whose model supplies a BackgroundRole have their painted fill compared with it;
    // the others only need to read.
    if (voluto.isValid())
        QCOMPARE(m.sfondo, voluto.value<QColor>());
    QVERIFY2(m.rapporto >= Contrasto::Minimo, qPrintable(Testo(m)));
}

void TestTema::listeArgento()
{
    // The simulation fills both lists; at least two rows are needed because row 1 is read.
    m_f.Premi(QStringLiteral("ButtonSimula"));
    for (const char *nome : {"ListBox7", "ListBox8"}) {
        TListBox *lista = m_f.Lista(QString::fromLatin1(nome));
        QVERIFY(lista->count() > 1);
        const QImage immagine = lista->grab().toImage();
        // A row not selected: its text on the list's silver.
        const QRect riga = InWidget(lista, lista->viewport(), lista->visualRect(lista->model()->index(1, 0)));
        // A 1 px inset keeps the row's edges out of the count.
        const Lettura m = Leggi(immagine, riga.adjusted(1, 1, -1, -1));
        // 0xC0 on each channel: the silver the lists keep under the dark palette.
        QCOMPARE(m.sfondo, QColor(0xC0, 0xC0, 0xC0));
        QVERIFY2(m.rapporto >= Contrasto::Minimo, qPrintable(QString::fromLatin1(nome) + u' ' + Testo(m)));
    }
}

void TestTema::righeFuoriBanda()
{
    m_f.Controllo<QAction>(QStringLiteral("AzioneRitardi"))->trigger();
    auto *finestra = m_f.finestra->findChild<FinestraStrumento *>(QStringLiteral("FinestraRitardi"));
    QVERIFY(finestra);
    QVERIFY(QTest::qWaitForWindowExposed(finestra));
    auto *vista = finestra->findChild<QTableView *>(QStringLiteral("TabellaNumeri"));
    QVERIFY(vista);
    // Sorting by the first column, ascending, brings number 1's row to the top, so row 0 of the
    // model used below is that row.
    vista->sortByColumn(0, Qt::AscendingOrder);
    // Number 1's row: coloured, with a number and a word in it.
    const QModelIndex numero = vista->model()->index(0, 1);
    QCOMPARE(numero.data(Qt::BackgroundRole).value<QColor>(), ModelloTabella::ColoreEvidenziato());
    // Scrolled into view first, so the cell lies inside the viewport image that is grabbed next.
    vista->scrollTo(numero);
    const QImage immagine = vista->viewport()->grab().toImage();
    const Lettura m = Leggi(immagine, Interno(vista->visualRect(numero)));
    QCOMPARE(m.sfondo, ModelloTabella::ColoreEvidenziato());
    QVERIFY2(m.rapporto >= Contrasto::Minimo, qPrintable(Testo(m)));
    finestra->close();
}

void TestTema::nota()
{
    // The note under a window's period (values skipped, …), red on the window.
    m_f.Controllo<QAction>(QStringLiteral("AzioneRitardi"))->trigger();
    auto *finestra = m_f.finestra->findChild<FinestraStrumento *>(QStringLiteral("FinestraRitardi"));
    QVERIFY(finestra);
    const QLabel *nota = finestra->findChild<QLabel *>(QStringLiteral("Nota"));
    QVERIFY(nota);
    // Measured on the label's palette rather than on pixels, since the note's text may be empty.
    const double r = Contrasto::Rapporto(nota->palette().color(QPalette::WindowText),
                                         nota->palette().color(QPalette::Window));
    QVERIFY2(r >= Contrasto::Minimo, qPrintable(QString::number(r)));
    // Red channel above green: the note stays reddish after any adjustment for contrast.
    QVERIFY(nota->palette().color(QPalette::WindowText).red() > nota->palette().color(QPalette::WindowText).green());
    finestra->close();
}

void TestTema::didascalieIntere_data()
{
    QTest::addColumn<QString>("stile");
    // One row for each style available in this Qt build.
    for (const QString &stile : QStyleFactory::keys())
        QTest::newRow(qPrintable(stile)) << stile;
}

void TestTema::didascalieIntere()
{
    QFETCH(QString, stile);
    // The style changes for the whole application, so a fresh window is started under it and the
    // end of the function puts Fusion back.
    QApplication::setStyle(stile);
    FinestraProva f;
    QVERIFY(f.Avvia());
    auto *schede = f.Controllo<QTabWidget>(QStringLiteral("PageControl1"));
    f.finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.finestra.get()));
    QTabBar *barra = schede->tabBar();
    // At the design's width, and in a window made narrower than the six.
    for (const int larghezza : {f.finestra->width(), 520}) {
        f.finestra->resize(larghezza, f.finestra->height());
        QCoreApplication::processEvents();
        for (int i = 0; i < barra->count(); ++i) {
            QStyleOptionTab opzione;
            opzione.initFrom(barra);
            opzione.rect = barra->tabRect(i);
            opzione.text = barra->tabText(i);
            opzione.shape = barra->shape();
            opzione.documentMode = barra->documentMode();
            // The rect the style leaves for the caption inside a tab of that size, compared with
            // the width the text needs in the bar's font.
            const QRect testo = barra->style()->subElementRect(QStyle::SE_TabBarTabText, &opzione, barra);
            const int serve = barra->fontMetrics().horizontalAdvance(barra->tabText(i));
            QVERIFY2(testo.width() >= serve,
                     qPrintable(QStringLiteral("%1: %2 px per %3 px").arg(barra->tabText(i)).arg(testo.width()).arg(serve)));
            // At 520 px tabs may lie past the bar's edge, so there only the caption width is
            // checked.
            if (larghezza > 520)
                QVERIFY2(barra->rect().contains(barra->tabRect(i)), qPrintable(barra->tabText(i)));
        }
    }
    // Restores the theme initTestCase set, palette included, for the test functions that follow.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(PaletteScura());
}

void TestTema::rapporto_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("atteso");
    // 21 to 1, black on white, is the largest ratio there is; equal colours give 1.
    QTest::newRow("nero su bianco") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("uguali") << QColor(128, 128, 128) << QColor(128, 128, 128) << 1.0;
    // White on the grid's header, as a dark theme painted it before.
    QTest::newRow("bianco su azzurro") << QColor(Qt::white) << QColor(200, 220, 255) << 1.38;
    QTest::newRow("bianco su rosso") << QColor(Qt::white) << QColor(255, 0, 0) << 4.0;
}

void TestTema::rapporto()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, atteso);
    // Within 0.01 of the expected value, so rounded figures such as 1.38 hold.
    QVERIFY2(std::abs(Contrasto::Rapporto(a, b) - atteso) < 0.01, qPrintable(QString::number(Contrasto::Rapporto(a, b))));
    // Order of the two colours must not matter.
    QCOMPARE(Contrasto::Rapporto(a, b), Contrasto::Rapporto(b, a));
    // TestoSu must pick a text colour that reads on any of these backgrounds.
    QVERIFY(Contrasto::Rapporto(Contrasto::TestoSu(b), b) >= Contrasto::Minimo);
    // Leggibile, given dark red on b, must reach the minimum, except on a background where even
    // TestoSu's colour cannot.
    QVERIFY(Contrasto::Rapporto(Contrasto::Leggibile(QColor(0xa0, 0, 0), b), b) >= Contrasto::Minimo
            || Contrasto::Rapporto(Contrasto::TestoSu(b), b) < Contrasto::Minimo);
}

GRANSORTE_TEST_FINESTRA(TestTema)
#include "tst_tema.moc"
