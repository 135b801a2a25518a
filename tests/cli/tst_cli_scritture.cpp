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
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Result of one run; codice holds the exit code, or -1 when the process did not exit normally, for
// example when a signal killed it, so a crash never matches an expected 0 or 1.
struct Uscita
{
    int codice = -1;
    QString out;
    QString err;
};

// Through sh when the output or the limits need a shell's redirection.
Uscita Avvia(QProcess &processo)
{
    // A run that has not ended after 120 s aborts the whole test executable through qFatal,
    // instead of failing only the current row.
    if (!processo.waitForFinished(120000))
        qFatal("gransorte-cli did not end");
    // Both streams are read all at once after the end and decoded as UTF-8, so the accented
    // Italian messages compare equal to the literals.
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromUtf8(processo.readAllStandardOutput()),
            QString::fromUtf8(processo.readAllStandardError())};
}

// Starts the program directly, with no shell; when fileUscita is given, standard output goes to
// that file and out stays empty.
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
    // Builds sh -c 'prima exec "$0" "$@" dopo' with the program as $0 and argomenti as $@: prima
    // runs in the shell first (e.g. an ulimit), exec replaces the shell so the exit code is the
    // program's own, and dopo is a redirection applied to it, such as >/dev/full.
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
        // addDays(i / 3) gives three draws per day, told apart by the contest i % 900 + 1, so
        // draws 0, 1 and 2 fall on 1 January 2025 with contests 1, 2 and 3.
        storia.append(Datata(Estrazione(numeri, 1, 2), QDate(2025, 1, 1).addDays(i / 3), i % 900 + 1));
    }
    return ByteStorico(storia);
}

bool Sparso(const QString &percorso, qint64 dimensione)
{
    QFile file(percorso);
    // Opening with WriteOnly truncates, and resize then extends the file to dimensione with bytes
    // that read as zeros, without writing them one by one.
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
    void importaConStoricoInUso_data();
    void importaConStoricoInUso();
    void motiviDiSistema_data();
    void motiviDiSistema();
    void archivioIlleggibile();
    void archivioEnormeRifiutatoPrimaDiLeggerlo_data();
    void archivioEnormeRifiutatoPrimaDiLeggerlo();
    void anteprimaDiTroppeColonne();
    void giocateLetteInteOppureRifiutate_data();
    void giocateLetteInteOppureRifiutate();

private:
    // Holds the history shared by the tests that only read it; m_storico is its path, written once
    // in initTestCase.
    QTemporaryDir m_dir;
    QString m_storico;
};

void TestCliScritture::initTestCase()
{
    // Without a history here the program reads the user's installed one: an
    // empty data folder, inherited by every run, keeps the developer's out.
    static const QTemporaryDir datiVuoti;
    QVERIFY(datiVuoti.isValid());
    // The variable is set in the test's own environment, so every QProcess started later without
    // its own environment inherits it; the folder is static so it outlives this function.
    qputenv("XDG_DATA_HOME", QFile::encodeName(datiVuoti.path()));
    QVERIFY(m_dir.isValid());
    m_storico = m_dir.filePath(u"DatiGransorte.csv"_s);
    // A history of 300 draws, over which the JSON ambi report is checked to exceed 32 KiB in
    // uscitaSuDiscoPieno.
    QVERIFY(Scrivi(m_storico, StoricoDi(300)));
}

void TestCliScritture::uscitaNonScrivibile_data()
{
    QTest::addColumn<QString>("redirezione");
    QTest::addColumn<QString>("motivo");
    // /dev/full opens fine but every write to it fails for lack of space, so the message must name
    // a full disk.
    QTest::newRow("/dev/full") << u">/dev/full"_s << u"spazio su disco esaurito"_s;
    // >&- closes descriptor 1 before exec, so the program starts with no standard output at all.
    QTest::newRow("uscita chiusa") << u">&-"_s << u"il file o l'uscita è chiuso"_s;
}

void TestCliScritture::uscitaNonScrivibile()
{
    QFETCH(QString, redirezione);
    QFETCH(QString, motivo);
    // Both output formats must fail the same way: exit code 1 and this single line on standard
    // error.
    for (const QString &formato : {u"testo"_s, u"json"_s}) {
        const Uscita esito = Shell({}, {u"report"_s, u"ambi"_s, u"--formato"_s, formato,
                                       u"--storico"_s, m_storico}, redirezione);
        QCOMPARE(esito.codice, 1);
        QCOMPARE(esito.err, u"gransorte-cli: impossibile scrivere sullo standard output: "_s + motivo + u'\n');
    }
    // Small output too: it stays in a buffer until the end.
    const Uscita breve = Shell({}, {u"--version"_s}, redirezione);
    // Only the exit code is checked for the short output.
    QCOMPARE(breve.codice, 1);
}

void TestCliScritture::uscitaSuDiscoPieno()
{
    // As the skip message says, mounting needs root; when the mount fails the case is skipped, not
    // failed.
    DiscoPiccolo disco(16);
    if (!disco.montato())
        QSKIP("mounting a tmpfs needs root");
    const QString uscita = disco.percorso(u"ambi.json"_s);
    const Uscita esito = Cli({u"report"_s, u"ambi"_s, u"--formato"_s, u"json"_s, u"--storico"_s, m_storico},
                            uscita);
    // The report is written to a file on the small disk, so writing fails part way and must end
    // with code 1, not with success over a cut file.
    QCOMPARE(esito.codice, 1);
    QCOMPARE(esito.err, u"gransorte-cli: impossibile scrivere sullo standard output: spazio su disco esaurito\n"_s);
    // The same report whole is far larger than the disk.
    const Uscita intero = Cli({u"report"_s, u"ambi"_s, u"--formato"_s, u"json"_s, u"--storico"_s, m_storico});
    QCOMPARE(intero.codice, 0);
    // The control run, with no disk limit, succeeds and exceeds 32 KiB, so the failure above comes
    // from the space, not from the report.
    QVERIFY(intero.out.toUtf8().size() > 32 * 1024);
}

void TestCliScritture::dueImportazioniInsieme()
{
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString storico = cartella.filePath(u"DatiGransorte.csv"_s);
    // atteso is the whole file that must remain the prefix of the history after each round.
    QByteArray atteso = StoricoDi(3000);
    QVERIFY(Scrivi(storico, atteso));
    const QString a = cartella.filePath(u"a.csv"_s);
    const QString b = cartella.filePath(u"b.csv"_s);
    // Each round adds two new rows with distinct numbers and contests (200 + giro and 300 + giro),
    // so a row lost by either process shows up.
    for (int giro = 0; giro < 10; ++giro) {
        const QByteArray rigaA = "10/06/2026;1;2;3;4;5;" + QByteArray::number(10 + giro) + ";0;0;" + QByteArray::number(200 + giro);
        const QByteArray rigaB = "11/06/2026;1;2;3;4;5;" + QByteArray::number(40 + giro) + ";0;0;" + QByteArray::number(300 + giro);
        const QByteArray intestazione = "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\n";
        QVERIFY(Scrivi(a, intestazione + rigaA + '\n'));
        QVERIFY(Scrivi(b, intestazione + rigaB + '\n'));
        QProcess pa;
        QProcess pb;
        // Both processes start before either is waited on, so the two imports run at the same time
        // against the same history.
        pa.start(QStringLiteral(PROGRAMMA_CLI), {u"importa"_s, a, u"--storico"_s, storico});
        pb.start(QStringLiteral(PROGRAMMA_CLI), {u"importa"_s, b, u"--storico"_s, storico});
        const Uscita ea = Avvia(pa);
        const Uscita eb = Avvia(pb);
        QVERIFY2(ea.codice == 0 && eb.codice == 0, qPrintable(ea.err + eb.err));
        const QByteArray dopo = Leggi(storico);
        // The inputs end lines with LF, but the rows are looked for with CRLF, the form the
        // history holds after the import.
        QVERIFY2(dopo.contains(rigaA + "\r\n") && dopo.contains(rigaB + "\r\n"),
                 qPrintable(u"giro %1: %2 | %3"_s.arg(giro).arg(ea.out, eb.out)));
        // Earlier content must stay whole at the start of the file; atteso then grows to include
        // this round's rows.
        QVERIFY(dopo.startsWith(atteso));
        atteso = dopo;
    }
}

void TestCliScritture::importaConStoricoInUso_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::newRow("bloccato da un altro") << false;
    // A FIFO where the lock goes used to hang the import for ever.
    QTest::newRow("FIFO al posto del blocco") << true;
}

void TestCliScritture::importaConStoricoInUso()
{
    QFETCH(bool, fifo);
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString storico = cartella.filePath(u"DatiGransorte.csv"_s);
    const QByteArray prima = StoricoDi(5);
    QVERIFY(Scrivi(storico, prima));
    const QString archivio = cartella.filePath(u"a.csv"_s);
    QVERIFY(Scrivi(archivio, "10/06/2026;1;2;3;4;5;6\n"));

    BloccoFile blocco(storico);
    // The name the expected message gives for the lock: the history's canonical path plus .lock.
    const QString nomeBlocco = QFileInfo(storico).canonicalFilePath() + u".lock"_s;
    // In the FIFO row the lock is never taken and a FIFO sits at its name; in the other row this
    // process holds the lock while the program runs.
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(nomeBlocco).constData(), 0600), 0);
    else
        QVERIFY(blocco.Prendi());
    const Uscita esito = Cli({u"importa"_s, archivio, u"--storico"_s, storico});
    QCOMPARE(esito.codice, 1);
    const QString atteso = fifo ? u"Errore durante il salvataggio: il file di blocco "_s + nomeBlocco
                                      + u" non si può usare (al suo posto c'è una FIFO): toglierlo e riprovare\n"_s
                                : u"Errore durante il salvataggio: il file "_s + storico
                                      + u" è in uso da un'altra finestra o da un altro programma"_s;
    // The locked case checks only the start, because the message goes on past this text; in both
    // cases the history must stay byte for byte as before.
    QVERIFY2(fifo ? esito.err == atteso : esito.err.startsWith(atteso), qPrintable(esito.err));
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
    // For the device row the value is itself the path /dev/zero; the other rows create a FIFO or a
    // folder named archivio.csv.
    QString percorso = tipo;
    if (tipo == u"fifo") {
        percorso = cartella.filePath(u"archivio.csv"_s);
        // No process ever opens this FIFO for writing, and the expected code and message require
        // the program to end anyway.
        QCOMPARE(::mkfifo(QFile::encodeName(percorso).constData(), 0600), 0);
    } else if (tipo == u"cartella") {
        percorso = cartella.filePath(u"archivio.csv"_s);
        QVERIFY(QDir().mkdir(percorso));
    }
    const QString atteso = u"Impossibile leggere il file "_s + percorso + u": "_s + motivo + u'\n';

    // The same path fails with the same text and code whether it is the file to import or the
    // history given to report.
    const Uscita importa = Cli({u"importa"_s, percorso, u"--storico"_s, m_storico});
    QCOMPARE(importa.codice, 1);
    QCOMPARE(importa.err, atteso);
    const Uscita report = Cli({u"report"_s, u"frequenti"_s, u"--storico"_s, percorso});
    QCOMPARE(report.codice, 1);
    QCOMPARE(report.err, atteso);
}

void TestCliScritture::archivioIlleggibile()
{
    // setpriv switches to uid and gid 65534 with no extra groups, which needs root; as root the
    // permission bits would not stop the read.
    const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
    if (setpriv.isEmpty() || geteuid() != 0)
        QSKIP("needs root and setpriv to read as an unprivileged user");
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString archivio = cartella.filePath(u"archivio.csv"_s);
    QVERIFY(Scrivi(archivio, "15/03/2025;4;17;23;45;67;88\n"));
    // Read and write for the owner only, and the file was created by root, so user 65534 has no
    // read permission.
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
    // 1 << 30 bytes is 1 GiB, shown as 1024 MiB against the 512 MiB stated in the message.
    QTest::newRow("1 GB") << (qint64(1) << 30)
                          << u"è troppo grande (1024 MiB; al massimo 512 MiB)"_s;
    // 511 MiB is under that limit, so size alone does not refuse it; all its bytes are zero and it
    // must be refused as binary instead.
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
    // The line is 27 bytes plus a million ";1", 2,000,027 bytes in all, with 1,000,007 columns
    // against the 64 allowed.
    riga.reserve(2'000'100);
    for (int i = 0; i < 1'000'000; ++i)
        riga += ";1";
    QVERIFY(Scrivi(archivio, riga + '\n'));
    // Under the same address-space limit, the preview must still end with code 1 and the column
    // message.
    const Uscita esito = Shell(u"ulimit -v 1200000;"_s, {u"importa"_s, archivio, u"--anteprima"_s});
    QCOMPARE(esito.codice, 1);
    QCOMPARE(esito.err, u"Il file non è un archivio di estrazioni: una riga ha più di 64 colonne.\n"_s);
}

namespace {

// The latest draw of the plays' history, and lines of plays that miss it all.
const TEstrazione UltimaEstrazione = Datata(Estrazione({5, 12, 33, 41, 67, 88}, 20, 7), QDate(2026, 12, 15), 150);
// None of 1, 2, 3, 4, 6, 7 is among the draw's numbers, so this line never wins.
const QByteArray GiocataPerdente = "1 2 3 4 6 7\n"; // 12 bytes

// count losing plays, then padding blank lines, then the draw's own numbers.
QByteArray GiocateConVincitaInFondo(qsizetype perdenti, qsizetype vuote = 0)
{
    // The final line is 17 bytes, so the size is 12 × perdenti + vuote + 17; with 20,000 losing
    // plays that is 240,017 bytes, and the win starts at byte 240,000.
    return GiocataPerdente.repeated(perdenti) + QByteArray(vuote, '\n') + "5 12 33 41 67 88\n";
}

} // namespace

void TestCliScritture::giocateLetteInteOppureRifiutate_data()
{
    // A bash command line run in a folder that holds the history, molte.txt
    // (20,001 plays, the only win the last one, past the first 128 KiB),
    // limite.txt (exactly 4 MiB) and oltre.txt (one byte more).
    QTest::addColumn<QString>("comando");
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("inizioUscita");
    QTest::addColumn<QString>("errore"); // a regular expression, whole

    // 20,000 losing plays plus the final winning one.
    const QString tutte = u"20001 giocate verificate contro l'estrazione del 15/12/2026, concorso 150: 1 vincita, "
                          "0 SuperStar indovinati."_s;
    // 349,523 losing plays plus the win; the 11 blank lines that pad the file to 4 MiB are not
    // counted as plays.
    const QString limite = u"349524 giocate verificate contro l'estrazione del 15/12/2026, concorso 150: 1 vincita, "
                           "0 SuperStar indovinati."_s;
    // Matched as a whole regular expression, so the final dot is escaped.
    const QString stdinGrande = u"Lo standard input è troppo grande per essere un elenco di giocate: più di 4 MiB\\.\n"_s;
    QTest::newRow("per nome") << u"$CLI verifica-biglietti molte.txt --riepilogo"_s << 0 << tutte << QString();
    QTest::newRow("standard input, letto fino in fondo")
        << u"cat molte.txt | $CLI verifica-biglietti - --riepilogo"_s << 0 << tutte << QString();
    QTest::newRow("standard input, senza trattino")
        << u"cat molte.txt | $CLI verifica-biglietti --riepilogo"_s << 0 << tutte << QString();
    QTest::newRow("standard input da un file") << u"$CLI verifica-biglietti --riepilogo < molte.txt"_s << 0 << tutte
                                               << QString();
    QTest::newRow("standard input di 4 MiB esatti")
        << u"cat limite.txt | $CLI verifica-biglietti --riepilogo"_s << 0 << limite << QString();
    QTest::newRow("standard input di un byte di troppo")
        << u"cat oltre.txt | $CLI verifica-biglietti --riepilogo"_s << 1 << QString() << stdinGrande;
    // yes writes without end, so the program must stop at 4 MiB and report it rather than wait for
    // an end of input.
    QTest::newRow("standard input senza fine") << u"yes '1 2 3 4 5 6' | $CLI verifica-biglietti"_s << 1 << QString()
                                               << stdinGrande;
    QTest::newRow("file di 4 MiB esatti") << u"$CLI verifica-biglietti limite.txt --riepilogo"_s << 0 << limite
                                          << QString();
    QTest::newRow("file di un byte di troppo")
        << u"$CLI verifica-biglietti oltre.txt"_s << 1 << QString()
        << u"Il file oltre\\.txt è troppo grande per essere un elenco di giocate: più di 4 MiB\\.\n"_s;
    // The shell's "<(…)" is a pipe: read as standard input is.
    QTest::newRow("sostituzione di processo") << u"$CLI verifica-biglietti <(cat molte.txt) --riepilogo"_s << 0
                                               << tutte << QString();
    // Read through /dev/fd, the input has a name, so the message names that path, with whatever
    // descriptor number bash chooses.
    QTest::newRow("sostituzione di processo senza fine")
        << u"$CLI verifica-biglietti <(yes '1 2 3 4 5 6')"_s << 1 << QString()
        << u"Il file /dev/fd/[0-9]+ è troppo grande per essere un elenco di giocate: più di 4 MiB\\.\n"_s;
    // Nobody opens ff for writing, yet the program must end with code 1 and this message.
    QTest::newRow("FIFO senza chi vi scriva")
        << u"mkfifo ff && $CLI verifica-biglietti ff"_s << 1 << QString()
        << u"Dal file ff, una FIFO, non è arrivato nulla: nessun programma vi scriveva, o non ha scritto niente\\.\n"_s;
    QTest::newRow("dispositivo") << u"$CLI verifica-biglietti /dev/zero"_s << 1 << QString()
                                 << u"Impossibile leggere il file /dev/zero: al suo posto c'è un dispositivo\n"_s;
    QTest::newRow("cartella") << u"mkdir cartella && $CLI verifica-biglietti cartella"_s << 1 << QString()
                              << u"Impossibile leggere il file cartella: al suo posto c'è una cartella\n"_s;
}

// Plays are read to their end or refused with the reason, whatever gives
// them: never cut short with success reported, never a wait without end.
void TestCliScritture::giocateLetteInteOppureRifiutate()
{
    QFETCH(QString, comando);
    QFETCH(int, codice);
    QFETCH(QString, inizioUscita);
    QFETCH(QString, errore);
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    // The history's later draw is UltimaEstrazione, the one the summaries name: 15/12/2026,
    // contest 150.
    QVERIFY(Scrivi(cartella.filePath(u"DatiGransorte.csv"_s),
                   ByteStorico({Datata(Estrazione({1, 2, 3, 10, 20, 30}), QDate(2026, 12, 12), 149), UltimaEstrazione})));
    QVERIFY(Scrivi(cartella.filePath(u"molte.txt"_s), GiocateConVincitaInFondo(20000)));
    const QByteArray limite = GiocateConVincitaInFondo(349523, 11);
    // 12 × 349,523 + 11 + 17 = 4,194,304 bytes, exactly 4 MiB.
    QCOMPARE(limite.size(), 4 * 1024 * 1024);
    QVERIFY(Scrivi(cartella.filePath(u"limite.txt"_s), limite));
    // One more newline makes 4,194,305 bytes, a single byte over the limit.
    QVERIFY(Scrivi(cartella.filePath(u"oltre.txt"_s), limite + '\n'));

    QProcess processo;
    // Relative names such as molte.txt resolve in this folder, which also holds the history.
    processo.setWorkingDirectory(cartella.path());
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Each row's command refers to the program as $CLI, taken from this environment.
    ambiente.insert(u"CLI"_s, QStringLiteral(PROGRAMMA_CLI));
    processo.setProcessEnvironment(ambiente);
    // bash, not sh, because some rows use process substitution <(…).
    processo.start(u"bash"_s, {u"-c"_s, comando});
    const Uscita esito = Avvia(processo);
    QCOMPARE(esito.codice, codice);
    // Only the start of standard output is compared; an empty prefix matches anything, and on
    // mismatch the first 300 characters are shown.
    QVERIFY2(esito.out.startsWith(inizioUscita), qPrintable(esito.out.left(300)));
    // An empty errore means standard error must be empty; otherwise all of it must match the
    // pattern, anchored at both ends.
    if (errore.isEmpty())
        QCOMPARE(esito.err, QString());
    else
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(errore)).match(esito.err).hasMatch(),
                 qPrintable(esito.err));
}

QTEST_GUILESS_MAIN(TestCliScritture)
#include "tst_cli_scritture.moc"
