// Text in windows: the font statement, text measuring, and the output
// of the print statement into a program window.
#include <climits>
#include <cstring>
#include "runtime/console_state.h"
#include "ui/control_font.h"
#include "ui/draw_common.h"

// A font taller than this many pixels is made this tall: larger glyphs
// cover any screen, and the system renders each glyph as a whole.
enum { MAX_FONT_HEIGHT = 4096 };

// Font 33: window or dialog, face, points, weight [, flags [, control id]].
// Flags: 0x01 italic, 0x10 underline, 0x20 strike-out, bits 16-23 the
// character set. Without a control id the font becomes the window's
// (a dialog then changes nothing).
StatementRecord* Keltra::CmdSetFont(StatementRecord* rec) {
    if (rec->argCount < 4 || rec->argCount > 6) return Fail(ERR_ARG_COUNT);
    CWnd* target = TargetArg(*this, rec, 0);
    if (!target) return nullptr;
    ValueRecord face;
    if (!EvaluateArgument(&face, rec, 1, T_STRING)) return nullptr;
    LOGFONTA lf;
    memset(&lf, 0, sizeof lf);
    if (face.text) strncpy(lf.lfFaceName, face.text, LF_FACESIZE - 1);
    int32_t v[4] = {0, 0, 0, 0};   // points, weight, flags, control id
    int given = rec->argCount - 2;
    if (!NumberArgs(*this, rec, 2, given, v)) return nullptr;

    HWND measured = target->Alive() ? target->m_hWnd : nullptr;
    HDC screen = GetDC(measured);
    int64_t height = -(int64_t)MulDiv(v[0], GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(measured, screen);
    if (height > MAX_FONT_HEIGHT) height = MAX_FONT_HEIGHT;
    if (height < -MAX_FONT_HEIGHT) height = -MAX_FONT_HEIGHT;
    lf.lfHeight = (LONG)height;
    lf.lfWeight = v[1] & 0xFFFF;
    lf.lfItalic = (v[2] & 0x01) != 0;
    lf.lfUnderline = (v[2] & 0x10) != 0;
    lf.lfStrikeOut = (v[2] & 0x20) != 0;
    lf.lfCharSet = (BYTE)(v[2] >> 16);
    lf.lfQuality = DRAFT_QUALITY;

    if (given == 4) {
        HWND control = ControlOf(*this, target, v[3]);
        if (!control) return nullptr;
        HFONT font = CreateFontIndirectA(&lf);
        if (font) GiveControlFont(control, font);
        return rec;
    }
    CKeltraWnd* w = dynamic_cast<CKeltraWnd*>(target);
    if (!w) return rec;
    HFONT font = CreateFontIndirectA(&lf);
    if (!font) return rec;
    HDC dc = AcquireDraw(*this, w);
    if (!dc) {
        DeleteObject(font);
        return nullptr;
    }
    SelectObject(dc, font);
    bool kept = ContextOutlives(w, dc);
    if (kept) KeepUntilDeselected(dc, font, OBJ_FONT);
    w->EndDraw(dc, 1);
    if (!kept) DeleteObject(font);   // EndDraw made the window's font from it
    return rec;
}

// Text size 211: window, text, width variable, height variable. A
// receiving argument that is not a variable is skipped.
StatementRecord* Keltra::CmdTextExtent(StatementRecord* rec) {
    CKeltraWnd* w = DrawWindowArg(*this, rec, 4, 4);
    if (!w) return nullptr;
    HDC dc = AcquireDraw(*this, w);
    if (!dc) return nullptr;
    SIZE size = {0, 0};
    ValueRecord text;
    bool ok = EvaluateArgument(&text, rec, 1, T_STRING) != nullptr;
    if (ok && text.text) {
        size_t len = strlen(text.text);
        GetTextExtentPoint32A(dc, text.text, len > INT_MAX ? INT_MAX : (int)len, &size);
    }
    const int32_t measure[2] = {size.cx, size.cy};
    for (int i = 0; ok && i < 2; i++) {
        ValueRecord out;
        ok = EvaluateArgument(&out, rec, 2 + i, T_INT) != nullptr;
        if (ok && out.address) memcpy(out.address, &measure[i], sizeof measure[i]);
    }
    w->EndDraw(dc, 1);
    return ok ? rec : nullptr;
}

// The print statement's text into its output window: one run at the
// window's position, which moves to the run's end. A window that is not
// open draws nothing.
void DrawWindowText(Keltra& k, uintptr_t window, const char* text, size_t len) {
    CKeltraWnd* w = dynamic_cast<CKeltraWnd*>(LiveObject(k, window));
    if (!w) return;
    HDC dc = w->BeginDraw();
    if (!dc) return;
    POINT at = {0, 0};
    GetCurrentPositionEx(dc, &at);
    TextOutA(dc, at.x, at.y, text, len > INT_MAX ? INT_MAX : (int)len);
    w->EndDraw(dc, 1);
}
