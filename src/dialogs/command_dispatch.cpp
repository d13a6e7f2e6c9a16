// Slot 222: the control-command statement. Window or dialog, control
// identifier, sub-command number, then the sub-command's arguments; the
// control's system class chooses the table.
#include "dialogs/command.h"
#include "dialogs/bind.h"
#include <cctype>
#include <cstring>

bool ControlCommand::Number(int index, int32_t* out) { return NumberArgs(k, rec, index, 1, out); }

bool ControlCommand::Integer(int index, int32_t* out) {
    ValueRecord v;
    if (!k.EvaluateArgument(&v, rec, index, T_INT)) return false;
    *out = v.intValue;
    return true;
}

bool ControlCommand::Text(int index, std::string* out) { return TextArg(k, rec, index, out); }

bool ControlCommand::Store(int index, int32_t value) {
    ValueRecord v;
    if (!k.EvaluateArgument(&v, rec, index, T_ANYTHING)) return false;
    if (!v.variable || !v.address) return true;
    if (v.type != T_INT && v.type != T_UINT) {
        k.error = ERR_TYPE;
        return false;
    }
    memcpy(v.address, &value, sizeof value);
    return true;
}

CKeltraWnd* ControlCommand::ParentWindow() const {
    CWnd* w = LiveAddress(k, parent);
    return w && !w->IsDialog() && w->Alive() ? static_cast<CKeltraWnd*>(w) : nullptr;
}

// ASCII comparison without case (the class names are ASCII).
static bool SameName(const char* a, const char* b) {
    for (; *a && *b; a++, b++)
        if (tolower((unsigned char)*a) != tolower((unsigned char)*b)) return false;
    return *a == *b;
}

struct ClassTable {
    const char* name;
    bool (*run)(ControlCommand&);
    int32_t commands;    // the table's sub-commands are 0 to commands - 1
};

// Rich edit fields of the 1.0 class report "RICHEDIT" or "RichEdit".
static const ClassTable* TableOf(HWND h) {
    static const ClassTable classes[] = {
        {"SysListView32", ListViewCommand, LISTVIEW_COMMANDS}, {"RichEdit", RichEditCommand, RICHEDIT_COMMANDS},
        {"msctls_statusbar32", StatusBarCommand, STATUSBAR_COMMANDS},
        {"ToolbarWindow32", ToolbarCommand, TOOLBAR_COMMANDS}, {"EDIT", EditCommand, EDIT_COMMANDS},
    };
    char cls[20] = "";
    GetClassNameA(h, cls, sizeof cls);
    for (const ClassTable& c : classes)
        if (SameName(cls, c.name)) return &c;
    return nullptr;
}

StatementRecord* Keltra::CmdControlCommand(StatementRecord* rec) {
    if (rec->argCount < 3) return Fail(ERR_ARG_COUNT);
    CWnd* parent = TargetArg(*this, rec, 0);
    if (!parent) return nullptr;
    int32_t id;
    if (!NumberArgs(*this, rec, 1, 1, &id)) return nullptr;
    HWND h = ControlOf(*this, parent, id);
    if (!h) return nullptr;
    ControlCommand c{*this, rec, parent, h, 0};
    if (!NumberArgs(*this, rec, 2, 1, &c.number)) return nullptr;
    const ClassTable* table = TableOf(h);
    if (!table) return Fail(ERR_CONTROL_CLASS);
    // A number the class has no command for is a program fault, not a
    // silent no-op: the program would go on with a stale result.
    if (c.number < 0 || c.number >= table->commands) return Fail(ERR_RANGE);
    if (!table->run(c)) return error ? nullptr : Fail(ERR_SYNTAX);
    return error ? nullptr : rec;
}

void BindControlCommand(Keltra& k) { k.handlers[CODE_CONTROLCOMMAND] = &Keltra::CmdControlCommand; }
