// Handlers of the report lists and of the statistics buttons.
#include "app/principale.h"

#include "app/listbox.h"

void T_PRINCIPALE::CopyListBoxToStringList(TListBox *) {}
void T_PRINCIPALE::ListBoxClick(TListBox *) {}
void T_PRINCIPALE::ListBox1Click() {}
void T_PRINCIPALE::ListBox2Click() {}
void T_PRINCIPALE::ListBox3Click() {}
void T_PRINCIPALE::ListBox4Click() {}
void T_PRINCIPALE::ListBox5Click() {}
void T_PRINCIPALE::ListBox6Click() {}
void T_PRINCIPALE::ListBox7Click() {}
void T_PRINCIPALE::Button3Click() {}
void T_PRINCIPALE::Button4Click() {}
void T_PRINCIPALE::Button5Click() {}
void T_PRINCIPALE::Button6Click() {}
void T_PRINCIPALE::Button7Click() {}
void T_PRINCIPALE::Button8Click() {}
