// SPDX-License-Identifier: GPL-3.0-or-later
// The new-draw entry without its window: which typed values make which line,
// what the history file holds after a save, and saves that fail or are cut
// short leaving the old file whole.
#include "common/cartellatemporanea.h"
#include "common/discopiccolo.h"
#include "common/storicoprova.h"
#include "core/errori.h"
#include "core/testo.h"
#include "history/nuovaestrazione.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Relative name of the history file inside each test's working folder.
const QString NomeFile = QStringLiteral("DatiGransorte.csv");
// The line the valid values of verifica_data's first row produce; the save tests also append it as
// their draw.
const QString Riga = QStringLiteral("15/03/2025;4;17;23;45;67;88;12;5;33");
const QByteArray Intestazione = RigaIntestazione.chopped(2); // without its line end
// A header with Windows-1252 bytes (è, €, and the undefined 0x81) and one draw.
const QByteArray StoricoAnsi =
    "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso \xE8 \x80 \x81\r\n"
    "01/03/2025;1;2;3;4;5;6;7;8;9\r\n";

// Copies up to nine entries into a fixed array. Missing entries stay empty strings and extra ones
// are dropped.
std::array<QString, 9> Valori(const QStringList &lista)
{
    std::array<QString, 9> valori;
    for (std::size_t i = 0; i < valori.size() && i < std::size_t(lista.size()); ++i)
        valori[i] = lista.at(qsizetype(i));
    return valori;
}

// Encodes testo with a byte-order mark written first, so the rows using it test files whose
// encoding is given by their mark.
QByteArray Codifica(QStringConverter::Encoding codifica, const QString &testo)
{
    QStringEncoder encoder(codifica, QStringConverter::Flag::WriteBom);
    return encoder.encode(testo);
}

// Child modes: the test binary runs itself to be killed mid-save or to save
// as an unprivileged user.
void Scrivi(const QString &testo)
{
    // Flushed at once, because the parent reads this output while the child is blocked or just
    // before it exits.
    std::fputs(testo.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Child used by nonScrivibile and fileNonLeggibile. It returns 2 if the folder cannot be entered,
// otherwise 0. The first output line holds the save's result or the thrown error, the second the
// list joined with |.
int FiglioAggiungi(const char *cartella)
{
    if (!QDir::setCurrent(QString::fromLocal8Bit(cartella)))
        return 2;
    // The list starts with one line, so the parent can tell whether a failed load changed it.
    TListaRighe lista(QStringList{QStringLiteral("precedente")});
    try {
        Scrivi(AggiungiEstrazione(lista, NomeFile, Riga));
    } catch (const Errore &e) {
        Scrivi(QStringLiteral("ERRORE: ") + e.messaggio());
    }
    Scrivi(QStringLiteral("LISTA: ") + lista.Righe().join(u'|'));
    return 0;
}

int FiglioInterrotto(const char *cartella)
{
    if (!QDir::setCurrent(QString::fromLocal8Bit(cartella)))
        return 2;
    TListaRighe lista;
    // The hook is called before the commit. It prints PRONTO and then sleeps forever, so the
    // parent kills the child at that point; reaching the return means the hook was never called.
    AggiungiEstrazione(lista, NomeFile, Riga, [] {
        Scrivi(QStringLiteral("PRONTO"));
        for (;;)
            pause();
    });
    return 1;
}

// Runs this binary in a child mode as the user nobody. Not possible without
// root, without setpriv, or when nobody may not run the binary (126, 127).
struct EsitoFiglio
{
    // False when the child could not be run as nobody; the calling test then skips.
    bool possibile = false;
    // Child exit code, or -1 after a crash.
    int codice = -1;
    // Child's standard output, decoded as UTF-8 to match what Scrivi writes.
    QString uscita;
};

EsitoFiglio ComeNessuno(const QString &modo, const QString &cartella)
{
    EsitoFiglio esito;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // Switching to another user needs root.
    if (setpriv.isEmpty() || geteuid() != 0)
        return esito;
    QProcess figlio;
    // setpriv sets the real and effective user and group to 65534 and drops supplementary groups,
    // then runs this binary in the given child mode.
    figlio.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                           QStringLiteral("--clear-groups"),
                           QCoreApplication::applicationFilePath(), modo, cartella});
    // A one-minute guard; a child still running after it counts as not possible.
    if (!figlio.waitForFinished(60000))
        return esito;
    // exitCode is only meaningful after a normal exit.
    esito.codice = figlio.exitStatus() == QProcess::NormalExit ? figlio.exitCode() : -1;
    esito.possibile = esito.codice != 126 && esito.codice != 127;
    esito.uscita = QString::fromUtf8(figlio.readAllStandardOutput());
    return esito;
}

// Unix mode bits as Qt's flags (the user's bits as the owner's).
QFileDevice::Permissions Permessi(int modo)
{
    // Moves each Unix triplet onto Qt's bit positions: the owner bits are shifted by 6 for the
    // owner and by 2 for the user, the group bits by 1, and the other bits stay put. For example,
    // 0640 gives read and write to owner and user and read to group.
    return QFileDevice::Permissions(((modo & 0700) << 6) | ((modo & 0700) << 2)
                                    | ((modo & 070) << 1) | (modo & 07));
}


} // namespace

class TestNuovaEstrazione : public QObject
{
    Q_OBJECT

private slots:
    void verifica_data();
    void verifica();
    void domandaDiConferma();
    void doppione_data();
    void doppione();
    void confronto_data();
    void confronto();

    void fileDopoIlSalvataggio_data();
    void fileDopoIlSalvataggio();
    void rigaFuoriDallaCodifica();
    void utf16Rotto_data();
    void utf16Rotto();
    void senzaFileRiscriveLeRigheDelSalvataggioPrecedente();
    void permessiMantenuti();

    void cartellaAlPostoDelFile();
    void destinazioneNonRegolare_data();
    void destinazioneNonRegolare();
    void collegamentoAUnFileRegolare();
    void discoPieno_data();
    void discoPieno();
    void nonScrivibile_data();
    void nonScrivibile();
    void fileNonLeggibile();
    void interrottoPrimaDelCommit();
};

void TestNuovaEstrazione::verifica_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("valori");
    QTest::addColumn<QString>("riga");
    QTest::addColumn<QString>("messaggio");

    // Valid values; with the date 15/03/2025 they make Riga.
    const QStringList buoni = {"4", "17", "23", "45", "67", "88", "12", "5", "33"};
    const QString dataNonValida = QStringLiteral("Inserire una data valida (gg/mm/aaaa).");
    const QString numeroNonValido = QStringLiteral("Inserire un numero valido tra 1 e 90.");
    const QString concorsoNonValido =
        QStringLiteral("Inserire un numero di concorso valido tra 1 e 999.");
    // Returns buoni with entry i replaced, so each row changes a single value.
    auto con = [&](qsizetype i, const QString &valore) {
        QStringList v = buoni;
        v[i] = valore;
        return v;
    };

    QTest::newRow("esempio") << "15/03/2025" << buoni << Riga << QString();
    QTest::newRow("zero iniziale e blank tolti")
        << "15/03/2025" << QStringList{"07", " 4", "23 ", "\t45", "67", "88", "12", "5", "033"}
        << "15/03/2025;7;4;23;45;67;88;12;5;33" << QString();
    // Hexadecimal prefixes are accepted: $A gives 10, x1F gives 31 and $FF gives 255, while +3
    // gives 3.
    QTest::newRow("esadecimale e segno")
        << "15/03/2025" << QStringList{"$A", "x1F", "+3", "45", "67", "88", "12", "5", "$FF"}
        << "15/03/2025;10;31;3;45;67;88;12;5;255" << QString();
    // A draw has six different numbers and a Jolly from the other 84; the
    // SuperStar is drawn apart and may be any of them.
    QTest::newRow("numero ripetuto")
        << "15/03/2025" << QStringList{"5", "17", "23", "5", "67", "88", "12", "5", "33"} << QString()
        << "Il numero 5 compare due volte tra i sei numeri: i sei numeri di un'estrazione sono tutti diversi.";
    // $11 is hexadecimal 17, the same as the second number.
    QTest::newRow("ripetuto scritto diversamente")
        << "15/03/2025" << QStringList{"4", "17", "23", "45", "67", "$11", "12", "5", "33"} << QString()
        << "Il numero 17 compare due volte tra i sei numeri: i sei numeri di un'estrazione sono tutti diversi.";
    // 045 reads as 45, which is already the fourth number.
    QTest::newRow("jolly tra i sei") << "15/03/2025" << con(6, "045") << QString()
                                     << "Il Jolly 45 è anche tra i sei numeri: il Jolly si estrae tra gli altri 84.";
    QTest::newRow("superstar tra i sei accettata") << "15/03/2025" << con(7, "45")
                                                   << "15/03/2025;4;17;23;45;67;88;12;45;33" << QString();
    // Bounds: 1 and 90 each appear among the six, 90 appears again as SuperStar, and the contest
    // is 1.
    QTest::newRow("limiti") << "15/03/2025"
                            << QStringList{"1", "90", "2", "89", "3", "88", "4", "90", "1"}
                            << "15/03/2025;1;90;2;89;3;88;4;90;1" << QString();
    QTest::newRow("concorso oltre 90") << "15/10/2025" << con(8, "150")
                                       << "15/10/2025;4;17;23;45;67;88;12;5;150" << QString();
    QTest::newRow("concorso 999") << "30/12/2025" << con(8, "999")
                                  << "30/12/2025;4;17;23;45;67;88;12;5;999" << QString();

    // The date goes into the line as typed; the loader reads these too.
    QTest::newRow("data con blank") << " 15/03/2025 " << buoni
                                    << " 15/03/2025 ;4;17;23;45;67;88;12;5;33" << QString();
    QTest::newRow("giorno e mese di una cifra") << "5/3/2025" << buoni << "5/3/2025;4;17;23;45;67;88;12;5;33"
                                                << QString();
    // A short year would load as a different year depending on the day.
    QTest::newRow("anno di due cifre")
        << "15/03/75" << buoni << QString()
        << "La data 15/03/75 ha l'anno di 2 cifre: scrivere l'anno intero, gg/mm/aaaa (per esempio 15/03/1975).";
    QTest::newRow("anno di due cifre, corta")
        << "3/3/26" << buoni << QString()
        << "La data 3/3/26 ha l'anno di 2 cifre: scrivere l'anno intero, gg/mm/aaaa (per esempio 03/03/2026).";
    QTest::newRow("senza anno") << "15/03" << buoni << QString() << dataNonValida;
    QTest::newRow("anno di tre cifre")
        << "15/03/975" << buoni << QString()
        << "La data 15/03/975 ha l'anno di 3 cifre: scrivere l'anno intero, gg/mm/aaaa.";
    QTest::newRow("29 febbraio bisestile") << "29/02/2024" << buoni
                                           << "29/02/2024;4;17;23;45;67;88;12;5;33" << QString();

    QTest::newRow("data vuota") << "" << buoni << QString() << dataNonValida;
    QTest::newRow("data di soli blank") << "   " << buoni << QString() << dataNonValida;
    // A date of the right form that does not exist says why.
    QTest::newRow("31 febbraio") << "31/02/2026" << buoni << QString()
                                 << "La data 31/02/2026 non esiste: febbraio 2026 ha 28 giorni.";
    QTest::newRow("29 febbraio non bisestile") << "29/02/2025" << buoni << QString()
                                               << "La data 29/02/2025 non esiste: febbraio 2025 ha 28 giorni.";
    QTest::newRow("31 aprile") << " 31/4/2024" << buoni << QString()
                               << "La data 31/4/2024 non esiste: aprile 2024 ha 30 giorni.";
    QTest::newRow("mese 13") << "12/13/2024" << buoni << QString()
                             << "La data 12/13/2024 non esiste: i mesi vanno da 1 a 12.";
    QTest::newRow("giorno zero") << "0/03/2024" << buoni << QString()
                                 << "La data 0/03/2024 non esiste: marzo 2024 ha 31 giorni.";
    // A semicolon would split the date into two fields of the line, so the date is refused.
    QTest::newRow("punto e virgola nella data") << "15/03/2025;1" << buoni << QString()
                                                << dataNonValida;
    QTest::newRow("trattini") << "15-03-2025" << buoni << QString() << dataNonValida;
    QTest::newRow("testo") << "ieri" << buoni << QString() << dataNonValida;
    // Both the date and the first number are wrong; the date's message wins.
    QTest::newRow("data prima dei numeri") << "ieri" << con(0, "0") << QString()
                                           << dataNonValida;

    QTest::newRow("zero") << "15/03/2025" << con(0, "0") << QString() << numeroNonValido;
    QTest::newRow("91") << "15/03/2025" << con(5, "91") << QString() << numeroNonValido;
    QTest::newRow("vuoto") << "15/03/2025" << con(2, "") << QString() << numeroNonValido;
    QTest::newRow("solo segno") << "15/03/2025" << con(3, "-") << QString() << numeroNonValido;
    QTest::newRow("negativo") << "15/03/2025" << con(4, "-5") << QString() << numeroNonValido;
    QTest::newRow("lettere") << "15/03/2025" << con(6, "ab") << QString() << numeroNonValido;
    QTest::newRow("superstar 91") << "15/03/2025" << con(7, "91") << QString()
                                  << numeroNonValido;
    // Number 91 and contest 0 are both wrong; the number's message is the one returned.
    QTest::newRow("il primo errore vince")
        << "15/03/2025" << QStringList{"4", "17", "91", "45", "67", "88", "12", "5", "0"}
        << QString() << numeroNonValido;

    QTest::newRow("concorso zero") << "15/03/2025" << con(8, "0") << QString()
                                   << concorsoNonValido;
    QTest::newRow("concorso 1000") << "15/03/2025" << con(8, "1000") << QString()
                                   << concorsoNonValido;
    QTest::newRow("concorso vuoto") << "15/03/2025" << con(8, "") << QString()
                                    << concorsoNonValido;
    QTest::newRow("concorso lettere") << "15/03/2025" << con(8, "x") << QString()
                                      << concorsoNonValido;
}

void TestNuovaEstrazione::verifica()
{
    QFETCH(QString, data);
    QFETCH(QStringList, valori);
    QFETCH(QString, riga);
    QFETCH(QString, messaggio);

    const TNuovaEstrazione esito = VerificaNuovaEstrazione(data, Valori(valori), 2025);
    QCOMPARE(esito.Messaggio, messaggio);
    // Valida() agrees with an empty message, and a refused draw yields an empty line.
    QCOMPARE(esito.Valida(), messaggio.isEmpty());
    QCOMPARE(esito.NuovaEstrazione, riga);
}

void TestNuovaEstrazione::domandaDiConferma()
{
    const TNuovaEstrazione esito = VerificaNuovaEstrazione(
        QStringLiteral(" 15/03/2025"),
        Valori({"4", "17", "23", "45", "67", "88", "12", "5", "033"}), 2025);
    // The date stays as typed, so its leading blank shows as two spaces after "Data:", while the
    // contest 033 shows as 33.
    QCOMPARE(esito.ConfermaMsg, QStringLiteral("Confermi questi dati?\r\nData:  15/03/2025\r\n"
                                               "Numeri: 4, 17, 23, 45, 67, 88, 12, 5, 33"));
}

void TestNuovaEstrazione::confronto_data()
{
    QTest::addColumn<QString>("nuova");
    QTest::addColumn<qsizetype>("esclusa");
    QTest::addColumn<qsizetype>("rigaUguale");
    QTest::addColumn<QStringList>("domande"); // what each question begins with

    const QString primaDellUltima = QStringLiteral("La data 10/03/2025 viene prima di quella dell'ultima "
                                                   "estrazione dello storico, del 18/03/2025 (riga 4).");
    // 20/03 comes after the last date, 18/03, and contest 11 is unused, so nothing is asked.
    QTest::newRow("in coda") << "20/03/2025;1;2;3;4;5;6;7;8;11" << qsizetype(0) << qsizetype(0) << QStringList();
    QTest::newRow("uguale, rifiutata") << "15/03/2025;88;67;45;23;17;4;1;2;3" << qsizetype(0) << qsizetype(3)
                                       << QStringList();
    QTest::newRow("prima dell'ultima") << "10/03/2025;1;2;3;4;5;6;7;8;11" << qsizetype(0) << qsizetype(0)
                                       << QStringList{primaDellUltima};
    QTest::newRow("concorso già usato nell'anno")
        << "20/03/2025;1;2;3;4;5;6;7;8;10" << qsizetype(0) << qsizetype(0)
        << QStringList{"Il concorso 10 del 2025 è già nello storico, alla riga 4:"};
    // Contest 10 is taken only in 2025, so a 2026 date asks nothing.
    QTest::newRow("stesso concorso, altro anno") << "20/03/2026;1;2;3;4;5;6;7;8;10" << qsizetype(0) << qsizetype(0)
                                                 << QStringList();
    // Each question in the order asked, the same line named once.
    QTest::newRow("stessa data, prima, concorso")
        << "01/03/2025;1;2;3;4;5;7;7;8;10" << qsizetype(0) << qsizetype(0)
        << QStringList{"Nello storico c'è già un'estrazione del 01/03/2025, alla riga 2",
                       "La data 01/03/2025 viene prima", "Il concorso 10 del 2025 è già nello storico, alla riga 4"};
    QTest::newRow("stessa data e concorso della stessa riga")
        << "01/03/2025;1;2;3;4;5;7;7;8;9" << qsizetype(0) << qsizetype(0)
        << QStringList{"Nello storico c'è già un'estrazione del 01/03/2025, alla riga 2",
                       "La data 01/03/2025 viene prima"};
    // A correction leaves its own line out and may move a draw back in time.
    QTest::newRow("correzione della riga stessa") << "15/03/2025;4;17;23;45;67;88;12;5;34" << qsizetype(3)
                                                  << qsizetype(0) << QStringList();
    QTest::newRow("correzione con il concorso di un'altra")
        << "15/03/2025;4;17;23;45;67;88;12;5;10" << qsizetype(3) << qsizetype(0)
        << QStringList{"Il concorso 10 del 2025 è già nello storico, alla riga 4:"};
}

void TestNuovaEstrazione::confronto()
{
    QFETCH(QString, nuova);
    QFETCH(qsizetype, esclusa);
    QFETCH(qsizetype, rigaUguale);
    QFETCH(QStringList, domande);

    TListaRighe righe(QStringList{QString::fromLatin1(Intestazione), "01/03/2025;1;2;3;4;5;6;7;8;9",
                                  "15/03/2025;4;17;23;45;67;88;12;5;33", "18/03/2025;9;8;7;6;5;4;3;2;10",
                                  "riga illeggibile"});
    // esclusa is the line left out of the comparison, 0 for none; rigaUguale is the line of an
    // identical draw, 0 when there is none.
    const TConfronto esito = ConfrontaConStorico(righe, nuova, 2025, esclusa);
    QCOMPARE(esito.rigaUguale, rigaUguale);
    // A refusal happens exactly when an identical line exists, and then no question is asked.
    QCOMPARE(esito.rifiuto.isEmpty(), rigaUguale == 0);
    if (rigaUguale > 0) {
        QVERIFY2(esito.rifiuto.contains(QStringLiteral("alla riga %1").arg(rigaUguale)), qPrintable(esito.rifiuto));
        QVERIFY(esito.domande.isEmpty());
    }
    QCOMPARE(esito.domande.size(), domande.size());
    for (qsizetype i = 0; i < domande.size(); ++i)
        QVERIFY2(esito.domande.at(i).startsWith(domande.at(i)), qPrintable(esito.domande.at(i)));
}

void TestNuovaEstrazione::doppione_data()
{
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("nuova");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<qsizetype>("riga");

    const QString intestazione = QString::fromLatin1(Intestazione);
    const QStringList storico = {intestazione, "01/03/2025;1;2;3;4;5;6;7;8;9",
                                 "15/03/2025;4;17;23;45;67;88;12;5;33", "18/03/2025;9;8;7;6;5;4;3;2;1"};
    const int nessuno = int(TDoppione::Tipo::Nessuno);
    const int uguale = int(TDoppione::Tipo::Uguale);
    const int stessaData = int(TDoppione::Tipo::StessaData);

    QTest::newRow("nuova") << storico << "20/03/2025;4;17;23;45;67;88;12;5;34" << nessuno << qsizetype(0);
    QTest::newRow("la stessa riga") << storico << Riga << uguale << qsizetype(3);
    // Jolly, SuperStar and contest aside, the six numbers in any order make the same draw.
    QTest::newRow("stessi numeri in altro ordine, altro jolly")
        << storico << "15/03/2025;88;67;45;23;17;4;1;2;3" << uguale << qsizetype(3);
    QTest::newRow("la data scritta diversamente") << storico << " 15/3/2025 ;4;17;23;45;67;88;12;5;33" << uguale
                                                  << qsizetype(3);
    QTest::newRow("stessa data, altri numeri")
        << storico << "15/03/2025;4;17;23;45;67;89;12;5;33" << stessaData << qsizetype(3);
    QTest::newRow("stessi numeri, altra data") << storico << "16/03/2025;4;17;23;45;67;88;12;5;33" << nessuno
                                               << qsizetype(0);
    // A later identical line wins over an earlier one of the same date.
    QTest::newRow("uguale dopo una della stessa data")
        << QStringList{intestazione, "15/03/2025;1;2;3;4;5;6;7;8;9", Riga} << Riga << uguale << qsizetype(3);
    // A lone line is taken as the header, so nothing is found even though it equals the new line.
    QTest::newRow("l'intestazione non conta") << QStringList{Riga} << Riga << nessuno << qsizetype(0);
    // A short line, a non-numeric date and an empty line are all skipped.
    QTest::newRow("righe illeggibili saltate")
        << QStringList{intestazione, "15/03/2025;4;17", "xx/03/2025;4;17;23;45;67;88;12;5;33", ""} << Riga
        << nessuno << qsizetype(0);
    QTest::newRow("storico vuoto") << QStringList() << Riga << nessuno << qsizetype(0);
}

void TestNuovaEstrazione::doppione()
{
    QFETCH(QStringList, righe);
    QFETCH(QString, nuova);
    QFETCH(int, tipo);
    QFETCH(qsizetype, riga);

    const TDoppione esito = CercaDoppione(righe, nuova, 2025);
    QCOMPARE(int(esito.tipo), tipo);
    QCOMPARE(esito.riga, riga);
    // Nessuno comes with no message; the other kinds name both the line and the date.
    if (esito.tipo == TDoppione::Tipo::Nessuno)
        QVERIFY(esito.Messaggio.isEmpty());
    else
        QVERIFY2(esito.Messaggio.contains(QStringLiteral("riga %1").arg(riga))
                     && esito.Messaggio.contains(QStringLiteral("15/03/2025")),
                 qPrintable(esito.Messaggio));
    // The file's lines as the entry reads them give the same answer.
    const TDoppione dalFile = CercaDoppione(TListaRighe(righe), nuova, 2025);
    QCOMPARE(int(dalFile.tipo), tipo);
    QCOMPARE(dalFile.riga, riga);
    QCOMPARE(dalFile.Messaggio, esito.Messaggio);
}

void TestNuovaEstrazione::fileDopoIlSalvataggio_data()
{
    QTest::addColumn<bool>("esiste");
    QTest::addColumn<QByteArray>("prima");
    QTest::addColumn<QByteArray>("dopo");

    const QByteArray riga = Riga.toLatin1() + "\r\n";
    // With no file, or an empty one, the save writes the header first.
    QTest::newRow("nessun file") << false << QByteArray() << Intestazione + "\r\n" + riga;
    QTest::newRow("file vuoto") << true << QByteArray() << Intestazione + "\r\n" + riga;
    QTest::newRow("ansi") << true << StoricoAnsi << StoricoAnsi + riga;
    // Every line end becomes CR LF, and the new line is added at the end.
    QTest::newRow("solo LF") << true << QByteArray("H\n1\n2\n") << "H\r\n1\r\n2\r\n" + riga;
    QTest::newRow("solo CR") << true << QByteArray("H\r1\r2") << "H\r\n1\r\n2\r\n" + riga;
    // \n and \r each end a line here, so "H\n\r1" holds an empty line between H and 1.
    QTest::newRow("LF poi CR") << true << QByteArray("H\n\r1") << "H\r\n\r\n1\r\n" + riga;
    // A last line with no line end gets one before the new draw.
    QTest::newRow("senza a capo finale") << true << QByteArray("H\r\n1") << "H\r\n1\r\n" + riga;
    // Empty and blank lines are kept as they are.
    QTest::newRow("ultima riga vuota") << true << QByteArray("H\r\n1\r\n\r\n")
                                       << "H\r\n1\r\n\r\n" + riga;
    QTest::newRow("righe vuote e blank") << true << QByteArray("H\r\n\r\n \t \r\n1\r\n")
                                         << "H\r\n\r\n \t \r\n1\r\n" + riga;

    const QString storico = QStringLiteral("Data;N1 è €\r\n01/03/2025;1;2;3;4;5;6;7;8;9\r\n");
    // The file is written back in the encoding it was read in, mark included.
    QTest::newRow("utf-8 con marca") << true << Codifica(QStringConverter::Utf8, storico)
                                     << Codifica(QStringConverter::Utf8, storico + Riga + "\r\n");
    QTest::newRow("utf-16le con marca")
        << true << Codifica(QStringConverter::Utf16LE, storico)
        << Codifica(QStringConverter::Utf16LE, storico + Riga + "\r\n");
    QTest::newRow("utf-16be con marca, solo LF")
        << true << Codifica(QStringConverter::Utf16BE, QStringLiteral("Data;N1 è\n1\n"))
        << Codifica(QStringConverter::Utf16BE, QStringLiteral("Data;N1 è\r\n1\r\n") + Riga + "\r\n");
    // A file holding only the mark counts as empty, so the header is added after the mark.
    QTest::newRow("solo la marca utf-8")
        << true << QByteArray("\xEF\xBB\xBF") << "\xEF\xBB\xBF" + Intestazione + "\r\n" + riga;
    QTest::newRow("doppia marca utf-8")
        << true << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFH\r\n")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFH\r\n") + riga;
    // Bytes that are not UTF-8 behind the mark come back untouched.
    QTest::newRow("marca utf-8 con byte ansi")
        << true << QByteArray("\xEF\xBB\xBFH \xE8\r\n1\r\n")
        << QByteArray("\xEF\xBB\xBFH \xE8\r\n1\r\n") + riga;
}

void TestNuovaEstrazione::fileDopoIlSalvataggio()
{
    QFETCH(bool, esiste);
    QFETCH(QByteArray, prima);
    QFETCH(QByteArray, dopo);

    CARTELLA_DI_LAVORO(cartella);
    if (esiste)
        QVERIFY(cartella.scrivi(NomeFile, prima));
    TListaRighe lista;
    QCOMPARE(AggiungiEstrazione(lista, NomeFile, Riga),
             QStringLiteral("Estrazione salvata con successo!"));
    QCOMPARE(cartella.leggi(NomeFile), dopo);

    // What is in the list now is what the next load gives back.
    TListaRighe riletta;
    // Reloading gives the same list the save updated, so the caller needs no reload.
    QVERIFY(FileStorico(NomeFile).Carica(riletta));
    QCOMPARE(riletta, lista);
}

// A line that the file's encoding cannot hold is saved as that encoding
// writes it, and the list keeps it whole until the next load.
void TestNuovaEstrazione::rigaFuoriDallaCodifica()
{
    CARTELLA_DI_LAVORO(cartella);
    // A file with no mark and a non-ASCII byte is read as ANSI.
    QVERIFY(cartella.scrivi(NomeFile, QByteArray("H\r\ncaff\xE8\n")));
    const FileStorico file(NomeFile);
    TListaRighe lista;
    QVERIFY(file.Carica(lista));
    // The Esito holds a value and that value is true, meaning the line was written.
    const Esito<bool> scritta = file.Accoda(lista, {QStringLiteral("a \u263A")});
    QVERIFY(scritta && *scritta);
    // The character the ANSI encoding cannot hold is written as ?, and the loaded line's bare LF
    // becomes CR LF.
    QCOMPARE(cartella.leggi(NomeFile), QByteArray("H\r\ncaff\xE8\r\na ?\r\n"));
    // The list keeps the line as typed, not as written.
    QCOMPARE(lista.Righe(), (QStringList{QStringLiteral("H"), QStringLiteral("caffè"), QStringLiteral("a \u263A")}));
    QCOMPARE(lista, TListaRighe(QStringList{QStringLiteral("H"), QStringLiteral("caffè"), QStringLiteral("a \u263A")}));

    // A failed save takes the line back off the list.
    QVERIFY(QFile::remove(NomeFile));
    // A folder under the file's name makes the next Accoda fail.
    QVERIFY(QDir().mkdir(NomeFile));
    // On failure Accoda returns an Esito with no value.
    QVERIFY(!file.Accoda(lista, {QStringLiteral("b")}));
    QCOMPARE(lista.Righe(), (QStringList{QStringLiteral("H"), QStringLiteral("caffè"), QStringLiteral("a \u263A")}));
}

void TestNuovaEstrazione::utf16Rotto_data()
{
    QTest::addColumn<QByteArray>("prima");
    QTest::addColumn<QByteArray>("dopo");
    const QByteArray riga = Riga.toLatin1() + "\r\n";
    // Broken UTF-16 is kept byte for byte too: an odd last byte (which the
    // decoder does not flag) sends the file down the ANSI path, line by line;
    // a lone surrogate goes through the decoder and back unchanged.
    QTest::newRow("utf-16le di lunghezza dispari")
        << QByteArray::fromHex("fffe48000d000a00310058")
        << QByteArray::fromHex("fffe48000d0a000d0a003100580d0a") + riga;
    QStringEncoder utf16be(QStringConverter::Utf16BE);
    QTest::newRow("utf-16be con surrogato solo")
        << QByteArray::fromHex("feffd800000a")
        << QByteArray::fromHex("feffd800000d000a") + QByteArray(utf16be.encode(Riga + QStringLiteral("\r\n")));
}

void TestNuovaEstrazione::utf16Rotto()
{
    QFETCH(QByteArray, prima);
    QFETCH(QByteArray, dopo);
    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(NomeFile, prima));
    TListaRighe lista;
    QCOMPARE(AggiungiEstrazione(lista, NomeFile, Riga), QStringLiteral("Estrazione salvata con successo!"));
    QCOMPARE(cartella.leggi(NomeFile), dopo);
}

void TestNuovaEstrazione::senzaFileRiscriveLeRigheDelSalvataggioPrecedente()
{
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(NomeFile, StoricoAnsi));
    TListaRighe lista;
    // The first save appends to StoricoAnsi; its result is not checked here.
    AggiungiEstrazione(lista, NomeFile, QStringLiteral("01/01/2025;1;1;1;1;1;1;1;1;1"));
    // The file disappears between two saves while the list keeps its lines.
    QVERIFY(QFile::remove(cartella.percorso(NomeFile)));

    // The second save rewrites the whole file from the list: the old header and draw, the first
    // save's line and the new one, in the original's ANSI bytes.
    QCOMPARE(AggiungiEstrazione(lista, NomeFile, QStringLiteral("02/01/2025;2;2;2;2;2;2;2;2;2")),
             QStringLiteral("Estrazione salvata con successo!"));
    QCOMPARE(cartella.leggi(NomeFile), StoricoAnsi
                                           + "01/01/2025;1;1;1;1;1;1;1;1;1\r\n"
                                             "02/01/2025;2;2;2;2;2;2;2;2;2\r\n");
}

void TestNuovaEstrazione::permessiMantenuti()
{
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(NomeFile, StoricoAnsi));
    // 0640 means read and write for the owner and read for the group; the replaced file must keep
    // the same mode.
    QVERIFY(QFile::setPermissions(NomeFile, Permessi(0640)));
    const QFileDevice::Permissions prima = QFileInfo(NomeFile).permissions();
    TListaRighe lista;
    AggiungiEstrazione(lista, NomeFile, Riga);
    QCOMPARE(cartella.leggi(NomeFile), StoricoAnsi + Riga.toLatin1() + "\r\n");
    QCOMPARE(QFileInfo(NomeFile).permissions(), prima);
}

void TestNuovaEstrazione::cartellaAlPostoDelFile()
{
    CARTELLA_DI_LAVORO(cartella);
    TListaRighe lista;
    // With no file in the folder, this first save writes the header and the draw. The list after
    // it is kept for comparison.
    AggiungiEstrazione(lista, NomeFile, QStringLiteral("01/01/2025;1;1;1;1;1;1;1;1;1"));
    const TListaRighe salvata = lista;
    QVERIFY(QFile::remove(NomeFile));
    QVERIFY(QDir().mkdir(NomeFile));

    const QString messaggio =
        AggiungiEstrazione(lista, NomeFile, QStringLiteral("02/02/2025;2;2;2;2;2;2;2;2;2"));
    // The reason names the file, in Italian.
    QCOMPARE(messaggio, QStringLiteral("Errore durante il salvataggio: Impossibile scrivere il file ") + NomeFile
                            + QStringLiteral(": al suo posto c'è una cartella"));
    QVERIFY(QFileInfo(NomeFile).isDir());
    // The failed save leaves the list as it was before the call.
    QCOMPARE(lista, salvata);

    // The refused draw does not come back with the next one.
    QVERIFY(QDir().rmdir(NomeFile));
    AggiungiEstrazione(lista, NomeFile, QStringLiteral("03/03/2025;3;3;3;3;3;3;3;3;3"));
    // The file is rewritten from the list: the header, the first draw and the new one, without the
    // refused 02/02 draw.
    QCOMPARE(cartella.leggi(NomeFile), Intestazione
                                           + "\r\n01/01/2025;1;1;1;1;1;1;1;1;1\r\n"
                                             "03/03/2025;3;3;3;3;3;3;3;3;3\r\n");
}

void TestNuovaEstrazione::destinazioneNonRegolare_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("FIFO") << "fifo" << "al suo posto c'è una FIFO";
    QTest::newRow("collegamento a una FIFO") << "collegamento-fifo" << "al suo posto c'è una FIFO";
    QTest::newRow("dispositivo") << "dispositivo" << "al suo posto c'è un dispositivo";
    QTest::newRow("collegamento a un dispositivo") << "collegamento-dispositivo"
                                                   << "al suo posto c'è un dispositivo";
    QTest::newRow("collegamento interrotto") << "collegamento-interrotto"
                                             << "è un collegamento a un file che non esiste";
}

void TestNuovaEstrazione::destinazioneNonRegolare()
{
    QFETCH(QString, tipo);
    QFETCH(QString, motivo);
    CartellaDiLavoro cartella;
    // Target path for the link cases; in the other cases the node is made under the file's own
    // name.
    const QByteArray altrove = QFile::encodeName(cartella.percorso(QStringLiteral("altrove")));
    const bool collegamento = tipo.startsWith(u"collegamento");
    const QByteArray nodo = collegamento ? altrove : QFile::encodeName(NomeFile);
    if (tipo.endsWith(u"fifo")) {
        QCOMPARE(::mkfifo(nodo.constData(), 0644), 0);
    } else if (tipo.endsWith(u"dispositivo")) {
        // A private copy of /dev/null: the real one is never put at risk.
        if (::mknod(nodo.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("creating a device node needs root");
    }
    if (collegamento)
        QVERIFY(QFile::link(QString::fromLocal8Bit(altrove), NomeFile));
    // lstat looks at the name itself rather than a link's target, so the inode and mode checks
    // below compare the node or link that was there.
    struct stat prima {};
    QCOMPARE(::lstat(QFile::encodeName(NomeFile).constData(), &prima), 0);

    TListaRighe lista(QStringList{QStringLiteral("precedente")});
    const TListaRighe primaDelSalvataggio = lista;
    // The message names the file as given, followed by the reason for that kind of node.
    QCOMPARE(AggiungiEstrazione(lista, NomeFile, Riga),
             QStringLiteral("Errore durante il salvataggio: Impossibile scrivere il file DatiGransorte.csv: %1")
                 .arg(motivo));
    QCOMPARE(lista, primaDelSalvataggio);

    // Nothing changed: the same node, no new file beside it.
    struct stat dopo {};
    QCOMPARE(::lstat(QFile::encodeName(NomeFile).constData(), &dopo), 0);
    QCOMPARE(dopo.st_ino, prima.st_ino);
    QCOMPARE(dopo.st_mode, prima.st_mode);
    struct stat nodoDopo {};
    // Except for the broken link, the target still exists and is still not a regular file.
    if (tipo != u"collegamento-interrotto") {
        QCOMPARE(::stat(nodo.constData(), &nodoDopo), 0);
        QVERIFY(!S_ISREG(nodoDopo.st_mode));
    } else {
        QVERIFY(!QFileInfo::exists(QString::fromLocal8Bit(altrove)));
    }
    // System makes the listing include FIFOs and device files.
    const QStringList voci = QDir::current().entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    // Two entries when a link points to an existing node (the link and its target), otherwise one:
    // no temporary file is left behind.
    QCOMPARE(voci.size(), collegamento && tipo != u"collegamento-interrotto" ? 2 : 1);
}

void TestNuovaEstrazione::collegamentoAUnFileRegolare()
{
    // The link stays a link; the file it leads to is replaced, in its folder.
    CartellaDiLavoro cartella;
    QVERIFY(cartella.scrivi(QStringLiteral("vero/storico.csv"), StoricoAnsi));
    QVERIFY(QFile::link(cartella.percorso(QStringLiteral("vero/storico.csv")), NomeFile));
    TListaRighe lista;
    QCOMPARE(AggiungiEstrazione(lista, NomeFile, Riga), QStringLiteral("Estrazione salvata con successo!"));
    QVERIFY(QFileInfo(NomeFile).isSymLink());
    QCOMPARE(cartella.leggi(QStringLiteral("vero/storico.csv")), StoricoAnsi + Riga.toLatin1() + "\r\n");
}

void TestNuovaEstrazione::discoPieno_data()
{
    QTest::addColumn<int>("kibibyte");
    QTest::addColumn<int>("righe");
    QTest::addColumn<bool>("riempi");

    // Nothing left at all; and room for only part of one large write.
    QTest::newRow("disco pieno") << 64 << 3 << true;
    // 20000 lines of 30 to 32 bytes come to about 620 KiB, so a second full copy cannot fit in
    // what remains of 1024 KiB.
    QTest::newRow("spazio per metà file") << 1024 << 20000 << false;
}

void TestNuovaEstrazione::discoPieno()
{
    QFETCH(int, kibibyte);
    QFETCH(int, righe);
    QFETCH(bool, riempi);

    DiscoPiccolo disco(kibibyte);
    if (!disco.montato())
        QSKIP("mounting a tmpfs needs root");
    const QString percorso = disco.percorso(NomeFile);

    QByteArray storico = Intestazione + "\r\n";
    for (int i = 0; i < righe; ++i)
        storico += "01/03/2025;1;2;3;4;5;6;7;8;" + QByteArray::number(i % 999 + 1) + "\r\n";
    {
        QFile file(percorso);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(storico), storico.size());
        QVERIFY(file.flush());
    }
    if (riempi) {
        QFile riempitivo(disco.percorso(QStringLiteral("riempitivo")));
        QVERIFY(riempitivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray blocco(1024, 'x');
        // Writes 1 KiB blocks without buffering until a write comes up short, which leaves the
        // disk full.
        while (riempitivo.write(blocco) == blocco.size()) {
        }
    }

    TListaRighe lista;
    const QString messaggio = AggiungiEstrazione(lista, percorso, Riga);
    QVERIFY2(messaggio.startsWith(QStringLiteral("Errore durante il salvataggio: Impossibile scrivere il file ")),
             qPrintable(messaggio));
    QVERIFY2(messaggio.endsWith(QStringLiteral(": spazio su disco esaurito")), qPrintable(messaggio));
    // The file is byte for byte as it was before.
    QVERIFY(Leggi(percorso) == storico);
    QVERIFY(!lista.Righe().contains(Riga));
    // The list holds the header and the loaded lines, righe + 1 in all, without the failed draw.
    QCOMPARE(lista.Conta(), righe + 1);
}

void TestNuovaEstrazione::nonScrivibile_data()
{
    QTest::addColumn<int>("modoCartella");
    QTest::addColumn<int>("modoFile");
    QTest::addColumn<QString>("motivo");

    // Owned by root; the save runs as nobody.
    QTest::newRow("cartella non scrivibile") << 0755 << 0666 << QStringLiteral(": accesso negato");
    // Folder mode 0777 lets nobody create files, but file mode 0644 makes the file read-only to
    // it.
    QTest::newRow("file di sola lettura") << 0777 << 0644 << QStringLiteral(": il file è in sola lettura");
}

void TestNuovaEstrazione::nonScrivibile()
{
    QFETCH(int, modoCartella);
    QFETCH(int, modoFile);
    QFETCH(QString, motivo);

    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    // ComeNessuno runs only as root, so folder and file belong to root here, and nobody gets the
    // "other" bits of both.
    QVERIFY(QFile::setPermissions(cartella.path(), Permessi(modoCartella)));
    const QString percorso = cartella.filePath(NomeFile);
    {
        QFile file(percorso);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(StoricoAnsi);
    }
    QVERIFY(QFile::setPermissions(percorso, Permessi(modoFile)));

    const EsitoFiglio figlio = ComeNessuno(QStringLiteral("--figlio-aggiungi"), cartella.path());
    if (!figlio.possibile)
        QSKIP("needs root and setpriv to save as an unprivileged user");
    QCOMPARE(figlio.codice, 0);
    // The first output line is the save's message, the second the list.
    const QStringList righe = figlio.uscita.split(u'\n');
    QVERIFY2(righe.value(0).startsWith(QStringLiteral("Errore durante il salvataggio: ")),
             qPrintable(figlio.uscita));
    // In Italian, not Qt's "Existing file … is not writable".
    QVERIFY2(righe.value(0).endsWith(motivo), qPrintable(righe.value(0)));
    // The list holds the file as loaded, without the line that failed.
    QCOMPARE(righe.value(1),
             QStringLiteral("LISTA: ") + DividiRighe(DecodificaAnsi(StoricoAnsi)).join(u'|'));
    // The file is untouched and, as the listing below shows, alone in its folder.
    QVERIFY(Leggi(percorso) == StoricoAnsi);
    QCOMPARE(QDir(cartella.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{NomeFile});
}

void TestNuovaEstrazione::fileNonLeggibile()
{
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    // The folder is the user's, the file is not readable by the user.
    QVERIFY(QFile::setPermissions(cartella.path(), Permessi(0777)));
    const QString percorso = cartella.filePath(NomeFile);
    {
        QFile file(percorso);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(StoricoAnsi);
    }
    // 0600 on a root-owned file means nobody cannot read it, though the folder lets it write.
    QVERIFY(QFile::setPermissions(percorso, Permessi(0600)));

    const EsitoFiglio figlio = ComeNessuno(QStringLiteral("--figlio-aggiungi"), cartella.path());
    if (!figlio.possibile)
        QSKIP("needs root and setpriv to read as an unprivileged user");
    QCOMPARE(figlio.codice, 0);
    const QStringList righe = figlio.uscita.split(u'\n');
    // The ERRORE: prefix means AggiungiEstrazione threw; requiring more than its 8 characters
    // demands a non-empty reason.
    QVERIFY2(righe.value(0).startsWith(QStringLiteral("ERRORE: ")) && righe.value(0).size() > 8,
             qPrintable(figlio.uscita));
    // The list keeps its single starting line: the failed load changed nothing.
    QCOMPARE(righe.value(1), QStringLiteral("LISTA: precedente"));
    QVERIFY(Leggi(percorso) == StoricoAnsi);
}

void TestNuovaEstrazione::interrottoPrimaDelCommit()
{
    CARTELLA_DI_LAVORO(cartella);
    QVERIFY(cartella.scrivi(NomeFile, StoricoAnsi));

    QProcess figlio;
    // The child saves in this folder and stops in the hook before the commit.
    figlio.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--figlio-interrotto"), QDir::currentPath()});
    QVERIFY(figlio.waitForStarted());
    QByteArray uscita;
    // Reads until PRONTO appears, with each wait bounded at 30 seconds.
    while (!uscita.contains("PRONTO") && figlio.waitForReadyRead(30000))
        uscita += figlio.readAllStandardOutput();
    QVERIFY2(uscita.contains("PRONTO"), uscita.constData());
    // The kill lands while the child is held before the commit, so the file must still be the
    // original.
    figlio.kill();
    QVERIFY(figlio.waitForFinished());
    QCOMPARE(figlio.exitStatus(), QProcess::CrashExit);

    QVERIFY(cartella.leggi(NomeFile) == StoricoAnsi);
}

int main(int argc, char *argv[])
{
    // Child modes are checked before QCoreApplication exists, so those runs bypass the test
    // harness and return their own exit code.
    if (argc == 3 && qstrcmp(argv[1], "--figlio-aggiungi") == 0)
        return FiglioAggiungi(argv[2]);
    if (argc == 3 && qstrcmp(argv[1], "--figlio-interrotto") == 0)
        return FiglioInterrotto(argv[2]);

    QCoreApplication app(argc, argv);
    TestNuovaEstrazione test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nuovaestrazione.moc"
