// SPDX-License-Identifier: GPL-3.0-or-later
// Files for spreadsheets: in every CSV the program writes (the history tab's
// reports, every analysis on each of its pages, Verifica, Sistemi) a column
// holds numbers, dates or text, never a remark in a number's place; and the
// file dialogs open in a folder the user knows.
#include "app/dialoghi/dialoghi.h"
#include "app/strumenti/finestrastrumento.h"
#include "common/finestraprova.h"
#include "common/storicoprova.h"
#include "core/esporta.h"
#include "core/tabella.h"
#include "sistemi/sistemi.h"
#include "verification/backtest.h"
#include "verification/generatori.h"
#include "verification/giocate.h"
#include "verification/riscontro.h"
#include "verification/storicoequo.h"
#include "verification/tabelle.h"

#include <QAction>
#include <QDir>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>

Q_DECLARE_METATYPE(Tabella)

namespace {

// The fields of a CSV as a spreadsheet reads them: ";" between fields,
// quotes around a field that holds one, CR LF after each line.
QList<QStringList> LeggiCsv(const QByteArray &byte)
{
    // A leading byte order mark (U+FEFF) is dropped so that it does not become part of the first
    // header's name, which ColonnaMista quotes in its messages.
    QString testo = QString::fromUtf8(byte);
    if (testo.startsWith(QChar(0xFEFF)))
        testo.remove(0, 1);
    QList<QStringList> righe;
    QStringList riga;
    QString campo;
    bool virgolette = false;
    // One pass with a single flag: virgolette is true between an opening and a closing quote.
    // Inside quotes a doubled quote gives one literal quote, and ";" or CR LF are kept as text.
    // Outside quotes ";" closes a field and CR LF closes a row. Example: a;"b;""c"""CR LF gives
    // the row {a, b;"c"}.
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (virgolette) {
            if (c == u'"' && i + 1 < testo.size() && testo.at(i + 1) == u'"') {
                campo += u'"';
                ++i;
            } else if (c == u'"') {
                virgolette = false;
            } else {
                campo += c;
            }
        } else if (c == u'"') {
            virgolette = true;
        } else if (c == u';') {
            riga.append(campo);
            campo.clear();
        } else if (c == u'\r' && i + 1 < testo.size() && testo.at(i + 1) == u'\n') {
            riga.append(campo);
            righe.append(riga);
            riga.clear();
            campo.clear();
            ++i;
        } else {
            campo += c;
        }
    }
    // Text after the last CR LF becomes a final row. A file that ends with CR LF adds nothing
    // here, so a trailing line break never makes an empty extra row.
    if (!riga.isEmpty() || !campo.isEmpty())
        righe.append(riga << campo);
    return righe;
}

// Vuoto is the neutral kind: an empty field never conflicts with a column's kind.
enum class Genere { Vuoto, Numero, Data, Testo };

// What a spreadsheet with Italian settings makes of a field.
Genere GenereDi(const QString &campo)
{
    // An Italian-style number is an optional minus, then digits, then an optional comma and
    // digits. "2,50" and "-3" match. "2.5", "1.000" and "+1" do not match, so they count as text.
    static const QRegularExpression numero(QStringLiteral(R"(^-?\d+(,\d+)?$)"));
    // Day and month need exactly two digits each, so "15/03/2025" is a date and "1/03/2025" is
    // text.
    static const QRegularExpression data(QStringLiteral(R"(^\d\d/\d\d/\d{4}$)"));
    if (campo.isEmpty())
        return Genere::Vuoto;
    if (numero.match(campo).hasMatch())
        return Genere::Numero;
    if (data.match(campo).hasMatch())
        return Genere::Data;
    return Genere::Testo;
}

// Empty when each column holds one kind of value (or nothing); else the
// first field out of place, with its column.
QString ColonnaMista(const QByteArray &csv)
{
    const QList<QStringList> righe = LeggiCsv(csv);
    if (righe.isEmpty())
        return QStringLiteral("nessuna riga");
    const QStringList &titoli = righe.first();
    // Every data row must have as many fields as the header row. A mismatch is reported before any
    // kind is checked, with rows counted from the header as 0.
    for (qsizetype r = 1; r < righe.size(); ++r)
        if (righe.at(r).size() != titoli.size())
            return QStringLiteral("riga %1: %2 campi, non %3").arg(r).arg(righe.at(r).size()).arg(titoli.size());
    // In each column the first non-empty field fixes the kind, and blanks are skipped. Example:
    // "2,50", "", "in corso" stops at "in corso" with a message that names both "2,50" and "in
    // corso".
    for (qsizetype c = 0; c < titoli.size(); ++c) {
        Genere visto = Genere::Vuoto;
        QString primo;
        for (qsizetype r = 1; r < righe.size(); ++r) {
            const QString &campo = righe.at(r).at(c);
            const Genere g = GenereDi(campo);
            if (g == Genere::Vuoto)
                continue;
            if (visto == Genere::Vuoto) {
                visto = g;
                primo = campo;
            } else if (g != visto) {
                return QStringLiteral("colonna «%1»: «%2» e «%3»").arg(titoli.at(c), primo, campo);
            }
        }
    }
    // An empty string means every column passed, and callers test only isEmpty().
    return {};
}

// Each page of every tab widget of the window in front in turn, each giving
// the CSV its "Esporta…" writes then.
QList<QPair<QString, QByteArray>> CsvDellePagine(FinestraStrumento *finestra)
{
    QList<QPair<QString, QByteArray>> csv;
    // findChildren searches recursively, so tab widgets nested inside pages are walked as well.
    // Once any tab widget exists, the window's own no-tab entry is never added.
    const QList<QTabWidget *> schede = finestra->findChildren<QTabWidget *>();
    if (schede.isEmpty() && finestra->EsportaPossibile())
        csv.append({finestra->objectName(), finestra->CsvDaEsportare()});
    for (QTabWidget *s : schede)
        for (int i = 0; i < s->count(); ++i) {
            // The page is made current first because the CSV is asked for the page in front. Pages
            // where EsportaPossibile is false are skipped silently, and finestre then requires
            // only that at least one page was exportable.
            s->setCurrentIndex(i);
            if (finestra->EsportaPossibile())
                csv.append({finestra->objectName() + u'/' + s->tabText(i), finestra->CsvDaEsportare()});
        }
    return csv;
}

} // namespace

class TestEsportazioni : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reportDellaScheda();
    void finestre_data();
    void finestre();
    void verificaESistemi_data();
    void verificaESistemi();
    void notaAccantoAlValore();
    void cartellaIniziale_data();
    void cartellaIniziale();

private:
    FinestraProva m_f;
};

void TestEsportazioni::initTestCase()
{
    // Forty draws: many a SuperStar never drawn, many a delay still running.
    QVERIFY(m_f.Avvia(ByteStorico(StoricoEquo(40, 11))));
}

// Each analysis button, Simula included, fills the history tab's results before any export. Then,
// for each of seven voci, scelte and nomiFile are set and the export action is triggered, and the
// file at that path is read back.
void TestEsportazioni::reportDellaScheda()
{
    for (const char *pulsante : {"Button3", "Button4", "Button5", "Button6", "Button7", "Button8", "ButtonSimula"})
        m_f.Premi(QString::fromLatin1(pulsante));
    QTemporaryDir cartella;
    int scritti = 0;
    for (int voce = 0; voce < 7; ++voce) {
        const QString percorso = cartella.filePath(QStringLiteral("report%1.csv").arg(voce));
        m_f.finti.scelte = {voce};
        m_f.finti.nomiFile = {percorso};
        m_f.Controllo<QAction>(QStringLiteral("AzioneEsporta"))->trigger();
        QFile file(percorso);
        // A report that left no file at its path is skipped rather than failed. The count checked
        // below limits how many may be missing.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        ++scritti;
        const QByteArray csv = file.readAll();
        // ColonnaMista is called a second time only to build the failure text. It depends on the
        // bytes alone, so both calls agree.
        QVERIFY2(ColonnaMista(csv).isEmpty(), qPrintable(QStringLiteral("voce %1: ").arg(voce) + ColonnaMista(csv)));
    }
    // "Mai estratti" is empty on a history where every number is out.
    QVERIFY2(scritti >= 6, qPrintable(QString::number(scritti)));
}

// The row name is the action's object name, so a failure names the window that was opened.
void TestEsportazioni::finestre_data()
{
    QTest::addColumn<QString>("azione");
    for (const char *azione : {"AzioneRitardi", "AzioneGrafico", "AzioneUniformita", "AzioneStoriaNumero",
                               "AzioneForme", "AzioneAmbi", "AzioneControllo"})
        QTest::newRow(azione) << QString::fromLatin1(azione);
}

void TestEsportazioni::finestre()
{
    QFETCH(QString, azione);
    FinestraStrumento *aperta = m_f.ApriDalMenu(azione);
    QVERIFY(aperta);
    // Every exportable page of the window opened from the menu must give a CSV whose columns each
    // hold one kind. The window is closed before the next data row runs.
    const auto pagine = CsvDellePagine(aperta);
    QVERIFY(!pagine.isEmpty());
    for (const auto &[pagina, csv] : pagine)
        QVERIFY2(ColonnaMista(csv).isEmpty(), qPrintable(pagina + QStringLiteral(": ") + ColonnaMista(csv)));
    aperta->close();
}

// These tables are built straight from the verification and Sistemi functions on their own 60-draw
// history, without any window. The last ticket line is not a play, so the discarded table has
// rows, because verificaESistemi rejects an empty table.
void TestEsportazioni::verificaESistemi_data()
{
    QTest::addColumn<Tabella>("tabella");
    const TEstrazioni storico = StoricoEquo(60, 4);
    const GiocateLette lette = LeggiGiocate(QStringLiteral("1 2 3 4 5 6\n7 8 9 10 11 12 SS 40\n"
                                                           "5 12 33 41 67 88\nnon una giocata\n"));
    const RiscontroPeriodo periodo = ControllaPeriodo(lette.Giocate, storico);
    QTest::newRow("Verifica biglietti, risultati") << TabellaRiscontri(lette.Giocate, storico);
    QTest::newRow("Verifica biglietti, vincenti") << TabellaRiscontri(lette.Giocate, storico, true);
    QTest::newRow("Verifica biglietti, riepilogo") << TabellaConteggi(lette.Giocate, periodo, {100, 50});
    QTest::newRow("Verifica biglietti, scartate") << TabellaScartate(lette.Scartate);

    // The generators are owned by generatori through unique_ptr. The raw pointers given to
    // EseguiBacktest stay valid while this function runs, which is long enough for
    // TabellaConfronti to build its table.
    std::vector<std::unique_ptr<GeneratoreBacktest>> generatori = GeneratoriProgramma(3);
    QList<GeneratoreBacktest *> puntatori;
    for (const auto &g : generatori)
        puntatori.append(g.get());
    QTest::newRow("Verifica strategie") << TabellaConfronti(EseguiBacktest(storico, puntatori));

    Sistemi::Parametri integrale;
    integrale.numeri = {3, 14, 15, 26, 53, 58, 79};
    integrale.superstar = true;
    integrale.numeriSuperstar = {9};
    // QVERIFY stops the data function if this seven-number system with one SuperStar cannot be
    // built, so no row is left without its table.
    const Esito<Sistemi::Sistema> sistema = Sistemi::CostruisciSistema(integrale);
    QVERIFY(sistema);
    QTest::newRow("Sistemi, colonne") << Sistemi::TabellaColonne(sistema.Valore());
    QTest::newRow("Sistemi, probabilità") << Sistemi::TabellaProbabilita(sistema.Valore());
}

void TestEsportazioni::verificaESistemi()
{
    QFETCH(Tabella, tabella);
    QVERIFY(!tabella.righe.isEmpty());
    const QByteArray csv = Esporta::Csv(tabella);
    QVERIFY2(ColonnaMista(csv).isEmpty(), qPrintable(ColonnaMista(csv)));
}

void TestEsportazioni::notaAccantoAlValore()
{
    // The delay still running: no date, and "in corso" in a column of its own.
    Tabella t;
    // Fine has the text "in corso" for an empty value and a separate "Nota" column. Media has 2
    // decimals and "—" for a missing value. Traced: 2.5 exports as "2,50" and NaN exports as
    // empty. The empty date puts "in corso" under Nota, so Fine stays empty.
    t.colonne = {{QStringLiteral("Numero")},
                 {QStringLiteral("Fine"), 0, {}, QStringLiteral("in corso"), Colonna::Forma::Semplice,
                  QStringLiteral("Nota")},
                 {QStringLiteral("Media"), 2, {}, QStringLiteral("—")}};
    t.righe = {{1, QDate(2025, 3, 15), 2.5}, {2, QVariant(), std::nan("")}};
    // mid(3) skips the three bytes before the header, the byte order mark that LeggiCsv also
    // strips.
    QCOMPARE(QString::fromUtf8(Esporta::Csv(t).mid(3)), QStringLiteral("Numero;Fine;Nota;Media\r\n"
                                                                       "1;15/03/2025;;2,50\r\n"
                                                                       "2;;in corso;\r\n"));
    // The window still shows the remark in the cell.
    QCOMPARE(TestoCella(QVariant(), t.colonne.at(1)), QStringLiteral("in corso"));
    QCOMPARE(TestoCella(std::nan(""), t.colonne.at(2)), QStringLiteral("—"));
}

void TestEsportazioni::cartellaIniziale_data()
{
    // The expected folder is the last one used when it still exists and is neither the data folder
    // nor inside it. Otherwise it is Documenti, and without Documenti it is "casa".
    // "dati/gransorte2" only shares a prefix with the data folder, so it is kept.
    QTest::addColumn<QString>("ultima");
    QTest::addColumn<QString>("documenti");
    QTest::addColumn<QString>("attesa");
    // Folders under the temporary one: "Documenti", "Fatture", "casa",
    // "dati/gransorte" (the hidden data folder) and "dati/gransorte/vecchi".
    QTest::newRow("nessuna usata") << "" << "Documenti" << "Documenti";
    QTest::newRow("l'ultima usata") << "Fatture" << "Documenti" << "Fatture";
    QTest::newRow("l'ultima sparita") << "Sparita" << "Documenti" << "Documenti";
    QTest::newRow("la cartella dei dati") << "dati/gransorte" << "Documenti" << "Documenti";
    QTest::newRow("dentro la cartella dei dati") << "dati/gransorte/vecchi" << "Documenti" << "Documenti";
    QTest::newRow("un nome che solo comincia come i dati") << "dati/gransorte2" << "Documenti" << "dati/gransorte2";
    QTest::newRow("niente Documenti") << "" << "Manca" << "casa";
}

void TestEsportazioni::cartellaIniziale()
{
    QFETCH(QString, ultima);
    QFETCH(QString, documenti);
    QFETCH(QString, attesa);
    QTemporaryDir radice;
    QDir dir(radice.path());
    // Making "dati/gransorte/vecchi" also creates "dati/gransorte". "Sparita" and "Manca" are
    // never created.
    for (const char *c : {"Documenti", "Fatture", "casa", "dati/gransorte/vecchi", "dati/gransorte2"})
        QVERIFY(dir.mkpath(QString::fromLatin1(c)));
    // An empty name stays empty instead of becoming the root folder, so "nessuna usata" passes no
    // last folder at all.
    const auto percorso = [&](const QString &nome) { return nome.isEmpty() ? QString() : dir.filePath(nome); };
    // The expected path goes through QDir::cleanPath, so the comparison is against a normalised
    // absolute path under the temporary root.
    QCOMPARE(CartellaIniziale(percorso(ultima), percorso(documenti), dir.filePath(QStringLiteral("casa")),
                              dir.filePath(QStringLiteral("dati/gransorte"))),
             QDir::cleanPath(dir.filePath(attesa)));
}

GRANSORTE_TEST_FINESTRA(TestEsportazioni)
#include "tst_esportazioni.moc"
