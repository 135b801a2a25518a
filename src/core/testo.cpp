#include "core/testo.h"

#include "core/errori.h"
#include "core/errorifile.h"

#include <QFile>

#include <array>

namespace {

// 0x80..0x9F; the undefined ones map to the control of the same value.
constexpr std::array<char16_t, 32> Cp1252Alto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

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

} // namespace

QString DecodificaAnsi(QByteArrayView byte)
{
    QString testo(byte.size(), Qt::Uninitialized);
    char16_t *uscita = reinterpret_cast<char16_t *>(testo.data());
    for (qsizetype i = 0; i < byte.size(); ++i) {
        const auto b = static_cast<unsigned char>(byte[i]);
        uscita[i] = (b >= 0x80 && b < 0xA0) ? Cp1252Alto[b - 0x80] : char16_t(b);
    }
    return testo;
}

QByteArray CodificaAnsi(QStringView testo)
{
    QByteArray byte(testo.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < testo.size(); ++i)
        byte[i] = CodificaCarattere(testo[i].unicode());
    return byte;
}

QByteArray LeggiFile(const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        throw Errore(ErroreLettura(percorso, file.errorString()));
    QByteArray byte = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Errore(ErroreLettura(percorso, file.errorString()));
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
        if (c == u'\r' && i + 1 < n && testo[i + 1] == u'\n')
            ++i;
        inizio = i + 1;
    }
    if (inizio < n)
        righe.append(testo.mid(inizio).toString());
    return righe;
}
