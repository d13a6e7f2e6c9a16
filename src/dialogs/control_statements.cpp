// Slots 9, 54, 186, 198, 34, 40 and 188: check state, enabling, existence,
// text and colours of a control.
#include "dialogs/control_args.h"
#include "dialogs/color_control.h"
#include "dialogs/bind.h"
#include "ui/events.h"

StatementRecord* Keltra::CmdGetCheck(StatementRecord* rec) {
    // The two arguments are the target and the identifier. The mask lets only the system button
    // class through, and the result is the control's BM_GETCHECK answer.
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    HWND h = FamilyArg(*this, rec, 1u << FAMILY_BUTTON, nullptr);
    if (!h) return nullptr;
    SetResultInt(rec, (int32_t)SendMessageA(h, BM_GETCHECK, 0, 0));
    return rec;
}

// 0 clear, 1 checked, 2 indeterminate.
StatementRecord* Keltra::CmdSetCheck(StatementRecord* rec) {
    if (rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    HWND h = FamilyArg(*this, rec, 1u << FAMILY_BUTTON, nullptr);
    int32_t state;
    if (!h || !NumberArgs(*this, rec, 2, 1, &state)) return nullptr;
    // A state out of range fails before any message is sent.
    if (state < 0 || state > 2) return Fail(ERR_RANGE);
    SendMessageA(h, BM_SETCHECK, (WPARAM)state, 0);
    // An error code set while the message was handled fails the statement.
    return error ? nullptr : rec;
}

StatementRecord* Keltra::CmdEnableControl(StatementRecord* rec) {
    if (rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    HWND h = ChildArg(*this, rec);
    int32_t on;
    if (!h || !NumberArgs(*this, rec, 2, 1, &on)) return nullptr;
    // Any nonzero value enables the control; zero disables it.
    EnableWindow(h, on != 0);
    return error ? nullptr : rec;
}

// Asks without failing: 1 when the parent has the child, else 0.
StatementRecord* Keltra::CmdControlExists(StatementRecord* rec) {
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    CWnd* w = TargetArg(*this, rec, 0);
    int32_t id;
    if (!w || !NumberArgs(*this, rec, 1, 1, &id)) return nullptr;
    // The window is checked for being alive before GetDlgItem is called. The identifier gets the
    // same offset that descriptions store.
    bool found = w->Alive() && GetDlgItem(w->m_hWnd, id + CONTROL_ID_BASE);
    SetResultInt(rec, found ? 1 : 0);
    return rec;
}

StatementRecord* Keltra::CmdGetControlText(StatementRecord* rec) {
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    HWND h = ChildArg(*this, rec);
    if (!h) return nullptr;
    // The text is cut by WindowTextOf to the string capacity.
    SetResultText(rec, WindowTextOf(h).c_str());
    return rec;
}

StatementRecord* Keltra::CmdSetControlText(StatementRecord* rec) {
    if (rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    HWND h = ChildArg(*this, rec);
    std::string text;
    if (!h || !TextArg(*this, rec, 2, &text)) return nullptr;
    SetWindowTextA(h, text.c_str());
    // The child is tested again, since it may no longer exist once the text change has been
    // handled.
    if (IsWindow(h)) InvalidateRect(h, nullptr, FALSE);
    return error ? nullptr : rec;
}

// A child that is no control of ours (made by a library call) has no
// colours to set.
StatementRecord* Keltra::CmdSetControlColors(StatementRecord* rec) {
    if (rec->argCount != 4) return Fail(ERR_ARG_COUNT);
    HWND h = ChildArg(*this, rec);
    int32_t colours[2];
    // Arguments 2 and 3 are the text colour and the background colour, read as raw COLORREF
    // values.
    if (!h || !NumberArgs(*this, rec, 2, 2, colours)) return nullptr;
    CControlWnd* c = ControlObject(h);
    // Only children with a control object of ours hold colours, so any other child is a class
    // error.
    if (!c) return Fail(ERR_CONTROL_CLASS);
    c->SetTextColor((COLORREF)colours[0]);
    c->SetBackColor((COLORREF)colours[1]);
    // Erasing the background lets the new background colour show at once.
    InvalidateRect(h, nullptr, TRUE);
    return rec;
}

// This fills the handler slots of the seven control statements with the member functions above.
void BindControlStatements(Keltra& k) {
    k.handlers[CODE_GETCHECK] = &Keltra::CmdGetCheck;
    k.handlers[CODE_SETCHECK] = &Keltra::CmdSetCheck;
    k.handlers[CODE_ENABLECONTROL] = &Keltra::CmdEnableControl;
    k.handlers[CODE_CONTROLEXISTS] = &Keltra::CmdControlExists;
    k.handlers[CODE_GETCONTROLTEXT] = &Keltra::CmdGetControlText;
    k.handlers[CODE_SETCONTROLTEXT] = &Keltra::CmdSetControlText;
    k.handlers[CODE_SETCONTROLCOLORS] = &Keltra::CmdSetControlColors;
}
