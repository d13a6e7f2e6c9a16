#include "runtime/console_state.h"
#include "ui/bind.h"

void DrawWindowText(Keltra& k, uintptr_t window, const char* text, size_t len);   // draw_text.cpp

// The drawing statements and the print statement's output into windows.
void BindDrawing(Keltra& k) {
    k.handlers[26] = &Keltra::CmdSetBackMode;
    k.handlers[28] = &Keltra::CmdMoveTo;
    k.handlers[30] = &Keltra::CmdSetPenColor;
    k.handlers[31] = &Keltra::CmdSetBackColor;
    k.handlers[32] = &Keltra::CmdSetDrawMode;
    k.handlers[33] = &Keltra::CmdSetFont;
    k.handlers[38] = &Keltra::CmdFloodFill;
    k.handlers[46] = &Keltra::CmdDrawLine;
    k.handlers[47] = &Keltra::CmdSetPixel;
    k.handlers[48] = &Keltra::CmdDrawRect;
    k.handlers[49] = &Keltra::CmdDrawCircle;
    k.handlers[50] = &Keltra::CmdDrawEllipse;
    k.handlers[141] = &Keltra::CmdSetLineStyle;
    k.handlers[146] = &Keltra::CmdGetDrawContext;
    k.handlers[147] = &Keltra::CmdReleaseDrawContext;
    k.handlers[211] = &Keltra::CmdTextExtent;
    k.handlers[219] = &Keltra::CmdGetPixel;
    k.handlers[225] = &Keltra::CmdClearWindow;
    k.handlers[246] = &Keltra::CmdGetDrawPosition;
    k.handlers[248] = &Keltra::CmdGetCaretPos;
    Console(k).drawText = &DrawWindowText;
}
