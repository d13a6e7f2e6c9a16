// CColorRichEdit: a rich edit field of the 1.0 class; its background is
// the control's own, set by message rather than answered by a brush.
// It gets the OLE callback that gives embedded objects their storage; the
// text colour is kept but not applied to the characters.
#include "dialogs/color_control.h"
#include "dialogs/richedit_ole_callback.h"

CColorRichEdit::CColorRichEdit() {}

// Sent rather than posted: the control holds its reference from the start,
// so a field destroyed before the message queue runs leaves no object
// without an owner.
void CColorRichEdit::OnAttached() {
    IRichEditOleCallback* callback = NewRichEditOleCallback();
    if (!callback) return;
    callback->AddRef();
    SendMessageA(m_hWnd, EM_SETOLECALLBACK, 0, (LPARAM)callback);
    callback->Release();        // the control's reference keeps it, or it goes now
}

void CColorRichEdit::SetBackColor(COLORREF c) {
    m_crBack = c;
    if (Alive()) SendMessageA(m_hWnd, EM_SETBKGNDCOLOR, 0, (LPARAM)c);
}
