// The window procedure of program windows: every message is first offered
// to the handler subroutine, then to the engine's own handling, then to
// the system's default procedure unless the handler returned non-zero.
#include "ui/keltra_wnd.h"
#include "ui/events.h"
#include "ui/window_class.h"
#include "ui/browser_host.h"

// The object whose system window is being created: its first messages
// arrive before CreateWindowEx returns the handle.
static CWnd* g_creating = nullptr;

void SetCreatingObject(CWnd* w) { g_creating = w; }

static ControlMessageHook g_controlMessages = nullptr;

void SetControlMessageHook(ControlMessageHook hook) { g_controlMessages = hook; }

static LRESULT CALLBACK KeltraWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    CWnd* base = CWnd::FromHandle(h);
    if (!base && g_creating) {
        base = g_creating;
        g_creating = nullptr;
        base->Attach(h);
    }
    if (!base) {
        // Before attaching or after the last message of an MDI child.
        if (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_MDICHILD) return DefMDIChildProcA(h, msg, wp, lp);
        return DefWindowProcA(h, msg, wp, lp);
    }
    CKeltraWnd* w = static_cast<CKeltraWnd*>(base);
    w->m_nInProc++;
    LRESULT r = w->WindowProc(msg, wp, lp);
    if (msg == WM_NCDESTROY) w->Detach();
    if (--w->m_nInProc == 0 && w->m_bDeletePending) delete w;
    return r;
}

LRESULT CKeltraWnd::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (IsMdiFrame()) {
        if (msg == WM_SIZE && wp != SIZE_MINIMIZED && LayoutFrameBars()) return 0;
        return DefFrameProcA(m_hWnd, m_pFrameLink, msg, wp, lp);
    }
    if (GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD) return DefMDIChildProcA(m_hWnd, msg, wp, lp);
    return DefWindowProcA(m_hWnd, msg, wp, lp);
}

// The frame's "Window" menu arranges the MDI children.
bool CKeltraWnd::OnMdiCommand(WPARAM wp) {
    if (!IsMdiFrame()) return false;
    switch (LOWORD(wp)) {
    case 0x8005: SendMessageA(m_pFrameLink, WM_MDICASCADE, 0, 0); return true;
    case 0x8006: SendMessageA(m_pFrameLink, WM_MDITILE, MDITILE_HORIZONTAL, 0); return true;
    case 0x8007: SendMessageA(m_pFrameLink, WM_MDIICONARRANGE, 0, 0); return true;
    }
    return false;
}

LRESULT CKeltraWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The event as the handler sees it: size and sizing become the size
    // event for this window; a control's command the control event.
    UINT ev = msg;
    LPARAM evl = lp;
    if (msg == WM_SIZE || msg == WM_SIZING) {
        ev = EVENT_SIZE;
        evl = (LPARAM)m_id;
    } else if (msg == WM_COMMAND && lp) {
        ev = EVENT_CONTROL;
    }
    if (msg == WM_DESTROY) {
        Keltra* k = m_pInterp;
        m_pInterp = nullptr;
        return k ? DispatchEvent(*k, this, ev, wp, evl, 0, 0) : 0;
    }
    int handled = 0;
    if (msg != WM_PAINT && msg != EVENT_CLOSE && m_pInterp)
        handled = DispatchEvent(*m_pInterp, this, ev, wp, evl, 0, 0);
    if (!Alive()) return handled;   // the handler closed the window

    // The engine's own handling.
    switch (msg) {
    case WM_CREATE: {
        LRESULT r = DefaultProc(msg, wp, lp);
        return r == -1 ? -1 : OnCreate(lp);
    }
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<HDC>(wp));
    case WM_CLOSE:
        // Closing is the program's decision: it gets the close event.
        PostMessageA(m_hWnd, EVENT_CLOSE, 0, (LPARAM)m_id);
        return 0;
    case WM_SETCURSOR:
        if (OnSetCursor(reinterpret_cast<HWND>(wp), LOWORD(lp))) return TRUE;
        break;
    case WM_LBUTTONDOWN:
        SetFocus(m_hWnd);
        SetActiveWindow(m_hWnd);
        break;
    case WM_COMMAND:
        if (OnMdiCommand(wp)) return 0;
        break;
    case WM_SIZE: {
        // The browser keeps filling the client area.
        LRESULT r = handled ? handled : DefaultProc(msg, wp, lp);
        if (m_pBrowser && Alive()) m_pBrowser->Resize(LOWORD(lp), HIWORD(lp));
        return r;
    }
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
    case WM_DRAWITEM: case WM_NOTIFY: {
        LRESULT r;
        if (!handled && g_controlMessages && g_controlMessages(m_hWnd, msg, wp, lp, &r)) return r;
        break;
    }
    }
    return handled ? handled : DefaultProc(msg, wp, lp);
}

// ---- the two window classes ---------------------------------------------

static char g_class1[64], g_class2[64];

bool RegisterWindowClasses(Keltra& k) {
    if (g_class1[0]) return true;
    const char* n1 = k.windowClass1.Text()[0] ? k.windowClass1.Text() : "KeltraWindow1";
    const char* n2 = k.windowClass2.Text()[0] ? k.windowClass2.Text() : "KeltraWindow2";
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = KeltraWndProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    wc.hIcon = LoadIconA(inst, MAKEINTRESOURCEA(101));
    wc.style = CS_BYTEALIGNCLIENT | CS_DBLCLKS;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = n1;
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    wc.style = CS_BYTEALIGNWINDOW | CS_DBLCLKS;
    wc.hbrBackground = (HBRUSH)(INT_PTR)(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = n2;
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    lstrcpynA(g_class1, n1, sizeof g_class1);
    lstrcpynA(g_class2, n2, sizeof g_class2);
    return true;
}

const char* WindowClassName(bool mdiFrame) { return mdiFrame ? g_class2 : g_class1; }
