#pragma once

class QCoreApplication;

// The program speaks Italian whatever the locale: Qt's own texts (standard
// buttons, edit menus) in Italian, and Italian dates and numbers where the
// system has no regional settings (C or POSIX). Other locales keep theirs.
// Returns false when Qt's Italian translations are not installed.
bool ImpostaLingua(QCoreApplication &applicazione);
