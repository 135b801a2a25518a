// The new-draw rewrite on any history file: every old line survives byte for
// byte, and the file re-loads to the old draws plus the new one.
#include "verifica.h"

#include "history/caricacsv.h"
#include "history/nuovaestrazione.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int AnnoCorrente = 2026;
const QString NuovaRiga = QStringLiteral("15/03/2025;4;17;23;45;67;88;12;5;33");

struct Formato
{
    QByteArray marca;
    int unita = 1;       // bytes per code unit
    bool grandeFine = false;
};

Formato FormatoDi(TListaRighe::Codifica codifica)
{
    switch (codifica) {
    case TListaRighe::Codifica::Utf8: return {"\xEF\xBB\xBF", 1, false};
    case TListaRighe::Codifica::Utf16LE: return {"\xFF\xFE", 2, false};
    case TListaRighe::Codifica::Utf16BE: return {"\xFE\xFF", 2, true};
    case TListaRighe::Codifica::Ansi: break;
    }
    return {};
}

// The lines of a file as bytes, split at CR LF, LF or CR code units.
QList<QByteArray> RigheGrezze(QByteArrayView byte, const Formato &f)
{
    const auto unita = [&](qsizetype i) -> unsigned {
        if (f.unita == 1)
            return static_cast<unsigned char>(byte[i]);
        const unsigned a = static_cast<unsigned char>(byte[i]);
        const unsigned b = static_cast<unsigned char>(byte[i + 1]);
        return f.grandeFine ? (a << 8 | b) : (b << 8 | a);
    };
    QList<QByteArray> righe;
    qsizetype inizio = 0;
    const qsizetype n = byte.size() - byte.size() % f.unita;
    for (qsizetype i = 0; i < n; i += f.unita) {
        const unsigned c = unita(i);
        if (c != '\r' && c != '\n')
            continue;
        righe.append(byte.sliced(inizio, i - inizio).toByteArray());
        if (c == '\r' && i + f.unita < n && unita(i + f.unita) == '\n')
            i += f.unita;
        inizio = i + f.unita;
    }
    if (inizio < byte.size())
        righe.append(byte.sliced(inizio).toByteArray());
    return righe;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    // On tmpfs where there is one: the save's fsync costs nothing there.
    static QTemporaryDir cartella(QDir(QStringLiteral("/dev/shm")).exists()
                                      ? QStringLiteral("/dev/shm/gransorte-fuzz-XXXXXX")
                                      : QDir::tempPath() + QStringLiteral("/gransorte-fuzz-XXXXXX"));
    const QString nome = cartella.filePath(QStringLiteral("DatiGransorte.csv"));
    const QByteArrayView vecchio = Byte(dati, dimensione);
    {
        QFile file(nome);
        VERIFICA(file.open(QIODevice::WriteOnly | QIODevice::Truncate), file.errorString());
        VERIFICA(file.write(vecchio.data(), vecchio.size()) == vecchio.size(), file.errorString());
    }

    TListaRighe lista;
    const QString esito = AggiungiEstrazione(lista, nome, NuovaRiga);
    VERIFICA(esito == u"Estrazione salvata con successo!", esito);
    QFile file(nome);
    VERIFICA(file.open(QIODevice::ReadOnly), file.errorString());
    const QByteArray nuovo = file.readAll();

    const Formato f = FormatoDi(lista.codifica);
    VERIFICA(vecchio.startsWith(f.marca) && nuovo.startsWith(f.marca), QString());
    const QList<QByteArray> prima = RigheGrezze(vecchio.sliced(f.marca.size()), f);
    const QList<QByteArray> dopo = RigheGrezze(QByteArrayView(nuovo).sliced(f.marca.size()), f);
    const qsizetype aggiunte = prima.isEmpty() ? 2 : 1;
    VERIFICA(dopo.size() == prima.size() + aggiunte, QStringLiteral("%1 -> %2").arg(prima.size()).arg(dopo.size()));
    for (qsizetype i = 0; i < prima.size(); ++i)
        VERIFICA(dopo[i] == prima[i], QStringLiteral("riga %1 cambiata").arg(i));
    // Every line ends with CR LF in the file's own encoding.
    VERIFICA(nuovo.size() % f.unita == 0, QString());

    // Re-loaded, as the loader reads it: the old draws and the new one.
    if (f.unita == 1) {
        TEstrazioni estrazioniPrima, estrazioniDopo, sola;
        QString log;
        LeggiStorico(vecchio, estrazioniPrima, log, AnnoCorrente);
        LeggiStorico(nuovo, estrazioniDopo, log, AnnoCorrente);
        LeggiStorico(QByteArray("intestazione\n") + NuovaRiga.toLatin1(), sola, log, AnnoCorrente);
        VERIFICA(sola.size() == 1, QString());
        VERIFICA(estrazioniDopo == estrazioniPrima + sola,
                 QStringLiteral("%1 + 1 -> %2").arg(estrazioniPrima.size()).arg(estrazioniDopo.size()));
    }
    return 0;
}
