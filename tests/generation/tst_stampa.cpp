// SPDX-License-Identifier: GPL-3.0-or-later
// "STAMPA": one ticket line per page, first into a PDF file, then through a
// private print server of the test's own, whose default queue writes each
// job to a file; the machine's printers and settings are never touched.
#include "app/principale/principale.h"
#include "common/finestraprova.h"
#include "common/storicoprova.h"
#include "generation/stampa.h"

#include <QDeadlineTimer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

QString Strumento(const QString &nome)
{
    return QStandardPaths::findExecutable(nome);
}

// Runs a poppler tool and gives its standard output; null on failure.
QString Esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess processo;
    processo.start(Strumento(programma), argomenti);
    if (!processo.waitForFinished(30000) || processo.exitStatus() != QProcess::NormalExit
        || processo.exitCode() != 0)
        return QString();
    return QString::fromUtf8(processo.readAllStandardOutput());
}

int Pagine(const QString &pdf)
{
    const QString info = Esegui(QStringLiteral("pdfinfo"), {pdf});
    const auto trovato = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"),
                                            QRegularExpression::MultilineOption)
                             .match(info);
    return trovato.hasMatch() ? trovato.captured(1).toInt() : -1;
}

QString TestoPagina(const QString &pdf, int pagina)
{
    const QString numero = QString::number(pagina);
    return Esegui(QStringLiteral("pdftotext"),
                  {QStringLiteral("-f"), numero, QStringLiteral("-l"), numero, QStringLiteral("-layout"), pdf,
                   QStringLiteral("-")})
        .simplified();
}

// Each page: its text is exactly the line, and every word lies inside the page.
void VerificaPagine(const QString &pdf, const QStringList &righe)
{
    QCOMPARE(Pagine(pdf), int(righe.size()));
    for (int i = 0; i < righe.size(); ++i)
        QCOMPARE(TestoPagina(pdf, i + 1), righe.at(i));

    const QString riquadri = Esegui(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QVERIFY(!riquadri.isEmpty());
    const QRegularExpression pagina(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    const QRegularExpression parola(
        QStringLiteral("<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" xMax=\"([\\d.-]+)\" yMax=\"([\\d.-]+)\">"));
    double larghezza = 0, altezza = 0;
    int parole = 0;
    for (const QString &riga : riquadri.split(QLatin1Char('\n'))) {
        if (const auto p = pagina.match(riga); p.hasMatch()) {
            larghezza = p.captured(1).toDouble();
            altezza = p.captured(2).toDouble();
        } else if (const auto w = parola.match(riga); w.hasMatch()) {
            ++parole;
            QVERIFY2(w.captured(1).toDouble() >= 0 && w.captured(3).toDouble() <= larghezza, qPrintable(riga));
            QVERIFY2(w.captured(2).toDouble() >= 0 && w.captured(4).toDouble() <= altezza, qPrintable(riga));
            // Near the bottom edge: in the lower fifth of the page.
            QVERIFY2(w.captured(2).toDouble() > altezza * 0.8, qPrintable(riga));
        }
    }
    QVERIFY(parole > 0);
}

// A cupsd of the test's own on a free loopback port, with its own folders and
// one queue, the default of this server only, whose jobs land in one file.
class CupsPrivato
{
public:
    static constexpr const char *Coda = "GransorteProva";

    // Empty on success, else why the server is not there.
    QString Avvia()
    {
        // A user's PATH often lacks the sbin folders.
        QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"));
        if (cupsd.isEmpty())
            cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"),
                                                   {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (cupsd.isEmpty())
            return QStringLiteral("cupsd mancante: installare il pacchetto cups.");
        if (!m_dir.isValid())
            return QStringLiteral("cartella temporanea non disponibile");
        {
            QTcpServer libera;
            if (!libera.listen(QHostAddress::LocalHost))
                return QStringLiteral("nessuna porta libera su 127.0.0.1");
            m_porta = libera.serverPort();
        }
        const QString radice = m_dir.path();
        for (const char *sotto : {"spool", "tmp", "cache", "state", "log", "ppd", "uscita"})
            QDir(radice).mkpath(QLatin1String(sotto));
        // The scheduler hands the job to filters running as another user.
        QFile::setPermissions(Uscita(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther
                                            | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                            | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
        Scrivi(QStringLiteral("cupsd.conf"),
               QStringLiteral("Listen 127.0.0.1:%1\nLogLevel info\nBrowsing No\nDefaultShared No\n"
                              "WebInterface No\n<Location />\n  Order allow,deny\n  Allow from 127.0.0.1\n"
                              "</Location>\n")
                   .arg(m_porta));
        Scrivi(QStringLiteral("cups-files.conf"),
               QStringLiteral("FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                              "CacheDir %1/cache\nStateDir %1/state\nAccessLog %1/log/access_log\n"
                              "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n")
                   .arg(radice));
        Scrivi(QStringLiteral("printers.conf"),
               QStringLiteral("<DefaultPrinter %1>\nInfo Gransorte prova\nDeviceURI file://%2\nState Idle\n"
                              "Accepting Yes\nShared No\n</DefaultPrinter>\n")
                   .arg(QLatin1String(Coda), Lavoro()));
        // A PDF printer: the job passes through pdftopdf and lands as PDF.
        Scrivi(QStringLiteral("ppd/%1.ppd").arg(QLatin1String(Coda)),
               QStringLiteral("*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                              "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
                              "*PCFileName: \"GRANSORT.PPD\"\n*Manufacturer: \"Gransorte\"\n"
                              "*Product: \"(Gransorte)\"\n*ModelName: \"Gransorte PDF\"\n"
                              "*ShortNickName: \"Gransorte PDF\"\n*NickName: \"Gransorte PDF\"\n"
                              "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n"
                              "*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n"
                              "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
                              "*cupsFilter: \"application/vnd.cups-pdf 0 -\"\n"
                              "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
                              "*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                              "*CloseUI: *PageSize\n*OpenUI *PageRegion: PickOne\n"
                              "*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: A4\n"
                              "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                              "*CloseUI: *PageRegion\n*DefaultImageableArea: A4\n"
                              "*ImageableArea A4/A4: \"0 0 595 842\"\n*DefaultPaperDimension: A4\n"
                              "*PaperDimension A4/A4: \"595 842\"\n"));

        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), radice + QStringLiteral("/cupsd.conf"),
                              QStringLiteral("-s"), radice + QStringLiteral("/cups-files.conf")});
        if (!m_cupsd.waitForStarted(10000))
            return QStringLiteral("cupsd non parte: %1").arg(m_cupsd.errorString());
        const QDeadlineTimer scadenza(30000);
        while (!scadenza.hasExpired() && m_cupsd.state() == QProcess::Running) {
            QTcpSocket prova;
            prova.connectToHost(QHostAddress::LocalHost, m_porta);
            if (prova.waitForConnected(500))
                return QString();
            QTest::qWait(100);
        }
        const QString uscita = QString::fromLocal8Bit(m_cupsd.readAll()).trimmed();
        Ferma();
        return QStringLiteral("cupsd non risponde sulla porta %1: %2").arg(m_porta).arg(uscita);
    }

    void Ferma()
    {
        if (m_cupsd.state() == QProcess::NotRunning)
            return;
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(15000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }

    ~CupsPrivato() { Ferma(); }

    QByteArray Server() const { return "127.0.0.1:" + QByteArray::number(m_porta); }
    QString Uscita() const { return m_dir.filePath(QStringLiteral("uscita")); }
    QString Lavoro() const { return Uscita() + QStringLiteral("/lavoro.pdf"); }

private:
    void Scrivi(const QString &nome, const QString &testo) const
    {
        QFile file(m_dir.filePath(nome));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(testo.toUtf8());
    }

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    quint16 m_porta = 0;
};

} // namespace

class TestStampa : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void paginePdf_data();
    void paginePdf();
    void stampaSullaCodaCups();
    void stampaSenzaStampantePredefinita();

    void cleanupTestCase();

private:
    bool m_popplerPresente = false;
    std::unique_ptr<CupsPrivato> m_cups;
    QString m_senzaCups;
};

void TestStampa::initTestCase()
{
    m_popplerPresente = !Strumento(QStringLiteral("pdfinfo")).isEmpty()
                        && !Strumento(QStringLiteral("pdftotext")).isEmpty();
    // A server chosen by the caller (the run without a default printer)
    // stays; otherwise the private one, set before anything asks CUPS.
    if (qEnvironmentVariableIsSet("CUPS_SERVER")) {
        m_senzaCups = QStringLiteral("CUPS_SERVER è già impostata: nessun server di prova.");
        return;
    }
    m_cups = std::make_unique<CupsPrivato>();
    m_senzaCups = m_cups->Avvia();
    if (m_senzaCups.isEmpty())
        qputenv("CUPS_SERVER", m_cups->Server());
    else
        m_cups.reset();
}

void TestStampa::cleanupTestCase()
{
    m_cups.reset();
}

void TestStampa::init()
{
    if (!m_popplerPresente && QTest::currentTestFunction() != QByteArray("stampaSenzaStampantePredefinita"))
        QSKIP("pdfinfo/pdftotext mancanti: installare poppler-utils.");
}

void TestStampa::paginePdf_data()
{
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<int>("puntiCarattere");
    QTest::newRow("tre biglietti") << QStringList{"Estrazione 1: 45 3 78 12 90 33", "Estrazione 2: 1 2 3 4 5 6",
                                                  "Estrazione 3: 90 89 88 87 86 85"}
                                   << 0;
    QTest::newRow("un biglietto, carattere grande") << QStringList{"Estrazione 12: 7 14 21 28 35 42"} << 36;
}

void TestStampa::paginePdf()
{
    QFETCH(QStringList, righe);
    QFETCH(int, puntiCarattere);
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString pdf = cartella.filePath(QStringLiteral("biglietti.pdf"));
    {
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(pdf);
        if (puntiCarattere > 0) {
            // A tall font must grow upwards, not past the bottom edge.
            QFont carattere;
            carattere.setPointSize(puntiCarattere);
            QApplication::setFont(carattere);
        }
        StampaRighe(stampante, righe);
        QApplication::setFont(QFont());
    }
    VerificaPagine(pdf, righe);
}

void TestStampa::stampaSullaCodaCups()
{
    if (!m_cups)
        QSKIP(qPrintable(m_senzaCups));
    const QPrinterInfo predefinita = QPrinterInfo::defaultPrinter();
    QCOMPARE(predefinita.printerName(), QLatin1String(CupsPrivato::Coda));

    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(QStringLiteral("DatiGransorte.csv"),
                    RigaIntestazione + "15/03/2025;5;12;33;41;67;88;20;7;32\r\n"));
    const QStringList righe{"Estrazione 1: 45 3 78 12 90 33", "Estrazione 2: 1 2 3 4 5 6",
                            "Estrazione 3: 90 89 88 87 86 85"};
    QVERIFY(cartella.scrivi(QStringLiteral("ngenera/Gransorte_Estrazione_1.txt"),
                    (righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1()));
    DialoghiFinti finti;
    T_PRINCIPALE finestra(&finti);

    finestra.findChild<QPushButton *>(QStringLiteral("Button2"))->click();
    QCOMPARE(finti.messaggi, QStringList{});
    QCOMPARE(finti.errori, QStringList{});

    // The queue works on its own time: wait for the complete job file.
    const QString lavoro = m_cups->Lavoro();
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(lavoro) && Pagine(lavoro) > 0,
                              qPrintable(QStringLiteral("nessun PDF in %1").arg(lavoro)), 60000);
    VerificaPagine(lavoro, righe);
}

void TestStampa::stampaSenzaStampantePredefinita()
{
    // ctest runs this case again with CUPS_SERVER pointing at a closed port.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("C'è una stampante predefinita: il caso gira in tst_stampa_senza_stampante.");
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(QStringLiteral("ngenera/Gransorte_Estrazione_1.txt"), "Estrazione 1: 1 2 3 4 5 6\r\n"));
    DialoghiFinti finti;
    T_PRINCIPALE finestra(&finti);
    finti.Svuota();
    finestra.findChild<QPushButton *>(QStringLiteral("Button2"))->click();
    QCOMPARE(finti.messaggi, QStringList{"Nessuna stampante predefinita: impossibile stampare i biglietti."});
    QCOMPARE(finti.errori, QStringList{});
}

GRANSORTE_TEST_FINESTRA(TestStampa)
#include "tst_stampa.moc"
