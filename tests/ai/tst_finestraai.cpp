// SPDX-License-Identifier: GPL-3.0-or-later
// The AI tab of the window: one press, its box and the memo, against the
// local TLS server.
#include "app/principale/principale.h"
#include "common/finestraprova.h"

#include "certificatiprova.h"
#include "serverprova.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <memory>

namespace {

const QByteArray Chiave = "sk-finestra-42";

} // namespace

class TestFinestraAI : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void rispostaNelMemo();
    void rispostaLunga();
    void erroreMostratoPrimaDelMemo();
    void senzaChiaveNienteInviato();

private:
    // The window with no data files, its start-up boxes cleared.
    [[nodiscard]] static bool Avvia(FinestraProva &f)
    {
        if (!f.Avvia())
            return false;
        f.finti.Svuota();
        return true;
    }

    CertificatiProva m_certificati;
    std::unique_ptr<ServerProva> m_server;
};

void TestFinestraAI::initTestCase()
{
    // Keep the user's own key out of the test; the settings file is kept out by the fixture.
    qunsetenv("OPENAI_API_KEY");
    const QString errore = m_certificati.Genera();
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    m_server = std::make_unique<ServerProva>(m_certificati.Configurazione(CertificatiProva::Server::Valido));
    qputenv("GRANSORTE_API_BASE_URL", "https://localhost:" + QByteArray::number(m_server->porta()));
    qputenv("GRANSORTE_CA_CERTIFICATES", m_certificati.FileCA().toUtf8());
    qputenv("GRANSORTE_TIMEOUT_MS", "10000");
}

void TestFinestraAI::init()
{
    qputenv("GRANSORTE_API_KEY", Chiave);
    m_server->richieste.clear();
    m_server->handshakeIniziati = 0;
    m_server->allaRichiesta = nullptr;
}

void TestFinestraAI::rispostaNelMemo()
{
    FinestraProva f;
    QVERIFY(Avvia(f));
    QLineEdit *input = f.Edit(QStringLiteral("EditInput"));
    QPlainTextEdit *memo = f.Memo(QStringLiteral("MemoRisposta"));
    QPushButton *invia = f.Pulsante(QStringLiteral("ButtonInvia"));
    m_server->risposta = ServerProva::Http(
        200, "OK", R"({"choices":[{"message":{"content":"Prima riga\r\nSeconda riga: \u00e8 cos\u00ec\nTerza"}}]})");
    bool cursoreOccupato = false;
    m_server->allaRichiesta = [&] {
        cursoreOccupato = QApplication::overrideCursor()
                          && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    input->setText(QStringLiteral("Quali numeri?"));
    QTest::mouseClick(invia, Qt::LeftButton);

    QCOMPARE(memo->toPlainText(), QString::fromUtf16(u"Prima riga\nSeconda riga: è così\nTerza"));
    QCOMPARE(memo->blockCount(), 3);
    QCOMPARE(f.finti.messaggi, QStringList());
    QCOMPARE(f.finti.errori, QStringList());
    QVERIFY(cursoreOccupato);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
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
    m_server->risposta = ServerProva::Http(401, "Unauthorized", R"({"error":{"message":"Incorrect API key"}})");
    memo->setPlainText(QStringLiteral("risposta precedente"));
    QString memoAlMessaggio;
    const QCursor *cursoreAlMessaggio = nullptr;
    f.finti.allaDomanda = [&] {
        memoAlMessaggio = memo->toPlainText();
        cursoreAlMessaggio = QApplication::overrideCursor();
    };
    input->setText(QStringLiteral("Domanda"));
    QTest::mouseClick(invia, Qt::LeftButton);

    QCOMPARE(f.finti.messaggi, QStringList{QStringLiteral("Errore durante la richiesta: HTTP/1.1 401 Unauthorized")});
    QCOMPARE(f.finti.errori, QStringList());
    QCOMPARE(memoAlMessaggio, QStringLiteral("risposta precedente"));
    QCOMPARE(cursoreAlMessaggio, nullptr);
    QCOMPARE(memo->toPlainText(), QString());
}

void TestFinestraAI::senzaChiaveNienteInviato()
{
    qputenv("GRANSORTE_API_KEY", "");
    FinestraProva f;
    QVERIFY(Avvia(f));
    QLineEdit *input = f.Edit(QStringLiteral("EditInput"));
    QPlainTextEdit *memo = f.Memo(QStringLiteral("MemoRisposta"));
    QPushButton *invia = f.Pulsante(QStringLiteral("ButtonInvia"));
    memo->setPlainText(QStringLiteral("risposta precedente"));
    input->setText(QStringLiteral("Domanda"));
    QTest::mouseClick(invia, Qt::LeftButton);

    QCOMPARE(f.finti.messaggi.size(), 1);
    QVERIFY(f.finti.messaggi.first().contains(QLatin1String("GRANSORTE_API_KEY")));
    QVERIFY(f.finti.messaggi.first().contains(QLatin1String("APIKey")));
    // The settings path stands on a line of its own, never broken.
    QVERIFY(f.finti.messaggi.first().contains(QLatin1String("\n~/.config/Gransorte/Gransorte.conf")));
    // The empty memo said how to set the key before the first press.
    QVERIFY(memo->placeholderText().contains(QLatin1String("GRANSORTE_API_KEY")));
    QVERIFY(memo->placeholderText().contains(QLatin1String("\n~/.config/Gransorte/Gransorte.conf")));
    QCOMPARE(memo->toPlainText(), QString());
    QCOMPARE(m_server->handshakeIniziati, 0);
}

GRANSORTE_TEST_FINESTRA(TestFinestraAI)
#include "tst_finestraai.moc"
