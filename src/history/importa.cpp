// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/importa.h"

#include "core/errori.h"
#include "core/gioco.h"
#include "history/caricacsv.h"
#include "history/data.h"
#include "history/logcaricamento.h"
#include "history/filestorico.h"
#include "core/testo.h"

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <numeric>
#include <set>

namespace Importa {

namespace {

constexpr int MassimoConcorso = 999;
// Lines looked at to guess the separator and the columns.
constexpr int RigheCampione = 20;

struct TNomeCampo
{
    Campo campo;
    const char16_t *nome;
};

constexpr TNomeCampo NomiCampi[] = {
    {Campo::Ignora, u"ignora"}, {Campo::Data, u"data"},           {Campo::N1, u"n1"},
    {Campo::N2, u"n2"},         {Campo::N3, u"n3"},               {Campo::N4, u"n4"},
    {Campo::N5, u"n5"},         {Campo::N6, u"n6"},               {Campo::Jolly, u"jolly"},
    {Campo::SuperStar, u"superstar"}, {Campo::Concorso, u"concorso"},
};

int IndiceNumero(Campo campo)
{
    const int i = int(campo) - int(Campo::N1);
    return i >= 0 && i < 6 ? i : -1;
}

Campo Numero(int i)
{
    return Campo(int(Campo::N1) + i);
}

// Fields of other programs come trimmed and may be quoted.
QString Pulisci(QStringView campo)
{
    QString testo = campo.trimmed().toString();
    if (testo.size() >= 2 && testo.startsWith(u'"') && testo.endsWith(u'"'))
        testo = testo.sliced(1, testo.size() - 2).trimmed();
    return testo;
}

// A field quoted in a reason: the report goes whole into a message box, so a
// field of a megabyte is cut, with its length, as the loader's log cuts a line.
QString Citato(const QString &testo)
{
    if (testo.size() <= LunghezzaMassimaRigaLog)
        return u'"' + testo + u'"';
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    return QStringLiteral("\"%1…\" (%2 caratteri)")
        .arg(testo.first(LunghezzaMassimaRigaLog), italiano.toString(qlonglong(testo.size())));
}

// The first massimo fields: a line of millions of fields costs no more
// than the ones looked at. The guess of the columns looks at fields cut to
// a length no date, number or header name reaches.
QStringList Dividi(const QString &riga, QChar separatore, qsizetype massimo = MassimoColonne + 1,
                   qsizetype taglio = -1)
{
    QStringList campi;
    for (QStringView campo : QStringView(riga).tokenize(separatore)) {
        if (campi.size() == massimo)
            break;
        campi.append(Pulisci(taglio >= 0 && campo.size() > taglio ? campo.first(taglio) : campo));
    }
    return campi;
}

QStringList DividiPerIndovinare(const QString &riga, QChar separatore)
{
    return Dividi(riga, separatore, MassimoColonne + 1, MassimoCaratteriAnteprima);
}

// A field as the preview shows it: a few hundred characters at most.
QString CampoAnteprima(QStringView campo)
{
    if (campo.size() <= MassimoCaratteriAnteprima)
        return Pulisci(campo);
    return Pulisci(campo.first(MassimoCaratteriAnteprima)) + u'…';
}

QList<QStringList> PrimeRigheDi(const QStringList &righe, QChar separatore, int quante)
{
    QList<QStringList> prime;
    for (const QString &riga : righe) {
        if (prime.size() == quante)
            break;
        if (riga.trimmed().isEmpty())
            continue;
        QStringList campi;
        for (QStringView campo : QStringView(riga).tokenize(separatore)) {
            if (campi.size() == MassimoColonne)
                break;
            campi.append(CampoAnteprima(campo));
        }
        prime.append(campi);
    }
    return prime;
}

// gg/mm/aaaa, gg/mm/aa or aaaa-mm-gg; the year is never left out.
std::optional<QDate> LeggiData(const QString &testo, int annoCorrente)
{
    static const QRegularExpression italiana(QStringLiteral("^\\d{1,2}/\\d{1,2}/(\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    if (italiana.match(testo).hasMatch())
        return TryStrToDate(testo, annoCorrente);
    if (const auto m = iso.match(testo); m.hasMatch()) {
        const QDate data(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (data.isValid())
            return data;
    }
    return std::nullopt;
}

// Plain decimal digits only: archives have no hexadecimal or signs.
std::optional<int> LeggiIntero(const QString &testo, int massimo, int minimo = 1)
{
    static const QRegularExpression cifre(QStringLiteral("^\\d{1,4}$"));
    if (!cifre.match(testo).hasMatch())
        return std::nullopt;
    const int valore = testo.toInt();
    if (valore < minimo || valore > massimo)
        return std::nullopt;
    return valore;
}

// A header's name, lower case, letters and digits only.
Campo CampoDaIntestazione(const QString &nome)
{
    QString chiave;
    for (QChar c : nome.toLower())
        if (c.isLetterOrNumber())
            chiave.append(c);
    if (chiave.contains(u"jolly"))
        return Campo::Jolly;
    if (chiave.contains(u"superstar") || chiave == u"ss" || chiave == u"super")
        return Campo::SuperStar;
    if (chiave.contains(u"concorso") || chiave.startsWith(u"conc") || chiave.contains(u"contest"))
        return Campo::Concorso;
    if (chiave.contains(u"data") || chiave.contains(u"date") || chiave == u"giorno")
        return Campo::Data;
    static const QRegularExpression numero(
        QStringLiteral("^(n|nr|num|numero|estratto|e|b|ball|number|)([1-6])(o)?$"));
    if (const auto m = numero.match(chiave); m.hasMatch())
        return Numero(m.captured(2).toInt() - 1);
    return Campo::Ignora;
}

bool HaData(const QStringList &campi, int anno)
{
    return std::any_of(campi.begin(), campi.end(),
                       [anno](const QString &c) { return LeggiData(c, anno).has_value(); });
}

bool SembraEstrazione(const QStringList &campi, int anno)
{
    const auto interi = std::count_if(campi.begin(), campi.end(), [](const QString &c) {
        return LeggiIntero(c, NumeroMassimo).has_value();
    });
    return campi.size() >= 7 && interi >= 6 && HaData(campi, anno);
}

// Columns guessed from where the date stands in a draw line: without a header,
// six numbers follow the date, then the Jolly and the SuperStar; a number
// right before the date, or one more at the end, is the contest number.
QList<Campo> ColonnePerPosizione(const QStringList &campi, QList<Campo> colonne, bool nomiLetti,
                                 int anno)
{
    colonne.resize(campi.size(), Campo::Ignora);
    const auto libero = [&](qsizetype i, int massimo) {
        return colonne[i] == Campo::Ignora && LeggiIntero(campi[i], massimo).has_value();
    };

    qsizetype data = colonne.indexOf(Campo::Data);
    if (data < 0) {
        for (qsizetype i = 0; i < campi.size() && data < 0; ++i)
            if (colonne[i] == Campo::Ignora && LeggiData(campi[i], anno))
                data = i;
        if (data < 0)
            return colonne;
        colonne[data] = Campo::Data;
    }
    for (Campo &c : colonne)
        if (IndiceNumero(c) >= 0)
            c = Campo::Ignora;

    qsizetype i = data + 1;
    for (int n = 0; n < 6 && i < campi.size(); ++i)
        if (libero(i, NumeroMassimo))
            colonne[i] = Numero(n++);
    if (nomiLetti)
        return colonne;

    for (Campo extra : {Campo::Jolly, Campo::SuperStar})
        if (i < campi.size() && libero(i, NumeroMassimo))
            colonne[i++] = extra;
    if (data > 0 && libero(data - 1, MassimoConcorso))
        colonne[data - 1] = Campo::Concorso;
    else if (i < campi.size() && libero(i, MassimoConcorso))
        colonne[i] = Campo::Concorso;
    return colonne;
}

// The archive's lines, the byte-order mark left out.
Esito<QStringList> Decodifica(QByteArrayView byte)
{
    const TListaRighe lista = DecodificaRighe(byte);
    QStringList righe = lista.Righe();
    // Our own files without a byte-order mark are ANSI; an archive from
    // elsewhere without one is most often UTF-8, so valid UTF-8 reads as such.
    if (lista.codifica == TListaRighe::Codifica::Ansi) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString testo = utf8.decode(byte);
        if (!utf8.hasError())
            righe = DividiRighe(testo);
    }
    for (const QString &riga : righe)
        if (riga.contains(QChar(u'\0')))
            return Fallimento{QStringLiteral("Il file non è un archivio di estrazioni: contiene dati binari.")};
    if (!righe.isEmpty() && righe.first().startsWith(QChar(0xFEFF)))
        righe.first().remove(0, 1);
    return righe;
}

// The start of the archive the preview looks at: its whole lines up to
// ByteAnteprima bytes, or a longer first line cut there between two
// characters, so that the start decodes as the whole file would.
QByteArrayView InizioPerAnteprima(QByteArrayView byte)
{
    if (byte.size() <= ByteAnteprima)
        return byte;
    const QByteArrayView inizio = byte.first(ByteAnteprima);
    const bool le = byte.startsWith("\xFF\xFE");
    if (le || byte.startsWith("\xFE\xFF")) {
        const auto unita = [&](qsizetype i) {
            const auto primo = quint8(inizio[i]);
            const auto secondo = quint8(inizio[i + 1]);
            return le ? quint16(secondo << 8 | primo) : quint16(primo << 8 | secondo);
        };
        qsizetype fine = inizio.size() & ~qsizetype(1);
        for (qsizetype i = fine - 2; i >= 2; i -= 2)
            if (unita(i) == u'\n' || unita(i) == u'\r')
                return inizio.first(i + 2);
        // Not between the two halves of a surrogate pair.
        if (fine >= 4 && (unita(fine - 2) & 0xFC00) == 0xD800)
            fine -= 2;
        return inizio.first(fine);
    }
    const qsizetype capo = std::max(inizio.lastIndexOf('\n'), inizio.lastIndexOf('\r'));
    if (capo > 0)
        return inizio.first(capo + 1);
    // Not inside a UTF-8 character: back to the byte that starts the last one.
    qsizetype i = inizio.size();
    while (i > 0 && inizio.size() - i < 4 && (quint8(inizio[i - 1]) & 0xC0) == 0x80)
        --i;
    if (i > 0 && quint8(inizio[i - 1]) >= 0xC0)
        return inizio.first(i - 1);
    return inizio;
}

QString NonArchivio()
{
    return QStringLiteral("Il file non è un archivio di estrazioni: nessuna riga ha una data "
                          "(gg/mm/aaaa, gg/mm/aa o aaaa-mm-gg) e sei numeri da 1 a 90.");
}

using TChiave = std::pair<qint64, std::array<qint32, 6>>;

TChiave Chiave(const TEstrazione &e)
{
    TChiave chiave{e.Data.toJulianDay(), e.Numeri};
    std::sort(chiave.second.begin(), chiave.second.end());
    return chiave;
}

} // namespace

QString NomeCampo(Campo campo)
{
    for (const auto &voce : NomiCampi)
        if (voce.campo == campo)
            return QString::fromUtf16(voce.nome);
    return {};
}

std::optional<Campo> CampoDaNome(QStringView nome)
{
    for (const auto &voce : NomiCampi)
        if (nome.compare(QString::fromUtf16(voce.nome), Qt::CaseInsensitive) == 0)
            return voce.campo;
    return std::nullopt;
}

bool TMappatura::Completa() const
{
    if (colonne.count(Campo::Data) != 1)
        return false;
    for (int n = 0; n < 6; ++n)
        if (colonne.count(Numero(n)) != 1)
            return false;
    for (Campo c : {Campo::Jolly, Campo::SuperStar, Campo::Concorso})
        if (colonne.count(c) > 1)
            return false;
    return true;
}

Esito<TAnteprima> Analizza(QByteArrayView byte, int annoCorrente, int righeAnteprima)
{
    TAnteprima anteprima;
    const Esito<QStringList> lette = Decodifica(InizioPerAnteprima(byte));
    if (!lette)
        return Fallimento{lette.Messaggio()};
    QStringList campione;
    for (const QString &riga : *lette) {
        if (!riga.trimmed().isEmpty())
            campione.append(riga);
        if (campione.size() == RigheCampione)
            break;
    }

    // The separator under which most lines look like draws; ';' first on a tie.
    int migliore = 0;
    for (QChar separatore : {u';', u'\t', u','}) {
        const int buone = int(std::count_if(campione.begin(), campione.end(), [&](const QString &r) {
            return SembraEstrazione(DividiPerIndovinare(r, separatore), annoCorrente);
        }));
        if (buone > migliore) {
            migliore = buone;
            anteprima.mappatura.separatore = separatore;
        }
    }
    if (migliore == 0)
        return Fallimento{NonArchivio()};

    const QChar separatore = anteprima.mappatura.separatore;
    for (const QString &riga : std::as_const(campione))
        if (DividiPerIndovinare(riga, separatore).size() > MassimoColonne)
            return Fallimento{QStringLiteral("Il file non è un archivio di estrazioni: una riga ha "
                                             "più di %1 colonne.")
                                  .arg(MassimoColonne)};
    const QStringList prima = DividiPerIndovinare(campione.first(), separatore);
    anteprima.mappatura.intestazione = !HaData(prima, annoCorrente);

    QList<Campo> colonne;
    bool nomiLetti = false;
    if (anteprima.mappatura.intestazione) {
        for (const QString &nome : prima)
            colonne.append(CampoDaIntestazione(nome));
        nomiLetti = std::any_of(colonne.begin(), colonne.end(),
                                [](Campo c) { return c != Campo::Ignora; });
    }
    anteprima.mappatura.colonne = colonne;
    if (!anteprima.mappatura.Completa()) {
        const auto estrazione = std::find_if(campione.begin(), campione.end(), [&](const QString &r) {
            return SembraEstrazione(DividiPerIndovinare(r, separatore), annoCorrente);
        });
        anteprima.mappatura.colonne =
            ColonnePerPosizione(DividiPerIndovinare(*estrazione, separatore), colonne, nomiLetti, annoCorrente);
    }
    while (!anteprima.mappatura.colonne.isEmpty()
           && anteprima.mappatura.colonne.last() == Campo::Ignora)
        anteprima.mappatura.colonne.removeLast();

    anteprima.righe = PrimeRigheDi(*lette, separatore, righeAnteprima);
    return anteprima;
}

QList<QStringList> PrimeRighe(QByteArrayView byte, QChar separatore, int righe)
{
    const Esito<QStringList> lette = Decodifica(InizioPerAnteprima(byte));
    return lette ? PrimeRigheDi(*lette, separatore, righe) : QList<QStringList>();
}

std::optional<QString> InizioBinario(QByteArrayView inizio)
{
    // What Decodifica would find in the whole file: a NUL character. In UTF-16
    // that is a zero code unit; elsewhere a zero byte, in any reading of it.
    const bool utf16 = inizio.startsWith("\xFF\xFE") || inizio.startsWith("\xFE\xFF");
    bool binario = false;
    if (utf16) {
        for (qsizetype i = 2; i + 1 < inizio.size() && !binario; i += 2)
            binario = inizio[i] == 0 && inizio[i + 1] == 0;
    } else {
        binario = inizio.contains('\0');
    }
    if (binario)
        return QStringLiteral("Il file non è un archivio di estrazioni: contiene dati binari.");
    return std::nullopt;
}

// "primo" … "sesto": "numero 6 non valido" would read as if 6 were the bad value.
static QString Ordinale(int indice)
{
    static const char *const ordinali[] = {"primo", "secondo", "terzo", "quarto", "quinto", "sesto"};
    return QString::fromLatin1(ordinali[indice]);
}

Esito<TLettura> Leggi(QByteArrayView byte, const TMappatura &mappatura, int annoCorrente)
{
    TLettura lettura;
    const Esito<QStringList> decodificate = Decodifica(byte);
    if (!decodificate)
        return Fallimento{decodificate.Messaggio()};
    const QStringList &righe = *decodificate;
    const qsizetype servono = mappatura.colonne.size();
    bool intestazioneSaltata = !mappatura.intestazione;
    for (qsizetype r = 0; r < righe.size(); ++r) {
        const QString &riga = righe.at(r);
        if (riga.trimmed().isEmpty())
            continue;
        if (!intestazioneSaltata) {
            intestazioneSaltata = true;
            continue;
        }
        const qsizetype numeroRiga = r + 1;
        const auto scarta = [&](const QString &motivo) {
            lettura.scartate.append({numeroRiga, motivo});
        };
        const QStringList campi = Dividi(riga, mappatura.separatore, servono);
        if (campi.size() < servono) {
            scarta(QStringLiteral("%1 invece di almeno %2")
                       .arg(campi.size() == 1 ? QStringLiteral("1 colonna") : QStringLiteral("%1 colonne").arg(campi.size()))
                       .arg(servono));
            continue;
        }

        TEstrazione e;
        bool concorso = false;
        QString motivo;
        for (qsizetype c = 0; c < servono && motivo.isEmpty(); ++c) {
            const QString &testo = campi.at(c);
            const Campo campo = mappatura.colonne.at(c);
            if (campo == Campo::Data) {
                if (const auto data = LeggiData(testo, annoCorrente))
                    e.Data = *data;
                else
                    motivo = QStringLiteral("data non valida %1").arg(Citato(testo));
            } else if (const int n = IndiceNumero(campo); n >= 0) {
                if (const auto valore = LeggiIntero(testo, NumeroMassimo))
                    e.Numeri[n] = *valore;
                else
                    motivo = QStringLiteral("%1 numero non valido %2").arg(Ordinale(n)).arg(Citato(testo));
            } else if (campo == Campo::Jolly || campo == Campo::SuperStar) {
                // Older draws had neither: an empty field is written as 0, and
                // 0 read back is the same "not recorded".
                if (testo.isEmpty())
                    continue;
                const auto valore = LeggiIntero(testo, NumeroMassimo, 0);
                if (!valore)
                    motivo = QStringLiteral("%1 non valido %2")
                                 .arg(campo == Campo::Jolly ? u"Jolly" : u"SuperStar", Citato(testo));
                else if (campo == Campo::Jolly)
                    e.Jolly = *valore;
                else
                    e.Superstar = *valore;
            } else if (campo == Campo::Concorso && !testo.isEmpty()) {
                if (const auto valore = LeggiIntero(testo, MassimoConcorso)) {
                    e.Concorso = *valore;
                    concorso = true;
                } else {
                    motivo = QStringLiteral("numero di concorso non valido %1").arg(Citato(testo));
                }
            }
        }
        if (motivo.isEmpty()) {
            std::array<qint32, 6> ordinati = e.Numeri;
            std::sort(ordinati.begin(), ordinati.end());
            if (const auto doppio = std::adjacent_find(ordinati.begin(), ordinati.end()); doppio != ordinati.end())
                motivo = QStringLiteral("numero %1 ripetuto").arg(*doppio);
        }
        if (!motivo.isEmpty()) {
            scarta(motivo);
            continue;
        }
        lettura.estrazioni.append(e);
        lettura.numeriRiga.append(numeroRiga);
        lettura.concorsoPresente.append(concorso);
    }

    // Date order, the archive's order among draws of one day.
    QList<qsizetype> ordine(lettura.estrazioni.size());
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(), [&](qsizetype a, qsizetype b) {
        return lettura.estrazioni[a].Data < lettura.estrazioni[b].Data;
    });
    TLettura ordinata;
    ordinata.scartate = std::move(lettura.scartate);
    for (qsizetype i : ordine) {
        ordinata.estrazioni.append(lettura.estrazioni[i]);
        ordinata.numeriRiga.append(lettura.numeriRiga[i]);
        ordinata.concorsoPresente.append(lettura.concorsoPresente[i]);
    }
    return ordinata;
}

QString RigaStorico(const TEstrazione &e)
{
    QStringList campi{e.Data.toString(QStringLiteral("dd/MM/yyyy"))};
    for (qint32 n : e.Numeri)
        campi.append(QString::number(n));
    campi << QString::number(e.Jolly) << QString::number(e.Superstar)
          << QString::number(e.Concorso);
    return campi.join(u';');
}

namespace {

QString RigaScartata(const TScarto &s)
{
    return QStringLiteral("Riga %1: %2").arg(s.riga).arg(s.motivo);
}

// The first massimo rejected lines, one a line, then how many are left out.
QString PrimeScartate(const QList<TScarto> &scartate, qsizetype massimo)
{
    QStringList righe;
    for (qsizetype i = 0; i < scartate.size() && i < massimo; ++i)
        righe.append(RigaScartata(scartate[i]));
    if (scartate.size() > massimo) {
        static const QLocale italiano(QLocale::Italian, QLocale::Italy);
        const qsizetype altre = scartate.size() - massimo;
        righe.append(altre == 1 ? QStringLiteral("… e un'altra riga scartata.")
                                : QStringLiteral("… e altre %1 righe scartate.")
                                      .arg(italiano.toString(qlonglong(altre))));
    }
    return righe.join(u'\n');
}

} // namespace

static QString Conteggi(const TEsito &esito)
{
    return QStringLiteral("Estrazioni aggiunte: %1\nGià presenti: %2\nRighe scartate: %3")
        .arg(esito.aggiunte)
        .arg(esito.presenti)
        .arg(esito.scartate.size());
}

QString TEsito::Riepilogo(int massimo) const
{
    if (scartate.isEmpty())
        return Conteggi(*this);
    return Conteggi(*this) + u'\n' + PrimeScartate(scartate, massimo);
}

QString TEsito::Resoconto() const
{
    QString testo = Conteggi(*this) + u'\n' + ElencoScartate();
    testo.chop(1);
    return testo;
}

QString TEsito::ElencoScartate() const
{
    QString testo;
    for (const TScarto &s : scartate) {
        testo += RigaScartata(s);
        testo += u'\n';
    }
    return testo;
}

namespace {

// The history lines of the archive's draws that the history read does not
// hold, in date order; the draws already there are counted in esito, and a
// draw whose place in the year passes MassimoConcorso is rejected there.
QStringList RigheNuove(TLettura &lettura, const LetturaStorico &letto, TEsito &esito, int annoCorrente)
{
    // Read as the loader reads it: only the draws it accepts count as present.
    TEstrazioni presenti;
    QString log;
    if (letto.esiste)
        LeggiStorico(letto.byte, presenti, log, annoCorrente);
    std::set<TChiave> visti;
    QMap<int, QList<QDate>> dateAnno;
    for (const TEstrazione &e : std::as_const(presenti)) {
        visti.insert(Chiave(e));
        dateAnno[e.Data.year()].append(e.Data);
    }

    QList<qsizetype> nuove;
    for (qsizetype i = 0; i < lettura.estrazioni.size(); ++i) {
        const TEstrazione &e = lettura.estrazioni[i];
        if (visti.count(Chiave(e))) {
            ++esito.presenti;
            continue;
        }
        visti.insert(Chiave(e));
        dateAnno[e.Data.year()].append(e.Data);
        nuove.append(i);
    }
    if (nuove.isEmpty())
        return {};

    for (QList<QDate> &date : dateAnno)
        std::sort(date.begin(), date.end());
    QStringList righe;
    QHash<qint64, int> stessoGiorno;
    for (qsizetype i : nuove) {
        TEstrazione &e = lettura.estrazioni[i];
        if (!lettura.concorsoPresente[i]) {
            // Its place among the year's draws, a later one of the same day after it.
            const QList<QDate> &date = dateAnno[e.Data.year()];
            const auto prima = std::lower_bound(date.begin(), date.end(), e.Data) - date.begin();
            const qsizetype numero = prima + 1 + stessoGiorno[e.Data.toJulianDay()]++;
            // Past the importer's own limit it could not read the draw back.
            if (numero > MassimoConcorso) {
                esito.scartate.append({lettura.numeriRiga[i],
                                       QStringLiteral("numero di concorso %1 oltre %2: l'anno ha "
                                                      "troppe estrazioni")
                                           .arg(numero)
                                           .arg(MassimoConcorso)});
                continue;
            }
            e.Concorso = int(numero);
        }
        righe.append(RigaStorico(e));
    }
    std::stable_sort(esito.scartate.begin(), esito.scartate.end(),
                     [](const TScarto &a, const TScarto &b) { return a.riga < b.riga; });
    return righe;
}

} // namespace

Esito<TEsito> ImportaInStorico(QByteArrayView archivio, const TMappatura &mappatura,
                               const QString &storico, int annoCorrente,
                               const std::function<void()> &primaDelCommit)
{
    TEsito esito;
    if (!mappatura.Completa())
        return Fallimento{QStringLiteral("Colonne non valide: servono la data e i sei numeri, "
                                         "ciascuno in una sola colonna.")};
    Esito<TLettura> letta = Leggi(archivio, mappatura, annoCorrente);
    if (!letta)
        return Fallimento{letta.Messaggio()};
    TLettura &lettura = letta.Valore();
    esito.scartate = lettura.scartate;
    if (lettura.estrazioni.isEmpty()) {
        // Why each line was passed over tells what the mapping got wrong.
        if (esito.scartate.isEmpty())
            return Fallimento{NonArchivio()};
        return Fallimento{NonArchivio() + u'\n' + PrimeScartate(esito.scartate, RigheNelRiepilogo)};
    }

    // The draws missing from the history are decided on the file as its
    // writer reads it, under the lock.
    qsizetype aggiunte = 0;
    const auto nuove = [&](const LetturaStorico &letto) {
        const QStringList righe = RigheNuove(lettura, letto, esito, annoCorrente);
        aggiunte = righe.size();
        return righe;
    };
    FileStorico file(storico);
    file.ImpostaPrimaDelCommit(primaDelCommit);
    Esito<bool> scritte = false;
    // A history that cannot be read is told like any other failure here:
    // this function reports by its result and never throws.
    try {
        scritte = file.Accoda(nuove);
    } catch (const Errore &errore) {
        return Fallimento{errore.messaggio()};
    }
    if (!scritte)
        return Fallimento{scritte.Messaggio()};
    if (*scritte)
        esito.aggiunte = int(aggiunte);
    return esito;
}

Esito<TEsito> ImportaInStorico(QByteArrayView archivio, const QString &storico, int annoCorrente)
{
    const Esito<TAnteprima> anteprima = Analizza(archivio, annoCorrente);
    if (!anteprima)
        return Fallimento{anteprima.Messaggio()};
    return ImportaInStorico(archivio, anteprima->mappatura, storico, annoCorrente);
}

} // namespace Importa
