/* Real input that a test program asks the watcher for.
 *
 * A program sets the caption of one of its top-level windows (or of an MDI
 * child) to "keltra-input: [SEQ] REQUEST". The watcher acts on each distinct
 * caption of a window once: it brings the window to the foreground and
 * performs REQUEST with SendInput, as a user at the keyboard and mouse
 * would. SEQ, a number, is ignored; it lets a program ask for the same
 * request again. Requests (X Y are client coordinates of that window):
 *   click X Y, rclick X Y, dblclick X Y
 *   keys TEXT                 types TEXT (shift as needed)
 *   key NAME[+NAME...]        one key or a chord, e.g. "key ALT+F"
 * NAME: ENTER ESCAPE TAB SPACE BACKSPACE DELETE INSERT HOME END PAGEUP
 * PAGEDOWN UP DOWN LEFT RIGHT F1..F12 ALT CTRL SHIFT, a letter or a digit.
 * Nothing is recorded for a request that was performed; a request that
 * cannot be understood is recorded as "watcher: bad input request", so the
 * test that asked for it fails with a reason.
 */
#include "watcher.h"
#include <string.h>
#include <wchar.h>

#define PREFIX L"keltra-input: "

/* Captions already acted on: the window and a hash of its text. */
static struct { HWND w; unsigned long long hash; } done[1024];
static int doneCount, doneNext;

static unsigned long long HashOf(const WCHAR* s) {
    unsigned long long h = 14695981039346656037ull;
    for (; *s; s++) h = (h ^ *s) * 1099511628211ull;
    return h;
}

/* Returns 1 the first time W shows this caption. */
static int FirstTime(HWND w, const WCHAR* text) {
    unsigned long long h = HashOf(text);
    for (int i = 0; i < doneCount; i++)
        if (done[i].w == w && done[i].hash == h) return 0;
    done[doneNext].w = w;
    done[doneNext].hash = h;
    doneNext = (doneNext + 1) % 1024;
    if (doneCount < 1024) doneCount++;
    return 1;
}

static void BadRequest(const WCHAR* caption, const char* why) {
    char text[2048];
    WideCharToMultiByte(CP_UTF8, 0, caption, -1, text, sizeof text, NULL, NULL);
    text[sizeof text - 1] = 0;
    fprintf(record, "watcher: bad input request \"%s\": %s\n", text, why);
    fflush(record);
}

/* The foreground window is the one that gets the keys. */
static void BringForward(HWND w, HWND top) {
    if (GetForegroundWindow() != top) {
        SetForegroundWindow(top);
        for (int i = 0; i < 40 && GetForegroundWindow() != top; i++) Sleep(25);
    }
    if (w != top)
        SendMessageTimeoutW(GetParent(w), WM_MDIACTIVATE, (WPARAM)w, 0, SMTO_ABORTIFHUNG, 1000, NULL);
}

/* Absolute mouse coordinates run from 0 to 65535 over the virtual screen;
 * rounding up maps each one back onto the same pixel. */
static LONG Normalised(int pixel, int origin, int size) {
    long long v = ((long long)(pixel - origin) * 65536 + size - 1) / size;
    return (LONG)(v < 0 ? 0 : v > 65535 ? 65535 : v);
}

static void Mouse(HWND w, int x, int y, DWORD down, DWORD up, int clicks) {
    POINT at = {x, y}, now;
    INPUT in[4];
    ClientToScreen(w, &at);
    memset(in, 0, sizeof in);
    for (int i = 0; i < 4; i++) {
        in[i].type = INPUT_MOUSE;
        in[i].mi.dx = Normalised(at.x, GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN));
        in[i].mi.dy = Normalised(at.y, GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
        in[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK |
                           (i % 2 ? up : down);
    }
    /* Under Wine the pointer follows a move a moment later; a press sent
     * before that lands where the pointer was. So move, and wait until the
     * pointer is there. */
    in[0].mi.dwFlags &= ~down;
    for (int i = 0; i < 40; i++) {
        if (i % 10 == 0) SendInput(1, in, sizeof(INPUT));
        Sleep(10);
        if (GetCursorPos(&now) && now.x == at.x && now.y == at.y) break;
    }
    in[0].mi.dwFlags |= down;
    SendInput(2 * clicks, in, sizeof(INPUT));
}

static int Extended(WORD vk) {
    switch (vk) {
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: case VK_INSERT: case VK_DELETE:
    case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
        return 1;
    }
    return 0;
}

static void KeyInput(INPUT* in, WORD vk, int up) {
    memset(in, 0, sizeof *in);
    in->type = INPUT_KEYBOARD;
    in->ki.wVk = vk;
    in->ki.wScan = (WORD)MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    in->ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (Extended(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
}

/* Types TEXT: a character on the keyboard layout as its key (with shift
 * when needed), any other as a Unicode character. */
static void Type(const WCHAR* text) {
    for (; *text; text++) {
        INPUT in[4];
        int n = 0;
        SHORT scan = VkKeyScanW(*text);
        if (scan == -1 || (HIBYTE(scan) & ~1)) {
            memset(in, 0, 2 * sizeof in[0]);
            in[0].type = in[1].type = INPUT_KEYBOARD;
            in[0].ki.wScan = in[1].ki.wScan = *text;
            in[0].ki.dwFlags = KEYEVENTF_UNICODE;
            in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
            n = 2;
        } else {
            int shift = HIBYTE(scan) & 1;
            if (shift) KeyInput(&in[n++], VK_SHIFT, 0);
            KeyInput(&in[n++], LOBYTE(scan), 0);
            KeyInput(&in[n++], LOBYTE(scan), 1);
            if (shift) KeyInput(&in[n++], VK_SHIFT, 1);
        }
        SendInput(n, in, sizeof(INPUT));
    }
}

static const struct { const WCHAR* name; WORD vk; } keyNames[] = {
    {L"ENTER", VK_RETURN}, {L"ESCAPE", VK_ESCAPE}, {L"TAB", VK_TAB}, {L"SPACE", VK_SPACE},
    {L"BACKSPACE", VK_BACK}, {L"DELETE", VK_DELETE}, {L"INSERT", VK_INSERT},
    {L"HOME", VK_HOME}, {L"END", VK_END}, {L"PAGEUP", VK_PRIOR}, {L"PAGEDOWN", VK_NEXT},
    {L"UP", VK_UP}, {L"DOWN", VK_DOWN}, {L"LEFT", VK_LEFT}, {L"RIGHT", VK_RIGHT},
    {L"ALT", VK_MENU}, {L"CTRL", VK_CONTROL}, {L"SHIFT", VK_SHIFT},
};

/* The virtual key of NAME (LEN characters), 0 when there is none. */
static WORD KeyNamed(const WCHAR* name, size_t len) {
    WCHAR c = len == 1 ? towupper(name[0]) : 0;
    if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')) return c;
    if (len >= 2 && len <= 3 && towupper(name[0]) == L'F') {
        int f = 0;
        for (size_t i = 1; i < len; i++) {
            if (name[i] < L'0' || name[i] > L'9') return 0;
            f = f * 10 + (name[i] - L'0');
        }
        return f >= 1 && f <= 12 ? (WORD)(VK_F1 + f - 1) : 0;
    }
    for (size_t i = 0; i < sizeof keyNames / sizeof keyNames[0]; i++)
        if (wcslen(keyNames[i].name) == len && !_wcsnicmp(keyNames[i].name, name, len)) return keyNames[i].vk;
    return 0;
}

/* Reads NAME[+NAME...] into KEYS; returns why it cannot, or NULL. */
static const char* ReadChord(const WCHAR* names, WORD* keys, int* count) {
    *count = 0;
    for (const WCHAR* p = names;;) {
        const WCHAR* end;
        while (*p == L' ') p++;
        end = wcschr(p, L'+');
        size_t len = end ? (size_t)(end - p) : wcslen(p);
        while (len && p[len - 1] == L' ') len--;
        if (*count == 8) return "more than 8 keys";
        if (!(keys[(*count)++] = KeyNamed(p, len))) return "unknown key name";
        if (!end) return NULL;
        p = end + 1;
    }
}

/* Presses the keys of a chord in order and lets them go in reverse. */
static void PressChord(const WORD* keys, int count) {
    INPUT in[16];
    for (int i = 0; i < count; i++) KeyInput(&in[i], keys[i], 0);
    for (int i = 0; i < count; i++) KeyInput(&in[count + i], keys[count - 1 - i], 1);
    SendInput(2 * count, in, sizeof(INPUT));
}

/* Reads "X Y" and nothing more. */
static int ReadPoint(const WCHAR* s, int* x, int* y) {
    WCHAR* end;
    *x = (int)wcstol(s, &end, 10);
    if (end == s || *end != L' ') return 0;
    s = end;
    *y = (int)wcstol(s, &end, 10);
    if (end == s) return 0;
    while (*end == L' ') end++;
    return *end == 0;
}

/* Performs REQUEST on W; returns why it cannot, or NULL. */
static const char* Perform(HWND w, HWND top, const WCHAR* request) {
    static const struct { const WCHAR* verb; DWORD down, up; int clicks; } clicks[] = {
        {L"click ", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 1},
        {L"rclick ", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 1},
        {L"dblclick ", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 2},
    };
    while (*request == L' ') request++;
    if (*request >= L'0' && *request <= L'9') {            /* the sequence number */
        while (*request >= L'0' && *request <= L'9') request++;
        if (*request != L' ') return "a sequence number must be followed by a space";
        while (*request == L' ') request++;
    }
    for (int i = 0; i < 3; i++) {
        size_t len = wcslen(clicks[i].verb);
        int x, y;
        if (wcsncmp(request, clicks[i].verb, len) != 0) continue;
        if (!ReadPoint(request + len, &x, &y)) return "expected two whole numbers X Y";
        BringForward(w, top);
        Mouse(w, x, y, clicks[i].down, clicks[i].up, clicks[i].clicks);
        return NULL;
    }
    if (!wcsncmp(request, L"keys ", 5)) {
        if (!request[5]) return "no text to type";
        BringForward(w, top);
        Type(request + 5);
        return NULL;
    }
    if (!wcsncmp(request, L"key ", 4)) {
        WORD keys[8];
        int count;
        const char* why = ReadChord(request + 4, keys, &count);
        if (why) return why;
        BringForward(w, top);
        PressChord(keys, count);
        return NULL;
    }
    return "unknown request (click, rclick, dblclick, keys, key)";
}

void ServeInputRequest(HWND w, HWND top) {
    WCHAR caption[1024];
    const char* why;
    caption[0] = 0;
    GetWindowTextW(w, caption, 1024);   /* reads the stored caption: never waits on the program */
    if (wcsncmp(caption, PREFIX, wcslen(PREFIX)) != 0 || !FirstTime(w, caption)) return;
    why = Perform(w, top, caption + wcslen(PREFIX));
    if (why) BadRequest(caption, why);
}
