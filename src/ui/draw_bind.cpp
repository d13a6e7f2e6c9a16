/*
 * Fills the interpreter's statement table so that each drawing statement code runs its Keltra
 * member, and hooks the print statement's window output to DrawWindowText through the console
 * state.
 */
#include "runtime/console_state.h"
#include "ui/bind.h"

// Its signature must match the console's drawText pointer assigned below.
void DrawWindowText(Keltra& k, uintptr_t window, const char* text, size_t len);   // draw_text.cpp

// The drawing statements and the print statement's output into windows.
void BindDrawing(Keltra& k) {
    // These four members all call SetDrawState, which picks its action by rec->code, so each must
    // stay bound to its own code.
    k.handlers[CODE_SETBACKMODE] = &Keltra::CmdSetBackMode;
    k.handlers[CODE_MOVETO] = &Keltra::CmdMoveTo;
    k.handlers[CODE_SETPENCOLOR] = &Keltra::CmdSetPenColor;
    k.handlers[CODE_SETBACKCOLOR] = &Keltra::CmdSetBackColor;
    k.handlers[CODE_SETDRAWMODE] = &Keltra::CmdSetDrawMode;
    k.handlers[CODE_SETFONT] = &Keltra::CmdSetFont;
    k.handlers[CODE_FLOODFILL] = &Keltra::CmdFloodFill;
    k.handlers[CODE_DRAWLINE] = &Keltra::CmdDrawLine;
    k.handlers[CODE_SETPIXEL] = &Keltra::CmdSetPixel;
    k.handlers[CODE_DRAWRECT] = &Keltra::CmdDrawRect;
    k.handlers[CODE_DRAWCIRCLE] = &Keltra::CmdDrawCircle;
    k.handlers[CODE_DRAWELLIPSE] = &Keltra::CmdDrawEllipse;
    k.handlers[CODE_SETLINESTYLE] = &Keltra::CmdSetLineStyle;
    k.handlers[CODE_GETDRAWCONTEXT] = &Keltra::CmdGetDrawContext;
    k.handlers[CODE_RELEASEDRAWCONTEXT] = &Keltra::CmdReleaseDrawContext;
    k.handlers[CODE_TEXTEXTENT] = &Keltra::CmdTextExtent;
    k.handlers[CODE_GETPIXEL] = &Keltra::CmdGetPixel;
    k.handlers[CODE_CLEARWINDOW] = &Keltra::CmdClearWindow;
    k.handlers[CODE_GETDRAWPOSITION] = &Keltra::CmdGetDrawPosition;
    k.handlers[CODE_GETCARETPOS] = &Keltra::CmdGetCaretPos;
    // DrawWindowText silently skips a window that is no longer open.
    Console(k).drawText = &DrawWindowText;
}
