// SPDX-License-Identifier: GPL-3.0-or-later
// A long AI answer: the whole request through libcurl against a TLS server
// on 127.0.0.1 with a 4,000,000-byte answer, then the memo of the answer
// from the text to its first screen and to its last.
//
//   bench_rispostaai [repeats=5]
#include "ai/clientechat.h"
#include "ai/richiestachat.h"
#include "comune.h"

#include "ai/certificatiprova.h"
#include "ai/serverprova.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <cstdio>
#include <ctime>
#include <optional>

namespace {

double Ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double CpuProcessoMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int ripetizioni = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    // The request, its answer framed by length and in 16 KiB chunks. The
    // server runs on this thread and its TLS counts in the process's CPU.
    CertificatiProva certificati;
    if (const QString errore = certificati.Genera(); !errore.isEmpty()) {
        std::fprintf(stderr, "certificati: %s\n", qPrintable(errore));
        return 1;
    }
    ServerProva server(certificati.Configurazione(CertificatiProva::Server::Valido));
    const QByteArray testo(4'000'000, 'x');
    const QByteArray corpo = R"({"choices":[{"message":{"content":")" + testo + R"("}}]})";
    ImpostazioniChat impostazioni;
    impostazioni.APIKey = QStringLiteral("sk-bench");
    impostazioni.APIBaseURL = QStringLiteral("https://127.0.0.1:%1").arg(server.porta());
    impostazioni.CertificatiCA = certificati.FileCA();
    for (const bool blocchi : {false, true}) {
        if (blocchi) {
            QByteArray grezza = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
            for (qsizetype i = 0; i < corpo.size(); i += 16384) {
                const QByteArray pezzo = corpo.mid(i, 16384);
                grezza += QByteArray::number(pezzo.size(), 16) + "\r\n" + pezzo + "\r\n";
            }
            server.risposta = grezza + "0\r\n\r\n";
        } else {
            server.risposta = ServerProva::Http(200, "OK", corpo);
        }
        QList<double> pareti;
        QList<double> cpu;
        // One client for every question, as the window has.
        ClienteChat cliente;
        std::optional<EsitoChat> esito;
        QObject::connect(&cliente, &ClienteChat::Conclusa, [&](const EsitoChat &e) { esito = e; });
        for (int r = 0; r < ripetizioni; ++r) {
            esito.reset();
            QElapsedTimer t;
            t.start();
            const double c0 = CpuProcessoMs();
            cliente.Avvia(QStringLiteral("Domanda"), impostazioni);
            while (!esito)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            pareti.append(Ms(t));
            cpu.append(CpuProcessoMs() - c0);
            if (esito->Risposta.size() != testo.size()) {
                std::fprintf(stderr, "risposta sbagliata: %s\n", qPrintable(esito->Messaggio));
                return 1;
            }
        }
        std::sort(pareti.begin(), pareti.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf("richiesta, risposta di 4,000,000 byte %s: %.1f ms, CPU del processo %.1f ms (mediana di %d)\n",
                    blocchi ? "a blocchi" : "per lunghezza", pareti.at(pareti.size() / 2), cpu.at(cpu.size() / 2),
                    ripetizioni);
    }
    std::printf("picco di memoria dopo le richieste: %.1f MiB\n", PiccoMemoriaKiB() / 1024.0);

    // The memo as the AI tab makes it: one line, with blanks or without.
    for (const qsizetype lunghezza : {qsizetype(1'000'000), qsizetype(4'000'000)}) {
        for (const bool spazi : {false, true}) {
            QString risposta(lunghezza, u'x');
            if (spazi)
                for (qsizetype i = 6; i < lunghezza; i += 7)
                    risposta[i] = u' ';
            QPlainTextEdit memo;
            memo.resize(377, 329);
            memo.setLineWrapMode(QPlainTextEdit::WidgetWidth);
            memo.show();
            QElapsedTimer t;
            t.start();
            const QString testoMemo = TestoPerMemo(risposta);
            const double spezza = Ms(t);
            memo.setPlainText(testoMemo);
            memo.repaint();
            const double primo = Ms(t);
            memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->maximum());
            memo.repaint();
            std::printf("memo, una riga di %lld caratteri %s: a righe %.1f ms, prima schermata %.1f ms, "
                        "ultima %.1f ms\n",
                        qlonglong(lunghezza), spazi ? "con spazi" : "senza spazi", spezza, primo, Ms(t));
        }
    }
    return 0;
}
