#include "history/caricacsv.h"

#include "core/conversioni.h"
#include "core/memoria.h"
#include "core/testo.h"
#include "history/data.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

void Aggiungi(QString &log, QStringView riga)
{
    if (!log.isEmpty())
        log.append(u'\n');
    log.append(riga);
}

qint32 Intero(QByteArrayView campo)
{
    return TryStrToInt(campo).value_or(-1);
}

// The log written through a pointer into room made ahead: a million lines
// appended piece by piece to a QString cost more than reading them.
class ScritturaLog
{
public:
    ScritturaLog(QString &log, qsizetype stima) : m_log(log)
    {
        const qsizetype usato = log.size();
        m_log.resize(usato + stima);
        Riprendi(usato);
        PagineGrandi(m_p, (m_fine - m_p) * qsizetype(sizeof(char16_t)));
    }
    ~ScritturaLog() { m_log.resize(m_p - m_inizio); }
    ScritturaLog(const ScritturaLog &) = delete;
    ScritturaLog &operator=(const ScritturaLog &) = delete;

    // A new log line: a line break unless the log is empty.
    void Riga(QStringView testo)
    {
        Spazio(1);
        if (m_p != m_inizio)
            *m_p++ = u'\n';
        Testo(testo);
    }
    void Testo(QStringView testo)
    {
        Spazio(testo.size());
        m_p = std::copy(testo.utf16(), testo.utf16() + testo.size(), m_p);
    }
    void Numero(qsizetype numero)
    {
        char16_t cifre[24];
        qsizetype k = std::size(cifre);
        do {
            cifre[--k] = char16_t(u'0' + numero % 10);
            numero /= 10;
        } while (numero > 0);
        Testo(QStringView(cifre + k, std::size(cifre) - k));
    }
    // Text of the file, decoded; a line of a megabyte would freeze the memo
    // that shows the log, so a long one is cut and its length told.
    void DelFile(QByteArrayView byte)
    {
        const QByteArrayView parte = byte.first(std::min(byte.size(), LunghezzaMassimaRigaLog));
        Spazio(parte.size());
        m_p = DecodificaAnsi(parte, m_p);
        if (parte.size() < byte.size()) {
            static const QLocale italiano(QLocale::Italian, QLocale::Italy);
            Testo(QStringLiteral("… (%1 caratteri)").arg(italiano.toString(qlonglong(byte.size()))));
        }
    }

private:
    void Spazio(qsizetype n)
    {
        if (m_fine - m_p >= n)
            return;
        const qsizetype usato = m_p - m_inizio;
        m_log.resize(std::max(usato + n, m_log.size() + m_log.size() / 2 + 1024));
        Riprendi(usato);
    }
    void Riprendi(qsizetype usato)
    {
        m_inizio = reinterpret_cast<char16_t *>(m_log.data());
        m_p = m_inizio + usato;
        m_fine = m_inizio + m_log.size();
    }

    QString &m_log;
    char16_t *m_inizio = nullptr;
    char16_t *m_p = nullptr;
    char16_t *m_fine = nullptr;
};

// The end of the line that starts at inizio: the first CR or LF, or the end.
qsizetype FineRiga(QByteArrayView byte, qsizetype inizio)
{
    const char *dati = byte.data();
    const qsizetype n = byte.size();
    qsizetype i = inizio;
    while (i < n && dati[i] != '\r' && dati[i] != '\n')
        ++i;
    return i;
}

// Past the line break at fine (CR LF counts as one).
qsizetype DopoFineRiga(QByteArrayView byte, qsizetype fine)
{
    if (fine < byte.size() && byte[fine] == '\r' && fine + 1 < byte.size() && byte[fine + 1] == '\n')
        return fine + 2;
    return fine + 1;
}

} // namespace

void CaricaStorico(const QString &FileName, TEstrazioni &estrazioni, QString &log,
                   int annoCorrente)
{
    if (!QFileInfo::exists(FileName)) {
        Aggiungi(log, QStringLiteral("Il file %1 non esiste!").arg(FileName));
        return;
    }
    LeggiStorico(LeggiFile(FileName), estrazioni, log, annoCorrente);
}

// One pass over the bytes, a line at a time: fields, dates and numbers are
// read from the bytes themselves and only the log is decoded, so a million
// draws load in a blink.
void LeggiStorico(QByteArrayView byte, TEstrazioni &estrazioni, QString &log, int annoCorrente)
{
    if (byte.isEmpty()) {
        Aggiungi(log, u"Il file è vuoto!");
        return;
    }

    const char *dati = byte.data();
    const qsizetype n = byte.size();
    // Line ends counted with memchr, which is fast: LF, or CR in a file
    // without LF. Mixed ends make this short, which only costs a regrowth.
    const auto Conta = [&](char fine) {
        qsizetype quante = 0;
        for (const char *p = dati; (p = static_cast<const char *>(std::memchr(p, fine, dati + n - p))); ++p)
            ++quante;
        return quante;
    };
    qsizetype righe = Conta('\n');
    if (righe == 0)
        righe = Conta('\r');
    estrazioni.reserve(estrazioni.size() + righe + 1);
    PagineGrandi(estrazioni.data() + estrazioni.size(),
                 (estrazioni.capacity() - estrazioni.size()) * qsizetype(sizeof(TEstrazione)));
    ScritturaLog scrivi(log, n + (righe + 2) * 32);
    scrivi.Riga(u"STORICO COPIABILE");

    static constexpr std::array<bool, 256> Separatore = [] {
        std::array<bool, 256> tabella{};
        tabella[';'] = tabella['\r'] = tabella['\n'] = true;
        return tabella;
    }();
    std::array<QByteArrayView, 10> Colonne;
    // Line 0, the header, is never parsed.
    qsizetype inizio = DopoFineRiga(byte, FineRiga(byte, 0));
    for (qsizetype i = 1; inizio < n; ++i) {
        qsizetype campi = 0;
        qsizetype da = inizio;
        qsizetype k = inizio;
        for (;; ++k) {
            while (k < n && !Separatore[static_cast<unsigned char>(dati[k])])
                ++k;
            if (campi < qsizetype(Colonne.size()))
                Colonne[campi] = QByteArrayView(dati + da, k - da);
            ++campi;
            da = k + 1;
            if (k == n || dati[k] != ';')
                break;
        }
        const QByteArrayView riga(dati + inizio, k - inizio);
        inizio = DopoFineRiga(byte, k);

        if (campi != qsizetype(Colonne.size())) {
            scrivi.Riga(u"Riga ignorata (numero di colonne errato): ");
            scrivi.DelFile(riga);
            continue;
        }

        const auto LogMessage = [&] {
            scrivi.Testo(u"Riga ");
            scrivi.Numero(i);
            scrivi.Testo(u": ");
            scrivi.DelFile(riga);
        };
        scrivi.Riga(u"Parsing riga: ");
        LogMessage();
        try {
            const std::optional<QDate> TempDate = TryStrToDate(Colonne[0], annoCorrente);
            if (!TempDate) {
                scrivi.Riga(u"Errore conversione data riga ");
                scrivi.Numero(i);
                scrivi.Testo(u": ");
                scrivi.DelFile(Colonne[0]);
                continue;
            }
            TEstrazione Estrazione;
            Estrazione.Data = *TempDate;
            for (int j = 0; j < 6; ++j)
                Estrazione.Numeri[j] = Intero(Colonne[j + 1]);
            Estrazione.Jolly = Intero(Colonne[7]);
            Estrazione.Superstar = Intero(Colonne[8]);
            Estrazione.Concorso = Intero(Colonne[9]);

            bool valida = Estrazione.Jolly >= 0 && Estrazione.Superstar >= 0 && Estrazione.Concorso > 0;
            for (qint32 numero : Estrazione.Numeri)
                valida = valida && numero >= 0;
            if (valida) {
                estrazioni.append(Estrazione);
            } else {
                scrivi.Riga(u"Riga con valori non validi: ");
                LogMessage();
            }
        } catch (const std::exception &errore) {
            scrivi.Riga(QStringLiteral("Errore durante il parsing della riga %1: %2")
                            .arg(i)
                            .arg(QString::fromUtf8(errore.what())));
        }
    }
    scrivi.Riga(u"STORICO Estrazioni caricate: ");
    scrivi.Numero(estrazioni.size());
}
