// SPDX-License-Identifier: GPL-3.0-or-later
// The AI tab of the window: a question on its own thread, its box and the
// memo, "Annulla", the window closed meanwhile, and "Impostazioni >
// Servizio AI…", against the local TLS server and a keyring of the test's.
#include "app/principale/principale.h"
#include "common/finestraprova.h"

#include "ai/clientechat.h"
#include "ai/portachiavi.h"
#include "app/principale/dialogoservizioai.h"
#include "certificatiprova.h"
#include "serverprova.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <memory>

namespace {

const QByteArray Chiave = "sk-finestra-42";

// A keyring that answers, a turn of the event loop later, what the test says.
class PortachiaviFinto final : public Portachiavi
{
public:
    Lettura lettura{Stato::Assente, {}, {}};
    QString erroreScrittura;
    QStringList scritte;
    int letture = 0;
    int cancellazioni = 0;

    void Leggi() override
    {
        ++letture;
        QTimer::singleShot(0, this, [this] { emit Letta(lettura); });
    }
    void Scrivi(const QString &chiave) override
    {
        scritte.append(chiave);
        QTimer::singleShot(0, this, [this] { emit Scritta(erroreScrittura); });
    }
    void Cancella() override
    {
        ++cancellazioni;
        QTimer::singleShot(0, this, [this] { emit Cancellata(QString()); });
    }
};

// The settings file of the test program (see IsolaImpostazioni).
QString FileConf()
{
    return ConfigurazioneProva().filePath(QStringLiteral("Gransorte/Gransorte.conf"));
}

QSettings Conf()
{
    return QSettings(FileConf(), QSettings::IniFormat);
}

// Sets an environment variable for one test, and puts it back.
class Variabile
{
public:
    Variabile(const char *nome, const QByteArray &valore) : m_nome(nome), m_cera(qEnvironmentVariableIsSet(nome))
    {
        m_prima = qgetenv(nome);
        if (valore.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, valore);
    }
    ~Variabile()
    {
        if (m_cera)
            qputenv(m_nome, m_prima);
        else
            qunsetenv(m_nome);
    }

private:
    const char *m_nome;
    bool m_cera;
    QByteArray m_prima;
};

} // namespace

class TestFinestraAI : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void controlliAlloroPosto();
    void rispostaNelMemo();
    void rispostaLunga();
    void erroreMostratoPrimaDelMemo();
    void senzaChiaveInviaDisabilitato();
    void finestraReattivaEAnnulla();
    void secondaPressioneRifiutata();
    void finestraChiusaDuranteLaRichiesta();
    void chiaveDa_data();
    void chiaveDa();
    void servizioSalvatoNelPortachiavi();
    void servizioSenzaPortachiavi();
    void servizioRifiutato_data();
    void servizioRifiutato();
    void chiaveRimossa();

private:
    // The window with no data files, its start-up boxes cleared, and the
    // keyring given (none: one that has no key).
    [[nodiscard]] static bool Avvia(FinestraProva &f, PortachiaviFinto **portachiavi = nullptr)
    {
        if (!f.Avvia())
            return false;
        f.finti.Svuota();
        auto *finto = new PortachiaviFinto;
        f.finestra->ImpostaPortachiavi(finto);
        if (portachiavi)
            *portachiavi = finto;
        return true;
    }
    static void MostraSchedaAI(FinestraProva &f)
    {
        f.Controllo<QTabWidget>(QStringLiteral("PageControl1"))
            ->setCurrentWidget(f.Controllo<QWidget>(QStringLiteral("TabSheet5")));
    }
    static QString RigaServizio(const FinestraProva &f)
    {
        return f.Controllo<QLabel>(QStringLiteral("LabelServizio"))->text();
    }
    // One question sent from the tab: the request as the server got it,
    // once its answer is in; empty when none arrived.
    RichiestaRicevuta Chiedi(FinestraProva &f)
    {
        m_server->richieste.clear();
        m_server->risposta = ServerProva::Http(200, "OK", R"({"choices":[{"message":{"content":"ok"}}]})");
        MostraSchedaAI(f);
        f.Premi(QStringLiteral("ButtonInvia"));
        if (!QTest::qWaitFor([&] { return !m_server->richieste.isEmpty() && !f.finestra->RichiestaAIInCorso(); }, 30000))
            return {};
        return m_server->richieste.first();
    }

    CertificatiProva m_certificati;
    std::unique_ptr<ServerProva> m_server;
    QByteArray m_indirizzo;
};

void TestFinestraAI::initTestCase()
{
    // Keep the user's own key out of the test; the settings file is kept out by the fixture.
    qunsetenv("OPENAI_API_KEY");
    qunsetenv("GRANSORTE_API_MODEL");
    const QString errore = m_certificati.Genera();
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    m_server = std::make_unique<ServerProva>(m_certificati.Configurazione(CertificatiProva::Server::Valido));
    m_indirizzo = "https://localhost:" + QByteArray::number(m_server->porta());
    qputenv("GRANSORTE_API_BASE_URL", m_indirizzo);
    qputenv("GRANSORTE_CA_CERTIFICATES", m_certificati.FileCA().toUtf8());
    qputenv("GRANSORTE_TIMEOUT_MS", "10000");
}

void TestFinestraAI::init()
{
    qputenv("GRANSORTE_API_KEY", Chiave);
    m_server->richieste.clear();
    m_server->handshakeIniziati = 0;
    m_server->chiuseDalClient = 0;
    m_server->allaRichiesta = nullptr;
    m_server->muto = false;
    m_server->attesaMs = 0;
    QFile::remove(FileConf());
}

void TestFinestraAI::cleanup()
{
    QFile::remove(FileConf());
    QCOMPARE(ClienteChat::ThreadAttivi(), 0);
}

void TestFinestraAI::controlliAlloroPosto()
{
    // The new line and "Annulla" sit in free room: the tab's controls keep
    // their places and none overlaps another.
    FinestraProva f;
    QVERIFY(Avvia(f));
    const QList<QPair<QString, QRect>> controlli = {
        {"Label7", QRect(156, 34, 430, 15)},      {"MemoRisposta", QRect(248, 102, 377, 329)},
        {"EditInput", QRect(100, 110, 121, 23)},  {"ButtonInvia", QRect(23, 147, 198, 47)},
        {"LabelServizio", QRect(23, 60, 602, 36)}, {"ButtonAnnulla", QRect(23, 202, 198, 30)},
    };
    for (const auto &[nome, posizione] : controlli) {
        if (nome != QLatin1String("Label7")) // grows to its text where the font is wider
            QCOMPARE(f.Controllo<QWidget>(nome)->geometry(), posizione);
        for (const auto &[altro, altraPosizione] : controlli)
            if (altro != nome)
                QVERIFY2(!f.Controllo<QWidget>(nome)->geometry().intersects(f.Controllo<QWidget>(altro)->geometry()),
                         qPrintable(nome + " / " + altro));
    }
    QCOMPARE(f.Pulsante(QStringLiteral("ButtonAnnulla"))->text(), QStringLiteral("Annulla"));
    QVERIFY(!f.Pulsante(QStringLiteral("ButtonAnnulla"))->isEnabled());
    QCOMPARE(RigaServizio(f), QStringLiteral("Con \"invia DOMANDA AI\" la domanda lascia questo computer e va al "
                                             "servizio localhost:%1 (modello gpt-3.5-turbo).")
                                  .arg(m_server->porta()));
    auto *menu = f.finestra->findChild<QAction *>(QStringLiteral("AzioneServizioAI"));
    QVERIFY(menu);
    QCOMPARE(menu->text(), QStringLiteral("Servizio &AI…"));
}

void TestFinestraAI::rispostaNelMemo()
{
    FinestraProva f;
    QVERIFY(Avvia(f));
    QLineEdit *input = f.Edit(QStringLiteral("EditInput"));
    QPlainTextEdit *memo = f.Memo(QStringLiteral("MemoRisposta"));
    QPushButton *invia = f.Pulsante(QStringLiteral("ButtonInvia"));
    QPushButton *annulla = f.Pulsante(QStringLiteral("ButtonAnnulla"));
    m_server->risposta = ServerProva::Http(
        200, "OK", R"({"choices":[{"message":{"content":"Prima riga\r\nSeconda riga: \u00e8 cos\u00ec\nTerza"}}]})");
    m_server->attesaMs = 200;
    input->setText(QStringLiteral("Quali numeri?"));
    QTest::mouseClick(invia, Qt::LeftButton);

    // While it runs: one question at a time, and a way to call it off.
    QVERIFY(!invia->isEnabled());
    QVERIFY(annulla->isEnabled());
    QCOMPARE(RigaServizio(f),
             QStringLiteral("Domanda inviata a localhost:%1: in attesa della risposta…").arg(m_server->porta()));
    QTRY_COMPARE(memo->toPlainText(), QString::fromUtf16(u"Prima riga\nSeconda riga: è così\nTerza"));
    QCOMPARE(memo->blockCount(), 3);
    QCOMPARE(f.finti.messaggi, QStringList());
    QCOMPARE(f.finti.errori, QStringList());
    QVERIFY(invia->isEnabled());
    QVERIFY(!annulla->isEnabled());
    QVERIFY(RigaServizio(f).startsWith(QStringLiteral("Con \"invia DOMANDA AI\"")));
    // With a key set there is nothing to explain.
    QCOMPARE(memo->placeholderText(), QString());

    QCOMPARE(m_server->richieste.size(), 1);
    const RichiestaRicevuta &r = m_server->richieste.first();
    QCOMPARE(r.valori("Authorization"), QList<QByteArray>{"Bearer " + Chiave});
    QCOMPARE(r.corpo, R"({"model":"gpt-3.5-turbo","messages":[{"role":"user","content":"Quali numeri?"}]})");
}

void TestFinestraAI::rispostaLunga()
{
    // Four million characters on one line, within the size limit: a memo
    // that laid the line out whole froze the window for minutes.
    FinestraProva f;
    QVERIFY(Avvia(f));
    QPlainTextEdit *memo = f.Memo(QStringLiteral("MemoRisposta"));
    const QByteArray lunga(4'000'000, 'x');
    m_server->risposta = ServerProva::Http(200, "OK", R"({"choices":[{"message":{"content":")" + lunga + R"("}}]})");
    QTest::mouseClick(f.Pulsante(QStringLiteral("ButtonInvia")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!f.finestra->RichiestaAIInCorso(), 30000);
    QCOMPARE(f.finti.messaggi, QStringList());

    // All of it is there, in lines the memo lays out one screen at a time.
    QCOMPARE(memo->blockCount(), 2000);
    QString testo = memo->toPlainText();
    QCOMPARE(testo.count(u'\n'), 1999);
    testo.remove(u'\n');
    QCOMPARE(testo, QString::fromLatin1(lunga));
    memo->grab();
    int disposti = 0;
    for (QTextBlock blocco = memo->document()->begin(); blocco.isValid(); blocco = blocco.next())
        disposti += blocco.layout()->lineCount() > 0 ? 1 : 0;
    QVERIFY2(disposti < 20, qPrintable(QString::number(disposti)));
}

void TestFinestraAI::erroreMostratoPrimaDelMemo()
{
    FinestraProva f;
    QVERIFY(Avvia(f));
    QLineEdit *input = f.Edit(QStringLiteral("EditInput"));
    QPlainTextEdit *memo = f.Memo(QStringLiteral("MemoRisposta"));
    QPushButton *invia = f.Pulsante(QStringLiteral("ButtonInvia"));
    m_server->risposta = ServerProva::Http(
        401, "Unauthorized", R"({"error":{"message":"Incorrect API key provided: )" + Chiave + R"(. Check it."}})");
    memo->setPlainText(QStringLiteral("risposta precedente"));
    QString memoAlMessaggio;
    f.finti.allaDomanda = [&] { memoAlMessaggio = memo->toPlainText(); };
    input->setText(QStringLiteral("Domanda"));
    QTest::mouseClick(invia, Qt::LeftButton);
    QTRY_COMPARE(f.finti.messaggi.size(), 1);

    // The service's own words, without the key.
    QCOMPARE(f.finti.messaggi.first(), QStringLiteral("Errore durante la richiesta: HTTP/1.1 401 Unauthorized\n"
                                                      "Incorrect API key provided: [chiave]. Check it."));
    QCOMPARE(f.finti.errori, QStringList());
    QCOMPARE(memoAlMessaggio, QStringLiteral("risposta precedente"));
    QCOMPARE(memo->toPlainText(), QString());
}

void TestFinestraAI::senzaChiaveInviaDisabilitato()
{
    qputenv("GRANSORTE_API_KEY", "");
    FinestraProva f;
    QVERIFY(Avvia(f));
    MostraSchedaAI(f);
    QPlainTextEdit *memo = f.Memo(QStringLiteral("MemoRisposta"));
    QPushButton *invia = f.Pulsante(QStringLiteral("ButtonInvia"));
    // The keyring has nothing either.
    QTRY_VERIFY(!RigaServizio(f).startsWith(QStringLiteral("Lettura")));
    const QString perche =
        QStringLiteral("Manca la chiave API del servizio localhost:%1: impostarla da Impostazioni > Servizio AI…")
            .arg(m_server->porta());
    QVERIFY(!invia->isEnabled());
    QCOMPARE(invia->toolTip(), perche);
    QCOMPARE(RigaServizio(f), perche);
    // The empty memo says how to set it, the settings path on a line of its own.
    QVERIFY(memo->placeholderText().contains(QLatin1String("GRANSORTE_API_KEY")));
    QVERIFY(memo->placeholderText().contains(QLatin1String("\n~/.config/Gransorte/Gransorte.conf")));

    memo->setPlainText(QStringLiteral("risposta precedente"));
    QTest::mouseClick(invia, Qt::LeftButton);
    // Called anyway, the request says why before anything goes out.
    f.finestra->ButtonInviaClick();
    QTRY_COMPARE(f.finti.messaggi.size(), 1);
    QVERIFY(f.finti.messaggi.first().contains(QLatin1String("chiave API mancante")));
    QCOMPARE(memo->toPlainText(), QString());
    QCOMPARE(m_server->handshakeIniziati, 0);
}

void TestFinestraAI::finestraReattivaEAnnulla()
{
    // A reply that takes 3 s: the click returns at once, the window goes on
    // taking input, and "Annulla" ends the request without a box.
    FinestraProva f;
    QVERIFY(Avvia(f));
    QVERIFY(f.Mostra(f.Controllo<QWidget>(QStringLiteral("TabSheet5"))));
    QPlainTextEdit *memo = f.Memo(QStringLiteral("MemoRisposta"));
    QLineEdit *input = f.Edit(QStringLiteral("EditInput"));
    QPushButton *invia = f.Pulsante(QStringLiteral("ButtonInvia"));
    QPushButton *annulla = f.Pulsante(QStringLiteral("ButtonAnnulla"));
    m_server->risposta = ServerProva::Http(200, "OK", R"({"choices":[{"message":{"content":"troppo tardi"}}]})");
    m_server->attesaMs = 3000;
    memo->setPlainText(QStringLiteral("risposta precedente"));
    input->setText(QStringLiteral("Domanda"));

    QTest::mouseClick(invia, Qt::LeftButton);
    // The click came back with the request still out: it waited for nothing.
    QVERIFY(f.finestra->RichiestaAIInCorso());
    QTRY_COMPARE(m_server->richieste.size(), 1);
    // Typing goes on meanwhile.
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral(" ancora"));
    QCOMPARE(input->text(), QStringLiteral("Domanda ancora"));
    QVERIFY(f.finestra->RichiestaAIInCorso());

    QTest::mouseClick(annulla, Qt::LeftButton);
    QTRY_VERIFY(!f.finestra->RichiestaAIInCorso());
    QVERIFY(invia->isEnabled());
    QVERIFY(!annulla->isEnabled());
    // Ended before the reply: the late answer never reaches the memo.
    QCOMPARE(f.finti.messaggi, QStringList());
    QCOMPARE(memo->toPlainText(), QStringLiteral("risposta precedente"));
    QTRY_COMPARE(m_server->chiuseDalClient, 1);
    QTest::qWait(3200);
    QCOMPARE(memo->toPlainText(), QStringLiteral("risposta precedente"));
}

void TestFinestraAI::secondaPressioneRifiutata()
{
    FinestraProva f;
    QVERIFY(Avvia(f));
    m_server->risposta = ServerProva::Http(200, "OK", R"({"choices":[{"message":{"content":"una"}}]})");
    m_server->attesaMs = 500;
    f.Edit(QStringLiteral("EditInput"))->setText(QStringLiteral("Prima"));
    f.Premi(QStringLiteral("ButtonInvia"));
    f.Edit(QStringLiteral("EditInput"))->setText(QStringLiteral("Seconda"));
    // The button is off; a press that gets through anyway sends nothing.
    f.Premi(QStringLiteral("ButtonInvia"));
    f.finestra->ButtonInviaClick();
    QVERIFY(!f.finestra->InviaRichiestaChatGPT(QStringLiteral("Terza")));
    QTRY_VERIFY(!f.finestra->RichiestaAIInCorso());
    QTest::qWait(100);
    QCOMPARE(m_server->richieste.size(), 1);
    QVERIFY(m_server->richieste.first().corpo.contains("Prima"));
    QCOMPARE(f.Memo(QStringLiteral("MemoRisposta"))->toPlainText(), QStringLiteral("una"));
}

void TestFinestraAI::finestraChiusaDuranteLaRichiesta()
{
    // Closed while the question is out: the request ends, its thread is
    // gone before the window, no box and no answer come afterwards.
    FinestraProva f;
    QVERIFY(Avvia(f));
    m_server->muto = true;
    f.Premi(QStringLiteral("ButtonInvia"));
    QTRY_COMPARE(m_server->richieste.size(), 1);
    QCOMPARE(ClienteChat::ThreadAttivi(), 1);
    QElapsedTimer tempo;
    tempo.start();
    f.finestra->close();
    f.finestra.reset();
    // Not held until the idle limit (GRANSORTE_TIMEOUT_MS, 10 s) ends the request.
    QVERIFY2(tempo.elapsed() < 5000, qPrintable(QString::number(tempo.elapsed())));
    QCOMPARE(ClienteChat::ThreadAttivi(), 0);
    QTRY_COMPARE(m_server->chiuseDalClient, 1);
    QTest::qWait(50);
    QCOMPARE(f.finti.messaggi, QStringList());
}

void TestFinestraAI::chiaveDa_data()
{
    QTest::addColumn<QByteArray>("ambiente");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("portachiavi"); // Portachiavi::Stato
    QTest::addColumn<QByteArray>("usata");
    QTest::addColumn<QString>("dove");

    const int trovata = int(Portachiavi::Stato::Trovata);
    const int assente = int(Portachiavi::Stato::Assente);
    const int nessuno = int(Portachiavi::Stato::NonDisponibile);
    QTest::newRow("ambiente") << QByteArray("sk-ambiente") << QByteArray("sk-file") << trovata
                              << QByteArray("sk-ambiente")
                              << "La chiave in uso viene dalla variabile d'ambiente GRANSORTE_API_KEY, che prevale su "
                                 "quella salvata qui finché resta impostata.";
    QTest::newRow("portachiavi prima del file") << QByteArray() << QByteArray("sk-file") << trovata
                                                << QByteArray("sk-portachiavi")
                                                << "La chiave è conservata nel portachiavi del desktop.";
    QTest::newRow("file, portachiavi vuoto") << QByteArray() << QByteArray("sk-file") << assente << QByteArray("sk-file")
                                             << "La chiave è scritta in chiaro nel file\n%1.\nSalvandone una qui va nel "
                                                "portachiavi del desktop e viene tolta dal file.";
    QTest::newRow("file, nessun portachiavi")
        << QByteArray() << QByteArray("sk-file") << nessuno << QByteArray("sk-file")
        << "La chiave è scritta in chiaro nel file\n%1.\nNessun portachiavi del desktop disponibile (bus assente): una "
           "chiave inserita qui vale solo fino alla chiusura del programma. Per conservarla, impostarla nella variabile "
           "d'ambiente GRANSORTE_API_KEY o alla voce APIKey del file\n%1.";
    QTest::newRow("nessuna") << QByteArray() << QByteArray() << assente << QByteArray()
                             << "Nessuna chiave impostata: quella inserita qui sarà conservata nel portachiavi del "
                                "desktop.";
}

void TestFinestraAI::chiaveDa()
{
    // The environment wins over the keyring, the keyring over the file; the
    // dialog says where the key in use is kept.
    QFETCH(QByteArray, ambiente);
    QFETCH(QByteArray, file);
    QFETCH(int, portachiavi);
    QFETCH(QByteArray, usata);
    QFETCH(QString, dove);
    qputenv("GRANSORTE_API_KEY", ambiente);
    if (!file.isEmpty())
        Conf().setValue(QStringLiteral("APIKey"), QString::fromLatin1(file));
    FinestraProva f;
    PortachiaviFinto *finto = nullptr;
    QVERIFY(Avvia(f, &finto));
    finto->lettura = {Portachiavi::Stato(portachiavi), QStringLiteral("sk-portachiavi"), QStringLiteral("bus assente")};
    if (finto->lettura.stato != Portachiavi::Stato::Trovata)
        finto->lettura.chiave.clear();
    QCOMPARE(finto->letture, 0); // nothing asks the keyring before the tab or the dialog shows
    MostraSchedaAI(f);
    // With the environment's key the tab has no need of it; the dialog has.
    QCOMPARE(finto->letture, ambiente.isEmpty() ? 1 : 0);
    DialogoServizioAI *dialogo = f.finestra->ApriServizioAI();
    QTRY_VERIFY(dialogo->findChild<QPushButton *>(QStringLiteral("ButtonSalva"))->isEnabled());
    QCOMPARE(finto->letture, 1);
    QCOMPARE(dialogo->findChild<QLabel *>(QStringLiteral("LabelDoveChiave"))->text(),
             dove.contains(QLatin1String("%1")) ? dove.arg(FileConf()) : dove);
    // The key in use is never put in the field.
    QCOMPARE(dialogo->findChild<QLineEdit *>(QStringLiteral("EditChiave"))->text(), QString());

    QCOMPARE(f.Pulsante(QStringLiteral("ButtonInvia"))->isEnabled(), !usata.isEmpty());
    if (!usata.isEmpty())
        QCOMPARE(Chiedi(f).valori("Authorization"), QList<QByteArray>{"Bearer " + usata});
}

void TestFinestraAI::servizioSalvatoNelPortachiavi()
{
    // A key typed in the dialog goes to the keyring, the copy in the file
    // goes, and the address and the model go to the settings file; the next
    // question uses all three, without a restart.
    qputenv("GRANSORTE_API_KEY", "");
    const Variabile indirizzo("GRANSORTE_API_BASE_URL", QByteArray());
    Conf().setValue(QStringLiteral("APIKey"), QStringLiteral("sk-vecchia"));
    FinestraProva f;
    PortachiaviFinto *finto = nullptr;
    QVERIFY(Avvia(f, &finto));
    auto *azione = f.finestra->findChild<QAction *>(QStringLiteral("AzioneServizioAI"));
    azione->trigger();
    auto *dialogo = f.finestra->findChild<DialogoServizioAI *>(QStringLiteral("DialogoServizioAI"));
    QVERIFY(dialogo);
    QVERIFY(dialogo->isVisible());
    QPushButton *salva = dialogo->findChild<QPushButton *>(QStringLiteral("ButtonSalva"));
    QTRY_VERIFY(salva->isEnabled());
    QCOMPARE(dialogo->findChild<QLineEdit *>(QStringLiteral("EditIndirizzo"))->text(), QStringLiteral("https://api.openai.com"));
    QCOMPARE(dialogo->findChild<QLineEdit *>(QStringLiteral("EditModello"))->text(), QStringLiteral("gpt-3.5-turbo"));
    QCOMPARE(dialogo->findChild<QLineEdit *>(QStringLiteral("EditChiave"))->echoMode(), QLineEdit::Password);

    dialogo->findChild<QLineEdit *>(QStringLiteral("EditChiave"))->setText(QStringLiteral(" sk-nuova\n"));
    dialogo->findChild<QLineEdit *>(QStringLiteral("EditIndirizzo"))->setText(QString::fromLatin1(m_indirizzo) + "/");
    dialogo->findChild<QLineEdit *>(QStringLiteral("EditModello"))->setText(QStringLiteral("gpt-4o-mini"));
    salva->click();
    QTRY_VERIFY(!dialogo || !dialogo->isVisible());
    QCOMPARE(f.finti.messaggi, QStringList());
    QCOMPARE(finto->scritte, QStringList{QStringLiteral("sk-nuova")});
    const QSettings conf = Conf();
    QVERIFY(!conf.contains(QStringLiteral("APIKey")));
    QCOMPARE(conf.value(QStringLiteral("APIBaseURL")).toString(), QString::fromLatin1(m_indirizzo) + "/");
    QCOMPARE(conf.value(QStringLiteral("Modello")).toString(), QStringLiteral("gpt-4o-mini"));
    // The key is never written to the file, whatever else is.
    QVERIFY(!Leggi(FileConf()).contains("sk-nuova"));

    MostraSchedaAI(f);
    QCOMPARE(RigaServizio(f), QStringLiteral("Con \"invia DOMANDA AI\" la domanda lascia questo computer e va al "
                                             "servizio localhost:%1 (modello gpt-4o-mini).")
                                  .arg(m_server->porta()));
    const RichiestaRicevuta richiesta = Chiedi(f);
    QCOMPARE(richiesta.valori("Authorization"), QList<QByteArray>{"Bearer sk-nuova"});
    QVERIFY(richiesta.corpo.startsWith(R"({"model":"gpt-4o-mini",)"));
}

void TestFinestraAI::servizioSenzaPortachiavi()
{
    // No keyring: the key typed serves this session only and is written nowhere.
    qputenv("GRANSORTE_API_KEY", "");
    FinestraProva f;
    PortachiaviFinto *finto = nullptr;
    QVERIFY(Avvia(f, &finto));
    finto->lettura = {Portachiavi::Stato::NonDisponibile, QString(), QStringLiteral("nessun bus")};
    DialogoServizioAI *dialogo = f.finestra->ApriServizioAI();
    QPushButton *salva = dialogo->findChild<QPushButton *>(QStringLiteral("ButtonSalva"));
    QTRY_VERIFY(salva->isEnabled());
    QVERIFY(dialogo->findChild<QLabel *>(QStringLiteral("LabelDoveChiave"))
                ->text()
                .contains(QStringLiteral("vale solo fino alla chiusura del programma")));
    // The address comes from the environment here: shown, not editable.
    QVERIFY(!dialogo->findChild<QLineEdit *>(QStringLiteral("EditIndirizzo"))->isEnabled());
    dialogo->findChild<QLineEdit *>(QStringLiteral("EditChiave"))->setText(QStringLiteral("sk-sessione"));
    salva->click();
    QTRY_VERIFY(!dialogo || !dialogo->isVisible());
    QCOMPARE(finto->scritte, QStringList());
    QVERIFY(!Leggi(FileConf()).contains("sk-sessione"));
    QVERIFY(f.Pulsante(QStringLiteral("ButtonInvia"))->isEnabled());

    // The dialog opened again says where that key is.
    dialogo = f.finestra->ApriServizioAI();
    QCOMPARE(dialogo->findChild<QLabel *>(QStringLiteral("LabelDoveChiave"))->text(),
             QStringLiteral("La chiave vale solo fino alla chiusura del programma: non è conservata da nessuna parte."));
    dialogo->reject();
}

void TestFinestraAI::servizioRifiutato_data()
{
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<QString>("modello");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("erroreScrittura");
    QTest::addColumn<QString>("messaggio");

    QTest::newRow("http in chiaro") << "http://ai.example" << "gpt-3.5-turbo" << "sk-x" << QString()
                                    << "L'indirizzo del servizio \"http://ai.example\" non è un indirizzo https valido.";
    QTest::newRow("modello vuoto") << "https://ai.example" << "  " << "sk-x" << QString()
                                   << "Il nome del modello è vuoto.";
    QTest::newRow("chiave con a capo in mezzo") << "https://ai.example" << "m" << "sk-x\nAltro: 1" << QString()
                                                << "La chiave API contiene caratteri di controllo: ricontrollarla.";
    QTest::newRow("portachiavi rifiuta") << "https://ai.example" << "m" << "sk-x" << "Prompt dismissed"
                                         << "La chiave non si è potuta salvare nel portachiavi del desktop: Prompt "
                                            "dismissed";
}

void TestFinestraAI::servizioRifiutato()
{
    // A refused save says why, keeps the dialog open and changes no key.
    QFETCH(QString, indirizzo);
    QFETCH(QString, modello);
    QFETCH(QString, chiave);
    QFETCH(QString, erroreScrittura);
    QFETCH(QString, messaggio);
    const Variabile base("GRANSORTE_API_BASE_URL", QByteArray());
    Conf().setValue(QStringLiteral("APIBaseURL"), QString::fromLatin1(m_indirizzo));
    FinestraProva f;
    PortachiaviFinto *finto = nullptr;
    QVERIFY(Avvia(f, &finto));
    finto->erroreScrittura = erroreScrittura;
    DialogoServizioAI *dialogo = f.finestra->ApriServizioAI();
    QPushButton *salva = dialogo->findChild<QPushButton *>(QStringLiteral("ButtonSalva"));
    QTRY_VERIFY(salva->isEnabled());
    dialogo->findChild<QLineEdit *>(QStringLiteral("EditIndirizzo"))->setText(indirizzo);
    dialogo->findChild<QLineEdit *>(QStringLiteral("EditModello"))->setText(modello);
    dialogo->findChild<QLineEdit *>(QStringLiteral("EditChiave"))->setText(chiave);
    salva->click();
    QTRY_COMPARE(f.finti.messaggi, QStringList{messaggio});
    QVERIFY(dialogo->isVisible());
    QTRY_VERIFY(salva->isEnabled());
    dialogo->reject();
    QCOMPARE(Conf().value(QStringLiteral("APIBaseURL")).toString(), QString::fromLatin1(m_indirizzo));
    QVERIFY(!Conf().contains(QStringLiteral("Modello")));

    QCOMPARE(Chiedi(f).valori("Authorization"), QList<QByteArray>{"Bearer " + Chiave});
}

void TestFinestraAI::chiaveRimossa()
{
    // "Rimuovi" asks, then takes the key out of the keyring and the file.
    qputenv("GRANSORTE_API_KEY", "");
    Conf().setValue(QStringLiteral("APIKey"), QStringLiteral("sk-file"));
    FinestraProva f;
    PortachiaviFinto *finto = nullptr;
    QVERIFY(Avvia(f, &finto));
    finto->lettura = {Portachiavi::Stato::Trovata, QStringLiteral("sk-portachiavi"), QString()};
    DialogoServizioAI *dialogo = f.finestra->ApriServizioAI();
    QPushButton *rimuovi = dialogo->findChild<QPushButton *>(QStringLiteral("ButtonRimuoviChiave"));
    QTRY_VERIFY(rimuovi->isEnabled());
    QVERIFY(f.Pulsante(QStringLiteral("ButtonInvia"))->isEnabled());

    f.finti.risposte = {false};
    rimuovi->click();
    QCOMPARE(f.finti.domandeNo.size(), 1);
    QCOMPARE(finto->cancellazioni, 0);

    rimuovi->click();
    QTRY_COMPARE(finto->cancellazioni, 1);
    QTRY_VERIFY(!f.Pulsante(QStringLiteral("ButtonInvia"))->isEnabled());
    QVERIFY(!Conf().contains(QStringLiteral("APIKey")));
    QCOMPARE(dialogo->findChild<QLabel *>(QStringLiteral("LabelDoveChiave"))->text(),
             QStringLiteral("Nessuna chiave impostata: quella inserita qui sarà conservata nel portachiavi del desktop."));
    dialogo->reject();
}

GRANSORTE_TEST_FINESTRA(TestFinestraAI)
#include "tst_finestraai.moc"
