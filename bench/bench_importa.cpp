// SPDX-License-Identifier: GPL-3.0-or-later
// The import preview on archives built to exhaust it: one line of 300 MB, a
// field of 50 MB, lines of 100,000 and 10,000,000 fields. For each: the
// guess and preview (Importa::Analizza, what `gransorte-cli importa
// --anteprima` runs after reading the file), and the mapping window built
// and painted; then the import's report of a million rejected lines.
//
//   bench_importa [repeats=3]
//   bench_importa grande [MiB=508]   the import of a whole archive that size:
//                                    time and peak memory, nothing else
#include "comune.h"

#include "app/strumenti/finestraimporta.h"
#include "history/importa.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct TCaso
{
    const char *nome;
    QByteArray archivio;
};

QByteArray Campi(qsizetype quanti)
{
    QByteArray riga = "15/03/2025;4;17;23;45;67;88";
    riga.reserve(7 + quanti * 2);
    for (qsizetype i = 7; i < quanti; ++i)
        riga += ";1";
    return riga + '\n';
}

// An archive of about mib MiB as a user may download one: 10,000 distinct
// draws, two a day, repeated until the size is reached (the repeats are
// draws already present, which the import must still read and compare).
QByteArray ArchivioGrande(qsizetype mib)
{
    QByteArray blocco;
    QDate giorno(1990, 1, 1);
    for (int i = 0; i < 10'000; ++i) {
        if (i % 2 == 0)
            giorno = giorno.addDays(1);
        blocco += giorno.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
        for (int k = 0; k < 6; ++k)
            blocco += ';' + QByteArray::number(1 + (i * 7 + k * 13 + i / 90) % 90);
        blocco += '\n';
    }
    const qsizetype dimensione = mib << 20;
    QByteArray archivio;
    archivio.reserve(dimensione + blocco.size());
    while (archivio.size() + blocco.size() <= dimensione)
        archivio += blocco;
    return archivio;
}

// Issue 28's goal: at most twice the archive plus 200 MB, within 30 s for 508 MiB.
int Grande(qsizetype mib)
{
    const long primaKiB = PiccoMemoriaKiB();
    QByteArray archivio = ArchivioGrande(mib);
    const qsizetype righe = archivio.count('\n');
    QElapsedTimer tempo;
    tempo.start();
    const Esito<Importa::TEsito> fatto = Importa::ImportaInStorico(archivio, QStringLiteral("DatiGransorte.csv"), 2026);
    const qint64 ms = tempo.elapsed();
    if (!fatto) {
        std::printf("import fallito: %s\n", qPrintable(fatto.Messaggio()));
        return 1;
    }
    const long piccoKiB = PiccoMemoriaKiB();
    std::printf("archivio %lld byte, %lld righe: %lld aggiunte, %lld presenti, %lld scartate\n",
                qlonglong(archivio.size()), qlonglong(righe), qlonglong(fatto->aggiunte),
                qlonglong(fatto->presenti), qlonglong(fatto->scartate.size()));
    std::printf("import %lld ms; picco di memoria %ld MiB (prima dell'archivio %ld MiB); obiettivo %lld MiB\n",
                qlonglong(ms), piccoKiB / 1024, primaKiB / 1024,
                qlonglong((2 * archivio.size() + 200'000'000) >> 20));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "grande") == 0) {
        QCoreApplication applicazione(argc, argv);
        QTemporaryDir cartella;
        QDir::setCurrent(cartella.path());
        return Grande(argc > 2 ? std::atoi(argv[2]) : 508);
    }

    QTemporaryDir cartella;
    qputenv("XDG_CONFIG_HOME", cartella.path().toLocal8Bit()); // window sizes stay here
    QApplication applicazione(argc, argv);
    const int ripetizioni = argc > 1 ? std::atoi(argv[1]) : 3;
    QDir::setCurrent(cartella.path());

    const QByteArray draw = "15/03/2025;4;17;23;45;67;88;";
    const TCaso casi[] = {
        {"una riga di 300 MB", draw + QByteArray(300 << 20, 'z')},
        {"un campo di 50 MB", draw + QByteArray(50 << 20, 'z') + "\n16/03/2025;1;2;3;4;5;6;7\n"},
        {"100.000 campi", Campi(100'000)},
        {"10.000.000 campi", Campi(10'000'000)},
    };
    std::printf("%-22s %12s %14s %12s\n", "archivio", "byte", "Analizza ms", "finestra ms");
    for (const TCaso &caso : casi) {
        bool rifiutato = false;
        const double analisi = Mediana(ripetizioni, [&] {
            rifiutato = !Importa::Analizza(caso.archivio, 2026).Riuscito();
        });
        double finestra = 0;
        if (!rifiutato) {
            const Importa::TAnteprima anteprima = Importa::Analizza(caso.archivio, 2026).Valore();
            finestra = Mediana(ripetizioni, [&] {
                FinestraImporta f(QStringLiteral("archivio.csv"), caso.archivio, anteprima);
                f.show();
                f.grab();
            });
        }
        std::printf("%-22s %12lld %14.1f %12s\n", caso.nome, qlonglong(caso.archivio.size()), analisi,
                    rifiutato ? "rifiutato" : qPrintable(QString::number(finestra, 'f', 1)));
    }

    // The report of a million rejected lines: the box's text, and the whole list.
    QByteArray scarti = "15/03/2025;4;17;23;45;67;88\n";
    for (int i = 0; i < 1'000'000; ++i)
        scarti += "31/02/2025;4;17;23;45;67;88\n";
    Importa::TEsito esito;
    const double importa = Mediana(1, [&] {
        QFile::remove(QStringLiteral("DatiGransorte.csv"));
        esito = Importa::ImportaInStorico(scarti, QStringLiteral("DatiGransorte.csv"), 2026).Valore();
    });
    qsizetype lunghezza = 0;
    const double riepilogo = Mediana(ripetizioni, [&] { lunghezza = esito.Riepilogo().size(); });
    const double elenco = Mediana(ripetizioni, [&] { esito.ElencoScartate(); });
    std::printf("1.000.000 righe scartate: import %.0f ms, riepilogo %.2f ms (%lld caratteri), elenco %.0f ms\n",
                importa, riepilogo, qlonglong(lunghezza), elenco);
    std::printf("picco di memoria: %ld MiB\n", PiccoMemoriaKiB() / 1024);
    return 0;
}
