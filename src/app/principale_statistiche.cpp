// SPDX-License-Identifier: GPL-3.0-or-later
// Handlers of the report lists and of the statistics buttons.
#include "app/principale.h"
#include "app/gestorestorico.h"

#include "app/dialoghi.h"
#include "app/listbox.h"
#include "stats/ambi.h"
#include "stats/frequenze.h"

#include <QLineEdit>
#include <QLocale>

namespace {

// A report list takes its new lines in one go.
void Riempi(TListBox *lista, const QStringList &righe)
{
    lista->ImpostaRighe(righe);
}

} // namespace

// The memo shows the list's own lines, not a copy of them.
void T_PRINCIPALE::CopyListBoxToStringList(TListBox *ListBox)
{
    SostituisciLog(ListBox->Sorgente());
}

void T_PRINCIPALE::ListBoxClick(TListBox *lista)
{
    // A click with no line selected (empty area, empty list) has nothing to copy.
    const int indice = lista->IndiceSelezionato();
    if (indice < 0)
        return;
    Edit1->setText(lista->Riga(indice));
}

void T_PRINCIPALE::ListBox1Click() { ListBoxClick(ListBox[1]); }
void T_PRINCIPALE::ListBox2Click() { ListBoxClick(ListBox[2]); }
void T_PRINCIPALE::ListBox3Click() { ListBoxClick(ListBox[3]); }
void T_PRINCIPALE::ListBox4Click() { ListBoxClick(ListBox[4]); }
void T_PRINCIPALE::ListBox5Click() { ListBoxClick(ListBox[5]); }
void T_PRINCIPALE::ListBox6Click() { ListBoxClick(ListBox[6]); }
void T_PRINCIPALE::ListBox7Click() { ListBoxClick(ListBox[7]); }

// The counting reports raise their range error before touching the list.

void T_PRINCIPALE::Button3Click()
{
    Riempi(ListBox[1], Statistiche::NumeriPiuFrequenti(Estrazioni()));
    CopyListBoxToStringList(ListBox[1]);
}

void T_PRINCIPALE::Button4Click()
{
    Riempi(ListBox[2], Statistiche::NumeriMenoFrequenti(Estrazioni()));
    CopyListBoxToStringList(ListBox[2]);
}

void T_PRINCIPALE::Button5Click()
{
    Riempi(ListBox[3], Statistiche::MaiEstratti(Estrazioni()));
    // The message comes before the echo, so the memo empties only once it is closed.
    if (ListBox[3]->count() == 0)
        m_dialoghi->Messaggio(Statistiche::TestoTuttiEstratti());
    CopyListBoxToStringList(ListBox[3]);
}

void T_PRINCIPALE::Button6Click()
{
    Riempi(ListBox[4], Statistiche::FrequentiPerPosizione(Estrazioni()));
    CopyListBoxToStringList(ListBox[4]);
}

void T_PRINCIPALE::Button7Click()
{
    // On overflow the lines before the bad draw stay listed and the memo is
    // not echoed.
    // A line per draw, made only when the list or the memo shows it.
    const Statistiche::MedieDifferite medie = Statistiche::MediaNumericaDifferita(Estrazioni(), QLocale());
    ListBox[5]->ImpostaRighe(medie.righe);
    if (medie.errore)
        throw *medie.errore;
    CopyListBoxToStringList(ListBox[5]);
}

void T_PRINCIPALE::Button8Click()
{
    Riempi(ListBox[6], Statistiche::AmbiFrequenti(Estrazioni()));
    CopyListBoxToStringList(ListBox[6]);
}
