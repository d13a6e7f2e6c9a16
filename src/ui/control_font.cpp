#include "ui/control_font.h"
#include <vector>

// Fonts given to controls that no keeper took, by control. A control
// keeps the font it was sent until it gets another one or is destroyed;
// each new font first deletes the fonts of controls that are gone, so the
// table holds at most one font per control that still exists.
namespace {
struct ControlFont {
    HWND control;
    HFONT font;
};
std::vector<ControlFont> g_controlFonts;
ControlFontKeeper g_keeper = nullptr;
}

void SetControlFontKeeper(ControlFontKeeper keeper) {
    g_keeper = keeper;
}

static void DropFontsOfGoneControls() {
    for (size_t i = 0; i < g_controlFonts.size();) {
        if (IsWindow(g_controlFonts[i].control)) {
            i++;
            continue;
        }
        DeleteObject(g_controlFonts[i].font);
        g_controlFonts[i] = g_controlFonts.back();
        g_controlFonts.pop_back();
    }
}

void GiveControlFont(HWND control, HFONT font) {
    DropFontsOfGoneControls();
    SendMessageA(control, WM_SETFONT, 0, 0);
    SendMessageA(control, WM_SETFONT, (WPARAM)font, TRUE);
    bool kept = g_keeper && g_keeper(control, font);
    for (size_t i = 0; i < g_controlFonts.size(); i++) {
        if (g_controlFonts[i].control != control) continue;
        DeleteObject(g_controlFonts[i].font);
        if (kept) {
            g_controlFonts[i] = g_controlFonts.back();
            g_controlFonts.pop_back();
        } else {
            g_controlFonts[i].font = font;
        }
        return;
    }
    if (!kept) g_controlFonts.push_back({control, font});
}
