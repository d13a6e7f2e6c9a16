// The statements that set or read a window's drawing state: background
// mode and colour, pen colour, raster operation, position, line style,
// and the caret position.
#include "ui/draw_common.h"

// A pen colour that reaches the text colour too: the pen is left selected
// and EndDraw makes the window's pen from it. Where the context stays
// handed out, the pen stays selected and is deleted once it is not.
static void SelectPenColour(CKeltraWnd* w, HDC dc, COLORREF colour, HPEN* made) {
    HPEN pen = ShapePen(w, colour);
    if (!pen) return;   // a style the system refuses: the pen stays as it was
    SelectObject(dc, pen);
    SetTextColor(dc, colour);
    if (ContextOutlives(w, dc)) KeepUntilDeselected(dc, pen, OBJ_PEN);
    else *made = pen;
}

// Background mode, pen colour, background colour, raster operation:
// window, one number.
static StatementRecord* SetDrawState(Keltra& k, StatementRecord* rec) {
    CKeltraWnd* w = DrawWindowArg(k, rec, 2, 2);
    int32_t value;
    if (!w || !NumberArgs(k, rec, 1, 1, &value)) return nullptr;
    HDC dc = AcquireDraw(k, w);
    if (!dc) return nullptr;
    HPEN made = nullptr;
    switch (rec->code) {
    case CODE_SETBACKMODE:  SetBkMode(dc, value); break;
    case CODE_SETPENCOLOR:  SelectPenColour(w, dc, (COLORREF)value, &made); break;
    case CODE_SETBACKCOLOR: SetBkColor(dc, (COLORREF)value); break;
    case CODE_SETDRAWMODE:  SetROP2(dc, value); break;
    }
    w->EndDraw(dc, 0);
    if (made) DeleteObject(made);   // EndDraw made the window's pen from it
    return rec;
}

StatementRecord* Keltra::CmdSetBackMode(StatementRecord* rec) { return SetDrawState(*this, rec); }
StatementRecord* Keltra::CmdSetPenColor(StatementRecord* rec) { return SetDrawState(*this, rec); }
StatementRecord* Keltra::CmdSetBackColor(StatementRecord* rec) { return SetDrawState(*this, rec); }
StatementRecord* Keltra::CmdSetDrawMode(StatementRecord* rec) { return SetDrawState(*this, rec); }

StatementRecord* Keltra::CmdMoveTo(StatementRecord* rec) {
    CKeltraWnd* w = DrawWindowArg(*this, rec, 3, 3);
    int32_t p[2];
    if (!w || !NumberArgs(*this, rec, 1, 2, p)) return nullptr;
    HDC dc = AcquireDraw(*this, w);
    if (!dc) return nullptr;
    MoveToEx(dc, p[0], p[1], nullptr);
    w->EndDraw(dc, 0);
    return rec;
}

// Pen style and width of the pens later statements make. A dialog has
// no pens: the statement checks its arguments and changes nothing. The
// width is kept within MAX_PEN_WIDTH: wider pens cover any screen, and
// the system builds a wide pen's outline as a region of its full size.
enum { MAX_PEN_WIDTH = 4096 };

StatementRecord* Keltra::CmdSetLineStyle(StatementRecord* rec) {
    if (rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    CWnd* target = TargetArg(*this, rec, 0);
    int32_t v[2];
    if (!target || !NumberArgs(*this, rec, 1, 2, v)) return nullptr;
    CKeltraWnd* w = dynamic_cast<CKeltraWnd*>(target);
    if (!w) return rec;
    w->m_nPenStyle = v[0];
    w->m_nPenWidth = v[1] < 0 ? 0 : v[1] > MAX_PEN_WIDTH ? MAX_PEN_WIDTH : v[1];
    return rec;
}

// Writes x and y into the INT variables of arguments 1 and 2; the first
// that is not a variable is error 14 (x may have been written by then).
static StatementRecord* StorePoint(Keltra& k, StatementRecord* rec, POINT p) {
    int32_t* x = IntVariableArg(k, rec, 1);
    if (!x) return nullptr;
    *x = p.x;
    int32_t* y = IntVariableArg(k, rec, 2);
    if (!y) return nullptr;
    *y = p.y;
    return rec;
}

StatementRecord* Keltra::CmdGetDrawPosition(StatementRecord* rec) {
    CKeltraWnd* w = DrawWindowArg(*this, rec, 3, 3);
    if (!w) return nullptr;
    HDC dc = AcquireDraw(*this, w);
    if (!dc) return nullptr;
    POINT p = {0, 0};
    GetCurrentPositionEx(dc, &p);
    w->EndDraw(dc, 0);
    return StorePoint(*this, rec, p);
}

StatementRecord* Keltra::CmdGetCaretPos(StatementRecord* rec) {
    CKeltraWnd* w = DrawWindowArg(*this, rec, 3, 3);
    if (!w) return nullptr;
    POINT p = {0, 0};
    GetCaretPos(&p);
    return StorePoint(*this, rec, p);
}
