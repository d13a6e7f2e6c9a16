// Control commands of rich edit fields (the 1.0 class): search, the
// selection, character and paragraph formats, margins, wrapping. Streaming
// and printing are in command_richedit_stream.cpp and _print.cpp.
#include "dialogs/command.h"
#include <richedit.h>
#include <cstring>
#include <vector>

static WPARAM Index(int32_t i) { return (WPARAM)(intptr_t)i; }

// Flags of the character-format commands: italic, underline, strike-out
// bits and the character set in bits 16-23.
enum { FACE_ITALIC = 0x1, FACE_UNDERLINE = 0x10, FACE_STRIKEOUT = 0x20 };

// Face a3, points a4, bold a5, flags a6, for the default format or the
// selection. The face is cut to the format's 31 characters.
static bool CharacterFormat(ControlCommand& c, WPARAM which) {
    std::string face;
    int32_t n[3];
    if (!c.Text(3, &face) || !c.Number(4, &n[0]) || !c.Number(5, &n[1]) || !c.Number(6, &n[2])) return false;
    CHARFORMATA cf = {};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET;
    strncpy(cf.szFaceName, face.c_str(), sizeof cf.szFaceName - 1);
    int64_t twips = (int64_t)n[0] * 20;
    cf.yHeight = twips > INT32_MAX ? INT32_MAX : twips < INT32_MIN ? INT32_MIN : (LONG)twips;
    uint32_t flags = (uint32_t)n[2];
    if (n[1]) cf.dwEffects |= CFE_BOLD;
    if (flags & FACE_ITALIC) cf.dwEffects |= CFE_ITALIC;
    if (flags & FACE_UNDERLINE) cf.dwEffects |= CFE_UNDERLINE;
    if (flags & FACE_STRIKEOUT) cf.dwEffects |= CFE_STRIKEOUT;
    cf.bCharSet = (BYTE)(flags >> 16);
    c.Send(EM_SETCHARFORMAT, which, (LPARAM)&cf);
    return true;
}

static bool TextColour(ControlCommand& c, WPARAM which) {
    int32_t colour;
    if (!c.Number(3, &colour)) return false;
    CHARFORMATA cf = {};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = (COLORREF)colour;
    c.Send(EM_SETCHARFORMAT, which, (LPARAM)&cf);
    return true;
}

// The position of text a3 from a4 to the end, case-sensitive when a5 is 0.
static bool Find(ControlCommand& c) {
    std::string text;
    int32_t start, ignoreCase;
    if (!c.Text(3, &text) || !c.Number(4, &start) || !c.Number(5, &ignoreCase)) return false;
    FINDTEXTA find = {};
    find.chrg.cpMin = start;
    find.chrg.cpMax = -1;
    find.lpstrText = text.c_str();
    WPARAM flags = FR_DOWN | (ignoreCase ? 0 : FR_MATCHCASE);
    c.ResultInt((int32_t)c.Send(EM_FINDTEXT, flags, (LPARAM)&find));
    return true;
}

// The selected text, at most the result's capacity of it.
static std::string SelectedText(const ControlCommand& c) {
    CHARRANGE sel = {0, 0};
    c.Send(EM_EXGETSEL, 0, (LPARAM)&sel);
    if (sel.cpMax <= sel.cpMin || sel.cpMin < 0) return std::string();
    if (sel.cpMax - sel.cpMin > OUTPUT_BUFFER_SIZE) sel.cpMax = sel.cpMin + OUTPUT_BUFFER_SIZE;
    // Room for paragraph ends that come out as two characters.
    std::vector<char> buffer(2 * (size_t)(sel.cpMax - sel.cpMin) + 2, '\0');
    TEXTRANGEA range = {sel, buffer.data()};
    LRESULT n = c.Send(EM_GETTEXTRANGE, 0, (LPARAM)&range);
    if (n <= 0) return std::string();
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size() - 1));
}

// The formatting rectangle keeps its corner and gets the size a3 x a4.
static bool FormatSize(ControlCommand& c) {
    int32_t n[2];
    if (!c.Number(3, &n[0]) || !c.Number(4, &n[1])) return false;
    RECT r = {0, 0, 0, 0};
    c.Send(EM_GETRECT, 0, (LPARAM)&r);
    r.right = (LONG)((int64_t)r.left + n[0]);
    r.bottom = (LONG)((int64_t)r.top + n[1]);
    c.Send(EM_SETRECT, 0, (LPARAM)&r);
    return true;
}

// 0 wraps at the window edge, 1 not at all, another value at that line
// width in twips for the parent's screen context.
static bool Wrapping(ControlCommand& c) {
    int32_t value;
    if (!c.Number(3, &value)) return false;
    if (value == 0 || value == 1) {
        c.Send(EM_SETTARGETDEVICE, 0, value);
        return true;
    }
    HWND parent = GetParent(c.h);
    HDC dc = GetDC(parent);
    if (!dc) return true;
    c.Send(EM_SETTARGETDEVICE, (WPARAM)dc, value);
    ReleaseDC(parent, dc);
    return true;
}

// Pastes the clipboard's first format when the control can take it.
static void PasteFirstFormat(const ControlCommand& c) {
    if (!OpenClipboard(c.h)) return;
    UINT format = EnumClipboardFormats(0);
    CloseClipboard();
    if (format && c.Send(EM_CANPASTE, format)) c.Send(EM_PASTESPECIAL, format, 0);
}

bool RichEditCommand(ControlCommand& c) {
    int32_t a[2];
    std::string text;
    switch (c.number) {
    case 0: case 1: case 2: case 3: case 4: return EditBasics(c);
    case 5:  return Find(c);
    case 6:  c.ResultInt((int32_t)c.Send(EM_GETEVENTMASK)); return true;
    case 7:
        if (!c.Number(3, a)) return false;
        c.Send(EM_SETEVENTMASK, 0, (LPARAM)(uint32_t)a[0]);
        return true;
    case 8:  c.ResultInt((int32_t)c.Send(EM_GETFIRSTVISIBLELINE)); return true;
    case 9:
        if (!c.Number(3, a)) return false;
        c.Send(EM_EXLIMITTEXT, 0, (LPARAM)a[0]);
        return true;
    case 10: c.ResultInt((int32_t)c.Send(EM_GETLIMITTEXT)); return true;
    case 11: return LineTextCommand(c);
    case 12: c.ResultInt((int32_t)c.Send(EM_GETLINECOUNT)); return true;
    case 13: c.ResultInt(c.Send(EM_GETMODIFY) ? 1 : 0); return true;
    case 14:
        if (!c.Number(3, a)) return false;
        c.Send(EM_SETMODIFY, Index(a[0]));
        return true;
    case 15: {
        if (!c.Number(3, &a[0]) || !c.Number(4, &a[1])) return false;
        CHARRANGE r = {a[0], a[1]};
        c.Send(EM_EXSETSEL, 0, (LPARAM)&r);
        return true;
    }
    case 16: {
        CHARRANGE r = {0, 0};
        c.Send(EM_EXGETSEL, 0, (LPARAM)&r);
        return c.Store(3, r.cpMin) && c.Store(4, r.cpMax);
    }
    case 17: c.ResultText(SelectedText(c)); return true;
    case 18: c.ResultInt((int32_t)c.Send(WM_GETTEXTLENGTH)); return true;
    case 19:
        if (!c.Integer(3, a)) return false;
        c.Send(EM_HIDESELECTION, a[0] ? TRUE : FALSE, 0);
        return true;
    case 20:
        if (!c.Integer(3, a)) return false;
        c.ResultInt((int32_t)c.Send(EM_EXLINEFROMCHAR, 0, (LPARAM)a[0]));
        return true;
    case 21:
        if (!c.Integer(3, a)) return false;
        c.ResultInt((int32_t)c.Send(EM_LINELENGTH, Index(a[0])));
        return true;
    case 22:
        if (!c.Number(3, &a[0]) || !c.Number(4, &a[1])) return false;
        c.Send(EM_LINESCROLL, Index(a[1]), (LPARAM)a[0]);
        return true;
    case 23: c.Send(WM_PASTE); return true;
    case 24:
        if (!c.Text(3, &text)) return false;
        c.Send(EM_REPLACESEL, TRUE, (LPARAM)text.c_str());
        return true;
    case 25: return CharacterFormat(c, SCF_DEFAULT);
    case 26: return TextColour(c, SCF_DEFAULT);
    case 27: return CharacterFormat(c, SCF_SELECTION);
    case 28: return TextColour(c, SCF_SELECTION);
    case 29: {
        if (!c.Number(3, &a[0]) || !c.Number(4, &a[1])) return false;
        LPARAM both = MAKELPARAM((WORD)a[0], (WORD)a[1]);
        c.Send(EM_SETMARGINS, EC_LEFTMARGIN, both);
        c.Send(EM_SETMARGINS, EC_RIGHTMARGIN, both);
        return true;
    }
    case 30: return FormatSize(c);
    case 31: return Wrapping(c);
    case 32: c.Send(EM_UNDO); return true;
    case 33: return RichEditStream(c, true);
    case 34: return RichEditStream(c, false);
    case 35: PasteFirstFormat(c); return true;
    case 36: {
        if (!c.Number(3, a)) return false;
        PARAFORMAT pf = {};
        pf.cbSize = sizeof pf;
        pf.dwMask = PFM_ALIGNMENT;
        pf.wAlignment = (WORD)a[0];
        c.Send(EM_SETPARAFORMAT, 0, (LPARAM)&pf);
        return true;
    }
    case 37: {
        if (!c.Number(3, a)) return false;
        CHARFORMATA cf = {};
        cf.cbSize = sizeof cf;
        cf.dwMask = CFM_OFFSET;
        cf.yOffset = a[0];
        c.Send(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
        return true;
    }
    case 38: return RichEditPrint(c);
    }
    return true;
}
