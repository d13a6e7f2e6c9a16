// Reading control descriptions (control_description.h).
#include "dialogs/control_description.h"
#include "eval/expression.h"
#include "ui/events.h"
#include <cctype>

// Fields beyond the sixth are still evaluated, so an expression error there fails the description,
// but their values are dropped.
enum { NUMBERS_READ = 15, NUMBERS_USED = 6 };

int KindOfLetters(const char* s, size_t n) {
    // Only the first two letters matter. For example, "re" gives KIND_RICHEDIT, "Rx" gives
    // KIND_RADIO and "SW" gives KIND_STATUS. Empty letters give KIND_NONE, so the previous kind is
    // used.
    if (n == 0) return KIND_NONE;
    char a = (char)toupper((unsigned char)s[0]);
    char b = n > 1 ? (char)toupper((unsigned char)s[1]) : 0;
    switch (a) {
    case 'B': return KIND_BUTTON;
    case 'C': return KIND_CHECK;
    case 'R': return b == 'E' ? KIND_RICHEDIT : KIND_RADIO;
    case 'E': return KIND_EDIT;
    case 'L': return b == 'V' ? KIND_LISTVIEW : KIND_LIST;
    case 'S': return b == 'W' ? KIND_STATUS : KIND_SCROLL;
    case 'M': return KIND_COMBO;
    case 'T': return KIND_STATIC;
    }
    return KIND_NONE;
}

uint32_t KindDefaultStyle(int kind) {
    // Kinds not listed here get no default style.
    switch (kind) {
    case KIND_CHECK: return BS_AUTOCHECKBOX;
    case KIND_RADIO: return BS_AUTORADIOBUTTON;
    case KIND_EDIT: return WS_BORDER;
    case KIND_LIST: return WS_BORDER | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS;
    case KIND_COMBO: return WS_BORDER | CBS_NOINTEGRALHEIGHT | CBS_HASSTRINGS;
    }
    return 0;
}

// A position or size: its low 16 bits as an unsigned number.
static LONG Coordinate(int32_t v) { return (LONG)(uint16_t)v; }

bool ReadControlDescription(Keltra& k, const std::string& d, int previousKind, ControlDescription* out) {
    size_t letters = d.find(',');
    // The letters end at the first comma and the caption at the second, so a caption can hold no
    // comma. Text without a second comma is a syntax error.
    size_t caption = letters == std::string::npos ? letters : d.find(',', letters + 1);
    if (caption == std::string::npos) {
        k.error = ERR_SYNTAX;
        return false;
    }
    int kind = KindOfLetters(d.c_str(), letters);
    // For example, ",OK,..." after a push button makes another push button.
    out->kind = kind != KIND_NONE ? kind : previousKind;
    out->caption.assign(d, letters + 1, caption - letters - 1);

    int32_t n[NUMBERS_USED];
    int count = 0;
    size_t p = caption + 1;
    while (count < NUMBERS_READ) {
        size_t end = d.find_first_of(",\"", p);
        // When there is no further separator, the field runs to the end of the text.
        std::string field = d.substr(p, end == std::string::npos ? std::string::npos : end - p);
        double v = k.EvaluateExpression(field.c_str());
        if (k.error) return false;
        // The value is truncated to a whole number and then only its low 32 bits are kept.
        if (count < NUMBERS_USED) n[count] = LowInt32(TruncTo64(v));
        count++;
        // A double quote ends the numbers, as the end of the text does.
        if (end == std::string::npos || d[end] == '"') break;
        p = end + 1;
    }
    // Fewer than six numbers leave n partly unset, so the description is rejected.
    if (count < NUMBERS_USED) {
        k.error = ERR_SYNTAX;
        return false;
    }
    if (n[5] == 0) {
        k.error = ERR_CONTROL_ID_ZERO;
        return false;
    }
    // Only 16 bits are kept: -1 becomes 65535. The right edge is x plus the width, so x 10 with
    // width 80 gives 90.
    LONG x = Coordinate(n[0]), y = Coordinate(n[1]);
    out->rect = {x, y, x + Coordinate(n[2]), y + Coordinate(n[3])};
    // A check box or radio button keeps a button kind the program gave
    // (a three-state box); ORing in the automatic kind would change it.
    uint32_t style = (uint32_t)n[4];
    bool buttonKind = out->kind == KIND_CHECK || out->kind == KIND_RADIO;
    if (!buttonKind || (style & BS_TYPEMASK) == 0) style |= KindDefaultStyle(out->kind);
    out->style = style;
    // The stored identifier carries the same offset that CmdControlExists adds when it looks the
    // child up.
    out->id = (UINT)(n[5] + CONTROL_ID_BASE);
    return true;
}
