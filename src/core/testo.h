#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// The system's ANSI code page, Windows-1252. The five bytes it leaves
// undefined decode to the C1 controls of the same value, so any byte read
// is written back unchanged.
QString DecodificaAnsi(QByteArrayView byte);
// Characters outside Windows-1252 become '?'.
QByteArray CodificaAnsi(QStringView testo);

// The whole content of a file that exists; a file that cannot be opened or
// read raises Errore with the system's reason.
QByteArray LeggiFile(const QString &percorso);

// Splits at CR LF, a lone LF or a lone CR; a break at the very end adds no
// empty line, and an empty text gives no line at all.
QStringList DividiRighe(QStringView testo);
