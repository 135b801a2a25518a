// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/filestorico.h"

#include "core/errori.h"
#include "core/salvafile.h"
#include "core/testo.h"

#include <QFileInfo>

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

Esito<bool> FileStorico::Transazione(LetturaStorico &letto, QByteArray &nuovo, const Cambio &cambia) const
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
    Esito<std::optional<QByteArray>> cambiato = cambia(letto);
    if (!cambiato)
        return Fallimento{cambiato.Messaggio()};
    if (!cambiato->has_value())
        return false;
    nuovo = std::move(*cambiato.Valore());
    if (m_annullato && m_annullato())
        return false;
    const auto prima = [&] {
        if (m_primaDelCommit)
            m_primaDelCommit();
        if (m_annullato && m_annullato())
            throw Annullata{};
        if (std::optional<QString> cambiato = FileCambiato(m_percorso, letto.esiste, letto.byte))
            throw Errore(*cambiato);
    };
    try {
        if (const Esito<void> scritto = ScriviFileIntero(m_percorso, nuovo, prima); !scritto)
            return Fallimento{Salvataggio(scritto.Messaggio())};
    } catch (const Annullata &) {
        return false;
    } catch (const Errore &errore) {
        return Fallimento{Salvataggio(errore.messaggio())};
    }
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
    const auto cambia = [&](const LetturaStorico &letto) -> Esito<std::optional<QByteArray>> {
        const QStringList nuove = righe(letto);
        if (nuove.isEmpty())
            return std::optional<QByteArray>();
        if (letto.esiste)
            lista = DecodificaRighe(letto.byte);
        prima = lista.Conta();
        if (lista.isEmpty())
            lista.Aggiungi(Intestazione());
        for (const QString &riga : nuove)
            lista.Aggiungi(riga);
        return std::optional<QByteArray>(CodificaRighe(lista));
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

Esito<std::optional<ModificaStorico>> FileStorico::Modifica(const Cambio &cambia) const
{
    LetturaStorico letto;
    QByteArray nuovo;
    const Esito<bool> scritto = Transazione(letto, nuovo, cambia);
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
    return Modifica([&](const LetturaStorico &letto) -> Esito<std::optional<QByteArray>> {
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
        return std::optional<QByteArray>(std::move(nuovo));
    });
}

Esito<std::optional<ModificaStorico>> FileStorico::Elimina(qsizetype riga, const QString &letta) const
{
    return Modifica([&](const LetturaStorico &letto) -> Esito<std::optional<QByteArray>> {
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
        return std::optional<QByteArray>(std::move(nuovo));
    });
}

Esito<std::optional<ModificaStorico>> FileStorico::Ripristina(const ModificaStorico &modifica) const
{
    return Modifica([&](const LetturaStorico &letto) -> Esito<std::optional<QByteArray>> {
        if (Impronta(letto.esiste, letto.byte) != modifica.m_dopo)
            return Fallimento{Salvataggio(
                QStringLiteral("il file %1 è stato cambiato dopo la modifica da annullare: non è stato "
                               "scritto nulla")
                    .arg(m_percorso))};
        return std::optional<QByteArray>(modifica.m_prima);
    });
}
