// The value record: one evaluated argument, offered in several
// representations at once. It owns nothing it points to.
#pragma once
#include <cstdint>
struct Variable;

// Truncation toward zero as the x86 conversion does it: NaN and values
// outside the 64-bit range give the lowest value.
inline int64_t TruncTo64(double d) {
    return d > -9223372036854775808.0 && d < 9223372036854775808.0 ? (int64_t)d : INT64_MIN;
}

struct ValueRecord {
    int32_t intValue;
    float floatValue;
    double doubleValue;
    Variable* variable;
    char* text;
    uintptr_t handle;          // object pointer or handle value (pointer-sized)
    unsigned char* address;    // storage of the named variable's current element
    int64_t int64Value;
    char charValue;
    unsigned char type;
};

// A function item's argument as the evaluator holds it before it would
// write the argument's text: a whole number that fits 32 bits (it would
// travel as its digits), any other number whose fraction text reads back
// as the same double (`real`), a text, or the variable a name stands for
// (found from a fresh lookup memo).
struct DirectArg {
    enum Kind : uint8_t { NUMBER, TEXT, VARIABLE, DOUBLE };
    uint8_t kind;
    union {
        int32_t number;
        double real;
    };
    char* text;
    Variable* var;
};

// What a direct handler did: nothing (the statement handler has to run
// the item, and will meet any error itself), its result, or an error.
enum DirectOutcome { DIRECT_DECLINED, DIRECT_DONE, DIRECT_FAILED };

// Up to nine decimal digits after an optional minus sign and nothing else:
// a number argument that reads as an INT of that value (*value).
bool ShortDecimal(const char* t, int32_t* value);

// Whether an expression argument begins with the constant of the current
// event's window: its value then stands for that window.
inline bool BeginsWithEventWindow(const char* text) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(text);
    return u[0] == 0xFE && u[1] == 0xE4 && u[2] == 0xE8;
}
