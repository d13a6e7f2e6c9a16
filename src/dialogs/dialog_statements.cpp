// The dialog statements: define, show modeless, run modal, close; and what
// happens to a dialog when the variable holding it goes.
#include "dialogs/keltra_dlg.h"
#include "dialogs/bind.h"
#include "ui/keltra_wnd.h"
#include "ui/ui_args.h"
#include "ui/events.h"
#include "data/data_state.h"
#include <cstring>

// Slot 128: defines a dialog; nothing is shown yet.
StatementRecord* Keltra::CmdCreateDialog(StatementRecord* rec) {
    OpenArgs a;
    if (!ReadOpenArgs(*this, rec, T_DIALOG, T_WINDOW, &a)) return nullptr;
    int32_t* n = a.n;
    HWND parent = a.parent && a.parent->Alive() ? a.parent->m_hWnd : nullptr;

    CKeltraDlg* d = new (std::nothrow) CKeltraDlg(parent);
    if (!d) return Fail(ERR_NO_MEMORY);
    RegisterObject(*this, d);
    WriteObjectCell(a.var->data, d);
    d->m_strHandler = a.handler->name;
    d->m_pInterp = this;
    d->m_pTemplate->SetHeader((uint32_t)n[4] | 0x80000000u | DS_MODALFRAME, d->UnitsX(n[0]), d->UnitsY(n[1]),
                              d->UnitsW(n[0], n[2]), d->UnitsH(n[1], n[3]));
    d->m_pTemplate->SetTitle(a.title);
    d->m_pTemplate->SetFont("MS Sans Serif", 8);
    return error ? nullptr : rec;
}

// The dialog of the show and run statements: any failure to read it is 56.
static CKeltraDlg* DialogToShow(Keltra& k, StatementRecord* rec) {
    if (rec->argCount != 1) { k.error = ERR_ARG_COUNT; return nullptr; }
    ValueRecord v;
    if (!k.EvaluateArgument(&v, rec, 0, T_DIALOG)) { k.error = ERR_ARG_COUNT; return nullptr; }
    CWnd* w = LiveObject(k, v.handle);
    if (!w || !w->IsDialog()) { k.error = ERR_NO_OBJECT; return nullptr; }
    return static_cast<CKeltraDlg*>(w);
}

// Slot 209: shown modeless, at the head of the window list. A dialog that
// is already shown is only brought to the front.
StatementRecord* Keltra::CmdShowDialog(StatementRecord* rec) {
    CKeltraDlg* d = DialogToShow(*this, rec);
    if (!d) return nullptr;
    if (d->Alive()) {
        ShowWindow(d->m_hWnd, SW_SHOWNORMAL);
    } else if (d->ShowModeless()) {
        ListAddHead(*this, d);
    }
    SetResultInt(rec, 0);
    return error ? nullptr : rec;
}

// Slot 129: runs the dialog modal; a result from a control identifier
// arrives as the program's identifier. A dialog already shown cannot run
// (its template is in use): -1.
StatementRecord* Keltra::CmdRunDialog(StatementRecord* rec) {
    CKeltraDlg* d = DialogToShow(*this, rec);
    if (!d) return nullptr;
    INT_PTR r = d->Alive() ? -1 : d->RunModal();
    SetResultInt(rec, (int32_t)(r < 2025 ? r : r - 2024));
    return error ? nullptr : rec;
}

// Slot 131: a modeless dialog goes away; a modal one ends with the value.
StatementRecord* Keltra::CmdCloseDialog(StatementRecord* rec) {
    if (rec->argCount != 1 && rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    ValueRecord v;
    if (!EvaluateArgument(&v, rec, 0, T_WINDOW_OR_DIALOG)) return nullptr;
    CWnd* w = LiveObject(*this, v.handle);
    if (!w || !w->IsDialog()) return Fail(ERR_NO_OBJECT);
    CKeltraDlg* d = static_cast<CKeltraDlg*>(w);
    if (d->m_bModeless) {
        ListRemove(*this, d);
        d->CloseModeless();
        return error ? nullptr : rec;
    }
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    int32_t result;
    if (!NumberArgs(*this, rec, 1, 1, &result)) return nullptr;
    if (d->Alive()) EndDialog(d->m_hWnd, result);
    return error ? nullptr : rec;
}

void BindPickers(Keltra& k);

void BindDialogStatements(Keltra& k) {
    k.handlers[CODE_CREATEDIALOG] = &Keltra::CmdCreateDialog;
    k.handlers[CODE_RUNDIALOG] = &Keltra::CmdRunDialog;
    k.handlers[CODE_CLOSEDIALOG] = &Keltra::CmdCloseDialog;
    k.handlers[CODE_SHOWDIALOG] = &Keltra::CmdShowDialog;
    BindPickers(k);
    Data(k).hooks.releaseDialog = [](Keltra& kk, void* object) {
        CWnd* w = LiveAddress(kk, object);
        if (!w || !w->IsDialog()) return;
        CKeltraDlg* d = static_cast<CKeltraDlg*>(w);
        d->m_pInterp = nullptr;
        ListRemove(kk, d);
        d->CloseModeless();
        ForgetObject(kk, d);
        DeleteWindowObject(d);
    };
}
