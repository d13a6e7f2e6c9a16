// The menu statements: menu bars and context menus built from item
// descriptions, menu bars loaded from resources, and single items added,
// removed, greyed and checked. Picks reach the handler as menu events
// (events.cpp).
//
// The window is looked up after every other argument was evaluated: an
// expression may run a subroutine that closes it. A window whose system
// window is gone is no target either (error 25), as for a null object.
// Every menu made here ends up in a window's bar or is destroyed; a bar
// that is replaced or a pop-up that is removed is destroyed with its items.
#include "ui/menu_items.h"
#include "ui/bind.h"
#include "ui/events.h"
#include "ui/ui_args.h"
#include <string>

static CWnd* MenuWindow(Keltra& k, StatementRecord* rec) {
    CWnd* w = TargetArg(k, rec, 0);
    if (w && !w->Alive()) {
        k.error = ERR_NO_OBJECT;
        return nullptr;
    }
    return w;
}

// A child window has no menu bar: what GetMenu gives for it is its
// control identifier.
static HMENU BarOf(HWND h) {
    if (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) return nullptr;
    HMENU bar = GetMenu(h);
    return bar && IsMenu(bar) ? bar : nullptr;
}

// Makes bar the window's menu bar, destroying the one it replaces. A
// window that cannot have one gets none and the bar is destroyed.
static bool GiveBar(HWND h, HMENU bar) {
    HMENU old = BarOf(h);
    if ((GetWindowLongA(h, GWL_STYLE) & WS_CHILD) || !SetMenu(h, bar)) {
        DestroyMenu(bar);
        return false;
    }
    if (old && old != bar) DestroyMenu(old);
    DrawMenuBar(h);
    return true;
}

static UINT CommandId(int32_t id) { return (UINT)(id + CONTROL_ID_BASE); }

// Slot 11: a new menu bar from descriptions.
StatementRecord* Keltra::CmdSetMenuBar(StatementRecord* rec) {
    if (rec->argCount < 1) return Fail(ERR_ARG_COUNT);
    std::vector<MenuItem> items;
    if (!ReadMenuItems(*this, rec, 1, &items)) return nullptr;
    CWnd* w = MenuWindow(*this, rec);
    if (!w) return nullptr;
    HMENU bar = CreateMenu();
    if (!bar) return Fail(ERR_NO_MEMORY);
    AddMenuItems(bar, items, -1);
    GiveBar(w->m_hWnd, bar);
    return rec;
}

// Slot 60: top-level menus inserted into the bar from a position on (a
// negative one counts as 0, as for the other position statements).
StatementRecord* Keltra::CmdInsertMenus(StatementRecord* rec) {
    if (rec->argCount < 2) return Fail(ERR_ARG_COUNT);
    int32_t position;
    if (!NumberArgs(*this, rec, 1, 1, &position)) return nullptr;
    std::vector<MenuItem> items;
    if (!ReadMenuItems(*this, rec, 2, &items)) return nullptr;
    CWnd* w = MenuWindow(*this, rec);
    if (!w) return nullptr;
    HWND h = w->m_hWnd;
    HMENU bar = BarOf(h);
    bool fresh = !bar;
    if (fresh && !(bar = CreateMenu())) return Fail(ERR_NO_MEMORY);
    AddMenuItems(bar, items, position < 0 ? 0 : position);
    if (fresh) GiveBar(h, bar);
    else DrawMenuBar(h);
    return rec;
}

// Slot 189: a context menu at a client point of the window. The pick is
// sent to the window as a command before the statement returns, so the
// handler has seen it by the next line.
StatementRecord* Keltra::CmdPopupMenu(StatementRecord* rec) {
    if (rec->argCount < 3) return Fail(ERR_ARG_COUNT);
    int32_t xy[2];
    if (!NumberArgs(*this, rec, 1, 2, xy)) return nullptr;
    std::vector<MenuItem> items;
    if (!ReadMenuItems(*this, rec, 3, &items)) return nullptr;
    CWnd* w = MenuWindow(*this, rec);
    if (!w) return nullptr;
    HMENU menu = CreatePopupMenu();
    if (!menu) return Fail(ERR_NO_MEMORY);
    AddMenuItems(menu, items, -1);
    // Handlers run inside the menu loop and may close the window: from
    // here on only the system window is used, and checked.
    HWND h = w->m_hWnd;
    POINT at = {xy[0], xy[1]};
    ClientToScreen(h, &at);
    UINT picked = (UINT)TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, h, nullptr);
    DestroyMenu(menu);
    if (picked && !error && IsWindow(h)) SendMessageA(h, WM_COMMAND, MAKEWPARAM(picked, 0), 0);
    return error ? nullptr : rec;
}

// Slot 241: a menu resource of the program as the bar. SYSTEM_INT0 is 1
// when it became the bar.
StatementRecord* Keltra::CmdLoadMenu(StatementRecord* rec) {
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    ValueRecord v;
    if (!EvaluateArgument(&v, rec, 1, T_ANYTHING)) return nullptr;
    std::string text;
    const char* name;
    switch (v.type) {
    case T_STRING: case T_ISTRING:
        text = v.text ? v.text : "";
        name = text.c_str();
        break;
    case T_CHAR: case T_INT: case T_FLOAT: case T_WORD: case T_DOUBLE: case T_INT64: case T_UINT64: case T_UINT:
        name = MAKEINTRESOURCEA(v.intValue & 0xFFFF);
        break;
    default:
        return Fail(ERR_ARG_COUNT);
    }
    CWnd* w = MenuWindow(*this, rec);
    if (!w) return nullptr;
    HMENU bar = IS_INTRESOURCE(name) || *name ? LoadMenuA(GetModuleHandleA(nullptr), name) : nullptr;
    SetResultInt(rec, bar && GiveBar(w->m_hWnd, bar) ? 1 : 0);
    return rec;
}

// The pop-up at a position of the window's bar (a negative position counts
// as 0), or null when there is none.
static HMENU PopupAt(HMENU bar, int32_t position) {
    return bar ? GetSubMenu(bar, position < 0 ? 0 : position) : nullptr;
}

// Slot 226: target, position, text, flags, identifier. The flags cannot
// make the item a pop-up: the identifier would be taken for a menu.
StatementRecord* Keltra::CmdAddMenuItem(StatementRecord* rec) {
    if (rec->argCount != 5) return Fail(ERR_ARG_COUNT);
    int32_t position, n[2];
    if (!NumberArgs(*this, rec, 1, 1, &position)) return nullptr;
    ValueRecord v;
    if (!EvaluateArgument(&v, rec, 2, T_STRING)) return nullptr;
    char text[255];
    CopyBounded(text, v.text ? v.text : "", 254);
    if (!NumberArgs(*this, rec, 3, 2, n)) return nullptr;
    CWnd* w = MenuWindow(*this, rec);
    if (!w) return nullptr;
    HMENU popup = PopupAt(BarOf(w->m_hWnd), position);
    if (!popup) return rec;
    UINT flags = (UINT)n[0] & ~(UINT)MF_POPUP;
    if (text[0] == '-') flags |= MF_SEPARATOR;
    AppendMenuA(popup, flags, CommandId(n[1]), (flags & MF_SEPARATOR) ? nullptr : text);
    return rec;
}

// Slot 227: target, position, identifier. Identifier 0 removes the whole
// pop-up at the position.
StatementRecord* Keltra::CmdRemoveMenuItem(StatementRecord* rec) {
    if (rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    int32_t n[2];
    if (!NumberArgs(*this, rec, 1, 2, n)) return nullptr;
    CWnd* w = MenuWindow(*this, rec);
    if (!w) return nullptr;
    HMENU bar = BarOf(w->m_hWnd);
    HMENU popup = PopupAt(bar, n[0]);
    if (!popup) return rec;
    if (n[1]) {
        DeleteMenu(popup, CommandId(n[1]), MF_BYCOMMAND);
    } else {
        DeleteMenu(bar, (UINT)(n[0] < 0 ? 0 : n[0]), MF_BYPOSITION);
        DrawMenuBar(w->m_hWnd);
    }
    return rec;
}

// The three item-state statements: exactly target, number, flag.
static HMENU StateTarget(Keltra& k, StatementRecord* rec, int32_t* n, HWND* h) {
    if (rec->argCount != 3) {
        k.error = ERR_ARG_COUNT;
        return nullptr;
    }
    if (!NumberArgs(k, rec, 1, 2, n)) return nullptr;
    CWnd* w = MenuWindow(k, rec);
    if (!w) return nullptr;
    *h = w->m_hWnd;
    return BarOf(*h);
}

// Slot 224: enables or greys a top-level menu by its position.
StatementRecord* Keltra::CmdEnableMenu(StatementRecord* rec) {
    int32_t n[2];
    HWND h;
    HMENU bar = StateTarget(*this, rec, n, &h);
    if (error) return nullptr;
    if (bar) {
        EnableMenuItem(bar, (UINT)n[0], MF_BYPOSITION | (n[1] ? MF_ENABLED : MF_GRAYED));
        DrawMenuBar(h);
    }
    return rec;
}

// Slot 184: enables or greys an item anywhere in the bar.
StatementRecord* Keltra::CmdEnableMenuItem(StatementRecord* rec) {
    int32_t n[2];
    HWND h;
    HMENU bar = StateTarget(*this, rec, n, &h);
    if (error) return nullptr;
    if (bar) EnableMenuItem(bar, CommandId(n[0]), MF_BYCOMMAND | (n[1] ? MF_ENABLED : MF_GRAYED));
    return rec;
}

// Slot 185: puts or removes an item's check mark.
StatementRecord* Keltra::CmdCheckMenuItem(StatementRecord* rec) {
    int32_t n[2];
    HWND h;
    HMENU bar = StateTarget(*this, rec, n, &h);
    if (error) return nullptr;
    if (bar) CheckMenuItem(bar, CommandId(n[0]), MF_BYCOMMAND | (n[1] ? MF_CHECKED : MF_UNCHECKED));
    return rec;
}

void BindMenus(Keltra& k) {
    k.handlers[CODE_SETMENUBAR] = &Keltra::CmdSetMenuBar;
    k.handlers[CODE_INSERTMENUS] = &Keltra::CmdInsertMenus;
    k.handlers[CODE_ENABLEMENUITEM] = &Keltra::CmdEnableMenuItem;
    k.handlers[CODE_CHECKMENUITEM] = &Keltra::CmdCheckMenuItem;
    k.handlers[CODE_POPUPMENU] = &Keltra::CmdPopupMenu;
    k.handlers[CODE_ENABLEMENU] = &Keltra::CmdEnableMenu;
    k.handlers[CODE_ADDMENUITEM] = &Keltra::CmdAddMenuItem;
    k.handlers[CODE_REMOVEMENUITEM] = &Keltra::CmdRemoveMenuItem;
    k.handlers[CODE_LOADMENU] = &Keltra::CmdLoadMenu;
}
