// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generation/stampa.h"
#include "sistemi/sistemi.h"

#include <QDate>
#include <QStringList>

struct Tabella;

// The documents "Stampa…" prints, made from plain values; oggi is the date
// printed under the title.

// The ticket book: each line as the file holds it, numbered by its place,
// and what its plays cost at these prices (lines that are no play are
// printed and not counted).
DocumentoStampa DocumentoBiglietti(const QStringList &righe, const QString &percorso, const Sistemi::Prezzi &prezzi,
                                   const QDate &oggi);

// A system: what it plays and guarantees, its columns, their cost.
DocumentoStampa DocumentoSistema(const Sistemi::Sistema &sistema, const QDate &oggi);

// A table as a window shows it, under its title and the lines given.
DocumentoStampa DocumentoTabella(const QString &titolo, const QStringList &intestazione, const Tabella &tabella,
                                 const QDate &oggi);
