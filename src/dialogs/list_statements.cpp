// Slots 132-139, 220 and 197: the items of list boxes and combo boxes.
// Each statement sends the list-box or the combo-box form of its message.
#include "dialogs/control_args.h"
#include "dialogs/bind.h"

// The bit mask of the two families FamilyArg accepts for the item statements.
static const unsigned kLists = (1u << FAMILY_LISTBOX) | (1u << FAMILY_COMBOBOX);

// The list of arguments 0 and 1; *combo tells which kind it is.
static HWND ListArg(Keltra& k, StatementRecord* rec, bool* combo) {
    int family;
    // The control is found from argument 0 and the identifier in argument 1, limited to list boxes
    // and combo boxes.
    HWND h = FamilyArg(k, rec, kLists, &family);
    *combo = family == FAMILY_COMBOBOX;
    return h;
}

static LRESULT Send(HWND h, bool combo, UINT listMsg, UINT comboMsg, WPARAM wp, LPARAM lp) {
    return SendMessageA(h, combo ? comboMsg : listMsg, wp, lp);
}

// Sign-extends, so an index of -1 reaches the control as -1, which LB_INSERTSTRING and
// CB_INSERTSTRING read as the end of the list.
static WPARAM Index(int32_t i) { return (WPARAM)(intptr_t)i; }

StatementRecord* Keltra::CmdAddItem(StatementRecord* rec) {
    if (rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    bool combo;
    HWND h = ListArg(*this, rec, &combo);
    std::string text;
    if (!h || !TextArg(*this, rec, 2, &text)) return nullptr;
    Send(h, combo, LB_ADDSTRING, CB_ADDSTRING, 0, (LPARAM)text.c_str());
    return error ? nullptr : rec;
}

StatementRecord* Keltra::CmdInsertItem(StatementRecord* rec) {
    if (rec->argCount != 4) return Fail(ERR_ARG_COUNT);
    bool combo;
    HWND h = ListArg(*this, rec, &combo);
    int32_t index;
    std::string text;
    if (!h || !NumberArgs(*this, rec, 2, 1, &index) || !TextArg(*this, rec, 3, &text)) return nullptr;
    Send(h, combo, LB_INSERTSTRING, CB_INSERTSTRING, Index(index), (LPARAM)text.c_str());
    return error ? nullptr : rec;
}

// An item's text; an index without an item gives an empty text.
StatementRecord* Keltra::CmdGetItemText(StatementRecord* rec) {
    if (rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    bool combo;
    HWND h = ListArg(*this, rec, &combo);
    int32_t index;
    if (!h || !NumberArgs(*this, rec, 2, 1, &index)) return nullptr;
    std::string text;
    // LB_ERR or CB_ERR (-1) comes back for an index without an item, so the len > 0 test leaves
    // the text empty.
    LRESULT len = Send(h, combo, LB_GETTEXTLEN, CB_GETLBTEXTLEN, Index(index), 0);
    if (len > 0) {
        // One more character for the terminator the control writes. Item "abc" gives len 3, a
        // 4-byte buffer and got 3.
        text.assign((size_t)len + 1, '\0');
        LRESULT got = Send(h, combo, LB_GETTEXT, CB_GETLBTEXT, Index(index), (LPARAM)&text[0]);
        // Any count outside 1..len, including an error of -1, leaves the text empty.
        text.resize(got > 0 && got <= len ? (size_t)got : 0);
        // The result is cut to at most OUTPUT_BUFFER_SIZE characters.
        if (text.size() > OUTPUT_BUFFER_SIZE) text.resize(OUTPUT_BUFFER_SIZE);
    }
    SetResultText(rec, text.c_str());
    return error ? nullptr : rec;
}

StatementRecord* Keltra::CmdDeleteItem(StatementRecord* rec) {
    if (rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    bool combo;
    HWND h = ListArg(*this, rec, &combo);
    int32_t index;
    if (!h || !NumberArgs(*this, rec, 2, 1, &index)) return nullptr;
    Send(h, combo, LB_DELETESTRING, CB_DELETESTRING, Index(index), 0);
    return error ? nullptr : rec;
}

StatementRecord* Keltra::CmdGetItemCount(StatementRecord* rec) {
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    bool combo;
    HWND h = ListArg(*this, rec, &combo);
    if (!h) return nullptr;
    // The control's count goes straight into the result, so an error value of -1 passes through as
    // it is.
    SetResultInt(rec, (int32_t)Send(h, combo, LB_GETCOUNT, CB_GETCOUNT, 0, 0));
    return rec;
}

// A combo box has one selection; a list box's item says whether it is one.
StatementRecord* Keltra::CmdIsItemSelected(StatementRecord* rec) {
    if (rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    bool combo;
    HWND h = ListArg(*this, rec, &combo);
    int32_t index;
    if (!h || !NumberArgs(*this, rec, 2, 1, &index)) return nullptr;
    int selected;
    if (combo) {
        // CB_GETCURSEL returns the single selected index, or -1 for none. The result is 1 only
        // when it equals the argument.
        selected = SendMessageA(h, CB_GETCURSEL, 0, 0) == index;
    } else {
        LRESULT s = SendMessageA(h, LB_GETSEL, Index(index), 0);
        // LB_GETSEL gives a positive value for a selected item, 0 for an unselected one and LB_ERR
        // for a bad index, so only the first counts as selected.
        selected = s != 0 && s != LB_ERR;
    }
    SetResultInt(rec, selected);
    return rec;
}

StatementRecord* Keltra::CmdGetSelection(StatementRecord* rec) {
    if (rec->argCount != 2) return Fail(ERR_ARG_COUNT);
    bool combo;
    HWND h = ListArg(*this, rec, &combo);
    if (!h) return nullptr;
    // -1 when nothing is selected.
    SetResultInt(rec, (int32_t)Send(h, combo, LB_GETCURSEL, CB_GETCURSEL, 0, 0));
    return rec;
}

// A list box that keeps several selected items gets one more; any other
// list selects only this one.
StatementRecord* Keltra::CmdSelectItem(StatementRecord* rec) {
    if (rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    bool combo;
    HWND h = ListArg(*this, rec, &combo);
    int32_t index;
    if (!h || !NumberArgs(*this, rec, 2, 1, &index)) return nullptr;
    // Read before the branch, but only the list-box branches use it.
    LONG style = GetWindowLongA(h, GWL_STYLE);
    if (combo) SendMessageA(h, CB_SETCURSEL, Index(index), 0);
    else if (style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) SendMessageA(h, LB_SETSEL, TRUE, (LPARAM)(intptr_t)index);
    else SendMessageA(h, LB_SETCURSEL, Index(index), 0);
    return error ? nullptr : rec;
}

StatementRecord* Keltra::CmdSetHorizontalExtent(StatementRecord* rec) {
    if (rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    bool combo;
    HWND h = ListArg(*this, rec, &combo);
    int32_t width;
    if (!h || !NumberArgs(*this, rec, 2, 1, &width)) return nullptr;
    Send(h, combo, LB_SETHORIZONTALEXTENT, CB_SETHORIZONTALEXTENT, Index(width), 0);
    return rec;
}

StatementRecord* Keltra::CmdSetColumnWidth(StatementRecord* rec) {
    if (rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    // Only list boxes have columns, so the mask has one bit and the found family is not needed.
    HWND h = FamilyArg(*this, rec, 1u << FAMILY_LISTBOX, nullptr);
    int32_t width;
    if (!h || !NumberArgs(*this, rec, 2, 1, &width)) return nullptr;
    SendMessageA(h, LB_SETCOLUMNWIDTH, Index(width), 0);
    return rec;
}

void BindListStatements(Keltra& k) {
    // Each statement code's slot in the interpreter's handler table gets its method.
    k.handlers[CODE_ADDITEM] = &Keltra::CmdAddItem;
    k.handlers[CODE_INSERTITEM] = &Keltra::CmdInsertItem;
    k.handlers[CODE_GETITEMTEXT] = &Keltra::CmdGetItemText;
    k.handlers[CODE_DELETEITEM] = &Keltra::CmdDeleteItem;
    k.handlers[CODE_GETITEMCOUNT] = &Keltra::CmdGetItemCount;
    k.handlers[CODE_ISITEMSELECTED] = &Keltra::CmdIsItemSelected;
    k.handlers[CODE_GETSELECTION] = &Keltra::CmdGetSelection;
    k.handlers[CODE_SELECTITEM] = &Keltra::CmdSelectItem;
    k.handlers[CODE_SETHORIZONTALEXTENT] = &Keltra::CmdSetHorizontalExtent;
    k.handlers[CODE_SETCOLUMNWIDTH] = &Keltra::CmdSetColumnWidth;
}
