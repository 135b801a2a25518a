// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A broken invariant stops the run like a sanitizer report, so that libFuzzer
// keeps the input that caused it.
#define VERIFICA(condizione, testo)                                                     \
    do {                                                                                \
        if (!(condizione)) {                                                            \
            std::fprintf(stderr, "Invariante violata (%s:%d): %s\n  %s\n", __FILE__,    \
                         __LINE__, #condizione, qPrintable(QString(testo)));            \
            std::abort();                                                               \
        }                                                                               \
    } while (false)

inline QByteArrayView Byte(const std::uint8_t *dati, std::size_t dimensione)
{
    return QByteArrayView(reinterpret_cast<const char *>(dati), qsizetype(dimensione));
}
