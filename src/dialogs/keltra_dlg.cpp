// CKeltraDlg: measuring, showing, running and closing a program dialog,
// and its window procedure.
#include "dialogs/keltra_dlg.h"
#include "ui/events.h"
#include "dialogs/color_control.h"
#include <cmath>

static const char kDialogProp[] = "KeltraDialog";   // the test watcher leaves these alone
static DialogControlFactory g_factory = nullptr;

void SetDialogControlFactory(DialogControlFactory f) { g_factory = f; }

CKeltraDlg::CKeltraDlg(HWND parent) : m_pTemplate(new CDlgTempl), m_pParentWnd(parent) {
    // The cell of the measuring font, once per dialog.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HFONT font = CreateFontA(8, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ old = SelectObject(mem, font);
    TEXTMETRICA tm;
    if (GetTextMetricsA(mem, &tm)) {
        m_cxChar = tm.tmAveCharWidth + 1;
        m_cyChar = tm.tmHeight;
    }
    SelectObject(mem, old);
    DeleteObject(font);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    if (m_cxChar <= 0) m_cxChar = 5;    // a cell is never empty
    if (m_cyChar <= 0) m_cyChar = 8;
}

CKeltraDlg::~CKeltraDlg() {
    if (Alive()) ::DestroyWindow(m_hWnd);
    for (CWnd* c : m_controls) DeleteWindowObject(c);
    delete m_pTemplate;
}

// Each unit value is cut to the template's 16 bits.
short CKeltraDlg::UnitsX(int x) const { return (short)(int)std::trunc(x * 4.0 / m_cxChar); }
short CKeltraDlg::UnitsY(int y) const { return (short)(int)std::trunc(y * 8.0 / m_cyChar); }
short CKeltraDlg::UnitsW(int x, int w) const {
    return (short)((int)std::trunc(((double)x + w) * 4.0 / m_cxChar) - (int)std::trunc(x * 4.0 / m_cxChar));
}
short CKeltraDlg::UnitsH(int y, int h) const {
    return (short)((int)std::trunc(((double)y + h) * 8.0 / m_cyChar) - (int)std::trunc(y * 8.0 / m_cyChar));
}

bool CKeltraDlg::ShowModeless() {
    const DLGTEMPLATE* t = m_pTemplate->Build();
    if (!t) return false;     // already shown: its template is still in use
    m_bModeless = 1;
    HWND h = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t, m_pParentWnd, DialogProc, (LPARAM)this);
    if (!h) {
        m_pTemplate->Discard();
        return false;
    }
    ShowWindow(h, SW_SHOWNORMAL);
    return true;
}

INT_PTR CKeltraDlg::RunModal() {
    const DLGTEMPLATE* t = m_pTemplate->Build();
    if (!t) return -1;
    m_nInProc++;              // the object outlives a close statement run inside
    INT_PTR r = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t, m_pParentWnd, DialogProc, (LPARAM)this);
    m_nInProc--;
    m_pTemplate->Discard();
    if (m_nInProc == 0 && m_bDeletePending) {
        delete this;
        return r;
    }
    return r;
}

void CKeltraDlg::CloseModeless() {
    if (Alive()) ::DestroyWindow(m_hWnd);
    m_pTemplate->Discard();
}

// The controls get their objects (colours) before the handler sees the
// initialisation message.
void CKeltraDlg::OnInitDialog(HWND h) {
    Attach(h);
    SetPropA(h, kDialogProp, (HANDLE)1);
    m_systemProc = (WNDPROC)SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)SubclassProc);
    for (size_t i = 0; i < m_controls.size(); i++) {
        HWND item = GetDlgItem(h, m_controlIds[i]);
        if (item) m_controls[i]->SubclassDlgItem(item);
    }
    if (m_pInterp) DispatchEvent(*m_pInterp, this, WM_INITDIALOG, 0, 0, 0, 0);
}

// OK and cancel: a modal dialog ends with 1 or 2; a modeless one ignores
// OK and turns cancel (Escape, the close box) into the close event.
void CKeltraDlg::OnCommand(WPARAM wp) {
    WORD id = LOWORD(wp);
    if (id != IDOK && id != IDCANCEL) return;
    if (!m_bModeless) {
        EndDialog(m_hWnd, id);
        return;
    }
    if (id == IDCANCEL && m_pInterp) DispatchEvent(*m_pInterp, this, EVENT_CLOSE, 0, 0, 0, 0);
}

INT_PTR CALLBACK CKeltraDlg::DialogProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        reinterpret_cast<CKeltraDlg*>(lp)->OnInitDialog(h);
        return TRUE;
    }
    CKeltraDlg* d = static_cast<CKeltraDlg*>(CWnd::FromHandle(h));
    // The controls' colours and the drawing of owner-drawn push buttons,
    // as on a window.
    if (d && ((msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_DRAWITEM)) {
        LRESULT r = 0;
        if (AnswerControlMessage(h, msg, wp, lp, &r)) {
            if (msg != WM_DRAWITEM) return (INT_PTR)r;   // a brush goes back as the result
            SetWindowLongPtrA(h, DWLP_MSGRESULT, r);
            return TRUE;
        }
    }
    if (d && msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        d->OnCommand(wp);
        return TRUE;
    }
    return FALSE;
}

// The system's dialog processing first, then the handler (its result is
// not used).
LRESULT CALLBACK CKeltraDlg::SubclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    CKeltraDlg* d = static_cast<CKeltraDlg*>(CWnd::FromHandle(h));
    if (!d) return DefDlgProcA(h, msg, wp, lp);
    d->m_nInProc++;
    UINT ev = msg;
    WPARAM ewp = wp;
    LPARAM elp = lp;
    if (msg == WM_SIZE || msg == WM_SIZING) {
        ev = EVENT_SIZE;
        ewp = 0;
        elp = (LPARAM)d->m_id;
    } else if (msg == WM_COMMAND && lp) {
        ev = EVENT_CONTROL;
    }
    LRESULT r = CallWindowProcA(d->m_systemProc, h, msg, wp, lp);
    if (d->m_pInterp && msg != WM_NCDESTROY) DispatchEvent(*d->m_pInterp, d, ev, ewp, elp, 0, 0);
    if (msg == WM_NCDESTROY) {
        RemovePropA(h, kDialogProp);
        SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)d->m_systemProc);
        d->Detach();
    }
    if (--d->m_nInProc == 0 && d->m_bDeletePending) delete d;
    return r;
}

// Control kinds of the descriptions and the classes their items get.
struct ItemKind {
    int kind;
    const char* cls;
    uint32_t style;
};
static const ItemKind kItemKinds[] = {
    {1, "BUTTON", 0},
    {2, "BUTTON", 0},
    {4, "BUTTON", 0},
    {8, "EDIT", 0x00800000},
    {16, "LISTBOX", 0x00800140},
    {32, "SCROLLBAR", 0},
    {64, "COMBOBOX", 0x00800600},
    {128, "STATIC", 0},
    {256, "SysListView32", 0x00800000},
    {512, "msctls_statusbar32", 0},
    {1024, "RichEdit", 0},
};

bool AddDialogItem(Keltra& k, CKeltraDlg* dlg, int kind, const char* caption, uint32_t style,
                   int x, int y, int width, int height, int id) {
    if (dlg->m_pTemplate->FindItem((WORD)id)) {
        k.error = ERR_DUPLICATE_ID;
        return false;
    }
    style |= 0x50000000;
    if (style & 0x00080000) style &= ~(uint32_t)(0x00080000 | WS_VISIBLE);
    const char* cls = "";
    for (const ItemKind& ik : kItemKinds) {
        if (ik.kind != kind) continue;
        cls = ik.cls;
        style |= ik.style;
    }
    if (kind == 1024) LoadLibraryA("riched32.dll");
    if (g_factory) {
        CWnd* object = g_factory(kind, id);
        if (object) {
            dlg->m_controls.push_back(object);
            dlg->m_controlIds.push_back(id);
        }
    }
    dlg->m_pTemplate->AddItem(dlg->UnitsX(x), dlg->UnitsY(y), dlg->UnitsW(x, width), dlg->UnitsH(y, height),
                              (WORD)id, style, cls, caption, 0);
    return true;
}
