// Argument forms of the control statements.
#pragma once
#include "ui/ui_args.h"

// Control families that statements check by system class name.
enum ControlFamily { FAMILY_OTHER = -1, FAMILY_SCROLLBAR, FAMILY_LISTBOX, FAMILY_COMBOBOX, FAMILY_BUTTON };

// The family of a child window, from its class name (at most 9 characters
// read, compared exactly), or FAMILY_OTHER.
int FamilyOf(HWND h);
// Argument 0 (window or dialog) and argument 1 (the program's identifier):
// the child window. Null with the error code set (25, 30, or an
// argument's).
HWND ChildArg(Keltra& k, StatementRecord* rec);
// ChildArg, and the child must be of one of the families in mask (bits
// 1 << family): else error 31. *family gets the child's.
HWND FamilyArg(Keltra& k, StatementRecord* rec, unsigned mask, int* family);
// Argument index as text (STRING); its text is copied, since a later
// evaluation may reuse the storage.
bool TextArg(Keltra& k, StatementRecord* rec, int index, std::string* out);
// The text of a child window, or of a list's item, cut to the capacity
// of SYSTEM_STRING0 (65,535 characters).
std::string WindowTextOf(HWND h);
