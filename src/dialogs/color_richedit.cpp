// CColorRichEdit: a rich edit field of the 1.0 class; its background is
// the control's own, set by message rather than answered by a brush.
//
// Not done: the OLE callback that lets objects be embedded in the text;
// the text colour is kept but not applied to the characters.
#include "dialogs/color_control.h"
#include <richedit.h>

CColorRichEdit::CColorRichEdit() {}

void CColorRichEdit::SetBackColor(COLORREF c) {
    m_crBack = c;
    if (Alive()) SendMessageA(m_hWnd, EM_SETBKGNDCOLOR, 0, (LPARAM)c);
}
