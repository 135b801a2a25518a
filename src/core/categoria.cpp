// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/categoria.h"

QString TestoCategoria(Categoria categoria)
{
    switch (categoria) {
    // Nessuna breaks to the final return and so yields an empty string.
    case Categoria::Nessuna:
        break;
    case Categoria::Punti2:
        return QStringLiteral("punti 2");
    case Categoria::Punti3:
        return QStringLiteral("punti 3");
    case Categoria::Punti4:
        return QStringLiteral("punti 4");
    case Categoria::Punti5:
        return QStringLiteral("punti 5");
    case Categoria::Punti5Piu1:
        return QStringLiteral("punti 5+1");
    case Categoria::Punti6:
        return QStringLiteral("punti 6");
    case Categoria::Superstar:
        return QStringLiteral("SuperStar");
    case Categoria::AlmenoUna:
        return QStringLiteral("almeno una vincita");
    }
    // This return also covers any value outside the enumerators, so every call gets a string.
    return QString();
}
