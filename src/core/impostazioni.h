// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
};

// The prices a setting may give, in euro cents: a column from 1 cent to
// 100 €, the SuperStar's extra from 0 to 100 €.
inline constexpr qint64 MassimoPrezzoCentesimi = 10'000;

Impostazioni LeggiImpostazioni();

// The program's settings file (~/.config/Gransorte/Gransorte.conf), for these
// settings and the windows' places alike: the only place that builds one.
QSettings *NuovoFileImpostazioni(QObject *genitore = nullptr);
