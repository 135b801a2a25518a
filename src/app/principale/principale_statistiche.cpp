// SPDX-License-Identifier: GPL-3.0-or-later
// Handlers of the report lists and of the statistics buttons.
#include "app/principale/principale.h"
#include "core/tabella.h"
#include "app/gestorestorico.h"

#include "app/dialoghi/dialoghi.h"
#include "app/principale/listbox.h"
#include "core/errori.h"
#include "stats/ambi.h"
#include "stats/frequenze.h"

#include <QLineEdit>
#include <QLocale>

void T_PRINCIPALE::MostraReport(int lista, Statistiche::ValoriReport valori)
{
    ListBox[lista]->ImpostaRighe(Statistiche::Righe(valori));
    m_tabelleListe[lista] = [valori = std::move(valori)] { return Statistiche::TabellaDi(valori); };
}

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
    MostraReport(1, Statistiche::ValoriPiuFrequenti(Estrazioni()));
    CopyListBoxToStringList(ListBox[1]);
}

void T_PRINCIPALE::Button4Click()
{
    MostraReport(2, Statistiche::ValoriMenoFrequenti(Estrazioni()));
    CopyListBoxToStringList(ListBox[2]);
}

void T_PRINCIPALE::Button5Click()
{
    MostraReport(3, Statistiche::ValoriMaiEstratti(Estrazioni()));
    // The message comes before the echo, so the memo empties only once it is closed.
    if (ListBox[3]->count() == 0)
        m_dialoghi->Messaggio(Statistiche::TestoTuttiEstratti());
    CopyListBoxToStringList(ListBox[3]);
}

void T_PRINCIPALE::Button6Click()
{
    MostraReport(4, Statistiche::ValoriPerPosizione(Estrazioni()));
    CopyListBoxToStringList(ListBox[4]);
}

void T_PRINCIPALE::Button7Click()
{
    // On overflow the lines before the bad draw stay listed and the memo is
    // not echoed.
    // A line per draw, made only when the list or the memo shows it.
    const Statistiche::MedieDifferite medie = Statistiche::MediaNumericaDifferita(Estrazioni(), QLocale());
    ListBox[5]->ImpostaRighe(medie.righe);
    m_tabelleListe[5] = [righe = medie.righe] { return Statistiche::TabellaMedie(*righe); };
    if (medie.interrotte)
        throw Errore(Errori::IntegerOverflow());
    CopyListBoxToStringList(ListBox[5]);
}

void T_PRINCIPALE::Button8Click()
{
    MostraReport(6, Statistiche::ValoriAmbi(Estrazioni()));
    CopyListBoxToStringList(ListBox[6]);
}
