// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class MemoRighe;

// A long text of many lines to read and copy, from its first line, with
// "Chiudi": the lines an import rejected, a million of them if need be.
class FinestraElenco final : public QDialog
{
    Q_OBJECT

public:
    FinestraElenco(const QString &titolo, const QString &testo, QWidget *genitore = nullptr);

    const MemoRighe *Memo() const { return m_memo; }

private:
    MemoRighe *m_memo = nullptr;
};
