// SPDX-License-Identifier: GPL-3.0-or-later
// The new-draw rewrite on any history file: every old line survives byte for
// byte, and the file re-loads to the old draws plus the new one.
#include "righe.h"
#include "verifica.h"

#include "history/caricacsv.h"
#include "history/nuovaestrazione.h"

#include <QFile>

namespace {

constexpr int AnnoCorrente = 2026;
const QString NuovaRiga = QStringLiteral("15/03/2025;4;17;23;45;67;88;12;5;33");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    const QString nome = FileDiLavoro(QStringLiteral("DatiGransorte.csv"));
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
