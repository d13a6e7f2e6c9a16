// The event dispatch: a window's or dialog's message becomes a call of its
// handler subroutine, described by entries of the constant table.
#pragma once
#include "ui/wnd.h"

// Event numbers the engine makes.
enum : UINT {
    EVENT_CLOSE = 0x8002, EVENT_MENU = 0x8003, EVENT_CONTROL = 0x8004,
    EVENT_SIZE = 0x8009, EVENT_BEFORE_NAVIGATE = 0x800D,
    EVENT_NAVIGATE_COMPLETE = 0x800E, EVENT_ERASE = 0x800F,
};

// Program identifiers n are made as n + 2024 and reported back as n.
enum { CONTROL_ID_BASE = 2024 };

// Event entries of the constant table.
enum { ENTRY_MESSAGE = 0, ENTRY_PARAM1 = 1, ENTRY_PARAM2 = 2, ENTRY_X = 3, ENTRY_Y = 4,
       ENTRY_NOTIFY = 47, ENTRY_MENU_ID = 55, ENTRY_CONTROL_ID = 63, ENTRY_WINDOW = 72 };

// Runs target's handler for one message and gives its result (an INT
// return value, else 0). Does nothing, giving 0, while the error code is
// set or no program is loaded. x, y: the message's point (0 when the
// record is made by the engine).
int DispatchEvent(Keltra& k, CWnd* target, UINT msg, WPARAM wp, LPARAM lp, int x, int y);
