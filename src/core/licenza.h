// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The licence as both programs state it: after --version and in the about box.
inline constexpr char AvvisoLicenza[] =
    "Licenza GPLv3+: GNU GPL versione 3 o successiva (GPL-3.0-or-later),\n"
    "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
    "Questo è software libero: lo si può modificare e ridistribuire.\n"
    "Non c'è ALCUNA GARANZIA, nei limiti consentiti dalla legge.\n";
