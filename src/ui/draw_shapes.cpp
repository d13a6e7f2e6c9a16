// The shape statements: lines, pixels, rectangles, circles, ellipses,
// flood fill, reading a pixel and clearing a window. Each makes its pen
// and brush for itself and deletes them before it returns.
#include <cmath>
#include "ui/draw_common.h"

// Cuts the segment a-b to the square of +-COORD_LIMIT (Liang-Barsky), so
// that a far end point keeps the line's direction; false when no part of
// it lies inside.
static bool ClipToLimit(POINT& a, POINT& b) {
    const double lim = COORD_LIMIT;
    auto inside = [lim](const POINT& p) {
        return std::fabs((double)p.x) <= lim && std::fabs((double)p.y) <= lim;
    };
    if (inside(a) && inside(b)) return true;
    double x0 = a.x, y0 = a.y, dx = (double)b.x - a.x, dy = (double)b.y - a.y;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + lim, lim - x0, y0 + lim, lim - y0};
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) { if (t > t1) return false; if (t > t0) t0 = t; }
        else          { if (t < t0) return false; if (t < t1) t1 = t; }
    }
    a = {ClampCoord(std::llround(x0 + t0 * dx)), ClampCoord(std::llround(y0 + t0 * dy))};
    b = {ClampCoord(std::llround(x0 + t1 * dx)), ClampCoord(std::llround(y0 + t1 * dy))};
    return true;
}

// Line 46: window, x, y [, colour] from the current position, or window,
// x1, y1, x2, y2 [, colour]. The window's pen is selected again
// afterwards; the position ends at the line's end point.
StatementRecord* Keltra::CmdDrawLine(StatementRecord* rec) {
    CKeltraWnd* w = DrawWindowArg(*this, rec, 3, 6);
    int32_t v[5];
    int n = rec->argCount - 1;
    if (!w || !NumberArgs(*this, rec, 1, n, v)) return nullptr;
    HDC dc = AcquireDraw(*this, w);
    if (!dc) return nullptr;
    bool twoPoints = n >= 4;
    COLORREF colour = (n == 3 || n == 5) ? (COLORREF)v[n - 1] : DefaultShapeColour(dc);
    POINT from, to;
    if (twoPoints) {
        from = {v[0], v[1]};
        to = {v[2], v[3]};
    } else {
        GetCurrentPositionEx(dc, &from);
        to = {v[0], v[1]};
    }
    HPEN pen = ShapePen(w, colour);
    POINT a = from, b = to;
    if (pen && ClipToLimit(a, b)) {
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, a.x, a.y, nullptr);
        LineTo(dc, b.x, b.y);
        SelectObject(dc, old);
    }
    if (pen) DeleteObject(pen);
    MoveToEx(dc, to.x, to.y, nullptr);
    w->EndDraw(dc, 1);
    return rec;
}

// Pixel 47: window, x, y [, colour].
StatementRecord* Keltra::CmdSetPixel(StatementRecord* rec) {
    CKeltraWnd* w = DrawWindowArg(*this, rec, 3, 4);
    int32_t v[3];
    int n = rec->argCount - 1;
    if (!w || !NumberArgs(*this, rec, 1, n, v)) return nullptr;
    HDC dc = AcquireDraw(*this, w);
    if (!dc) return nullptr;
    SetPixel(dc, v[0], v[1], n == 3 ? (COLORREF)v[2] : DefaultShapeColour(dc));
    w->EndDraw(dc, 1);
    return rec;
}

enum Shape { SHAPE_RECT, SHAPE_ELLIPSE };

static void Outline(HDC dc, Shape shape, const RECT& r) {
    if (shape == SHAPE_RECT) Rectangle(dc, r.left, r.top, r.right, r.bottom);
    else Ellipse(dc, r.left, r.top, r.right, r.bottom);
}

// colours: how many colours the statement gave after the box. None: the
// outline in the text colour; one: in that colour; two: first the shape
// filled with the second colour and outlined by the window's pen, then
// outlined again in the first colour. The inside is left as it was
// unless it is filled.
static void DrawShape(CKeltraWnd* w, HDC dc, Shape shape, const RECT& box, int colours,
                      const int32_t* colour) {
    if (colours == 2) {
        HBRUSH fill = CreateSolidBrush((COLORREF)colour[1]);
        if (fill) {
            HGDIOBJ old = SelectObject(dc, fill);
            Outline(dc, shape, box);
            SelectObject(dc, old);
            DeleteObject(fill);
        }
    }
    HPEN pen = ShapePen(w, colours ? (COLORREF)colour[0] : DefaultShapeColour(dc));
    if (!pen) return;
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Outline(dc, shape, box);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// Rectangle 48 and ellipse 50: window, x, y, width, height [, colour [,
// fill colour]]; the box excludes its right and bottom edges. More than
// seven arguments is error 1 for both.
static StatementRecord* DrawBoxStatement(Keltra& k, StatementRecord* rec, Shape shape) {
    if (rec->argCount > 7) return k.Fail(ERR_SYNTAX);
    CKeltraWnd* w = DrawWindowArg(k, rec, 5, 7);
    int32_t v[6];
    int n = rec->argCount - 1;
    if (!w || !NumberArgs(k, rec, 1, n, v)) return nullptr;
    HDC dc = AcquireDraw(k, w);
    if (!dc) return nullptr;
    RECT box = {ClampCoord(v[0]), ClampCoord(v[1]),
                ClampCoord((int64_t)v[0] + v[2]), ClampCoord((int64_t)v[1] + v[3])};
    DrawShape(w, dc, shape, box, n - 4, v + 4);
    w->EndDraw(dc, 1);
    return rec;
}

StatementRecord* Keltra::CmdDrawRect(StatementRecord* rec) {
    return DrawBoxStatement(*this, rec, SHAPE_RECT);
}

StatementRecord* Keltra::CmdDrawEllipse(StatementRecord* rec) {
    return DrawBoxStatement(*this, rec, SHAPE_ELLIPSE);
}

// Circle 49: window, cx, cy, radius [, colour [, fill colour]]. Without
// a radius the statement is accepted and draws nothing.
StatementRecord* Keltra::CmdDrawCircle(StatementRecord* rec) {
    CKeltraWnd* w = DrawWindowArg(*this, rec, 3, 6);
    int32_t v[5];
    int n = rec->argCount - 1;
    if (!w || !NumberArgs(*this, rec, 1, n, v)) return nullptr;
    if (n == 2) return rec;
    HDC dc = AcquireDraw(*this, w);
    if (!dc) return nullptr;
    int64_t cx = v[0], cy = v[1], r = v[2];
    RECT box = {ClampCoord(cx - r), ClampCoord(cy - r), ClampCoord(cx + r), ClampCoord(cy + r)};
    DrawShape(w, dc, SHAPE_ELLIPSE, box, n - 3, v + 3);
    w->EndDraw(dc, 1);
    return rec;
}

// Flood fill 38: window, x, y, colour. Every pixel connected to (x, y)
// that has its colour takes the new one; a point outside the drawing
// target fills nothing.
StatementRecord* Keltra::CmdFloodFill(StatementRecord* rec) {
    CKeltraWnd* w = DrawWindowArg(*this, rec, 4, 4);
    int32_t v[3];
    if (!w || !NumberArgs(*this, rec, 1, 3, v)) return nullptr;
    HDC dc = AcquireDraw(*this, w);
    if (!dc) return nullptr;
    COLORREF seed = GetPixel(dc, v[0], v[1]);
    HBRUSH fill = CreateSolidBrush((COLORREF)v[2]);
    if (seed != CLR_INVALID && fill) {
        HGDIOBJ old = SelectObject(dc, fill);
        ExtFloodFill(dc, v[0], v[1], seed, FLOODFILLSURFACE);
        SelectObject(dc, old);
    }
    if (fill) DeleteObject(fill);
    w->EndDraw(dc, 1);
    return rec;
}

// Pixel colour 219: window, x, y. Outside the drawing target the result
// is the system's invalid colour (all bits set).
StatementRecord* Keltra::CmdGetPixel(StatementRecord* rec) {
    CKeltraWnd* w = DrawWindowArg(*this, rec, 3, 3);
    int32_t v[2];
    if (!w || !NumberArgs(*this, rec, 1, 2, v)) return nullptr;
    HDC dc = AcquireDraw(*this, w);
    if (!dc) return nullptr;
    COLORREF c = GetPixel(dc, v[0], v[1]);
    w->EndDraw(dc, 1);
    SetResultInt(rec, (int32_t)c);
    return rec;
}

// Clear 225: window, colour. The colour becomes the window's background;
// the back buffer is filled with it, or a window without one is erased.
StatementRecord* Keltra::CmdClearWindow(StatementRecord* rec) {
    CKeltraWnd* w = DrawWindowArg(*this, rec, 2, 2);
    int32_t colour;
    if (!w || !NumberArgs(*this, rec, 1, 1, &colour)) return nullptr;
    if (!w->Alive()) return Fail(ERR_NO_OBJECT);
    w->m_crBackground = (COLORREF)colour;
    if (!w->m_bBackBuffer) {
        InvalidateRect(w->m_hWnd, nullptr, TRUE);
        return rec;
    }
    HDC dc = AcquireDraw(*this, w);
    if (!dc) return nullptr;
    RECT all = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HBRUSH fill = CreateSolidBrush((COLORREF)colour);
    if (fill) {
        FillRect(dc, &all, fill);
        DeleteObject(fill);
    }
    w->EndDraw(dc, 1);
    return rec;
}
