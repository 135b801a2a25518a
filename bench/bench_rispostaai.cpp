// SPDX-License-Identifier: GPL-3.0-or-later
// A long AI answer: the reader of the reply on a 4 MiB body, then the memo
// of the answer from the text to its first screen and to its last.
#include "ai/richiestachat.h"
#include "ai/rispostahttp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <cstdio>

namespace {

double Ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    // The reader, in the pieces a TLS socket hands over.
    const QByteArray corpo(4'000'000, 'x');
    for (const bool blocchi : {false, true}) {
        QByteArray grezza = "HTTP/1.1 200 OK\r\n";
        if (blocchi) {
            grezza += "Transfer-Encoding: chunked\r\n\r\n";
            for (qsizetype i = 0; i < corpo.size(); i += 16384) {
                const QByteArray pezzo = corpo.mid(i, 16384);
                grezza += QByteArray::number(pezzo.size(), 16) + "\r\n" + pezzo + "\r\n";
            }
            grezza += "0\r\n\r\n";
        } else {
            grezza += "Content-Length: " + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo;
        }
        QElapsedTimer t;
        t.start();
        LettoreRispostaHttp lettore(DimensioneMassimaTesta, DimensioneMassimaRisposta);
        for (qsizetype i = 0; i < grezza.size(); i += 16384)
            lettore.Aggiungi(QByteArrayView(grezza).sliced(i, std::min<qsizetype>(16384, grezza.size() - i)));
        std::printf("lettore, 4,000,000 byte %s: %.1f ms\n", blocchi ? "a blocchi" : "per lunghezza", Ms(t));
    }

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
            const QString testo = TestoPerMemo(risposta);
            const double spezza = Ms(t);
            memo.setPlainText(testo);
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
