// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/memoria.h"

#include <cstdint>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

void PagineGrandi(void *inizio, qsizetype byte)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    // Small buffers gain nothing and would round up to 2 MiB each.
    constexpr qsizetype Minimo = 8 * 1024 * 1024;
    constexpr std::uintptr_t Pagina = 4096;
    if (byte < Minimo)
        return;
    // Rounds the start up and the end down to 4 KiB page borders, because madvise needs a
    // page-aligned start. For example, inizio 0x1001 with byte 0x900000 gives primo 0x2000 and
    // fine 0x901000.
    const auto primo = (reinterpret_cast<std::uintptr_t>(inizio) + Pagina - 1) & ~(Pagina - 1);
    const auto fine = (reinterpret_cast<std::uintptr_t>(inizio) + std::uintptr_t(byte)) & ~(Pagina - 1);
    // The result is ignored, because a hint the system refuses changes nothing.
    if (fine > primo)
        madvise(reinterpret_cast<void *>(primo), fine - primo, MADV_HUGEPAGE);
#else
    Q_UNUSED(inizio);
    Q_UNUSED(byte);
#endif
}
