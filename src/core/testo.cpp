// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/testo.h"

#include "core/errori.h"
#include "core/errorifile.h"
#include "core/memoria.h"

#include <QFile>

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 0x80..0x9F; the undefined ones map to the control of the same value.
constexpr std::array<char16_t, 32> Cp1252Alto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Units below 0x80 and from 0xA0 to 0xFF are the same byte in Windows-1252. Any other unit is
// looked up in the table, and the position it is found at gives the byte 0x80 plus that position.
// The table holds the undefined controls as themselves, so they encode back to their own byte.
char CodificaCarattere(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (std::size_t i = 0; i < Cp1252Alto.size(); ++i) {
        if (Cp1252Alto[i] == u)
            return char(0x80 + i);
    }
    return '?';
}

// Both sizes are in whole MiB, truncated, so a file one byte above the limit reports the limit
// itself.
QString TestoTroppoGrande(const QString &percorso, qint64 dimensione)
{
    return ErroreLettura(percorso, QStringLiteral("è troppo grande (%1 MiB; al massimo %2 MiB)")
                                       .arg(dimensione / (1024 * 1024))
                                       .arg(DimensioneMassimaFile / (1024 * 1024)));
}

} // namespace

QString DecodificaAnsi(QByteArrayView byte)
{
    // There is one UTF-16 unit per byte, so the decode fills every unit of the uninitialized
    // string.
    QString testo(byte.size(), Qt::Uninitialized);
    DecodificaAnsi(byte, reinterpret_cast<char16_t *>(testo.data()));
    return testo;
}

char16_t *DecodificaAnsi(QByteArrayView byte, char16_t *uscita)
{
    const auto *dati = reinterpret_cast<const unsigned char *>(byte.data());
    const qsizetype n = byte.size();
    qsizetype i = 0;
    // A history file is ASCII: blocks without a high bit just widen.
    for (qsizetype blocco = 0; i < n; i = blocco) {
        blocco = std::min(n, i + 16);
#if defined(__SSE2__)
        // Only a full block can take the vector path; a shorter tail is always widened byte by
        // byte.
        if (blocco - i == 16) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dati + i));
            // movemask gathers the high bit of each of the 16 bytes, so a zero mask means the
            // whole block is ASCII.
            if (_mm_movemask_epi8(b) == 0) {
                const __m128i zero = _mm_setzero_si128();
                // Interleaving each byte with a zero byte gives 16-bit little-endian units: the
                // low eight go to uscita+i and the high eight to uscita+i+8.
                _mm_storeu_si128(reinterpret_cast<__m128i *>(uscita + i), _mm_unpacklo_epi8(b, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(uscita + i + 8), _mm_unpackhi_epi8(b, zero));
                continue;
            }
        }
#endif
        for (qsizetype k = i; k < blocco; ++k) {
            const unsigned char c = dati[k];
            // Only bytes 0x80..0x9F differ from their code point, so only they go through the
            // table.
            uscita[k] = (c >= 0x80 && c < 0xA0) ? Cp1252Alto[c - 0x80] : char16_t(c);
        }
    }
    // The end pointer lets a caller go on writing right after the decoded text.
    return uscita + n;
}

QByteArray CodificaAnsi(QStringView testo)
{
    // Each UTF-16 unit becomes one byte, so a character outside the BMP, stored as a surrogate
    // pair, becomes two '?'.
    QByteArray byte(testo.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < testo.size(); ++i)
        byte[i] = CodificaCarattere(testo[i].unicode());
    return byte;
}

QString TipoNonRegolare(unsigned modo)
{
    if (S_ISDIR(modo))
        return QStringLiteral("al suo posto c'è una cartella");
    if (S_ISFIFO(modo))
        return QStringLiteral("al suo posto c'è una FIFO");
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return QStringLiteral("al suo posto c'è un dispositivo");
    if (S_ISSOCK(modo))
        return QStringLiteral("al suo posto c'è un socket");
    return QStringLiteral("non è un file regolare");
}

std::optional<QString> NonRegolare(const QString &percorso)
{
    const QByteArray nome = QFile::encodeName(percorso);
    struct stat info {};
    // When lstat fails, because nothing is there or the name cannot be reached, the function
    // reports nothing.
    if (::lstat(nome.constData(), &info) != 0)
        return std::nullopt;
    // stat follows the link and overwrites info, so the checks below see the target's mode; a
    // target that stat cannot reach is reported as a broken link.
    if (S_ISLNK(info.st_mode) && ::stat(nome.constData(), &info) != 0)
        return QStringLiteral("è un collegamento a un file che non esiste");
    if (S_ISREG(info.st_mode))
        return std::nullopt;
    return TipoNonRegolare(info.st_mode);
}

QByteArray LeggiFile(const QString &percorso)
{
    return LeggiFile(percorso, {});
}

namespace {

// Opens percorso into file after the checks every reader of a data file
// makes; returns the size the system gives.
qint64 ApriFile(const QString &percorso, QFile &file)
{
    // Opened without blocking and checked on the open descriptor: a FIFO
    // would hang the open, a device would be read without end, and a name
    // swapped between a check and the open cannot slip through.
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw Errore(ErroreLettura(percorso, qt_error_string(errno)));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // errno is saved before close, which may change it.
        const int codice = errno;
        ::close(fd);
        throw Errore(ErroreLettura(percorso, qt_error_string(codice)));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw Errore(ErroreLettura(percorso, TipoNonRegolare(info.st_mode)));
    }
    // The size is refused before any byte is read.
    if (info.st_size > DimensioneMassimaFile) {
        ::close(fd);
        throw Errore(TestoTroppoGrande(percorso, info.st_size));
    }

    // Once QFile owns the descriptor, it closes it; only when the open fails is the descriptor
    // closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Errore(ErroreLettura(percorso, file.errorString()));
    }
    return info.st_size;
}

} // namespace

LettoreFile::LettoreFile(const QString &percorso)
    : m_percorso(percorso), m_file(std::make_unique<QFile>()), m_dimensione(ApriFile(percorso, *m_file))
{
}

LettoreFile::~LettoreFile() = default;

qsizetype LettoreFile::Leggi(char *dove, qsizetype quanti)
{
    // As LeggiFile: to the end, but a file that grows meanwhile stops one
    // byte past the bound.
    quanti = qsizetype(std::min<qint64>(quanti, DimensioneMassimaFile + 1 - m_letti));
    const qint64 n = quanti > 0 ? m_file->read(dove, quanti) : 0;
    if (n < 0)
        throw Errore(ErroreLettura(m_percorso, m_file->errorString()));
    m_letti += n;
    if (m_letti > DimensioneMassimaFile)
        throw Errore(TestoTroppoGrande(m_percorso, m_letti));
    return qsizetype(n);
}

QByteArray LeggiFile(const QString &percorso, ControlloInizio controllaInizio)
{
    QFile file;
    const qint64 dimensione = ApriFile(percorso, file);
    // Read to its end, but a file that grows meanwhile stops at the bound.
    QByteArray byte(dimensione + 1, Qt::Uninitialized);
    PagineGrandi(byte.data(), byte.size());
    qint64 letti = 0;
    for (;;) {
        // When the buffer is full, it grows by 64 KiB at a time up to the limit plus one. Filling
        // that last size raises the error on the next turn.
        if (letti == byte.size()) {
            if (letti > DimensioneMassimaFile)
                throw Errore(TestoTroppoGrande(percorso, letti));
            byte.resize(std::min<qint64>(letti + 65536, DimensioneMassimaFile + 1));
        }
        // The first block alone while the start is still to be checked.
        const qint64 voglio = controllaInizio ? std::min<qint64>(byte.size() - letti, 65536)
                                              : byte.size() - letti;
        const qint64 n = file.read(byte.data() + letti, voglio);
        if (n < 0)
            throw Errore(ErroreLettura(percorso, file.errorString()));
        if (n == 0)
            break;
        letti += n;
        if (controllaInizio) {
            if (const std::optional<QString> rifiuto = controllaInizio(QByteArrayView(byte).first(letti)))
                throw Errore(*rifiuto);
            // Clearing the check makes it run once; later reads take all the remaining room.
            controllaInizio = {};
        }
    }
    // The spare byte, and any room a grown buffer did not fill, are dropped.
    byte.truncate(letti);
    return byte;
}

QStringList DividiRighe(QStringView testo)
{
    QStringList righe;
    qsizetype inizio = 0;
    const qsizetype n = testo.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = testo[i];
        if (c != u'\r' && c != u'\n')
            continue;
        righe.append(testo.mid(inizio, i - inizio).toString());
        // A CR followed by an LF counts as one break. "a\r\nb" gives "a" and "b", while "a\n\nb"
        // gives "a", an empty line and "b".
        if (c == u'\r' && i + 1 < n && testo[i + 1] == u'\n')
            ++i;
        inizio = i + 1;
    }
    // After a final break, inizio equals n, so no empty line is added.
    if (inizio < n)
        righe.append(testo.mid(inizio).toString());
    return righe;
}
