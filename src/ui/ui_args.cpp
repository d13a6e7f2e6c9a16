// Argument forms of the window statements.
#include "ui/ui_args.h"
#include "ui/events.h"
#include <cstring>

// Failures from EvaluateArgument come back with its error code already set. A handle that names no
// live object also returns null, but with ERR_NO_OBJECT set.
CWnd* TargetArg(Keltra& k, StatementRecord* rec, int index) {
    ValueRecord v;
    if (!k.EvaluateArgument(&v, rec, index, T_WINDOW_OR_DIALOG)) return nullptr;
    CWnd* w = LiveObject(k, v.handle);
    if (!w) k.error = ERR_NO_OBJECT;
    return w;
}

// Works like TargetArg, but the handle must name a live window that is not a dialog.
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

// Stops at the first argument that fails. Entries of out before it are already written.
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
    // A literal or other computed value has no storage to write into.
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

// memcpy reads the pointer without assuming the cell is aligned.
void* ReadObjectCell(const unsigned char* cell) {
    void* p;
    memcpy(&p, cell, sizeof p);
    return p;
}

void WriteObjectCell(unsigned char* cell, void* object) { memcpy(cell, &object, sizeof object); }

bool ReadOpenArgs(Keltra& k, StatementRecord* rec, int varType, int parentType, OpenArgs* out) {
    if (rec->argCount != 9) { k.error = ERR_ARG_COUNT; return false; }
    out->var = k.FindVariable(rec->argText[0], nullptr, 0);
    if (!out->var) { if (!k.error) k.error = ERR_NOT_FOUND; return false; }
    if (out->var->type != varType || !out->var->data) { k.error = ERR_TYPE; return false; }
    // A non-null cell means the variable already holds an object.
    if (ReadObjectCell(out->var->data)) { k.error = ERR_ALREADY_OPEN; return false; }
    if (!NumberArgs(k, rec, 1, 5, out->n)) return false;
    out->parent = nullptr;
    ValueRecord v;
    if (k.EvaluateArgument(&v, rec, 6, parentType)) {
        out->parent = LiveObject(k, v.handle);
    } else {
        // A missing value, a syntax error or an unknown name still fail the statement. Any other
        // evaluation error is cleared, and the window gets no parent.
        if (k.error == ERR_NONE || k.error == ERR_SYNTAX || k.error == ERR_NOT_FOUND) return false;
        k.error = 0;   // anything that is not a window: no parent
    }
    if (!k.EvaluateArgument(&v, rec, 7, T_STRING)) return false;
    // At most 254 characters plus the terminator fill title[255].
    CopyBounded(out->title, v.text ? v.text : "", 254);
    out->handler = k.FindVariable(rec->argText[8], nullptr, 0);
    if (!out->handler) { if (!k.error) k.error = ERR_TYPE; return false; }
    // The handler must be a T_LABEL_0 subroutine, not a DLL entry.
    if (out->handler->type != T_LABEL_0 || out->handler->isDll) { k.error = ERR_TYPE; return false; }
    return true;
}
