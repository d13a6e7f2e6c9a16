// Conversions between numbers, characters and text.
#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "engine/keltra.h"
#include "runtime/strings_result.h"

// Reads the longest leading number of the form [sign] digits [. digits] [e [sign] digits], after
// skipping leading white space; an e is taken only when a digit follows it. Example: "  -12.5e3x"
// passes "-12.5e3" to strtod, giving -12500, and "7e+" passes "7". Words that strtod alone would
// accept, such as "inf", "nan" or "0x1A", give 0 here.
double TextToNumber(const char* text) {
    if (!text) return 0.0;
    const char* p = text;
    while (IsWhite(*p)) p++;
    const char* start = p;
    if (*p == '+' || *p == '-') p++;
    const char* digits = p;
    while (isdigit((unsigned char)*p)) p++;
    if (*p == '.') p++;
    while (isdigit((unsigned char)*p)) p++;
    // With neither digits nor a point, or with a point alone, the result is 0: "-" and "." both
    // give 0.
    if (p == digits || (p == digits + 1 && *digits == '.')) return 0.0;   // no digits at all
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') e++;
        if (isdigit((unsigned char)*e)) {
            while (isdigit((unsigned char)*e)) e++;
            p = e;
        }
    }
    std::string number(start, (size_t)(p - start));   // only the accepted form reaches strtod
    return strtod(number.c_str(), nullptr);
}

// Takes exactly one numeric argument; any other count fails with ERR_ARG_COUNT.
static bool Number(Keltra& k, StatementRecord* rec, ValueRecord* v) {
    if (rec->argCount != 1) { k.Fail(ERR_ARG_COUNT); return false; }
    return k.EvaluateArgument(v, rec, 0, T_ANY_NUMBER) != nullptr;
}

static StatementRecord* StoreFormatted(Keltra& k, StatementRecord* rec, const char* text) {
    return StoreTextResult(k, rec, text, strlen(text));
}

StatementRecord* Keltra::CmdHexText(StatementRecord* rec) {
    ValueRecord v;
    if (!Number(*this, rec, &v)) return nullptr;
    char text[24];
    // Prints the 64-bit field as unsigned upper-case hexadecimal with no prefix, so 255 gives
    // "FF"; there are at most 16 digits, which fit in 24 characters.
    snprintf(text, sizeof text, "%" PRIX64, (uint64_t)v.int64Value);
    return StoreFormatted(*this, rec, text);
}

// Always a leading blank: whole numbers as integers, others with the
// decimal precision. 64-bit integers and whole numbers beyond the 32-bit
// range print all their digits (rather than a cut 32-bit value).
StatementRecord* Keltra::CmdNumberToText(StatementRecord* rec) {
    ValueRecord v;
    if (!Number(*this, rec, &v)) return nullptr;
    char small[48];
    if (v.type == T_INT64 || v.type == T_UINT64) {
        snprintf(small, sizeof small, v.type == T_INT64 ? " %" PRId64 : " %" PRIu64, v.int64Value);
        return StoreFormatted(*this, rec, small);
    }
    // Both the whole-number test and the digits of a fraction come from the float view of the
    // value, not from doubleValue.
    float f = v.floatValue;
    if (f == std::trunc(f)) {
        // Inside the 32-bit range intValue is printed; beyond it the double's digits are printed,
        // so 5e9 gives " 5000000000".
        if (v.doubleValue >= INT32_MIN && v.doubleValue <= INT32_MAX)
            snprintf(small, sizeof small, " %d", v.intValue);
        else
            snprintf(small, sizeof small, " %.0f", v.doubleValue);
        return StoreFormatted(*this, rec, small);
    }
    // The length is measured first with no buffer, so a large value at the set precision is stored
    // whole rather than cut to fit a fixed array.
    int n = snprintf(nullptr, 0, " %.*f", FormatPrecision(), (double)f);
    std::string text;
    text.resize(n > 0 ? (size_t)n + 1 : 1);
    snprintf(&text[0], text.size(), " %.*f", FormatPrecision(), (double)f);
    return StoreTextResult(*this, rec, text.data(), n > 0 ? (size_t)n : 0);
}

StatementRecord* Keltra::CmdTextToDouble(StatementRecord* rec) {
    if (rec->argCount != 1) return Fail(ERR_ARG_COUNT);
    const char* text;
    if (!StringArgument(*this, rec, 0, nullptr, &text)) return nullptr;
    SetResultDouble(rec, TextToNumber(text));
    return rec;
}

StatementRecord* Keltra::CmdCharCode(StatementRecord* rec) {
    if (rec->argCount != 1) return Fail(ERR_ARG_COUNT);
    const char* text;
    if (!StringArgument(*this, rec, 0, nullptr, &text)) return nullptr;
    // Gives the first byte as 0 to 255, so a byte above 127 is never negative; an empty text gives
    // 0 from its terminator.
    SetResultInt(rec, text ? (unsigned char)text[0] : 0);
    return rec;
}

int DirectCharCode(Keltra& k, StatementRecord* rec, const DirectArg* args, int count) {
    ValueRecord v;
    if (count != 1 || !k.DirectValue(&v, args[0], T_STRING)) return DIRECT_DECLINED;
    k.SetResultInt(rec, v.text ? (unsigned char)v.text[0] : 0);
    return DIRECT_DONE;
}

StatementRecord* Keltra::CmdCodeToChar(StatementRecord* rec) {
    ValueRecord v;
    if (!Number(*this, rec, &v)) return nullptr;
    // Only the low byte counts, so 321 gives 65. A zero byte stores an empty text, since that byte
    // would end the text.
    char c = (char)(v.intValue & 0xFF);
    return StoreTextResult(*this, rec, &c, c ? 1 : 0);
}
