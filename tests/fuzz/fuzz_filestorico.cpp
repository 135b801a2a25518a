// SPDX-License-Identifier: GPL-3.0-or-later
// A line of any history file replaced or deleted, then the change undone:
// the other lines survive byte for byte in the file's own encoding, the
// changed line reads back as written, and the undo gives back every byte.
#include "righe.h"
#include "verifica.h"

#include "history/filestorico.h"

#include <QFile>

namespace {

const QString NuovaRiga = QStringLiteral("15/03/2025;4;17;23;45;67;88;12;5;33");

QByteArray LeggiTutto(const QString &nome)
{
    QFile file(nome);
    VERIFICA(file.open(QIODevice::ReadOnly), file.errorString());
    return file.readAll();
}

} // namespace

// The first byte picks the operation (bit 0) and the line (the rest, modulo
// the lines after the header); the other bytes are the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    if (dimensione == 0)
        return 0;
    const bool elimina = dati[0] & 1;
    const QByteArrayView vecchio = Byte(dati + 1, dimensione - 1);
    const QString nome = FileDiLavoro(QStringLiteral("DatiGransorte.csv"));
    {
        QFile file(nome);
        VERIFICA(file.open(QIODevice::WriteOnly | QIODevice::Truncate), file.errorString());
        VERIFICA(file.write(vecchio.data(), vecchio.size()) == vecchio.size(), file.errorString());
    }

    const FileStorico file(nome);
    TListaRighe lista;
    VERIFICA(file.Carica(lista), QString());
    if (lista.Conta() < 2)
        return 0;
    const qsizetype riga = 2 + qsizetype(dati[0] >> 1) % (lista.Conta() - 1);
    const QString letta = lista.Riga(riga - 1);
    const auto fatta = elimina ? file.Elimina(riga, letta) : file.Sostituisci(riga, letta, NuovaRiga);
    VERIFICA(fatta && fatta->has_value(), fatta.Messaggio());
    const QByteArray nuovo = LeggiTutto(nome);

    // The lines as bytes, split as the old file's encoding splits them.
    const Formato f = FormatoDi(lista.codifica);
    VERIFICA(vecchio.startsWith(f.marca) && nuovo.startsWith(f.marca), QString());
    QList<QByteArray> attese = RigheGrezze(vecchio.sliced(f.marca.size()), f);
    if (elimina)
        attese.removeAt(riga - 1);
    else
        attese[riga - 1] = CodificaRiga(NuovaRiga, lista.codifica).value_or(QByteArray());
    const QList<QByteArray> dopo = RigheGrezze(QByteArrayView(nuovo).sliced(f.marca.size()), f);
    VERIFICA(dopo == attese, QStringLiteral("riga %1: %2 righe -> %3").arg(riga).arg(lista.Conta()).arg(dopo.size()));
    VERIFICA(nuovo.size() % f.unita == vecchio.size() % f.unita, QString());

    const auto annullata = file.Ripristina(**fatta);
    VERIFICA(annullata && annullata->has_value(), annullata.Messaggio());
    VERIFICA(LeggiTutto(nome) == vecchio, QStringLiteral("annullata, riga %1").arg(riga));
    return 0;
}
