// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// The system's ANSI code page, Windows-1252. The five bytes it leaves
// undefined decode to the C1 controls of the same value, so any byte read
// is written back unchanged.
QString DecodificaAnsi(QByteArrayView byte);
// The same into uscita, which has room for byte.size() units; returns the end.
char16_t *DecodificaAnsi(QByteArrayView byte, char16_t *uscita);
// Characters outside Windows-1252 become '?'.
QByteArray CodificaAnsi(QStringView testo);

// Data files above this size are refused rather than read.
inline constexpr qint64 DimensioneMassimaFile = 512ll * 1024 * 1024;

// The whole content of a regular file that exists; a file that cannot be
// opened or read raises Errore with the system's reason, and so does
// anything but a regular file (FIFO, device, folder) or a file above
// DimensioneMassimaFile, by name, without reading it.
QByteArray LeggiFile(const QString &percorso);
// The same, with the first bytes read (a block) shown to controllaInizio
// before the rest: a refusal it returns is raised as Errore.
using ControlloInizio = std::function<std::optional<QString>(QByteArrayView inizio)>;
QByteArray LeggiFile(const QString &percorso, ControlloInizio controllaInizio);

// Why the name, followed through links, is not a regular file ("è una
// FIFO"); nothing when it is one or when nothing is there.
std::optional<QString> NonRegolare(const QString &percorso);

// Splits at CR LF, a lone LF or a lone CR; a break at the very end adds no
// empty line, and an empty text gives no line at all.
QStringList DividiRighe(QStringView testo);
