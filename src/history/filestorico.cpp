// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/filestorico.h"

#include "core/errori.h"
#include "core/errorifile.h"
#include "core/salvafile.h"
#include "core/testo.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>

namespace {

QString Salvataggio(const QString &motivo)
{
    return QStringLiteral("Errore durante il salvataggio: ") + motivo;
}

LetturaStorico LeggiPerScrivere(const QString &percorso)
{
    LetturaStorico letto;
    letto.esiste = QFileInfo(percorso).isFile();
    if (letto.esiste)
        letto.byte = LeggiFile(percorso);
    return letto;
}

} // namespace

QString FileStorico::NomeFile()
{
    return QStringLiteral("DatiGransorte.csv");
}

QString FileStorico::Intestazione()
{
    return QStringLiteral("Data;N1;N2;N3;N4;N5;N6;Jolly;SuperStar;Concorso");
}

QString FileStorico::CartellaDatiUtente()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/gransorte");
}

StoricoTrovato FileStorico::Trova()
{
    // Anything by that name here is the history asked for, even a broken
    // link or a FIFO: reading it says what is wrong with it.
    const QFileInfo qui(NomeFile());
    if (qui.exists() || qui.isSymLink())
        return {NomeFile(), false};
    const QString installato = CartellaDatiUtente() + u'/' + NomeFile();
    if (QFileInfo::exists(installato))
        return {installato, true};
    return {NomeFile(), false};
}

namespace {

// The record of a change to undo: a first line that says what it is, the
// prints of the file after the change and before it, a blank line, then
// the bytes before.
constexpr QByteArrayView TestataAnnulla = "Gransorte: modifica dello storico da annullare, versione 1\n";

QByteArray Esadecimale(const QByteArray &hash)
{
    return hash.toHex();
}

} // namespace

QByteArray ModificaStorico::InByte() const
{
    QByteArray byte = TestataAnnulla.toByteArray();
    byte += "dopo: " + QByteArray::number(m_dopo.esiste ? 1 : 0) + ' ' + QByteArray::number(m_dopo.dimensione) + ' '
        + Esadecimale(m_dopo.hash) + '\n';
    const ImprontaFile prima = Impronta(true, m_prima);
    byte += "prima: " + QByteArray::number(prima.dimensione) + ' ' + Esadecimale(prima.hash) + "\n\n";
    byte += m_prima;
    return byte;
}

Esito<ModificaStorico> ModificaStorico::DaByte(QByteArrayView byte)
{
    const Fallimento guasto{QStringLiteral("la copia per annullare non è valida")};
    if (!byte.startsWith(TestataAnnulla))
        return guasto;
    qsizetype pos = TestataAnnulla.size();
    // One line of the header: its text without the LF, nothing when there is none.
    const auto riga = [&]() -> std::optional<QByteArrayView> {
        const qsizetype fine = byte.indexOf('\n', pos);
        if (fine < 0)
            return std::nullopt;
        const QByteArrayView testo = byte.sliced(pos, fine - pos);
        pos = fine + 1;
        return testo;
    };
    // "dimensione hash": a size in decimal and a SHA-256 in lower-case hex.
    const auto impronta = [](QByteArrayView testo, ImprontaFile &i) {
        const qsizetype spazio = testo.indexOf(' ');
        if (spazio <= 0 || testo.size() - spazio - 1 != 64)
            return false;
        bool ok = false;
        i.dimensione = testo.first(spazio).toLongLong(&ok);
        if (!ok || i.dimensione < 0 || testo.first(spazio) != QByteArray::number(i.dimensione))
            return false;
        const QByteArrayView hex = testo.sliced(spazio + 1);
        for (char c : hex)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                return false;
        i.hash = QByteArray::fromHex(hex.toByteArray());
        return true;
    };
    ModificaStorico modifica;
    const std::optional<QByteArrayView> dopo = riga();
    if (!dopo || !dopo->startsWith("dopo: ") || dopo->size() < 8)
        return guasto;
    const QByteArrayView esiste = dopo->sliced(6, 2);
    if (esiste != "1 " && esiste != "0 ")
        return guasto;
    modifica.m_dopo.esiste = esiste[0] == '1';
    if (!impronta(dopo->sliced(8), modifica.m_dopo))
        return guasto;
    const std::optional<QByteArrayView> prima = riga();
    ImprontaFile attesa;
    attesa.esiste = true;
    if (!prima || !prima->startsWith("prima: ") || !impronta(prima->sliced(7), attesa))
        return guasto;
    const std::optional<QByteArrayView> vuota = riga();
    if (!vuota || !vuota->isEmpty())
        return guasto;
    const QByteArrayView corpo = byte.sliced(pos);
    if (Impronta(true, corpo) != attesa)
        return guasto;
    modifica.m_prima = corpo.toByteArray();
    return modifica;
}

FileStorico::FileStorico(QString percorso) : m_percorso(std::move(percorso))
{
}

bool FileStorico::Carica(TListaRighe &lista) const
{
    if (!QFileInfo(m_percorso).isFile())
        return false;
    lista = DecodificaRighe(LeggiFile(m_percorso));
    return true;
}

Esito<bool> FileStorico::Transazione(LetturaStorico &letto, QByteArray &nuovo, const Cambio &cambia,
                                     const Passi &passi) const
{
    // Leaves the save from inside it, so that QSaveFile drops what it wrote.
    struct Annullata
    {
    };
    // Another writer may save between this read and the commit: the lock
    // keeps out ours, the check before the commit any other.
    BloccoFile blocco(m_percorso);
    if (const Esito<void> preso = blocco.Prendi(); !preso)
        return Fallimento{Salvataggio(preso.Messaggio())};
    letto = LeggiPerScrivere(m_percorso);
    Esito<std::optional<Contenuto>> cambiato = cambia(letto);
    if (!cambiato)
        return Fallimento{cambiato.Messaggio()};
    if (!cambiato->has_value())
        return false;
    Contenuto contenuto = std::move(*cambiato.Valore());
    nuovo = std::move(contenuto.byte);
    if (m_annullato && m_annullato())
        return false;
    const auto prima = [&] {
        if (m_primaDelCommit)
            m_primaDelCommit();
        if (m_annullato && m_annullato())
            throw Annullata{};
        if (std::optional<QString> cambiato = FileCambiato(m_percorso, letto.esiste, letto.byte))
            throw Errore(*cambiato);
        if (passi.primaDelCommit)
            passi.primaDelCommit(letto, nuovo);
    };
    bool iniziato = false;
    const auto blocchi = [&]() -> QByteArrayView {
        if (!iniziato) {
            iniziato = true;
            if (!nuovo.isEmpty())
                return nuovo;
        }
        return contenuto.seguito ? contenuto.seguito() : QByteArrayView();
    };
    const auto senzaCommit = [&] {
        if (passi.senzaCommit)
            passi.senzaCommit();
    };
    try {
        if (const Esito<void> scritto = ScriviFileIntero(m_percorso, blocchi, prima); !scritto) {
            senzaCommit();
            return Fallimento{Salvataggio(scritto.Messaggio())};
        }
    } catch (const Annullata &) {
        senzaCommit();
        return false;
    } catch (const Errore &errore) {
        senzaCommit();
        return Fallimento{Salvataggio(errore.messaggio())};
    } catch (...) {
        senzaCommit();
        throw;
    }
    if (passi.dopoIlCommit)
        passi.dopoIlCommit();
    return true;
}

Esito<bool> FileStorico::Accoda(TListaRighe &lista, const QStringList &righe) const
{
    return AccodaRighe(lista, [&righe](const LetturaStorico &) { return righe; });
}

Esito<bool> FileStorico::Accoda(const std::function<QStringList(const LetturaStorico &)> &righe) const
{
    TListaRighe lista;
    return AccodaRighe(lista, righe);
}

Esito<bool> FileStorico::AccodaRighe(TListaRighe &lista,
                                     const std::function<QStringList(const LetturaStorico &)> &righe) const
{
    // The lines go on the list itself, taken back unless they are written:
    // a copy of a million lines would double what the save holds.
    qsizetype prima = -1;
    const auto cambia = [&](const LetturaStorico &letto) -> Esito<std::optional<Contenuto>> {
        const QStringList nuove = righe(letto);
        if (nuove.isEmpty())
            return std::optional<Contenuto>();
        if (letto.esiste)
            lista = DecodificaRighe(letto.byte);
        prima = lista.Conta();
        if (lista.isEmpty())
            lista.Aggiungi(Intestazione());
        for (const QString &riga : nuove)
            lista.Aggiungi(riga);
        return std::optional<Contenuto>(Contenuto{CodificaRighe(lista), {}});
    };
    LetturaStorico letto;
    QByteArray nuovo;
    Esito<bool> scritto = false;
    try {
        scritto = Transazione(letto, nuovo, cambia);
    } catch (...) {
        if (prima >= 0)
            lista.Tronca(prima);
        throw;
    }
    if (prima >= 0 && !(scritto && *scritto))
        lista.Tronca(prima);
    return scritto;
}

Esito<bool> FileStorico::AccodaALotti(
    const std::function<std::optional<LottoRighe>(const LetturaStorico &)> &righe) const
{
    QStringList lotto;
    QByteArray blocco;
    TListaRighe::Codifica codifica = TListaRighe::Codifica::Ansi;
    LottoRighe fonte;
    // The lines of a batch in the file's encoding, each with its CR LF.
    const auto inByte = [&]() -> QByteArrayView {
        blocco.clear();
        const QByteArray capo = *CodificaRiga(u"\r\n", codifica);
        for (const QString &riga : std::as_const(lotto)) {
            const std::optional<QByteArray> byte = CodificaRiga(riga, codifica);
            // Transazione tells it as a failed save; nothing is committed.
            if (!byte)
                throw Errore(QStringLiteral("la riga contiene caratteri che la codifica del file %1 non può "
                                            "scrivere")
                                 .arg(m_percorso));
            blocco += *byte;
            blocco += capo;
        }
        return blocco;
    };
    const auto cambia = [&](const LetturaStorico &letto) -> Esito<std::optional<Contenuto>> {
        std::optional<LottoRighe> scelta = righe(letto);
        if (!scelta)
            return std::optional<Contenuto>();
        fonte = std::move(*scelta);
        lotto.clear();
        fonte(lotto);
        if (lotto.isEmpty())
            return std::optional<Contenuto>();
        // The file's own lines as an append writes them back, the header
        // first in a file with none.
        TListaRighe lista;
        if (letto.esiste)
            lista = DecodificaRighe(letto.byte);
        if (lista.isEmpty())
            lista.Aggiungi(Intestazione());
        codifica = lista.codifica;
        Contenuto contenuto{CodificaRighe(lista), {}};
        // The first batch, taken to know there is one, goes first.
        bool primo = true;
        contenuto.seguito = [&, primo]() mutable -> QByteArrayView {
            if (!primo) {
                lotto.clear();
                fonte(lotto);
                if (lotto.isEmpty())
                    return {};
            }
            primo = false;
            return inByte();
        };
        return std::optional<Contenuto>(std::move(contenuto));
    };
    LetturaStorico letto;
    QByteArray nuovo;
    return Transazione(letto, nuovo, cambia);
}

Esito<std::optional<ModificaStorico>> FileStorico::Modifica(const Cambio &cambia, Registro registro) const
{
    LetturaStorico letto;
    QByteArray nuovo;
    const QString nomeAnnulla = NomeAnnulla();
    const QString nuovoAnnulla = nomeAnnulla + QStringLiteral(".nuovo");
    Passi passi;
    if (m_annullaSuDisco && registro == Registro::Scrivi) {
        // The undo is written beside the file first, and takes the place of
        // the last one only once the change is in.
        passi.primaDelCommit = [&](const LetturaStorico &prima, const QByteArray &dopo) {
            ModificaStorico modifica;
            modifica.m_prima = prima.byte;
            modifica.m_dopo = Impronta(true, dopo);
            if (const Esito<void> scritto = ScriviFileIntero(nuovoAnnulla, modifica.InByte()); !scritto)
                throw Errore(QStringLiteral("impossibile conservare la copia per annullare la modifica (%1)")
                                 .arg(scritto.Messaggio()));
        };
        passi.senzaCommit = [&] { QFile::remove(nuovoAnnulla); };
        passi.dopoIlCommit = [&] {
            if (std::rename(QFile::encodeName(nuovoAnnulla).constData(), QFile::encodeName(nomeAnnulla).constData())
                != 0)
                QFile::remove(nuovoAnnulla);
        };
    } else if ((m_annullaSuDisco && registro == Registro::Togli) || registro == Registro::TogliUltima) {
        passi.dopoIlCommit = [&] { QFile::remove(nomeAnnulla); };
    }
    const Esito<bool> scritto = Transazione(letto, nuovo, cambia, passi);
    if (!scritto)
        return Fallimento{scritto.Messaggio()};
    if (!*scritto)
        return std::optional<ModificaStorico>();
    ModificaStorico modifica;
    modifica.m_prima = std::move(letto.byte);
    modifica.m_dopo = Impronta(true, nuovo);
    return std::optional<ModificaStorico>(std::move(modifica));
}

Esito<PosizioneRiga> FileStorico::TrovaRiga(const LetturaStorico &letto, qsizetype riga,
                                            const QString &letta) const
{
    if (riga == 1)
        return Fallimento{Salvataggio(QStringLiteral("la riga 1 del file %1 è l'intestazione, non un'estrazione")
                                          .arg(m_percorso))};
    const QString cambiata =
        Salvataggio(QStringLiteral("la riga %1 del file %2 non è più quella letta: il file è stato cambiato da "
                                   "un altro programma, non è stato scritto nulla, riprovare")
                        .arg(riga)
                        .arg(m_percorso));
    const std::vector<PosizioneRiga> posizioni = PosizioniRighe(letto.byte);
    if (riga < 1 || riga > qsizetype(posizioni.size()))
        return Fallimento{cambiata};
    const PosizioneRiga posizione = posizioni[std::size_t(riga - 1)];
    // Every encoding the file is read in gives its bytes back unchanged, so
    // the bytes tell whether the line is the one read.
    const std::optional<QByteArray> byte = CodificaRiga(letta, CodificaDi(letto.byte));
    const QByteArrayView ora = QByteArrayView(letto.byte).sliced(posizione.inizio, posizione.fine - posizione.inizio);
    if (!byte || QByteArrayView(*byte) != ora)
        return Fallimento{cambiata};
    return posizione;
}

Esito<std::optional<ModificaStorico>> FileStorico::Sostituisci(qsizetype riga, const QString &letta,
                                                               const QString &nuova) const
{
    return Modifica([&](const LetturaStorico &letto) -> Esito<std::optional<Contenuto>> {
        if (nuova.contains(u'\r') || nuova.contains(u'\n'))
            return Fallimento{Salvataggio(
                QStringLiteral("una riga del file %1 non può contenere un a capo").arg(m_percorso))};
        // After a lone CR, an empty line ended by LF would make one line end
        // of the two; and a line is taken away by Elimina.
        if (nuova.isEmpty())
            return Fallimento{Salvataggio(
                QStringLiteral("una riga del file %1 non può diventare vuota").arg(m_percorso))};
        const Esito<PosizioneRiga> posizione = TrovaRiga(letto, riga, letta);
        if (!posizione)
            return Fallimento{posizione.Messaggio()};
        const std::optional<QByteArray> byte = CodificaRiga(nuova, CodificaDi(letto.byte));
        if (!byte)
            return Fallimento{Salvataggio(
                QStringLiteral("la riga contiene caratteri che la codifica del file %1 non può scrivere")
                    .arg(m_percorso))};
        const QByteArrayView vecchio(letto.byte);
        QByteArray nuovo;
        nuovo.reserve(vecchio.size() - (posizione->fine - posizione->inizio) + byte->size());
        nuovo += vecchio.first(posizione->inizio);
        nuovo += *byte;
        nuovo += vecchio.sliced(posizione->fine);
        return std::optional<Contenuto>(Contenuto{std::move(nuovo), {}});
    }, Registro::Scrivi);
}

Esito<std::optional<ModificaStorico>> FileStorico::Elimina(qsizetype riga, const QString &letta) const
{
    return Modifica([&](const LetturaStorico &letto) -> Esito<std::optional<Contenuto>> {
        const Esito<PosizioneRiga> posizione = TrovaRiga(letto, riga, letta);
        if (!posizione)
            return Fallimento{posizione.Messaggio()};
        const QByteArrayView vecchio(letto.byte);
        // What goes: the line and its end. Where the line before ends with a
        // lone CR and the next starts with LF (an empty line), the two would
        // join into one CR LF and a line would vanish: an LF is left between
        // them, so the line before ends with CR LF and every line stays.
        const qsizetype da = posizione->inizio;
        const qsizetype a = posizione->dopo;
        const TListaRighe::Codifica codifica = CodificaDi(vecchio);
        const QByteArray cr = *CodificaRiga(u"\r", codifica);
        const QByteArray lf = *CodificaRiga(u"\n", codifica);
        const bool unirebbe = vecchio.first(da).endsWith(cr) && vecchio.sliced(a).startsWith(lf);
        QByteArray nuovo;
        nuovo.reserve(vecchio.size() - (a - da) + lf.size());
        nuovo += vecchio.first(da);
        if (unirebbe)
            nuovo += lf;
        nuovo += vecchio.sliced(a);
        return std::optional<Contenuto>(Contenuto{std::move(nuovo), {}});
    }, Registro::Scrivi);
}

Esito<std::optional<ModificaStorico>> FileStorico::Ripristina(const ModificaStorico &modifica) const
{
    return Modifica([&](const LetturaStorico &letto) -> Esito<std::optional<Contenuto>> {
        if (Impronta(letto.esiste, letto.byte) != modifica.m_dopo)
            return Fallimento{Salvataggio(
                QStringLiteral("il file %1 è stato cambiato dopo la modifica da annullare: non è stato "
                               "scritto nulla")
                    .arg(m_percorso))};
        return std::optional<Contenuto>(Contenuto{modifica.m_prima, {}});
    }, Registro::Togli);
}

bool FileStorico::CeDaAnnullare() const
{
    return QFileInfo(NomeAnnulla()).isFile();
}

Esito<std::optional<ModificaStorico>> FileStorico::RipristinaUltima() const
{
    // Read under the lock, so that no change of another writer slips in
    // between the record and the file.
    std::optional<ModificaStorico> ultima;
    const auto cambia = [&](const LetturaStorico &letto) -> Esito<std::optional<Contenuto>> {
        const QString nome = NomeAnnulla();
        if (!QFileInfo(nome).isFile() && !QFileInfo(nome).isSymLink())
            return Fallimento{QStringLiteral("Non c'è nessuna modifica dello storico %1 da annullare.").arg(m_percorso)};
        QByteArray byte;
        try {
            byte = LeggiFile(nome);
        } catch (const Errore &errore) {
            return Fallimento{errore.messaggio()};
        }
        Esito<ModificaStorico> letta = ModificaStorico::DaByte(byte);
        if (!letta)
            return Fallimento{Salvataggio(QStringLiteral("%1 (%2): non è stato scritto nulla").arg(letta.Messaggio(), nome))};
        if (Impronta(letto.esiste, letto.byte) != letta->m_dopo)
            return Fallimento{Salvataggio(
                QStringLiteral("il file %1 è stato cambiato dopo la modifica da annullare: non è stato "
                               "scritto nulla")
                    .arg(m_percorso))};
        ultima = std::move(letta).Valore();
        return std::optional<Contenuto>(Contenuto{ultima->m_prima, {}});
    };
    return Modifica(cambia, Registro::TogliUltima);
}
