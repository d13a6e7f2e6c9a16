// Control commands of edit fields: clipboard, undo, limits, lines, the
// modified flag, the selection and margins. Reading a line is shared
// with rich edit fields.
#include "dialogs/command.h"
#include <cstring>
#include <vector>

static WPARAM Index(int32_t i) { return (WPARAM)(intptr_t)i; }

// Characters a line read may fill (the buffer size the control is told in
// the buffer's first word).
enum { LINE_ROOM = 32766 };

bool LineTextCommand(ControlCommand& c) {
    int32_t line;
    if (!c.Number(3, &line)) return false;
    std::vector<char> buffer(LINE_ROOM + 1, '\0');
    WORD room = LINE_ROOM;
    memcpy(buffer.data(), &room, sizeof room);
    LRESULT n = c.Send(EM_GETLINE, Index(line), (LPARAM)buffer.data());
    // Only the characters copied count: an empty line copies none and
    // leaves the size word in the buffer.
    if (n < 0) n = 0;
    if (n > LINE_ROOM) n = LINE_ROOM;
    c.ResultText(std::string(buffer.data(), (size_t)n));
    return true;
}

// Sub-commands 0 to 4, the same for edit and rich edit fields: undo state,
// clear, copy, cut, forget the undo buffer.
bool EditBasics(ControlCommand& c) {
    switch (c.number) {
    case 0:  c.ResultInt(c.Send(EM_CANUNDO) ? 1 : 0); break;
    case 1:  c.Send(WM_CLEAR); break;
    case 2:  c.Send(WM_COPY); break;
    case 3:  c.Send(WM_CUT); break;
    default: c.Send(EM_EMPTYUNDOBUFFER); break;
    }
    return true;
}

bool EditCommand(ControlCommand& c) {
    int32_t a[2];
    std::string text;
    switch (c.number) {
    case 0: case 1: case 2: case 3: case 4: return EditBasics(c);
    case 5:  c.ResultInt((int32_t)c.Send(EM_GETFIRSTVISIBLELINE)); return true;
    case 6:
        if (!c.Number(3, a)) return false;
        c.Send(EM_SETLIMITTEXT, Index(a[0]));
        return true;
    case 7:  c.ResultInt((int32_t)c.Send(EM_GETLIMITTEXT)); return true;
    case 8:  return LineTextCommand(c);
    case 9:  c.ResultInt((int32_t)c.Send(EM_GETLINECOUNT)); return true;
    case 10: c.ResultInt(c.Send(EM_GETMODIFY) ? 1 : 0); return true;
    case 11:
        if (!c.Number(3, a)) return false;
        c.Send(EM_SETMODIFY, Index(a[0]));
        return true;
    case 12:
        if (!c.Number(3, &a[0]) || !c.Number(4, &a[1])) return false;
        c.Send(EM_SETSEL, Index(a[0]), (LPARAM)a[1]);
        c.Send(EM_SCROLLCARET);
        return true;
    case 13: {
        DWORD start = 0, end = 0;
        c.Send(EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        return c.Store(3, (int32_t)start) && c.Store(4, (int32_t)end);
    }
    case 14:
    case 15:
        if (!c.Integer(3, a)) return false;
        c.ResultInt((int32_t)c.Send(c.number == 14 ? EM_LINEFROMCHAR : EM_LINELENGTH, Index(a[0])));
        return true;
    case 16: c.Send(WM_PASTE); return true;
    case 17:
        if (!c.Text(3, &text)) return false;
        c.Send(EM_REPLACESEL, TRUE, (LPARAM)text.c_str());
        return true;
    case 18:
        if (!c.Number(3, &a[0]) || !c.Number(4, &a[1])) return false;
        c.Send(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM((WORD)a[0], (WORD)a[1]));
        return true;
    case 19: c.Send(EM_UNDO); return true;
    }
    return true;
}
