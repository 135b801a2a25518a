// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// The program speaks Italian whatever the locale: Qt's own texts (standard
// buttons, edit menus) in Italian, and Italian dates and numbers where the
// system has no regional settings (C or POSIX). Other locales keep theirs.
// Returns false when Qt's Italian translations are not installed.
bool ImpostaLingua(QCoreApplication &applicazione);

// Called first thing in main, before anything reads the locale: where the
// environment names no locale for dates (C or POSIX, LC_ALL unset), the
// dates of Qt's own file dialog, which asks the system's locale, come out in
// Italian too.
void ImpostaDateDiSistema();
