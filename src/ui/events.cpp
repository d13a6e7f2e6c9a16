// Events: a message becomes a nested call of the handler subroutine with
// the event entries describing it; the two wait statements let messages
// through.
#include "ui/events.h"
#include "ui/keltra_wnd.h"
#include "ui/browser_host.h"
#include "data/data_state.h"
#include "flow/flow.h"
#include "ui/bind.h"
#include <vector>

// A notify message posted by a program carries no header to read: the
// event wait says so while it dispatches one (events never cross threads).
static bool g_notifyFromQueue = false;

static const int kSavedEntries[] = {ENTRY_MESSAGE, ENTRY_PARAM1, ENTRY_PARAM2, ENTRY_X, ENTRY_Y,
                                    ENTRY_WINDOW, ENTRY_NOTIFY, ENTRY_CONTROL_ID};
enum { SAVED_COUNT = sizeof kSavedEntries / sizeof kSavedEntries[0] };

static inline int32_t Low(uintptr_t v) { return (int32_t)(v & 0xFFFF); }
static inline int32_t High(uintptr_t v) { return (int32_t)((v >> 16) & 0xFFFF); }

// The window a menu pick is for: the active MDI child of a frame, or the
// window's top-most child window, when that is one of ours. A child that
// is not (a control) leaves the pick with the window itself.
static CWnd* MenuTarget(Keltra& k, CWnd* target) {
    HWND top = GetTopWindow(target->m_hWnd);
    if (!top) return target;
    CKeltraWnd* w = static_cast<CKeltraWnd*>(target);
    if (w->IsMdiFrame()) {
        HWND active = GetTopWindow(w->m_pFrameLink);
        if (active) top = active;
    }
    CWnd* child = CWnd::FromHandle(top);
    return child && LiveObject(k, reinterpret_cast<uintptr_t>(child)) ? child : target;
}

static void WriteEntries(Keltra& k, CWnd* target, UINT msg, WPARAM wp, LPARAM lp, int x, int y) {
    int32_t* c = k.constants;
    c[ENTRY_MESSAGE] = (int32_t)msg;
    c[ENTRY_PARAM1] = (int32_t)wp;
    c[ENTRY_PARAM2] = (int32_t)lp;
    c[ENTRY_X] = x;
    c[ENTRY_Y] = y;
    c[ENTRY_WINDOW] = (int32_t)ObjectId(k, target);
    switch (msg) {
    case WM_NOTIFY:
        c[ENTRY_MESSAGE] = EVENT_CONTROL;
        if (lp && !g_notifyFromQueue) {
            const NMHDR* h = reinterpret_cast<const NMHDR*>(lp);
            c[ENTRY_NOTIFY] = (int32_t)h->code;
            c[ENTRY_CONTROL_ID] = (int32_t)h->idFrom - CONTROL_ID_BASE;
        }
        return;
    case WM_COMMAND:
    case EVENT_CONTROL:
        if (lp) {
            c[ENTRY_MESSAGE] = EVENT_CONTROL;
            c[ENTRY_NOTIFY] = High(wp);
            c[ENTRY_CONTROL_ID] = Low(wp) - CONTROL_ID_BASE;
        } else {
            c[ENTRY_MESSAGE] = EVENT_MENU;
            c[ENTRY_MENU_ID] = Low(wp) - CONTROL_ID_BASE;
            if (!target->IsDialog()) c[ENTRY_WINDOW] = (int32_t)ObjectId(k, MenuTarget(k, target));
        }
        return;
    case WM_HSCROLL:
    case WM_VSCROLL:
        c[ENTRY_CONTROL_ID] = lp ? GetDlgCtrlID(reinterpret_cast<HWND>(lp)) - CONTROL_ID_BASE : 0;
        c[ENTRY_PARAM1] = Low(wp);
        c[ENTRY_PARAM2] = High(wp);
        return;
    case EVENT_CLOSE:
    case EVENT_SIZE:
        // The second parameter is the object's number (see wnd.h).
        c[ENTRY_WINDOW] = (int32_t)lp;
        return;
    default:
        if (msg >= WM_MOUSEMOVE && msg <= WM_RBUTTONDBLCLK) {
            c[ENTRY_PARAM2] = (int32_t)wp;
            c[ENTRY_X] = Low(lp);
            c[ENTRY_Y] = High(lp);
        }
        return;
    }
}

int DispatchEvent(Keltra& k, CWnd* target, UINT msg, WPARAM wp, LPARAM lp, int x, int y) {
    if (!target || k.error || !k.lines || !k.lineCount) return 0;
    int32_t saved[SAVED_COUNT];
    for (int i = 0; i < SAVED_COUNT; i++) saved[i] = k.constants[kSavedEntries[i]];
    WriteEntries(k, target, msg, wp, lp, x, y);

    int result = 0;
    StatementRecord* call = k.NewStatementRecord(1);
    if (call) {
        call->code = CODE_CALL;
        call->argCount = 1;
        call->argClass[0] = AC_NAME;
        call->statementText = call->argText[0];
        CopyBounded(call->argText[0], target->m_strHandler.c_str(), ARG_TEXT_SIZE - 1);
        uint32_t line = k.currentLine;
        bool dialog = target->IsDialog();
        HWND h = target->m_hWnd;
        if (k.CmdCallSub(call) && !k.error) {
            if (call->resultType == T_INT && k.sysInt && k.sysInt->data) memcpy(&result, k.sysInt->data, sizeof result);
            k.currentLine = line;
        } else if (dialog && h && IsWindow(h)) {
            EndDialog(h, 0);
        }
        Keltra::FreeStatementRecord(call);
    }
    for (int i = 0; i < SAVED_COUNT; i++) k.constants[kSavedEntries[i]] = saved[i];
    return result;
}

// ---- the wait statements --------------------------------------------------

// A message taken from the queue for one object (its window or children).
static bool TakeMessage(CWnd* w, MSG* m) {
    return w->Alive() && PeekMessageA(m, w->m_hWnd, 0, 0, PM_REMOVE);
}

static void DispatchQueued(const MSG& m) {
    g_notifyFromQueue = m.message == WM_NOTIFY;
    DispatchMessageA(&m);
    g_notifyFromQueue = false;
}

// Slot 12: one event of the program's windows, or everything else that is
// pending. With an argument it never blocks.
static StatementRecord* WaitEvent(Keltra& k, StatementRecord* rec, bool wait) {
    // The list may change under a handler; each pass works on a copy
    // (every object, not only the first 50).
    std::vector<CWnd*> objects;
    for (PtrList::Node* n = k.windowList.head; n; n = n->next) objects.push_back(static_cast<CWnd*>(n->p));
    MSG m;
    CWnd* target = nullptr;
    for (CWnd* w : objects)
        if (LiveObject(k, reinterpret_cast<uintptr_t>(w)) && TakeMessage(w, &m)) { target = w; break; }
    if (!target) {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchQueued(m);
            if (k.error) return nullptr;
        }
        if (wait) WaitMessage();
        for (CWnd* w : objects)
            if (LiveObject(k, reinterpret_cast<uintptr_t>(w)) && TakeMessage(w, &m)) { target = w; break; }
    }
    if (!target) return k.error ? nullptr : rec;
    // A window with a browser hands its keys to the page first, then to
    // dialog-style handling (tab between the page and other children).
    CBrowserHost* browser = target->IsDialog() ? nullptr : static_cast<CKeltraWnd*>(target)->m_pBrowser;
    bool key = m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST;
    bool dialogKeys = target->IsDialog() || static_cast<CKeltraWnd*>(target)->m_bDlgKeys || (browser && key);
    bool used = browser && browser->TranslateKey(&m);
    if (!used && !(dialogKeys && IsDialogMessageA(target->m_hWnd, &m))) {
        TranslateMessage(&m);
        DispatchQueued(m);
    }
    if (m.message == EVENT_CLOSE && LiveObject(k, reinterpret_cast<uintptr_t>(target)))
        DispatchEvent(k, target, m.message, m.wParam, m.lParam, m.pt.x, m.pt.y);
    return k.error ? nullptr : rec;
}

StatementRecord* Keltra::CmdWaitEvent(StatementRecord* rec) {
    if (rec->argCount > 1) return Fail(ERR_SYNTAX);
    return WaitEvent(*this, rec, rec->argCount == 0);
}

// Slot 187: events one at a time until the condition holds.
StatementRecord* Keltra::CmdWaitUntil(StatementRecord* rec) {
    if (rec->argCount != 1) return Fail(ERR_SYNTAX);
    // The condition's text is kept: a handler's statements reuse records.
    std::string condition = rec->argText[0];
    for (;;) {
        double v = EvaluateExpression(condition.c_str());
        if (error) break;
        if (v != 0.0) break;
        if (!WaitEvent(*this, rec, true)) break;
    }
    return error ? nullptr : rec;
}

void BindEvents(Keltra& k) {
    k.handlers[CODE_WAITEVENT] = &Keltra::CmdWaitEvent;
    k.handlers[CODE_WAITUNTIL] = &Keltra::CmdWaitUntil;
    DataState& ds = Data(k);
    ds.hooks.eventWindow = [](Keltra& kk) -> uintptr_t {
        uint32_t id = (uint32_t)kk.constants[ENTRY_WINDOW];
        CWnd* w = id ? LiveObject(kk, id) : nullptr;
        return reinterpret_cast<uintptr_t>(w);
    };
}
