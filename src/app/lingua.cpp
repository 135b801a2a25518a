// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lingua.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

bool ImpostaLingua(QCoreApplication &applicazione)
{
    // Under the C locale, QLocale formatting defaults to Italian; any other system locale is left
    // alone.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));

    // The translator is owned by applicazione; if the file is missing it is deleted and false is
    // returned.
    auto *traduttore = new QTranslator(&applicazione);
    if (!traduttore->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduttore;
        return false;
    }
    QCoreApplication::installTranslator(traduttore);
    return true;
}

void ImpostaDateDiSistema()
{
    // LC_ALL overrides every category: a user who set it keeps it whole.
    if (!qgetenv("LC_ALL").isEmpty())
        return;
    QByteArray date = qgetenv("LC_TIME");
    if (date.isEmpty())
        date = qgetenv("LANG");
    // An unset value, "C", "C.*" (such as C.UTF-8) or POSIX becomes it_IT.UTF-8; an explicit
    // locale is left alone.
    if (date.isEmpty() || date == "C" || date.startsWith("C.") || date == "POSIX")
        qputenv("LC_TIME", "it_IT.UTF-8");
}
