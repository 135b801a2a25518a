// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/esito.h"

#include <QString>

class QObject;
class QSettings;

#include <optional>

// The user's settings: QSettings in the user's configuration folder
// (~/.config/Gransorte/Gransorte.conf), each overridable by an environment
// variable. The key is kept in memory only, never logged or shown.
struct Impostazioni
{
    QString IndirizzoPaginaEstrazioni; // GRANSORTE_PAGINA_ESTRAZIONI
    QString APIKey;                    // GRANSORTE_API_KEY, else OPENAI_API_KEY
    QString APIBaseURL;                // GRANSORTE_API_BASE_URL
    QString CertificatiCA;             // GRANSORTE_CA_CERTIFICATES: extra CA file (PEM)
    int TempoLimiteMs = 60000;         // GRANSORTE_TIMEOUT_MS: limit without traffic
    int TempoMassimoMs = 90000;        // GRANSORTE_DEADLINE_MS: limit of the whole request
    std::optional<quint32> Seme;       // GRANSORTE_SEED: fixed random seed, decimal
    QString SemeRifiutato;             // why GRANSORTE_SEED was refused (then unset); empty when fine
    qint64 PrezzoColonnaCentesimi = 100;  // GRANSORTE_PREZZO_COLONNA: a column of a system, in cents
    qint64 PrezzoSuperstarCentesimi = 50; // GRANSORTE_PREZZO_SUPERSTAR: the SuperStar's extra, in cents
    // Why a price was refused; empty when both are fine. A refused price
    // leaves no cost to show: what prices plays says this instead.
    QString PrezziRifiutati;

    // The AI service, besides APIKey and APIBaseURL above.
    QString Modello;                   // GRANSORTE_API_MODEL: the model named in the request
    // Where APIKey came from (the desktop's keyring is read later, by the
    // window), and the variable's name when from the environment.
    enum class OrigineChiave { Nessuna, Ambiente, File };
    OrigineChiave origineChiave = OrigineChiave::Nessuna;
    QString variabileChiave;
    // An address or model from the environment wins over what is saved.
    bool indirizzoDaAmbiente = false;
    bool modelloDaAmbiente = false;
};

// The prices a setting may give, in euro cents: a column from 1 cent to
// 100 €, the SuperStar's extra from 0 to 100 €.
inline constexpr qint64 MassimoPrezzoCentesimi = 10'000;

Impostazioni LeggiImpostazioni();

// The program's settings file (~/.config/Gransorte/Gransorte.conf), for these
// settings and the windows' places alike: the only place that builds one.
QSettings *NuovoFileImpostazioni(QObject *genitore = nullptr);

// The AI service's settings written back by "Impostazioni > Servizio AI…".
// The key is never written: it goes to the desktop's keyring, and this only
// removes the plain-text entry of the file once the keyring holds it.
Esito<void> SalvaServizioAI(const QString &indirizzo, const QString &modello);
Esito<void> TogliChiaveDalFile();
// The settings file's path, as the dialogs name it.
QString FileImpostazioni();
