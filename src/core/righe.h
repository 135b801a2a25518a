// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A read-only list of text lines that makes a line only when asked: a
// report list and the log memo can show the same million lines without
// each holding them as strings.
class SorgenteRighe
{
public:
    virtual ~SorgenteRighe() = default;
    virtual qsizetype Conta() const = 0;
    virtual QString Riga(qsizetype indice) const = 0;
    // The characters of a line, without making it (for copy and search).
    virtual qsizetype Lunghezza(qsizetype indice) const { return Riga(indice).size(); }
};

using RigheCondivise = std::shared_ptr<const SorgenteRighe>;

// Lines kept in one buffer with the start of each: a text of a million lines
// costs its characters plus one offset a line, and shares the buffer of the
// string it was made from. A line ends at LF or CR LF.
class RigheDiTesto final : public SorgenteRighe
{
public:
    RigheDiTesto() = default;
    // The text's lines; one that ends with a line break gives no empty line
    // after it (FineConCapo() tells).
    explicit RigheDiTesto(const QString &testo);

    qsizetype Conta() const override { return qsizetype(m_inizi.size()); }
    QString Riga(qsizetype indice) const override { return Vista(indice).toString(); }
    qsizetype Lunghezza(qsizetype indice) const override { return Vista(indice).size(); }
    QStringView Vista(qsizetype indice) const;
    bool FineConCapo() const { return m_fineConCapo; }

    // The lines of the text go after the others.
    void Aggiungi(QStringView testo);

private:
    QString m_testo;
    std::vector<qsizetype> m_inizi;
    bool m_fineConCapo = false;
};

// A list of strings already made.
class RigheDiLista final : public SorgenteRighe
{
public:
    explicit RigheDiLista(QStringList righe) : m_righe(std::move(righe)) {}
    qsizetype Conta() const override { return m_righe.size(); }
    QString Riga(qsizetype indice) const override { return m_righe.at(indice); }
    qsizetype Lunghezza(qsizetype indice) const override { return m_righe.at(indice).size(); }
    const QStringList &Lista() const { return m_righe; }

private:
    QStringList m_righe;
};

// Every line of a source, made once each.
QStringList TutteLeRighe(const SorgenteRighe &righe);
