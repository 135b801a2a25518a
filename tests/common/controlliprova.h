// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QTableView>

#include <cstdlib>

// A window's control by its objectName: a missing one is a broken test, so
// the program stops there.
template<class T>
T *Figlio(const QObject *genitore, const QString &nome)
{
    auto *figlio = genitore->findChild<T *>(nome);
    if (!figlio)
        qFatal("manca il controllo %s", qPrintable(nome));
    return figlio;
}

template<class T>
T *Figlio(const QObject &genitore, const QString &nome)
{
    return Figlio<T>(&genitore, nome);
}

// A cell's text as the table view shows it.
inline QString Cella(const QTableView *vista, int riga, int colonna)
{
    return vista->model()->index(riga, colonna).data().toString();
}
