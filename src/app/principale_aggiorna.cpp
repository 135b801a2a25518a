// Handler of the new-draw entry.
#include "app/principale.h"

void T_PRINCIPALE::ButtonAggiornaClick() {}
