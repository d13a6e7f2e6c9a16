/* A check of the test harness itself, not of the engine: a plain Win32
 * program that asks the watcher for input through its captions, prints
 * what arrives, leaves its own marked dialog to itself, and shows a
 * message box over a red rectangle for the screenshot check (probe.pixels).
 *
 * Each step sets the main window's caption to "keltra-input: REQUEST" and
 * ends when the step's events have arrived, or after three seconds with a
 * "missed" line. Steps that expect nothing wait a little and go on.
 */
#include <windows.h>
#include <stdio.h>
#include <string.h>

static const struct {
    const char* request;
    int events;               /* lines the step prints; a "keys" step prints one */
} steps[] = {
    {"click 10 20", 2},
    {"rclick 30 40", 2},
    {"dblclick 50 60", 4},
    {"keys Ab1 !", 1},
    {"key CTRL+S", 2},
    {"key ALT+F", 2},
    {"key ENTER", 1},
    {"key down", 1},
    {"key F5", 1},
    {"click 10 20", 0},       /* the same caption again: no input */
    {"2 click 10 20", 2},     /* with a sequence number: input again */
    {"jump 1 2", 0},          /* recorded by the watcher as a bad request */
};
#define STEP_COUNT (int)(sizeof steps / sizeof steps[0])

static HWND mainWindow, ownDialog;
static int step = -1, stepEvents;
static char typed[64];

static void Print(const char* line) {
    printf("%s\n", line);
    fflush(stdout);
}

static void NextStep(void);

static void StepEvent(void) {
    if (step >= 0 && step < STEP_COUNT && ++stepEvents == steps[step].events) NextStep();
}

static void MouseEvent(const char* what, LPARAM at) {
    char line[64];
    snprintf(line, sizeof line, "%s %d,%d", what, (short)LOWORD(at), (short)HIWORD(at));
    Print(line);
    StepEvent();
}

static const char* KeyName(WPARAM vk) {
    static char name[8];
    switch (vk) {
    case VK_CONTROL: return "CTRL";
    case VK_MENU: return "ALT";
    case VK_SHIFT: return "SHIFT";
    case VK_RETURN: return "ENTER";
    case VK_DOWN: return "DOWN";
    case VK_F5: return "F5";
    }
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) snprintf(name, sizeof name, "%c", (int)vk);
    else snprintf(name, sizeof name, "0x%02X", (unsigned)vk);
    return name;
}

static void KeyDown(WPARAM vk) {
    char line[64];
    snprintf(line, sizeof line, "key down %s%s%s", KeyName(vk),
             vk != VK_CONTROL && GetKeyState(VK_CONTROL) < 0 ? " with CTRL" : "",
             vk != VK_MENU && GetKeyState(VK_MENU) < 0 ? " with ALT" : "");
    Print(line);
    StepEvent();
}

/* A dialog template in memory: caption "Own dialog", one OK button. */
static INT_PTR CALLBACK OwnDialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    (void)lp;
    if (msg == WM_INITDIALOG) {
        SetPropA(dlg, "KeltraDialog", (HANDLE)1);    /* before it shows */
        SetTimer(dlg, 1, 600, NULL);
        return TRUE;
    }
    if (msg == WM_TIMER && wp == 1) {                  /* still here: ask for a click on OK */
        RECT r;
        char caption[64];
        KillTimer(dlg, 1);
        GetWindowRect(GetDlgItem(dlg, IDOK), &r);
        MapWindowPoints(NULL, dlg, (POINT*)&r, 2);
        snprintf(caption, sizeof caption, "keltra-input: click %ld %ld", (r.left + r.right) / 2,
                 (r.top + r.bottom) / 2);
        SetWindowTextA(dlg, caption);
        SetTimer(dlg, 2, 3000, NULL);
        return TRUE;
    }
    if (msg == WM_TIMER) {                             /* the click never came */
        Print("missed: the click on the own dialog");
        DestroyWindow(dlg);
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == IDOK) {
        Print("own dialog: OK clicked");
        DestroyWindow(dlg);
        return TRUE;
    }
    if (msg == WM_DESTROY) {
        KillTimer(dlg, 2);
        ownDialog = NULL;
        PostMessageA(mainWindow, WM_APP, 0, 0);
        return TRUE;
    }
    return FALSE;
}

static HWND ShowOwnDialog(void) {
    static DWORD buffer[64];
    WORD* p = (WORD*)buffer;
    DLGTEMPLATE* d = (DLGTEMPLATE*)p;
    DLGITEMTEMPLATE* item;
    d->style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME;
    d->cdit = 1;
    d->x = 10, d->y = 10, d->cx = 120, d->cy = 60;
    p = (WORD*)(d + 1);
    *p++ = 0;                                          /* no menu */
    *p++ = 0;                                          /* the dialog class */
    p += MultiByteToWideChar(CP_ACP, 0, "Own dialog", -1, (WCHAR*)p, 20);
    p = (WORD*)(((ULONG_PTR)p + 3) & ~(ULONG_PTR)3);
    item = (DLGITEMTEMPLATE*)p;
    item->style = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON;
    item->x = 35, item->y = 20, item->cx = 50, item->cy = 14;
    item->id = IDOK;
    p = (WORD*)(item + 1);
    *p++ = 0xFFFF;
    *p++ = 0x0080;                                     /* a button */
    p += MultiByteToWideChar(CP_ACP, 0, "OK", -1, (WCHAR*)p, 4);
    *p++ = 0;                                          /* no creation data */
    return CreateDialogIndirectParamA(GetModuleHandleA(NULL), d, mainWindow, OwnDialogProc, 0);
}

static void NextStep(void) {
    char caption[128];
    KillTimer(mainWindow, 1);
    if (step >= 0 && step < STEP_COUNT && !strncmp(steps[step].request, "keys ", 5)) {
        snprintf(caption, sizeof caption, "typed: %s", typed);
        Print(caption);
    }
    step++;
    stepEvents = 0;
    typed[0] = 0;
    if (step == STEP_COUNT) {
        ownDialog = ShowOwnDialog();
        return;
    }
    snprintf(caption, sizeof caption, "keltra-input: %s", steps[step].request);
    SetWindowTextA(mainWindow, caption);
    SetTimer(mainWindow, 1, steps[step].events ? 3000 : 500, NULL);
}

static LRESULT CALLBACK MainProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        RECT red = {100, 100, 300, 200};
        HDC dc = BeginPaint(w, &ps);
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &red, brush);
        DeleteObject(brush);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: MouseEvent("left down", lp); return 0;
    case WM_LBUTTONUP: MouseEvent("left up", lp); return 0;
    case WM_LBUTTONDBLCLK: MouseEvent("left double", lp); return 0;
    case WM_RBUTTONDOWN: MouseEvent("right down", lp); return 0;
    case WM_RBUTTONUP: MouseEvent("right up", lp); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (step >= 0 && step < STEP_COUNT && !strncmp(steps[step].request, "key ", 4)) KeyDown(wp);
        return 0;
    case WM_CHAR:
        if (step >= 0 && step < STEP_COUNT && !strncmp(steps[step].request, "keys ", 5) &&
            strlen(typed) + 1 < sizeof typed) {
            size_t n = strlen(typed);
            typed[n] = (char)wp;
            typed[n + 1] = 0;
            if (n + 1 == strlen(steps[step].request) - 5) StepEvent();
        }
        return 0;
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        return 0;                                      /* no menu mode */
    case WM_TIMER:
        if (wp == 1 && step < STEP_COUNT) {
            if (steps[step].events) {
                char line[128];
                snprintf(line, sizeof line, "missed: %s", steps[step].request);
                Print(line);
            }
            NextStep();
        }
        return 0;
    case WM_APP:                                       /* the own dialog is gone */
        SetWindowTextA(w, "probe");
        MessageBoxA(NULL, "drawn", "Probe", MB_OK);
        DestroyWindow(w);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmd, int show) {
    WNDCLASSA wc;
    MSG msg;
    (void)prev, (void)cmd, (void)show;
    memset(&wc, 0, sizeof wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MainProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "KeltraProbe";
    RegisterClassA(&wc);
    mainWindow = CreateWindowA("KeltraProbe", "probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300,
                               NULL, NULL, inst, NULL);
    UpdateWindow(mainWindow);
    NextStep();
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (ownDialog && IsDialogMessageA(ownDialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
