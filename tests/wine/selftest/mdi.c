/* A check of the test harness itself: an MDI child asks for input through
 * its caption like a top-level window does, even when another child covers
 * it; the click lands in the child at the child's client coordinates. Ends after the click, or after three
 * seconds with a "missed" line.
 */
#include <windows.h>
#include <stdio.h>
#include <string.h>

static HWND frame, client;

static void Finish(const char* line) {
    printf("%s\n", line);
    fflush(stdout);
    DestroyWindow(frame);
}

static LRESULT CALLBACK ChildProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_LBUTTONDOWN) {
        char line[64];
        snprintf(line, sizeof line, "child: left down %d,%d", (short)LOWORD(lp), (short)HIWORD(lp));
        Finish(line);
        return 0;
    }
    return DefMDIChildProcA(w, msg, wp, lp);
}

static LRESULT CALLBACK FrameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CREATE) {
        CLIENTCREATESTRUCT ccs = {0, 50000};
        client = CreateWindowA("MDIClient", NULL, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0, w, NULL,
                               GetModuleHandleA(NULL), &ccs);
        SetTimer(w, 1, 3000, NULL);
        return 0;
    }
    if (msg == WM_TIMER) {
        KillTimer(w, 1);
        Finish("missed: the click on the MDI child");
        return 0;
    }
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefFrameProcA(w, client, msg, wp, lp);
}

int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmd, int show) {
    WNDCLASSA wc;
    MSG msg;
    (void)prev, (void)cmd, (void)show;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = inst;
    wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "KeltraFrame";
    RegisterClassA(&wc);
    wc.lpfnWndProc = ChildProc;
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "KeltraChild";
    RegisterClassA(&wc);
    frame = CreateWindowA("KeltraFrame", "frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 30, 30, 500,
                          400, NULL, NULL, inst, NULL);
    /* The child that asks is covered by another: the watcher activates it. */
    CreateMDIWindowA("KeltraChild", "keltra-input: click 5 6", WS_VISIBLE, 20, 20, 200, 150, client, inst, 0);
    CreateMDIWindowA("KeltraChild", "child", WS_VISIBLE, 10, 10, 240, 190, client, inst, 0);
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (TranslateMDISysAccel(client, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
