// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/errori.h"

#include <QString>

#include <functional>

// The text of the Errore an action raises; empty when it raises none.
inline QString TestoErrore(const std::function<void()> &azione)
{
    try {
        azione();
    } catch (const Errore &errore) {
        return errore.messaggio();
    }
    return QString();
}
