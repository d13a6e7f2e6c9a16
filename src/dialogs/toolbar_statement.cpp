// Slot 242: a toolbar with buttons from an identifier array and images
// from one bitmap.
#include "dialogs/control_create.h"
#include "dialogs/control_args.h"
#include "dialogs/bind.h"
#include "ui/events.h"
#include "ui/image_handles.h"
#include <commctrl.h>
#include <vector>

enum { STYLE_BITMAP_HANDLE = 0x10000, DEFAULT_TOOLBAR_STYLE = 0x50000001 };

// The identifiers of an INT array: each element + 2024, 0 kept as 0.
static bool ButtonIds(Keltra& k, StatementRecord* rec, std::vector<UINT>* ids) {
    ValueRecord v;
    if (!k.EvaluateArgument(&v, rec, 3, T_ANYTHING)) return false;
    Variable* a = v.variable;
    if (!a || a->type != T_INT || !a->isIndexed || !a->base || a->count == 0) {
        k.error = ERR_ARG_COUNT;
        return false;
    }
    for (uint32_t i = 0; i < a->count; i++) {
        int32_t e;
        memcpy(&e, a->base + 4 * (size_t)i, sizeof e);
        ids->push_back(e ? (UINT)(e + CONTROL_ID_BASE) : 0);
    }
    return true;
}

// The button bitmap: a resource of the program by name or number, or a
// bitmap handle. Null with error 56 for a value of another type; null
// without error when nothing could be loaded.
static HBITMAP ButtonBitmap(Keltra& k, StatementRecord* rec, bool isHandle) {
    ValueRecord v;
    if (!k.EvaluateArgument(&v, rec, 1, T_ANYTHING)) return nullptr;
    HINSTANCE self = GetModuleHandleA(nullptr);
    const UINT load = LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION;
    switch (v.type) {
    case T_STRING:
        return (HBITMAP)LoadImageA(self, v.text ? v.text : "", IMAGE_BITMAP, 0, 0, load);
    case T_INT: case T_FLOAT: case T_DOUBLE: case T_INT64: case T_UINT64: case T_UINT:
        if (isHandle) return (HBITMAP)HandleFromProgram(v.intValue);
        return (HBITMAP)LoadImageA(self, MAKEINTRESOURCEA((WORD)v.intValue), IMAGE_BITMAP, 0, 0, load);
    }
    k.error = ERR_ARG_COUNT;
    return nullptr;
}

StatementRecord* Keltra::CmdCreateToolbar(StatementRecord* rec) {
    if (rec->argCount != 4 && rec->argCount != 5) return Fail(ERR_ARG_COUNT);
    CWnd* parent = TargetArg(*this, rec, 0);
    int32_t n[2] = {0, DEFAULT_TOOLBAR_STYLE};
    if (!parent) return nullptr;
    // The dialog layer keeps its own controls; it does not take toolbars yet.
    if (parent->IsDialog()) return Fail(ERR_UNAVAILABLE);
    if (!NumberArgs(*this, rec, 2, 1, &n[0])) return nullptr;
    if (rec->argCount == 5 && !NumberArgs(*this, rec, 4, 1, &n[1])) return nullptr;
    uint32_t style = (uint32_t)n[1];
    bool isHandle = false;
    if (rec->argCount == 5) {
        isHandle = (style & STYLE_BITMAP_HANDLE) != 0;
        style = (style & 0xFFFF) | WS_CHILD | WS_VISIBLE;
    }
    SetResultInt(rec, 0);
    if (!parent->Alive()) return rec;
    LoadControlLibraries();
    CColorToolbar* bar = new (std::nothrow) CColorToolbar;
    if (!bar) return Fail(ERR_NO_MEMORY);
    RECT none = {0, 0, 0, 0};
    if (!bar->Create(TOOLBARCLASSNAMEA, "", style, 0, none, parent->m_hWnd, (UINT)(n[0] + CONTROL_ID_BASE))) {
        delete bar;
        return rec;
    }
    SendMessageA(bar->m_hWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    std::vector<UINT> ids;
    HBITMAP bitmap = nullptr;
    bool ok = ButtonIds(*this, rec, &ids) && bar->SetButtons(ids.data(), (int)ids.size());
    if (ok) {
        SendMessageA(bar->m_hWnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(24, 23));
        SendMessageA(bar->m_hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 15));
        bitmap = ButtonBitmap(*this, rec, isHandle);
        ok = bitmap && !error;
    }
    if (ok) {
        TBADDBITMAP add = {nullptr, (UINT_PTR)bitmap};
        ok = SendMessageA(bar->m_hWnd, TB_ADDBITMAP, ids.size(), (LPARAM)&add) != -1;
        // The toolbar copies the images; a handle the program gave stays its own.
        if (!isHandle) DeleteObject(bitmap);
        SendMessageA(bar->m_hWnd, TB_AUTOSIZE, 0, 0);
    }
    if (!ok || error) {
        bar->DestroyWindow();
        delete bar;
        return error ? nullptr : rec;
    }
    static_cast<CKeltraWnd*>(parent)->AddControl(bar);
    SetResultInt(rec, 1);
    return rec;
}

void BindToolbarStatement(Keltra& k) { k.handlers[CODE_CREATETOOLBAR] = &Keltra::CmdCreateToolbar; }
