// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/strumenti/passiimporta.h"

#include "app/strumenti/finestraelenco.h"
#include "app/strumenti/finestraimporta.h"

// The import window is modal over m_finestra; the mapping, or none, is whatever its Esegui
// returns.
std::optional<Importa::TMappatura> PassiImportaQt::Mappatura(const QString &nomeFile, const QByteArray &byte,
                                                             const Importa::TAnteprima &anteprima)
{
    FinestraImporta finestra(nomeFile, byte, anteprima, m_finestra);
    return finestra.Esegui();
}

// exec blocks until the user closes the list window.
void PassiImportaQt::Elenco(const QString &titolo, const QString &testo)
{
    FinestraElenco finestra(titolo, testo, m_finestra);
    finestra.exec();
}
