// SPDX-License-Identifier: GPL-3.0-or-later
#include "verification/giocate.h"

#include "core/errorifile.h"
#include "core/testo.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The numbers of a line, or the reason one of them is not a number 1..90.
Esito<QList<qint32>> Numeri(const QString &testo, const QString &nome)
{
    // Any run of whitespace, commas, semicolons or dashes separates the numbers, so "5, 12-33"
    // reads as 5, 12, 33.
    static const QRegularExpression separatori(QStringLiteral("[\\s,;\\-]+"));
    QList<qint32> numeri;
    for (const QString &pezzo : testo.split(separatori, Qt::SkipEmptyParts)) {
        // Only ASCII digits pass, so a sign, a decimal point or a letter fails here, and the
        // message quotes the whole piece.
        for (const QChar c : pezzo)
            if (c < u'0' || c > u'9')
                return Fallimento{QStringLiteral("«%1» non è un numero").arg(pezzo)};
        bool ok = false;
        const int valore = pezzo.toInt(&ok);
        // A digit string too long for int fails `toInt`. That case, like 0 or 91, gets the range
        // message, where `nome` says whether it is a number or the SuperStar.
        if (!ok || valore < 1 || valore > 90)
            return Fallimento{QStringLiteral("%1 %2 è fuori da 1..90").arg(nome, pezzo)};
        numeri.append(valore);
    }
    return numeri;
}

} // namespace

// The steps run in order: strip an optional "estrazione N:" or "giocata N:" prefix, split at the
// first SuperStar marker, reject minus signs, read the main numbers and the SuperStar, then
// require exactly six distinct numbers. The first failure becomes the message.
Esito<TGiocata> LeggiGiocata(const QString &riga)
{
    static const QRegularExpression biglietto(QStringLiteral("^(?:estrazione|giocata)\\s+\\d+\\s*:(.*)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // The markers are "super star" (with or without the space), "ss" as a word, '+' or '|', each
    // optionally followed by a colon. Only the first match counts, and everything after it is the
    // SuperStar text.
    static const QRegularExpression segnoSuperstar(
        QStringLiteral("(?:\\bsuper\\s*star\\b|\\bss\\b|\\+|\\|)\\s*:?"),
        QRegularExpression::CaseInsensitiveOption);

    TGiocata giocata;
    giocata.Testo = riga.trimmed();
    QString resto = giocata.Testo;
    if (const auto m = biglietto.match(resto); m.hasMatch())
        resto = m.captured(1);

    QString testoSuperstar;
    bool conSegno = false;
    if (const auto m = segnoSuperstar.match(resto); m.hasMatch()) {
        conSegno = true;
        testoSuperstar = resto.mid(m.capturedEnd());
        resto.truncate(m.capturedStart());
    }

    // A dash between numbers separates them; one before a number is a minus sign.
    static const QRegularExpression meno(QStringLiteral("(?:^|[\\s,;])(-\\d+)"));
    // This runs before Numeri, whose separators include '-' and would silently drop the sign. With
    // a marker the SuperStar text is checked too, joined after a space so that a leading minus
    // there still follows a separator.
    if (const auto m = meno.match(conSegno ? resto + u' ' + testoSuperstar : resto); m.hasMatch())
        return Fallimento{QStringLiteral("«%1» non è un numero da 1 a 90").arg(m.captured(1))};

    const Esito<QList<qint32>> letti = Numeri(resto, QStringLiteral("il numero"));
    if (!letti)
        return Fallimento{letti.Messaggio()};
    const QList<qint32> &numeri = letti.Valore();

    if (conSegno) {
        const Esito<QList<qint32>> ss = Numeri(testoSuperstar, QStringLiteral("il SuperStar"));
        if (!ss)
            return Fallimento{ss.Messaggio()};
        const QList<qint32> &valori = ss.Valore();
        // Zero values and two or more values after the marker get different messages.
        if (valori.size() != 1)
            return Fallimento{valori.isEmpty() ? QStringLiteral("manca il SuperStar dopo il segno")
                                               : QStringLiteral("un solo SuperStar per giocata")};
        // With a marker, more than six main numbers is plainly too many. Without one, the longer
        // message below explains how to write a SuperStar or a system.
        if (numeri.size() > 6)
            return Fallimento{QStringLiteral("troppi numeri: %1, ne servono sei").arg(numeri.size())};
        giocata.Superstar = valori.constFirst();
    } else if (numeri.size() > 6) {
        // Never guessed: a seventh bare number may as well be part of a system.
        return Fallimento{QStringLiteral("%1 numeri: una giocata ne ha sei. Se l'ultimo è il SuperStar, scriverlo dopo «SS» "
                              "(«5 12 33 41 67 88 SS 7»); se è un sistema, scrivere ciascuna delle sue giocate da "
                              "sei numeri su una riga a sé")
                              .arg(numeri.size())};
    }
    if (numeri.size() < 6)
        return Fallimento{numeri.isEmpty() ? QStringLiteral("nessun numero")
                                           : QStringLiteral("servono sei numeri, ce ne sono %1").arg(numeri.size())};

    // `indexOf` gives the first position of a value, so a later position means a repeat. For
    // example, "5 12 5 …" fails at i = 2 naming 5. The list has exactly six numbers here.
    for (int i = 0; i < 6; ++i) {
        if (numeri.indexOf(numeri.at(i)) != i)
            return Fallimento{QStringLiteral("il numero %1 è ripetuto").arg(numeri.at(i))};
        giocata.Numeri[i] = numeri.at(i);
    }
    return giocata;
}

// Blank lines are skipped but still counted, so Riga and each discarded entry carry the 1-based
// position in the input. For example, a play after one blank line gets Riga 2.
GiocateLette LeggiGiocate(const QStringList &righe)
{
    GiocateLette lette;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const QString &riga = righe.at(i);
        if (riga.trimmed().isEmpty())
            continue;
        const int numero = int(i + 1);
        Esito<TGiocata> esito = LeggiGiocata(riga);
        if (esito) {
            esito.Valore().Riga = numero;
            lette.Giocate.append(std::move(esito).Valore());
        } else {
            lette.Scartate.append({numero, riga.trimmed(), esito.Messaggio()});
        }
    }
    return lette;
}

GiocateLette LeggiGiocate(const QString &testo)
{
    // "\r\n" is tried first so it ends one line rather than leaving an empty one; a lone '\r' or
    // '\n' also ends a line.
    static const QRegularExpression fineRiga(QStringLiteral("\r\n|\r|\n"));
    return LeggiGiocate(testo.split(fineRiga));
}

// Valid UTF-8 is kept, minus a leading byte-order mark. Any invalid sequence sends the whole input
// to DecodificaAnsi instead.
QString TestoDaByte(const QByteArray &byte)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString testo = utf8(byte);
    if (!utf8.hasError())
        return testo.startsWith(QChar(0xFEFF)) ? testo.mid(1) : testo;
    return DecodificaAnsi(byte);
}

namespace {

QString TroppoGrande(const QString &chi)
{
    return QStringLiteral("%1 è troppo grande per essere un elenco di giocate: più di %2 MiB.")
        .arg(chi)
        .arg(MassimoFileGiocate / (1024 * 1024));
}

// Closes a descriptor on every path.
struct Descrittore
{
    int fd = -1;
    ~Descrittore()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

struct Letti
{
    QByteArray byte;
    bool troppi = false; // more than MassimoFileGiocate: nothing is kept
    int errore = 0;      // errno of a failed read
};

// The bytes of fd to its end, never more than one past the cap.
Letti LeggiFinoAllaFine(int fd)
{
    // The buffer starts at 64 KiB and doubles when full, with its last size clamped to
    // MassimoFileGiocate + 1. Filling that one extra byte proves the input is over the cap, so
    // reading stops there.
    Letti letti;
    qsizetype n = 0;
    letti.byte.resize(64 * 1024);
    for (;;) {
        if (n == letti.byte.size()) {
            if (n > MassimoFileGiocate) {
                letti.troppi = true;
                letti.byte.clear();
                return letti;
            }
            letti.byte.resize(std::min<qsizetype>(2 * n, MassimoFileGiocate + 1));
        }
        const ssize_t r = ::read(fd, letti.byte.data() + n, size_t(letti.byte.size() - n));
        if (r > 0) {
            n += r;
        } else if (r == 0) {
            // A read of 0 is the end: end of file, or a pipe whose writers have all closed. EINTR
            // simply loops.
            break;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // An input left non-blocking by whoever started us: wait for it.
            pollfd attesa{fd, POLLIN, 0};
            ::poll(&attesa, 1, -1);
        } else if (errno != EINTR) {
            // Any other failure returns errno, and the caller reports it instead of the bytes.
            letti.errore = errno;
            return letti;
        }
    }
    letti.byte.truncate(n);
    return letti;
}

} // namespace

// A FIFO is accepted only with TubiAmmessi::Si; any other non-regular type fails and its kind is
// named. The fstat size rejects a big regular file before reading, and the read cap still bounds
// pipes and files that grow.
Esito<QString> LeggiFileGiocate(const QString &percorso, TubiAmmessi tubi)
{
    // Opened without blocking and checked on the open descriptor: a FIFO
    // with no writer would hang a plain open, a device would never end.
    Descrittore file{::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        // errno is saved before NonRegolare runs, since that call could change it.
        const int codice = errno;
        // A socket cannot be opened at all: say what it is rather than why.
        if (const std::optional<QString> tipo = NonRegolare(percorso); tipo && codice == ENXIO)
            return Fallimento{ErroreLettura(percorso, *tipo)};
        return Fallimento{ErroreLettura(percorso, qt_error_string(codice))};
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return Fallimento{ErroreLettura(percorso, qt_error_string(errno))};
    const bool tubo = S_ISFIFO(info.st_mode);
    if (!S_ISREG(info.st_mode) && !(tubo && tubi == TubiAmmessi::Si))
        return Fallimento{ErroreLettura(percorso, TipoNonRegolare(info.st_mode))};
    const QString nome = QStringLiteral("Il file %1").arg(percorso);
    if (info.st_size > MassimoFileGiocate)
        return Fallimento{TroppoGrande(nome)};
    // From here a pipe waits for its writer's bytes, as standard input does;
    // with no writer at all it ends at once.
    ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
    const Letti letti = LeggiFinoAllaFine(file.fd);
    if (letti.errore)
        return Fallimento{ErroreLettura(percorso, qt_error_string(letti.errore))};
    if (letti.troppi)
        return Fallimento{TroppoGrande(nome)};
    // An empty pipe gets its own message; an empty regular file passes through as empty text.
    if (tubo && letti.byte.isEmpty())
        return Fallimento{QStringLiteral("Dal file %1, una FIFO, non è arrivato nulla: nessun programma vi "
                                         "scriveva, o non ha scritto niente.")
                              .arg(percorso)};
    return TestoDaByte(letti.byte);
}

// Standard input goes straight to the capped read, with no type or size check first.
Esito<QString> LeggiStandardInputGiocate()
{
    const Letti letti = LeggiFinoAllaFine(STDIN_FILENO);
    if (letti.errore)
        return Fallimento{QStringLiteral("Impossibile leggere lo standard input: %1")
                              .arg(MotivoErroreFile(QString(), qt_error_string(letti.errore)))};
    if (letti.troppi)
        return Fallimento{TroppoGrande(QStringLiteral("Lo standard input"))};
    return TestoDaByte(letti.byte);
}
