// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/frequenze.h"

#include "core/controlli.h"
#include "core/gioco.h"

#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace Statistiche {

namespace {

constexpr int Posizioni = NumeriPerGiocata;

// Count of each number 1..90 (cell 0 unused), one per occurrence.
using TabellaNumeri = std::array<qint32, NumeroMassimo + 1>;

TabellaNumeri ContaPerNumero(const TEstrazioni &estrazioni)
{
    TabellaNumeri frequenze{};
    for (const TEstrazione &estrazione : estrazioni)
        for (const qint32 numero : estrazione.Numeri)
            Controllo::Incrementa(frequenze[Controllo::Numero(numero)]);
    return frequenze;
}

struct Conteggio
{
    int numero;
    qint32 frequenza;
};

// Numbers with a count in [minimo, massimo], rising number.
QList<Conteggio> Conteggi(const TabellaNumeri &frequenze, qint32 minimo, qint32 massimo)
{
    QList<Conteggio> conteggi;
    for (int n = 1; n <= NumeroMassimo; ++n)
        if (frequenze[n] >= minimo && frequenze[n] <= massimo)
            conteggi.append({n, frequenze[n]});
    return conteggi;
}

ValoriReport ValoriFrequenza(Report tipo, const QList<Conteggio> &conteggi)
{
    ValoriReport valori{tipo};
    valori.righe.reserve(conteggi.size());
    for (const Conteggio &c : conteggi)
        valori.righe.append(QList<qint32>{c.numero, c.frequenza});
    return valori;
}

// Writes the decimal digits of valore ending just before fine; returns the
// first written position.
char16_t *CifreAlContrario(quint64 valore, char16_t *fine)
{
    do {
        *--fine = char16_t(u'0' + valore % 10);
        valore /= 10;
    } while (valore != 0);
    return fine;
}

void AggiungiCifre(char16_t *&scrittura, quint64 valore)
{
    char16_t cifre[24];
    char16_t *const fine = cifre + 24;
    const char16_t *inizio = CifreAlContrario(valore, fine);
    scrittura = std::copy(inizio, static_cast<const char16_t *>(fine), scrittura);
}

// somma / 6 in hundredths, rounded to the nearest.
quint64 Centesimi(qint32 somma)
{
    return (quint64(std::abs(qint64(somma))) * 50 + 1) / 3;
}

// somma / 6 printed like "%.2f" (ASCII digits, the given separator). The
// exact value is somma * 50 / 3 hundredths, never a tie, so rounding it to
// the nearest gives the same digits as formatting the double.
void AggiungiMedia(char16_t *&scrittura, qint32 somma, QStringView separatore)
{
    if (somma < 0)
        *scrittura++ = u'-';
    const quint64 centesimi = Centesimi(somma);
    AggiungiCifre(scrittura, centesimi / 100);
    scrittura = std::copy(separatore.utf16(), separatore.utf16() + separatore.size(), scrittura);
    *scrittura++ = char16_t(u'0' + centesimi / 10 % 10);
    *scrittura++ = char16_t(u'0' + centesimi % 10);
}

} // namespace

ValoriReport ValoriPiuFrequenti(const TEstrazioni &estrazioni)
{
    const TabellaNumeri frequenze = ContaPerNumero(estrazioni);
    QList<Conteggio> conteggi = Conteggi(frequenze, 1, std::numeric_limits<qint32>::max());
    std::stable_sort(conteggi.begin(), conteggi.end(),
                     [](const Conteggio &a, const Conteggio &b) { return a.frequenza > b.frequenza; });
    return ValoriFrequenza(Report::PiuFrequenti, conteggi);
}

ValoriReport ValoriMenoFrequenti(const TEstrazioni &estrazioni)
{
    const TabellaNumeri frequenze = ContaPerNumero(estrazioni);
    // Up to the highest count: a bound of 90 would leave the report empty on
    // any history of a few years, where every number was drawn more often.
    QList<Conteggio> conteggi = Conteggi(frequenze, 1, std::numeric_limits<qint32>::max());
    std::stable_sort(conteggi.begin(), conteggi.end(),
                     [](const Conteggio &a, const Conteggio &b) { return a.frequenza < b.frequenza; });
    return ValoriFrequenza(Report::MenoFrequenti, conteggi);
}

ValoriReport ValoriMaiEstratti(const TEstrazioni &estrazioni)
{
    std::array<bool, NumeroMassimo + 1> estratto{};
    int trovati = 0;
    for (const TEstrazione &estrazione : estrazioni) {
        for (const qint32 numero : estrazione.Numeri) {
            if (numero >= 1 && numero <= NumeroMassimo && !estratto[numero]) {
                estratto[numero] = true;
                ++trovati;
            }
        }
        if (trovati == NumeroMassimo)
            break;
    }
    ValoriReport valori{Report::MaiEstratti};
    for (int n = 1; n <= NumeroMassimo; ++n)
        if (!estratto[n])
            valori.righe.append(QList<qint32>{n});
    return valori;
}

ValoriReport ValoriPerPosizione(const TEstrazioni &estrazioni)
{
    std::array<TabellaNumeri, Posizioni> frequenze{};
    for (const TEstrazione &estrazione : estrazioni)
        for (int j = 0; j < Posizioni; ++j)
            Controllo::Incrementa(frequenze[j][Controllo::Numero(estrazione.Numeri[j])]);

    ValoriReport valori{Report::PerPosizione};
    for (int posizione = 1; posizione <= Posizioni; ++posizione) {
        const TabellaNumeri &celle = frequenze[posizione - 1];
        const qint32 massimo = *std::max_element(celle.begin() + 1, celle.end());
        for (int n = 1; n <= NumeroMassimo; ++n)
            if (celle[n] == massimo)
                valori.righe.append(QList<qint32>{posizione, n, massimo});
    }
    return valori;
}

QStringList NumeriPiuFrequenti(const TEstrazioni &estrazioni) { return Righe(ValoriPiuFrequenti(estrazioni)); }
QStringList NumeriMenoFrequenti(const TEstrazioni &estrazioni) { return Righe(ValoriMenoFrequenti(estrazioni)); }
QStringList MaiEstratti(const TEstrazioni &estrazioni) { return Righe(ValoriMaiEstratti(estrazioni)); }
QStringList FrequentiPerPosizione(const TEstrazioni &estrazioni) { return Righe(ValoriPerPosizione(estrazioni)); }

QString RigheMedie::Riga(qsizetype indice) const
{
    constexpr QStringView prefisso = u"Estrazione ";
    constexpr QStringView centro = u": Media = ";
    // Room for the words, two 20-digit numbers, a sign and the separator.
    QVarLengthArray<char16_t, 128> buffer(80 + m_separatore.size());
    char16_t *const riga = buffer.data();
    char16_t *scrittura = std::copy(prefisso.utf16(), prefisso.utf16() + prefisso.size(), riga);
    AggiungiCifre(scrittura, quint64(indice) + 1);
    scrittura = std::copy(centro.utf16(), centro.utf16() + centro.size(), scrittura);
    AggiungiMedia(scrittura, m_somme.at(indice), m_separatore);
    return QString(reinterpret_cast<const QChar *>(riga), scrittura - riga);
}

double RigheMedie::Media(qsizetype indice) const
{
    const qint32 somma = m_somme.at(indice);
    // The nearest double to the hundredths the line shows.
    const double media = double(Centesimi(somma)) / 100.0;
    return somma < 0 ? -media : media;
}

Tabella TabellaMedie(const RigheMedie &medie)
{
    Tabella tabella;
    tabella.colonne = {{QStringLiteral("Estrazione")}, {QStringLiteral("Media"), 2}};
    tabella.righe.reserve(medie.Conta());
    for (qsizetype i = 0; i < medie.Conta(); ++i)
        tabella.righe.append({QVariant(int(i + 1)), QVariant(medie.Media(i))});
    return tabella;
}

MedieDifferite MediaNumericaDifferita(const TEstrazioni &estrazioni, const QLocale &locale)
{
    // Two decimals with the locale's separator only: the average list's lines
    // keep one shape whatever the locale's grouping or digits.
    MedieDifferite medie;
    QList<qint32> somme;
    somme.reserve(estrazioni.size());
    for (const TEstrazione &estrazione : estrazioni) {
        // Every partial sum must fit, even if the whole would come back in range.
        qint32 somma = 0;
        if (std::any_of(estrazione.Numeri.cbegin(), estrazione.Numeri.cend(),
                        [&somma](qint32 numero) { return qAddOverflow(somma, numero, &somma); })) {
            medie.interrotte = true;
            break;
        }
        somme.append(somma);
    }
    medie.righe = std::make_shared<const RigheMedie>(std::move(somme), locale.decimalPoint());
    return medie;
}

Medie MediaNumerica(const TEstrazioni &estrazioni, const QLocale &locale)
{
    const MedieDifferite differite = MediaNumericaDifferita(estrazioni, locale);
    return {TutteLeRighe(*differite.righe), differite.interrotte};
}

} // namespace Statistiche
