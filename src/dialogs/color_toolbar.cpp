// CColorToolbar: its buttons from an identifier list, and the tooltip
// texts the program gives its buttons.
#include "dialogs/color_control.h"
#include "ui/events.h"
#include <commctrl.h>

// The constructor only sets the button-face background; colour answers come from the base, and
// this class's OnCtlColor returns null, so the system's colours draw the bar.
CColorToolbar::CColorToolbar() { SetBackColor(GetSysColor(COLOR_BTNFACE)); }

bool CColorToolbar::SetButtons(const UINT* ids, int n) {
    if (!Alive()) return false;
    // The count is read once and index 0 is deleted that many times, which empties the bar; the
    // loop does not depend on indexes that shift as buttons go.
    for (int i = (int)SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0); i > 0; i--) SendMessageA(m_hWnd, TB_DELETEBUTTON, 0, 0);
    // In a vertical toolbar every button carries TBSTATE_WRAP, so each one starts a new row.
    BYTE wrap = (GetWindowLongA(m_hWnd, GWL_STYLE) & CCS_VERT) ? TBSTATE_WRAP : 0;
    int image = 0;
    for (int i = 0; i < n; i++) {
        TBBUTTON b = {};
        b.fsState = TBSTATE_ENABLED | wrap;
        // Without ids, every button is a plain button with command 0. Only real buttons take an
        // image: ids {5, 0, 7} give images 0 and 1, and the separator takes none.
        if (ids && ids[i] == 0) {
            b.fsStyle = BTNS_SEP;
            b.iBitmap = 8;                  // a separator's width
        } else {
            b.fsStyle = BTNS_BUTTON;
            b.idCommand = ids ? (int)ids[i] : 0;
            b.iBitmap = image++;
        }
        // Buttons added before a refusal stay on the bar.
        if (!SendMessageA(m_hWnd, TB_ADDBUTTONSA, 1, (LPARAM)&b)) return false;
    }
    return true;
}

void CColorToolbar::SetTooltip(int id, const char* text) {
    if (!id || !text) return;
    // At most 79 characters are kept; an id already listed has its text replaced, so each id has
    // one entry.
    std::string kept(text, strnlen(text, 79));
    for (Tip& t : m_tips)
        if (t.id == id) {
            t.text = kept;
            return;
        }
    m_tips.push_back({id, kept});
}

const char* CColorToolbar::TooltipFor(UINT commandId) const {
    for (const Tip& t : m_tips)
        if ((UINT)t.id + CONTROL_ID_BASE == commandId) return t.text.c_str();   // unsigned: cannot overflow
    return nullptr;
}
