// Argument forms of the window statements.
#include "ui/ui_args.h"
#include "ui/events.h"

CWnd* TargetArg(Keltra& k, StatementRecord* rec, int index) {
    ValueRecord v;
    if (!k.EvaluateArgument(&v, rec, index, T_WINDOW_OR_DIALOG)) return nullptr;
    CWnd* w = LiveObject(k, v.handle);
    if (!w) k.error = ERR_NO_OBJECT;
    return w;
}

CKeltraWnd* WindowArg(Keltra& k, StatementRecord* rec, int index) {
    ValueRecord v;
    if (!k.EvaluateArgument(&v, rec, index, T_WINDOW)) return nullptr;
    CWnd* w = LiveObject(k, v.handle);
    // A number that names a dialog is no window either.
    if (!w || w->IsDialog()) {
        k.error = ERR_NO_OBJECT;
        return nullptr;
    }
    return static_cast<CKeltraWnd*>(w);
}

bool NumberArgs(Keltra& k, StatementRecord* rec, int from, int n, int32_t* out) {
    for (int i = 0; i < n; i++) {
        ValueRecord v;
        if (!k.EvaluateArgument(&v, rec, from + i, T_ANY_NUMBER)) return false;
        out[i] = v.intValue;
    }
    return true;
}

int32_t* IntVariableArg(Keltra& k, StatementRecord* rec, int index) {
    ValueRecord v;
    if (!k.EvaluateArgument(&v, rec, index, T_INT)) return nullptr;
    if (!v.variable || !v.address) {
        k.error = ERR_TYPE;
        return nullptr;
    }
    return reinterpret_cast<int32_t*>(v.address);
}

HWND ControlOf(Keltra& k, CWnd* w, int32_t id) {
    HWND c = w->Alive() ? GetDlgItem(w->m_hWnd, id + CONTROL_ID_BASE) : nullptr;
    if (!c) k.error = ERR_NO_CONTROL;
    return c;
}
