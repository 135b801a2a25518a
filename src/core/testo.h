// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

class QFile;

#include <functional>
#include <memory>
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

// A data file opened and checked as LeggiFile does, with the same errors,
// then read a block at a time by a reader that keeps none of it.
class LettoreFile
{
public:
    explicit LettoreFile(const QString &percorso);
    ~LettoreFile();
    // The size the system gave at the open; the file may change meanwhile.
    qint64 Dimensione() const { return m_dimensione; }
    // Up to quanti bytes into dove, 0 at the end; a read error and a file
    // grown past DimensioneMassimaFile raise LeggiFile's errors.
    qsizetype Leggi(char *dove, qsizetype quanti);

private:
    QString m_percorso;
    std::unique_ptr<QFile> m_file;
    qint64 m_dimensione = 0;
    qint64 m_letti = 0;
};

// Why the name, followed through links, is not a regular file ("è una
// FIFO"); nothing when it is one or when nothing is there.
std::optional<QString> NonRegolare(const QString &percorso);
// The same for a file's mode as stat gives it, when it is not a regular file:
// "al suo posto c'è una FIFO".
QString TipoNonRegolare(unsigned modo);

// Splits at CR LF, a lone LF or a lone CR; a break at the very end adds no
// empty line, and an empty text gives no line at all.
QStringList DividiRighe(QStringView testo);
