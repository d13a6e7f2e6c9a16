// Fonts the font statement makes for controls. The control layer keeps
// them in its control objects; ui/ cannot see those (it never includes
// dialogs/), so that layer installs a keeper here. Without one, or for a
// control the keeper does not know, a table here keeps the font.
#pragma once
#include <windows.h>

// Sends the font to the control (which is redrawn), and deletes the font
// it had from here once it no longer uses it.
void GiveControlFont(HWND control, HFONT font);

// Takes ownership of font, which the control has just been given, and
// deletes the font it kept before; false when control is not one of its
// objects (the caller then keeps the font).
typedef bool (*ControlFontKeeper)(HWND control, HFONT font);
void SetControlFontKeeper(ControlFontKeeper keeper);
