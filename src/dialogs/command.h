// The control-command statement (slot 222): one sub-command of a list
// view, edit field, rich edit field, status bar or toolbar. The dispatch
// (command_dispatch.cpp) finds the control and its class; each class's
// table is in a file of its own.
//
// Every number a program gives is passed to the control as a message
// parameter, never used as an address: the control checks its own
// indexes, and a message it refuses is no error. Texts read back are cut
// to SYSTEM_STRING0's capacity.
#pragma once
#include "dialogs/control_args.h"
#include <string>

struct ControlCommand {
    Keltra& k;
    StatementRecord* rec;
    CWnd* parent;        // may be gone after a message (a handler may close it): see ParentWindow
    HWND h;              // the control
    int32_t number;      // the sub-command

    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return SendMessageA(h, msg, wp, lp); }
    // Argument forms; false with the error code set. A missing argument is
    // error 56.
    bool Number(int index, int32_t* out);        // any number
    bool Integer(int index, int32_t* out);       // INT or UINT only, else error 20
    bool Text(int index, std::string* out);      // as text
    // An INT or UINT variable receives value; an argument that is no
    // variable receives nothing; a variable of another type is error 14.
    bool Store(int index, int32_t value);
    void ResultInt(int32_t value) { k.SetResultInt(rec, value); }
    void ResultText(const std::string& text) { k.SetResultText(rec, text.c_str()); }
    // The parent as a program window still open (null for a dialog or
    // when a handler closed it meanwhile).
    CKeltraWnd* ParentWindow() const;
};

// Number of sub-commands of each class's table.
enum { LISTVIEW_COMMANDS = 17, EDIT_COMMANDS = 20, RICHEDIT_COMMANDS = 39, STATUSBAR_COMMANDS = 3,
       TOOLBAR_COMMANDS = 10 };

// Each runs c.number of its class's table (the dispatch has checked it
// is in the table); false with the error code set.
bool ListViewCommand(ControlCommand& c);
bool EditBasics(ControlCommand& c);      // sub-commands 0 to 4 of both edit kinds
bool EditCommand(ControlCommand& c);
bool RichEditCommand(ControlCommand& c);
bool StatusBarCommand(ControlCommand& c);
bool ToolbarCommand(ControlCommand& c);

// Shared by edit and rich edit fields: the text of line argument 3 into
// SYSTEM_STRING0.
bool LineTextCommand(ControlCommand& c);
// Rich edit streaming through the STRING or FILE variable of argument 3
// (write: the contents into it); argument 4 non-zero for rich text.
bool RichEditStream(ControlCommand& c, bool write);
// Rich edit printing on a printer the user picks; margin argument 3.
bool RichEditPrint(ControlCommand& c);
