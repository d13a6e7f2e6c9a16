#include "engine/keltra.h"
#include "ui/bind.h"

// The window parts of the Windows engine: windows, events and drawing.
void Keltra::BindWindows() {
    BindWindowStatements(*this);
    BindEvents(*this);
    BindDrawing(*this);
}
