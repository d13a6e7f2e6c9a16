/* Confirms the print dialog of a test program, as a user pressing OK
 * would, and waits until it has closed. The printing checks run it while
 * the watcher holds that dialog (the watcher itself would cancel it).
 *
 *   confirm-print.exe CAPTION
 *
 * Returns 0 when a dialog of that caption was confirmed and closed. */
#include <windows.h>

int wmain(int argc, WCHAR **argv)
{
    HWND dlg = NULL, ok;
    int i;

    if (argc != 2) return 2;
    for (i = 0; i < 100 && !(dlg = FindWindowW(L"#32770", argv[1])); i++) Sleep(50);
    if (!dlg || !(ok = GetDlgItem(dlg, IDOK))) return 1;
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)ok);
    for (i = 0; i < 200 && IsWindow(dlg); i++) Sleep(50);
    return IsWindow(dlg) ? 1 : 0;
}
