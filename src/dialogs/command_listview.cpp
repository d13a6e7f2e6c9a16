// Control commands of list views: items, columns, sub-item texts and the
// selection. A column made or renamed here is as wide as its heading plus
// the measuring text "XX", both measured in the list view's font.
#include "dialogs/command.h"
#include <commctrl.h>
#include <cstring>
#include <vector>

// The cast through intptr_t sign-extends, so -1 reaches the control as an all-ones WPARAM, as
// LVM_FINDITEMA in case 14 needs for a search from the start.
static WPARAM Index(int32_t i) { return (WPARAM)(intptr_t)i; }

// Pixel width of a heading with the room the measuring text gives.
static int HeadingWidth(const ControlCommand& c, const std::string& heading) {
    // Both widths come from LVM_GETSTRINGWIDTHA in the list view's font; an empty heading gets
    // just the width of "XX".
    int text = (int)c.Send(LVM_GETSTRINGWIDTHA, 0, (LPARAM)heading.c_str());
    int room = (int)c.Send(LVM_GETSTRINGWIDTHA, 0, (LPARAM)"XX");
    return text + room;
}

// The text of an item's sub-item, read in a buffer that grows until the
// text fits or reaches the result's capacity.
static std::string SubItemText(const ControlCommand& c, int32_t item, int32_t sub) {
    std::vector<char> buffer(256);
    for (;;) {
        LVITEMA it = {};
        it.iSubItem = sub;
        it.pszText = buffer.data();
        it.cchTextMax = (int)buffer.size();
        LRESULT n = c.Send(LVM_GETITEMTEXTA, Index(item), (LPARAM)&it);
        // No text, or no such item, gives an empty string.
        if (n <= 0) return std::string();
        // A copy that leaves a spare character is complete: a 300-character text returns 255 from
        // the 256 buffer, which fails the test, so the buffer grows to 512, and the next call gets
        // 300, and 301 < 512 ends the loop. Once the buffer passes OUTPUT_BUFFER_SIZE, the text is
        // returned cut.
        if ((size_t)n + 1 < buffer.size() || buffer.size() > OUTPUT_BUFFER_SIZE)
            return std::string(buffer.data(), strnlen(buffer.data(), buffer.size() - 1));
        buffer.assign(buffer.size() * 2, '\0');
    }
}

static bool InsertColumn(ControlCommand& c, bool replace) {
    int32_t column;
    std::string heading;
    if (!c.Number(3, &column) || !c.Text(4, &heading)) return false;
    LVCOLUMNA col = {};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    // An empty heading still points at the string's terminator, so the control gets "".
    col.pszText = &heading[0];
    col.cx = HeadingWidth(c, heading);
    // Only an insertion sets alignment and sub-item; renaming (case 8) changes text and width
    // alone.
    if (!replace) {
        col.mask |= LVCF_FMT | LVCF_SUBITEM;
        col.fmt = LVCFMT_LEFT;
        col.iSubItem = column;
    }
    c.Send(replace ? LVM_SETCOLUMNA : LVM_INSERTCOLUMNA, Index(column), (LPARAM)&col);
    return true;
}

bool ListViewCommand(ControlCommand& c) {
    int32_t a[2];
    std::string text;
    switch (c.number) {
    case 0:
        c.Send(LVM_DELETEALLITEMS);
        return true;
    case 1:
    case 2:
        if (!c.Number(3, a)) return false;
        // Case 1 deletes a column, case 2 an item.
        c.Send(c.number == 1 ? LVM_DELETECOLUMN : LVM_DELETEITEM, Index(a[0]));
        return true;
    case 3: {
        if (!c.Number(3, a) || !c.Text(4, &text)) return false;
        LVITEMA it = {};
        it.mask = LVIF_TEXT;
        // The item goes at position a[0]; the index the control returns is not kept.
        it.iItem = a[0];
        it.pszText = &text[0];
        c.Send(LVM_INSERTITEMA, 0, (LPARAM)&it);
        return true;
    }
    case 4:
    case 8:
        return InsertColumn(c, c.number == 8);
    case 5: {
        if (!c.Number(3, &a[0]) || !c.Number(4, &a[1]) || !c.Text(5, &text)) return false;
        LVITEMA it = {};
        // Sub-item 0 is the item's own label.
        it.iSubItem = a[1];
        it.pszText = &text[0];
        c.Send(LVM_SETITEMTEXTA, Index(a[0]), (LPARAM)&it);
        return true;
    }
    case 6:
        if (!c.Number(3, &a[0]) || !c.Number(4, &a[1])) return false;
        c.ResultText(SubItemText(c, a[0], a[1]));
        return true;
    case 7:
        c.ResultInt((int32_t)c.Send(LVM_GETSELECTEDCOUNT));
        return true;
    case 9: {
        if (!c.Number(3, a)) return false;
        char heading[256] = "";
        LVCOLUMNA col = {};
        col.mask = LVCF_TEXT;
        col.pszText = heading;
        col.cchTextMax = sizeof heading;
        // A failed read gives an empty heading, and the last byte is forced to 0 even when the
        // control filled the buffer.
        if (!c.Send(LVM_GETCOLUMNA, Index(a[0]), (LPARAM)&col)) heading[0] = 0;
        heading[sizeof heading - 1] = 0;
        c.ResultText(heading);
        return true;
    }
    case 10:
        if (!c.Number(3, &a[0]) || !c.Number(4, &a[1])) return false;
        c.Send(LVM_SETCOLUMNWIDTH, Index(a[0]), MAKELPARAM((WORD)a[1], 0));
        return true;
    case 11:
        if (!c.Number(3, a)) return false;
        c.ResultInt((int32_t)c.Send(LVM_GETCOLUMNWIDTH, Index(a[0])));
        return true;
    case 12: {
        if (!c.Number(3, a)) return false;
        LVITEMA it = {};
        // The state mask limits the change to the selected bit, so focus and other states stay as
        // they were.
        it.state = it.stateMask = LVIS_SELECTED;
        c.Send(LVM_SETITEMSTATE, Index(a[0]), (LPARAM)&it);
        return true;
    }
    case 13:
        if (!c.Number(3, a)) return false;
        // Only the selected bit is asked for and tested, so the result is 1 or 0.
        c.ResultInt(c.Send(LVM_GETITEMSTATE, Index(a[0]), LVIS_SELECTED) & LVIS_SELECTED ? 1 : 0);
        return true;
    case 14: {
        if (!c.Text(3, &text)) return false;
        LVFINDINFOA find = {};
        find.flags = LVFI_STRING;
        find.psz = text.c_str();
        // The result is the found item's index, or -1 when no item has that text.
        c.ResultInt((int32_t)c.Send(LVM_FINDITEMA, Index(-1), (LPARAM)&find));
        return true;
    }
    case 15:
        c.ResultInt((int32_t)c.Send(LVM_GETTOPINDEX));
        return true;
    case 16:
        c.ResultInt((int32_t)c.Send(LVM_GETITEMCOUNT));
        return true;
    }
    return true;
}
