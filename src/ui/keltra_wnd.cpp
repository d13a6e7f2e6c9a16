// CKeltraWnd: creation of its drawing state, the back buffer, the drawing
// bracket BeginDraw/EndDraw, painting, erasing and the cursor.
#include "ui/keltra_wnd.h"
#include "ui/events.h"
#include "ui/browser_host.h"

CKeltraWnd::CKeltraWnd() {
    m_hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));   // the arrow
    m_crBackground = GetSysColor(COLOR_WINDOW);
}

// The browser and the control objects are released before the system window is destroyed; the GDI
// objects the window owns are deleted last.
CKeltraWnd::~CKeltraWnd() {
    if (m_pBrowser) m_pBrowser->Destroy();
    m_pBrowser = nullptr;
    for (CWnd* c : m_controls) DeleteWindowObject(c);
    m_controls.clear();
    if (Alive()) ::DestroyWindow(m_hWnd);   // the MDI client goes with it
    if (m_bitmap) DeleteObject(m_bitmap);
    if (m_pen) DeleteObject(m_pen);
    if (m_font) DeleteObject(m_font);
}

// An MDI child is destroyed by its MDI client, which keeps the "Window"
// menu's list of children.
BOOL CKeltraWnd::DestroyWindow() {
    if (!Alive()) return TRUE;
    HWND parent = GetParent(m_hWnd);
    char cls[16] = "";
    if (parent) GetClassNameA(parent, cls, sizeof cls);
    // The 16-byte buffer holds "MDICLIENT"; any longer class name is truncated and cannot match.
    // The comparison ignores case.
    if (parent && !lstrcmpiA(cls, "MDICLIENT") && (GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD)) {
        // The client destroys the child itself; TRUE is returned without waiting on any result.
        SendMessageA(parent, WM_MDIDESTROY, (WPARAM)m_hWnd, 0);
        return TRUE;
    }
    return ::DestroyWindow(m_hWnd);
}

// ---- pens and fonts by description ---------------------------------------

static bool PenDescription(HGDIOBJ pen, LOGPEN* out) {
    if (!pen) return false;
    // An extended pen reports through EXTLOGPEN. Its style is masked to the line style and its
    // width is copied, so both kinds of pen compare in one LOGPEN form.
    if (GetObjectType(pen) == OBJ_EXTPEN) {
        EXTLOGPEN ext;
        if (!GetObjectA(pen, sizeof ext, &ext)) return false;
        out->lopnStyle = ext.elpPenStyle & PS_STYLE_MASK;
        out->lopnWidth.x = (LONG)ext.elpWidth;
        out->lopnWidth.y = 0;
        out->lopnColor = ext.elpColor;
        return true;
    }
    // A plain pen counts only when a complete LOGPEN was copied.
    return GetObjectA(pen, sizeof *out, out) == sizeof *out;
}

COLORREF PenColour(HDC dc) {
    LOGPEN lp;
    // The colour is black when the context has no readable pen.
    return PenDescription(GetCurrentObject(dc, OBJ_PEN), &lp) ? lp.lopnColor : RGB(0, 0, 0);
}

HPEN ShapePen(const CKeltraWnd* w, COLORREF colour) {
    return CreatePen(w->m_nPenStyle, w->m_nPenWidth, colour);
}

// The window's pen and font follow what the context had selected when a
// statement ended. An equal description keeps the object it has: the
// result is the same, and 100,000 statements do not make 200,000 objects.
static void AdoptPen(HPEN* pen, const LOGPEN& want) {
    LOGPEN have;
    // The descriptions are compared byte by byte over the whole structure.
    if (*pen && PenDescription(*pen, &have) && !memcmp(&want, &have, sizeof want)) return;
    // If creation fails, the old pen stays, so the window never ends up without one.
    HPEN made = CreatePenIndirect(&want);
    if (!made) return;
    if (*pen) DeleteObject(*pen);
    *pen = made;
}

static void AdoptFont(HFONT* font, const LOGFONTA& want) {
    LOGFONTA have;
    // The font is handled like the pen: an unchanged description keeps the object, and a failed
    // creation keeps the old font.
    if (*font && GetObjectA(*font, sizeof have, &have) && !memcmp(&want, &have, sizeof want)) return;
    HFONT made = CreateFontIndirectA(&want);
    if (!made) return;
    if (*font) DeleteObject(*font);
    *font = made;
}

// ---- creation ------------------------------------------------------------

// The create message: the back buffer, filled with the background colour,
// and the drawing state of a fresh memory context.
LRESULT CKeltraWnd::OnCreate(LPARAM) {
    HDC own = GetDC(m_hWnd);
    HDC mem = own ? CreateCompatibleDC(own) : nullptr;
    if (!mem) {
        if (own) ReleaseDC(m_hWnd, own);
        // Returning -1 from the create message makes window creation fail.
        return -1;
    }
    m_crBackground = GetSysColor(COLOR_WINDOW);
    if (m_bBackBuffer) {
        // The buffer takes the size of the primary screen, whatever size the window has.
        int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
        m_bitmap = CreateCompatibleBitmap(own, cx, cy);
        // Without a buffer the window draws straight to the screen.
        if (!m_bitmap) m_bBackBuffer = 0;
    }
    // The context is restored before deletion, so m_bitmap is deselected and survives DeleteDC.
    int saved = SaveDC(mem);
    if (m_bBackBuffer) {
        SelectObject(mem, m_bitmap);
        RECT all = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        HBRUSH b = CreateSolidBrush(m_crBackground);
        FillRect(mem, &all, b);
        DeleteObject(b);
    }
    m_ptCurrent.x = m_ptCurrent.y = 0;
    LOGPEN pen;
    LOGFONTA font;
    // The default pen and font of a fresh memory context become the window's starting pen and
    // font.
    if (PenDescription(GetCurrentObject(mem, OBJ_PEN), &pen)) AdoptPen(&m_pen, pen);
    if (GetObjectA(GetCurrentObject(mem, OBJ_FONT), sizeof font, &font)) AdoptFont(&m_font, font);
    m_nBkMode = GetBkMode(mem);
    m_crTextBk = GetBkColor(mem);
    m_nROP2 = GetROP2(mem);
    RestoreDC(mem, saved);
    DeleteDC(mem);
    ReleaseDC(m_hWnd, own);
    return 0;
}

// ---- the drawing bracket -------------------------------------------------

HDC CKeltraWnd::BeginDraw() {
    // While a window is printing or erasing, every drawing statement gets that context unchanged,
    // and EndDraw does nothing for it.
    if (m_pPrintDC) return m_pPrintDC;
    if (m_pEraseDC) return m_pEraseDC;
    // A nested call reuses the context that was handed out and only counts the depth.
    if (m_pDrawDC && m_nDrawDepth) {
        m_nDrawDepth++;
        return m_pDrawDC;
    }
    if (!Alive()) return nullptr;
    HDC own = GetDC(m_hWnd);
    if (!own) return nullptr;
    HDC dc = own;
    // With a back buffer, the window's own context is released at once and m_savedOwnDC stays
    // null, which tells EndDraw to delete the memory context rather than release it.
    if (m_bBackBuffer) {
        dc = CreateCompatibleDC(own);
        ReleaseDC(m_hWnd, own);
        if (!dc) return nullptr;
        own = nullptr;
    }
    m_savedOwnDC = own;
    // The saved level lets EndDraw deselect the window's pen and font before they are replaced.
    m_savedState = SaveDC(dc);
    if (m_bBackBuffer) SelectObject(dc, m_bitmap);
    MoveToEx(dc, m_ptCurrent.x, m_ptCurrent.y, nullptr);
    if (m_pen) SelectObject(dc, m_pen);
    if (m_font) SelectObject(dc, m_font);
    SetTextColor(dc, PenColour(dc));
    // TA_UPDATECP makes text start at the current position and advance it, as lines do.
    SetTextAlign(dc, TA_UPDATECP);
    SetBkMode(dc, m_nBkMode);
    SetBkColor(dc, m_crTextBk);
    SetROP2(dc, m_nROP2);
    m_nDrawDepth++;
    m_pDrawDC = dc;
    // Bounds are reset and turned on here, so that EndDraw can show only what this bracket drew.
    SetBoundsRect(dc, nullptr, DCB_RESET | DCB_ENABLE);
    return dc;
}

// The drawn area to show: the bounds the context collected. A context
// that keeps no bounds (0) shows the whole client area.
static bool DrawnArea(HWND h, HDC dc, RECT* r) {
    // GetBoundsRect gives 0 on failure, DCB_SET once something was drawn, and DCB_RESET when
    // nothing was; an empty or reset area shows nothing.
    UINT got = GetBoundsRect(dc, r, DCB_RESET);
    if (got == 0) return GetClientRect(h, r) != 0;
    return got == DCB_SET && r->right > r->left && r->bottom > r->top;
}

void CKeltraWnd::EndDraw(HDC dc, int refresh) {
    if (m_pPrintDC || m_pEraseDC) return;
    if (m_nDrawDepth > 0) m_nDrawDepth--;
    // An inner EndDraw keeps the context. With refresh it repaints at once, and OnPaint sees
    // m_pDrawDC still set and copies from the live context.
    if (m_nDrawDepth > 0) {
        if (refresh && m_bBackBuffer && Alive()) {
            InvalidateRect(m_hWnd, nullptr, FALSE);
            UpdateWindow(m_hWnd);
        }
        return;
    }
    m_pDrawDC = nullptr;
    if (!dc) return;
    // The state is read before RestoreDC, which would return the context to its BeginDraw-time
    // settings.
    GetCurrentPositionEx(dc, &m_ptCurrent);
    m_nBkMode = GetBkMode(dc);
    m_crTextBk = GetBkColor(dc);
    m_nROP2 = GetROP2(dc);
    LOGPEN pen;
    LOGFONTA font;
    bool havePen = PenDescription(GetCurrentObject(dc, OBJ_PEN), &pen);
    bool haveFont = GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font) != 0;
    bool show = refresh && m_bBackBuffer && Alive();
    if (show) {
        RECT r;
        // The drawn area is invalidated while the context still holds its collected bounds.
        if (DrawnArea(m_hWnd, dc, &r)) InvalidateRect(m_hWnd, &r, FALSE);
    }
    // RestoreDC deselects the window's pen and font first, so AdoptPen and AdoptFont may delete
    // them.
    RestoreDC(dc, m_savedState);
    if (havePen) AdoptPen(&m_pen, pen);
    if (haveFont) AdoptFont(&m_font, font);
    if (m_bBackBuffer) DeleteDC(dc);
    else if (m_savedOwnDC) ReleaseDC(m_hWnd, m_savedOwnDC);
    m_savedOwnDC = nullptr;
    // This runs once the context is gone and m_pDrawDC is null, so OnPaint copies the invalidated
    // area from the bitmap.
    if (show) UpdateWindow(m_hWnd);
}

// ---- painting ------------------------------------------------------------

void CKeltraWnd::OnPaint() {
    RECT update;
    // The update area is read before BeginPaint, which validates it and leaves it empty.
    GetUpdateRect(m_hWnd, &update, FALSE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    if (!dc) return;
    if (!m_bBackBuffer) {
        // Without a buffer, the program repaints through a WM_PAINT event and its drawing goes
        // straight to the screen.
        if (m_pInterp) DispatchEvent(*m_pInterp, this, WM_PAINT, 0, 0, 0, 0);
        EndPaint(m_hWnd, &ps);
        return;
    }
    for (CWnd* c : m_controls) {
        // The areas of visible controls are clipped out, so the copy from the buffer does not
        // paint over them.
        if (!c->Alive() || !IsWindowVisible(c->m_hWnd)) continue;
        RECT r;
        GetWindowRect(c->m_hWnd, &r);
        // A null source window converts the screen rectangle into client coordinates.
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
    // During an open bracket the bitmap is selected in m_pDrawDC and cannot be selected into a
    // second context, so the copy comes from that context, limited to its collected bounds.
    if (m_pDrawDC) {
        RECT r;
        if (GetBoundsRect(m_pDrawDC, &r, DCB_RESET) == DCB_SET)
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, m_pDrawDC, r.left, r.top, SRCCOPY);
    } else {
        HDC mem = CreateCompatibleDC(dc);
        if (mem) {
            HGDIOBJ old = SelectObject(mem, m_bitmap);
            BitBlt(dc, update.left, update.top, update.right - update.left, update.bottom - update.top,
                   mem, update.left, update.top, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
        }
    }
    EndPaint(m_hWnd, &ps);
}

// The erase event's drawing goes straight onto the surface being erased.
LRESULT CKeltraWnd::OnEraseBkgnd(HDC dc) {
    RECT r;
    // With no usable clip box nothing is drawn; returning 1 tells the system the background is
    // erased.
    if (GetClipBox(dc, &r) == ERROR) return 1;
    HBRUSH b = CreateSolidBrush(m_crBackground);
    FillRect(dc, &r, b);
    DeleteObject(b);
    // m_pEraseDC makes BeginDraw hand this context to the erase handler, and it prevents a nested
    // erase from dispatching again.
    if (m_pInterp && !m_pEraseDC) {
        // Changes the handler makes to the context are undone before it goes back to the system.
        int saved = SaveDC(dc);
        m_pEraseDC = dc;
        DispatchEvent(*m_pInterp, this, EVENT_ERASE, 0, 0, 0, 0);
        m_pEraseDC = nullptr;
        RestoreDC(dc, saved);
    }
    return 1;
}

bool CKeltraWnd::OnSetCursor(HWND over, UINT hit) {
    // Only the window's own client area is handled here; false leaves every other case to default
    // handling.
    if (hit != HTCLIENT || over != m_hWnd) return false;
    SetCursor(m_hCursor);
    return true;
}

// ---- controls and the MDI frame's bars -----------------------------------

void CKeltraWnd::AddControl(CWnd* control) {
    m_controls.push_back(control);
    // A frame lays out its bars again, so that a new toolbar or status bar shrinks the MDI client.
    if (IsMdiFrame()) LayoutFrameBars();
}

int CKeltraWnd::LayoutFrameBars() {
    if (!IsMdiFrame() || !Alive()) return 0;
    RECT r;
    GetClientRect(m_hWnd, &r);
    bool found = false;
    for (CWnd* c : m_controls) {
        if (!c->Alive() || !IsWindowVisible(c->m_hWnd)) continue;
        char cls[32] = "";
        GetClassNameA(c->m_hWnd, cls, sizeof cls);
        RECT b;
        GetWindowRect(c->m_hWnd, &b);
        LONG style = GetWindowLongA(c->m_hWnd, GWL_STYLE);
        // The low two style bits follow CCS_TOP (1) and CCS_BOTTOM (3), and 0x80 is CCS_VERT. For
        // example, a top toolbar 28 pixels high moves the client's top from 0 to 28, and a
        // vertical one takes its width from the left instead.
        if (!lstrcmpiA(cls, "ToolbarWindow32")) {
            bool vertical = (style & 0x80) != 0;
            if ((style & 3) == 1) { if (vertical) r.left += b.right - b.left; else r.top += b.bottom - b.top; }
            else if ((style & 3) == 3) { if (vertical) r.right -= b.right - b.left; else r.bottom -= b.bottom - b.top; }
            found = true;
        } else if (!lstrcmpiA(cls, "msctls_statusbar32")) {
            // A status bar always takes its height from the bottom.
            r.bottom -= b.bottom - b.top;
            found = true;
        }
    }
    // With no visible bar, the MDI client keeps its place and 0 is returned.
    if (!found) return 0;
    MoveWindow(m_pFrameLink, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    return 1;
}
