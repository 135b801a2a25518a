// SPDX-License-Identifier: GPL-3.0-or-later
// The "AGGIORNA ESTRAZIONI" tab through the window: typed values, the two
// questions, the messages, and the history file the next start reads.
#include "app/principale/principale.h"
#include "common/finestraprova.h"
#include "common/storicoprova.h"

#include <QAction>
#include <QLabel>
#include <QTableView>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QtTest>

#include <limits>

namespace {

// Name of the history file in the test's working folder; the relative QDir calls below act on this
// same file.
const QString NomeFile = QStringLiteral("DatiGransorte.csv");
// The first question each press of ButtonAggiorna asks; every test that gets as far as the
// questions expects it first.
const QString Attenzione = QStringLiteral("ATTENZIONE, SEI SICURO DI NON AVERLO GIA SALVATO");
// Typed values in order: six numbers, Jolly 12, SuperStar 5 and contest 150. The Jolly is not
// among the six, so these pass every check.
const QStringList Buoni = {"4", "17", "23", "45", "67", "88", "12", "5", "150"};
const QByteArray Storico = RigaIntestazione + "01/03/2025;1;2;3;4;5;6;7;8;9\r\n";

// Fills the date edit, then Edit3 to Edit11 from valori in order, with index 0 going into Edit3. A
// shorter list leaves the remaining edits empty, since value() gives an empty string past the end.
void Digita(const FinestraProva &f, const QString &data, const QStringList &valori)
{
    f.Edit(QStringLiteral("EditData"))->setText(data);
    for (int i = 3; i <= 11; ++i)
        f.Edit(QStringLiteral("Edit%1").arg(i))->setText(valori.value(i - 3));
}

// One save through the window, on its own thread or on a worker: the boxes
// shown and the file left behind.
struct Salvataggio
{
    // Texts of the information boxes shown during the save.
    QStringList messaggi;
    // Texts of the error boxes shown during the save.
    QStringList errori;
    // Bytes of the history file once the save has ended.
    QByteArray file;
};

// How the folder is prepared before a save: File writes the given history, Nessuno leaves no file,
// and Cartella puts a folder under the file's name.
enum class Contenuto { File, Nessuno, Cartella };

// Starts a save of Buoni on the worker, which then waits just before the
// commit until via is released; false when it never gets there.
[[nodiscard]] bool AvviaFermo(FinestraProva &f, QSemaphore &arrivato, QSemaphore &via)
{
    if (!f.Avvia(Storico))
        return false;
    // Threshold 0 sends the save to the worker. The hook runs there, releases arrivato and then
    // blocks on via, so the test thread can act while the save is held short of its commit.
    f.finestra->ImpostaAggiornaDifferito(0, [&arrivato, &via] {
        arrivato.release();
        via.acquire();
    });
    // Clears the fake's records so the checks see only this save's questions and boxes.
    f.finti.Svuota();
    Digita(f, QStringLiteral("15/03/2025"), Buoni);
    f.Premi(QStringLiteral("ButtonAggiorna"));
    // A guard against a hang, not a measure of time.
    return arrivato.tryAcquire(1, 30000);
}

} // namespace

class TestAggiorna : public QObject
{
    Q_OBJECT

private slots:
    void salvataAllaRipartenzaLaCarica();
    void rifiuti_data();
    void rifiuti();
    void salvataggioFallitoNonRitorna();
    void stessaEstrazioneDueVolte();
    void stessaData_data();
    void stessaData();
    void domandeConNo_data();
    void domandeConNo();
    void salvataSubitoVisibile();
    void lunghezzaDeiCampi();
    void inSecondoPianoComeSulPosto_data();
    void inSecondoPianoComeSulPosto();
    void annullaLasciaIlFile();
    void chiusuraDuranteIlSalvataggio();

private:
    // Runs one full save in a fresh window with the given threshold and returns what it showed and
    // wrote. It aborts the whole run with qFatal if setup fails or the save never ends.
    static Salvataggio Salva(Contenuto contenuto, const QByteArray &storico, qsizetype soglia);
};

void TestAggiorna::salvataAllaRipartenzaLaCarica()
{
    FinestraProva f;
    QVERIFY(f.Avvia());
    f.finti.Svuota();
    Digita(f, QStringLiteral("15/03/2025"), Buoni);
    f.Premi(QStringLiteral("ButtonAggiorna"));

    // Two questions are asked: the warning, then the confirmation, which shows the date as typed
    // and the nine values joined by commas.
    QCOMPARE(f.finti.domande,
             QStringList({Attenzione, QStringLiteral("Confermi questi dati?\r\nData: 15/03/2025\r\n"
                                                     "Numeri: 4, 17, 23, 45, 67, 88, 12, 5, 150")}));
    QCOMPARE(f.finti.messaggi, QStringList{QStringLiteral("Estrazione salvata con successo!")});
    QCOMPARE(f.finti.errori, QStringList());
    QCOMPARE(f.cartella.leggi(NomeFile), (RigaIntestazione +
                                                  "15/03/2025;4;17;23;45;67;88;12;5;150\r\n"));
    // The saved draw shows at once (the file had no header: one is written
    // first); the edits keep their text.
    QCOMPARE(f.finestra->EstrazioniCaricate().size(), 1);
    QCOMPARE(f.Edit(QStringLiteral("Edit11"))->text(), QStringLiteral("150"));

    f.finti.Svuota();
    // A second draw with contest 151 is appended to the same file, so the restart below has two
    // lines to load.
    Digita(f, QStringLiteral("18/03/2025"), {"1", "2", "3", "4", "5", "6", "7", "8", "151"});
    f.Premi(QStringLiteral("ButtonAggiorna"));
    QCOMPARE(f.finti.messaggi, QStringList{QStringLiteral("Estrazione salvata con successo!")});

    // The next start in the same folder reads both.
    f.finti.Svuota();
    // Avvia again reloads from the same folder. The first line's six values go to Numeri, then
    // come Jolly 12, SuperStar 5 and contest 150.
    QVERIFY(f.Avvia());
    QCOMPARE(f.finti.errori, QStringList());
    QCOMPARE(f.finestra->EstrazioniCaricate().size(), 2);
    const TEstrazione &prima = f.finestra->EstrazioniCaricate().at(0);
    QCOMPARE(prima.Data, QDate(2025, 3, 15));
    QCOMPARE(prima.Numeri, (std::array<qint32, 6>{4, 17, 23, 45, 67, 88}));
    QCOMPARE(prima.Jolly, 12);
    QCOMPARE(prima.Superstar, 5);
    QCOMPARE(prima.Concorso, 150);
    QCOMPARE(f.finestra->EstrazioniCaricate().at(1).Concorso, 151);
}

void TestAggiorna::rifiuti_data()
{
    // risposte feeds the fake's answers in order; domande is the number of questions expected and
    // messaggi the information boxes.
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("valori");
    QTest::addColumn<int>("domande");
    QTest::addColumn<QStringList>("messaggi");

    // Refusing the warning ends the press silently: one question and no box.
    QTest::newRow("no alla prima domanda") << QList<bool>{false} << "15/03/2025" << Buoni << 1
                                           << QStringList();
    // Yes to the warning and No to the confirmation give two questions and the cancel box.
    QTest::newRow("no alla conferma") << QList<bool>{true, false} << "15/03/2025" << Buoni << 2
                                      << QStringList{"Operazione annullata."};
    QTest::newRow("data vuota") << QList<bool>{} << " " << Buoni << 1
                                << QStringList{"Inserire una data valida (gg/mm/aaaa)."};
    QTest::newRow("data che non esiste")
        << QList<bool>{} << "31/02/2026" << Buoni << 1
        << QStringList{"La data 31/02/2026 non esiste: febbraio 2026 ha 28 giorni."};
    QTest::newRow("anno di due cifre")
        << QList<bool>{} << "3/3/26" << Buoni << 1
        << QStringList{"La data 3/3/26 ha l'anno di 2 cifre: scrivere l'anno intero, gg/mm/aaaa (per esempio "
                       "03/03/2026)."};
    // Refused after the first question, as the design's other checks.
    QTest::newRow("numero ripetuto") << QList<bool>{} << "15/03/2025"
                                     << QStringList{"4", "19", "27", "45", "19", "90", "12", "5", "150"} << 1
                                     << QStringList{"Il numero 19 compare due volte tra i sei numeri: i sei "
                                                    "numeri di un'estrazione sono tutti diversi."};
    QTest::newRow("jolly tra i sei") << QList<bool>{} << "15/03/2025"
                                     << QStringList{"4", "17", "23", "45", "67", "88", "23", "5", "150"} << 1
                                     << QStringList{"Il Jolly 23 è anche tra i sei numeri: il Jolly si estrae "
                                                    "tra gli altri 84."};
    // Only the Jolly changes, to 91, one above the range.
    QStringList fuori = Buoni;
    fuori[6] = QStringLiteral("91");
    QTest::newRow("numero fuori intervallo") << QList<bool>{} << "15/03/2025" << fuori << 1
                                             << QStringList{"Inserire un numero valido tra 1 e 90."};
    // Contest 0 is below the contest range of 1 to 999.
    QStringList concorso = Buoni;
    concorso[8] = QStringLiteral("0");
    QTest::newRow("concorso zero") << QList<bool>{} << "15/03/2025" << concorso << 1
                                   << QStringList{"Inserire un numero di concorso valido tra 1 e 999."};
}

void TestAggiorna::rifiuti()
{
    QFETCH(QList<bool>, risposte);
    QFETCH(QString, data);
    QFETCH(QStringList, valori);
    QFETCH(int, domande);
    QFETCH(QStringList, messaggi);

    FinestraProva f;
    // Each row starts from Storico; the last check shows that no refusal touches the file.
    QVERIFY(f.Avvia(Storico));
    f.finti.Svuota();
    f.finti.risposte = risposte;
    Digita(f, data, valori);
    f.Premi(QStringLiteral("ButtonAggiorna"));

    QCOMPARE(f.finti.domande.size(), domande);
    QCOMPARE(f.finti.domande.first(), Attenzione);
    QCOMPARE(f.finti.messaggi, messaggi);
    QCOMPARE(f.finti.errori, QStringList());
    QCOMPARE(f.cartella.leggi(NomeFile), Storico);
}

void TestAggiorna::salvataggioFallitoNonRitorna()
{
    FinestraProva f;
    QVERIFY(f.Avvia());
    // A folder with the file's name makes the write fail. The failure is reported in messaggi with
    // the Italian prefix, not in errori.
    QVERIFY(QDir().mkdir(NomeFile));
    f.finti.Svuota();
    Digita(f, QStringLiteral("15/03/2025"), Buoni);
    f.Premi(QStringLiteral("ButtonAggiorna"));
    QCOMPARE(f.finti.messaggi.size(), 1);
    QVERIFY2(f.finti.messaggi.first().startsWith(QStringLiteral("Errore durante il salvataggio: ")),
             qPrintable(f.finti.messaggi.first()));
    QCOMPARE(f.finti.errori, QStringList());

    // Once the folder is gone, the next save with a new date writes only its own line after the
    // header: the failed 15/03 draw is not written again.
    QVERIFY(QDir().rmdir(NomeFile));
    f.finti.Svuota();
    Digita(f, QStringLiteral("18/03/2025"), Buoni);
    f.Premi(QStringLiteral("ButtonAggiorna"));
    QCOMPARE(f.finti.messaggi, QStringList{QStringLiteral("Estrazione salvata con successo!")});
    QCOMPARE(f.cartella.leggi(NomeFile), (RigaIntestazione +
                                                  "18/03/2025;4;17;23;45;67;88;12;5;150\r\n"));
}

void TestAggiorna::stessaEstrazioneDueVolte()
{
    FinestraProva f;
    QVERIFY(f.Avvia(Storico));
    Digita(f, QStringLiteral("15/03/2025"), Buoni);
    f.Premi(QStringLiteral("ButtonAggiorna"));
    const QByteArray dopo = Storico + "15/03/2025;4;17;23;45;67;88;12;5;150\r\n";
    QCOMPARE(f.cartella.leggi(NomeFile), dopo);

    // Pressed again with the same fields: refused, naming the line, before the data are confirmed.
    f.finti.Svuota();
    // The edits still hold the previous values, so pressing again submits the same draw.
    f.Premi(QStringLiteral("ButtonAggiorna"));
    // Only the warning is asked: the duplicate is refused before the confirmation question.
    QCOMPARE(f.finti.domande, QStringList{Attenzione});
    QCOMPARE(f.finti.messaggi.size(), 1);
    QVERIFY2(f.finti.messaggi.first().contains(QStringLiteral("alla riga 3")), qPrintable(f.finti.messaggi.first()));
    QCOMPARE(f.cartella.leggi(NomeFile), dopo);

    // The same draw already in the file at start-up, its numbers in another order.
    f.finti.Svuota();
    Digita(f, QStringLiteral("1/3/2025"), {"6", "5", "4", "3", "2", "1", "7", "8", "9"});
    f.Premi(QStringLiteral("ButtonAggiorna"));
    QCOMPARE(f.finti.messaggi.size(), 1);
    QVERIFY2(f.finti.messaggi.first().contains(QStringLiteral("alla riga 2")), qPrintable(f.finti.messaggi.first()));
    QCOMPARE(f.cartella.leggi(NomeFile), dopo);
}

void TestAggiorna::stessaData_data()
{
    QTest::addColumn<bool>("salva");
    QTest::newRow("no") << false;
    QTest::newRow("sì") << true;
}

void TestAggiorna::stessaData()
{
    QFETCH(bool, salva);
    FinestraProva f;
    QVERIFY(f.Avvia(Storico));
    f.finti.Svuota();
    // Answers in order: yes to the warning, salva to the same-date question, yes to the
    // confirmation.
    f.finti.risposte = {true, salva, true};
    Digita(f, QStringLiteral("01/03/2025"), Buoni);
    f.Premi(QStringLiteral("ButtonAggiorna"));

    // Asked with No as the default, between the design's two questions.
    QCOMPARE(f.finti.domandeNo.size(), 1);
    QVERIFY2(f.finti.domandeNo.first().contains(QStringLiteral("01/03/2025, alla riga 2")),
             qPrintable(f.finti.domandeNo.first()));
    // With No the confirmation is never asked, so there are two questions instead of three.
    QCOMPARE(f.finti.domande.size(), salva ? 3 : 2);
    QCOMPARE(f.finti.domande.first(), Attenzione);
    QCOMPARE(f.finti.domande.at(1), f.finti.domandeNo.first());
    QCOMPARE(f.finti.messaggi, QStringList{salva ? QStringLiteral("Estrazione salvata con successo!")
                                                 : QStringLiteral("Operazione annullata.")});
    QCOMPARE(f.cartella.leggi(NomeFile),
             salva ? Storico + "01/03/2025;4;17;23;45;67;88;12;5;150\r\n" : Storico);
}

void TestAggiorna::domandeConNo_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("concorso");
    QTest::addColumn<bool>("salva");
    QTest::addColumn<QString>("domanda");

    const QString prima = QStringLiteral("La data 28/02/2025 viene prima di quella dell'ultima estrazione dello "
                                         "storico, del 01/03/2025 (riga 2).\r\n\r\nSalvare comunque?");
    const QString concorso = QStringLiteral("Il concorso 9 del 2025 è già nello storico, alla riga 2:\r\n"
                                            "01/03/2025;1;2;3;4;5;6;7;8;9\r\n\r\nSalvare comunque?");
    QTest::newRow("data prima dell'ultima, no") << "28/02/2025" << "150" << false << prima;
    QTest::newRow("data prima dell'ultima, sì") << "28/02/2025" << "150" << true << prima;
    QTest::newRow("concorso già usato, no") << "15/03/2025" << "9" << false << concorso;
    QTest::newRow("concorso già usato, sì") << "15/03/2025" << "9" << true << concorso;
}

// A date before the last draw's and a contest the year has used are asked
// about with No as the default, between the design's two questions.
void TestAggiorna::domandeConNo()
{
    QFETCH(QString, data);
    QFETCH(QString, concorso);
    QFETCH(bool, salva);
    QFETCH(QString, domanda);

    FinestraProva f;
    QVERIFY(f.Avvia(Storico));
    f.finti.Svuota();
    f.finti.risposte = {true, salva, true};
    QStringList valori = Buoni;
    // Only the contest is replaced, so the six numbers, Jolly and SuperStar stay those of Buoni.
    valori[8] = concorso;
    Digita(f, data, valori);
    f.Premi(QStringLiteral("ButtonAggiorna"));

    QCOMPARE(f.finti.domandeNo, QStringList{domanda});
    QCOMPARE(f.finti.domande.size(), salva ? 3 : 2);
    QCOMPARE(f.finti.domande.first(), Attenzione);
    QCOMPARE(f.finti.messaggi, QStringList{salva ? QStringLiteral("Estrazione salvata con successo!")
                                                 : QStringLiteral("Operazione annullata.")});
    // The line the save would append, rebuilt from the typed date and contest. Latin-1 is enough,
    // since it holds only digits, slashes and semicolons.
    const QByteArray riga = (data + QStringLiteral(";4;17;23;45;67;88;12;5;") + concorso + QStringLiteral("\r\n")).toLatin1();
    QCOMPARE(f.cartella.leggi(NomeFile), salva ? Storico + riga : Storico);
}

// The saved draw reaches the grid, the reports and an open analysis window
// at once, as after F5; INVERTI stays as the user left it.
void TestAggiorna::salvataSubitoVisibile()
{
    FinestraProva f;
    QVERIFY(f.Avvia(Storico));
    // Opens the analysis window. Its summary label, kept in riepilogo, must change after the save
    // without a reload.
    f.Controllo<QAction>(QStringLiteral("AzioneControllo"))->trigger();
    auto *riepilogo = f.Controllo<QLabel>(QStringLiteral("RiepilogoControllo"));
    QVERIFY2(riepilogo->text().contains(QStringLiteral("1 estrazion")), qPrintable(riepilogo->text()));
    // Reverses the grid order before the save, so the check below shows that the order survives
    // the refresh.
    f.Premi(QStringLiteral("Button10")); // INVERTI
    f.finti.Svuota();
    Digita(f, QStringLiteral("15/03/2025"), Buoni);
    f.Premi(QStringLiteral("ButtonAggiorna"));
    QCOMPARE(f.finti.messaggi, QStringList{QStringLiteral("Estrazione salvata con successo!")});

    QCOMPARE(f.finestra->EstrazioniCaricate().size(), 2);
    QCOMPARE(f.finestra->EstrazioniCaricate().last().Concorso, 150);
    QVERIFY2(riepilogo->text().contains(QStringLiteral("2 estrazioni")), qPrintable(riepilogo->text()));
    // Still reversed: the new draw heads the grid.
    const QAbstractItemModel *griglia = f.Controllo<QTableView>(QStringLiteral("SGEstrazioni"))->model();
    // Three rows with two draws loaded. With the order reversed, row 1 holds the new draw,
    // recognised by its 88 and its contest 150.
    QCOMPARE(griglia->rowCount(), 3);
    QStringList prima;
    for (int c = 0; c < griglia->columnCount(); ++c)
        prima.append(griglia->index(1, c).data().toString());
    QVERIFY2(prima.contains(QStringLiteral("88")) && prima.contains(QStringLiteral("150")), qPrintable(prima.join(u' ')));
    // A report counts the new draw.
    f.Premi(QStringLiteral("Button3")); // "Numeri più frequenti"
    QVERIFY(f.Righe(QStringLiteral("ListBox1")).contains(QStringLiteral("Numero 88 - Frequenza 1")));
}

void TestAggiorna::lunghezzaDeiCampi()
{
    FinestraProva f;
    QVERIFY(f.Avvia());
    QLineEdit *numero = f.Edit(QStringLiteral("Edit3"));
    QLineEdit *concorso = f.Edit(QStringLiteral("Edit11"));
    // keyClicks types key by key, so the edits' length limits apply: a number edit keeps two
    // characters and the contest edit three.
    QTest::keyClicks(numero, QStringLiteral("123"));
    QTest::keyClicks(concorso, QStringLiteral("1234"));
    QCOMPARE(numero->text(), QStringLiteral("12"));
    QCOMPARE(concorso->text(), QStringLiteral("123"));
}

Salvataggio TestAggiorna::Salva(Contenuto contenuto, const QByteArray &storico, qsizetype soglia)
{
    FinestraProva f;
    // Only File writes storico; the other two start with no history.
    if (!f.Avvia(contenuto == Contenuto::File ? storico : QByteArray()))
        qFatal("finestra non avviata");
    if (contenuto == Contenuto::Cartella && !QDir().mkdir(NomeFile))
        qFatal("cartella non creata");
    // soglia decides where the save runs: the maximum qsizetype keeps it on the window's thread,
    // and 0 sends it to the worker.
    f.finestra->ImpostaAggiornaDifferito(soglia);
    f.finti.Svuota();
    Digita(f, QStringLiteral("15/03/2025"), Buoni);
    f.Premi(QStringLiteral("ButtonAggiorna"));
    // Polls for the worker's end; it never runs when the save stays on the window's thread.
    if (!QTest::qWaitFor([&] { return !f.finestra->AggiornaInCorso(); }))
        qFatal("il salvataggio non finisce");
    // The file is read after the save has ended, so both runs are compared on their final bytes.
    return {f.finti.messaggi, f.finti.errori, f.cartella.leggi(NomeFile)};
}

void TestAggiorna::inSecondoPianoComeSulPosto_data()
{
    QTest::addColumn<Contenuto>("contenuto");
    QTest::addColumn<QByteArray>("storico");

    QTest::newRow("ANSI con LF") << Contenuto::File
                                 << QByteArray("Data\n01/03/2025;1;2;3;4;5;6;7;8;9\ncaff\xE8;\x80\n\n");
    QTest::newRow("UTF-8 con BOM") << Contenuto::File
                                   << QByteArray("\xEF\xBB\xBF" + RigaIntestazione + "01/03/2025;1;2;3;4;5;6;7;8;9 \xC3\xA8\r\n");
    // The explicit size 7 keeps the embedded zero bytes; the const char* constructor alone would
    // stop at the first of them.
    QTest::newRow("UTF-16 di lunghezza dispari") << Contenuto::File << QByteArray("\xFF\xFE" "D\x00" "a\x00" "\r", 7);
    QTest::newRow("nessun file") << Contenuto::Nessuno << QByteArray();
    QTest::newRow("cartella al posto del file") << Contenuto::Cartella << QByteArray();
}

// Above the threshold a worker writes the file: the boxes and the bytes
// are those of the save on the window's thread.
void TestAggiorna::inSecondoPianoComeSulPosto()
{
    QFETCH(Contenuto, contenuto);
    QFETCH(QByteArray, storico);

    // The same folder contents are saved twice, each time in a fresh window: once on the window's
    // thread and once on the worker.
    const Salvataggio sulPosto = Salva(contenuto, storico, std::numeric_limits<qsizetype>::max());
    const Salvataggio differito = Salva(contenuto, storico, 0);
    QCOMPARE(differito.messaggi, sulPosto.messaggi);
    QCOMPARE(differito.errori, sulPosto.errori);
    QCOMPARE(differito.file, sulPosto.file);
    // Exactly one box is shown, whether the save succeeds or fails.
    QCOMPARE(sulPosto.messaggi.size(), 1);
}

// Called off before the new file takes the old one's place, the save leaves
// the file as it was; meanwhile the window answers, and takes no second save
// and no reload.
void TestAggiorna::annullaLasciaIlFile()
{
    FinestraProva f;
    QSemaphore arrivato, via;
    // AvviaFermo returns only once the worker is held before the commit.
    QVERIFY(AvviaFermo(f, arrivato, via));

    // The handler has returned while the worker waits before the commit.
    QVERIFY(f.finestra->AggiornaInCorso());
    auto *progresso = f.Controllo<QProgressDialog>(QStringLiteral("ProgressoAggiorna"));
    QVERIFY(progresso->isVisible());
    // Non-modal, so the window keeps answering while the save runs.
    QCOMPARE(progresso->windowModality(), Qt::NonModal);
    QVERIFY(!f.Pulsante(QStringLiteral("ButtonAggiorna"))->isEnabled());
    QVERIFY(!f.Controllo<QAction>(QStringLiteral("AzioneRicarica"))->isEnabled());
    QVERIFY(!f.Controllo<QAction>(QStringLiteral("AzioneImporta"))->isEnabled());
    // Both are called directly, bypassing the disabled controls. The question count staying at
    // two, the warning and confirmation of the held save, shows that neither started anything.
    f.finestra->ButtonAggiornaClick();
    f.finestra->RicaricaStorico();
    QCOMPARE(f.finti.domande.size(), 2);
    // grab renders the window, so the window must paint while the worker is held.
    QVERIFY(!f.finestra->grab().isNull());

    auto *annulla = progresso->findChild<QPushButton *>();
    QVERIFY(annulla);
    QCOMPARE(annulla->text(), QStringLiteral("Annulla"));
    // Cancel is pressed while the worker is still held. Releasing via then lets it continue, see
    // the cancel and stop short of replacing the file.
    annulla->click();
    via.release();
    QTRY_VERIFY(!f.finestra->AggiornaInCorso());
    QCOMPARE(f.finti.messaggi, QStringList{QStringLiteral("Operazione annullata.")});
    QCOMPARE(f.finti.errori, QStringList());
    QCOMPARE(f.cartella.leggi(NomeFile), Storico);
    // Hidden files are included, so no temporary file of the cancelled save may be left beside the
    // history.
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden), QStringList{NomeFile});
    QVERIFY(f.Pulsante(QStringLiteral("ButtonAggiorna"))->isEnabled());
    QVERIFY(f.Controllo<QAction>(QStringLiteral("AzioneRicarica"))->isEnabled());
    QVERIFY(f.finestra->findChildren<QProgressDialog *>().isEmpty()
            || !f.finestra->findChild<QProgressDialog *>()->isVisible());

    // The next save goes through as usual.
    f.finti.Svuota();
    // The hook set by AvviaFermo is still installed and the edits still hold Buoni, so this save
    // stops at the same point and needs via again.
    f.Premi(QStringLiteral("ButtonAggiorna"));
    QVERIFY(arrivato.tryAcquire(1, 30000));
    via.release();
    QTRY_VERIFY(!f.finestra->AggiornaInCorso());
    QCOMPARE(f.finti.messaggi, QStringList{QStringLiteral("Estrazione salvata con successo!")});
    QCOMPARE(f.cartella.leggi(NomeFile), Storico + "15/03/2025;4;17;23;45;67;88;12;5;150\r\n");
}

// Closing the window waits for the worker: the file is left whole, old or
// new, with nothing of the save beside it, and no box comes after.
void TestAggiorna::chiusuraDuranteIlSalvataggio()
{
    FinestraProva f;
    QSemaphore arrivato, via;
    QVERIFY(AvviaFermo(f, arrivato, via));
    // via is released before the window is destroyed, so the worker can finish while the
    // destructor waits for it.
    via.release();
    f.finestra.reset();
    // Delivers any event queued by the worker; none of them may show a box.
    QCoreApplication::processEvents();

    const QByteArray file = f.cartella.leggi(NomeFile);
    // Either whole content is accepted, since the worker may or may not have committed before the
    // window closed.
    QVERIFY2(file == Storico || file == Storico + "15/03/2025;4;17;23;45;67;88;12;5;150\r\n", file.constData());
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden), QStringList{NomeFile});
    QCOMPARE(f.finti.messaggi, QStringList());
    QCOMPARE(f.finti.errori, QStringList());
}

GRANSORTE_TEST_FINESTRA(TestAggiorna)

#include "tst_aggiorna.moc"
