// CColorControl and the control window base: colours, creation,
// subclassing, and the parent's messages about its controls.
//
#include "dialogs/color_control.h"
#include "ui/keltra_wnd.h"
#include "ui/control_font.h"
#include <commctrl.h>

CColorControl::CColorControl() {
    m_crText = GetSysColor(COLOR_BTNTEXT);
    m_crBack = GetSysColor(COLOR_BTNFACE);
    m_pBackBrush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
}

CColorControl::~CColorControl() {
    if (m_pBackBrush) DeleteObject(m_pBackBrush);
    if (m_font) DeleteObject(m_font);
}

void CColorControl::SetBackColor(COLORREF c) {
    m_crBack = c;
    if (m_pBackBrush) DeleteObject(m_pBackBrush);
    m_pBackBrush = CreateSolidBrush(c);
}

HBRUSH CColorControl::StandardAnswer(HDC dc) {
    ::SetTextColor(dc, m_crText);
    ::SetBkColor(dc, m_crBack);
    if (!m_pBackBrush) m_pBackBrush = CreateSolidBrush(m_crBack);
    return m_pBackBrush;
}

HBRUSH CColorControl::BrushOnlyAnswer(HDC dc) {
    ::SetTextColor(dc, m_crText);
    ::SetBkColor(dc, m_crBack);
    return m_pBackBrush;
}

HBRUSH CColorControl::OnCtlColor(HDC dc, UINT) { return StandardAnswer(dc); }

// ---- the control window ---------------------------------------------------

enum { SUBCLASS_ID = 0x4B43 };

static LRESULT CALLBACK ControlProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    CControlWnd* c = ControlObject(h);
    if (!c) return DefSubclassProc(h, msg, wp, lp);
    // The object may be deleted while its window procedure runs (its
    // parent closed by a handler): it then goes when this call returns.
    c->m_nInProc++;
    LRESULT r;
    if (!c->OnMessage(msg, wp, lp, &r)) r = DefSubclassProc(h, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(h, ControlProc, SUBCLASS_ID);
        c->Detach();
    }
    if (--c->m_nInProc == 0 && c->m_bDeletePending) delete c;
    return r;
}

CControlWnd* ControlObject(HWND child) {
    return dynamic_cast<CControlWnd*>(CWnd::FromHandle(child));
}

CControlWnd::~CControlWnd() {
    // A window that outlives its object keeps only its class procedure.
    if (Alive()) RemoveWindowSubclass(m_hWnd, ControlProc, SUBCLASS_ID);
}

bool CControlWnd::Create(const char* cls, const char* caption, DWORD style, DWORD exStyle, const RECT& r,
                         HWND parent, UINT id) {
    HWND h = CreateWindowExA(exStyle, cls, caption, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             parent, (HMENU)(UINT_PTR)id, GetModuleHandleA(nullptr), nullptr);
    if (!h) return false;
    SubclassDlgItem(h);
    return Alive();
}

void CControlWnd::SubclassDlgItem(HWND h) {
    Attach(h);
    SetWindowSubclass(h, ControlProc, SUBCLASS_ID, 0);
    OnAttached();
}

LRESULT CControlWnd::Default(UINT msg, WPARAM wp, LPARAM lp) { return DefSubclassProc(m_hWnd, msg, wp, lp); }

// ---- the classes' colours -------------------------------------------------

CColorEdit::CColorEdit() { SetBackColor(GetSysColor(COLOR_WINDOW)); }
CColorListBox::CColorListBox() { SetBackColor(GetSysColor(COLOR_WINDOW)); }
CColorComboBox::CColorComboBox() { SetBackColor(GetSysColor(COLOR_WINDOW)); }
CColorScrollBar::CColorScrollBar() { SetBackColor(GetSysColor(COLOR_SCROLLBAR)); }
CColorStatus::CColorStatus() { SetBackColor(GetSysColor(COLOR_BTNFACE)); }
CColorListView::CColorListView() { SetBackColor(GetSysColor(COLOR_BTNFACE)); }

// The system's own colours draw a bar whose background was set back to them.
HBRUSH CColorScrollBar::OnCtlColor(HDC dc, UINT msg) {
    if (m_crBack == GetSysColor(COLOR_SCROLLBAR)) {
        ::SetTextColor(dc, m_crText);
        ::SetBkColor(dc, m_crBack);
        return nullptr;
    }
    return StandardAnswer(dc);
}

// ---- the parent's messages ------------------------------------------------

// The control a colour message is about: the child itself, or the combo
// box whose edit field or list it is.
static CControlWnd* ColourOwner(HWND child, UINT msg) {
    if (CControlWnd* c = ControlObject(child)) return c;
    if (msg != WM_CTLCOLORMSGBOX && msg != WM_CTLCOLOREDIT && msg != WM_CTLCOLORLISTBOX) return nullptr;
    HWND up = GetParent(child);
    CControlWnd* c = up ? ControlObject(up) : nullptr;
    return dynamic_cast<CColorComboBox*>(c) ? c : nullptr;
}

bool AnswerControlMessage(HWND parent, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
        CControlWnd* c = lp ? ColourOwner(reinterpret_cast<HWND>(lp), msg) : nullptr;
        if (!c) return false;
        HBRUSH b = c->OnCtlColor(reinterpret_cast<HDC>(wp), msg);
        if (!b) return false;
        *result = reinterpret_cast<LRESULT>(b);
        return true;
    }
    if (msg == WM_DRAWITEM) {
        const DRAWITEMSTRUCT* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (!d || d->CtlType != ODT_BUTTON) return false;
        CColorButton* b = dynamic_cast<CColorButton*>(ControlObject(d->hwndItem));
        if (!b) return false;
        b->DrawItem(*d);
        *result = TRUE;
        return true;
    }
    if (msg == WM_NOTIFY && lp) {
        NMHDR* h = reinterpret_cast<NMHDR*>(lp);
        if (h->code == TTN_NEEDTEXTA) {
            // The tip of a toolbar button: the toolbar whose tooltip asks.
            NMTTDISPINFOA* tip = reinterpret_cast<NMTTDISPINFOA*>(lp);
            UINT id = (UINT)h->idFrom;
            if (tip->uFlags & TTF_IDISHWND) id = (UINT)GetDlgCtrlID(reinterpret_cast<HWND>(h->idFrom));
            for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                CColorToolbar* t = dynamic_cast<CColorToolbar*>(ControlObject(c));
                if (!t || (HWND)SendMessageA(c, TB_GETTOOLTIPS, 0, 0) != h->hwndFrom) continue;
                const char* text = t->TooltipFor(id);
                if (text) {
                    tip->lpszText = const_cast<char*>(text);
                    tip->hinst = nullptr;
                }
                *result = 0;
                return true;
            }
        }
        return false;
    }
    return false;
}

// A font the font statement gave one of our controls is the control's:
// it goes with the control object.
static bool KeepControlFont(HWND control, HFONT font) {
    CControlWnd* c = ControlObject(control);
    if (!c) return false;
    if (c->m_font && c->m_font != font) DeleteObject(c->m_font);
    c->m_font = font;
    return true;
}

void InstallControlMessages() {
    SetControlMessageHook(AnswerControlMessage);
    SetControlFontKeeper(KeepControlFont);
}
