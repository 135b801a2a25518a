// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/strumenti/finestraelenco.h"

#include "app/guida/finestraguida.h"
#include "app/principale/memorighe.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

FinestraElenco::FinestraElenco(const QString &titolo, const QString &testo, QWidget *genitore)
    : QDialog(genitore)
{
    setObjectName(QStringLiteral("FinestraElenco"));
    setWindowTitle(titolo);
    // The memo lays out only the lines on screen: a million of them open at once.
    m_memo = new MemoRighe(this);
    m_memo->setObjectName(QStringLiteral("MemoElenco"));
    m_memo->setPlainText(testo.endsWith(u'\n') ? testo.chopped(1) : testo);
    auto *pulsanti = new QDialogButtonBox(QDialogButtonBox::Close, this);
    pulsanti->button(QDialogButtonBox::Close)->setText(QStringLiteral("C&hiudi"));
    pulsanti->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("ButtonChiudi"));
    pulsanti->button(QDialogButtonBox::Close)->setToolTip(QStringLiteral("Chiude l'elenco (Esc)"));
    m_memo->setToolTip(QStringLiteral("L'elenco completo: si può selezionare e copiare (Ctrl+C)"));
    Guida::CollegaF1(this, objectName());
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo, 1);
    layout->addWidget(pulsanti);
    resize(760, 480);
    // A list is read from its first line, once the memo has its size.
    QTimer::singleShot(0, m_memo, [memo = m_memo] { memo->verticalScrollBar()->setValue(0); });
}
