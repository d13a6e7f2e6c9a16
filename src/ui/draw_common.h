// Steps every drawing statement shares: the argument count and the
// window, the context bracket, and coordinates the system can draw.
#pragma once
#include <cstdint>
#include "ui/ui_args.h"

// The window of a drawing statement that takes lo..hi arguments (window
// included). Null with error 56 for another count, 25 for no live window.
CKeltraWnd* DrawWindowArg(Keltra& k, StatementRecord* rec, int lo, int hi);

// BeginDraw of w; null with error 25 when its system window is gone.
HDC AcquireDraw(Keltra& k, CKeltraWnd* w);

// Whether dc stays handed out after this statement's EndDraw (a context
// the program holds, or the print or erase context): what the statement
// leaves selected in it is still in use afterwards. Ask before EndDraw.
bool ContextOutlives(const CKeltraWnd* w, HDC dc);

// Keeps a pen or font (kind OBJ_PEN, OBJ_FONT) that a statement leaves
// selected in a context that outlives it, and deletes it once that
// context no longer has it selected (a selected object cannot be
// deleted). Each drawing statement sweeps the kept objects.
void KeepUntilDeselected(HDC dc, HGDIOBJ obj, UINT kind);
void SweepDeselected();

// Coordinates are clamped to +-COORD_LIMIT before they reach the system:
// far beyond any screen, yet small enough that the system's own sums
// (right - left, ellipse outlines as point lists) neither overflow nor
// grow without bound.
enum { COORD_LIMIT = 1 << 18 };
int ClampCoord(int64_t v);

// The colour a shape is drawn in when the statement names none: the
// context's text colour, which is that of the window's pen.
COLORREF DefaultShapeColour(HDC dc);
