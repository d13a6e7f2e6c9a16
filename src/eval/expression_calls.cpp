// Function items and variable reads of the expression evaluator. A
// statement marker (or a subroutine name) directly followed by its reduced
// argument list is run through the handler table with a call record of its
// own, the arguments re-encoded as text; its result comes back from the
// system variable that the record's result type names.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "eval/expression.h"

namespace {

bool Fail(Keltra& k, unsigned char code) {
    k.error = code;
    return false;
}

template <class T> T Cell(const unsigned char* d) {
    T v;
    memcpy(&v, d, sizeof v);
    return v;
}

template <class T> T SystemCell(Variable* v) {
    return v && v->data ? Cell<T>(v->data) : T();
}

bool SetOwnText(Keltra& k, ExprItem& item, const char* text, size_t len) {
    if (item.own.Reserve((uint32_t)(len + 1)) < len + 1) return Fail(k, ERR_NO_MEMORY);
    memmove(item.own.buf, text, len);
    item.own.buf[len] = 0;
    item.kind = EK_TEXT;
    item.text = item.own.buf;
    item.len = len;
    return true;
}

void SetNumber(ExprItem& item, double v) {
    item.kind = EK_NUMBER;
    item.number = v;
}

// "%d" without the formatting machinery: it runs for every whole-number
// argument of a function item.
void FormatInt32(int32_t v, char* out) {
    char digits[12];
    int n = 0;
    uint32_t u = v < 0 ? 0u - (uint32_t)v : (uint32_t)v;
    do {
        digits[n++] = (char)('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0) *out++ = '-';
    while (n) *out++ = digits[--n];
    *out = 0;
}

// "%.16f" of a multiple of 1/256 below 2^20 in magnitude, without the
// formatting machinery (a call's fractional arguments are mostly such):
// its decimals are exactly the eight of (n * 256 mod 256) * 0.00390625,
// then zeros. False for any other number.
bool FormatBinaryFraction(double n, char* out) {
    if (!(n > -1048576.0 && n < 1048576.0)) return false;
    double scaled = (n < 0 ? -n : n) * 256.0;   // exact: a power of two
    int64_t m = (int64_t)scaled;
    if ((double)m != scaled) return false;
    if (n < 0) *out++ = '-';
    FormatInt32((int32_t)(m >> 8), out);
    out += strlen(out);
    *out++ = '.';
    uint32_t decimals = (uint32_t)(m & 255) * 390625u;
    for (int i = 7; i >= 0; i--) {
        out[i] = (char)('0' + decimals % 10);
        decimals /= 10;
    }
    memset(out + 8, '0', 8);
    out[16] = 0;
    return true;
}

// A whole number that fits 32 bits travels as its digits; anything else
// as "%.16f". A number whose "%.16f" text would not fit an argument (its
// magnitude beyond about 1e238) travels in exponent form, which still
// reads as a fraction with the same value.
void FormatNumberArgument(double n, char* out) {
    if (TravelsAsDigits(n)) {
        FormatInt32((int32_t)n, out);
        return;
    }
    if (FormatBinaryFraction(n, out)) return;
    int w = snprintf(out, ARG_TEXT_SIZE, "%.16f", n);
    if (w < 0 || w >= ARG_TEXT_SIZE) snprintf(out, ARG_TEXT_SIZE, "%.16e", n);
}

// Veltkamp's split of x into hi + lo, each of at most 26 significant bits.
void Split(double x, double* hi, double* lo) {
    double c = 134217729.0 * x;
    *hi = c - (c - x);
    *lo = x - *hi;
}

}  // namespace

// The text's rounding error is at most 0.5e-16 (the exponent form keeps
// 17 significant digits), and the text reads back as n when that is less
// than half the spacing of doubles at n, which holds for every magnitude
// from 0.5 up. Below, x = |n| * 1e16 is taken exactly (Dekker's product)
// and its distance to the nearest whole number compared with that half
// spacing times 1e16, with a margin for the rounding of the distance: a
// number too close to call takes its text. Not finite: never (its text
// reads as a number of its own).
bool FractionReadsBack(double n) {
    double a = fabs(n);
    if (!(a <= DBL_MAX)) return false;
    if (a >= 0.5) return true;
    if (a < 1e-15) return false;
    const double scale = 1e16;     // exact: 2^16 * 5^16
    double p = a * scale, ah, al, sh, sl;
    Split(a, &ah, &al);
    Split(scale, &sh, &sl);
    double e = ((ah * sh - p) + ah * sl + al * sh) + al * sl;    // x - p, exactly
    double t = (p - floor(p)) + e;
    double d = fabs(t - nearbyint(t));
    int exp;
    double m = frexp(a, &exp);     // a = m * 2^exp, the spacing below a power of two halved
    double half = ldexp(scale, exp - (m == 0.5 ? 55 : 54));
    return d < half - 4e-16;
}

double HandlerNumber(double n) {
    if (TravelsAsDigits(n)) return (double)(int32_t)n;
    if (FractionReadsBack(n)) return n;
    char text[ARG_TEXT_SIZE];
    FormatNumberArgument(n, text);
    ValueRecord v;
    NumberTextValue(&v, text);
    return v.doubleValue;
}

namespace {

// Code and first argument: a statement marker names its handler; a name
// must be a subroutine or library function, called through slot 44 or 120
// with the name as argument 0.
bool SetCallTarget(Keltra& k, StatementRecord* rec, char* start, char* args, int* arg) {
    rec->statementText = start;
    if ((unsigned char)start[0] == 0xFF) {
        int code = MarkerCode(reinterpret_cast<unsigned char*>(start));
        if (code < 0) return Fail(k, ERR_BAD_CODE);
        rec->code = (uint16_t)code;
        *arg = 0;
        return true;
    }
    size_t len = (size_t)(args - start);
    char saved = *args;
    *args = 0;
    Variable* v = k.FindVariable(start, nullptr, 0);
    if (v && v->type == T_LABEL_0 && len < ARG_TEXT_SIZE) memcpy(rec->argText[0], start, len + 1);
    *args = saved;
    if (!v || v->type != T_LABEL_0) return Fail(k, k.error ? k.error : (unsigned char)ERR_SYNTAX);
    if (len >= ARG_TEXT_SIZE) return Fail(k, ERR_TOO_LONG);
    rec->code = v->isDll ? CODE_CALLDLL : CODE_CALL;
    rec->argClass[0] = AC_NAME;
    *arg = 1;
    return true;
}

// Fills the call record from the item at start and the placeholders at
// *cursor; leaves *cursor after the last placeholder.
bool BuildCallRecord(Keltra& k, ExprState& st, StatementRecord* rec, char* start, char** cursor) {
    rec->resultType = T_NONE;
    rec->redirect = 0;
    rec->argCount = 0;
    int arg;
    if (!SetCallTarget(k, rec, start, *cursor, &arg)) return false;
    char* p = *cursor;
    while (*p >= PH_NUMBER && *p <= PH_EMPTY) {
        int kind = *p, index = (unsigned char)p[1];
        p += p[1] ? 2 : 1;
        if (kind == PH_EMPTY) continue;
        if (!SetArgument(k, st, rec, arg, kind, index)) return false;
        arg++;
    }
    rec->argCount = (uint16_t)arg;
    *cursor = p;
    return true;
}

}  // namespace

// The statement code of a marker at s, or -1 when its bytes are not a
// valid code.
int MarkerCode(const unsigned char* s) {
    int code = MarkerCodeAt(s);
    return code < HANDLER_COUNT - 1 ? code : -1;
}

// One argument from placeholder kind/index into argument slot arg.
bool SetArgument(Keltra& k, ExprState& st, StatementRecord* rec, int arg, int kind, int index) {
    int limit = kind == PH_NUMBER ? st.numberCount : st.textCount;
    if (index < 1 || index > limit) return Fail(k, ERR_SYNTAX);
    if (arg >= MAX_ARGS) return Fail(k, ERR_TOO_LONG);
    char* out = rec->argText[arg];
    if (kind == PH_NUMBER) {
        FormatNumberArgument(st.numbers[index - 1], out);
        rec->argClass[arg] = AC_NUMBER;
        return true;
    }
    const char* text = st.texts[index - 1].Text();
    size_t len = strlen(text);
    if (kind == PH_TEXT) {
        if (len + 2 >= ARG_TEXT_SIZE) return Fail(k, ERR_TOO_LONG);
        out[0] = '"';
        memcpy(out + 1, text, len);
        out[len + 1] = '"';
        out[len + 2] = 0;
        rec->argClass[arg] = AC_TEXT;
        return true;
    }
    if (len >= ARG_TEXT_SIZE) return Fail(k, ERR_TOO_LONG);
    memcpy(out, text, len + 1);
    rec->argClass[arg] = text[0] == '-' ? AC_EXPRESSION : AC_NAME;
    return true;
}

// The value a handler left, by its record's result type. A handler that
// left none (result type 99, or a type without a system variable) gives
// the item no value: that fails like a name that is no value.
bool ResultNumber(Keltra& k, int resultType, double* out) {
    switch (resultType) {
    case T_DOUBLE:  *out = SystemCell<double>(k.sysDouble); return true;
    case T_INT:
    case T_UINT:    *out = SystemCell<int32_t>(k.sysInt); return true;
    case T_FLOAT:   *out = SystemCell<float>(k.sysFloat); return true;
    case T_POINTER: *out = (double)SystemCell<intptr_t>(k.sysPointer); return true;
    case T_INT64:
    case T_UINT64:  *out = (double)SystemCell<int64_t>(k.sysInt64); return true;
    default:        return false;
    }
}

bool TakeResult(Keltra& k, int resultType, ExprItem& item) {
    switch (resultType) {
    case T_DOUBLE:
    case T_INT:
    case T_UINT:
    case T_FLOAT:
    case T_POINTER:
    case T_INT64:
    case T_UINT64: {
        double n = 0.0;
        ResultNumber(k, resultType, &n);
        SetNumber(item, n);
        return true;
    }
    case T_STRING: {
        const char* text = SystemText(k);
        size_t room = k.sysString && k.sysString->auxA > 0 ? (size_t)k.sysString->auxA - 1 : 0;
        return SetOwnText(k, item, text, strnlen(text, room));
    }
    default:        return Fail(k, ERR_SYNTAX);
    }
}

bool CallFunctionItem(Keltra& k, ExprState& st, char* start, char** cursor, ExprItem& item) {
    StatementRecord* rec = AcquireCallRecord(k);
    if (!rec) return Fail(k, k.error ? k.error : (unsigned char)ERR_NO_MEMORY);
    bool ok = BuildCallRecord(k, st, rec, start, cursor) && RunCallRecord(k, rec, item);
    ReleaseCallRecord(k, rec);
    return ok;
}

bool RunCallRecord(Keltra& k, StatementRecord* rec, ExprItem& item, const DirectArg* args, int count) {
    if (k.error) return false;
    StatementRecord* r = args ? k.CallSubDirect(rec, args, count) : k.Dispatch(rec);
    if (k.error) return false;
    if (!r) return Fail(k, ERR_SYNTAX);          // the handler stopped without a value
    return TakeResult(k, rec->resultType, item);
}

// Reading a variable's value by its type. Cells that hold an address or an
// engine object are pointer-sized here and read whole; other types read
// the first 32 bits of their storage as unsigned, 0 without storage.
double NumberOf(const Variable* v) {
    const unsigned char* d = v->data;
    if (!d) return 0.0;
    switch (v->type) {
    case T_CHAR:   return (int8_t)d[0];
    case T_INT:    return Cell<int32_t>(d);
    case T_FLOAT:  return Cell<float>(d);
    case T_WORD:   return Cell<uint16_t>(d);
    case T_DOUBLE: return Cell<double>(d);
    case T_INT64:
    case T_UINT64: return (double)Cell<int64_t>(d);
    case T_UINT:   return Cell<uint32_t>(d);
    default: {
        unsigned size = v->type < T_COUNT ? kTypes[v->type].elementSize : 0;
        return size >= 8 ? (double)Cell<uint64_t>(d) : size == 1 ? (double)d[0] : (double)Cell<uint32_t>(d);
    }
    }
}

bool ReadVariable(Keltra& k, Variable* v, ExprItem& item) {
    if (v->type == T_STRING)
        return SetOwnText(k, item, v->data ? (const char*)v->data : "", VariableTextLength(v));
    SetNumber(item, NumberOf(v));
    return true;
}

// ---- pools ----------------------------------------------------------------

StatementRecord* AcquireCallRecord(Keltra& k) {
    EvalState& es = k.Ext<EvalState>(EXT_EVAL);
    if (es.recordCount > 0) return es.freeRecords[--es.recordCount];
    return k.NewStatementRecord(MAX_ARGS);
}

void ReleaseCallRecord(Keltra& k, StatementRecord* rec) {
    EvalState& es = k.Ext<EvalState>(EXT_EVAL);
    if (es.recordCount < (int)(sizeof es.freeRecords / sizeof es.freeRecords[0]))
        es.freeRecords[es.recordCount++] = rec;
    else
        Keltra::FreeStatementRecord(rec);
}
