// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/caricacsv.h"
#include "history/caricacsvriferimento.h"

#include "core/conversioni.h"
#include "core/errori.h"
#include "core/memoria.h"
#include "core/testo.h"
#include "history/data.h"
#include "history/logcaricamento.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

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

// The month of the line before: most lines share it with the one before, so
// its first day and its length are worked out once a month, by QDate itself.
struct MeseLetto
{
    quint64 chiave = 0; // the bytes "/MM/YYYY", never all zero
    qint64 giornoZero = 0; // Julian day of the day before the 1st
    int giorni = 0;
};

bool Cifra(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

// A line of the form the history file holds, dd/mm/yyyy and nine fields of
// one to nine decimal digits with a contest above 0, up to CR, LF or the end
// of the bytes: the draw, and the line's end. Anything else, nullptr: the
// general reader then takes the line and gives its verdict. On the lines it
// takes it gives what the general reader gives.
const char *RigaComune(const char *p, const char *fine, TEstrazione &estrazione, MeseLetto &mese)
{
    // The shortest such line: the date, then nine ";" and nine digits.
    if (fine - p < 28 || p[2] != '/' || p[5] != '/' || p[10] != ';' || !Cifra(p[0]) || !Cifra(p[1]))
        return nullptr;
    quint64 chiave;
    std::memcpy(&chiave, p + 2, sizeof chiave);
    if (chiave != mese.chiave) {
        for (const int j : {3, 4, 6, 7, 8, 9})
            if (!Cifra(p[j]))
                return nullptr;
        const int anno = (p[6] - '0') * 1000 + (p[7] - '0') * 100 + (p[8] - '0') * 10 + (p[9] - '0');
        const QDate primo(anno, (p[3] - '0') * 10 + (p[4] - '0'), 1);
        if (anno < 1 || !primo.isValid())
            return nullptr;
        mese = {chiave, primo.toJulianDay() - 1, primo.daysInMonth()};
    }
    const int giorno = (p[0] - '0') * 10 + (p[1] - '0');
    if (giorno < 1 || giorno > mese.giorni)
        return nullptr;

    std::array<qint32, 9> campi;
    p += 11;
    for (int c = 0; c < 9; ++c) {
        const char *inizio = p;
        quint32 valore = 0;
        while (p < fine && Cifra(*p))
            valore = valore * 10 + quint32(*p++ - '0');
        if (p == inizio || p - inizio > 9)
            return nullptr;
        campi[size_t(c)] = qint32(valore);
        if (c < 8) {
            if (p == fine || *p != ';')
                return nullptr;
            ++p;
        } else if (p != fine && *p != '\r' && *p != '\n') {
            return nullptr;
        }
    }
    if (campi[8] == 0)
        return nullptr;

    estrazione.Data = QDate::fromJulianDay(mese.giornoZero + giorno);
    std::copy_n(campi.begin(), 6, estrazione.Numeri.begin());
    estrazione.Jolly = campi[6];
    estrazione.Superstar = campi[7];
    estrazione.Concorso = campi[8];
    return p;
}

} // namespace

// Fills a log in the loader's order; the friend of LogCaricamento that
// writes its records.
class ScritturaLogCaricamento
{
public:
    // Without a log (draws only) every record is skipped.
    explicit ScritturaLogCaricamento(LogCaricamento *log) : m_log(log ? log : &m_nessuno), m_tieni(log)
    {
        *m_log = LogCaricamento();
    }

    void Solo(const QString &riga) { m_log->m_solo = riga; }
    // The log shares the bytes, which stay where they are.
    void Inizia(const QByteArray &byte, qsizetype righe)
    {
        m_log->m_letto = true;
        if (!m_tieni)
            return;
        m_log->m_byte = byte;
        m_log->m_righe.reserve(size_t(righe));
    }
    void Riga(qsizetype inizio, qsizetype lunghezza)
    {
        if (m_tieni)
            m_log->m_righe.push_back({quint32(inizio), quint32(lunghezza)});
    }
    // The last line added.
    void Esito(LogCaricamento::Esito esito, QString messaggio = {})
    {
        if (!m_tieni)
            return;
        const auto riga = quint32(m_log->m_righe.size() - 1);
        if (esito != LogCaricamento::Esito::Ignorata)
            m_log->m_doppie.push_back(quint32(m_log->m_particolari.size()));
        m_log->m_particolari.push_back({riga, esito, std::move(messaggio)});
    }
    void Fine(qsizetype caricate)
    {
        m_log->m_caricate = caricate;
        // Room made for lines that a file of mixed line ends did not have.
        if (m_log->m_righe.capacity() > m_log->m_righe.size() + m_log->m_righe.size() / 8 + 16)
            m_log->m_righe.shrink_to_fit();
    }

private:
    LogCaricamento m_nessuno;
    LogCaricamento *m_log;
    bool m_tieni;
};

namespace {

// What the reading of the lines keeps from one line to the next.
struct StatoLettura
{
    TEstrazioni &estrazioni;
    ScritturaLogCaricamento &scrivi;
    int annoCorrente;
    bool comuneVeloce = true;
    qsizetype i = 1; // the line's index, 0 for the header
    MeseLetto mese = {};
};

void ErroreRiga(StatoLettura &stato, const std::exception &errore)
{
    stato.scrivi.Esito(LogCaricamento::Esito::Errore, QStringLiteral("Errore durante il parsing della riga %1: %2")
                                                          .arg(stato.i)
                                                          .arg(QString::fromUtf8(errore.what())));
}

// The lines of byte from inizio to its end, fields, dates and numbers read
// from the bytes themselves: the usual line by RigaComune, any other by
// splitting it into fields. The log keeps where each line is, so a million
// draws load in a blink.
void LeggiRighe(QByteArrayView byte, qsizetype inizio, StatoLettura &stato)
{
    static constexpr std::array<bool, 256> Separatore = [] {
        std::array<bool, 256> tabella{};
        tabella[';'] = tabella['\r'] = tabella['\n'] = true;
        return tabella;
    }();
    const char *dati = byte.data();
    const qsizetype n = byte.size();
    TEstrazioni &estrazioni = stato.estrazioni;
    ScritturaLogCaricamento &scrivi = stato.scrivi;
    std::array<QByteArrayView, 10> Colonne;
    for (; inizio < n; ++stato.i) {
        if (stato.comuneVeloce) {
            TEstrazione Estrazione;
            if (const char *fine = RigaComune(dati + inizio, dati + n, Estrazione, stato.mese)) {
                const qsizetype k = fine - dati;
                scrivi.Riga(inizio, k - inizio);
                inizio = DopoFineRiga(byte, k);
                try {
                    estrazioni.append(Estrazione);
                } catch (const std::exception &errore) {
                    ErroreRiga(stato, errore);
                }
                continue;
            }
        }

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
        scrivi.Riga(inizio, k - inizio);
        inizio = DopoFineRiga(byte, k);

        if (campi != qsizetype(Colonne.size())) {
            scrivi.Esito(LogCaricamento::Esito::Ignorata);
            continue;
        }

        try {
            const std::optional<QDate> TempDate = TryStrToDate(Colonne[0], stato.annoCorrente);
            if (!TempDate) {
                scrivi.Esito(LogCaricamento::Esito::DataErrata);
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
            if (valida)
                estrazioni.append(Estrazione);
            else
                scrivi.Esito(LogCaricamento::Esito::NonValida);
        } catch (const std::exception &errore) {
            ErroreRiga(stato, errore);
        }
    }
}

// The whole file in one buffer, which the log keeps.
void Leggi(QByteArray file, TEstrazioni &estrazioni, LogCaricamento *log, int annoCorrente,
           bool comuneVeloce = true)
{
    ScritturaLogCaricamento scrivi(log);
    if (file.isEmpty()) {
        scrivi.Solo(QStringLiteral("Il file è vuoto!"));
        return;
    }
    // Lines are found by 32-bit offsets; the files read are far smaller.
    if (quint64(file.size()) > std::numeric_limits<quint32>::max())
        throw Errore(QStringLiteral("Il file è troppo grande."));

    const QByteArrayView byte(file);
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
    scrivi.Inizia(file, righe + 1);

    StatoLettura stato{estrazioni, scrivi, annoCorrente, comuneVeloce};
    // Line 0, the header, is never parsed.
    LeggiRighe(byte, DopoFineRiga(byte, FineRiga(byte, 0)), stato);
    scrivi.Fine(estrazioni.size());
}

// Draws only: the file read a block at a time, never whole, each block
// ending after an LF (which ends a line whatever came before it) or at the
// file's end, the rest carried to the next block. Lines are the same as in
// one buffer.
void LeggiAPezzi(const QString &FileName, TEstrazioni &estrazioni, int annoCorrente)
{
    LettoreFile file(FileName);
    const qsizetype prima = estrazioni.size();
    ScritturaLogCaricamento scrivi(nullptr);
    StatoLettura stato{estrazioni, scrivi, annoCorrente};
    try {
        // A draw's line has 22 bytes at least, its end included: room for
        // every draw, taken by the pages only as it fills.
        if (file.Dimensione() >= 22) {
            estrazioni.reserve(prima + qsizetype(file.Dimensione() / 22) + 1);
            PagineGrandi(estrazioni.data() + prima, (estrazioni.capacity() - prima) * qsizetype(sizeof(TEstrazione)));
        }
        // A small file in one block of its size.
        std::vector<char> blocco(size_t(std::clamp<qint64>(file.Dimensione() + 1, 65536, 1 << 20)));
        qsizetype pieni = 0;
        bool intestazione = true;
        for (bool finito = false; !finito;) {
            if (pieni == qsizetype(blocco.size()))
                blocco.resize(blocco.size() * 2); // a line longer than the block
            const qsizetype letti = file.Leggi(blocco.data() + pieni, qsizetype(blocco.size()) - pieni);
            finito = letti == 0;
            pieni += letti;
            qsizetype fine = pieni;
            if (!finito) {
                const auto lf = std::find(std::make_reverse_iterator(blocco.begin() + pieni), blocco.rend(), '\n');
                if (lf == blocco.rend())
                    continue;
                fine = lf.base() - blocco.begin();
            }
            const QByteArrayView righe(blocco.data(), fine);
            qsizetype inizio = 0;
            if (intestazione && !righe.isEmpty()) {
                inizio = DopoFineRiga(righe, FineRiga(righe, 0));
                intestazione = false;
            }
            LeggiRighe(righe, inizio, stato);
            std::copy(blocco.begin() + fine, blocco.begin() + pieni, blocco.begin());
            pieni -= fine;
        }
    } catch (...) {
        // As when the whole file is read first: nothing added.
        estrazioni.resize(prima);
        throw;
    }
}

} // namespace

void CaricaStorico(const QString &FileName, TEstrazioni &estrazioni, LogCaricamento &log,
                   int annoCorrente)
{
    if (!QFileInfo::exists(FileName)) {
        ScritturaLogCaricamento(&log).Solo(QStringLiteral("Il file %1 non esiste!").arg(FileName));
        return;
    }
    Leggi(LeggiFile(FileName), estrazioni, &log, annoCorrente);
}

void LeggiStorico(QByteArray byte, TEstrazioni &estrazioni, LogCaricamento &log, int annoCorrente)
{
    Leggi(std::move(byte), estrazioni, &log, annoCorrente);
}

void LeggiStoricoRiferimento(QByteArray byte, TEstrazioni &estrazioni, LogCaricamento &log, int annoCorrente)
{
    Leggi(std::move(byte), estrazioni, &log, annoCorrente, false);
}

void CaricaEstrazioni(const QString &FileName, TEstrazioni &estrazioni, int annoCorrente)
{
    LeggiAPezzi(FileName, estrazioni, annoCorrente);
}

void LeggiEstrazioni(QByteArray byte, TEstrazioni &estrazioni, int annoCorrente)
{
    Leggi(std::move(byte), estrazioni, nullptr, annoCorrente);
}

void CaricaStorico(const QString &FileName, TEstrazioni &estrazioni, QString &log, int annoCorrente)
{
    LogCaricamento registro;
    CaricaStorico(FileName, estrazioni, registro, annoCorrente);
    if (!registro.isEmpty())
        Aggiungi(log, registro.Testo());
}

void LeggiStorico(QByteArrayView byte, TEstrazioni &estrazioni, QString &log, int annoCorrente)
{
    LogCaricamento registro;
    LeggiStorico(byte.toByteArray(), estrazioni, registro, annoCorrente);
    if (!registro.isEmpty())
        Aggiungi(log, registro.Testo());
}
