// Argument forms of the control statements.
#include "dialogs/control_args.h"
#include <cstring>

// The position of a name in names is the ControlFamily value returned, so the array must keep the
// enum's order (scroll bar 0, list box 1, combo box 2, button 3). The buffer starts empty, so a
// class name that cannot be read matches nothing and gives FAMILY_OTHER.
int FamilyOf(HWND h) {
    static const char* const names[] = {"ScrollBar", "ListBox", "ComboBox", "Button"};
    char cls[10] = "";
    GetClassNameA(h, cls, sizeof cls);
    for (int i = 0; i < 4; i++)
        if (!strcmp(cls, names[i])) return i;
    return FAMILY_OTHER;
}

HWND ChildArg(Keltra& k, StatementRecord* rec) {
    CWnd* w = TargetArg(k, rec, 0);
    if (!w) return nullptr;
    int32_t id;
    // Each step returns null as soon as one fails, so the identifier is evaluated only after the
    // target window was found.
    if (!NumberArgs(k, rec, 1, 1, &id)) return nullptr;
    return ControlOf(k, w, id);
}

HWND FamilyArg(Keltra& k, StatementRecord* rec, unsigned mask, int* family) {
    HWND h = ChildArg(k, rec);
    if (!h) return nullptr;
    int f = FamilyOf(h);
    // FAMILY_OTHER is tested first so that no shift by -1 happens. For example, a mask of 1u <<
    // FAMILY_BUTTON (8) accepts only a button, and a list box (bit 2) is rejected.
    if (f == FAMILY_OTHER || !(mask & (1u << f))) {
        k.error = ERR_CONTROL_CLASS;
        return nullptr;
    }
    if (family) *family = f;
    return h;
}

bool TextArg(Keltra& k, StatementRecord* rec, int index, std::string* out) {
    ValueRecord v;
    if (!k.EvaluateArgument(&v, rec, index, T_STRING)) return false;
    // A null text is taken as an empty string.
    out->assign(v.text ? v.text : "");
    return true;
}

std::string WindowTextOf(HWND h) {
    int len = GetWindowTextLengthA(h);
    if (len <= 0) return std::string();
    // The length may be an upper bound; the copy says how much there was.
    std::string text((size_t)len + 1, '\0');
    text.resize((size_t)GetWindowTextA(h, &text[0], len + 1));
    // For example, a 70,000-character text comes back as its first 65,535 characters.
    if (text.size() > OUTPUT_BUFFER_SIZE) text.resize(OUTPUT_BUFFER_SIZE);
    return text;
}
