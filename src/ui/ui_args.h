// Argument forms shared by the window, drawing and control statements.
// Each returns null / false with the interpreter's error code set.
#pragma once
#include "engine/keltra.h"
#include "ui/keltra_wnd.h"

// A WINDOW value (expected type WINDOW): the live window it names. A null
// object, or a number or cell that names no live window, is error 25.
CKeltraWnd* WindowArg(Keltra& k, StatementRecord* rec, int index);
// A WINDOW or DIALOG value (expected type window-or-dialog); error 25 as above.
CWnd* TargetArg(Keltra& k, StatementRecord* rec, int index);
// Arguments [from, from + n) as 32-bit numbers (expected type any number).
bool NumberArgs(Keltra& k, StatementRecord* rec, int from, int n, int32_t* out);
// An INT or UINT variable to write a result into: its storage. A value that
// is not a variable is error 14.
int32_t* IntVariableArg(Keltra& k, StatementRecord* rec, int index);
// The child of w's system window with program identifier id (id + 2024),
// else null with error 30.
HWND ControlOf(Keltra& k, CWnd* w, int32_t id);

// The nine arguments of the statements that open a window or define a
// dialog: an empty variable of varType (14 for another type, 26 when it
// holds an object), x, y, width, height, style, the parent (evaluated as
// parentType; anything that is not one gives no parent), the title (at
// most 254 characters) and the handler subroutine (14 for anything else).
struct OpenArgs {
    Variable* var;
    int32_t n[5];
    CWnd* parent;
    char title[255];
    Variable* handler;
};
bool ReadOpenArgs(Keltra& k, StatementRecord* rec, int varType, int parentType, OpenArgs* out);
// The object address a WINDOW or DIALOG cell holds, and storing one.
void* ReadObjectCell(const unsigned char* cell);
void WriteObjectCell(unsigned char* cell, void* object);
