// Handlers of the AI question.
#include "app/principale.h"

void T_PRINCIPALE::ButtonInviaClick() {}
QString T_PRINCIPALE::InviaRichiestaChatGPT(const QString &) { return {}; }
