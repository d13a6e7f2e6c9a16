// Control descriptions: the compact texts from which the add-controls
// statement makes controls, one text per control:
//
//   LETTERS , CAPTION , X , Y , WIDTH , HEIGHT , STYLE , IDENTIFIER [, ...]
//
// LETTERS name the kind (B push button, C check box, R radio button, RE
// rich edit, E edit field, L list box, LV list view, S scroll bar, SW
// status bar, M combo box, T static text; case ignored, only the first
// letter and for L, R, S the second count). Each number is an expression
// up to the next comma or double quote; up to 15 are read, the first six
// are used.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "engine/keltra.h"

enum ControlKind {
    KIND_NONE = 0, KIND_BUTTON = 1, KIND_CHECK = 2, KIND_RADIO = 4, KIND_EDIT = 8, KIND_LIST = 16,
    KIND_SCROLL = 32, KIND_COMBO = 64, KIND_STATIC = 128, KIND_LISTVIEW = 256, KIND_STATUS = 512,
    KIND_RICHEDIT = 1024,
};

struct ControlDescription {
    int kind = KIND_NONE;      // KIND_NONE: letters that name no kind, none before
    std::string caption;
    RECT rect = {0, 0, 0, 0};  // in the parent's client area
    uint32_t style = 0;        // the description's, with the kind's default added
    UINT id = 0;               // the program's identifier + 2024
};

// The kind the letters name, or KIND_NONE.
int KindOfLetters(const char* letters, size_t n);
// The style every control of the kind gets.
uint32_t KindDefaultStyle(int kind);

// Reads one description. previousKind is the kind of the statement's
// description before (KIND_NONE for the first), kept for letters that name
// none. False with the error code set: 1 for a broken form, 41 for
// identifier 0, or the code an expression set.
bool ReadControlDescription(Keltra& k, const std::string& text, int previousKind, ControlDescription* out);
