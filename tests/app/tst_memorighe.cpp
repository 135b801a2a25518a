// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/principale/listbox.h"
#include "app/principale/memorighe.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Lines made on demand: "Riga 1", "Riga 2", ...
class RigheNumerate final : public SorgenteRighe
{
public:
    // No lines are stored; each one is computed from its index when asked for. For example, index
    // 0 gives "Riga 1" and index 999999 gives "Riga 1000000".
    explicit RigheNumerate(qsizetype conta) : m_conta(conta) {}
    qsizetype Conta() const override { return m_conta; }
    QString Riga(qsizetype indice) const override { return u"Riga %1"_s.arg(indice + 1); }

private:
    qsizetype m_conta;
};

} // namespace

class TestMemoRighe : public QObject
{
    Q_OBJECT

private slots:
    void testo_data();
    void testo();
    void accoda_data();
    void accoda();
    void selezioneColMouse_data();
    void selezioneColMouse();
    void copiaTutto();
    void scorreUnaRigaAllaVolta();
    void rigaEnorme();
    void listaSuUnaSorgente();
};

void TestMemoRighe::testo_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("righe");
    QTest::newRow("vuoto") << QString() << QStringList();
    QTest::newRow("una riga") << u"A"_s << QStringList{u"A"_s};
    // A final line break leaves an empty last line, so "A\nB\n" counts three lines.
    QTest::newRow("capo finale: una riga vuota in fondo") << u"A\nB\n"_s << QStringList{u"A"_s, u"B"_s, QString()};
    // CR LF is split like LF, and toPlainText later joins the lines with LF alone.
    QTest::newRow("CR LF") << u"A\r\nB\r\n"_s << QStringList{u"A"_s, u"B"_s, QString()};
    // Empty text has no lines at all, but a single line break gives two empty lines.
    QTest::newRow("solo un capo") << u"\n"_s << QStringList{QString(), QString()};
    QTest::newRow("righe vuote in mezzo") << u"A\n\n\nB"_s << QStringList{u"A"_s, QString(), QString(), u"B"_s};
}

void TestMemoRighe::testo()
{
    QFETCH(QString, testo);
    QFETCH(QStringList, righe);

    MemoRighe memo;
    // Text already in the memo checks that setPlainText replaces it instead of adding to it.
    memo.appendPlainText(u"prima"_s);
    memo.setPlainText(testo);
    QCOMPARE(memo.ContaRighe(), righe.size());
    for (qsizetype i = 0; i < righe.size(); ++i)
        QCOMPARE(memo.Riga(i), righe.at(i));
    QCOMPARE(memo.toPlainText(), righe.join(u'\n'));
    QCOMPARE(memo.isEmpty(), righe.isEmpty());
}

void TestMemoRighe::accoda_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("eco");
    QTest::addColumn<QStringList>("accodate");
    QTest::addColumn<QString>("atteso");
    // Rows with an echo start the memo from a list of lines through ImpostaRighe; the other rows
    // start from plain text.
    QTest::newRow("memo vuoto") << QString() << QStringList() << QStringList{u"x"_s} << u"x"_s;
    QTest::newRow("dopo una riga") << u"A"_s << QStringList() << QStringList{u"x"_s, u"y"_s} << u"A\nx\ny"_s;
    // The empty line left by the final break is filled by the first appended line, so no blank
    // line appears between "A" and "x".
    QTest::newRow("la riga vuota in fondo prende la prima")
        << u"A\n"_s << QStringList() << QStringList{u"x"_s, u"y"_s} << u"A\nx\ny"_s;
    QTest::newRow("dopo un'eco, senza riga vuota")
        << QString() << QStringList{u"A"_s, u"B"_s} << QStringList{u"x"_s} << u"A\nB\nx"_s;
    QTest::newRow("più righe in una volta") << u"A"_s << QStringList() << QStringList{u"x\ny"_s} << u"A\nx\ny"_s;
    // The break at the end of "x\n" does not create an extra empty line before "y".
    QTest::newRow("un testo con capo finale")
        << u"A"_s << QStringList() << QStringList{u"x\n"_s, u"y"_s} << u"A\nx\ny"_s;
    // Appending an empty string adds one empty line, which appears as the trailing break.
    QTest::newRow("una riga vuota") << u"A"_s << QStringList() << QStringList{QString()} << u"A\n"_s;
}

void TestMemoRighe::accoda()
{
    QFETCH(QString, testo);
    QFETCH(QStringList, eco);
    QFETCH(QStringList, accodate);
    QFETCH(QString, atteso);

    MemoRighe memo;
    if (eco.isEmpty())
        memo.setPlainText(testo);
    else
        memo.ImpostaRighe(std::make_shared<RigheDiLista>(eco), true);
    for (const QString &riga : accodate)
        memo.appendPlainText(riga);
    QCOMPARE(memo.toPlainText(), atteso);
}

void TestMemoRighe::selezioneColMouse_data()
{
    // From the left edge of one line to either edge of another.
    QTest::addColumn<int>("rigaDa");
    QTest::addColumn<int>("rigaA");
    QTest::addColumn<bool>("aDestra");
    QTest::addColumn<QString>("selezionato");
    // Each drag starts at the left edge of rigaDa and ends at the left or right edge of rigaA, as
    // set by aDestra.
    QTest::newRow("una riga intera") << 1 << 1 << true << u"seconda riga"_s;
    QTest::newRow("tre righe") << 0 << 2 << true << u"prima riga\nseconda riga\nterza"_s;
    QTest::newRow("all'indietro") << 2 << 0 << false << u"prima riga\nseconda riga\n"_s;
    QTest::newRow("un clic non seleziona") << 1 << 1 << false << QString();
}

void TestMemoRighe::selezioneColMouse()
{
    QFETCH(int, rigaDa);
    QFETCH(int, rigaA);
    QFETCH(bool, aDestra);
    QFETCH(QString, selezionato);

    MemoRighe memo;
    memo.resize(400, 120);
    memo.setPlainText(u"prima riga\nseconda riga\nterza\nquarta"_s);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    const int altezza = QFontMetrics(memo.font()).height();
    const auto punto = [&](int riga, bool destra) {
        // The point lies at mid-height of line riga, assuming lines one font height tall below a
        // 4-pixel offset. Horizontally it sits 1 pixel inside the left edge or 2 pixels inside the
        // right edge of the viewport.
        return QPoint(destra ? memo.viewport()->width() - 2 : 1, 4 + altezza * riga + altezza / 2);
    };
    QWidget *vista = memo.viewport();
    QTest::mousePress(vista, Qt::LeftButton, {}, punto(rigaDa, false));
    // The move reports the left button as held, so the memo treats it as a drag.
    QMouseEvent muovi(QEvent::MouseMove, punto(rigaA, aDestra), vista->mapToGlobal(punto(rigaA, aDestra)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vista, &muovi);
    QTest::mouseRelease(vista, Qt::LeftButton, {}, punto(rigaA, aDestra));
    QCOMPARE(memo.TestoSelezionato(), selezionato);

    // Clearing the clipboard first means a copy that does nothing cannot pass on leftover text,
    // and the empty expectation of a plain click is checked.
    QApplication::clipboard()->clear();
    QTest::keySequence(&memo, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), selezionato);
}

void TestMemoRighe::copiaTutto()
{
    // The whole history stays copyable, the echo's last line break included.
    MemoRighe memo;
    memo.ImpostaRighe(std::make_shared<RigheDiLista>(QStringList{u"A"_s, u"B"_s}), true);
    memo.appendPlainText(u"C"_s);
    memo.appendPlainText(u"D"_s);
    QTest::keySequence(&memo, QKeySequence::SelectAll);
    QTest::keySequence(&memo, QKeySequence::Copy);
    // The echoed lines and the appended lines are copied together, joined by single line breaks.
    QCOMPARE(QApplication::clipboard()->text(), u"A\nB\nC\nD"_s);
}

void TestMemoRighe::scorreUnaRigaAllaVolta()
{
    // A million lines made on demand: the bar counts lines and its end shows
    // the last one.
    constexpr qsizetype conta = 1000000;
    MemoRighe memo;
    memo.resize(400, 80);
    memo.ImpostaRighe(std::make_shared<RigheNumerate>(conta), false);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    const QScrollBar *barra = memo.verticalScrollBar();
    QCOMPARE(memo.PrimaRigaVisibile(), 0);
    QVERIFY(barra->pageStep() >= 1);
    // The scroll bar counts lines, not pixels, so maximum plus pageStep equals the number of
    // lines.
    QCOMPARE(barra->maximum() + barra->pageStep(), conta);

    QTest::keySequence(&memo, QKeySequence::MoveToEndOfDocument);
    QCOMPARE(memo.PrimaRigaVisibile(), barra->maximum());
    memo.selectAll();
    // The last line of the whole selection is the source's last line, made on demand.
    QCOMPARE(memo.TestoSelezionato().section(u'\n', -1), u"Riga 1000000"_s);

    // Appending at the bottom keeps the bottom in view.
    memo.appendPlainText(u"dopo"_s);
    QCOMPARE(memo.PrimaRigaVisibile(), barra->maximum());
    // Appending one line grows the range by exactly one, and the view stays on the new bottom
    // line.
    QCOMPARE(barra->maximum() + barra->pageStep(), conta + 1);
}

void TestMemoRighe::rigaEnorme()
{
    // A line of a million characters is shown wrapped and copied whole.
    const QString lunga(1 << 20, u'7');
    MemoRighe memo;
    memo.resize(400, 80);
    memo.setPlainText(u"prima\n"_s + lunga + u"\nultima"_s);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QVERIFY(!memo.grab().isNull());
    memo.selectAll();
    // The 13 extra characters are "prima" (5), "ultima" (6) and the two line breaks.
    QCOMPARE(memo.TestoSelezionato().size(), lunga.size() + 13);
}

void TestMemoRighe::listaSuUnaSorgente()
{
    // A list box shows a source's lines without making them all; the echo
    // keeps the lines it was given when the list changes afterwards.
    TListBox lista(15);
    // The tester checks the model's consistency on every change made afterwards and reports any
    // problem as a test failure.
    QAbstractItemModelTester controllo(lista.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    lista.ImpostaRighe(std::make_shared<RigheNumerate>(1000000));
    QCOMPARE(lista.count(), 1000000);
    QCOMPARE(lista.Riga(999999), u"Riga 1000000"_s);
    QCOMPARE(lista.model()->index(4, 0).data().toString(), u"Riga 5"_s);

    lista.ImpostaRighe(std::make_shared<RigheNumerate>(2));
    MemoRighe memo;
    // The memo takes the list's current source as an echo, which leaves its trailing line break.
    memo.ImpostaRighe(lista.Sorgente(), true);
    lista.addItem(u"nuova"_s);
    QCOMPARE(lista.Righe(), (QStringList{u"Riga 1"_s, u"Riga 2"_s, u"nuova"_s}));
    // The list's later addition does not reach the memo, which still shows only the two lines it
    // was given.
    QCOMPARE(memo.toPlainText(), u"Riga 1\nRiga 2\n"_s);
}

QTEST_MAIN(TestMemoRighe)
#include "tst_memorighe.moc"
