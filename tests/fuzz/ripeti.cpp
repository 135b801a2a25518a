// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a harness over files and folders of inputs once each, without
// libFuzzer: the seeds and the kept reproducers become an ordinary test.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

// Each harness defines this function; the runner is linked with one of them and feeds it every
// input once.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t dimensione);

int main(int argc, char *argv[])
{
    int eseguiti = 0;
    // Each argument names a file or a folder; a folder contributes every file beneath it, at any
    // depth.
    for (int i = 1; i < argc; ++i) {
        const QString radice = QString::fromLocal8Bit(argv[i]);
        QStringList file;
        if (QFileInfo(radice).isDir()) {
            QDirIterator it(radice, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                file.append(it.next());
        } else {
            file.append(radice);
        }
        // Sorting makes the run order independent of the order in which the file system lists
        // entries.
        file.sort();
        for (const QString &nome : std::as_const(file)) {
            QFile f(nome);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "%s: non leggibile\n", qPrintable(nome));
                // An unreadable input fails the whole run at once, instead of being skipped.
                return 1;
            }
            const QByteArray byte = f.readAll();
            std::fprintf(stderr, "%s (%lld byte)\n", qPrintable(nome), static_cast<long long>(byte.size()));
            // A broken invariant aborts inside the harness through VERIFICA, so getting past this
            // call means the input passed.
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(byte.constData()),
                                   std::size_t(byte.size()));
            ++eseguiti;
        }
    }
    std::fprintf(stderr, "%d input senza errori\n", eseguiti);
    // Zero inputs counts as a failure, so an empty or mistyped seed folder cannot pass unnoticed.
    return eseguiti > 0 ? 0 : 1;
}
