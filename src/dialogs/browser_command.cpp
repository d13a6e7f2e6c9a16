// Slot 208: commands for the browser embedded in a window.
//
// Not done: the browser itself. No window gets one (m_pBrowser stays
// null), so every command on a window is refused with error 66.
#include "dialogs/control_args.h"
#include "dialogs/bind.h"

StatementRecord* Keltra::CmdBrowserCommand(StatementRecord* rec) {
    if (rec->argCount == 0) return rec;
    CKeltraWnd* w = WindowArg(*this, rec, 0);
    if (!w) return nullptr;
    // A window with a browser would run the command here; none has one.
    return Fail(ERR_NO_BROWSER);
}

void BindBrowserCommand(Keltra& k) { k.handlers[208] = &Keltra::CmdBrowserCommand; }
