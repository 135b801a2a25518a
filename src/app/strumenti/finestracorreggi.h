// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/correzione.h"

#include <QDialog>

#include <array>
#include <optional>

class Dialoghi;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Correggi o elimina un'estrazione…": a draw of the history file found by
// date, contest or line, its values changed or the line deleted, and the
// last change undone. A dialog rather than a tool window: it edits one line
// and has nothing to show over a period or to export, and being modal it
// keeps the entry tab and F5 from writing the file meanwhile. Every change
// goes through FileStorico (lock, check, commit); its undo is kept beside
// the file, so the command line can undo it too, and the other way round.
class FinestraCorreggi : public QDialog
{
    Q_OBJECT

public:
    FinestraCorreggi(QString percorso, Dialoghi *dialoghi, QWidget *genitore = nullptr);

    void Cerca();
    void Correggi();
    void Elimina();
    void AnnullaModifica();
    // Its size, kept for the next opening.
    void done(int esito) override;

signals:
    // The file was changed: whoever shows the history reads it again.
    void StoricoModificato();

private:
    // The chosen line's values into the edits.
    void MostraScelta();
    // The line chosen in the list, as found.
    std::optional<TRigaTrovata> RigaScelta() const;
    void Aggiorna();
    void Modificato(const QString &fatto);

    QString m_percorso;
    Dialoghi *m_dialoghi;
    QList<TRigaTrovata> m_trovate;

    QComboBox *m_per = nullptr;
    QLineEdit *m_cerca = nullptr;
    QLineEdit *m_anno = nullptr;
    QListWidget *m_lista = nullptr;
    QLineEdit *m_data = nullptr;
    std::array<QLineEdit *, 9> m_valori{};
    QPushButton *m_correggi = nullptr;
    QPushButton *m_elimina = nullptr;
    QPushButton *m_annulla = nullptr;
    QLabel *m_stato = nullptr;
};

// "Annulla l'ultima modifica" of the history percorso, asked first; true
// when the file was put back.
bool AnnullaUltimaModifica(Dialoghi &dialoghi, const QString &percorso);
