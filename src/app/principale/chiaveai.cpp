// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/principale/chiaveai.h"

#include "ai/richiestachat.h"

namespace {

// The menu path appended to the messages that send the user to fix the service's settings.
const QString DalMenu = QStringLiteral("Impostazioni > Servizio AI…");

} // namespace

// Only three of the five origins can come from the settings; Portachiavi and Sessione are set
// later. The keyring state keeps its default DaLeggere and errore stays empty.
ChiaveAI ChiaveDalleImpostazioni(const Impostazioni &impostazioni)
{
    ChiaveAI chiave;
    switch (impostazioni.origineChiave) {
    case Impostazioni::OrigineChiave::Nessuna: chiave.origine = ChiaveAI::Origine::Nessuna; break;
    case Impostazioni::OrigineChiave::Ambiente: chiave.origine = ChiaveAI::Origine::Ambiente; break;
    case Impostazioni::OrigineChiave::File: chiave.origine = ChiaveAI::Origine::File; break;
    }
    chiave.variabile = impostazioni.variabileChiave;
    return chiave;
}

QString DoveStaLaChiave(const ChiaveAI &chiave, const QString &fileImpostazioni)
{
    using Origine = ChiaveAI::Origine;
    using Stato = ChiaveAI::StatoPortachiavi;
    // The File and Nessuna cases below read this flag.
    const bool conPortachiavi = chiave.portachiavi == Stato::Disponibile;
    QString dove;
    // Ambiente, Portachiavi and Sessione answer at once. File and Nessuna also answer at once when
    // the keyring is available; otherwise they fall through with their first sentence in dove.
    switch (chiave.origine) {
    case Origine::Ambiente:
        return QStringLiteral("La chiave in uso viene dalla variabile d'ambiente %1, che prevale su quella salvata "
                              "qui finché resta impostata.")
            .arg(chiave.variabile);
    case Origine::Portachiavi:
        return QStringLiteral("La chiave è conservata nel portachiavi del desktop.");
    case Origine::Sessione:
        return QStringLiteral("La chiave vale solo fino alla chiusura del programma: non è conservata da nessuna "
                              "parte.");
    case Origine::File:
        dove = QStringLiteral("La chiave è scritta in chiaro nel file\n%1.").arg(fileImpostazioni);
        if (conPortachiavi)
            return dove + QStringLiteral("\nSalvandone una qui va nel portachiavi del desktop e viene tolta dal file.");
        break;
    case Origine::Nessuna:
        if (conPortachiavi)
            return QStringLiteral("Nessuna chiave impostata: quella inserita qui sarà conservata nel portachiavi "
                                  "del desktop.");
        dove = QStringLiteral("Nessuna chiave impostata.");
        break;
    }
    // Past this test the keyring has answered that it cannot be used, so the closing sentence says
    // where a key can be kept instead. Example: origin File, NonDisponibile, errore empty gives
    // the file sentence followed by the one reporting "nessuna risposta".
    if (chiave.portachiavi == Stato::DaLeggere || chiave.portachiavi == Stato::InLettura)
        return dove + QStringLiteral("\nLettura del portachiavi del desktop…");
    // Without a keyring the key is never written in the clear by the program.
    return dove
           + QStringLiteral("\nNessun portachiavi del desktop disponibile (%1): una chiave inserita qui vale solo fino "
                            "alla chiusura del programma. Per conservarla, impostarla nella variabile d'ambiente "
                            "GRANSORTE_API_KEY o alla voce APIKey del file\n%2.")
                 .arg(chiave.errore.isEmpty() ? QStringLiteral("nessuna risposta") : chiave.errore, fileImpostazioni);
}

// The checks run in a fixed order: an invalid address first, then a question already in flight,
// then a missing key, and only then the ready state, which alone enables sending. In the error
// cases the tooltip repeats the text.
SchedaAI StatoSchedaAI(const QString &indirizzoBase, const QString &modello, bool conChiave, const ChiaveAI &chiave,
                       bool inCorso)
{
    const Esito<QUrl> indirizzo = IndirizzoCompletamenti(indirizzoBase);
    if (!indirizzo) {
        const QString testo = QStringLiteral("L'indirizzo del servizio AI non è un indirizzo https valido: "
                                             "correggerlo da %1")
                                  .arg(DalMenu);
        return {testo, false, testo};
    }
    const QString servizio = NomeServizio(*indirizzo);
    if (inCorso)
        return {QStringLiteral("Domanda inviata a %1: in attesa della risposta…").arg(servizio), false,
                QStringLiteral("Una domanda è già in corso: attenderne la risposta o premere \"Annulla\".")};
    // The key itself comes in as conChiave; the origin is not checked here. The keyring state only
    // picks a wait message over the missing-key one.
    if (!conChiave) {
        if (chiave.portachiavi == ChiaveAI::StatoPortachiavi::InLettura)
            return {QStringLiteral("Lettura della chiave API dal portachiavi del desktop…"), false,
                    QStringLiteral("La chiave API si sta leggendo dal portachiavi del desktop.")};
        const QString testo = QStringLiteral("Manca la chiave API del servizio %1: impostarla da %2").arg(servizio, DalMenu);
        return {testo, false, testo};
    }
    return {QStringLiteral("Con \"invia DOMANDA AI\" la domanda lascia questo computer e va al servizio %1 "
                           "(modello %2).")
                .arg(servizio, modello),
            true, QStringLiteral("Invia la domanda a %1.").arg(servizio)};
}
