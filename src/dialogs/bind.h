// Each file group of the control and dialog parts binds its own slots.
#pragma once
#include "engine/keltra.h"

void BindDialogParts(Keltra& k);   // dialogs/bind_dialogs.cpp: controls
void BindDialogStatements(Keltra& k);   // dialog_statements.cpp, pickers.cpp: dialogs
void BindControlCommand(Keltra& k);     // command_*.cpp: the control-command statement

void BindAddControls(Keltra& k);        // add_controls.cpp
void BindScrollStatements(Keltra& k);   // scroll_statements.cpp
void BindListStatements(Keltra& k);     // list_statements.cpp
void BindControlStatements(Keltra& k);  // control_statements.cpp
void BindSendMessage(Keltra& k);        // send_message.cpp
void BindToolbarStatement(Keltra& k);   // toolbar_statement.cpp
void BindBrowserCommand(Keltra& k);     // browser_command.cpp
