// Handlers of the simulator, the combined generator and the quick generator.
#include "app/principale.h"

void T_PRINCIPALE::RiempiTabelleGeneratore() {}
void T_PRINCIPALE::ListBox8Click() {}
void T_PRINCIPALE::ButtonSimulaClick() {}
void T_PRINCIPALE::BtnIrrClick() {}
void T_PRINCIPALE::Button12Click() {}
void T_PRINCIPALE::btnGeneraClick() {}
void T_PRINCIPALE::Button1Click() {}
void T_PRINCIPALE::Button2Click() {}
