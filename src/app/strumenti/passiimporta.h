// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/importa.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

// The windows of an import beyond its boxes: the mapping step and the whole
// list of rejected lines. Tests answer them through a fake.
class PassiImporta
{
public:
    virtual ~PassiImporta() = default;
    // The mapping step, starting from the guessed mapping; none when the
    // user gives up.
    virtual std::optional<Importa::TMappatura> Mappatura(const QString &nomeFile, const QByteArray &byte,
                                                         const Importa::TAnteprima &anteprima) = 0;
    // A long text of many lines to read (and copy), such as the lines an
    // import rejected; titolo names the window.
    virtual void Elenco(const QString &titolo, const QString &testo) = 0;
};

// The real windows, over finestra (none before there is one).
class PassiImportaQt final : public PassiImporta
{
public:
    explicit PassiImportaQt(QWidget *finestra) : m_finestra(finestra) {}
    std::optional<Importa::TMappatura> Mappatura(const QString &nomeFile, const QByteArray &byte,
                                                 const Importa::TAnteprima &anteprima) override;
    void Elenco(const QString &titolo, const QString &testo) override;

private:
    QWidget *m_finestra;
};
