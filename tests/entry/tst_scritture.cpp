// SPDX-License-Identifier: GPL-3.0-or-later
// Every writer of a file leaves it whole: the history under its lock and
// checked before the commit, exports and the ticket file on a full disk.
#include "core/esporta.h"
#include "common/cartellatemporanea.h"
#include "common/discopiccolo.h"
#include "common/storicoprova.h"
#include "core/bloccofile.h"
#include "core/errori.h"
#include "core/salvafile.h"
#include "generation/filebiglietti.h"
#include "history/importa.h"
#include "history/nuovaestrazione.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// The history's starting content, a header line and one draw line ending in CRLF. Tests compare
// the file to these bytes to show that a refused write left it untouched.
const QByteArray Storico = RigaIntestazione + "02/01/2024;5;12;33;41;67;88;20;7;1\r\n";
// A new draw line with no line ending. After a successful append the file must end with these
// bytes followed by "\r\n".
const QString Riga = QStringLiteral("15/03/2025;4;17;23;45;67;88;12;5;33");
// A small semicolon-separated archive with LF endings. Every import in this file uses it with the
// year 2026.
const QByteArray Archivio = "Data;N1;N2;N3;N4;N5;N6\n18/03/2025;9;8;7;6;5;4\n";

// Fills the disk to its last byte.
void Riempi(const DiscoPiccolo &disco)
{
    // The filler file goes on the small disk. It is opened Unbuffered so each write reaches the
    // file system at once and a short write means the disk is full. If the open fails, the
    // function returns without filling anything.
    QFile riempitivo(disco.percorso(QStringLiteral("riempitivo")));
    if (!riempitivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray blocco(1024, 'x');
    // 1 KiB blocks go in until one comes back short. The byte-at-a-time loop then takes whatever
    // room is left, so not even one byte remains free. The file is closed when `riempitivo` goes
    // out of scope, but it stays on disk holding the space.
    while (riempitivo.write(blocco) == blocco.size()) {
    }
    while (riempitivo.write("x", 1) == 1) {
    }
}

// Another process that holds the history's lock until it is killed or ends.
class Detentore
{
public:
    // Starts this same test binary with "--figlio-blocca" and the path. The child branch in main
    // takes a BloccoFile on that path and prints "preso".
    explicit Detentore(const QString &percorso)
    {
        m_processo.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--figlio-blocca"), percorso});
        // Ready only if a line arrives within 30 s and begins with "preso". A child that fails to
        // take the lock exits with 1 without printing, which leaves m_pronto false.
        m_pronto = m_processo.waitForReadyRead(30000) && m_processo.readLine().startsWith("preso");
    }
    // Ends the child however the test ends. A kill leaves the ".lock" file behind, as
    // bloccoDiUnProcessoMortoRipreso checks.
    ~Detentore()
    {
        m_processo.kill();
        m_processo.waitForFinished(30000);
    }
    bool pronto() const { return m_pronto; }
    // Ends the child early while the test keeps running, so the lock's owner is dead but its file
    // remains.
    void uccidi()
    {
        m_processo.kill();
        m_processo.waitForFinished(30000);
    }

private:
    QProcess m_processo;
    bool m_pronto = false;
};

} // namespace

// Each `_data` slot fills the rows that QTest feeds to the slot of the same name.
class TestScritture : public QObject
{
    Q_OBJECT

private slots:
    void storicoInUsoDaUnAltroProcesso_data();
    void storicoInUsoDaUnAltroProcesso();
    void bloccoDiUnProcessoMortoRipreso();
    void storicoInUsoNelloStessoProcesso();
    void storicoCambiatoPrimaDelCommit_data();
    void storicoCambiatoPrimaDelCommit();
    void bloccoNonRegolare_data();
    void bloccoNonRegolare();

    void esportaSuDiscoPieno();
    void esportaSuFifoRifiutato();
    void scriviFileInteroTieneIlVecchio();
    void bigliettoSuDiscoPienoSoloRigheIntere();
    void bigliettoDopoUnaRigaTagliata();
    void bigliettiRifiutati_data();
    void bigliettiRifiutati();
    void bigliettiDaDueScrittoriNumeratiInFila();
};

// The row value picks the writer: false appends a draw with AggiungiEstrazione, true imports
// Archivio with ImportaInStorico.
void TestScritture::storicoInUsoDaUnAltroProcesso_data()
{
    QTest::addColumn<bool>("importa");
    QTest::newRow("nuova estrazione") << false;
    QTest::newRow("importazione") << true;
}

// While another process holds the lock, both writers must refuse with the "in uso" message and
// leave the history exactly as Storico.
void TestScritture::storicoInUsoDaUnAltroProcesso()
{
    QFETCH(bool, importa);
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString percorso = cartella.filePath(QStringLiteral("DatiGransorte.csv"));
    QVERIFY(Scrivi(percorso, Storico));
    Detentore altro(percorso);
    QVERIFY(altro.pronto());

    QString messaggio;
    if (importa) {
        // This overload takes no column mapping. storicoCambiatoPrimaDelCommit gets the mapping
        // from Analizza first.
        messaggio = Importa::ImportaInStorico(Archivio, percorso, 2026).Messaggio();
    } else {
        TListaRighe lista;
        messaggio = AggiungiEstrazione(lista, percorso, Riga);
    }
    QVERIFY2(messaggio.startsWith(u"Errore durante il salvataggio: il file ") && messaggio.contains(u"è in uso"),
             qPrintable(messaggio));
    QCOMPARE(Leggi(percorso), Storico);
}

// A lock whose holder process has died must not block the next writer.
void TestScritture::bloccoDiUnProcessoMortoRipreso()
{
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString percorso = cartella.filePath(QStringLiteral("DatiGransorte.csv"));
    QVERIFY(Scrivi(percorso, Storico));
    Detentore altro(percorso);
    QVERIFY(altro.pronto());
    altro.uccidi();
    QVERIFY(QFileInfo::exists(percorso + QStringLiteral(".lock")));

    TListaRighe lista;
    // The append must succeed, add Riga plus CRLF after Storico, and remove the ".lock" file
    // afterwards.
    QCOMPARE(AggiungiEstrazione(lista, percorso, Riga), u"Estrazione salvata con successo!"_s);
    QCOMPARE(Leggi(percorso), Storico + Riga.toLatin1() + "\r\n");
    QVERIFY(!QFileInfo::exists(percorso + QStringLiteral(".lock")));
}

void TestScritture::storicoInUsoNelloStessoProcesso()
{
    // The window's thread and its worker are two writers of one process.
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString percorso = cartella.filePath(QStringLiteral("DatiGransorte.csv"));
    QVERIFY(Scrivi(percorso, Storico));
    // The test thread takes the lock itself. The worker below must then treat it as in use even
    // though both threads belong to one process.
    BloccoFile blocco(percorso);
    QVERIFY(blocco.Prendi());
    QString messaggio;
    // The lambda captures `messaggio` by reference. It is read only after wait() returns, so the
    // two threads never touch it at once.
    QThread *lavoro = QThread::create([&] {
        TListaRighe lista;
        messaggio = AggiungiEstrazione(lista, percorso, Riga);
    });
    lavoro->start();
    QVERIFY(lavoro->wait(60000));
    delete lavoro;
    QVERIFY2(messaggio.contains(u"è in uso"), qPrintable(messaggio));
    QCOMPARE(Leggi(percorso), Storico);
}

void TestScritture::storicoCambiatoPrimaDelCommit_data()
{
    QTest::addColumn<bool>("importa");
    QTest::addColumn<QByteArray>("editore");
    // The editor's save adds one line, so the file grows.
    const QByteArray altraRiga = Storico + "04/01/2024;1;2;3;4;5;6;7;8;2\r\n";
    QTest::newRow("estrazione, riga aggiunta") << false << altraRiga;
    QTest::newRow("importazione, riga aggiunta") << true << altraRiga;
    // Same size, other bytes: only the content tells.
    QByteArray stessaLunghezza = Storico;
    // Changing "20" to "21" keeps the byte count the same. A check on size alone would miss this
    // change.
    stessaLunghezza.replace("20;7;1", "21;7;1");
    QTest::newRow("estrazione, stessa lunghezza") << false << stessaLunghezza;
    QTest::newRow("importazione, stessa lunghezza") << true << stessaLunghezza;
    // An empty `editore` makes the hook delete the history instead of writing it.
    QTest::newRow("estrazione, file tolto") << false << QByteArray();
}

// The hook runs between the writer's read and its commit. The writer must notice the change,
// refuse, and leave the file exactly as the editor left it.
void TestScritture::storicoCambiatoPrimaDelCommit()
{
    QFETCH(bool, importa);
    QFETCH(QByteArray, editore);
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString percorso = cartella.filePath(QStringLiteral("DatiGransorte.csv"));
    QVERIFY(Scrivi(percorso, Storico));
    // An editor that ignores the lock saves between the read and the commit.
    const auto editoreSalva = [&] {
        if (editore.isEmpty())
            QFile::remove(percorso);
        else
            Scrivi(percorso, editore);
    };
    QString messaggio;
    if (importa) {
        // Analizza gives the mapping that this ImportaInStorico overload needs alongside the hook.
        const Esito<Importa::TAnteprima> anteprima = Importa::Analizza(Archivio, 2026);
        QVERIFY(anteprima.Riuscito());
        const Esito<Importa::TEsito> esito =
            Importa::ImportaInStorico(Archivio, anteprima->mappatura, percorso, 2026, editoreSalva);
        messaggio = esito.Messaggio();
        QVERIFY(!esito.Riuscito()); // nothing added
    } else {
        TListaRighe lista;
        messaggio = AggiungiEstrazione(lista, percorso, Riga, editoreSalva);
    }
    QVERIFY2(messaggio.startsWith(u"Errore durante il salvataggio: il file ")
                 && messaggio.contains(u"è stato cambiato da un altro programma"),
             qPrintable(messaggio));
    // The file must exist only for rows where the editor saved something. For the row where the
    // file is removed, the next check expects Leggi to return empty bytes.
    QCOMPARE(QFileInfo::exists(percorso), !editore.isEmpty());
    QCOMPARE(Leggi(percorso), editore);
}

// Each writer meets three kinds of object where the lock file should be. The link row expects the
// FIFO reason, so the link is followed to what it points at.
void TestScritture::bloccoNonRegolare_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("importa");
    QTest::addColumn<QString>("motivo");
    for (const bool importa : {false, true}) {
        const char *chi = importa ? "importazione" : "nuova estrazione";
        QTest::addRow("%s, FIFO", chi) << u"fifo"_s << importa << u"al suo posto c'è una FIFO"_s;
        QTest::addRow("%s, cartella", chi) << u"cartella"_s << importa << u"al suo posto c'è una cartella"_s;
        QTest::addRow("%s, collegamento a una FIFO", chi)
            << u"collegamento"_s << importa << u"al suo posto c'è una FIFO"_s;
    }
}

// Something other than a lock file where the lock goes: refused by name at
// once, where reading a FIFO there used to hang the writer for ever.
void TestScritture::bloccoNonRegolare()
{
    QFETCH(QString, tipo);
    QFETCH(bool, importa);
    QFETCH(QString, motivo);
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString percorso = cartella.filePath(QStringLiteral("DatiGransorte.csv"));
    QVERIFY(Scrivi(percorso, Storico));
    // The expected message names the lock by the history's canonical path plus ".lock", so the
    // test builds the same string here.
    const QString blocco = QFileInfo(percorso).canonicalFilePath() + u".lock"_s;
    // "altrove" is the FIFO that the link row points the lock path at.
    const QString fifo = cartella.filePath(QStringLiteral("altrove"));
    if (tipo == u"cartella") {
        QVERIFY(QDir().mkdir(blocco));
    } else {
        // The "fifo" row makes the FIFO on the lock path itself. The "collegamento" row makes it
        // on "altrove" and then links the lock path to it.
        QCOMPARE(::mkfifo(QFile::encodeName(tipo == u"fifo" ? blocco : fifo).constData(), 0600), 0);
        if (tipo == u"collegamento")
            QVERIFY(QFile::link(fifo, blocco));
    }

    QString messaggio;
    // The writer runs on a thread so that a hang shows up as a timeout instead of blocking the
    // whole test.
    QThread *lavoro = QThread::create([&] {
        if (importa) {
            messaggio = Importa::ImportaInStorico(Archivio, percorso, 2026).Messaggio();
        } else {
            TListaRighe lista;
            messaggio = AggiungiEstrazione(lista, percorso, Riga);
        }
    });
    lavoro->start();
    if (!lavoro->wait(20000)) {
        // A writer on the FIFO lets the stuck open go, so the test can end.
        QFile scrittore(tipo == u"fifo" ? blocco : fifo);
        if (scrittore.open(QIODevice::WriteOnly))
            scrittore.close();
        lavoro->wait();
        delete lavoro;
        QFAIL("the writer hangs on the lock");
    }
    delete lavoro;
    // The whole message is compared, including the lock's path and the reason for the given row.
    QCOMPARE(messaggio, u"Errore durante il salvataggio: il file di blocco "_s + blocco + u" non si può usare ("_s
                            + motivo + u"): toglierlo e riprovare"_s);
    QCOMPARE(Leggi(percorso), Storico);
}

void TestScritture::esportaSuDiscoPieno()
{
    // A small tmpfs that can be filled quickly. Without root the mount fails and the test is
    // skipped.
    DiscoPiccolo disco(16);
    if (!disco.montato())
        QSKIP("mounting a tmpfs needs root");
    const QString percorso = disco.percorso(QStringLiteral("ritardi.csv"));
    const QByteArray vecchio = "numero;ritardo\r\n1;3\r\n2;0\r\n";
    QVERIFY(Scrivi(percorso, vecchio));
    // The old export is written before the disk is filled, so only the new content lacks room.
    Riempi(disco);

    // Small enough to stay in Qt's buffer until the commit.
    const Esito<void> scritto = Esporta::ScriviFile(percorso, QByteArray(2000, 'a'));
    QVERIFY(!scritto);
    // Esporta's message names only the file name, not its full path.
    QCOMPARE(scritto.Messaggio(), u"Impossibile salvare ritardi.csv: spazio su disco esaurito"_s);
    QCOMPARE(Leggi(percorso), vecchio);
}

void TestScritture::esportaSuFifoRifiutato()
{
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString fifo = cartella.filePath(QStringLiteral("uscita.csv"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The export must be refused by the file's type, and the FIFO must still be a FIFO afterwards
    // rather than replaced by a regular file.
    const Esito<void> scritto = Esporta::ScriviFile(fifo, "a;b\r\n");
    QVERIFY(!scritto);
    QCOMPARE(scritto.Messaggio(), u"Impossibile salvare uscita.csv: al suo posto c'è una FIFO"_s);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));

    // A device is refused the same way. ScriviFileIntero's message gives the full path, unlike
    // Esporta's.
    const Esito<void> dispositivo = ScriviFileIntero(QStringLiteral("/dev/null"), "x");
    QVERIFY(!dispositivo);
    QCOMPARE(dispositivo.Messaggio(), u"Impossibile scrivere il file /dev/null: al suo posto c'è un dispositivo"_s);
}

void TestScritture::scriviFileInteroTieneIlVecchio()
{
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString percorso = cartella.filePath(QStringLiteral("tabella.csv"));
    QVERIFY(Scrivi(percorso, "vecchio\r\n"));
    // A failure before the commit leaves the old file and no stray one.
    QVERIFY_THROWS_EXCEPTION(Errore, ScriviFileIntero(percorso, "nuovo\r\n", [] { throw Errore(u"no"_s); }));
    QCOMPARE(Leggi(percorso), QByteArray("vecchio\r\n"));
    // The directory must hold only the target file, so no temporary copy is left behind.
    QCOMPARE(QDir(cartella.path()).entryList(QDir::Files), QStringList{u"tabella.csv"_s});
    // Without the hook, the same call replaces the content.
    QVERIFY(ScriviFileIntero(percorso, "nuovo\r\n"));
    QCOMPARE(Leggi(percorso), QByteArray("nuovo\r\n"));
}

void TestScritture::bigliettoSuDiscoPienoSoloRigheIntere()
{
    DiscoPiccolo disco(16);
    if (!disco.montato())
        QSKIP("mounting a tmpfs needs root");
    const QString percorso = disco.percorso(QStringLiteral("ngenera/Gransorte_Estrazione_1.txt"));
    QVERIFY(QDir().mkpath(QFileInfo(percorso).path()));
    // The file's last page has a little room left: the next line fits in part.
    QByteArray vecchio;
    // Six-number ticket lines are added until the file reaches at least 4000 bytes, so it does not
    // end exactly on a page boundary.
    for (int i = 1; vecchio.size() < 4000; ++i)
        vecchio += RigaBiglietto(i, {1, 2, 3, 4, 5, 6}).toLatin1() + "\r\n";
    QVERIFY(Scrivi(percorso, vecchio));
    Riempi(disco);

    // Ticket 99 carries 200 copies of 45, a line too long for the little room left on the disk.
    const QString lunga = RigaBiglietto(99, QList<qint32>(200, 45));
    QVERIFY_THROWS_EXCEPTION(Errore, AccodaBiglietto(percorso, lunga));
    QCOMPARE(Leggi(percorso), vecchio);
    // LeggiBiglietti gives one entry per line, so the count must equal the number of line feeds in
    // the old file.
    QCOMPARE(LeggiBiglietti(percorso).size(), vecchio.count('\n'));
}

void TestScritture::bigliettoDopoUnaRigaTagliata()
{
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString percorso = cartella.filePath(u"Gransorte_Estrazione_1.txt"_s);
    // What a full disk left behind before lines were written whole.
    QVERIFY(Scrivi(percorso, "Estrazione 1: 1 2 3 4 5 6\r\nEstrazio"));
    // The file ends in the fragment "Estrazio" with no CRLF. The new ticket must still land on a
    // line of its own.
    AccodaBiglietto(percorso, u"Estrazione 2: 7 8 9 10 11 12"_s);
    // The fragment stays as its own entry between the old line and the new one.
    QCOMPARE(LeggiBiglietti(percorso),
             QStringList({u"Estrazione 1: 1 2 3 4 5 6"_s, u"Estrazio"_s, u"Estrazione 2: 7 8 9 10 11 12"_s}));
}

namespace {

// What stands in the way of a write to the ticket file.
enum class Ostacolo { DiscoPieno, SolaLettura, Fifo, InUso, Cambiato, CartellaImpossibile };

} // namespace

// Registers Ostacolo with the meta-type system so addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Ostacolo)

void TestScritture::bigliettiRifiutati_data()
{
    // `messaggio` holds "%1" where the path goes. Rows without "%1" are compared as they stand.
    QTest::addColumn<Ostacolo>("ostacolo");
    QTest::addColumn<bool>("svuota"); // "CANCELLA" rather than an append
    // The message, %1 standing for the file's path.
    QTest::addColumn<QString>("messaggio");
    const QString cambiato = u"Il file %1 è stato cambiato da un altro programma mentre lo si aggiornava: "
                             u"non è stato scritto nulla, riprovare"_s;
    const QString inUso = u"Il file %1 è in uso da un'altra finestra o da un altro programma: riprovare tra poco"_s;
    // No longer the English "Disk full" whatever the cause.
    QTest::newRow("disco pieno") << Ostacolo::DiscoPieno << false
                                 << u"Impossibile scrivere il file %1: spazio su disco esaurito"_s;
    QTest::newRow("sola lettura") << Ostacolo::SolaLettura << false
                                  << u"Impossibile scrivere il file %1: il file è in sola lettura"_s;
    QTest::newRow("sola lettura, cancella") << Ostacolo::SolaLettura << true
                                            << u"Impossibile scrivere il file %1: il file è in sola lettura"_s;
    // A FIFO is refused by name at once, with no open that waits for a writer.
    QTest::newRow("fifo") << Ostacolo::Fifo << false
                          << u"Impossibile leggere il file %1: al suo posto c'è una FIFO"_s;
    QTest::newRow("fifo, cancella") << Ostacolo::Fifo << true
                                    << u"Impossibile leggere il file %1: al suo posto c'è una FIFO"_s;
    QTest::newRow("in uso") << Ostacolo::InUso << false << inUso;
    QTest::newRow("in uso, cancella") << Ostacolo::InUso << true << inUso;
    QTest::newRow("cambiato") << Ostacolo::Cambiato << false << cambiato;
    QTest::newRow("cambiato, cancella") << Ostacolo::Cambiato << true << cambiato;
    // The folder cannot be made: the design's own text for a missing path.
    QTest::newRow("cartella impossibile") << Ostacolo::CartellaImpossibile << false << u"Invalid filename"_s;
}

void TestScritture::bigliettiRifiutati()
{
    QFETCH(Ostacolo, ostacolo);
    QFETCH(bool, svuota);
    QFETCH(QString, messaggio);

    // Only the full-disk and read-only cases need the tmpfs. The other cases work in a plain
    // temporary folder.
    const bool suDisco = ostacolo == Ostacolo::DiscoPieno || ostacolo == Ostacolo::SolaLettura;
    std::optional<DiscoPiccolo> disco;
    if (suDisco) {
        disco.emplace(16);
        if (!disco->montato())
            QSKIP("mounting a tmpfs needs root");
    }
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const auto percorsoDi = [&](const QString &nome) {
        return suDisco ? disco->percorso(nome) : cartella.filePath(nome);
    };
    // Remounts the tmpfs, found as the folder of a name inside it, with "ro" or "rw". It returns
    // the exit code of mount.
    const auto rimonta = [&](const QString &modo) {
        return QProcess::execute(u"mount"_s, {u"-o"_s, u"remount,"_s + modo, QFileInfo(percorsoDi(u"x"_s)).absolutePath()});
    };
    // The ticket file sits in an "ngenera" subfolder, which the writer has to reach or create.
    const QString percorso = percorsoDi(u"ngenera/Gransorte_Estrazione_1.txt"_s);
    QByteArray vecchio = "Estrazione 1: 1 2 3 4 5 6\r\nEstrazione 2: 7 8 9 10 11 12\r\n";

    std::unique_ptr<Detentore> altro;
    std::function<void()> primaDelCommit;
    switch (ostacolo) {
    case Ostacolo::DiscoPieno:
        QVERIFY(QDir().mkpath(QFileInfo(percorso).path()));
        QVERIFY(Scrivi(percorso, vecchio));
        Riempi(*disco);
        break;
    case Ostacolo::SolaLettura:
        QVERIFY(QDir().mkpath(QFileInfo(percorso).path()));
        QVERIFY(Scrivi(percorso, vecchio));
        // The remount must succeed, or the row would not test a read-only disk at all.
        QCOMPARE(rimonta(u"ro"_s), 0);
        break;
    case Ostacolo::Fifo:
        QVERIFY(QDir().mkpath(QFileInfo(percorso).path()));
        QCOMPARE(::mkfifo(QFile::encodeName(percorso).constData(), 0600), 0);
        // A FIFO has no old content to compare.
        vecchio.clear();
        break;
    case Ostacolo::InUso:
        QVERIFY(QDir().mkpath(QFileInfo(percorso).path()));
        QVERIFY(Scrivi(percorso, vecchio));
        altro = std::make_unique<Detentore>(percorso);
        QVERIFY(altro->pronto());
        break;
    case Ostacolo::Cambiato:
        QVERIFY(QDir().mkpath(QFileInfo(percorso).path()));
        QVERIFY(Scrivi(percorso, vecchio));
        // An editor that ignores the lock saves between the read and the commit.
        vecchio += "Estrazione 9: 9 19 29 39 49 59\r\n";
        primaDelCommit = [&] { Scrivi(percorso, vecchio); };
        break;
    case Ostacolo::CartellaImpossibile:
        // A regular file named "ngenera" takes the folder's place, so the folder cannot be made.
        QVERIFY(Scrivi(percorsoDi(u"ngenera"_s), "non una cartella"));
        vecchio.clear();
        break;
    }

    QString detto;
    try {
        if (svuota)
            SvuotaBiglietti(percorso, primaDelCommit);
        else
            AccodaBiglietti(percorso, [](qsizetype) { return QStringList{u"Estrazione 3: 45 3 78 12 90 33"_s}; },
                            primaDelCommit);
    } catch (const Errore &errore) {
        detto = errore.messaggio();
    }
    // "%1" is replaced by the path. "Invalid filename" has no "%1" and is compared unchanged.
    QCOMPARE(detto, messaggio.contains(u"%1") ? messaggio.arg(percorso) : messaggio);
    // Nothing written, and nothing half written.
    if (ostacolo != Ostacolo::Fifo && ostacolo != Ostacolo::CartellaImpossibile)
        QCOMPARE(Leggi(percorso), vecchio);
    // Puts the tmpfs back to read-write before `disco` is destroyed.
    if (ostacolo == Ostacolo::SolaLettura)
        rimonta(u"rw"_s);
}

void TestScritture::bigliettiDaDueScrittoriNumeratiInFila()
{
    // Two windows saving systems at once: each numbers on from the lines the
    // other has written, never from a count read before the other's write.
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString percorso = cartella.filePath(u"ngenera/Gransorte_Estrazione_1.txt"_s);
    // 40 calls per thread with 2 lines each gives 160 lines in all, numbered 1 to 160.
    constexpr int Scritture = 40;
    std::atomic<int> errori = 0;
    const auto scrittore = [&] {
        for (int i = 0; i < Scritture; ++i) {
            try {
                // The generator numbers its two lines from the count of lines already present,
                // `presenti`. With 6 lines present it writes 7 and 8. If a count went stale, two
                // lines would share a number.
                AccodaBiglietti(percorso, [](qsizetype presenti) {
                    return QStringList{RigaBiglietto(qint32(presenti) + 1, {1, 2, 3, 4, 5, 6}),
                                       RigaBiglietto(qint32(presenti) + 2, {7, 8, 9, 10, 11, 12})};
                });
            } catch (const Errore &) {
                // Every thrown Errore is counted. None is allowed, so neither writer may give up
                // because of the other's lock.
                ++errori;
            }
        }
    };
    // The unique_ptrs delete the threads however the test ends.
    std::unique_ptr<QThread> primo(QThread::create(scrittore));
    std::unique_ptr<QThread> secondo(QThread::create(scrittore));
    primo->start();
    secondo->start();
    QVERIFY(primo->wait(120000));
    QVERIFY(secondo->wait(120000));
    QCOMPARE(errori.load(), 0);
    const QStringList righe = LeggiBiglietti(percorso);
    QCOMPARE(righe.size(), 4 * Scritture);
    // Line i must carry the number i + 1, so no number is repeated or skipped.
    for (int i = 0; i < righe.size(); ++i)
        QVERIFY2(righe.at(i).startsWith(u"Estrazione %1: "_s.arg(i + 1)), qPrintable(righe.at(i)));
}

int main(int argc, char *argv[])
{
    // The holder of a lock for storicoInUsoDaUnAltroProcesso.
    if (argc == 3 && qstrcmp(argv[1], "--figlio-blocca") == 0) {
        QCoreApplication applicazione(argc, argv);
        BloccoFile blocco(QString::fromLocal8Bit(argv[2]));
        // On failure nothing is printed, so the parent's pronto() stays false.
        if (!blocco.Prendi())
            return 1;
        std::fputs("preso\n", stdout);
        // stdout here is a pipe, so it is fully buffered. Without the flush, the parent would wait
        // 30 s for "preso" and give up.
        std::fflush(stdout);
        // The 60-second sleep keeps the lock held until Detentore kills the process.
        QThread::sleep(60);
        return 0;
    }
    // Without the flag, the binary runs the tests.
    QCoreApplication applicazione(argc, argv);
    TestScritture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scritture.moc"
