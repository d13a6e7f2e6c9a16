// Printing a rich edit field's contents on a printer the user picks, as
// the document "(Untitled)", with the same margin in twips on every side.
// Page after page the control formats what fits; a page that takes no
// character (a margin wider than the page, a control gone meanwhile) ends
// the job, so printing always ends.
#include "dialogs/command.h"
#include <commdlg.h>
#include <richedit.h>

enum { DEFAULT_MARGIN = 770, TWIPS_PER_INCH = 1440, MARGIN_LIMIT = 1 << 24 };

// The page in twips: device pixels over pixels per inch, divided first.
static RECT PageTwips(HDC dc) {
    int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    RECT page = {0, 0, 0, 0};
    if (dpiX > 0) page.right = GetDeviceCaps(dc, HORZRES) / dpiX * TWIPS_PER_INCH;
    if (dpiY > 0) page.bottom = GetDeviceCaps(dc, VERTRES) / dpiY * TWIPS_PER_INCH;
    return page;
}

static void PrintPages(const ControlCommand& c, HDC dc, int32_t margin) {
    // Far beyond any page, and the subtractions below stay in range.
    if (margin > MARGIN_LIMIT) margin = MARGIN_LIMIT;
    if (margin < -MARGIN_LIMIT) margin = -MARGIN_LIMIT;
    SetMapMode(dc, MM_TEXT);
    FORMATRANGE fr = {};
    fr.hdc = fr.hdcTarget = dc;
    fr.rcPage = PageTwips(dc);
    fr.rc = {margin, margin, fr.rcPage.right - margin, fr.rcPage.bottom - margin};
    fr.chrg.cpMin = 0;
    fr.chrg.cpMax = -1;
    DOCINFOA doc = {};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = "(Untitled)";
    if (StartDocA(dc, &doc) <= 0) return;
    LONG length = (LONG)c.Send(WM_GETTEXTLENGTH);
    do {
        if (StartPage(dc) <= 0) break;
        LONG next = (LONG)c.Send(EM_FORMATRANGE, TRUE, (LPARAM)&fr);
        if (EndPage(dc) <= 0 || next <= fr.chrg.cpMin) break;
        fr.chrg.cpMin = next;
    } while (fr.chrg.cpMin < length);
    c.Send(EM_FORMATRANGE, FALSE, 0);
    EndDoc(dc);
}

bool RichEditPrint(ControlCommand& c) {
    int32_t margin = DEFAULT_MARGIN;
    if (c.rec->argCount > 3 && !c.Number(3, &margin)) return false;
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = GetParent(c.h);
    // All pages; no selection choice, copies left to the driver, no
    // print-to-file box.
    pd.Flags = PD_RETURNDC | PD_ALLPAGES | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE;
    if (PrintDlgA(&pd) && pd.hDC) {
        PrintPages(c, pd.hDC, margin);
        DeleteDC(pd.hDC);
    }
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    return true;
}
