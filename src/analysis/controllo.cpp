// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/controllo.h"
#include "core/gioco.h"
#include "history/giornomese.h"
#include "history/logcaricamento.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// The loader numbers a line from 0 at the header.
constexpr qsizetype DaIndiceARiga = 1;

std::optional<qsizetype> Numero(QStringView testo, QStringView prefisso, QStringView *resto)
{
    if (!testo.startsWith(prefisso))
        return std::nullopt;
    testo = testo.mid(prefisso.size());
    const qsizetype dueP = testo.indexOf(u':');
    // A colon must follow the prefix with at least one character before it.
    if (dueP <= 0)
        return std::nullopt;
    qsizetype n = 0;
    for (QChar cifra : testo.left(dueP)) {
        // The cap stops the reading before n can overflow. Any non-digit before the colon rejects
        // the text.
        if (cifra < u'0' || cifra > u'9' || n > 100'000'000'000)
            return std::nullopt;
        n = n * 10 + (cifra.unicode() - u'0');
    }
    *resto = testo.mid(dueP + 1);
    if (resto->startsWith(u' '))
        *resto = resto->mid(1);
    return n;
}

QString Intervallo(qint32 da, qint32 a)
{
    // One contest, two neighbouring contests, or a range, each worded on its own.
    return da == a ? QStringLiteral("manca il concorso %1").arg(da)
           : a == da + 1 ? QStringLiteral("mancano i concorsi %1 e %2").arg(da).arg(a)
                         : QStringLiteral("mancano i concorsi da %1 a %2").arg(da).arg(a);
}

// Reads a stretch of the log into r; indice is the file line before it.
void LeggiLog(QStringView log, qsizetype indice, RigheCaricamento &r)
{
    // A line logged as "Parsing riga" is loaded unless the next log line
    // rejects it. Its text is copied only then.
    struct InAttesa
    {
        qsizetype riga;
        QStringView testo;
    };
    std::optional<InAttesa> inAttesa;
    const auto conferma = [&] {
        if (inAttesa)
            r.righeEstrazioni.append(inAttesa->riga);
        inAttesa.reset();
    };
    const auto scarta = [&](qsizetype i, const QString &motivo, QStringView testo) {
        // When the rejected line is the one still pending, its text from the parsing message is
        // used in place of the text in the error message.
        const QStringView riga = inAttesa && inAttesa->riga == i + DaIndiceARiga ? inAttesa->testo : testo;
        // Cleared so the rejected line is never confirmed as loaded.
        inAttesa.reset();
        r.scartate.append({i + DaIndiceARiga, motivo, riga.toString()});
    };

    // Nearly every line is a "Parsing riga" one: it is read inline, the rest
    // through the general checks below.
    constexpr std::u16string_view parsing = u"Parsing riga: Riga ";
    // The bound allows equality so the last piece, after the final line feed or with none, is read
    // too.
    for (qsizetype inizio = 0; inizio <= log.size();) {
        qsizetype fine = log.indexOf(u'\n', inizio);
        if (fine < 0)
            fine = log.size();
        const QStringView riga = log.sliced(inizio, fine - inizio);
        inizio = fine + 1;

        // Comparing raw UTF-16 units against the fixed prefix avoids the general checks on the
        // common lines.
        if (riga.size() > qsizetype(parsing.size()) &&
            std::u16string_view(riga.utf16(), parsing.size()) == parsing) {
            qsizetype k = qsizetype(parsing.size());
            qsizetype numero = 0;
            while (k < riga.size() && riga[k] >= u'0' && riga[k] <= u'9' && numero < 100'000'000'000)
                numero = numero * 10 + (riga[k++].unicode() - u'0');
            // At least one digit followed by a colon is needed. Otherwise the line goes on to the
            // general checks.
            if (k > qsizetype(parsing.size()) && k < riga.size() && riga[k] == u':') {
                // A new parsing line means the previous pending one was not rejected.
                conferma();
                indice = numero;
                const QStringView testo = riga.sliced(k + 1);
                inAttesa = InAttesa{indice + DaIndiceARiga, testo.startsWith(u' ') ? testo.sliced(1) : testo};
                continue;
            }
        }
        QStringView resto;
        if (riga == u"STORICO COPIABILE") {
            // The header marker restarts the count that ignored lines use.
            indice = 0;
        } else if (riga.startsWith(u"Riga ignorata (numero di colonne errato): ")) {
            conferma();
            resto = riga.mid(QStringView(u"Riga ignorata (numero di colonne errato): ").size());
            // An ignored line carries no number in the log, so it takes the next one after the
            // last known line.
            ++indice;
            const QString motivo = resto.isEmpty() ? QStringLiteral("riga vuota")
                                                   : QStringLiteral("%1 campi invece di 10").arg(resto.count(u';') + 1);
            scarta(indice, motivo, resto);
        } else if (const auto i = Numero(riga, u"Errore conversione data riga ", &resto)) {
            scarta(*i, QStringLiteral("data non valida: %1").arg(resto), resto);
        } else if (const auto i = Numero(riga, u"Riga con valori non validi: Riga ", &resto)) {
            scarta(*i, QStringLiteral("valori non validi (numero, Jolly o SuperStar negativo o non intero, "
                                      "concorso non positivo)"),
                   resto);
        } else if (const auto i = Numero(riga, u"Errore durante il parsing della riga ", &resto)) {
            scarta(*i, QStringLiteral("errore di lettura: %1").arg(resto), resto);
        } else if (riga.startsWith(u"STORICO Estrazioni caricate: ")) {
            // The summary line closes the last pending line.
            conferma();
        }
    }
    // A line still pending when the log ends counts as loaded.
    conferma();
}

} // namespace

RigheCaricamento LeggiLogCaricamento(QStringView log)
{
    RigheCaricamento r;
    // The whole log starts before the header, so the count starts from 0.
    LeggiLog(log, 0, r);
    return r;
}

// A loaded line is known from its record; only the rare others are made
// into text and read as above.
RigheCaricamento LeggiLogCaricamento(const LogCaricamento &log)
{
    RigheCaricamento r;
    const qsizetype righe = log.ContaRigheFile();
    r.righeEstrazioni.reserve(righe);
    for (qsizetype i = 1; i <= righe; ++i) {
        // Loaded lines are taken from the record alone. Each other line's messages are read with
        // indice i − 1, so an ignored line lands on file line i + 1, the same as a loaded one.
        if (log.EsitoRiga(i) == LogCaricamento::Esito::Caricata)
            r.righeEstrazioni.append(i + DaIndiceARiga);
        else
            LeggiLog(log.RigheDi(i).join(u'\n'), i - 1, r);
    }
    return r;
}

QString NomeProblema(Problema problema)
{
    switch (problema) {
    case Problema::RigaScartata: return QStringLiteral("Riga scartata");
    case Problema::DataFuoriOrdine: return QStringLiteral("Data fuori ordine");
    case Problema::DataRipetuta: return QStringLiteral("Due estrazioni nella stessa data");
    case Problema::ConcorsoRipetuto: return QStringLiteral("Concorso ripetuto");
    case Problema::ConcorsiMancanti: return QStringLiteral("Concorsi mancanti");
    case Problema::NumeroFuoriIntervallo: return QStringLiteral("Numero fuori da 1..90");
    case Problema::NumeroRipetuto: return QStringLiteral("Numero ripetuto nell'estrazione");
    case Problema::JollyTraINumeri: return QStringLiteral("Jolly uguale a uno dei sei");
    }
    // Reached only for a value outside the listed cases, and it gives an empty label.
    return {};
}

ControlloStorico ControllaStorico(const TEstrazioni &estrazioni, const RigheCaricamento &righe)
{
    ControlloStorico c;
    c.estrazioni = estrazioni.size();
    // Draw i maps to a file line only when the loaded line numbers match the draws one for one.
    // Otherwise each line is 0 and draws are named by their place.
    c.righeNote = righe.righeEstrazioni.size() == estrazioni.size();
    const auto rigaDi = [&](qsizetype i) { return c.righeNote ? righe.righeEstrazioni.at(i) : 0; };
    // Where a draw is named in a description: its line, or its place.
    const auto nome = [&](qsizetype i) {
        return c.righeNote ? QStringLiteral("riga %1").arg(righe.righeEstrazioni.at(i))
                           : QStringLiteral("estrazione n. %1").arg(i + 1);
    };
    const auto segnala = [&](qsizetype riga, Problema p, const QString &testo) {
        c.segnalazioni.append({riga, p, testo});
        // Counts are kept per kind for RiepilogoControllo.
        ++c.conteggi[static_cast<size_t>(p)];
    };

    for (const RigaScartata &s : righe.scartate)
        segnala(s.riga, Problema::RigaScartata, s.testo.isEmpty() ? s.motivo : QStringLiteral("%1: %2").arg(s.motivo, s.testo));

    struct Assenze
    {
        qsizetype quante = 0;
        QDate prima, ultima;
        void Aggiungi(const QDate &data)
        {
            ++quante;
            if (!prima.isValid() || data < prima)
                prima = data;
            if (!ultima.isValid() || data > ultima)
                ultima = data;
        }
    };
    std::array<Assenze, 2> assenti; // Jolly, SuperStar
    for (qsizetype i = 0; i < estrazioni.size(); ++i) {
        const TEstrazione &e = estrazioni.at(i);
        // Only neighbouring draws are compared, so one draw that is out of place is reported once,
        // at the draw that follows it.
        if (i > 0 && e.Data < estrazioni.at(i - 1).Data)
            segnala(rigaDi(i), Problema::DataFuoriOrdine,
                    QStringLiteral("%1 viene dopo %2 (%3)").arg(DataItaliana(e.Data), DataItaliana(estrazioni.at(i - 1).Data), nome(i - 1)));
        for (int j = 0; j < NumeriPerGiocata; ++j) {
            const qint32 n = e.Numeri[j];
            // A number outside the range is not checked for repeats.
            if (n < 1 || n > NumeroMassimo) {
                segnala(rigaDi(i), Problema::NumeroFuoriIntervallo,
                        QStringLiteral("numero %1 in posizione %2").arg(n).arg(j + 1));
                continue;
            }
            // Only the first earlier equal position is named. Three equal values give two reports,
            // at the second and third positions.
            for (int k = 0; k < j; ++k)
                if (e.Numeri[k] == n) {
                    segnala(rigaDi(i), Problema::NumeroRipetuto,
                            QStringLiteral("numero %1 nelle posizioni %2 e %3").arg(n).arg(k + 1).arg(j + 1));
                    break;
                }
        }
        // 0 is a Jolly or SuperStar the archive does not record: told once below.
        if (e.Jolly == 0)
            assenti[0].Aggiungi(e.Data);
        else if (e.Jolly < 1 || e.Jolly > NumeroMassimo)
            segnala(rigaDi(i), Problema::NumeroFuoriIntervallo, QStringLiteral("Jolly %1").arg(e.Jolly));
        else if (std::find(e.Numeri.begin(), e.Numeri.end(), e.Jolly) != e.Numeri.end())
            segnala(rigaDi(i), Problema::JollyTraINumeri, QStringLiteral("Jolly %1 è anche tra i sei numeri").arg(e.Jolly));
        // The SuperStar is only range-checked. It may equal one of the six.
        if (e.Superstar == 0)
            assenti[1].Aggiungi(e.Data);
        else if (e.Superstar < 1 || e.Superstar > NumeroMassimo)
            segnala(rigaDi(i), Problema::NumeroFuoriIntervallo, QStringLiteral("SuperStar %1").arg(e.Superstar));
    }
    for (int k = 0; k < 2; ++k) {
        const Assenze &a = assenti[size_t(k)];
        if (a.quante == 0)
            continue;
        const QString nome = k == 0 ? QStringLiteral("il Jolly") : QStringLiteral("la SuperStar");
        // With two or more, the count, the total and the first and last dates are given; with one,
        // just its date.
        const QString quando = a.quante == 1 ? QStringLiteral("in 1 estrazione, del %1").arg(DataItaliana(a.prima))
                                             : QStringLiteral("in %1 estrazioni su %2, dal %3 al %4")
                                                   .arg(NumeroIntero(a.quante))
                                                   .arg(NumeroIntero(estrazioni.size()))
                                                   .arg(DataItaliana(a.prima), DataItaliana(a.ultima));
        c.informazioni.append(QStringLiteral("Lo storico non registra %1 (valore 0) %2: le analisi %3 usano "
                                             "solo le estrazioni che %4 hanno.")
                                  .arg(nome, quando, k == 0 ? QStringLiteral("del Jolly") : QStringLiteral("della SuperStar"),
                                       k == 0 ? QStringLiteral("lo") : QStringLiteral("la")));
    }

    // Same date twice, anywhere in the file: sort the places by date (they
    // usually come sorted already) and compare neighbours.
    {
        std::vector<std::pair<qint64, qsizetype>> date;
        date.reserve(static_cast<size_t>(estrazioni.size()));
        for (qsizetype i = 0; i < estrazioni.size(); ++i)
            date.emplace_back(estrazioni.at(i).Data.toJulianDay(), i);
        if (!std::is_sorted(date.begin(), date.end()))
            std::sort(date.begin(), date.end());
        // Every later draw of a date names the first one of it.
        size_t primo = 0;
        for (size_t k = 1; k < date.size(); ++k) {
            // A new date starts a new group, and every later draw with the same date names its
            // first draw.
            if (date[k].first != date[primo].first) {
                primo = k;
                continue;
            }
            segnala(rigaDi(date[k].second), Problema::DataRipetuta,
                    QStringLiteral("%1, come %2").arg(DataItaliana(estrazioni.at(date[k].second).Data), nome(date[primo].second)));
        }
    }

    // Contest numbers within each year: no repeats, no gaps from 1 to the highest.
    {
        struct Voce
        {
            int anno;
            qint32 concorso;
            qsizetype indice;
            // The defaulted ordering sorts by year, then contest, then position, so repeats lie
            // next to each other and the first in the file comes first.
            auto operator<=>(const Voce &) const = default;
        };
        std::vector<Voce> voci;
        voci.reserve(static_cast<size_t>(estrazioni.size()));
        for (qsizetype i = 0; i < estrazioni.size(); ++i)
            voci.push_back({estrazioni.at(i).Data.year(), estrazioni.at(i).Concorso, i});
        if (!std::is_sorted(voci.begin(), voci.end()))
            std::sort(voci.begin(), voci.end());
        size_t primo = 0; // first entry of the current year and contest
        CercaGiornoMese scambi;
        for (size_t k = 0; k < voci.size(); ++k) {
            const Voce &v = voci[k];
            // Every entry is fed in year and contest order, repeats included.
            scambi.Aggiungi(v.anno, v.concorso, estrazioni.at(v.indice).Data);
            const bool primoDellAnno = k == 0 || voci[k - 1].anno != v.anno;
            // primo is not moved on a repeat, so every repeat names the first draw with that
            // contest.
            if (!primoDellAnno && voci[k - 1].concorso == v.concorso) {
                segnala(rigaDi(v.indice), Problema::ConcorsoRipetuto,
                        QStringLiteral("concorso %1 del %2, come %3").arg(v.concorso).arg(v.anno).arg(nome(voci[primo].indice)));
                continue;
            }
            primo = k;
            // The next expected contest is 1 at the start of a year, otherwise the previous one
            // plus 1, computed in 64 bits. Contests 1, 2, 5 give, at 5, "mancano i concorsi 3 e
            // 4".
            const qint64 atteso = primoDellAnno ? 1 : qint64(voci[k - 1].concorso) + 1;
            if (v.concorso > atteso)
                segnala(rigaDi(v.indice), Problema::ConcorsiMancanti,
                        QStringLiteral("%1 del %2 prima del concorso %3").arg(Intervallo(static_cast<qint32>(atteso), v.concorso - 1)).arg(v.anno).arg(v.concorso));
        }
        // No fault the file shows by itself, so told as information.
        if (const QString testo = TestoGiornoMese(scambi.Fine()); !testo.isEmpty())
            c.informazioni.append(testo);
    }

    std::stable_sort(c.segnalazioni.begin(), c.segnalazioni.end(),
                     [](const Segnalazione &a, const Segnalazione &b) { return a.riga < b.riga; });
    return c;
}

Tabella TabellaControllo(const ControlloStorico &controllo)
{
    Tabella t;
    t.colonne = {
        {QStringLiteral("Riga"), 0, QStringLiteral("Numero di riga nel file, contando l'intestazione come riga 1")},
        {QStringLiteral("Problema"), 0, {}},
        {QStringLiteral("Dettaglio"), 0, {}},
    };
    t.righe.reserve(controllo.segnalazioni.size());
    for (const Segnalazione &s : controllo.segnalazioni)
        t.righe.append({s.riga > 0 ? QVariant::fromValue(s.riga) : QVariant(), NomeProblema(s.problema), s.descrizione});
    return t;
}

QString RiepilogoControllo(const ControlloStorico &controllo)
{
    QString testo;
    if (controllo.segnalazioni.isEmpty()) {
        testo = QStringLiteral("Nessun problema trovato in %1 estrazioni caricate.").arg(NumeroIntero(controllo.estrazioni));
    } else {
        QStringList parti;
        // Kinds are listed in their enum order, and only those that occurred.
        for (int p = 0; p < NumeroProblemi; ++p)
            if (controllo.conteggi[static_cast<size_t>(p)] > 0)
                parti.append(QStringLiteral("%1: %2").arg(NomeProblema(static_cast<Problema>(p)), NumeroIntero(controllo.conteggi[static_cast<size_t>(p)])));
        testo = QStringLiteral("%1 segnalazioni su %2 estrazioni caricate. %3.")
                    .arg(NumeroIntero(controllo.segnalazioni.size()))
                    .arg(NumeroIntero(controllo.estrazioni))
                    .arg(parti.join(QStringLiteral("; ")));
    }
    // Information sentences come after the summary even when nothing was found.
    for (const QString &informazione : controllo.informazioni)
        testo += u' ' + informazione;
    return testo;
}
