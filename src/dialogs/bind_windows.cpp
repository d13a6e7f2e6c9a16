#include "engine/keltra.h"
#include "ui/bind.h"
#include "dialogs/bind.h"

// The window parts of the Windows engine, bound from the top layer:
// windows, events, drawing and menus (ui/), controls and dialogs (dialogs/).
void Keltra::BindWindows() {
    BindWindowStatements(*this);
    BindEvents(*this);
    BindDrawing(*this);
    BindMenus(*this);
    BindImages(*this);
    BindDialogParts(*this);
    BindDialogStatements(*this);
    BindControlCommand(*this);
}
