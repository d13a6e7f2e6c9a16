// The system's font and colour pickers.
#include "dialogs/bind.h"
#include "ui/ui_args.h"
#include <commdlg.h>

// The sixteen custom colours of the colour picker live for the whole run
// (a process runs one program).
static COLORREF g_customColours[16] = {
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
};

// Slot 212: the font picker over four INT variables (size, weight, style
// flags, colour), which change only when a font is chosen.
StatementRecord* Keltra::CmdChooseFont(StatementRecord* rec) {
    // Five arguments are the owner and four INT variables; a sixth gives the face name.
    if (rec->argCount != 5 && rec->argCount != 6) return Fail(ERR_ARG_COUNT);
    CWnd* owner = TargetArg(*this, rec, 0);
    if (!owner) return nullptr;
    int32_t* v[4];
    for (int i = 0; i < 4; i++)
        if (!(v[i] = IntVariableArg(*this, rec, 1 + i))) return nullptr;
    LOGFONTA lf = {};
    if (rec->argCount == 6) {
        ValueRecord t;
        if (!EvaluateArgument(&t, rec, 5, T_STRING)) return nullptr;
        // lstrcpynA cuts a longer name to LF_FACESIZE - 1 characters plus the terminator.
        lstrcpynA(lf.lfFaceName, t.text ? t.text : "", LF_FACESIZE);
    } else {
        lstrcpynA(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE);
    }
    HDC screen = GetDC(nullptr);
    // Converts points to a negative character height in pixels. For example, 10 points at 96
    // pixels per inch give -MulDiv(10, 96, 72) = -13.
    lf.lfHeight = -MulDiv(*v[0], GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    lf.lfWeight = *v[1];
    // Style bits: 0x1 is italic, 0x10 underline, 0x20 strike-out, and bits 16-23 hold the
    // character set.
    lf.lfItalic = (*v[2] & 0x1) != 0;
    lf.lfUnderline = (*v[2] & 0x10) != 0;
    lf.lfStrikeOut = (*v[2] & 0x20) != 0;
    lf.lfCharSet = (BYTE)((*v[2] >> 16) & 0xFF);
    CHOOSEFONTA cf = {};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner->Alive() ? owner->m_hWnd : nullptr;
    cf.lpLogFont = &lf;
    // CF_INITTOLOGFONTSTRUCT opens the picker on lf. CF_EFFECTS offers underline, strike-out and
    // the colour taken from rgbColors.
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    cf.rgbColors = (COLORREF)*v[3];
    if (!ChooseFontA(&cf)) {
        // On cancel or failure the result is an empty text and all four variables keep their
        // values.
        SetResultText(rec, "");
        return error ? nullptr : rec;
    }
    *v[0] = cf.iPointSize / 10;
    *v[1] = lf.lfWeight;
    *v[2] = (lf.lfItalic ? 0x1 : 0) | (lf.lfUnderline ? 0x10 : 0) | (lf.lfStrikeOut ? 0x20 : 0) |
            ((int32_t)lf.lfCharSet << 16);
    *v[3] = (int32_t)cf.rgbColors;
    // The face name is the result. iPointSize is in tenths of a point, so 10.5 points come back in
    // the size variable as 10.
    SetResultText(rec, lf.lfFaceName);
    return error ? nullptr : rec;
}

// Slot 51: the colour picker; -1 when cancelled.
StatementRecord* Keltra::CmdChooseColor(StatementRecord* rec) {
    if (rec->argCount != 1 && rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    CWnd* owner = TargetArg(*this, rec, 0);
    if (!owner) return nullptr;
    int32_t initial = 0;
    // Without a second argument the picker opens on 0, which is black.
    if (rec->argCount == 2 && !NumberArgs(*this, rec, 1, 1, &initial)) return nullptr;
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = owner->Alive() ? owner->m_hWnd : nullptr;
    cc.rgbResult = (COLORREF)initial;
    // The shared array carries the custom colours from one call to the next.
    cc.lpCustColors = g_customColours;
    cc.Flags = CC_RGBINIT | CC_ANYCOLOR;
    // A COLORREF leaves its top byte zero, so a chosen colour is never negative and cannot be
    // mistaken for -1.
    SetResultInt(rec, ChooseColorA(&cc) ? (int32_t)cc.rgbResult : -1);
    return error ? nullptr : rec;
}

void BindPickers(Keltra& k) {
    k.handlers[CODE_CHOOSECOLOR] = &Keltra::CmdChooseColor;
    k.handlers[CODE_CHOOSEFONT] = &Keltra::CmdChooseFont;
}
