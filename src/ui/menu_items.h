// Menu item descriptions: the compact texts from which the menu statements
// build menu bars and pop-up menus, one text argument per item:
//
//   [^]KIND SEP TEXT , FLAGS , IDENTIFIER      (or  ... FLAGS "  for identifier 0)
//
// '^' first goes back to the enclosing menu before the item is added.
// KIND is I (command item), S (sub-menu, which becomes current) or T
// (top-level menu, which becomes current and forgets the nesting). SEP is
// any one character. A TEXT beginning with '-' makes a separator. FLAGS
// and IDENTIFIER are C integer literals, or expressions when they begin
// with '(', '@' or a letter (FLAGS also with a constant marker).
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "engine/keltra.h"

struct MenuItem {
    char kind = 'I';          // 'I', 'S' or 'T'
    bool up = false;          // the level mark
    UINT flags = 0;           // MF_ flags: the kind's, then the program's OR-ed on
    UINT id = 0;              // command identifier as the system sees it (program's + 2024)
    std::string text;         // empty for separators
};

// Reads the descriptions in arguments [from, argCount) of rec. False with
// the interpreter's error code set: 1 for a description that breaks the
// form, or the code an expression in it set.
bool ReadMenuItems(Keltra& k, StatementRecord* rec, int from, std::vector<MenuItem>* items);

// Adds the items to root, nesting S items and placing T menus in root:
// appended, or with insertAt >= 0 inserted at that position and the ones
// after it. Every menu made here ends up inside root or is destroyed.
void AddMenuItems(HMENU root, const std::vector<MenuItem>& items, int insertAt);
