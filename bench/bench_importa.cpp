// SPDX-License-Identifier: GPL-3.0-or-later
// The import preview on archives built to exhaust it: one line of 300 MB, a
// field of 50 MB, lines of 100,000 and 10,000,000 fields. For each: the
// guess and preview (Importa::Analizza, what `gransorte-cli importa
// --anteprima` runs after reading the file), and the mapping window built
// and painted; then the import's report of a million rejected lines.
//
//   bench_importa [repeats=3]
#include "comune.h"

#include "app/finestraimporta.h"
#include "history/importa.h"

#include <QApplication>
#include <QDir>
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

} // namespace

int main(int argc, char *argv[])
{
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
