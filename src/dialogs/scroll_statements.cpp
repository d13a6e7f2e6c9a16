// Slots 124-127: position and range of a scroll-bar control, or of the
// parent's own bars (identifier -1 the horizontal one, any other negative
// one the vertical one).
#include "dialogs/control_args.h"
#include "dialogs/bind.h"

// The window and bar kind a scroll statement works on.
static bool ScrollTarget(Keltra& k, StatementRecord* rec, HWND* h, int* bar) {
    CWnd* w = TargetArg(k, rec, 0);
    if (!w) return false;
    int32_t id;
    if (!NumberArgs(k, rec, 1, 1, &id)) return false;
    // A negative identifier names the owner's own scroll bars, which need its window to exist.
    if (id < 0) {
        if (!w->Alive()) {
            k.error = ERR_NO_CONTROL;
            return false;
        }
        *h = w->m_hWnd;
        *bar = id == -1 ? SB_HORZ : SB_VERT;
        return true;
    }
    *h = FamilyArg(k, rec, 1u << FAMILY_SCROLLBAR, nullptr);
    *bar = SB_CTL;
    return *h != nullptr;
}

StatementRecord* Keltra::CmdSetScrollPos(StatementRecord* rec) {
    if (rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    HWND h;
    int bar;
    int32_t pos;
    if (!ScrollTarget(*this, rec, &h, &bar) || !NumberArgs(*this, rec, 2, 1, &pos)) return nullptr;
    // TRUE redraws the bar at once.
    SetScrollPos(h, bar, pos, TRUE);
    return rec;
}

StatementRecord* Keltra::CmdGetScrollPos(StatementRecord* rec) {
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    HWND h;
    int bar;
    if (!ScrollTarget(*this, rec, &h, &bar)) return nullptr;
    SetResultInt(rec, GetScrollPos(h, bar));
    return rec;
}

StatementRecord* Keltra::CmdSetScrollRange(StatementRecord* rec) {
    if (rec->argCount != 4) return Fail(ERR_ARG_COUNT);
    HWND h;
    int bar;
    int32_t range[2];
    // Arguments 2 and 3 are the minimum and the maximum.
    if (!ScrollTarget(*this, rec, &h, &bar) || !NumberArgs(*this, rec, 2, 2, range)) return nullptr;
    SetScrollRange(h, bar, range[0], range[1], TRUE);
    return rec;
}

StatementRecord* Keltra::CmdGetScrollRange(StatementRecord* rec) {
    if (rec->argCount != 4) return Fail(ERR_ARG_COUNT);
    HWND h;
    int bar;
    if (!ScrollTarget(*this, rec, &h, &bar)) return nullptr;
    // Both variables are checked before the range is read, so a bad third or fourth argument
    // leaves neither one written.
    int32_t* low = IntVariableArg(*this, rec, 2);
    if (!low) return nullptr;
    int32_t* high = IntVariableArg(*this, rec, 3);
    if (!high) return nullptr;
    int a = 0, b = 0;
    GetScrollRange(h, bar, &a, &b);
    *low = a;
    *high = b;
    return rec;
}

void BindScrollStatements(Keltra& k) {
    // Each statement code's table slot gets its method.
    k.handlers[CODE_SETSCROLLPOS] = &Keltra::CmdSetScrollPos;
    k.handlers[CODE_GETSCROLLPOS] = &Keltra::CmdGetScrollPos;
    k.handlers[CODE_SETSCROLLRANGE] = &Keltra::CmdSetScrollRange;
    k.handlers[CODE_GETSCROLLRANGE] = &Keltra::CmdGetScrollRange;
}
