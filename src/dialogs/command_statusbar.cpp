// Control commands of status bars: parts from an INT array, part texts,
// resizing to the parent.
#include "dialogs/command.h"
#include <commctrl.h>
#include <cstring>
#include <vector>

enum { MOST_PARTS = 256 };   // what a status bar takes

// Count a3 parts whose right edges are the first elements of the INT array
// a4. An argument that is no variable sets nothing; a count beyond the
// array or the status bar's limit is error 7.
static bool SetParts(ControlCommand& c) {
    int32_t count;
    if (!c.Number(3, &count)) return false;
    ValueRecord v;
    if (!c.k.EvaluateArgument(&v, c.rec, 4, T_ANYTHING)) return false;
    Variable* a = v.variable;
    if (!a) return true;
    if (a->type != T_INT && a->type != T_UINT) {
        c.k.error = ERR_TYPE;
        return false;
    }
    const unsigned char* first = a->base ? a->base : a->data;
    uint32_t elements = a->count ? a->count : 1;
    if (!first || count < 1 || count > MOST_PARTS || (uint32_t)count > elements) {
        c.k.error = ERR_RANGE;
        return false;
    }
    std::vector<int> edges((size_t)count);
    memcpy(edges.data(), first, sizeof(int) * (size_t)count);
    c.Send(SB_SETPARTS, (WPARAM)count, (LPARAM)edges.data());
    return true;
}

bool StatusBarCommand(ControlCommand& c) {
    switch (c.number) {
    case 0: return SetParts(c);
    case 1: {
        int32_t part;
        std::string text;
        if (!c.Number(3, &part) || !c.Text(4, &text)) return false;
        c.Send(SB_SETTEXTA, (WPARAM)(uint32_t)part, (LPARAM)text.c_str());
        return true;
    }
    case 2: c.Send(WM_SIZE); return true;
    }
    return true;
}
