// CColorButton and CColorStatic: push buttons drawn by the engine in the
// control's colours, and bitmap buttons and statics whose text names
// their image.
//
// Not done: a bitmap button or static attached to an existing window
// (dialogs) reads its text as a file path only when the dialog layer says
// so; here every text is read by BitmapFromText's rules.
#include "dialogs/color_control.h"
#include <cstdlib>

CColorButton::CColorButton() { SetBackColor(GetSysColor(COLOR_BTNFACE)); }
CColorStatic::CColorStatic() { SetBackColor(GetSysColor(COLOR_BTNFACE)); }

HBITMAP BitmapFromText(const char* text, bool alwaysFile) {
    if (!text || !*text) return nullptr;
    if (alwaysFile || strchr(text, ':'))
        return (HBITMAP)LoadImageA(nullptr, text, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    HINSTANCE self = GetModuleHandleA(nullptr);
    if (*text >= '0' && *text <= '9') {
        unsigned long n = strtoul(text, nullptr, 10);
        return (HBITMAP)LoadImageA(self, MAKEINTRESOURCEA((WORD)n), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    }
    return (HBITMAP)LoadImageA(self, text, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
}

// Replaces the image of a bitmap control by the one its new text names.
static void ShowTextBitmap(HWND h, const char* text, UINT getImage, UINT setImage) {
    HGDIOBJ old = (HGDIOBJ)SendMessageA(h, getImage, IMAGE_BITMAP, 0);
    HBITMAP b = BitmapFromText(text, false);
    if (b) SendMessageA(h, setImage, IMAGE_BITMAP, (LPARAM)b);
    if (b && old) DeleteObject(old);
}

static bool IsBitmapButton(HWND h) { return (GetWindowLongA(h, GWL_STYLE) & BS_BITMAP) != 0; }
static bool IsBitmapStatic(HWND h) { return (GetWindowLongA(h, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP; }

// Push buttons are drawn by DrawItem in the control's colours; check
// boxes, radio buttons (of every kind: a three-state box drawn by its
// owner would lose its mark), group boxes and bitmap buttons keep the
// system's drawing.
void CColorButton::OnAttached() {
    LONG style = GetWindowLongA(m_hWnd, GWL_STYLE);
    LONG kind = style & BS_TYPEMASK;
    if (style & BS_BITMAP) {
        char text[MAX_PATH] = "";
        GetWindowTextA(m_hWnd, text, sizeof text);
        ShowTextBitmap(m_hWnd, text, BM_GETIMAGE, BM_SETIMAGE);
    } else if ((kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON)) {
        SendMessageA(m_hWnd, BM_SETSTYLE, (WPARAM)((style & 0xFFFF) | BS_OWNERDRAW), TRUE);
    }
}

bool CColorButton::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    if (msg == WM_SETTEXT && IsBitmapButton(m_hWnd)) ShowTextBitmap(m_hWnd, (const char*)lp, BM_GETIMAGE, BM_SETIMAGE);
    if (msg == WM_NCDESTROY && IsBitmapButton(m_hWnd)) {
        HGDIOBJ b = (HGDIOBJ)SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0);
        if (b) DeleteObject(b);
    }
    return false;
}

void CColorStatic::OnAttached() {
    if (!IsBitmapStatic(m_hWnd)) return;
    char text[MAX_PATH] = "";
    GetWindowTextA(m_hWnd, text, sizeof text);
    ShowTextBitmap(m_hWnd, text, STM_GETIMAGE, STM_SETIMAGE);
}

bool CColorStatic::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    if (msg == WM_SETTEXT && IsBitmapStatic(m_hWnd)) ShowTextBitmap(m_hWnd, (const char*)lp, STM_GETIMAGE, STM_SETIMAGE);
    if (msg == WM_NCDESTROY && IsBitmapStatic(m_hWnd)) {
        HGDIOBJ b = (HGDIOBJ)SendMessageA(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0);
        if (b) DeleteObject(b);
    }
    return false;
}

// ---- owner drawing --------------------------------------------------------

static void HollowRect(HDC dc, const RECT& r) {
    HGDIOBJ old = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, old);
}

void CColorButton::DrawItem(const DRAWITEMSTRUCT& d) {
    HDC dc = d.hDC;
    LONG style = GetWindowLongA(d.hwndItem, GWL_STYLE);
    bool multi = (style & BS_MULTILINE) != 0;
    bool pressed = (d.itemState & ODS_SELECTED) != 0;
    bool focus = (d.itemState & (ODS_FOCUS | ODS_DEFAULT)) != 0;
    RECT frame = d.rcItem, text = d.rcItem;
    if (multi) InflateRect(&text, -2 * GetSystemMetrics(SM_CXEDGE), -2 * GetSystemMetrics(SM_CYEDGE));
    if (pressed) OffsetRect(&text, 1, 1);
    if (focus) InflateRect(&frame, -1, -1);
    if (style & BS_FLAT) {
        HollowRect(dc, frame);
        InflateRect(&frame, -1, -1);
    } else {
        DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pressed ? DFCS_PUSHED : 0));
    }
    HBRUSH back = CreateSolidBrush(m_crBack);
    FillRect(dc, &frame, back);
    DeleteObject(back);
    if (focus) HollowRect(dc, d.rcItem);

    int len = GetWindowTextLengthA(d.hwndItem);
    if (len <= 0) return;
    std::string caption((size_t)len + 1, '\0');
    caption.resize((size_t)GetWindowTextA(d.hwndItem, &caption[0], len + 1));
    int mode = SetBkMode(dc, TRANSPARENT);
    bool disabled = (d.itemState & ODS_DISABLED) != 0;
    ::SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : m_crText);
    if (multi) {
        RECT measured = text;
        DrawTextA(dc, caption.c_str(), -1, &measured, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_CALCRECT);
        int h = measured.bottom - measured.top;
        text.top += (text.bottom - text.top - h) / 2;
        text.bottom = text.top + h;
        DrawTextA(dc, caption.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    } else if (disabled) {
        SIZE extent;
        GetTextExtentPoint32A(dc, caption.c_str(), (int)caption.size(), &extent);
        int x = text.left + (text.right - text.left - extent.cx) / 2;
        int y = text.top + (text.bottom - text.top - extent.cy) / 2 - 1;
        DrawStateA(dc, nullptr, nullptr, (LPARAM)caption.c_str(), 0, x, y, extent.cx, extent.cy,
                   DST_PREFIXTEXT | DSS_DISABLED);
    } else {
        DrawTextA(dc, caption.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    SetBkMode(dc, mode);
}
