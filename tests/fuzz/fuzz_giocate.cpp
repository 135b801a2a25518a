// SPDX-License-Identifier: GPL-3.0-or-later
// The play reader of the ticket check on any text: every non-blank line is
// either a play or a rejected line with its reason, once, by its number;
// a play has six distinct numbers 1..90 and a SuperStar 1..90 when it has
// one, and reads back the same as typed plainly and as the program's own
// generators write it.
//
// The bytes are read as UTF-8 (what a file or a paste mostly gives) and,
// once more, as UTF-16 code units, so that any text the editor can hold
// comes by, lone surrogates included.
#include "verifica.h"

#include "generation/filebiglietti.h"
#include "generation/listainteri.h"
#include "verification/giocate.h"

#include <QRegularExpression>

#include <cstring>
#include <variant>

namespace {

bool InGioco(qint32 n)
{
    return n >= 1 && n <= 90;
}

// The play as the user types it, the SuperStar behind each of its marks,
// and as the program's own ticket list, simulator and combined
// generator write it.
QStringList Scritture(const TGiocata &g)
{
    const QList<qint32> numeri(g.Numeri.begin(), g.Numeri.end());
    const QString digitata = UnisciNumeri(numeri, QStringLiteral(" "));
    if (!g.Superstar)
        return {digitata, UnisciNumeri(numeri, QStringLiteral(", ")), RigaBiglietto(g.Riga, numeri),
                QStringLiteral("Giocata %1: %2").arg(g.Riga).arg(IntToStrArray(numeri))};
    const QString superstar = QString::number(*g.Superstar);
    return {digitata + QStringLiteral(" SS ") + superstar, digitata + QStringLiteral(" + ") + superstar,
            digitata + QStringLiteral(" | ") + superstar, digitata + QStringLiteral(" SuperStar ") + superstar};
}

void Verifica(const QString &testo)
{
    const GiocateLette lette = LeggiGiocate(testo);
    static const QRegularExpression fineRiga(QStringLiteral("\r\n|\r|\n"));
    const QStringList righe = testo.split(fineRiga);

    // Each line's verdict by its number: 1 a play, 2 a rejected line.
    QList<int> verdetto(righe.size() + 1, 0);
    for (const TGiocata &g : lette.Giocate) {
        VERIFICA(g.Riga >= 1 && g.Riga <= righe.size(), QStringLiteral("riga %1 di %2").arg(g.Riga).arg(righe.size()));
        VERIFICA(verdetto[g.Riga] == 0, QStringLiteral("riga %1 letta due volte").arg(g.Riga));
        verdetto[g.Riga] = 1;
        VERIFICA(g.Testo == righe[g.Riga - 1].trimmed(), g.Testo);
        for (int i = 0; i < 6; ++i) {
            VERIFICA(InGioco(g.Numeri[i]), QString::number(g.Numeri[i]));
            for (int k = 0; k < i; ++k)
                VERIFICA(g.Numeri[k] != g.Numeri[i], QStringLiteral("%1 ripetuto").arg(g.Numeri[i]));
        }
        VERIFICA(!g.Superstar || InGioco(*g.Superstar), QString::number(*g.Superstar));
        for (const QString &scritta : Scritture(g)) {
            const auto riletta = LeggiGiocata(scritta);
            const TGiocata *r = riletta ? &riletta.Valore() : nullptr;
            VERIFICA(r && r->Numeri == g.Numeri && r->Superstar == g.Superstar,
                     scritta + QStringLiteral(" da: ") + g.Testo);
        }
    }
    for (const RigaNonValida &s : lette.Scartate) {
        VERIFICA(s.Riga >= 1 && s.Riga <= righe.size(), QStringLiteral("riga %1 di %2").arg(s.Riga).arg(righe.size()));
        VERIFICA(verdetto[s.Riga] == 0, QStringLiteral("riga %1 letta e scartata").arg(s.Riga));
        verdetto[s.Riga] = 2;
        VERIFICA(s.Testo == righe[s.Riga - 1].trimmed(), s.Testo);
        VERIFICA(!s.Motivo.isEmpty(), s.Testo);
    }
    for (qsizetype i = 0; i < righe.size(); ++i)
        VERIFICA((verdetto[i + 1] != 0) == !righe[i].trimmed().isEmpty(),
                 QStringLiteral("riga %1: \"%2\"").arg(i + 1).arg(righe[i]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione)
{
    const QByteArrayView byte = Byte(dati, dimensione);
    Verifica(QString::fromUtf8(byte));
    QString unita(byte.size() / 2, Qt::Uninitialized);
    std::memcpy(unita.data(), byte.data(), std::size_t(unita.size()) * 2);
    Verifica(unita);
    return 0;
}
