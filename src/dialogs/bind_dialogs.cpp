#include "dialogs/bind.h"
#include "dialogs/color_control.h"

// Controls and dialogs bind their slots here.
void BindDialogParts(Keltra& k) {
    InstallControlMessages();
    BindAddControls(k);
    BindScrollStatements(k);
    BindListStatements(k);
    BindControlStatements(k);
    BindSendMessage(k);
    BindToolbarStatement(k);
    BindBrowserCommand(k);
}
