// Slot 10: controls from their descriptions, on a window or a dialog.
#include "dialogs/control_create.h"
#include "dialogs/control_args.h"
#include "dialogs/bind.h"
#include "dialogs/keltra_dlg.h"

// Argument 0 names the window or dialog; each later argument is one control's description, read in
// order. The first failure returns null, and controls already added stay.
StatementRecord* Keltra::CmdAddControls(StatementRecord* rec) {
    if (rec->argCount < 1) return Fail(ERR_ARG_COUNT);
    CWnd* target = TargetArg(*this, rec, 0);
    if (!target) return nullptr;
    int previous = KIND_NONE;
    for (int i = 1; i < rec->argCount; i++) {
        std::string text;
        if (!TextArg(*this, rec, i, &text)) return nullptr;
        ControlDescription d;
        if (!ReadControlDescription(*this, text, previous, &d)) return nullptr;
        // The kind just read is passed to the next read, so a description can depend on the one
        // before it.
        previous = d.kind;
        if (target->IsDialog()) {
            const RECT& r = d.rect;
            // Width and height come from the rectangle: left 10 and right 110 give a width of 100.
            if (!AddDialogItem(*this, static_cast<CKeltraDlg*>(target), d.kind, d.caption.c_str(), d.style, r.left,
                               r.top, r.right - r.left, r.bottom - r.top, (int)d.id))
                return nullptr;
            continue;
        }
        CKeltraWnd* w = static_cast<CKeltraWnd*>(target);
        // The duplicate-id check runs only while the window is alive.
        if (w->Alive() && GetDlgItem(w->m_hWnd, (int)d.id)) return Fail(ERR_DUPLICATE_ID);
        // A description of kind none adds nothing here, but its kind still passes on.
        if (d.kind != KIND_NONE) CreateControlOnWindow(w, d);
    }
    return rec;
}

void BindAddControls(Keltra& k) {
    k.handlers[CODE_ADDCONTROLS] = &Keltra::CmdAddControls;
    SetDialogControlFactory(NewDialogControl);
}
