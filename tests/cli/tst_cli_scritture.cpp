// SPDX-License-Identifier: GPL-3.0-or-later
// gransorte-cli as a process: a failed write to its output is a failure, two
// imports at once both land, system reasons are told in Italian, and an
// archive built to exhaust memory is refused before it is read.
#include "common/cartellatemporanea.h"
#include "common/discopiccolo.h"
#include "common/storicoprova.h"
#include "core/bloccofile.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Uscita
{
    int codice = -1;
    QString out;
    QString err;
};

// Through sh when the output or the limits need a shell's redirection.
Uscita Avvia(QProcess &processo)
{
    if (!processo.waitForFinished(120000))
        qFatal("gransorte-cli did not end");
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromUtf8(processo.readAllStandardOutput()),
            QString::fromUtf8(processo.readAllStandardError())};
}

Uscita Cli(const QStringList &argomenti, const QString &fileUscita = {})
{
    QProcess processo;
    if (!fileUscita.isEmpty())
        processo.setStandardOutputFile(fileUscita);
    processo.start(QStringLiteral(PROGRAMMA_CLI), argomenti);
    return Avvia(processo);
}

Uscita Shell(const QString &prima, const QStringList &argomenti, const QString &dopo = {})
{
    QProcess processo;
    const QStringList comando{QStringLiteral("-c"), prima + u" exec \"$0\" \"$@\" "_s + dopo,
                              QStringLiteral(PROGRAMMA_CLI)};
    processo.start(QStringLiteral("sh"), comando + argomenti);
    return Avvia(processo);
}

// n draws of 2025 with distinct keys.
QByteArray StoricoDi(int n)
{
    TEstrazioni storia;
    for (int i = 0; i < n; ++i) {
        std::array<qint32, 6> numeri{};
        for (int k = 0; k < 6; ++k)
            numeri[size_t(k)] = 1 + (i * 7 + k * 13) % 90;
        storia.append(Datata(Estrazione(numeri, 1, 2), QDate(2025, 1, 1).addDays(i / 3), i % 900 + 1));
    }
    return ByteStorico(storia);
}

bool Sparso(const QString &percorso, qint64 dimensione)
{
    QFile file(percorso);
    return file.open(QIODevice::WriteOnly) && file.resize(dimensione);
}

} // namespace

class TestCliScritture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void uscitaNonScrivibile_data();
    void uscitaNonScrivibile();
    void uscitaSuDiscoPieno();
    void dueImportazioniInsieme();
    void importaConStoricoInUso();
    void motiviDiSistema_data();
    void motiviDiSistema();
    void archivioIlleggibile();
    void archivioEnormeRifiutatoPrimaDiLeggerlo_data();
    void archivioEnormeRifiutatoPrimaDiLeggerlo();
    void anteprimaDiTroppeColonne();

private:
    QTemporaryDir m_dir;
    QString m_storico;
};

void TestCliScritture::initTestCase()
{
    // Without a history here the program reads the user's installed one: an
    // empty data folder, inherited by every run, keeps the developer's out.
    static const QTemporaryDir datiVuoti;
    QVERIFY(datiVuoti.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(datiVuoti.path()));
    QVERIFY(m_dir.isValid());
    m_storico = m_dir.filePath(u"DatiGransorte.csv"_s);
    QVERIFY(Scrivi(m_storico, StoricoDi(300)));
}

void TestCliScritture::uscitaNonScrivibile_data()
{
    QTest::addColumn<QString>("redirezione");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("/dev/full") << u">/dev/full"_s << u"spazio su disco esaurito"_s;
    QTest::newRow("uscita chiusa") << u">&-"_s << u"il file o l'uscita è chiuso"_s;
}

void TestCliScritture::uscitaNonScrivibile()
{
    QFETCH(QString, redirezione);
    QFETCH(QString, motivo);
    for (const QString &formato : {u"testo"_s, u"json"_s}) {
        const Uscita esito = Shell({}, {u"report"_s, u"ambi"_s, u"--formato"_s, formato,
                                       u"--storico"_s, m_storico}, redirezione);
        QCOMPARE(esito.codice, 1);
        QCOMPARE(esito.err, u"gransorte-cli: impossibile scrivere sullo standard output: "_s + motivo + u'\n');
    }
    // Small output too: it stays in a buffer until the end.
    const Uscita breve = Shell({}, {u"--version"_s}, redirezione);
    QCOMPARE(breve.codice, 1);
}

void TestCliScritture::uscitaSuDiscoPieno()
{
    DiscoPiccolo disco(16);
    if (!disco.montato())
        QSKIP("mounting a tmpfs needs root");
    const QString uscita = disco.percorso(u"ambi.json"_s);
    const Uscita esito = Cli({u"report"_s, u"ambi"_s, u"--formato"_s, u"json"_s, u"--storico"_s, m_storico},
                            uscita);
    QCOMPARE(esito.codice, 1);
    QCOMPARE(esito.err, u"gransorte-cli: impossibile scrivere sullo standard output: spazio su disco esaurito\n"_s);
    // The same report whole is far larger than the disk.
    const Uscita intero = Cli({u"report"_s, u"ambi"_s, u"--formato"_s, u"json"_s, u"--storico"_s, m_storico});
    QCOMPARE(intero.codice, 0);
    QVERIFY(intero.out.toUtf8().size() > 32 * 1024);
}

void TestCliScritture::dueImportazioniInsieme()
{
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString storico = cartella.filePath(u"DatiGransorte.csv"_s);
    QByteArray atteso = StoricoDi(3000);
    QVERIFY(Scrivi(storico, atteso));
    const QString a = cartella.filePath(u"a.csv"_s);
    const QString b = cartella.filePath(u"b.csv"_s);
    for (int giro = 0; giro < 10; ++giro) {
        const QByteArray rigaA = "10/06/2026;1;2;3;4;5;" + QByteArray::number(10 + giro) + ";0;0;" + QByteArray::number(200 + giro);
        const QByteArray rigaB = "11/06/2026;1;2;3;4;5;" + QByteArray::number(40 + giro) + ";0;0;" + QByteArray::number(300 + giro);
        const QByteArray intestazione = "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\n";
        QVERIFY(Scrivi(a, intestazione + rigaA + '\n'));
        QVERIFY(Scrivi(b, intestazione + rigaB + '\n'));
        QProcess pa;
        QProcess pb;
        pa.start(QStringLiteral(PROGRAMMA_CLI), {u"importa"_s, a, u"--storico"_s, storico});
        pb.start(QStringLiteral(PROGRAMMA_CLI), {u"importa"_s, b, u"--storico"_s, storico});
        const Uscita ea = Avvia(pa);
        const Uscita eb = Avvia(pb);
        QVERIFY2(ea.codice == 0 && eb.codice == 0, qPrintable(ea.err + eb.err));
        const QByteArray dopo = Leggi(storico);
        QVERIFY2(dopo.contains(rigaA + "\r\n") && dopo.contains(rigaB + "\r\n"),
                 qPrintable(u"giro %1: %2 | %3"_s.arg(giro).arg(ea.out, eb.out)));
        QVERIFY(dopo.startsWith(atteso));
        atteso = dopo;
    }
}

void TestCliScritture::importaConStoricoInUso()
{
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString storico = cartella.filePath(u"DatiGransorte.csv"_s);
    const QByteArray prima = StoricoDi(5);
    QVERIFY(Scrivi(storico, prima));
    const QString archivio = cartella.filePath(u"a.csv"_s);
    QVERIFY(Scrivi(archivio, "10/06/2026;1;2;3;4;5;6\n"));

    BloccoFile blocco(storico);
    QVERIFY(blocco.Prendi());
    const Uscita esito = Cli({u"importa"_s, archivio, u"--storico"_s, storico});
    QCOMPARE(esito.codice, 1);
    QVERIFY2(esito.err.startsWith(u"Errore durante il salvataggio: il file "_s + storico
                                  + u" è in uso da un'altra finestra o da un altro programma"_s),
             qPrintable(esito.err));
    QCOMPARE(Leggi(storico), prima);
}

void TestCliScritture::motiviDiSistema_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("FIFO") << u"fifo"_s << u"al suo posto c'è una FIFO"_s;
    QTest::newRow("cartella") << u"cartella"_s << u"al suo posto c'è una cartella"_s;
    QTest::newRow("dispositivo") << u"/dev/zero"_s << u"al suo posto c'è un dispositivo"_s;
}

void TestCliScritture::motiviDiSistema()
{
    QFETCH(QString, tipo);
    QFETCH(QString, motivo);
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    QString percorso = tipo;
    if (tipo == u"fifo") {
        percorso = cartella.filePath(u"archivio.csv"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(percorso).constData(), 0600), 0);
    } else if (tipo == u"cartella") {
        percorso = cartella.filePath(u"archivio.csv"_s);
        QVERIFY(QDir().mkdir(percorso));
    }
    const QString atteso = u"Impossibile leggere il file "_s + percorso + u": "_s + motivo + u'\n';

    const Uscita importa = Cli({u"importa"_s, percorso, u"--storico"_s, m_storico});
    QCOMPARE(importa.codice, 1);
    QCOMPARE(importa.err, atteso);
    const Uscita report = Cli({u"report"_s, u"frequenti"_s, u"--storico"_s, percorso});
    QCOMPARE(report.codice, 1);
    QCOMPARE(report.err, atteso);
}

void TestCliScritture::archivioIlleggibile()
{
    const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
    if (setpriv.isEmpty() || geteuid() != 0)
        QSKIP("needs root and setpriv to read as an unprivileged user");
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString archivio = cartella.filePath(u"archivio.csv"_s);
    QVERIFY(Scrivi(archivio, "15/03/2025;4;17;23;45;67;88\n"));
    QVERIFY(QFile::setPermissions(archivio, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QProcess processo;
    processo.start(setpriv, {u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s,
                             QStringLiteral(PROGRAMMA_CLI), u"importa"_s, archivio, u"--anteprima"_s});
    const Uscita esito = Avvia(processo);
    QCOMPARE(esito.codice, 1);
    QCOMPARE(esito.err, u"Impossibile leggere il file "_s + archivio + u": accesso negato\n"_s);
}

void TestCliScritture::archivioEnormeRifiutatoPrimaDiLeggerlo_data()
{
    QTest::addColumn<qint64>("dimensione");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("1 GB") << (qint64(1) << 30)
                          << u"è troppo grande (1024 MiB; al massimo 512 MiB)"_s;
    QTest::newRow("511 MB di zeri") << qint64(511) * 1024 * 1024
                                    << u"Il file non è un archivio di estrazioni: contiene dati binari.\n"_s;
}

void TestCliScritture::archivioEnormeRifiutatoPrimaDiLeggerlo()
{
    QFETCH(qint64, dimensione);
    QFETCH(QString, messaggio);
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString archivio = cartella.filePath(u"sparso.csv"_s);
    QVERIFY(Sparso(archivio, dimensione));
    // Under a limit of address space that the whole file, decoded, would pass.
    const Uscita esito = Shell(u"ulimit -v 1200000;"_s, {u"importa"_s, archivio, u"--storico"_s, m_storico});
    QCOMPARE(esito.codice, 1);
    QVERIFY2(esito.err.contains(messaggio), qPrintable(esito.err));
}

void TestCliScritture::anteprimaDiTroppeColonne()
{
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString archivio = cartella.filePath(u"largo.csv"_s);
    QByteArray riga = "15/03/2025;4;17;23;45;67;88";
    riga.reserve(2'000'100);
    for (int i = 0; i < 1'000'000; ++i)
        riga += ";1";
    QVERIFY(Scrivi(archivio, riga + '\n'));
    const Uscita esito = Shell(u"ulimit -v 1200000;"_s, {u"importa"_s, archivio, u"--anteprima"_s});
    QCOMPARE(esito.codice, 1);
    QCOMPARE(esito.err, u"Il file non è un archivio di estrazioni: una riga ha più di 64 colonne.\n"_s);
}

QTEST_GUILESS_MAIN(TestCliScritture)
#include "tst_cli_scritture.moc"
