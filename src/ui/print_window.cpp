// Printing a window (slot 190) on a printer the user picks: its back
// buffer scaled to the page, or, for a window without one, its own paint
// handler drawing the page.
#include <algorithm>
#include "ui/bitmap_printer.h"
#include "ui/events.h"
#include "ui/print_settings.h"
#include "ui/ui_args.h"

static bool Landscape(HGLOBAL devMode) {
    const DEVMODEA* dm = devMode ? static_cast<const DEVMODEA*>(GlobalLock(devMode)) : nullptr;
    if (!dm) return false;
    bool landscape = (dm->dmFields & DM_ORIENTATION) && dm->dmOrientation == DMORIENT_LANDSCAPE;
    GlobalUnlock(devMode);
    return landscape;
}

// One page of w on dc, whose printable area is page and the screen screen.
static void PrintPage(Keltra& k, CKeltraWnd* w, HDC dc, SIZE screen, SIZE page, bool landscape) {
    double scale = std::min((double)page.cx / screen.cx, (double)page.cy / screen.cy);
    double aspect = ((double)screen.cx / screen.cy) / ((double)page.cx / page.cy);
    if (w->m_bBackBuffer && w->m_bitmap) {
        SetMapMode(dc, MM_TEXT);
        GBitmapPrinter printer;
        if (printer.SetBitmap(w->m_bitmap, nullptr)) {
            RECT dest = {0, 0, (LONG)(scale * screen.cx), (LONG)(scale * screen.cy)};
            printer.SetDestRect(dest);
            printer.Print(dc);
        }
        return;
    }
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    if (landscape) SetWindowExtEx(dc, (int)(aspect * screen.cx), screen.cy, nullptr);
    else SetWindowExtEx(dc, screen.cx, (int)(aspect * screen.cy), nullptr);
    SetViewportExtEx(dc, page.cx, page.cy, nullptr);
    DispatchEvent(k, w, WM_PAINT, 0, 0, 0, 0);
}

// A printer that reports no printable area, or a screen without size,
// prints nothing: a failed print shows only as nothing printed.
static void PrintJob(Keltra& k, CKeltraWnd* w, HDC dc, bool landscape) {
    SIZE screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SIZE page = {GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
    if (screen.cx <= 0 || screen.cy <= 0 || page.cx <= 0 || page.cy <= 0) return;
    char title[256] = "";
    if (w->Alive()) GetWindowTextA(w->m_hWnd, title, sizeof title);
    DOCINFOA di = {};
    di.cbSize = sizeof di;
    di.lpszDocName = title;
    if (StartDocA(dc, &di) <= 0) return;
    if (StartPage(dc) <= 0) {
        AbortDoc(dc);
        return;
    }
    PrintPage(k, w, dc, screen, page, landscape);
    if (EndPage(dc) <= 0) AbortDoc(dc);
    else EndDoc(dc);
}

// Slot 190: window. Nothing happens unless the user confirms the dialog.
StatementRecord* Keltra::CmdPrintWindow(StatementRecord* rec) {
    if (rec->argCount != 1) return Fail(ERR_ARG_COUNT);
    CKeltraWnd* w = WindowArg(*this, rec, 0);
    if (!w) return nullptr;
    if (w->m_pPrintDC) return rec;   // asked again from the page's own paint handler
    // Handlers run while the dialog is up and while the page is drawn, and
    // may close the window: the object stays until this statement is done.
    w->m_nInProc++;
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = w->Alive() ? w->m_hWnd : nullptr;
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PRINT_DIALOG_OPTIONS;
    bool confirmed = PrintDlgA(&pd) && pd.hDC;
    // A window closed, or a handler failed, while the dialog was up: nothing
    // is printed.
    if (confirmed && !error && !w->m_bDeletePending && w->Alive()) {
        w->m_pPrintDC = pd.hDC;
        PrintJob(*this, w, pd.hDC, Landscape(pd.hDevMode));
        w->m_pPrintDC = nullptr;
    }
    FreePrinterSettings(pd);
    if (pd.hDC) DeleteDC(pd.hDC);
    if (--w->m_nInProc == 0 && w->m_bDeletePending) delete w;
    return error ? nullptr : rec;
}
