// Opening and closing program windows, and what happens to a window when
// the variable holding it goes.
#include "ui/keltra_wnd.h"
#include "ui/events.h"
#include "ui/ui_args.h"
#include "ui/window_class.h"
#include "ui/browser_host.h"
#include "data/data_state.h"
#include "runtime/console_state.h"
#include <cstring>

enum { MDI_CLIENT_ID = 3244, MDI_FIRST_CHILD = 0x4050 };

// The frame's "Window" menu and its MDI client, which becomes the frame
// link: MDI children are created inside it.
static void MakeMdiClient(CKeltraWnd* w, int show) {
    HMENU arrange = CreatePopupMenu();
    HMENU bar = CreateMenu();
    AppendMenuA(arrange, MF_STRING, 0x8005, "&Cascade");
    AppendMenuA(arrange, MF_STRING, 0x8006, "&Tile");
    AppendMenuA(arrange, MF_STRING, 0x8007, "&Arrange Icons");
    AppendMenuA(bar, MF_POPUP, (UINT_PTR)arrange, "&Window");
    SetMenu(w->m_hWnd, bar);
    RECT r;
    GetClientRect(w->m_hWnd, &r);
    CLIENTCREATESTRUCT ccs = {arrange, MDI_FIRST_CHILD};
    HWND client = CreateWindowExA(0, "MDICLIENT", nullptr, 0x42300000, 0, 0, r.right, r.bottom, w->m_hWnd,
                                  (HMENU)(INT_PTR)MDI_CLIENT_ID, GetModuleHandleA(nullptr), &ccs);
    if (!client) return;
    ShowWindow(client, show);
    w->m_pFrameLink = client;
}

// Slot 8: opens a window into an empty WINDOW variable.
StatementRecord* Keltra::CmdOpenWindow(StatementRecord* rec) {
    OpenArgs a;
    if (!ReadOpenArgs(*this, rec, T_WINDOW, T_WINDOW_OR_DIALOG, &a)) return nullptr;
    const int32_t* n = a.n;
    CWnd* parent = a.parent;
    if (!RegisterWindowClasses(*this)) return Fail(ERR_UNAVAILABLE);

    CKeltraWnd* w = new (std::nothrow) CKeltraWnd;
    if (!w) return Fail(ERR_NO_MEMORY);
    RegisterObject(*this, w);
    WriteObjectCell(a.var->data, w);     // stays even when creation fails
    w->m_strHandler = a.handler->name;
    w->m_pInterp = this;
    w->m_pFrameLink = nullptr;

    uint32_t style = (uint32_t)n[4];
    uint32_t flags = style & 0xFFFF;
    style &= ~(uint32_t)(CKeltraWnd::FLAG_NO_BACK_BUFFER | CKeltraWnd::FLAG_MDI_FRAME |
                         CKeltraWnd::FLAG_NO_CAPTION | CKeltraWnd::FLAG_BROWSER | CKeltraWnd::FLAG_TOOL_WINDOW);
    if (flags & CKeltraWnd::FLAG_NO_BACK_BUFFER) w->m_bBackBuffer = 0;
    bool mdiFrame = (flags & CKeltraWnd::FLAG_MDI_FRAME) != 0;
    CKeltraWnd* parentWnd = parent && !parent->IsDialog() && parent->Alive() ? static_cast<CKeltraWnd*>(parent) : nullptr;
    CWnd* parentDlg = parent && parent->IsDialog() && parent->Alive() ? parent : nullptr;
    bool mdiChild = parentWnd && parentWnd->IsMdiFrame();
    if (parentWnd || parentDlg) style |= 0x44000000;   // child, clip siblings
    else style |= 0x02000000;                          // clip children
    if (!(flags & CKeltraWnd::FLAG_NO_CAPTION)) style |= 0x00C80000;
    if (!mdiChild && !parentWnd && !parentDlg) style |= 0x80000000;
    DWORD exStyle = mdiChild ? WS_EX_MDICHILD : (flags & CKeltraWnd::FLAG_TOOL_WINDOW) ? WS_EX_TOOLWINDOW : 0;
    HWND sysParent = parentWnd ? parentWnd->m_pFrameLink : parentDlg ? parentDlg->m_hWnd : nullptr;

    SetCreatingObject(w);
    HWND h = CreateWindowExA(exStyle, WindowClassName(mdiFrame), a.title, style, n[0], n[1], n[2], n[3],
                             sysParent, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetCreatingObject(nullptr);
    if (!h || !LiveObject(*this, reinterpret_cast<uintptr_t>(w)) || !w->Alive()) {
        SetResultInt(rec, 0);
        return error ? nullptr : rec;
    }
    if (!w->m_pFrameLink) w->m_pFrameLink = h;
    int show = SW_SHOWNORMAL;
    if (style & 0x20000000) show = SW_SHOWMINIMIZED;
    else if (style & 0x01000000) show = SW_SHOWMAXIMIZED;
    ShowWindow(h, show);
    if (mdiFrame && w->Alive()) MakeMdiClient(w, show);
    // A browser that cannot be made leaves the window without one; so does
    // a handler that closed the window while the browser was being made.
    else if ((flags & CKeltraWnd::FLAG_BROWSER) && LiveObject(*this, reinterpret_cast<uintptr_t>(w)) && w->Alive()) {
        CBrowserHost* browser = CBrowserHost::Create(w);
        if (browser && LiveObject(*this, reinterpret_cast<uintptr_t>(w))) w->m_pBrowser = browser;
        else if (browser) browser->Destroy();
    }
    ListAddHead(*this, w);
    SetResultInt(rec, 1);
    return error ? nullptr : rec;
}

// Takes a window out of the run: list, output window, event entry and
// system window; the object itself goes when deleteObject is set.
static void CloseWindowObject(Keltra& k, CKeltraWnd* w, bool deleteObject) {
    ListRemove(k, w);
    ConsoleState& c = Console(k);
    if (c.outputWindow && LiveObject(k, c.outputWindow) == w) c.outputWindow = 0;
    w->DestroyWindow();
    k.constants[ENTRY_WINDOW] = 0;
    if (deleteObject) {
        ForgetObject(k, w);
        DeleteWindowObject(w);
    }
}

// Slot 18. A window named by a number is destroyed but stays the
// variable's: only closing the variable deletes the object.
StatementRecord* Keltra::CmdCloseWindow(StatementRecord* rec) {
    if (rec->argCount != 1) return Fail(ERR_ARG_COUNT);
    ValueRecord v;
    if (!EvaluateArgument(&v, rec, 0, T_WINDOW)) return nullptr;
    CWnd* w = LiveObject(*this, v.handle);
    if (!w || w->IsDialog()) return Fail(ERR_NO_OBJECT);
    bool inVariable = v.variable && v.address && v.variable->type == T_WINDOW &&
                      ReadObjectCell(v.address) == w;
    if (inVariable) WriteObjectCell(v.address, nullptr);
    CloseWindowObject(*this, static_cast<CKeltraWnd*>(w), inVariable);
    return error ? nullptr : rec;
}

void BindWindowOpen(Keltra& k) {
    k.handlers[CODE_OPENWINDOW] = &Keltra::CmdOpenWindow;
    k.handlers[CODE_CLOSEWINDOW] = &Keltra::CmdCloseWindow;
    DataState& ds = Data(k);
    ds.hooks.releaseWindow = [](Keltra& kk, void* object) {
        CWnd* w = LiveAddress(kk, object);
        if (w && !w->IsDialog()) CloseWindowObject(kk, static_cast<CKeltraWnd*>(w), true);
    };
    ds.hooks.windowHandle = [](Keltra& kk, void* object) -> uintptr_t {
        CWnd* w = LiveAddress(kk, object);
        return w && w->Alive() ? reinterpret_cast<uintptr_t>(w->m_hWnd) : 0;
    };
}
