// Creating controls on program windows.
#include "dialogs/control_create.h"
#include <commctrl.h>

void LoadControlLibraries() {
    // The flag is set before the work is done, so a failed initialisation is not tried again on
    // later calls.
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    // These classes cover the list view and status bar classes that WindowClassOf names.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    // The 1.0 rich edit class ("RICHEDIT") is registered by this library.
    LoadLibraryA("riched32.dll");
}

CControlWnd* NewControlOfKind(int kind) {
    switch (kind) {
    // Check boxes and radio buttons use the button object. With nothrow, a failed allocation gives
    // null, as an unknown kind does, and callers treat that as nothing to make.
    case KIND_BUTTON: case KIND_CHECK: case KIND_RADIO: return new (std::nothrow) CColorButton;
    case KIND_EDIT: return new (std::nothrow) CColorEdit;
    case KIND_LIST: return new (std::nothrow) CColorListBox;
    case KIND_SCROLL: return new (std::nothrow) CColorScrollBar;
    case KIND_COMBO: return new (std::nothrow) CColorComboBox;
    case KIND_STATIC: return new (std::nothrow) CColorStatic;
    case KIND_LISTVIEW: return new (std::nothrow) CColorListView;
    case KIND_STATUS: return new (std::nothrow) CColorStatus;
    case KIND_RICHEDIT: return new (std::nothrow) CColorRichEdit;
    }
    return nullptr;
}

CWnd* NewDialogControl(int kind, int) {
    // The libraries are loaded first, so the classes are registered before the dialog makes its
    // items. The identifier is not used.
    LoadControlLibraries();
    return NewControlOfKind(kind);
}

static const char* WindowClassOf(int kind) {
    // These class names must stay paired with the objects NewControlOfKind makes for each kind.
    switch (kind) {
    case KIND_BUTTON: case KIND_CHECK: case KIND_RADIO: return "BUTTON";
    case KIND_EDIT: return "EDIT";
    case KIND_LIST: return "LISTBOX";
    case KIND_SCROLL: return "SCROLLBAR";
    case KIND_COMBO: return "COMBOBOX";
    case KIND_STATIC: return "STATIC";
    case KIND_LISTVIEW: return "SysListView32";
    case KIND_STATUS: return "msctls_statusbar32";
    case KIND_RICHEDIT: return "RICHEDIT";
    }
    return "";
}

static DWORD ExtendedStyleOf(int kind, DWORD style) {
    switch (kind) {
    case KIND_EDIT: case KIND_LIST: case KIND_COMBO: return WS_EX_CLIENTEDGE;
    // A rich edit field gets the sunken edge only when its style asks for a border.
    case KIND_RICHEDIT: return (style & WS_BORDER) ? WS_EX_CLIENTEDGE : 0;
    }
    return 0;
}

enum { STYLE_START_HIDDEN = 0x00080000 };

void CreateControlOnWindow(CKeltraWnd* w, const ControlDescription& d) {
    CControlWnd* c = NewControlOfKind(d.kind);
    // The object is freed when there is no kind or the parent window is gone; deleting null does
    // nothing.
    if (!c || !w->Alive()) {
        delete c;
        return;
    }
    LoadControlLibraries();
    DWORD style = d.style | WS_CHILD | WS_VISIBLE;
    // The start-hidden bit is cleared together with WS_VISIBLE, so the control starts hidden and
    // the bit is not handed on as a window style.
    if (style & STYLE_START_HIDDEN) style &= ~(DWORD)(STYLE_START_HIDDEN | WS_VISIBLE);
    if (!c->Create(WindowClassOf(d.kind), d.caption.c_str(), style, ExtendedStyleOf(d.kind, style), d.rect,
                   w->m_hWnd, d.id)) {
        // A failed system window leaves nothing behind and sets no error code.
        delete c;
        return;
    }
    w->AddControl(c);
}
