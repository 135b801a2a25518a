// SPDX-License-Identifier: GPL-3.0-or-later
// The archive importer on any bytes, merged into a real history file: every
// data line of the archive is a draw or a rejected line with its number, the
// counts add up, a refused archive changes nothing, every old line survives
// byte for byte and the file re-loads to the old draws plus exactly the added
// ones, each of them a draw of the archive. A reason quotes at most a few
// hundred characters of the field it names. What it writes, imported again
// into an empty history, gives the same draws.
//
// The first byte chooses the history merged into (bits 0-2) and whether the
// columns are guessed, as the import window first shows them, or chosen
// (bit 3). Chosen columns take the next bytes: the separator (value % 3: ';',
// tab, ',') with the header in bit 2, the number of columns (% 12), then one
// byte per column (% 11, in the order of Importa::Campo). The rest is the
// archive.
#include "righe.h"
#include "verifica.h"

#include "history/caricacsv.h"
#include "history/importa.h"
#include "history/filestorico.h"

#include <QFile>

#include <array>
#include <optional>
#include <set>

namespace {

constexpr int AnnoCorrente = 2026;

// Small histories in the shapes the loader meets: none, empty, a header only,
// CR LF with draws the seeds repeat, a UTF-8 mark with LF and no final line
// break, CR alone.
constexpr const char *Storici[] = {
    nullptr,
    "",
    "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\r\n",
    "Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso\r\n"
    "02/01/2024;5;12;33;41;67;88;20;7;1\r\n"
    "04/01/2024;1;2;3;4;5;6;7;8;2\r\n",
    "\xEF\xBB\xBFintestazione\n"
    "15/03/2025;4;17;23;45;67;88;12;5;33\n"
    "riga;non;valida\n"
    "18/03/2025;9;8;7;6;5;4;0;0;34",
    "Data\r02/01/2024;5;12;33;41;67;88;20;7;1\r\r 3/ 1/24;90;80;70;60;50;40;1;2;3\r",
};

struct TIngresso
{
    const char *storico = nullptr;
    std::optional<Importa::TMappatura> scelta;
    QByteArrayView archivio;
};

std::optional<TIngresso> Ingresso(QByteArrayView byte)
{
    if (byte.isEmpty())
        return std::nullopt;
    TIngresso ingresso;
    const auto primo = static_cast<unsigned char>(byte[0]);
    ingresso.storico = Storici[(primo & 7) % std::size(Storici)];
    byte = byte.sliced(1);
    if (primo & 8) {
        if (byte.size() < 2)
            return std::nullopt;
        Importa::TMappatura m;
        const auto separatore = static_cast<unsigned char>(byte[0]);
        m.separatore = QChar(std::array{u';', u'\t', u','}[separatore % 3]);
        m.intestazione = separatore & 4;
        const qsizetype colonne = static_cast<unsigned char>(byte[1]) % 12;
        if (byte.size() < 2 + colonne)
            return std::nullopt;
        for (qsizetype i = 0; i < colonne; ++i)
            m.colonne.append(Importa::Campo(static_cast<unsigned char>(byte[2 + i]) % 11));
        ingresso.scelta = m;
        byte = byte.sliced(2 + colonne);
    }
    ingresso.archivio = byte;
    return ingresso;
}

QByteArray Contenuto(const QString &nome)
{
    QFile file(nome);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

using TChiave = std::pair<qint64, std::array<qint32, 6>>;

TChiave Chiave(const TEstrazione &e)
{
    TChiave chiave{e.Data.toJulianDay(), e.Numeri};
    std::sort(chiave.second.begin(), chiave.second.end());
    return chiave;
}

TEstrazioni Carica(QByteArrayView byte)
{
    TEstrazioni estrazioni;
    QString log;
    LeggiStorico(byte, estrazioni, log, AnnoCorrente);
    return estrazioni;
}

// The archive's lines as the importer splits them, the mark left out.
QStringList RigheArchivio(QByteArrayView archivio)
{
    QStringList righe = DecodificaRighe(archivio).Righe();
    if (!righe.isEmpty() && righe.first().startsWith(QChar(0xFEFF)))
        righe.first().remove(0, 1);
    return righe;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    const std::optional<TIngresso> ingresso = Ingresso(Byte(dati, dimensione));
    if (!ingresso)
        return 0;
    // The importer keeps the archive shared with its rejected lines: a copy it can hold.
    const QByteArray archivio = ingresso->archivio.toByteArray();

    const QString nome = FileDiLavoro(QStringLiteral("DatiGransorte.csv"));
    QFile::remove(nome);
    const bool esisteva = ingresso->storico != nullptr;
    const QByteArray vecchio = esisteva ? QByteArray(ingresso->storico) : QByteArray();
    if (esisteva) {
        QFile file(nome);
        VERIFICA(file.open(QIODevice::WriteOnly), file.errorString());
        VERIFICA(file.write(vecchio) == vecchio.size(), file.errorString());
    }
    const auto invariato = [&] {
        return QFile::exists(nome) == esisteva && Contenuto(nome) == vecchio;
    };

    Importa::TMappatura mappatura;
    Esito<Importa::TEsito> importato = Fallimento{};
    if (ingresso->scelta) {
        mappatura = *ingresso->scelta;
        importato = Importa::ImportaInStorico(archivio, mappatura, nome, AnnoCorrente);
    } else {
        const Esito<Importa::TAnteprima> anteprima = Importa::Analizza(archivio, AnnoCorrente);
        importato = Importa::ImportaInStorico(archivio, nome, AnnoCorrente);
        if (!anteprima) {
            VERIFICA(!anteprima.Messaggio().isEmpty(), QStringLiteral("rifiuto senza motivo"));
            VERIFICA(!importato && importato.Messaggio() == anteprima.Messaggio(), importato.Messaggio());
            VERIFICA(invariato(), QStringLiteral("archivio rifiutato, storico cambiato"));
            return 0;
        }
        // The preview is bounded whatever the archive.
        VERIFICA(anteprima->righe.size() <= 8, QString::number(anteprima->righe.size()));
        for (const QStringList &riga : anteprima->righe) {
            VERIFICA(riga.size() <= Importa::MassimoColonne, QString::number(riga.size()));
            for (const QString &campo : riga)
                VERIFICA(campo.size() <= Importa::MassimoCaratteriAnteprima + 1, QString::number(campo.size()));
        }
        mappatura = anteprima->mappatura;
        VERIFICA(QStringLiteral(";\t,").contains(mappatura.separatore), QString(mappatura.separatore));
    }
    if (!mappatura.Completa()) {
        VERIFICA(!importato && !importato.Messaggio().isEmpty(), QStringLiteral("colonne incomplete accettate"));
        VERIFICA(invariato(), QStringLiteral("colonne incomplete, storico cambiato"));
        return 0;
    }

    // Every data line is a draw or a rejected line, once, by its number.
    const Esito<Importa::TLettura> letta = Importa::Leggi(archivio, mappatura, AnnoCorrente);
    const QStringList righe = RigheArchivio(archivio);
    if (std::any_of(righe.begin(), righe.end(), [](const QString &r) { return r.contains(QChar(0)); })) {
        VERIFICA(!letta && !importato, QStringLiteral("dati binari accettati"));
        VERIFICA(invariato(), QStringLiteral("dati binari, storico cambiato"));
        return 0;
    }
    VERIFICA(letta.Riuscito(), letta.Messaggio());
    const Importa::TLettura &lettura = *letta;
    std::set<qsizetype> daLeggere;
    bool intestazione = mappatura.intestazione;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        if (righe[i].trimmed().isEmpty())
            continue;
        if (intestazione)
            intestazione = false;
        else
            daLeggere.insert(i + 1);
    }
    std::set<qsizetype> lette(lettura.numeriRiga.begin(), lettura.numeriRiga.end());
    VERIFICA(qsizetype(lette.size()) == lettura.numeriRiga.size(), QStringLiteral("riga letta due volte"));
    qsizetype precedente = 0;
    for (const Importa::TScarto &s : lettura.scartate) {
        VERIFICA(s.riga > precedente && s.riga <= righe.size(),
                 QStringLiteral("riga %1 di %2").arg(s.riga).arg(righe.size()));
        // One short line: the report goes whole into a message box.
        VERIFICA(!s.motivo.isEmpty() && !s.motivo.contains(u'\n')
                     && s.motivo.size() <= LunghezzaMassimaRigaLog + 64,
                 s.motivo.first(std::min<qsizetype>(s.motivo.size(), 100)));
        VERIFICA(lette.insert(s.riga).second, QStringLiteral("riga %1 letta e scartata").arg(s.riga));
        precedente = s.riga;
    }
    VERIFICA(lette == daLeggere, QStringLiteral("%1 righe considerate, %2 di dati")
                                     .arg(lette.size()).arg(daLeggere.size()));
    for (qsizetype i = 1; i < lettura.estrazioni.size(); ++i)
        VERIFICA(lettura.estrazioni[i - 1].Data <= lettura.estrazioni[i].Data, QStringLiteral("ordine"));

    if (lettura.estrazioni.isEmpty()) {
        VERIFICA(!importato && !importato.Messaggio().isEmpty(), QStringLiteral("nessuna estrazione, importate"));
        VERIFICA(invariato(), QStringLiteral("nessuna estrazione, storico cambiato"));
        return 0;
    }
    VERIFICA(importato.Riuscito(), importato.Messaggio());
    const Importa::TEsito &esito = *importato;
    // One line of the report per rejected line after the counts (and the
    // information, when there is some); the short report at most
    // RigheNelRiepilogo of them and one that tells how many more.
    const qsizetype conteggi = esito.Conteggi().count(u'\n');
    VERIFICA(conteggi == 2 + (esito.informazioni.isEmpty() ? 0 : 1 + esito.informazioni.count(u'\n')),
             esito.Conteggi());
    VERIFICA(esito.Resoconto().count(u'\n') == conteggi + esito.scartate.size(), esito.Resoconto().left(300));
    VERIFICA(esito.Riepilogo().count(u'\n')
                 == conteggi + std::min<qsizetype>(esito.scartate.size(), Importa::RigheNelRiepilogo + 1),
             esito.Riepilogo());
    // The report written a line at a time is the same report.
    QStringList aRighe;
    esito.ScriviResoconto([&aRighe](const QString &riga) { aRighe.append(riga); });
    VERIFICA(aRighe.join(u'\n') == esito.Resoconto(), QString());
    VERIFICA(esito.ElencoScartate().count(u'\n') == esito.scartate.size(), QString());
    // Past 999 draws in a year a contest number cannot be given: those are
    // rejected at the import, on top of the lines rejected on reading.
    const qsizetype oltreIlLimite = esito.scartate.size() - lettura.scartate.size();
    VERIFICA(oltreIlLimite >= 0, QString());
    VERIFICA(esito.aggiunte + esito.presenti + oltreIlLimite == lettura.estrazioni.size(),
             QStringLiteral("%1 + %2 di %3").arg(esito.aggiunte).arg(esito.presenti).arg(lettura.estrazioni.size()));
    if (esito.aggiunte == 0) {
        VERIFICA(invariato(), QStringLiteral("nulla di nuovo, storico cambiato"));
        return 0;
    }

    // Old lines byte for byte, then the new ones (after a header in a new file).
    const QByteArray nuovo = Contenuto(nome);
    const Formato f = FormatoDi(DecodificaRighe(vecchio).codifica);
    VERIFICA(f.unita == 1 && nuovo.startsWith(f.marca), QString());
    const QList<QByteArray> prima = RigheGrezze(QByteArrayView(vecchio).sliced(f.marca.size()), f);
    const QList<QByteArray> dopo = RigheGrezze(QByteArrayView(nuovo).sliced(f.marca.size()), f);
    VERIFICA(dopo.size() == prima.size() + esito.aggiunte + prima.isEmpty(),
             QStringLiteral("%1 + %2 -> %3").arg(prima.size()).arg(esito.aggiunte).arg(dopo.size()));
    for (qsizetype i = 0; i < prima.size(); ++i)
        VERIFICA(dopo[i] == prima[i], QStringLiteral("riga %1 cambiata").arg(i + 1));

    // Re-loaded: the old draws, then the added ones, each a draw of the
    // archive not held before; every draw of the archive is held after.
    const TEstrazioni vecchie = Carica(vecchio);
    const TEstrazioni nuove = Carica(nuovo);
    VERIFICA(nuove.size() == vecchie.size() + esito.aggiunte,
             QStringLiteral("%1 + %2 -> %3").arg(vecchie.size()).arg(esito.aggiunte).arg(nuove.size()));
    VERIFICA(nuove.first(vecchie.size()) == vecchie, QStringLiteral("estrazioni vecchie cambiate"));
    std::set<TChiave> chiavi;
    for (const TEstrazione &e : vecchie)
        chiavi.insert(Chiave(e));
    for (qsizetype i = vecchie.size(); i < nuove.size(); ++i) {
        const TEstrazione &e = nuove[i];
        VERIFICA(chiavi.insert(Chiave(e)).second, QStringLiteral("aggiunta due volte: %1").arg(Importa::RigaStorico(e)));
        VERIFICA(i == vecchie.size() || nuove[i - 1].Data <= e.Data, QStringLiteral("aggiunte fuori ordine"));
        bool trovata = false;
        for (qsizetype k = 0; k < lettura.estrazioni.size() && !trovata; ++k) {
            TEstrazione letta = lettura.estrazioni[k];
            if (!lettura.concorsoPresente[k])
                letta.Concorso = e.Concorso;
            trovata = letta == e;
        }
        VERIFICA(trovata, QStringLiteral("aggiunta non nell'archivio: %1").arg(Importa::RigaStorico(e)));
    }
    if (oltreIlLimite == 0)
        for (const TEstrazione &e : lettura.estrazioni)
            VERIFICA(chiavi.count(Chiave(e)), QStringLiteral("persa: %1").arg(Importa::RigaStorico(e)));

    // What the importer wrote, imported into an empty history, gives the same draws.
    const QStringList scritte = DecodificaRighe(nuovo).Righe().last(esito.aggiunte);
    const QByteArray copia = (FileStorico::Intestazione() + u'\n' + scritte.join(u'\n') + u'\n').toUtf8();
    const QString nomeCopia = FileDiLavoro(QStringLiteral("Copia.csv"));
    QFile::remove(nomeCopia);
    const Esito<Importa::TEsito> riletto = Importa::ImportaInStorico(copia, nomeCopia, AnnoCorrente);
    VERIFICA(riletto.Riuscito(), riletto.Messaggio().left(300));
    VERIFICA(riletto->scartate.isEmpty(), riletto->Resoconto().left(300));
    VERIFICA(riletto->aggiunte == esito.aggiunte,
             QStringLiteral("%1 scritte, %2 rilette").arg(esito.aggiunte).arg(riletto->aggiunte));
    VERIFICA(Carica(Contenuto(nomeCopia)) == nuove.sliced(vecchie.size()),
             QStringLiteral("rilette diverse da quelle scritte"));
    return 0;
}
