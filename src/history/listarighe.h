// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <optional>
#include <vector>

// The lines of the history file as the new-draw entry last loaded them, with
// the encoding they came in (codifica, the encoding of the next save). The
// file's text stays in one buffer with the start and end of each line: a
// million lines cost the file's size and 16 bytes a line, not a string each.
class TListaRighe
{
public:
    enum class Codifica { Ansi, Utf8, Utf16LE, Utf16BE };
    Codifica codifica = Codifica::Ansi;

    TListaRighe() = default;
    explicit TListaRighe(const QStringList &righe, Codifica c = Codifica::Ansi);

    qsizetype Conta() const { return qsizetype(m_righe.size()); }
    bool isEmpty() const { return m_righe.empty(); }
    QString Riga(qsizetype indice) const;
    QStringList Righe() const;
    void Aggiungi(QStringView riga);
    // Back to the first conta lines.
    void Tronca(qsizetype conta);

    friend bool operator==(const TListaRighe &a, const TListaRighe &b);

private:
    // How the buffer holds the text: the file's own bytes (ANSI or UTF-8),
    // or UTF-16 units in the machine's order.
    enum class Forma : quint8 { Ansi, Utf8, Utf16 };
    struct Tratto
    {
        qsizetype inizio = 0;
        qsizetype fine = 0;
    };

    friend TListaRighe DecodificaCorpo(QByteArray corpo, Codifica codifica);
    friend QByteArray CodificaRighe(const TListaRighe &lista);

    // Splits text at CR LF, a lone LF or a lone CR; a break at the very end
    // adds no empty line.
    void Dividi(QByteArray testo, Forma forma);
    QByteArrayView Byte(qsizetype indice) const;
    // Every line as UTF-16 units, for a line that the bytes cannot hold.
    void InUtf16();

    QByteArray m_testo;
    std::vector<Tratto> m_righe;
    Forma m_forma = Forma::Utf16;
};

// The encoding comes from a byte-order mark (UTF-8, UTF-16), else ANSI. Bytes
// that break their mark's encoding are read as ANSI, which gives them back
// unchanged on save. A QByteArray is shared, not copied, where it can be.
TListaRighe DecodificaRighe(QByteArray byte);
inline TListaRighe DecodificaRighe(QByteArrayView byte)
{
    return DecodificaRighe(byte.toByteArray());
}
// The mark of the encoding, then every line followed by CR LF.
QByteArray CodificaRighe(const TListaRighe &lista);

// The byte-order mark of an encoding (none for ANSI), and the converter
// that reads and writes it (UTF-8 stands for ANSI, which has its own codec).
QByteArrayView MarcaDi(TListaRighe::Codifica codifica);
QStringConverter::Encoding Convertitore(TListaRighe::Codifica codifica);

// The encoding of a file's bytes, as DecodificaRighe reads them.
TListaRighe::Codifica CodificaDi(QByteArrayView byte);

// One line in the encoding, without mark or line end; nothing when a
// character has no place in it.
std::optional<QByteArray> CodificaRiga(QStringView riga, TListaRighe::Codifica codifica);

// Where each line lies in a file's bytes, split as DecodificaRighe splits
// them: the line's text from inizio to fine, its line end up to dopo (fine
// itself for a last line without one). In bytes from the file's start.
struct PosizioneRiga
{
    qsizetype inizio = 0;
    qsizetype fine = 0;
    qsizetype dopo = 0;
};
std::vector<PosizioneRiga> PosizioniRighe(QByteArrayView byte);
