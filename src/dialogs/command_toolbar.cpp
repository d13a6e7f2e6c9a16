// Control commands of toolbars: sizes, button states and styles, button
// texts and tooltips. Buttons are named by the program's identifiers
// (made as identifier + 2024). A toolbar that changed size makes an MDI
// frame lay out its client area again.
#include "dialogs/command.h"
#include "dialogs/color_control.h"
#include "ui/events.h"
#include <commctrl.h>

// Unsigned: an identifier near the limit wraps instead of overflowing.
static WPARAM Button(int32_t id) { return (WPARAM)((uint32_t)id + CONTROL_ID_BASE); }

// Texts a3 split at each '|' into consecutive strings, closed by an empty one.
static bool AddTexts(ControlCommand& c) {
    std::string text;
    if (!c.Text(3, &text)) return false;
    if (text.empty()) return true;
    for (char& ch : text)
        if (ch == '|') ch = '\0';
    text.push_back('\0');   // with the string's own terminator, the list's end
    c.Send(TB_ADDSTRINGA, 0, (LPARAM)text.c_str());
    return true;
}

static bool SetStyle(ControlCommand& c) {
    int32_t n[2];
    if (!c.Number(3, &n[0]) || !c.Number(4, &n[1])) return false;
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_STYLE;
    info.fsStyle = (BYTE)n[1];
    c.Send(TB_SETBUTTONINFOA, Button(n[0]), (LPARAM)&info);
    return true;
}

// The tooltip is kept by our toolbar object (a toolbar of another
// program's making has none).
static bool SetTip(ControlCommand& c) {
    int32_t id;
    std::string text;
    if (!c.Number(3, &id) || !c.Text(4, &text)) return false;
    if (CColorToolbar* bar = dynamic_cast<CColorToolbar*>(ControlObject(c.h))) bar->SetTooltip(id, text.c_str());
    return true;
}

static bool SetSize(ControlCommand& c, UINT msg) {
    int32_t n[2];
    if (!c.Number(3, &n[0]) || !c.Number(4, &n[1])) return false;
    c.Send(msg, 0, MAKELPARAM((WORD)n[0], (WORD)n[1]));
    return true;
}

static bool Run(ControlCommand& c) {
    int32_t n[2];
    switch (c.number) {
    case 0:
        c.Send(TB_AUTOSIZE);
        if ((GetWindowLongA(c.h, GWL_STYLE) & (CCS_TOP | CCS_NOMOVEY)) == CCS_BOTTOM)
            RedrawWindow(c.h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        return true;
    case 1: return SetSize(c, TB_SETBITMAPSIZE);
    case 2: return SetSize(c, TB_SETBUTTONSIZE);
    case 3:
        if (!c.Number(3, &n[0]) || !c.Number(4, &n[1])) return false;
        c.Send(TB_ENABLEBUTTON, Button(n[0]), MAKELPARAM(n[1] ? TRUE : FALSE, 0));
        return true;
    case 4: return AddTexts(c);
    case 5: return SetStyle(c);
    case 6:
        if (!c.Number(3, n)) return false;
        // A button the toolbar does not have answers -1: not checked.
        c.ResultInt(c.Send(TB_ISBUTTONCHECKED, Button(n[0])) > 0 ? 1 : 0);
        return true;
    case 7: c.ResultInt(LOWORD(c.Send(TB_GETBUTTONSIZE))); return true;
    case 8: c.ResultInt(HIWORD(c.Send(TB_GETBUTTONSIZE))); return true;
    case 9: return SetTip(c);
    }
    return true;
}

bool ToolbarCommand(ControlCommand& c) {
    if (!Run(c)) return false;
    bool resized = c.number == 1 || c.number == 2 || c.number == 4;
    if (resized) c.Send(TB_AUTOSIZE);
    bool vertical = (GetWindowLongA(c.h, GWL_STYLE) & CCS_VERT) != 0;
    if (resized || (c.number == 0 && vertical))
        if (CKeltraWnd* w = c.ParentWindow()) w->LayoutFrameBars();
    return true;
}
