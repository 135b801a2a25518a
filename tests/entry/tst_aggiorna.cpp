// The "AGGIORNA ESTRAZIONI" tab through the window: typed values, the two
// questions, the messages, and the history file the next start reads.
#include "app/principale.h"
#include "common/cartellatemporanea.h"
#include "common/dialoghifinti.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString NomeFile = QStringLiteral("DatiGransorte.csv");
const QString Attenzione = QStringLiteral("ATTENZIONE, SEI SICURO DI NON AVERLO GIA SALVATO");
const QStringList Buoni = {"4", "17", "23", "45", "67", "88", "12", "5", "150"};
const QByteArray Storico = "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\r\n"
                           "01/03/2025;1;2;3;4;5;6;7;8;9\r\n";

QLineEdit *Edit(T_PRINCIPALE &w, const QString &nome)
{
    auto *edit = w.findChild<QLineEdit *>(nome);
    if (!edit)
        qFatal("no edit %s", qPrintable(nome));
    return edit;
}

void Digita(T_PRINCIPALE &w, const QString &data, const QStringList &valori)
{
    Edit(w, QStringLiteral("EditData"))->setText(data);
    for (int i = 3; i <= 11; ++i)
        Edit(w, QStringLiteral("Edit%1").arg(i))->setText(valori.value(i - 3));
}

void Aggiorna(T_PRINCIPALE &w)
{
    auto *pulsante = w.findChild<QPushButton *>(QStringLiteral("ButtonAggiorna"));
    QVERIFY(pulsante);
    pulsante->click();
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
    void lunghezzaDeiCampi();
};

void TestAggiorna::salvataAllaRipartenzaLaCarica()
{
    CartellaDiLavoro cartella;
    DialoghiFinti finti;
    {
        T_PRINCIPALE w(&finti);
        finti.Svuota();
        Digita(w, QStringLiteral("15/03/2025"), Buoni);
        Aggiorna(w);

        QCOMPARE(finti.domande,
                 QStringList({Attenzione, QStringLiteral("Confermi questi dati?\r\nData: 15/03/2025\r\n"
                                                         "Numeri: 4, 17, 23, 45, 67, 88, 12, 5, 150")}));
        QCOMPARE(finti.messaggi, QStringList{QStringLiteral("Estrazione salvata con successo!")});
        QCOMPARE(finti.errori, QStringList());
        QCOMPARE(cartella.leggi(NomeFile), QByteArray("Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\r\n"
                                                      "15/03/2025;4;17;23;45;67;88;12;5;150\r\n"));
        // The window's history waits for the next start; the edits keep their text.
        QVERIFY(w.Estrazioni().isEmpty());
        QCOMPARE(Edit(w, QStringLiteral("Edit11"))->text(), QStringLiteral("150"));

        finti.Svuota();
        Digita(w, QStringLiteral("18/03/2025"), {"1", "2", "3", "4", "5", "6", "7", "8", "151"});
        Aggiorna(w);
        QCOMPARE(finti.messaggi, QStringList{QStringLiteral("Estrazione salvata con successo!")});
    }

    DialoghiFinti allaRipartenza;
    T_PRINCIPALE w(&allaRipartenza);
    QCOMPARE(allaRipartenza.errori, QStringList());
    QCOMPARE(w.Estrazioni().size(), 2);
    const TEstrazione &prima = w.Estrazioni().at(0);
    QCOMPARE(prima.Data, QDate(2025, 3, 15));
    QCOMPARE(prima.Numeri, (std::array<qint32, 6>{4, 17, 23, 45, 67, 88}));
    QCOMPARE(prima.Jolly, 12);
    QCOMPARE(prima.Superstar, 5);
    QCOMPARE(prima.Concorso, 150);
    QCOMPARE(w.Estrazioni().at(1).Concorso, 151);
}

void TestAggiorna::rifiuti_data()
{
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("valori");
    QTest::addColumn<int>("domande");
    QTest::addColumn<QStringList>("messaggi");

    QTest::newRow("no alla prima domanda") << QList<bool>{false} << "15/03/2025" << Buoni << 1
                                           << QStringList();
    QTest::newRow("no alla conferma") << QList<bool>{true, false} << "15/03/2025" << Buoni << 2
                                      << QStringList{"Operazione annullata."};
    QTest::newRow("data vuota") << QList<bool>{} << " " << Buoni << 1
                                << QStringList{"Inserire una data valida (gg/mm/aaaa)."};
    QTest::newRow("data che il caricamento scarterebbe")
        << QList<bool>{} << "31/02/2025" << Buoni << 1 << QStringList{"Inserire una data valida (gg/mm/aaaa)."};
    QStringList fuori = Buoni;
    fuori[6] = QStringLiteral("91");
    QTest::newRow("numero fuori intervallo") << QList<bool>{} << "15/03/2025" << fuori << 1
                                             << QStringList{"Inserire un numero valido tra 1 e 90."};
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

    CartellaDiLavoro cartella;
    cartella.scrivi(NomeFile, Storico);
    DialoghiFinti finti;
    T_PRINCIPALE w(&finti);
    finti.Svuota();
    finti.risposte = risposte;
    Digita(w, data, valori);
    Aggiorna(w);

    QCOMPARE(finti.domande.size(), domande);
    QCOMPARE(finti.domande.first(), Attenzione);
    QCOMPARE(finti.messaggi, messaggi);
    QCOMPARE(finti.errori, QStringList());
    QCOMPARE(cartella.leggi(NomeFile), Storico);
}

void TestAggiorna::salvataggioFallitoNonRitorna()
{
    CartellaDiLavoro cartella;
    DialoghiFinti finti;
    T_PRINCIPALE w(&finti);
    QVERIFY(QDir().mkdir(NomeFile));
    finti.Svuota();
    Digita(w, QStringLiteral("15/03/2025"), Buoni);
    Aggiorna(w);
    QCOMPARE(finti.messaggi.size(), 1);
    QVERIFY2(finti.messaggi.first().startsWith(QStringLiteral("Errore durante il salvataggio: ")),
             qPrintable(finti.messaggi.first()));
    QCOMPARE(finti.errori, QStringList());

    QVERIFY(QDir().rmdir(NomeFile));
    finti.Svuota();
    Digita(w, QStringLiteral("18/03/2025"), Buoni);
    Aggiorna(w);
    QCOMPARE(finti.messaggi, QStringList{QStringLiteral("Estrazione salvata con successo!")});
    QCOMPARE(cartella.leggi(NomeFile), QByteArray("Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\r\n"
                                                  "18/03/2025;4;17;23;45;67;88;12;5;150\r\n"));
}

void TestAggiorna::lunghezzaDeiCampi()
{
    CartellaDiLavoro cartella;
    DialoghiFinti finti;
    T_PRINCIPALE w(&finti);
    QLineEdit *numero = Edit(w, QStringLiteral("Edit3"));
    QLineEdit *concorso = Edit(w, QStringLiteral("Edit11"));
    QTest::keyClicks(numero, QStringLiteral("123"));
    QTest::keyClicks(concorso, QStringLiteral("1234"));
    QCOMPARE(numero->text(), QStringLiteral("12"));
    QCOMPARE(concorso->text(), QStringLiteral("123"));
}

QTEST_MAIN(TestAggiorna)

#include "tst_aggiorna.moc"
