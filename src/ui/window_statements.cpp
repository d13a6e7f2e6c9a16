// The small window statements: geometry, caption, show state, timers,
// cursor, icon, focus, user data, colour values and bitmap sizes.
#include "ui/keltra_wnd.h"
#include "ui/bind.h"
#include "ui/ui_args.h"
#include "ui/image_handles.h"
#include "data/data_state.h"
#include <string>

void BindWindowOpen(Keltra& k);

// The window a statement works on: the target, or with a control id its
// control. Null with the error code set.
static HWND TargetOrControl(Keltra& k, StatementRecord* rec, CWnd* w, int idIndex) {
    if (idIndex >= rec->argCount) return w->m_hWnd;
    int32_t id;
    if (!NumberArgs(k, rec, idIndex, 1, &id)) return nullptr;
    return ControlOf(k, w, id);
}

// Writes values into integer variables one after another; a bad argument
// sets the error code and the rest are still written.
static StatementRecord* WriteInts(Keltra& k, StatementRecord* rec, int from, const int32_t* values, int n) {
    unsigned char first = 0;
    for (int i = 0; i < n; i++) {
        k.error = 0;
        int32_t* cell = IntVariableArg(k, rec, from + i);
        if (cell) *cell = values[i];
        else if (!first) first = k.error;
    }
    k.error = first;
    return first ? nullptr : rec;
}

// Slot 58: a timer whose messages reach the handler as the timer event.
StatementRecord* Keltra::CmdStartTimer(StatementRecord* rec) {
    if (rec->argCount != 2 && rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    CWnd* w = TargetArg(*this, rec, 0);
    if (!w) return nullptr;
    int32_t n[2] = {0, 1};
    if (!NumberArgs(*this, rec, 1, rec->argCount - 1, n)) return nullptr;
    if (w->Alive()) SetTimer(w->m_hWnd, (UINT_PTR)(uint32_t)n[1], (UINT)n[0], nullptr);
    return rec;
}

// Slot 59.
StatementRecord* Keltra::CmdStopTimer(StatementRecord* rec) {
    if (rec->argCount != 1 && rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    CWnd* w = TargetArg(*this, rec, 0);
    if (!w) return nullptr;
    int32_t id = 1;
    if (rec->argCount == 2 && !NumberArgs(*this, rec, 1, 1, &id)) return nullptr;
    if (w->Alive()) KillTimer(w->m_hWnd, (UINT_PTR)(uint32_t)id);
    return rec;
}

// Slot 89: a colour value from its three components' low 8 bits.
StatementRecord* Keltra::CmdMakeColor(StatementRecord* rec) {
    if (rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    int32_t c[3];
    if (!NumberArgs(*this, rec, 0, 3, c)) return nullptr;
    SetResultInt(rec, (int32_t)RGB(c[0] & 0xFF, c[1] & 0xFF, c[2] & 0xFF));
    return rec;
}

// Slot 90.
StatementRecord* Keltra::CmdSetCaption(StatementRecord* rec) {
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    CWnd* w = TargetArg(*this, rec, 0);
    if (!w) return nullptr;
    ValueRecord v;
    if (!EvaluateArgument(&v, rec, 1, T_STRING)) return nullptr;
    if (w->Alive()) SetWindowTextA(w->m_hWnd, v.text ? v.text : "");
    return rec;
}

// Slot 91: the window text, at most as long as an output line.
StatementRecord* Keltra::CmdGetCaption(StatementRecord* rec) {
    if (rec->argCount != 1) return Fail(ERR_ARG_COUNT);
    CWnd* w = TargetArg(*this, rec, 0);
    if (!w) return nullptr;
    std::string text;
    if (w->Alive()) {
        int len = GetWindowTextLengthA(w->m_hWnd);
        if (len > OUTPUT_BUFFER_SIZE - 1) len = OUTPUT_BUFFER_SIZE - 1;
        text.resize((size_t)len + 1);
        text.resize((size_t)GetWindowTextA(w->m_hWnd, &text[0], len + 1));
    }
    SetResultText(rec, text.c_str());
    return rec;
}

// Slot 92: with five arguments the window is first shown in its normal state.
StatementRecord* Keltra::CmdMoveWindow(StatementRecord* rec) {
    if (rec->argCount != 5 && rec->argCount != 6) return Fail(ERR_ARG_COUNT);
    CWnd* w = TargetArg(*this, rec, 0);
    if (!w) return nullptr;
    int32_t n[4];
    if (!NumberArgs(*this, rec, 1, 4, n)) return nullptr;
    HWND h = TargetOrControl(*this, rec, w, 5);
    if (!h) return error ? nullptr : rec;
    if (rec->argCount == 5) ShowWindow(h, SW_SHOWNORMAL);
    MoveWindow(h, n[0], n[1], n[2], n[3], TRUE);
    return rec;
}

// Slot 93: left, top, width, height of the outer rectangle on the screen.
StatementRecord* Keltra::CmdGetWindowRect(StatementRecord* rec) {
    if (rec->argCount != 5 && rec->argCount != 6) return Fail(ERR_ARG_COUNT);
    CWnd* w = TargetArg(*this, rec, 0);
    if (!w) return nullptr;
    HWND h = TargetOrControl(*this, rec, w, 5);
    if (!h && error) return nullptr;
    RECT r = {0, 0, 0, 0};
    if (h) GetWindowRect(h, &r);
    int32_t v[4] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    return WriteInts(*this, rec, 1, v, 4);
}

// Slot 94: the client area's size (its left and top are 0).
StatementRecord* Keltra::CmdGetClientRect(StatementRecord* rec) {
    if (rec->argCount != 5) return Fail(ERR_ARG_COUNT);
    CWnd* w = TargetArg(*this, rec, 0);
    if (!w) return nullptr;
    RECT r = {0, 0, 0, 0};
    if (w->Alive()) GetClientRect(w->m_hWnd, &r);
    int32_t v[4] = {0, 0, r.right, r.bottom};
    return WriteInts(*this, rec, 1, v, 4);
}

// Slot 114.
StatementRecord* Keltra::CmdShowWindow(StatementRecord* rec) {
    if (rec->argCount != 2 && rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    CWnd* w = TargetArg(*this, rec, 0);
    if (!w) return nullptr;
    int32_t show;
    if (!NumberArgs(*this, rec, 1, 1, &show)) return nullptr;
    HWND h = TargetOrControl(*this, rec, w, 2);
    if (h) ShowWindow(h, show);
    return error ? nullptr : rec;
}

// Slot 115.
StatementRecord* Keltra::CmdGetScreenSize(StatementRecord* rec) {
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    int32_t v[2] = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return WriteInts(*this, rec, 0, v, 2);
}

// Slot 130: centred over the owner (a child: over its parent's client
// area), or over the screen's work area.
StatementRecord* Keltra::CmdCenterWindow(StatementRecord* rec) {
    if (rec->argCount != 1) return Fail(ERR_ARG_COUNT);
    CWnd* w = TargetArg(*this, rec, 0);
    if (!w) return nullptr;
    if (!w->Alive()) return rec;
    HWND h = w->m_hWnd;
    RECT me, over;
    GetWindowRect(h, &me);
    bool child = (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) != 0;
    HWND parent = child ? GetParent(h) : GetWindow(h, GW_OWNER);
    if (child && parent) {
        GetClientRect(parent, &over);
    } else if (parent && IsWindowVisible(parent) && !IsIconic(parent)) {
        GetWindowRect(parent, &over);
    } else {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &over, 0);
    }
    int width = me.right - me.left, height = me.bottom - me.top;
    int x = over.left + (over.right - over.left - width) / 2;
    int y = over.top + (over.bottom - over.top - height) / 2;
    SetWindowPos(h, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return rec;
}

// Slot 151: kind 0 the wait cursor, 1 the arrow, 2 a cursor handle. A
// dialog keeps no cursor: it is only shown.
StatementRecord* Keltra::CmdSetCursor(StatementRecord* rec) {
    if (rec->argCount != 2 && rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    CWnd* w = TargetArg(*this, rec, 0);
    if (!w) return nullptr;
    int32_t kind;
    if (!NumberArgs(*this, rec, 1, 1, &kind)) return nullptr;
    HCURSOR c;
    if (kind == 0) {
        c = LoadCursorA(nullptr, MAKEINTRESOURCEA(32514));
    } else if (kind == 1) {
        c = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    } else if (kind == 2) {
        int32_t handle = 0;
        if (rec->argCount == 3 && !NumberArgs(*this, rec, 2, 1, &handle)) return nullptr;
        c = (HCURSOR)HandleFromProgram(handle);
    } else {
        return Fail(ERR_RANGE);
    }
    if (!w->IsDialog()) static_cast<CKeltraWnd*>(w)->m_hCursor = c;
    SetCursor(c);
    return rec;
}

// Slot 152: the window's large icon.
StatementRecord* Keltra::CmdSetIcon(StatementRecord* rec) {
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    CWnd* w = TargetArg(*this, rec, 0);
    if (!w) return nullptr;
    int32_t icon;
    if (!NumberArgs(*this, rec, 1, 1, &icon)) return nullptr;
    if (w->Alive()) SendMessageA(w->m_hWnd, WM_SETICON, ICON_BIG, (LPARAM)HandleFromProgram(icon));
    return rec;
}

// Slot 210.
StatementRecord* Keltra::CmdSetFocus(StatementRecord* rec) {
    if (rec->argCount != 1 && rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    CWnd* w = TargetArg(*this, rec, 0);
    if (!w) return nullptr;
    HWND h = TargetOrControl(*this, rec, w, 1);
    if (h) SetFocus(h);
    return error ? nullptr : rec;
}

// Slot 238.
StatementRecord* Keltra::CmdSetDialogKeys(StatementRecord* rec) {
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    CKeltraWnd* w = WindowArg(*this, rec, 0);
    if (!w) return nullptr;
    int32_t on;
    if (!NumberArgs(*this, rec, 1, 1, &on)) return nullptr;
    w->m_bDlgKeys = on != 0;
    return rec;
}

// The variable of the window data statements: one with storage (57) of
// type INT, UINT or POINTER (14).
static Variable* DataVariable(Keltra& k, StatementRecord* rec) {
    ValueRecord v;
    if (!k.EvaluateArgument(&v, rec, 1, T_ANYTHING)) return nullptr;
    if (!v.variable || !v.address) { k.error = ERR_DLL_ARG; return nullptr; }
    int t = v.variable->type;
    if (t != T_INT && t != T_UINT && t != T_POINTER) { k.error = ERR_TYPE; return nullptr; }
    return v.variable;
}

// Slot 244: an INT value, or the record a POINTER aims at.
StatementRecord* Keltra::CmdSetWindowData(StatementRecord* rec) {
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    CWnd* w = TargetArg(*this, rec, 0);
    if (!w) return nullptr;
    Variable* v = DataVariable(*this, rec);
    if (!v) return nullptr;
    DataState& ds = Data(*this);
    if (v->type == T_POINTER) {
        w->m_userRecord = v->pointee;
        w->m_userWord = 0;
        if (w->m_userRecord) ds.heldRecords.insert(&w->m_userRecord);
    } else {
        memcpy(&w->m_userWord, v->data, sizeof w->m_userWord);
        w->m_userRecord = nullptr;
        ds.heldRecords.erase(&w->m_userRecord);
    }
    if (w->Alive()) SetWindowLongPtrA(w->m_hWnd, GWLP_USERDATA, (LONG_PTR)w->m_userWord);
    return rec;
}

// Slot 245: the data back; a POINTER aims at the kept record (or at
// nothing when that record was freed or an INT was kept).
StatementRecord* Keltra::CmdGetWindowData(StatementRecord* rec) {
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    CWnd* w = TargetArg(*this, rec, 0);
    if (!w) return nullptr;
    Variable* v = DataVariable(*this, rec);
    if (!v) return nullptr;
    if (v->type == T_POINTER) {
        Variable* r = w->m_userRecord;
        v->pointee = r;
        void* data = r ? r->data : nullptr;
        memcpy(v->data, &data, sizeof data);
    } else {
        memcpy(v->data, &w->m_userWord, sizeof w->m_userWord);
    }
    return rec;
}

// Slot 19: the size of a bitmap handle.
StatementRecord* Keltra::CmdGetBitmapSize(StatementRecord* rec) {
    if (rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    int32_t handle;
    if (!NumberArgs(*this, rec, 0, 1, &handle)) return nullptr;
    if (!handle) return Fail(ERR_BITMAP_ZERO);
    BITMAP bm;
    if (!GetObjectA(HandleFromProgram(handle), sizeof bm, &bm)) return Fail(ERR_BITMAP_INFO);
    int32_t v[2] = {bm.bmWidth, bm.bmHeight};
    return WriteInts(*this, rec, 1, v, 2);
}

void BindWindowStatements(Keltra& k) {
    BindWindowOpen(k);
    k.handlers[CODE_GETBITMAPSIZE] = &Keltra::CmdGetBitmapSize;
    k.handlers[CODE_STARTTIMER] = &Keltra::CmdStartTimer;
    k.handlers[CODE_STOPTIMER] = &Keltra::CmdStopTimer;
    k.handlers[CODE_MAKECOLOR] = &Keltra::CmdMakeColor;
    k.handlers[CODE_SETCAPTION] = &Keltra::CmdSetCaption;
    k.handlers[CODE_GETCAPTION] = &Keltra::CmdGetCaption;
    k.handlers[CODE_MOVEWINDOW] = &Keltra::CmdMoveWindow;
    k.handlers[CODE_GETWINDOWRECT] = &Keltra::CmdGetWindowRect;
    k.handlers[CODE_GETCLIENTRECT] = &Keltra::CmdGetClientRect;
    k.handlers[CODE_SHOWWINDOW] = &Keltra::CmdShowWindow;
    k.handlers[CODE_GETSCREENSIZE] = &Keltra::CmdGetScreenSize;
    k.handlers[CODE_CENTERWINDOW] = &Keltra::CmdCenterWindow;
    k.handlers[CODE_SETCURSOR] = &Keltra::CmdSetCursor;
    k.handlers[CODE_SETICON] = &Keltra::CmdSetIcon;
    k.handlers[CODE_SETFOCUS] = &Keltra::CmdSetFocus;
    k.handlers[CODE_SETDIALOGKEYS] = &Keltra::CmdSetDialogKeys;
    k.handlers[CODE_SETWINDOWDATA] = &Keltra::CmdSetWindowData;
    k.handlers[CODE_GETWINDOWDATA] = &Keltra::CmdGetWindowData;
}
