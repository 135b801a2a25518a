// The AI tab of the window: one press, its box and the memo, against the
// local TLS server.
#include "app/principale.h"
#include "common/cartellatemporanea.h"
#include "common/dialoghifinti.h"

#include "certificatiprova.h"
#include "serverprova.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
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
    void erroreMostratoPrimaDelMemo();
    void senzaChiaveNienteInviato();

private:
    struct Finestra
    {
        CartellaDiLavoro cartella;
        DialoghiFinti finti;
        T_PRINCIPALE w{&finti};
        QLineEdit *input = w.findChild<QLineEdit *>(QStringLiteral("EditInput"));
        QPlainTextEdit *memo = w.findChild<QPlainTextEdit *>(QStringLiteral("MemoRisposta"));
        QPushButton *invia = w.findChild<QPushButton *>(QStringLiteral("ButtonInvia"));
    };
    std::unique_ptr<Finestra> NuovaFinestra()
    {
        auto f = std::make_unique<Finestra>();
        if (!f->input || !f->memo || !f->invia)
            return {};
        f->finti.Svuota(); // start-up's own boxes (no data files here)
        return f;
    }

    QTemporaryDir m_configurazione;
    CertificatiProva m_certificati;
    std::unique_ptr<ServerProva> m_server;
};

void TestFinestraAI::initTestCase()
{
    // Keep the user's own settings file and keys out of the test.
    QVERIFY(m_configurazione.isValid());
    qputenv("XDG_CONFIG_HOME", m_configurazione.path().toUtf8());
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
    auto f = NuovaFinestra();
    QVERIFY(f);
    m_server->risposta = ServerProva::Http(
        200, "OK", R"({"choices":[{"message":{"content":"Prima riga\r\nSeconda riga: \u00e8 cos\u00ec\nTerza"}}]})");
    bool cursoreOccupato = false;
    m_server->allaRichiesta = [&] {
        cursoreOccupato = QApplication::overrideCursor()
                          && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    f->input->setText(QStringLiteral("Quali numeri?"));
    QTest::mouseClick(f->invia, Qt::LeftButton);

    QCOMPARE(f->memo->toPlainText(), QString::fromUtf16(u"Prima riga\nSeconda riga: è così\nTerza"));
    QCOMPARE(f->memo->blockCount(), 3);
    QCOMPARE(f->finti.messaggi, QStringList());
    QCOMPARE(f->finti.errori, QStringList());
    QVERIFY(cursoreOccupato);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // With a key set there is nothing to explain.
    QCOMPARE(f->memo->placeholderText(), QString());

    QCOMPARE(m_server->richieste.size(), 1);
    const RichiestaRicevuta &r = m_server->richieste.first();
    QCOMPARE(r.valori("Authorization"), QList<QByteArray>{"Bearer " + Chiave});
    QCOMPARE(r.corpo, R"({"model":"gpt-3.5-turbo","messages":[{"role":"user","content":"Quali numeri?"}]})");
}

void TestFinestraAI::erroreMostratoPrimaDelMemo()
{
    auto f = NuovaFinestra();
    QVERIFY(f);
    m_server->risposta = ServerProva::Http(401, "Unauthorized", R"({"error":{"message":"Incorrect API key"}})");
    f->memo->setPlainText(QStringLiteral("risposta precedente"));
    QString memoAlMessaggio;
    const QCursor *cursoreAlMessaggio = nullptr;
    f->finti.allaDomanda = [&] {
        memoAlMessaggio = f->memo->toPlainText();
        cursoreAlMessaggio = QApplication::overrideCursor();
    };
    f->input->setText(QStringLiteral("Domanda"));
    QTest::mouseClick(f->invia, Qt::LeftButton);

    QCOMPARE(f->finti.messaggi, QStringList{QStringLiteral("Errore durante la richiesta: HTTP/1.1 401 Unauthorized")});
    QCOMPARE(f->finti.errori, QStringList());
    QCOMPARE(memoAlMessaggio, QStringLiteral("risposta precedente"));
    QCOMPARE(cursoreAlMessaggio, nullptr);
    QCOMPARE(f->memo->toPlainText(), QString());
}

void TestFinestraAI::senzaChiaveNienteInviato()
{
    qputenv("GRANSORTE_API_KEY", "");
    auto f = NuovaFinestra();
    QVERIFY(f);
    f->memo->setPlainText(QStringLiteral("risposta precedente"));
    f->input->setText(QStringLiteral("Domanda"));
    QTest::mouseClick(f->invia, Qt::LeftButton);

    QCOMPARE(f->finti.messaggi.size(), 1);
    QVERIFY(f->finti.messaggi.first().contains(QLatin1String("GRANSORTE_API_KEY")));
    QVERIFY(f->finti.messaggi.first().contains(QLatin1String("APIKey")));
    // The settings path stands on a line of its own, never broken.
    QVERIFY(f->finti.messaggi.first().contains(QLatin1String("\n~/.config/Gransorte/Gransorte.conf")));
    // The empty memo said how to set the key before the first press.
    QVERIFY(f->memo->placeholderText().contains(QLatin1String("GRANSORTE_API_KEY")));
    QVERIFY(f->memo->placeholderText().contains(QLatin1String("\n~/.config/Gransorte/Gransorte.conf")));
    QCOMPARE(f->memo->toPlainText(), QString());
    QCOMPARE(m_server->handshakeIniziati, 0);
}

QTEST_MAIN(TestFinestraAI)
#include "tst_finestraai.moc"
