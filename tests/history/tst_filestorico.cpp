// SPDX-License-Identifier: GPL-3.0-or-later
// The history file's one writer: a line replaced or deleted leaves every
// other byte as it was, in every encoding and with any line ends; the undo
// puts the file back exactly; and every change, the append included, is
// refused with nothing written when the lock is taken, the file changed
// under it, or the line is no longer the one read.
#include "common/cartellatemporanea.h"
#include "common/storicoprova.h"
#include "core/bloccofile.h"
#include "history/filestorico.h"
#include "history/listarighe.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringEncoder>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The writer supplies the file name, so every path here follows it. The refusal messages below,
// though, spell the name out in full.
const QString NomeFile = FileStorico::NomeFile();
const QString Prima = u"01/03/2025;1;2;3;4;5;6;7;8;9"_s;
const QString Seconda = u"04/03/2025;10;20;30;40;50;60;70;8;10"_s;
// Corretta differs from Seconda only in its seventh field, 60 becoming 61. A replace therefore
// changes one byte inside a line of the same length.
const QString Corretta = u"04/03/2025;10;20;30;40;50;61;70;8;10"_s;
const QByteArray Storico = RigaIntestazione + Prima.toLatin1() + "\r\n" + Seconda.toLatin1() + "\r\n";

QByteArray Utf16(QStringConverter::Encoding codifica, const QString &testo)
{
    // WriteBom puts the byte order mark in front. The writer then sees the marked UTF-16 files
    // that the case names call "con marca".
    QStringEncoder encoder(codifica, QStringConverter::Flag::WriteBom);
    return encoder.encode(testo);
}

// Nothing but the history in the folder: no file left by a save, no lock.
bool SoloIlFile()
{
    // The whole listing, hidden and system entries included, must equal exactly the one name. Any
    // temporary file, lock or .annulla file left behind fails the check.
    return QDir::current().entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System)
           == QStringList{NomeFile};
}

// These are the four writing operations run by the shared data-driven cases.
enum class Operazione { Accoda, Sostituisci, Elimina, Ripristina };

// An operation on Storico, made ready in the current folder: the file as the
// operation finds it, and for the undo the change it undoes.
struct Preparata
{
    Operazione operazione;
    QByteArray file;
    std::optional<ModificaStorico> modifica;
};

std::optional<Preparata> Prepara(Operazione operazione)
{
    Preparata p{operazione, Storico, {}};
    if (!Scrivi(NomeFile, Storico))
        return std::nullopt;
    if (operazione == Operazione::Ripristina) {
        const auto fatta = FileStorico().Sostituisci(3, Seconda, Corretta);
        // The outer Esito must succeed and the optional inside must hold a change. An empty
        // optional means nothing was written.
        if (!fatta || !fatta->has_value())
            return std::nullopt;
        p.modifica = **fatta;
        // The file as Ripristina will find it, after the replace. When the undo is refused, these
        // bytes must stay.
        p.file = Leggi(NomeFile);
    }
    return p;
}

// The message of a failure, empty on success; scritto tells whether the
// file was replaced.
struct Esecuzione
{
    QString messaggio;
    bool scritto = false;
};

// The FileStorico is passed in, so a case can hand over one with hooks set, or a fresh one built
// on another thread.
Esecuzione Esegui(const Preparata &p, const FileStorico &file)
{
    const auto DaModifica = [](const Esito<std::optional<ModificaStorico>> &esito) {
        // The operation counts as written only when the outcome succeeds and holds a change.
        return Esecuzione{esito.Messaggio(), esito && esito->has_value()};
    };
    switch (p.operazione) {
    case Operazione::Accoda: {
        TListaRighe lista;
        const Esito<bool> esito = file.Accoda(lista, {u"07/03/2025;11;12;13;14;15;16;17;18;11"_s});
        // For Accoda, the bool inside a success tells whether lines were added. False with success
        // means nothing was appended.
        return {esito.Messaggio(), esito && *esito};
    }
    case Operazione::Sostituisci:
        return DaModifica(file.Sostituisci(3, Seconda, Corretta));
    case Operazione::Elimina:
        return DaModifica(file.Elimina(2, Prima));
    case Operazione::Ripristina:
        // p.modifica is set by Prepara only for Ripristina, so only that row dereferences it.
        return DaModifica(file.Ripristina(*p.modifica));
    }
    // This is reached only by a value outside the enum, and returns an empty message with nothing
    // written.
    return {};
}

// Fills the data table shared by storicoInUso and cambiatoPrimaDelCommit, with one row per
// operation.
void Operazioni()
{
    QTest::addColumn<Operazione>("operazione");
    QTest::newRow("accoda") << Operazione::Accoda;
    QTest::newRow("sostituisci") << Operazione::Sostituisci;
    QTest::newRow("elimina") << Operazione::Elimina;
    QTest::newRow("ripristina") << Operazione::Ripristina;
}

} // namespace

class TestFileStorico : public QObject
{
    Q_OBJECT

private slots:
    void modifica_data();
    void modifica();
    void rifiuti_data();
    void rifiuti();
    void ripristinoDopoUnAltroCambioRifiutato();
    void accodaDecideSulFileLetto();

    void storicoInUso_data() { Operazioni(); }
    void storicoInUso();
    void cambiatoPrimaDelCommit_data() { Operazioni(); }
    void cambiatoPrimaDelCommit();
    void annullato_data();
    void annullato();

    void posizioniComeLeRighe_data();
    void posizioniComeLeRighe();

    void annullaSuDiscoInUnAltroAvvio();
    void copiaPerAnnullareGuasta_data();
    void copiaPerAnnullareGuasta();
    void modificaRifiutataLasciaLaCopiaPrecedente();
    void trovaLoStorico_data();
    void trovaLoStorico();
};

void TestFileStorico::modifica_data()
{
    // elimina chooses delete or replace, and riga counts from 1. For a delete, nuova is empty, and
    // dopo is the exact byte content expected after the change.
    QTest::addColumn<bool>("elimina");
    QTest::addColumn<QByteArray>("prima");
    QTest::addColumn<qsizetype>("riga");
    QTest::addColumn<QString>("nuova");
    QTest::addColumn<QByteArray>("dopo");

    // addRow returns the row, so the caller keeps streaming the remaining columns after the first
    // one is filled here.
    const auto sostituisci = [](const char *nome) -> QTestData & {
        return QTest::addRow("sostituisci, %s", nome) << false;
    };
    const auto elimina = [](const char *nome) -> QTestData & { return QTest::addRow("elimina, %s", nome) << true; };
    const QByteArray prima = Prima.toLatin1();
    const QByteArray seconda = Seconda.toLatin1();
    const QByteArray corretta = Corretta.toLatin1();

    // Only Seconda's bytes become Corretta's. The header and every CR LF stay as they were.
    sostituisci("ansi, CR LF") << Storico << qsizetype(3) << Corretta
                               << RigaIntestazione + prima + "\r\n" + corretta + "\r\n";
    sostituisci("riga in mezzo, più corta")
        << "H\r\n" + prima + "\r\n" + seconda + "\r\n" << qsizetype(2) << u"01/03/2025;1;2;3;4;5;6;7;8;1"_s
        << "H\r\n01/03/2025;1;2;3;4;5;6;7;8;1\r\n" + seconda + "\r\n";
    // Each line keeps its own end, the changed one too.
    sostituisci("a capo misti") << "H\n" + prima + "\r" + seconda + "\n\r\nx" << qsizetype(2) << Corretta
                                << "H\n" + corretta + "\r" + seconda + "\n\r\nx";
    // The last line has no line end, and the replacement must not gain one.
    sostituisci("ultima riga senza a capo") << "H\r\n" + seconda << qsizetype(2) << Corretta << "H\r\n" + corretta;
    // Bytes of Windows-1252, the undefined 0x81 too, stay in the other lines.
    sostituisci("ansi con byte alti") << "Data \xE8 \x80 \x81\r\n" + seconda + "\r\ncaff\xE8\r\n" << qsizetype(2)
                                      << Corretta << "Data \xE8 \x80 \x81\r\n" + corretta + "\r\ncaff\xE8\r\n";
    // The UTF-8 mark and the UTF-8 bytes in the other lines stay as they are.
    sostituisci("utf-8 con marca") << "\xEF\xBB\xBF" "Data \xC3\xA8\n" + seconda + "\ncaff\xC3\xA8\n" << qsizetype(2)
                                   << Corretta << "\xEF\xBB\xBF" "Data \xC3\xA8\n" + corretta + "\ncaff\xC3\xA8\n";
    // The new line is written as UTF-16LE. The mark and the CR LF and lone CR ends around it keep
    // their bytes.
    sostituisci("utf-16le con marca")
        << Utf16(QStringConverter::Utf16LE, u"Data è\r\n"_s + Seconda + u"\rcaffè €"_s) << qsizetype(2) << Corretta
        << Utf16(QStringConverter::Utf16LE, u"Data è\r\n"_s + Corretta + u"\rcaffè €"_s);
    // This replacement holds è and €, so it must be encoded as UTF-16BE units. The expected file
    // is the whole text re-encoded.
    sostituisci("utf-16be con marca")
        << Utf16(QStringConverter::Utf16BE, u"Data è\n"_s + Seconda + u"\n"_s) << qsizetype(2) << u"caffè €"_s
        << Utf16(QStringConverter::Utf16BE, u"Data è\ncaffè €\n"_s);
    // Broken UTF-16 is read as ANSI, line by line, and stays so.
    const QByteArray rotto("\xFF\xFE" "D\x00\n", 5);
    // rotto is 5 bytes long, an odd count, so it is not whole UTF-16. The expected output keeps
    // those bytes untouched around the new line.
    sostituisci("utf-16 di lunghezza dispari") << rotto + seconda + "\nz" << qsizetype(2) << Corretta
                                               << rotto + corretta + "\nz";

    elimina("in mezzo") << Storico << qsizetype(2) << QString() << RigaIntestazione + seconda + "\r\n";
    elimina("l'ultima") << Storico << qsizetype(3) << QString() << RigaIntestazione + prima + "\r\n";
    // The line before keeps its end: nothing but the deleted line changes.
    elimina("l'ultima senza a capo") << QByteArray("H\n1\r\n2") << qsizetype(3) << QString() << QByteArray("H\n1\r\n");
    elimina("una riga vuota") << QByteArray("H\r\n1\r\n\r\n2\r\n") << qsizetype(3) << QString()
                              << QByteArray("H\r\n1\r\n2\r\n");
    // Only lone CR ends here: "1\r" is removed and the other two lines keep their CR.
    elimina("solo CR") << QByteArray("H\r1\r2\r") << qsizetype(2) << QString() << QByteArray("H\r2\r");
    // A lone CR then, after the deleted line, an empty line ended by LF: they
    // must not meet as one CR LF, which would lose the empty line; nor may
    // the CR before an empty line ended by a lone CR.
    elimina("tra un CR e una riga vuota") << QByteArray("H\rX\n\n1") << qsizetype(2) << QString()
                                          << QByteArray("H\r\n\n1");
    // Lines are H, an empty line ended by CR, X, an empty line ended by LF, and 1. The expected
    // bytes turn that CR into CR LF, so two empty lines remain after H.
    elimina("dopo una riga vuota finita da CR") << QByteArray("H\r\rX\n\n1") << qsizetype(3) << QString()
                                                << QByteArray("H\r\r\n\n1");
    elimina("utf-16le tra un CR e una riga vuota")
        << Utf16(QStringConverter::Utf16LE, u"H\rX\r\n\n1"_s) << qsizetype(2) << QString()
        << Utf16(QStringConverter::Utf16LE, u"H\r\n\n1"_s);
    elimina("utf-8 con marca") << QByteArray("\xEF\xBB\xBFH\ncaff\xC3\xA8\n1\n") << qsizetype(2) << QString()
                               << QByteArray("\xEF\xBB\xBFH\n1\n");
    elimina("utf-16be con marca") << Utf16(QStringConverter::Utf16BE, u"H è\r\n1\r\n2 €\r\n"_s) << qsizetype(2)
                                  << QString() << Utf16(QStringConverter::Utf16BE, u"H è\r\n2 €\r\n"_s);
}

// Every other byte stays, the file reads back with the change, the undo
// gives back the file exactly and its own undo the change again.
void TestFileStorico::modifica()
{
    QFETCH(bool, elimina);
    QFETCH(QByteArray, prima);
    QFETCH(qsizetype, riga);
    QFETCH(QString, nuova);
    QFETCH(QByteArray, dopo);

    // Every case reads and writes NomeFile by a relative path and checks QDir::current(). Each
    // relies on the folder set up here being the current one.
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(NomeFile, prima));
    const FileStorico file;
    TListaRighe lista;
    QVERIFY(file.Carica(lista));
    // The guard text is taken from Carica's own reading, so it matches exactly what the writer
    // compares. Riga counts from 0 while riga counts from 1.
    const QString letta = lista.Riga(riga - 1);
    const auto fatta = elimina ? file.Elimina(riga, letta) : file.Sostituisci(riga, letta, nuova);
    QVERIFY2(fatta, qPrintable(fatta.Messaggio()));
    QVERIFY(fatta->has_value());
    QCOMPARE(Leggi(NomeFile), dopo);
    QVERIFY(SoloIlFile());
    TListaRighe riletta;
    QVERIFY(file.Carica(riletta));
    // After reloading, a delete leaves one line fewer and a replace keeps the count.
    QCOMPARE(riletta.Conta(), lista.Conta() - (elimina ? 1 : 0));
    if (!elimina)
        QCOMPARE(riletta.Riga(riga - 1), nuova);

    // Prima() holds the whole file as it was before the change, and that is what the undo writes
    // back.
    QCOMPARE((*fatta)->Prima(), prima);
    const auto annullata = file.Ripristina(**fatta);
    QVERIFY2(annullata && annullata->has_value(), qPrintable(annullata.Messaggio()));
    QCOMPARE(Leggi(NomeFile), prima);
    // Ripristina returns its own change, so undoing the undo performs the change again and yields
    // dopo.
    const auto rifatta = file.Ripristina(**annullata);
    QVERIFY2(rifatta && rifatta->has_value(), qPrintable(rifatta.Messaggio()));
    QCOMPARE(Leggi(NomeFile), dopo);
    QVERIFY(SoloIlFile());
}

void TestFileStorico::rifiuti_data()
{
    // letta is the text the caller claims to have read at riga. motivo is the reason that follows
    // the common "Errore durante il salvataggio: " prefix.
    QTest::addColumn<bool>("elimina");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qsizetype>("riga");
    QTest::addColumn<QString>("letta");
    QTest::addColumn<QString>("nuova");
    QTest::addColumn<QString>("motivo");

    // %1 is filled with the line number asked for, even when that line does not exist.
    const QString cambiata = u"la riga %1 del file DatiGransorte.csv non è più quella letta: il file è stato "
                             u"cambiato da un altro programma, non è stato scritto nulla, riprovare"_s;
    const QString intestazione = u"la riga 1 del file DatiGransorte.csv è l'intestazione, non un'estrazione"_s;
    // The header as read is RigaIntestazione without its last two bytes, which are its line end.
    const QString intestazioneLetta = QString::fromLatin1(RigaIntestazione.chopped(2));

    QTest::newRow("l'intestazione") << false << Storico << qsizetype(1) << intestazioneLetta << Corretta
                                    << intestazione;
    QTest::newRow("eliminare l'intestazione") << true << Storico << qsizetype(1) << intestazioneLetta << QString()
                                              << intestazione;
    // Another program changed the line, or the lines moved, since the read.
    QTest::newRow("riga cambiata") << false << Storico << qsizetype(3) << Corretta << Prima << cambiata.arg(3);
    QTest::newRow("riga eliminata da altri") << true << Storico << qsizetype(2) << Seconda << QString()
                                             << cambiata.arg(2);
    QTest::newRow("oltre l'ultima") << true << Storico << qsizetype(4) << Seconda << QString() << cambiata.arg(4);
    QTest::newRow("riga zero") << false << Storico << qsizetype(0) << Prima << Corretta << cambiata.arg(0);
    QTest::newRow("file vuoto") << true << QByteArray() << qsizetype(2) << Prima << QString() << cambiata.arg(2);
    // The "-" content makes rifiuti write no file at all. A missing file gets the same refusal as
    // an empty one.
    QTest::newRow("nessun file") << true << QByteArray("-") << qsizetype(2) << Prima << QString() << cambiata.arg(2);
    // A line break would make two lines of one.
    QTest::newRow("a capo nella riga nuova") << false << Storico << qsizetype(2) << Prima
                                             << Prima + u"\n"_s + Seconda
                                             << u"una riga del file DatiGransorte.csv non può contenere un a capo"_s;
    // An empty replacement is refused, because removing a line is Elimina's job.
    QTest::newRow("riga nuova vuota") << false << Storico << qsizetype(2) << Prima << QString()
                                      << u"una riga del file DatiGransorte.csv non può diventare vuota"_s;
    // Storico has no mark and holds only Latin-1 bytes. The smiley has no byte in that encoding.
    QTest::newRow("carattere fuori dalla codifica")
        << false << Storico << qsizetype(2) << Prima << Prima + u" \u263A"_s
        << u"la riga contiene caratteri che la codifica del file DatiGransorte.csv non può scrivere"_s;
}

void TestFileStorico::rifiuti()
{
    QFETCH(bool, elimina);
    QFETCH(QByteArray, file);
    QFETCH(qsizetype, riga);
    QFETCH(QString, letta);
    QFETCH(QString, nuova);
    QFETCH(QString, motivo);

    CARTELLA_DI_LAVORO(cartella);
    // A content of "-" means no file is written at all.
    const bool esiste = file != "-";
    if (esiste)
        QVERIFY(cartella.scrivi(NomeFile, file));
    const FileStorico storico;
    const auto esito = elimina ? storico.Elimina(riga, letta) : storico.Sostituisci(riga, letta, nuova);
    QVERIFY(!esito);
    QCOMPARE(esito.Messaggio(), u"Errore durante il salvataggio: "_s + motivo);
    // A refusal creates no file where there was none, and removes none that existed.
    QCOMPARE(QFileInfo::exists(NomeFile), esiste);
    if (esiste) {
        QCOMPARE(Leggi(NomeFile), file);
        QVERIFY(SoloIlFile());
    }
}

// The undo puts back only the file its change wrote: a draw added since
// would be lost.
void TestFileStorico::ripristinoDopoUnAltroCambioRifiutato()
{
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(NomeFile, Storico));
    const FileStorico file;
    const auto fatta = file.Elimina(2, Prima);
    QVERIFY(fatta && fatta->has_value());
    TListaRighe lista;
    // An empty list is passed and Prima is appended after the delete. The file no longer matches
    // what the delete wrote.
    const Esito<bool> aggiunta = file.Accoda(lista, {Prima});
    QVERIFY(aggiunta && *aggiunta);
    const QByteArray dopo = Leggi(NomeFile);

    const auto annullata = file.Ripristina(**fatta);
    QVERIFY(!annullata);
    QCOMPARE(annullata.Messaggio(), u"Errore durante il salvataggio: il file DatiGransorte.csv è stato cambiato "
                                    u"dopo la modifica da annullare: non è stato scritto nulla"_s);
    QCOMPARE(Leggi(NomeFile), dopo);

    // A change that never happened undoes nothing either.
    QVERIFY(!file.Ripristina(ModificaStorico()));
    QCOMPARE(Leggi(NomeFile), dopo);
}

void TestFileStorico::accodaDecideSulFileLetto()
{
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(NomeFile, Storico));
    const FileStorico file;
    // The lines are decided on the bytes read under the lock, and none means
    // nothing is written.
    LetturaStorico vista;
    // This form of Accoda hands the reading made under the lock to the function and appends the
    // lines it returns.
    const Esito<bool> niente = file.Accoda([&vista](const LetturaStorico &letto) {
        vista = letto;
        return QStringList();
    });
    // Success holding false means nothing was appended.
    QVERIFY(niente && !*niente);
    QVERIFY(vista.esiste);
    QCOMPARE(vista.byte, Storico);
    QCOMPARE(Leggi(NomeFile), Storico);
    QVERIFY(SoloIlFile());

    const Esito<bool> una = file.Accoda([](const LetturaStorico &letto) {
        // The new line is the byte count of Storico in decimal. This proves the lines are decided
        // on the bytes read, and the line is appended with CR LF.
        return QStringList{QString::number(letto.byte.size())};
    });
    QVERIFY(una && *una);
    QCOMPARE(Leggi(NomeFile), Storico + QByteArray::number(Storico.size()) + "\r\n");

    // No file: the header comes first; and nothing to add creates no file.
    QVERIFY(QFile::remove(NomeFile));
    // With no file, esiste is false, so Prima is returned. The file then starts with the header.
    QVERIFY(file.Accoda([](const LetturaStorico &letto) {
        return letto.esiste ? QStringList() : QStringList{Prima};
    }));
    QCOMPARE(Leggi(NomeFile), RigaIntestazione + Prima.toLatin1() + "\r\n");
    QVERIFY(QFile::remove(NomeFile));
    // Nothing to append means no file is created.
    QVERIFY(file.Accoda([](const LetturaStorico &) { return QStringList(); }));
    QVERIFY(!QFileInfo::exists(NomeFile));
}

void TestFileStorico::storicoInUso()
{
    QFETCH(Operazione, operazione);
    CARTELLA_DI_LAVORO(cartella);
    const std::optional<Preparata> p = Prepara(operazione);
    QVERIFY(p);
    // Another writer of this process, as the window's worker would be.
    BloccoFile blocco(NomeFile);
    // The lock is held on this thread, so the operation must meet it on another thread.
    QVERIFY(blocco.Prendi());
    Esecuzione esito;
    QThread *altro = QThread::create([&] { esito = Esegui(*p, FileStorico()); });
    altro->start();
    // A wait returning false fails the case. The writer has to return, refused, while the lock is
    // still held.
    QVERIFY(altro->wait(60000));
    delete altro;
    QVERIFY(!esito.scritto);
    QCOMPARE(esito.messaggio, u"Errore durante il salvataggio: il file DatiGransorte.csv è in uso da un'altra "
                              u"finestra o da un altro programma: riprovare tra poco"_s);
    // The file is left exactly as Prepara made it.
    QCOMPARE(Leggi(NomeFile), p->file);
}

void TestFileStorico::cambiatoPrimaDelCommit()
{
    QFETCH(Operazione, operazione);
    CARTELLA_DI_LAVORO(cartella);
    const std::optional<Preparata> p = Prepara(operazione);
    QVERIFY(p);
    // An editor that ignores the lock saves the same size, other bytes,
    // between the read and the commit.
    QByteArray editore = p->file;
    // "7;8;9" ends Prima, which is still in the file for every operation. Replacing it with
    // "7;8;8" keeps the size the same and changes the bytes.
    editore.replace("7;8;9", "7;8;8");
    QVERIFY(editore != p->file);
    FileStorico file;
    // The hook runs between the read and the commit, and writes the editor's bytes over the file.
    file.ImpostaPrimaDelCommit([&] { Scrivi(NomeFile, editore); });
    const Esecuzione esito = Esegui(*p, file);
    QVERIFY(!esito.scritto);
    QCOMPARE(esito.messaggio, u"Errore durante il salvataggio: il file DatiGransorte.csv è stato cambiato da un "
                              u"altro programma mentre lo si aggiornava: non è stato scritto nulla, riprovare"_s);
    // The editor's bytes survive, so the writer did not overwrite them.
    QCOMPARE(Leggi(NomeFile), editore);
    QVERIFY(SoloIlFile());
}

void TestFileStorico::annullato_data()
{
    QTest::addColumn<Operazione>("operazione");
    // volta is the call of the cancel check, first or second, that answers true.
    QTest::addColumn<int>("volta");
    for (const auto &[nome, operazione] : {std::pair{"accoda", Operazione::Accoda},
                                           {"sostituisci", Operazione::Sostituisci},
                                           {"elimina", Operazione::Elimina},
                                           {"ripristina", Operazione::Ripristina}}) {
        // Once the new bytes are made, and just before the commit.
        QTest::addRow("%s, fatti i byte nuovi", nome) << operazione << 1;
        QTest::addRow("%s, prima del commit", nome) << operazione << 2;
    }
}

void TestFileStorico::annullato()
{
    QFETCH(Operazione, operazione);
    QFETCH(int, volta);
    CARTELLA_DI_LAVORO(cartella);
    const std::optional<Preparata> p = Prepara(operazione);
    QVERIFY(p);
    int chieste = 0;
    FileStorico file;
    // The callback returns true only on the volta-th call.
    file.ImpostaAnnullato([&] { return ++chieste == volta; });
    const Esecuzione esito = Esegui(*p, file);
    // A cancellation is not a failure: the message is empty and nothing is written.
    QCOMPARE(esito.messaggio, QString());
    QVERIFY(!esito.scritto);
    // Exactly volta calls are made, so the writer stops asking once it is told to stop.
    QCOMPARE(chieste, volta);
    QCOMPARE(Leggi(NomeFile), p->file);
    QVERIFY(SoloIlFile());

    // Not called off, the same writes.
    file.ImpostaAnnullato({});
    QVERIFY(Esegui(*p, file).scritto);
}

void TestFileStorico::posizioniComeLeRighe_data()
{
    QTest::addColumn<QByteArray>("byte");
    // The rows cover empty data, every kind of line end, and marks at odd places. They also cover
    // UTF-16 of odd length and a lone surrogate.
    QTest::newRow("vuoto") << QByteArray();
    QTest::newRow("ansi, ogni a capo") << QByteArray("H\r\n1\n2\r3\n\r4\r\r\n\xE8\x81");
    QTest::newRow("solo la marca utf-8") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("doppia marca utf-8") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFH\r\n1");
    QTest::newRow("marche utf-8 all'inizio delle righe")
        << QByteArray("\xEF\xBB\xBFH\r\n\xEF\xBB\xBF\xEF\xBB\xBF" "1\r\n\xEF\xBB\xBF");
    QTest::newRow("marca utf-8 con byte ansi") << QByteArray("\xEF\xBB\xBFH \xE8\r\n1\r\n");
    QTest::newRow("utf-16le") << Utf16(QStringConverter::Utf16LE, u"H è\r\n1\n\r2 \U0001F600\r"_s);
    QTest::newRow("utf-16be") << Utf16(QStringConverter::Utf16BE, u"H\u0A0D\r\n\u0D0A\n"_s);
    QTest::newRow("utf-16le dispari") << QByteArray::fromHex("fffe48000d000a00310058");
    QTest::newRow("utf-16be surrogato solo") << QByteArray::fromHex("feffd800000a0031");
}

// Replace and delete find a line where the list of lines puts it: the same
// lines, the same text, in every encoding the file is read in.
void TestFileStorico::posizioniComeLeRighe()
{
    QFETCH(QByteArray, byte);
    const TListaRighe lista = DecodificaRighe(byte);
    // Each position holds three offsets. inizio to fine spans the line's text, and fine to dopo
    // spans its line end.
    const std::vector<PosizioneRiga> posizioni = PosizioniRighe(byte);
    QCOMPARE(qsizetype(posizioni.size()), lista.Conta());
    // Starting at the first line's inizio lets a mark before it go unchecked. Empty data has no
    // lines, so fine is set to the size for the last check.
    qsizetype fine = posizioni.empty() ? byte.size() : posizioni.front().inizio;
    for (qsizetype i = 0; i < lista.Conta(); ++i) {
        const PosizioneRiga &p = posizioni[std::size_t(i)];
        // One after the other, nothing between.
        QCOMPARE(p.inizio, fine);
        // The offsets must be in order within each line.
        QVERIFY(p.inizio <= p.fine && p.fine <= p.dopo);
        fine = p.dopo;
        const std::optional<QByteArray> riga = CodificaRiga(lista.Riga(i), lista.codifica);
        QVERIFY(riga);
        // Re-encoding each listed line in the list's encoding must give exactly its bytes in the
        // file.
        QCOMPARE(*riga, byte.sliced(p.inizio, p.fine - p.inizio));
    }
    // The last line's end must reach the end of the data, so no bytes are left over.
    QCOMPARE(fine, byte.size());
}

// The undo kept beside the file serves a writer made later (another run,
// the command line after the window) and goes once used.
void TestFileStorico::annullaSuDiscoInUnAltroAvvio()
{
    CARTELLA_DI_LAVORO(cartella);
    // The file has a UTF-8 mark in front and, after Storico, an empty line ended by LF.
    const QByteArray originale = "\xEF\xBB\xBF" + Storico + "\n";
    QVERIFY(cartella.scrivi(NomeFile, originale));
    {
        FileStorico file;
        // With this set, the undo is kept in NomeFile + ".annulla". The block ends the writer, so
        // the later one can only use the disk.
        file.ImpostaAnnullaSuDisco(true);
        QVERIFY(!file.CeDaAnnullare());
        const auto fatta = file.Elimina(2, Prima);
        QVERIFY2(fatta.Riuscito(), qPrintable(fatta.Messaggio()));
    }
    QCOMPARE(cartella.leggi(NomeFile), "\xEF\xBB\xBF" + RigaIntestazione + Seconda.toLatin1() + "\r\n\n");
    // Round trip of the record itself.
    const Esito<ModificaStorico> letta = ModificaStorico::DaByte(cartella.leggi(NomeFile + u".annulla"_s));
    QVERIFY2(letta.Riuscito(), qPrintable(letta.Messaggio()));
    // The stored record holds the whole original file, mark included.
    QCOMPARE(letta->Prima(), originale);

    FileStorico dopo;
    QVERIFY(dopo.CeDaAnnullare());
    const auto annullata = dopo.RipristinaUltima();
    QVERIFY2(annullata.Riuscito(), qPrintable(annullata.Messaggio()));
    QCOMPARE(cartella.leggi(NomeFile), originale);
    QVERIFY(!dopo.CeDaAnnullare());
    // Once used, the .annulla file is gone.
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden), QStringList{NomeFile});
    // A second undo finds no record and is refused with its own message.
    const auto ancora = dopo.RipristinaUltima();
    QVERIFY(!ancora.Riuscito());
    QCOMPARE(ancora.Messaggio(), u"Non c'è nessuna modifica dello storico DatiGransorte.csv da annullare."_s);
}

void TestFileStorico::copiaPerAnnullareGuasta_data()
{
    QTest::addColumn<int>("guasto");
    // The cases are cut short, one byte changed in the stored file, a changed first byte, and an
    // empty record.
    QTest::newRow("tagliata") << 0;
    QTest::newRow("un byte cambiato nel file di prima") << 1;
    QTest::newRow("testata diversa") << 2;
    QTest::newRow("vuota") << 3;
}

// A record cut short or altered would write wrong bytes: refused, nothing written.
void TestFileStorico::copiaPerAnnullareGuasta()
{
    QFETCH(int, guasto);
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(NomeFile, Storico));
    FileStorico file;
    file.ImpostaAnnullaSuDisco(true);
    QVERIFY(file.Sostituisci(3, Seconda, Corretta).Riuscito());
    const QByteArray dopo = cartella.leggi(NomeFile);
    QByteArray copia = cartella.leggi(NomeFile + u".annulla"_s);
    switch (guasto) {
    // This drops the last 5 bytes of the record.
    case 0: copia.chop(5); break;
    case 1: copia[copia.size() - 4] = 'X'; break;
    case 2: copia[0] = 'g'; break;
    default: copia.clear(); break;
    }
    QVERIFY(cartella.scrivi(NomeFile + u".annulla"_s, copia));
    const auto annullata = file.RipristinaUltima();
    QVERIFY(!annullata.Riuscito());
    QVERIFY2(annullata.Messaggio().contains(u"la copia per annullare non è valida"_s), qPrintable(annullata.Messaggio()));
    // A refused undo leaves the file as the replace made it.
    QCOMPARE(cartella.leggi(NomeFile), dopo);
}

// A change that fails keeps the undo of the change before it.
void TestFileStorico::modificaRifiutataLasciaLaCopiaPrecedente()
{
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(NomeFile, Storico));
    FileStorico file;
    file.ImpostaAnnullaSuDisco(true);
    QVERIFY(file.Sostituisci(3, Seconda, Corretta).Riuscito());
    const QByteArray copia = cartella.leggi(NomeFile + u".annulla"_s);
    // The line no longer holds what the caller read.
    QVERIFY(!file.Elimina(3, Seconda).Riuscito());
    // The refusal leaves the record of the earlier replace unchanged.
    QCOMPARE(cartella.leggi(NomeFile + u".annulla"_s), copia);
    QVERIFY(file.RipristinaUltima().Riuscito());
    // That record still undoes the replace back to Storico.
    QCOMPARE(cartella.leggi(NomeFile), Storico);
}

void TestFileStorico::trovaLoStorico_data()
{
    QTest::addColumn<bool>("qui");
    QTest::addColumn<bool>("installato");
    QTest::addColumn<bool>("nellaCartellaDati");
    // qui puts the file in the current folder and installato puts it in the data folder. In the
    // first row both exist and the current folder wins.
    QTest::newRow("nella cartella corrente") << true << true << false;
    QTest::newRow("solo quello installato") << false << true << true;
    QTest::newRow("nessuno") << false << false << false;
}

void TestFileStorico::trovaLoStorico()
{
    QFETCH(bool, qui);
    QFETCH(bool, installato);
    QFETCH(bool, nellaCartellaDati);
    CARTELLA_DI_LAVORO(cartella);
    const QByteArray prima = qgetenv("XDG_DATA_HOME");
    // The user data folder is redirected under the working folder, so Trova looks only at files
    // made here.
    qputenv("XDG_DATA_HOME", QFile::encodeName(cartella.percorso(u"dati"_s)));
    const auto ripristina = qScopeGuard([&] {
        // isNull tells an unset variable from an empty one, so each is put back as it was.
        if (prima.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", prima);
    });
    // The data folder is XDG_DATA_HOME plus "gransorte".
    QCOMPARE(FileStorico::CartellaDatiUtente(), cartella.percorso(u"dati/gransorte"_s));
    if (qui)
        QVERIFY(cartella.scrivi(NomeFile, Storico));
    if (installato)
        QVERIFY(cartella.scrivi(u"dati/gransorte/"_s + NomeFile, Storico));
    const StoricoTrovato trovato = FileStorico::Trova();
    QCOMPARE(trovato.nellaCartellaDati, nellaCartellaDati);
    // When the file is found in neither place, the path is the bare relative name.
    QCOMPARE(trovato.percorso, nellaCartellaDati ? cartella.percorso(u"dati/gransorte/"_s + NomeFile) : NomeFile);
}

int main(int argc, char *argv[])
{
    QCoreApplication applicazione(argc, argv);
    TestFileStorico test;
    // qExec runs each private slot in order, with its _data table where one exists.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filestorico.moc"
