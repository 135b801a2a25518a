// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>

namespace Sistemi {

using Orologio = std::chrono::steady_clock;

// When long work must stop: the caller's flag, or the end of the time
// allowed for the whole system.
struct Arresto
{
    const std::atomic<bool> *annulla = nullptr;
    Orologio::time_point scadenza = Orologio::time_point::max();

    bool Annullata() const { return annulla && annulla->load(std::memory_order_relaxed); }
    bool Scaduta() const { return scadenza != Orologio::time_point::max() && Orologio::now() >= scadenza; }
    bool Fermata() const { return Annullata() || Scaduta(); }
};

} // namespace Sistemi
