#pragma once

#include <QString>
#include <QStringList>

// The ticket file, relative to the working directory, beside the history file.
QString PercorsoFileBiglietti();

// The ticket lines in file order; no file gives no line. A file that exists
// but cannot be read raises Errore.
QStringList LeggiBiglietti(const QString &percorso);
