// "STAMPA": one ticket line per page, first into a PDF file, then through the
// system's default printer when it is the PDF queue that scripts/cups.sh sets up.
#include "app/principale.h"
#include "common/cartellatemporanea.h"
#include "common/dialoghifinti.h"
#include "generation/stampa.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <set>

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

std::set<QString> PdfIn(const QString &cartella)
{
    std::set<QString> pdf;
    QDirIterator it(cartella, {QStringLiteral("*.pdf")}, QDir::Files);
    while (it.hasNext())
        pdf.insert(it.next());
    return pdf;
}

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

private:
    bool m_popplerPresente = false;
};

void TestStampa::initTestCase()
{
    m_popplerPresente = !Strumento(QStringLiteral("pdfinfo")).isEmpty()
                        && !Strumento(QStringLiteral("pdftotext")).isEmpty();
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
    const QString coda = qEnvironmentVariable("GRANSORTE_CODA_PDF", QStringLiteral("GransortePDF"));
    const QString arrivo = qEnvironmentVariable("GRANSORTE_PDF_DIR", QStringLiteral("/var/spool/cups-pdf/gransorte"));
    const QPrinterInfo predefinita = QPrinterInfo::defaultPrinter();
    if (predefinita.isNull())
        QSKIP("Nessuna stampante predefinita: eseguire scripts/cups.sh per provare la stampa vera.");
    if (predefinita.printerName() != coda)
        QSKIP(qPrintable(QStringLiteral("La stampante predefinita \"%1\" non è la coda PDF \"%2\" di scripts/cups.sh: "
                                        "nessuna prova su una stampante vera.")
                             .arg(predefinita.printerName(), coda)));
    if (!QFileInfo(arrivo).isDir())
        QSKIP(qPrintable(QStringLiteral("La cartella dei PDF %1 non esiste: eseguire scripts/cups.sh.").arg(arrivo)));

    CartellaDiLavoro cartella;
    cartella.scrivi(QStringLiteral("DatiGransorte.csv"),
                    "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\r\n15/03/2025;5;12;33;41;67;88;20;7;32\r\n");
    const QStringList righe{"Estrazione 1: 45 3 78 12 90 33", "Estrazione 2: 1 2 3 4 5 6",
                            "Estrazione 3: 90 89 88 87 86 85"};
    cartella.scrivi(QStringLiteral("ngenera/Gransorte_Estrazione_1.txt"),
                    (righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    DialoghiFinti finti;
    T_PRINCIPALE finestra(&finti);

    const std::set<QString> prima = PdfIn(arrivo);
    finestra.findChild<QPushButton *>(QStringLiteral("Button2"))->click();
    QCOMPARE(finti.messaggi, QStringList{});
    QCOMPARE(finti.errori, QStringList{});

    // The queue works on its own time: wait for a new, complete PDF.
    QString nuovo;
    const QDeadlineTimer scadenza(60000);
    while (!scadenza.hasExpired()) {
        for (const QString &pdf : PdfIn(arrivo))
            if (!prima.count(pdf) && Pagine(pdf) > 0)
                nuovo = pdf;
        if (!nuovo.isEmpty())
            break;
        QTest::qWait(250);
    }
    QVERIFY2(!nuovo.isEmpty(), qPrintable(QStringLiteral("nessun PDF nuovo in %1 entro 60 s").arg(arrivo)));
    VerificaPagine(nuovo, righe);
    QFile::remove(nuovo);
}

void TestStampa::stampaSenzaStampantePredefinita()
{
    // ctest runs this case again with CUPS_SERVER pointing at a closed port.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("C'è una stampante predefinita: il caso gira in tst_stampa_senza_stampante.");
    CartellaDiLavoro cartella;
    cartella.scrivi(QStringLiteral("ngenera/Gransorte_Estrazione_1.txt"), "Estrazione 1: 1 2 3 4 5 6\r\n");
    DialoghiFinti finti;
    T_PRINCIPALE finestra(&finti);
    finti.Svuota();
    finestra.findChild<QPushButton *>(QStringLiteral("Button2"))->click();
    QCOMPARE(finti.messaggi, QStringList{"Nessuna stampante predefinita: impossibile stampare i biglietti."});
    QCOMPARE(finti.errori, QStringList{});
}

QTEST_MAIN(TestStampa)
#include "tst_stampa.moc"
