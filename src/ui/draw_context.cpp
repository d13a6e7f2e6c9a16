// A window's drawing context handed to the program (for library calls)
// and taken back. Between the two every drawing statement of the window
// draws into that context, and the screen shows it all on release.
#include "ui/draw_common.h"

// The context handle as a program holds it: the low 32 bits, which are
// all that is significant in a context handle on 64-bit Windows.
static int32_t ProgramHandle(HDC dc) {
    return (int32_t)(uint32_t)(uintptr_t)dc;
}

StatementRecord* Keltra::CmdGetDrawContext(StatementRecord* rec) {
    CKeltraWnd* w = DrawWindowArg(*this, rec, 1, 1);
    if (!w) return nullptr;
    HDC dc = AcquireDraw(*this, w);
    if (!dc) return nullptr;
    SetResultInt(rec, ProgramHandle(dc));
    return rec;
}

// Only the context the window has handed out now is taken back; any
// other handle is error 25 and is never used.
StatementRecord* Keltra::CmdReleaseDrawContext(StatementRecord* rec) {
    CKeltraWnd* w = DrawWindowArg(*this, rec, 2, 2);
    int32_t handle;
    if (!w || !NumberArgs(*this, rec, 1, 1, &handle)) return nullptr;
    const HDC handedOut[] = {w->m_pPrintDC, w->m_pEraseDC,
                             w->m_nDrawDepth > 0 ? w->m_pDrawDC : nullptr};
    for (HDC dc : handedOut) {
        if (!dc || ProgramHandle(dc) != handle) continue;
        w->EndDraw(dc, 1);
        return rec;
    }
    return Fail(ERR_NO_OBJECT);
}
