// SPDX-License-Identifier: GPL-3.0-or-later
// The window: its controls, the start-up with and without each file, the
// grid's buttons, "WEB" and Esc.
#include "app/dialoghi/dialoghi.h"
#include "app/lingua.h"
#include "app/principale/listbox.h"
#include "app/principale/memorighe.h"
#include "app/principale/grigliastorico.h"
#include "app/principale/principale.h"
#include "common/finestraprova.h"
#include "common/storicoprova.h"
#include "core/impostazioni.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QTextLayout>
#include <QTimer>
#include <QPlainTextEdit>
#include <QSettings>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QFontInfo>
#include <QHeaderView>
#include <QtTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Each draw k is dated k/03/2025 with no leading zero and ends with CR LF. It carries the fixed
// numbers 12 33 41 67 88, then 20 and 7, and k as its first number, second field and last field.
// The grid's last column therefore counts 1 to n.
QByteArray Storico(int estrazioni)
{
    QByteArray testo = RigaIntestazione;
    for (int k = 1; k <= estrazioni; ++k)
        testo += QByteArray::number(k) + "/03/2025;" + QByteArray::number(k) + ";12;33;41;67;88;20;7;"
                 + QByteArray::number(k) + "\r\n";
    return testo;
}

// A history long enough for its log to be built away from the window.
QByteArray StoricoLungo(int estrazioni, const std::array<qint32, 6> &numeri)
{
    // Every one of the n draws repeats the same six numbers with 20 and 7, and only k changes.
    // ByteStorico turns the list into the file's bytes.
    TEstrazioni storia;
    storia.reserve(estrazioni);
    for (int k = 1; k <= estrazioni; ++k)
        storia.append(Estrazione(numeri, 20, 7, k));
    return ByteStorico(storia);
}

// Row 0 of the grid holds the titles, so each list returned here starts with the header, for
// example "Concorso".
QStringList Colonna(const QAbstractItemModel *modello, int colonna)
{
    QStringList testi;
    for (int r = 0; r < modello->rowCount(); ++r)
        testi.append(modello->index(r, colonna).data().toString());
    return testi;
}

// At start-up row 0 of ListBox8 is selected, so LabelInfo shows the first strategy's description.
const QString StrategiaZero =
    u"Strategia: Numeri più frequenti - Considera i numeri che sono stati estratti più spesso."_s;
const QStringList Strategie = {u"Numeri più frequenti"_s, u"Numeri casuali"_s,
                               u"Numeri ritardatari"_s,   u"Numeri per posizione"_s,
                               u"Equilibrio Pari/Dispari"_s, u"Numeri irrazionale"_s};

} // namespace

class TestFinestra : public QObject
{
    Q_OBJECT

private slots:
    void controlli_data();
    void controlli();
    void schede();
    void didascalieIntere();
    void dateIntere();
    void avvioSenzaFile();
    void avvioConFile();
    void fileIlleggibile_data();
    void fileIlleggibile();
    void fileRifiutato_data();
    void fileRifiutato();
    void inverti_data();
    void inverti();
    void sosExcel_data();
    void sosExcel();
    void web();
    void esc_data();
    void esc();
    void logLungo_data();
    void logLungo();
    void logLungoPoiSimula();
    void boxInTestoSemplice_data();
    void boxInTestoSemplice();
    void domandaSenzaLimite();
    void impostazioni_data();
    void impostazioni();
    // Last: it changes the application's language for good.
    void linguaItaliana();
};

void TestFinestra::controlli_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QRect>("posizione");
    QTest::addColumn<QString>("testo");

    QTest::newRow("Button1") << u"Button1"_s << QRect(8, 94, 75, 25) << u"CANCELLA"_s;
    QTest::newRow("Button2") << u"Button2"_s << QRect(260, 94, 75, 25) << u"STAMPA"_s;
    QTest::newRow("btnGenera") << u"btnGenera"_s << QRect(341, 99, 252, 41) << u"Genera Numeri"_s;
    QTest::newRow("Button3") << u"Button3"_s << QRect(3, 167, 131, 25) << u"Numeri più frequenti"_s;
    QTest::newRow("Button4") << u"Button4"_s << QRect(196, 167, 131, 25) << u"Numeri meno frequenti"_s;
    QTest::newRow("Button5") << u"Button5"_s << QRect(397, 167, 131, 25) << u"Mai estratti"_s;
    QTest::newRow("Button6") << u"Button6"_s << QRect(593, 131, 131, 25) << u"num + frequenti x posiz."_s;
    QTest::newRow("Button7") << u"Button7"_s << QRect(3, 308, 131, 25) << u"Media numerica "_s;
    QTest::newRow("Button8") << u"Button8"_s << QRect(200, 308, 131, 25) << u"Ambi frequenti"_s;
    QTest::newRow("Button9") << u"Button9"_s << QRect(690, 44, 75, 37) << u"WEB"_s;
    QTest::newRow("Button10") << u"Button10"_s << QRect(686, 7, 61, 25) << u"INVERTI"_s;
    QTest::newRow("Button11") << u"Button11"_s << QRect(686, 100, 61, 25) << u"SoS EXCEL"_s;
    QTest::newRow("ButtonSimula") << u"ButtonSimula"_s << QRect(414, 313, 59, 25) << u"Simula"_s;
    QTest::newRow("ButtonInvia") << u"ButtonInvia"_s << QRect(23, 147, 198, 47) << u"invia DOMANDA AI"_s;
    QTest::newRow("BtnIrr") << u"BtnIrr"_s << QRect(14, 138, 345, 35) << u"IRRAZIONALE"_s;
    QTest::newRow("Button12") << u"Button12"_s << QRect(14, 186, 345, 35) << u"IRRAZIONALE CON GRAFICO"_s;
    QTest::newRow("ButtonAggiorna") << u"ButtonAggiorna"_s << QRect(12, 384, 179, 123)
                                    << u"AGGIORNA LA NUOVA ESTRAZIONE"_s;
    QTest::newRow("EditNumeroGiocate") << u"EditNumeroGiocate"_s << QRect(537, 315, 33, 23) << u"3"_s;
    QTest::newRow("Edit1") << u"Edit1"_s << QRect(1, 453, 774, 33) << QString();
    QTest::newRow("EditData") << u"EditData"_s << QRect(12, 56, 99, 33) << QString();
    QTest::newRow("Edit3") << u"Edit3"_s << QRect(12, 120, 54, 53) << QString();
    QTest::newRow("Edit8") << u"Edit8"_s << QRect(312, 120, 54, 53) << QString();
    QTest::newRow("Edit9") << u"Edit9"_s << QRect(12, 208, 54, 53) << QString();
    QTest::newRow("Edit10") << u"Edit10"_s << QRect(78, 208, 54, 53) << QString();
    QTest::newRow("Edit11") << u"Edit11"_s << QRect(12, 300, 54, 53) << QString();
    QTest::newRow("E1") << u"E1"_s << QRect(360, 474, 31, 29) << QString();
    QTest::newRow("E6") << u"E6"_s << QRect(545, 474, 31, 29) << QString();
    QTest::newRow("EditInput") << u"EditInput"_s << QRect(100, 110, 121, 23) << QString();
    QTest::newRow("SGEstrazioni") << u"SGEstrazioni"_s << QRect(10, 7, 674, 118) << QString();
    QTest::newRow("ListBox1") << u"ListBox1"_s << QRect(3, 195, 184, 90) << QString();
    QTest::newRow("ListBox4") << u"ListBox4"_s << QRect(593, 162, 184, 90) << QString();
    QTest::newRow("ListBox7") << u"ListBox7"_s << QRect(414, 344, 163, 103) << QString();
    QTest::newRow("ListBox8") << u"ListBox8"_s << QRect(581, 348, 155, 99) << QString();
    QTest::newRow("lstEstrazioni") << u"lstEstrazioni"_s << QRect(8, 121, 327, 386) << QString();
    QTest::newRow("lstNumeri") << u"lstNumeri"_s << QRect(337, 146, 264, 318) << QString();
    QTest::newRow("MemoLog") << u"MemoLog"_s << QRect(1, 484, 776, 77) << QString();
    QTest::newRow("MemoRisposta") << u"MemoRisposta"_s << QRect(248, 102, 377, 329) << QString();
    QTest::newRow("MemoIrrazionale") << u"MemoIrrazionale"_s << QRect(365, 6, 292, 229) << QString();
    QTest::newRow("Memo1") << u"Memo1"_s << QRect(14, 6, 345, 123)
                           << u"Strategia combinata con preferenza per il fattore irrazionale\n"
                              "40% → Strategia irrazionale (pseudo-casuale con formula)\n"
                              "20% → Numeri più frequenti\n15% → Numeri ritardatari\n"
                              "15% → Numeri per posizione\n10% → Pari/Dispari bilanciato"_s;
    QTest::newRow("RichEdit1") << u"RichEdit1"_s << QRect(6, 16, 771, 241) << QString();
    QTest::newRow("Image1") << u"Image1"_s << QRect(274, 286, 225, 225) << QString();
    QTest::newRow("Chart1") << u"Chart1"_s << QRect(0, 241, 357, 318) << QString();
    QTest::newRow("LabelInfo") << u"LabelInfo"_s << QRect(593, 258, 195, 75) << StrategiaZero;
    QTest::newRow("Label1") << u"Label1"_s << QRect(12, 14, 277, 25) << u"GRANSORTE SEMPLIFICATO"_s;
}

void TestFinestra::controlli()
{
    QFETCH(QString, nome);
    QFETCH(QRect, posizione);
    QFETCH(QString, testo);

    CARTELLA_DI_LAVORO(cartella);
    DialoghiFinti dialoghi;
    T_PRINCIPALE finestra(&dialoghi);
    // Geometry is checked for every control. Text is checked only for the widget types below, and
    // memo and label texts only when the data row gives one.
    auto *controllo = finestra.findChild<QWidget *>(nome);
    QVERIFY2(controllo, qPrintable(nome));
    QCOMPARE(controllo->geometry(), posizione);
    if (auto *pulsante = qobject_cast<QPushButton *>(controllo)) {
        // A button with an empty text is checked by its accessibleName, so a button whose caption
        // is not plain text still has one fixed.
        const QString didascalia = pulsante->text().isEmpty() ? pulsante->accessibleName()
                                                              : pulsante->text();
        QCOMPARE(didascalia, testo);
    } else if (auto *edit = qobject_cast<QLineEdit *>(controllo)) {
        QCOMPARE(edit->text(), testo);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(controllo)) {
        if (!testo.isEmpty())
            QCOMPARE(memo->toPlainText(), testo);
    } else if (auto *etichetta = qobject_cast<QLabel *>(controllo)) {
        if (!testo.isEmpty())
            QCOMPARE(etichetta->text(), testo);
    }
}

void TestFinestra::schede()
{
    CARTELLA_DI_LAVORO(cartella);
    DialoghiFinti dialoghi;
    T_PRINCIPALE finestra(&dialoghi);
    auto *schede = finestra.findChild<QTabWidget *>(u"PageControl1"_s);
    QVERIFY(schede);
    const QStringList titoli = {u"MI PRESENTO"_s, u"GRANSORTE SEMPLIFICATO"_s,
                                u"LOTTO CON STORICO DAL 2015"_s, u"AGGIORNA ESTRAZIONI"_s,
                                u"INTELLIGENZA ARTIFICIALE"_s, u"GIOCATA IRRAZIONALE"_s};
    QCOMPARE(schede->count(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(schede->tabText(i), titoli.at(i));
        QCOMPARE(schede->widget(i)->objectName(), u"TabSheet%1"_s.arg(i + 1));
    }
    QCOMPARE(schede->currentIndex(), 0);
    QVERIFY(finestra.windowTitle().startsWith(u"PROTOTIPO PROGETTO DEMO DIDATTICO"_s));

    const auto *presentazione = finestra.findChild<QTextEdit *>(u"RichEdit1"_s);
    const QStringList righe = presentazione->toPlainText().split(u'\n');
    QCOMPARE(righe.size(), 13);
    QVERIFY(righe.at(0).endsWith(u"non esiste un metodo "_s));
    QCOMPARE(righe.at(2), QString());
    QVERIFY(righe.at(5).contains(u"\"più fortunati\""_s));
    QCOMPARE(righe.at(12), u"Ricorda che il gioco deve essere un divertimento, non un investimento."_s);

    const auto *logo = finestra.findChild<QLabel *>(u"Image1"_s);
    QCOMPARE(logo->pixmap().size(), QSize(225, 225));
    QCOMPARE(finestra.findChild<QLineEdit *>(u"Edit3"_s)->maxLength(), 2);
    QCOMPARE(finestra.findChild<QLineEdit *>(u"EditNumeroGiocate"_s)->maxLength(), 2);
}

// Whatever faces the machine has, each caption fits inside its button with
// room to spare, and each line of the introduction stays on one line.
void TestFinestra::didascalieIntere()
{
    CARTELLA_DI_LAVORO(cartella);
    DialoghiFinti dialoghi;
    T_PRINCIPALE finestra(&dialoghi);
    for (const QPushButton *pulsante : finestra.findChildren<QPushButton *>()) {
        if (pulsante->text().isEmpty())
            continue;
        // The style's button margin plus frame width is subtracted on both sides. Example: if they
        // sum to 6 on a 131 px button, the caption may be at most 131 − 12 = 119 px wide.
        const int margine = pulsante->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, pulsante)
                            + pulsante->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pulsante);
        const int larghezza = QFontMetrics(pulsante->font()).horizontalAdvance(pulsante->text());
        QVERIFY2(larghezza <= pulsante->width() - 2 * margine,
                 qPrintable(u"%1: %2 px in %3"_s.arg(pulsante->objectName()).arg(larghezza).arg(pulsante->width())));
    }

    // Text blocks get layouts with line counts only once the window is shown and exposed. Each
    // block must then fit on one line at the 771 px width checked just before.
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    auto *testo = finestra.findChild<QTextEdit *>(u"RichEdit1"_s);
    QCOMPARE(testo->geometry(), QRect(6, 16, 771, 241));
    for (QTextBlock blocco = testo->document()->begin(); blocco.isValid(); blocco = blocco.next()) {
        QVERIFY(blocco.layout());
        QVERIFY2(blocco.layout()->lineCount() <= 1, qPrintable(blocco.text()));
    }
}

// The grid's date cells keep their 64 px: the face of the dates is chosen so
// that a whole date fits behind its 5 px inset.
void TestFinestra::dateIntere()
{
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(u"DatiGransorte.csv"_s, Storico(2)));
    DialoghiFinti dialoghi;
    T_PRINCIPALE finestra(&dialoghi);
    auto *griglia = finestra.findChild<GrigliaStorico *>(u"SGEstrazioni"_s);
    QCOMPARE(griglia->verticalHeader()->width(), GrigliaStorico::LarghezzaCella);
    const QFontMetrics metrica(griglia->CarattereData());
    // The first draw's date from the file and a second fixed date must both be 10 characters. With
    // a 64 px cell, 5 + width ≤ 63 leaves at most 58 px for the text.
    for (const QString &data : {griglia->model()->index(1, 0).data().toString(), u"28/08/2028"_s}) {
        QCOMPARE(data.size(), 10);
        const int larghezza = metrica.horizontalAdvance(data);
        QVERIFY2(5 + larghezza <= GrigliaStorico::LarghezzaCella - 1,
                 qPrintable(u"%1: %2 px in %3 (%4)"_s.arg(data).arg(larghezza).arg(GrigliaStorico::LarghezzaCella)
                                .arg(QFontInfo(griglia->CarattereData()).family())));
    }
}

void TestFinestra::avvioSenzaFile()
{
    CARTELLA_DI_LAVORO(cartella);
    DialoghiFinti dialoghi;
    T_PRINCIPALE finestra(&dialoghi);

    // A missing history gives one plain message and no error. The strategy list is still filled
    // and the grid keeps its header and four empty rows.
    QCOMPARE(dialoghi.messaggi, QStringList{u"Nessuna estrazione disponibile."_s});
    QVERIFY(dialoghi.errori.isEmpty());
    QCOMPARE(finestra.findChild<TListBox *>(u"lstEstrazioni"_s)->count(), 0);
    QCOMPARE(finestra.findChild<MemoRighe *>(u"MemoLog"_s)->toPlainText(),
             u"Il file DatiGransorte.csv non esiste!"_s);
    const auto *strategie = finestra.findChild<TListBox *>(u"ListBox8"_s);
    QCOMPARE(strategie->Righe(), Strategie);
    QCOMPARE(strategie->currentRow(), 0);
    QCOMPARE(finestra.findChild<QLabel *>(u"LabelInfo"_s)->text(), StrategiaZero);
    const auto *griglia = finestra.findChild<QTableView *>(u"SGEstrazioni"_s);
    QCOMPARE(griglia->model()->rowCount(), 5);
    QCOMPARE(griglia->model()->columnCount(), 10);
    // Without draws the titles still head the empty rows.
    QCOMPARE(griglia->model()->index(0, 0).data().toString(), u"Data"_s);
    QCOMPARE(griglia->model()->index(1, 0).data().toString(), QString());
}

void TestFinestra::avvioConFile()
{
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(u"DatiGransorte.csv"_s, Storico(2)));
    QVERIFY(cartella.scrivi(u"ngenera/Gransorte_Estrazione_1.txt"_s,
                    "Estrazione 1: 45 3 78 12 90 33\r\n\r\nEstrazione 2: 1 2 3 4 5 6\r\n"));
    DialoghiFinti dialoghi;
    T_PRINCIPALE finestra(&dialoghi);

    QVERIFY(dialoghi.messaggi.isEmpty());
    // Ticket lines are listed as they are in the file, including the empty line between the two.
    QCOMPARE(finestra.findChild<TListBox *>(u"lstEstrazioni"_s)->Righe(),
             (QStringList{u"Estrazione 1: 45 3 78 12 90 33"_s, QString(), u"Estrazione 2: 1 2 3 4 5 6"_s}));
    // Each parsed line is logged as "Riga n" with n counted from 1, followed by the number of
    // draws loaded.
    QCOMPARE(finestra.findChild<MemoRighe *>(u"MemoLog"_s)->toPlainText(),
             u"STORICO COPIABILE\n"
             "Parsing riga: Riga 1: 1/03/2025;1;12;33;41;67;88;20;7;1\n"
             "Parsing riga: Riga 2: 2/03/2025;2;12;33;41;67;88;20;7;2\n"
             "STORICO Estrazioni caricate: 2"_s);
    QCOMPARE(finestra.EstrazioniCaricate().size(), 2);
    QCOMPARE(finestra.EstrazioneCount(), 0);
    const auto *modello = finestra.findChild<QTableView *>(u"SGEstrazioni"_s)->model();
    QCOMPARE(modello->rowCount(), 3);
    QCOMPARE(Colonna(modello, 9), (QStringList{u"Concorso"_s, u"1"_s, u"2"_s}));
    QCOMPARE(finestra.findChild<TListBox *>(u"ListBox8"_s)->Righe(), Strategie);
}

// A folder stands where a file is expected. In the "biglietti" row no history file is written, but
// the only report is the error and no message is shown.
void TestFinestra::fileIlleggibile_data()
{
    QTest::addColumn<QString>("cartellaAlPosto");
    QTest::addColumn<bool>("bigliettiLetti");
    // A folder where a file is expected: it exists but cannot be read.
    QTest::newRow("biglietti") << u"ngenera/Gransorte_Estrazione_1.txt"_s << false;
    QTest::newRow("storico") << u"DatiGransorte.csv"_s << true;
}

void TestFinestra::fileIlleggibile()
{
    QFETCH(QString, cartellaAlPosto);
    QFETCH(bool, bigliettiLetti);

    CARTELLA_DI_LAVORO(cartella);
    if (bigliettiLetti)
        QVERIFY(cartella.scrivi(u"ngenera/Gransorte_Estrazione_1.txt"_s, "Estrazione 1: 1 2 3 4 5 6\r\n"));
    // The path is relative, so it is resolved against the current working directory.
    QVERIFY(QDir().mkpath(cartellaAlPosto));
    DialoghiFinti dialoghi;
    T_PRINCIPALE finestra(&dialoghi);

    // Named, in Italian, and said to be a folder.
    QCOMPARE(dialoghi.errori, QStringList{u"Impossibile leggere il file %1: al suo posto c'è una cartella"_s.arg(cartellaAlPosto)});
    QVERIFY(dialoghi.messaggi.isEmpty());
    QCOMPARE(finestra.findChild<TListBox *>(u"lstEstrazioni"_s)->count(), bigliettiLetti ? 1 : 0);
    // Unlike a missing file, an unreadable one leaves the log and the strategy list empty and the
    // grid with only its five rows.
    QCOMPARE(finestra.findChild<MemoRighe *>(u"MemoLog"_s)->toPlainText(), QString());
    QCOMPARE(finestra.findChild<TListBox *>(u"ListBox8"_s)->count(), 0);
    QCOMPARE(finestra.findChild<QTableView *>(u"SGEstrazioni"_s)->model()->rowCount(), 5);
}

void TestFinestra::fileRifiutato_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("motivo");
    const QString storico = u"DatiGransorte.csv"_s;
    const QString biglietti = u"ngenera/Gransorte_Estrazione_1.txt"_s;
    const QString grande = u"è troppo grande (600 MiB; al massimo 512 MiB)"_s;
    const QString fifo = u"al suo posto c'è una FIFO"_s;
    const QString dispositivo = u"al suo posto c'è un dispositivo"_s;
    QTest::newRow("storico FIFO") << storico << u"fifo"_s << fifo;
    QTest::newRow("storico /dev/zero") << storico << u"zero"_s << dispositivo;
    QTest::newRow("storico 600 MiB") << storico << u"grande"_s << grande;
    QTest::newRow("biglietti FIFO") << biglietti << u"fifo"_s << fifo;
    QTest::newRow("biglietti /dev/zero") << biglietti << u"zero"_s << dispositivo;
    QTest::newRow("biglietti 600 MiB") << biglietti << u"grande"_s << grande;
}

void TestFinestra::fileRifiutato()
{
    QFETCH(QString, nome);
    QFETCH(QString, tipo);
    QFETCH(QString, motivo);

    // Without the check a FIFO blocks the start for ever and /dev/zero is
    // read until memory runs out.
    CARTELLA_DI_LAVORO(cartella);
    // The ticket rows need ngenera because their path lies inside it. For history rows it is only
    // an empty folder.
    QDir().mkpath(u"ngenera"_s);
    if (tipo == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(nome).constData(), 0644), 0);
    } else if (tipo == u"zero") {
        QVERIFY(QFile::link(u"/dev/zero"_s, nome));
    } else {
        QFile sparso(nome);
        QVERIFY(sparso.open(QIODevice::WriteOnly));
        // 600 × 1024 × 1024 = 629145600 bytes, above the 512 MiB limit named in the message.
        // resize extends the file without writing those bytes.
        QVERIFY(sparso.resize(600ll * 1024 * 1024));
    }
    DialoghiFinti dialoghi;
    T_PRINCIPALE finestra(&dialoghi);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));

    QCOMPARE(dialoghi.errori, QStringList{u"Impossibile leggere il file %1: %2"_s.arg(nome, motivo)});
    QVERIFY(dialoghi.messaggi.isEmpty());
    QCOMPARE(finestra.EstrazioniCaricate().size(), 0);
    QCOMPARE(finestra.findChild<MemoRighe *>(u"MemoLog"_s)->toPlainText(), QString());
}

void TestFinestra::inverti_data()
{
    QTest::addColumn<int>("estrazioni");
    QTest::addColumn<QStringList>("invertite");
    // With no draws the grid keeps the header over four empty rows, and inverting leaves them as
    // they are. With 5 draws the column reads 5 4 3 2 1.
    QTest::newRow("0") << 0 << QStringList{u"Concorso"_s, QString(), QString(), QString(), QString()};
    QTest::newRow("1") << 1 << QStringList{u"Concorso"_s, u"1"_s};
    QTest::newRow("2") << 2 << QStringList{u"Concorso"_s, u"2"_s, u"1"_s};
    QTest::newRow("5") << 5 << QStringList{u"Concorso"_s, u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s};
}

void TestFinestra::inverti()
{
    QFETCH(int, estrazioni);
    QFETCH(QStringList, invertite);

    CARTELLA_DI_LAVORO(cartella);
    if (estrazioni > 0)
        QVERIFY(cartella.scrivi(u"DatiGransorte.csv"_s, Storico(estrazioni)));
    DialoghiFinti dialoghi;
    T_PRINCIPALE finestra(&dialoghi);
    const auto *modello = finestra.findChild<QTableView *>(u"SGEstrazioni"_s)->model();
    const QStringList inOrdine = Colonna(modello, 9);
    auto *inverti = finestra.findChild<QPushButton *>(u"Button10"_s);

    // The first click reverses only the grid's rows. The second restores exactly the column read
    // before any click.
    inverti->click();
    QCOMPARE(Colonna(modello, 9), invertite);
    // The statistics keep reading the draws in file order.
    for (int k = 0; k < estrazioni; ++k)
        QCOMPARE(finestra.EstrazioniCaricate().at(k).Concorso, k + 1);
    inverti->click();
    QCOMPARE(Colonna(modello, 9), inOrdine);
}

void TestFinestra::sosExcel_data()
{
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("apre");
    QTest::addColumn<bool>("messaggio");
    QTest::newRow("aperto") << true << true << false;
    QTest::newRow("nessun programma") << true << false << true;
    QTest::newRow("file mancante") << false << true << true;
}

void TestFinestra::sosExcel()
{
    QFETCH(bool, file);
    QFETCH(bool, apre);
    QFETCH(bool, messaggio);

    CARTELLA_DI_LAVORO(cartella);
    if (file)
        QVERIFY(cartella.scrivi(u"DatiGransorte.csv"_s, Storico(1)));
    DialoghiFinti dialoghi;
    T_PRINCIPALE finestra(&dialoghi);
    // Svuota drops what start-up reported, such as the no-history message, so only the click's
    // effects are compared. esitoApri sets whether the open reports success.
    dialoghi.Svuota();
    dialoghi.esitoApri = apre;
    finestra.findChild<QPushButton *>(u"Button11"_s)->click();

    if (file)
        QCOMPARE(dialoghi.aperti, QList<QUrl>{QUrl::fromLocalFile(cartella.percorso(u"DatiGransorte.csv"_s))});
    else
        QVERIFY(dialoghi.aperti.isEmpty());
    // The message comes when the open fails or when the file is missing. In the missing case
    // nothing is opened at all.
    const QStringList attesi = messaggio
        ? QStringList{u"Impossibile aprire il file. Assicurati di avere Excel o un programma compatibile installato."_s}
        : QStringList();
    QCOMPARE(dialoghi.messaggi, attesi);
}

void TestFinestra::web()
{
    CARTELLA_DI_LAVORO(cartella);
    // The variable is set only while the window is built and unset right after. The click still
    // opens that address, so it was read at construction.
    qputenv("GRANSORTE_PAGINA_ESTRAZIONI", "https://esempio.invalid/estrazioni");
    DialoghiFinti dialoghi;
    T_PRINCIPALE finestra(&dialoghi);
    qunsetenv("GRANSORTE_PAGINA_ESTRAZIONI");
    dialoghi.Svuota();
    dialoghi.esitoApri = false;
    finestra.findChild<QPushButton *>(u"Button9"_s)->click();
    QCOMPARE(dialoghi.aperti, QList<QUrl>{QUrl(u"https://esempio.invalid/estrazioni"_s)});
    // The open is made to fail here, yet neither a message nor an error follows.
    QVERIFY(dialoghi.messaggi.isEmpty());
    QVERIFY(dialoghi.errori.isEmpty());
}

void TestFinestra::esc_data()
{
    QTest::addColumn<int>("scheda");
    QTest::addColumn<QString>("fuoco");
    QTest::addColumn<bool>("esegue");
    // Esc runs "Mai estratti" only on tab 2, and only while focus is on Edit1 or a list rather
    // than MemoLog. On the other tabs it does nothing.
    QTest::newRow("storico, fuoco su Edit1") << 2 << u"Edit1"_s << true;
    QTest::newRow("storico, fuoco su una lista") << 2 << u"ListBox1"_s << true;
    QTest::newRow("storico, fuoco su MemoLog") << 2 << u"MemoLog"_s << false;
    QTest::newRow("prima scheda") << 0 << u"RichEdit1"_s << false;
    QTest::newRow("aggiorna") << 3 << u"EditData"_s << false;
}

void TestFinestra::esc()
{
    QFETCH(int, scheda);
    QFETCH(QString, fuoco);
    QFETCH(bool, esegue);

    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(u"DatiGransorte.csv"_s, Storico(1)));
    DialoghiFinti dialoghi;
    T_PRINCIPALE finestra(&dialoghi);
    finestra.show();
    // Focus moves only inside the active window, so activation is awaited first. QTRY_COMPARE then
    // waits until the focus has actually changed.
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
    finestra.findChild<QTabWidget *>(u"PageControl1"_s)->setCurrentIndex(scheda);
    auto *bersaglio = finestra.findChild<QWidget *>(fuoco);
    bersaglio->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), bersaglio);
    auto *memo = finestra.findChild<MemoRighe *>(u"MemoLog"_s);
    const QString logCaricamento = memo->toPlainText();

    QTest::keyClick(bersaglio, Qt::Key_Escape);
    // "Mai estratti" lists the 84 numbers that the one draw left out.
    auto *listBox3 = finestra.findChild<TListBox *>(u"ListBox3"_s);
    // The one draw holds 1 12 33 41 67 88, so 90 − 6 = 84 numbers were never drawn, and 2 is the
    // smallest of them.
    QCOMPARE(listBox3->count(), esegue ? 84 : 0);
    if (esegue)
        QCOMPARE(listBox3->Riga(0), u"Numero 2 - Mai estratto"_s);
    else
        QCOMPARE(memo->toPlainText(), logCaricamento);
    QVERIFY(dialoghi.errori.isEmpty());
}

void TestFinestra::logLungo_data()
{
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("lista");
    QTest::newRow("solo il log") << QString() << QString();
    QTest::newRow("Ambi frequenti") << u"Button8"_s << u"ListBox6"_s;
    QTest::newRow("Media numerica") << u"Button7"_s << u"ListBox5"_s;
}

void TestFinestra::logLungo()
{
    QFETCH(QString, pulsante);
    QFETCH(QString, lista);

    // A log or an echo of a hundred thousand lines is in the memo whole as
    // soon as it is set, and the next echo replaces it whole.
    const int estrazioni = 100000;
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(u"DatiGransorte.csv"_s, StoricoLungo(estrazioni, {1, 12, 33, 41, 67, 88})));
    DialoghiFinti dialoghi;
    T_PRINCIPALE finestra(&dialoghi);
    auto *memo = finestra.findChild<MemoRighe *>(u"MemoLog"_s);
    QCOMPARE(finestra.EstrazioniCaricate().size(), estrazioni);
    QCOMPARE(memo->ContaRighe(), estrazioni + 2);
    QCOMPARE(memo->Riga(0), u"STORICO COPIABILE"_s);
    QVERIFY(memo->Riga(estrazioni / 2).startsWith(u"Parsing riga: Riga %1: "_s.arg(estrazioni / 2)));
    QCOMPARE(memo->Riga(estrazioni + 1), u"STORICO Estrazioni caricate: %1"_s.arg(estrazioni));
    if (pulsante.isEmpty())
        return;

    finestra.findChild<QPushButton *>(pulsante)->click();
    const QStringList righe = finestra.findChild<TListBox *>(lista)->Righe();
    QVERIFY(!righe.isEmpty());
    // An analysis replaces the loader's log with the list's lines, each followed by a newline.
    // Button6 then replaces that text in turn with ListBox4's lines.
    QCOMPARE(memo->toPlainText(), righe.join(u'\n') + u'\n');

    finestra.findChild<QPushButton *>(u"Button6"_s)->click();
    QCOMPARE(memo->toPlainText(), finestra.findChild<TListBox *>(u"ListBox4"_s)->Righe().join(u'\n') + u'\n');
}

void TestFinestra::logLungoPoiSimula()
{
    // A run that stops early appends its log without an echo: it must come
    // after the loader's log, not in its place.
    const int estrazioni = 100000;
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(u"DatiGransorte.csv"_s, StoricoLungo(estrazioni, {5, 5, 33, 41, 67, 88})));
    DialoghiFinti dialoghi;
    T_PRINCIPALE finestra(&dialoghi);
    auto *memo = finestra.findChild<MemoRighe *>(u"MemoLog"_s);

    // Row 3 of the strategy list is "Numeri per posizione". The run shows exactly one message.
    finestra.findChild<TListBox *>(u"ListBox8"_s)->setCurrentRow(3);
    finestra.findChild<QPushButton *>(u"ButtonSimula"_s)->click();
    QCOMPARE(dialoghi.messaggi.size(), 1);

    QCOMPARE(memo->Riga(0), u"STORICO COPIABILE"_s);
    QCOMPARE(memo->Riga(estrazioni + 1), u"STORICO Estrazioni caricate: %1"_s.arg(estrazioni));
    QVERIFY(memo->Riga(estrazioni + 2).startsWith(u"Posizione 1 - "_s));
    QVERIFY(memo->Riga(memo->ContaRighe() - 1).startsWith(u"Posizione 2 - "_s));
}

void TestFinestra::boxInTestoSemplice_data()
{
    QTest::addColumn<int>("tipo");
    QTest::newRow("messaggio") << 0;
    QTest::newRow("errore") << 1;
    QTest::newRow("domanda") << 2;
}

void TestFinestra::boxInTestoSemplice()
{
    QFETCH(int, tipo);
    // A server's reply could carry a link: it must show as the bare text.
    const QString testo = u"Errore HTTP 500 <a href=\"https://esempio.invalid\">clicca</a>"_s;
    QWidget finestra;
    // The real DialoghiQt is used here, on a bare QWidget parent, not the fake dialogs.
    DialoghiQt dialoghi(&finestra);
    QString mostrato;
    Qt::TextFormat formato = Qt::AutoText;
    // The zero-delay timer fires inside the box's own event loop, so the box is the active modal
    // widget by then. Answering No closes it and lets the call return. A QVERIFY here returns only
    // from the lambda.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        auto *etichetta = box->findChild<QLabel *>(u"qt_msgbox_label"_s);
        QVERIFY(etichetta);
        mostrato = etichetta->text();
        formato = etichetta->textFormat();
        box->done(QMessageBox::No);
    });
    if (tipo == 0)
        dialoghi.Messaggio(testo);
    else if (tipo == 1)
        dialoghi.Errore(testo);
    else
        QVERIFY(!dialoghi.Conferma(testo));
    QCOMPARE(mostrato, testo);
    QCOMPARE(formato, Qt::PlainText);
}

void TestFinestra::domandaSenzaLimite()
{
    CARTELLA_DI_LAVORO(cartella);
    DialoghiFinti dialoghi;
    T_PRINCIPALE finestra(&dialoghi);
    auto *domanda = finestra.findChild<QLineEdit *>(u"EditInput"_s);
    // QLineEdit's default maxLength of 32767 would cut this text, so the field must allow at least
    // 100000 characters. Typing after clear must still work.
    const QString lunga(100000, u'a');
    domanda->setText(lunga);
    QCOMPARE(domanda->text(), lunga);
    domanda->clear();
    QTest::keyClicks(domanda, u"ancora"_s);
    QCOMPARE(domanda->text(), u"ancora"_s);
}

void TestFinestra::impostazioni_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QByteArrayList>>("ambiente");
    QTest::addColumn<QString>("pagina");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<int>("limite");
    QTest::addColumn<qint64>("seme");
    QTest::addColumn<int>("massimo");
    // rifiutato is compared as a prefix, because the full refusal text may go on past it.
    QTest::addColumn<QString>("rifiutato"); // the start of a setting's refusal, empty when none
    QTest::addColumn<qint64>("colonna");    // the price of a column, in cents

    const QByteArray file = "[General]\nIndirizzoPaginaEstrazioni=https://file.invalid/pagina\n"
                            "APIKey=chiave-file\nAPIBaseURL=https://file.invalid\nTempoLimiteMs=5000\n"
                            "TempoMassimoMs=7000\n";
    // Defaults with no file and no environment: seed -1 means no seed, 60000 and 90000 ms, and 100
    // cents per column.
    QTest::newRow("predefiniti") << QByteArray() << QList<QByteArrayList>()
                                 << u"https://www.gransorte.it/estrazioni"_s << QString()
                                 << u"https://api.openai.com"_s << 60000 << qint64(-1) << 90000 << QString() << qint64(100);
    QTest::newRow("dal file") << file << QList<QByteArrayList>() << u"https://file.invalid/pagina"_s
                              << u"chiave-file"_s << u"https://file.invalid"_s << 5000 << qint64(-1) << 7000
                              << QString() << qint64(100);
    // GRANSORTE_API_KEY beats OPENAI_API_KEY when both are set. 4294967295, the largest unsigned
    // 32-bit value, is still accepted as a seed.
    QTest::newRow("l'ambiente vince")
        << file
        << QList<QByteArrayList>{{"GRANSORTE_PAGINA_ESTRAZIONI", "https://env.invalid/p"},
                                 {"GRANSORTE_API_KEY", "chiave-env"},
                                 {"OPENAI_API_KEY", "chiave-openai"},
                                 {"GRANSORTE_API_BASE_URL", "https://env.invalid"},
                                 {"GRANSORTE_TIMEOUT_MS", "250"},
                                 {"GRANSORTE_SEED", "4294967295"},
                                 {"GRANSORTE_DEADLINE_MS", "1500"}}
        << u"https://env.invalid/p"_s << u"chiave-env"_s << u"https://env.invalid"_s << 250
        << qint64(4294967295) << 1500 << QString() << qint64(100);
    // Seeds are decimal only: "010" is ten, "0x10" is refused, not sixteen.
    QTest::newRow("chiave OpenAI, seme decimale con lo zero")
        << file << QList<QByteArrayList>{{"OPENAI_API_KEY", "chiave-openai"}, {"GRANSORTE_SEED", "010"}}
        << u"https://file.invalid/pagina"_s << u"chiave-openai"_s << u"https://file.invalid"_s << 5000
        << qint64(10) << 7000 << QString() << qint64(100);
    QTest::newRow("seme esadecimale") << QByteArray() << QList<QByteArrayList>{{"GRANSORTE_SEED", "0x10"}}
                                      << u"https://www.gransorte.it/estrazioni"_s << QString()
                                      << u"https://api.openai.com"_s << 60000 << qint64(-1) << 90000
                                      << u"GRANSORTE_SEED vale «0x10»"_s << qint64(100);
    QTest::newRow("seme non valido") << QByteArray() << QList<QByteArrayList>{{"GRANSORTE_SEED", "domani"}}
                                     << u"https://www.gransorte.it/estrazioni"_s << QString()
                                     << u"https://api.openai.com"_s << 60000 << qint64(-1) << 90000
                                     << u"GRANSORTE_SEED vale «domani»"_s << qint64(100);
    // Prices out of their range are refused, never wrapped or negative.
    QTest::newRow("prezzo enorme") << QByteArray()
                                   << QList<QByteArrayList>{{"GRANSORTE_PREZZO_COLONNA", "2635249153387078803"}}
                                   << u"https://www.gransorte.it/estrazioni"_s << QString()
                                   << u"https://api.openai.com"_s << 60000 << qint64(-1) << 90000
                                   << u"GRANSORTE_PREZZO_COLONNA vale «2635249153387078803»"_s << qint64(100);
    QTest::newRow("prezzo negativo nel file")
        << QByteArray("[General]\nPrezzoColonnaCentesimi=-5\n") << QList<QByteArrayList>()
        << u"https://www.gransorte.it/estrazioni"_s << QString() << u"https://api.openai.com"_s << 60000
        << qint64(-1) << 90000 << u"PrezzoColonnaCentesimi (file delle impostazioni) vale «-5»"_s << qint64(100);
    QTest::newRow("prezzo nel file") << QByteArray("[General]\nPrezzoColonnaCentesimi=250\n") << QList<QByteArrayList>()
                                     << u"https://www.gransorte.it/estrazioni"_s << QString()
                                     << u"https://api.openai.com"_s << 60000 << qint64(-1) << 90000 << QString()
                                     << qint64(250);
}

void TestFinestra::impostazioni()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QByteArrayList>, ambiente);
    QFETCH(QString, pagina);
    QFETCH(QString, chiave);
    QFETCH(QString, indirizzo);
    QFETCH(int, limite);
    QFETCH(qint64, seme);
    QFETCH(int, massimo);
    QFETCH(QString, rifiutato);
    QFETCH(qint64, colonna);

    const char *variabili[] = {"GRANSORTE_PAGINA_ESTRAZIONI", "GRANSORTE_API_KEY", "OPENAI_API_KEY",
                               "GRANSORTE_API_BASE_URL", "GRANSORTE_CA_CERTIFICATES",
                               "GRANSORTE_TIMEOUT_MS", "GRANSORTE_DEADLINE_MS", "GRANSORTE_SEED",
                               "GRANSORTE_PREZZO_COLONNA", "GRANSORTE_PREZZO_SUPERSTAR"};
    // Every variable the settings may read is saved and unset first, so the machine's own
    // environment cannot change the expected values.
    QHash<QByteArray, QByteArray> salvate;
    for (const char *nome : variabili) {
        if (qEnvironmentVariableIsSet(nome))
            salvate.insert(nome, qgetenv(nome));
        qunsetenv(nome);
    }
    // The guard runs on every exit, including a failed QCOMPARE. It unsets each variable before
    // restoring the saved ones, so any that were absent before stay absent.
    const auto ripristina = qScopeGuard([&] {
        for (const char *nome : variabili) {
            qunsetenv(nome);
            if (salvate.contains(nome))
                qputenv(nome, salvate.value(nome));
        }
    });

    // The settings file is removed before each row. It is written only when the row gives bytes,
    // and the guard below removes it again on exit.
    const QString percorso = ConfigurazioneProva().filePath(u"Gransorte/Gransorte.conf"_s);
    QFile::remove(percorso);
    if (!file.isEmpty()) {
        QDir().mkpath(QFileInfo(percorso).path());
        QFile scritto(percorso);
        QVERIFY(scritto.open(QIODevice::WriteOnly));
        QCOMPARE(scritto.write(file), file.size());
    }
    const auto rimuovi = qScopeGuard([&] { QFile::remove(percorso); });
    for (const QByteArrayList &coppia : ambiente)
        qputenv(coppia.at(0).constData(), coppia.at(1));

    const Impostazioni lette = LeggiImpostazioni();
    QCOMPARE(lette.IndirizzoPaginaEstrazioni, pagina);
    QCOMPARE(lette.APIKey, chiave);
    QCOMPARE(lette.APIBaseURL, indirizzo);
    QCOMPARE(lette.TempoLimiteMs, limite);
    QCOMPARE(lette.TempoMassimoMs, massimo);
    // Seme is optional. The cast makes both sides qint64, since QCOMPARE needs matching types.
    QCOMPARE(lette.Seme.has_value(), seme >= 0);
    if (seme >= 0)
        QCOMPARE(qint64(*lette.Seme), seme);
    // The seed and price refusals are joined into one text: both must be empty when no refusal is
    // expected, or the text must start with the expected one.
    const QString rifiuti = lette.SemeRifiutato + lette.PrezziRifiutati;
    QCOMPARE(rifiuti.isEmpty(), rifiutato.isEmpty());
    QVERIFY2(rifiuti.startsWith(rifiutato), qPrintable(rifiuti));
    QCOMPARE(lette.PrezzoColonnaCentesimi, colonna);
}

void TestFinestra::linguaItaliana()
{
    // The tests run with LC_ALL=C.UTF-8: no regional settings.
    QCOMPARE(QLocale::system().language(), QLocale::C);
    // ImpostaLingua installs Italian translations of Qt's own strings, checked here on button and
    // menu texts.
    QVERIFY(ImpostaLingua(*QCoreApplication::instance()));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), u"&Sì"_s);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Annulla"_s);
    QCOMPARE(QCoreApplication::translate("QWidgetTextControl", "&Copy"), u"&Copia"_s);

    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(u"DatiGransorte.csv"_s, Storico(2)));
    DialoghiFinti dialoghi;
    T_PRINCIPALE finestra(&dialoghi);
    const auto *griglia = finestra.findChild<QTableView *>(u"SGEstrazioni"_s);
    // Under Italian settings the file's date "1/03/2025" is shown with a leading zero.
    QCOMPARE(griglia->model()->index(1, 0).data().toString(), u"01/03/2025"_s);
    // Only the default locale goes back to C here; the translations stay installed.
    QLocale::setDefault(QLocale::c());
}

GRANSORTE_TEST_FINESTRA(TestFinestra)
#include "tst_finestra.moc"
