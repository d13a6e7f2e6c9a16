// Making the control object of a kind and its system window on a program
// window.
#pragma once
#include "dialogs/color_control.h"
#include "dialogs/control_description.h"
#include "ui/keltra_wnd.h"

// A new control object of the kind (null for KIND_NONE).
CControlWnd* NewControlOfKind(int kind);
// Creates the described control on w and adds it to w's control list. A
// system window that cannot be made leaves no control and no error.
void CreateControlOnWindow(CKeltraWnd* w, const ControlDescription& d);
// Loads the common controls and the rich edit library once.
void LoadControlLibraries();
// The object a dialog item of the kind is attached to when the dialog shows.
CWnd* NewDialogControl(int kind, int id);
