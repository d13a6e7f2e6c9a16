#include "ui/draw_common.h"
#include <vector>

namespace {
struct KeptObject {
    HDC dc;
    HGDIOBJ obj;
    UINT kind;
};
// Few at any time: a context holds one pen and one font, and an object
// is dropped as soon as its context selects another one or is gone.
std::vector<KeptObject> g_kept;
}

void KeepUntilDeselected(HDC dc, HGDIOBJ obj, UINT kind) {
    SweepDeselected();
    g_kept.push_back({dc, obj, kind});
}

// A context that was deleted answers null, so its objects go too.
void SweepDeselected() {
    for (size_t i = 0; i < g_kept.size();) {
        if (GetCurrentObject(g_kept[i].dc, g_kept[i].kind) == g_kept[i].obj) {
            i++;
            continue;
        }
        DeleteObject(g_kept[i].obj);
        g_kept[i] = g_kept.back();
        g_kept.pop_back();
    }
}

CKeltraWnd* DrawWindowArg(Keltra& k, StatementRecord* rec, int lo, int hi) {
    if (!g_kept.empty()) SweepDeselected();
    if (rec->argCount < lo || rec->argCount > hi) {
        k.Fail(ERR_ARG_COUNT);
        return nullptr;
    }
    return WindowArg(k, rec, 0);
}

HDC AcquireDraw(Keltra& k, CKeltraWnd* w) {
    HDC dc = w->BeginDraw();
    if (!dc) k.Fail(ERR_NO_OBJECT);
    return dc;
}

bool ContextOutlives(const CKeltraWnd* w, HDC dc) {
    if (dc == w->m_pPrintDC || dc == w->m_pEraseDC) return true;
    return dc == w->m_pDrawDC && w->m_nDrawDepth > 1;
}

int ClampCoord(int64_t v) {
    if (v > COORD_LIMIT) return COORD_LIMIT;
    if (v < -COORD_LIMIT) return -COORD_LIMIT;
    return (int)v;
}

COLORREF DefaultShapeColour(HDC dc) {
    return GetTextColor(dc);
}
