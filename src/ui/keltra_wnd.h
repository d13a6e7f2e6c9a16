// CKeltraWnd: the object behind every open WINDOW value. A top-level,
// child, MDI frame or MDI child window with a screen-sized back buffer
// that drawing goes to, and the drawing state that lives between
// statements (pen, font, position, modes). Its messages become calls of
// the program's handler subroutine (events.cpp).
#pragma once
#include "ui/wnd.h"
#include <vector>

class CBrowserHost;

class CKeltraWnd : public CWnd {
public:
    CKeltraWnd();
    ~CKeltraWnd() override;
    BOOL DestroyWindow() override;

    // Window flags of the open statement that the engine consumes.
    enum { FLAG_NO_BACK_BUFFER = 0x10, FLAG_MDI_FRAME = 0x20, FLAG_NO_CAPTION = 0x40,
           FLAG_BROWSER = 0x100, FLAG_TOOL_WINDOW = 0x200 };

    // ---- fields, in the order the window keeps them ----------------------
    HCURSOR m_hCursor;
    HDC m_pPrintDC = nullptr;        // while set, BeginDraw hands it out unchanged
    HDC m_pEraseDC = nullptr;        // the same, during the erase event
    HDC m_pDrawDC = nullptr;         // the context BeginDraw handed out
    int m_nDrawDepth = 0;            // BeginDraw calls not yet matched by EndDraw
    CBrowserHost* m_pBrowser = nullptr;   // browser filling the client area (flag 0x100)
    int m_bCanGoBack = 0, m_bCanGoForward = 0;
    std::string m_strURL, m_strHeaders, m_strPostData;
    int m_bAllowNavigate = 1;
    COLORREF m_crBackground;
    int m_bDlgKeys = 0;              // the event wait offers its keys to dialog handling
    int m_bHtmlPending = 0;
    std::string m_strHtml;
    HFONT m_font = nullptr;          // drawing and text font
    HPEN m_pen = nullptr;            // current pen; its colour is the text colour
    COLORREF m_crTextBk = RGB(255, 255, 255);
    POINT m_ptCurrent = {0, 0};
    int m_nBkMode = OPAQUE;
    int m_nROP2 = R2_COPYPEN;
    int m_nPenStyle = PS_SOLID;      // style and width of the pens statements make
    int m_nPenWidth = 1;
    HBITMAP m_bitmap = nullptr;      // the back buffer, as large as the screen
    std::vector<CWnd*> m_controls;   // the window's controls, in creation order
    HWND m_pFrameLink = nullptr;     // an MDI frame's MDI client; otherwise the window itself
    int m_bBackBuffer = 1;           // 1: draw to m_bitmap and paint from it

    // ---- operations -------------------------------------------------------
    bool IsMdiFrame() const { return m_pFrameLink && m_pFrameLink != m_hWnd; }
    // A context with the window's drawing state applied; calls nest, each
    // matched by one EndDraw. Null when the system window is gone (a
    // closed or destroyed window draws nothing).
    HDC BeginDraw();
    // Takes the state back from the context; refresh non-zero shows the
    // area drawn since BeginDraw on the screen now.
    void EndDraw(HDC dc, int refresh);
    void AddControl(CWnd* control);
    int LayoutFrameBars();

    // The window procedure of the object (window_proc.cpp).
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);

private:
    HDC m_savedOwnDC = nullptr;      // the window's own context, when drawing straight to it
    int m_savedState = 0;            // SaveDC level of the handed-out context
    friend struct WindowSetup;
    LRESULT OnCreate(LPARAM lp);
    void OnPaint();
    LRESULT OnEraseBkgnd(HDC dc);
    bool OnSetCursor(HWND over, UINT hit);
    bool OnMdiCommand(WPARAM wp);
    LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);
};

// Messages a window gets about its controls (colours, owner drawing,
// tooltip texts) are answered by the control layer, which installs this
// hook (ui/ does not include dialogs/). True with *result set when answered.
typedef bool (*ControlMessageHook)(HWND parent, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
void SetControlMessageHook(ControlMessageHook hook);

// A pen of the window's line style and width in the given colour, for one
// statement (the caller deletes it).
HPEN ShapePen(const CKeltraWnd* w, COLORREF colour);
// The colour text is drawn in on a context: that of its current pen.
COLORREF PenColour(HDC dc);
