// The keywords of the readable source language: the statement table's
// names (statements.cpp) and the named predefined constants. The front
// end, "keltra dump" and the language reference (docs/) all come from
// these tables.
#include "keywords.h"
#include "statements.h"
#include <cstring>
#include <strings.h>

// Maps each predefined constant name to its index. The entries are not sorted by index, so both
// lookups below scan linearly. Related names such as WS_MINIMIZEBOX and WS_MINBOX have different
// indices.
const ConstantName kConstantNames[] = {
    {  0, "EVENT_MESSAGE", "event entry: the message number or event number"},
    {  1, "EVENT_PARAM1", "event entry: the first parameter (scroll code)"},
    {  2, "EVENT_PARAM2", "event entry: the second parameter (key flags, thumb position)"},
    {  3, "EVENT_X", "event entry: x of a mouse event"},
    {  4, "EVENT_Y", "event entry: y of a mouse event"},
    { 47, "EVENT_NOTIFY", "event entry: control notification code"},
    { 55, "EVENT_MENU_ID", "event entry: the menu item picked last"},
    { 63, "EVENT_CONTROL_ID", "event entry: the control of the event"},
    { 72, "EVENT_WINDOW", "event entry: the window or dialog of the event"},
    { 70, "IO_STATUS", "status of the last file operation (0 success, 205-207 open failed, 999 nothing read)"},
    {  5, "WS_MINIMIZEBOX", "window style: minimize box"},
    { 18, "WS_MINBOX", "window style: minimize box"},
    { 11, "WS_MAXIMIZEBOX", "window style: maximize box"},
    { 20, "WS_MAXBOX", "window style: maximize box"},
    { 12, "WS_POPUP", "window style: popup"},
    { 13, "WS_MINIMIZE", "window style: minimized"},
    { 14, "WS_MAXIMIZE", "window style: maximized"},
    { 16, "WS_THICKFRAME", "window style: sizing frame"},
    { 17, "WS_CAPTION", "window style: caption"},
    { 19, "WS_SYSMENU", "window style: system menu"},
    { 21, "WS_HSCROLL", "window style: horizontal scroll bar"},
    { 22, "WS_VSCROLL", "window style: vertical scroll bar"},
    { 50, "WS_CLIPCHILDREN", "window style: clip children"},
    { 71, "WS_BORDER", "window style: border"},
    { 23, "WM_LBUTTONDBLCLK", "message: left double click"},
    { 24, "WM_LBUTTONUP", "message: left button up"},
    { 25, "WM_RBUTTONUP", "message: right button up"},
    { 26, "WM_MOUSEMOVE", "message: mouse move"},
    { 27, "WM_LBUTTONDOWN", "message: left button down"},
    { 28, "WM_RBUTTONDOWN", "message: right button down"},
    { 29, "WM_RBUTTONDBLCLK", "message: right double click"},
    { 34, "WM_INITMENU", "message: menu initialisation"},
    { 39, "WM_HSCROLL", "message: horizontal scroll"},
    { 40, "WM_VSCROLL", "message: vertical scroll"},
    { 41, "WM_INITDIALOG", "message: dialog initialisation"},
    { 43, "WM_CHAR", "message: character"},
    { 44, "WM_KEYDOWN", "message: key down"},
    { 45, "WM_KEYUP", "message: key up"},
    { 48, "WM_TIMER", "message: timer"},
    { 49, "WM_PAINT", "message: paint"},
    { 30, "EV_CONTROL", "event: control notification"},
    { 31, "EV_CLOSE", "event: close request"},
    { 32, "EV_MENU", "event: menu pick"},
    { 33, "EV_RESERVED", "event number that is never made"},
    { 38, "EV_SIZE", "event: size"},
    {180, "EV_BEFORE_NAVIGATE", "event: browser before navigate"},
    {187, "EV_NAVIGATE_COMPLETE", "event: browser navigate complete"},
    {490, "EV_ERASE", "event: erase background"},
    {229, "NM_CLICK", "notification: click"},
    {230, "NM_DBLCLK", "notification: double click"},
    {231, "NM_KILLFOCUS", "notification: kill focus"},
    {232, "NM_SETFOCUS", "notification: set focus"},
    {233, "NM_OUTOFMEMORY", "notification: out of memory"},
    {234, "NM_RCLICK", "notification: right click"},
    {235, "NM_RDBLCLK", "notification: right double click"},
    {236, "NM_RETURN", "notification: return"},
    {237, "LVN_COLUMNCLICK", "list view: column click"},
    {238, "LVN_KEYDOWN", "list view: key down"},
    {239, "LVN_BEGINLABELEDIT", "list view: begin label edit"},
    {240, "LVN_ENDLABELEDIT", "list view: end label edit"},
    {241, "LVN_ITEMCHANGED", "list view: item changed"},
    {242, "LVN_ITEMCHANGING", "list view: item changing"},
    {243, "LVN_INSERTITEM", "list view: insert item"},
    {244, "LVN_DELETEITEM", "list view: delete item"},
    {245, "EN_SELCHANGE", "rich edit: selection change"},
    {246, "EN_REQUESTRESIZE", "rich edit: request resize"},
};
// Derived from the array size, so adding an entry needs no other change.
const int kConstantNameCount = sizeof kConstantNames / sizeof kConstantNames[0];

// word need not be NUL-terminated, because len bounds it. Returns -1 when StatementOfWord finds no
// statement.
int FindSlotKeyword(const char* word, size_t len) {
    const StatementInfo* st = StatementOfWord(word, len);
    return st ? st->slot : -1;
}

int FindConstantName(const char* word, size_t len) {
    // The length test makes strncasecmp compare the whole name. "event_x" with len 7 matches
    // EVENT_X and gives 3, while "EVENT" with len 5 cannot match as a prefix of EVENT_MESSAGE.
    for (int i = 0; i < kConstantNameCount; i++)
        if (strlen(kConstantNames[i].name) == len &&
            strncasecmp(kConstantNames[i].name, word, len) == 0)
            return kConstantNames[i].index;
    return -1;
}

std::string SlotKeywordName(int slot) {
    const StatementInfo* st = StatementOfSlot(slot);
    // Takes the first space-separated word of the statement's names. Unlike SlotName, a slot with
    // no statement gives "" rather than "?".
    return st ? std::string(st->names, strcspn(st->names, " ")) : std::string();
}

std::string ConstantNameOf(int index) {
    // Returns the first entry with that index, in table order, or "" when there is none.
    for (int i = 0; i < kConstantNameCount; i++)
        if (kConstantNames[i].index == index) return kConstantNames[i].name;
    return std::string();
}
