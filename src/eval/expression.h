// Working state of the expression evaluator, shared by its files:
// expression.cpp (the rewriting loop and the result), expression_level.cpp
// (reading one level into items and operators), expression_calls.cpp
// (function items and variable reads) and expression_compute.cpp (names,
// negation, parts and the precedence parser).
//
// One ExprState belongs to one EvaluateExpression call, so a handler that
// the evaluator calls may evaluate expressions of its own. States are
// pooled per interpreter to keep their buffers between calls.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include "engine/keltra.h"

enum {
    EXPR_TEXT_MAX = 1023,      // characters of one expression
    EXPR_MAX_NUMBERS = 29,     // accumulated numbers of one expression
    EXPR_MAX_TEXTS = 28,       // accumulated texts and names
    EXPR_MAX_OPS = 14,         // operators of one level, commas included
    EXPR_MAX_ITEMS = EXPR_MAX_OPS + 1,
};

// Kinds of items and parts (the type codes of a number and a text, and
// a name still to be resolved).
enum ExprKind : unsigned char { EK_TEXT = 0, EK_NUMBER = 14, EK_NAME = 23 };

// Placeholder bytes written over a reduced parenthesis level.
enum { PH_NUMBER = 4, PH_TEXT = 5, PH_NAME = 6, PH_EMPTY = 7 };

// Codes of the two-character operators in the operator list.
enum { OP_LE = 14, OP_NE = 9, OP_GE = 15, OP_XOR = 16 };

// One operand of a level. Texts and names are a view (text, len): into the
// working text, an accumulated text or the item's own copy.
struct ExprItem {
    unsigned char kind;
    double number;
    char* text;
    size_t len;
    NameMemo* memo;            // a compiled name token's lookup memo, or null
    GrowText own;              // a text that had to be copied (results, variables)
};

// One comma-separated result of a level.
struct ExprPart {
    unsigned char kind;
    double number;
    GrowText text;             // text value, or a name with "-" for a minus mark
};

struct ExprLevel {
    ExprItem items[EXPR_MAX_ITEMS];
    int itemCount;
    unsigned char ops[EXPR_MAX_OPS];
    int opCount;
    uint32_t negated;          // bit i + 1: item i is negated
    ExprPart parts[EXPR_MAX_ITEMS];
    int partCount;
    char* start;               // the level's "(" (or the start of the text)
    char* end;                 // its ")" or the terminator
    bool noParts;              // "()": an empty argument list
};

// Results of reduced levels that a compiled expression refers to: the
// placeholder kind and index each would have in the working text.
enum { EXPR_MAX_SLOTS = EXPR_MAX_TEXTS };

struct ExprState {
    char work[EXPR_TEXT_MAX + 1];
    double numbers[EXPR_MAX_NUMBERS];
    int numberCount;
    GrowText texts[EXPR_MAX_TEXTS];
    int textCount;
    ExprLevel level;
    unsigned char slotKind[EXPR_MAX_SLOTS];    // compiled form only
    unsigned char slotIndex[EXPR_MAX_SLOTS];
    char callText[EXPR_TEXT_MAX + 1];          // a compiled call's statement text
    // A plain list whose texts are counted but not yet copied (compiled
    // form only): its call may take them from the tokens.
    const struct CompiledLevel* pending;
};

struct CompiledCache;     // compiled.h

// Pools of evaluator states and call records, and the compiled forms of
// expression texts (the EXT_EVAL slot).
// Nested calls (a recursive function) take one state and one call record
// per level; the pools keep enough for a few dozen levels.
enum { EVAL_POOL_SIZE = 32 };

struct EvalState : SubsystemState {
    ExprState* freeStates[EVAL_POOL_SIZE] = {};
    int stateCount = 0;
    StatementRecord* freeRecords[EVAL_POOL_SIZE] = {};
    int recordCount = 0;
    bool compile = true;             // false: every text is evaluated by rewriting
    CompiledCache* cache = nullptr;
    GrowText joined;                 // RunTextJoin's buffer
    ~EvalState() override;
    void Reset() override;
};

// Character classes of the level reader (expression_level.cpp).
enum : unsigned char { CC_PUNCT = 1, CC_NAME_END = 2 };
struct ExprCharTable { unsigned char of[256]; };
extern const ExprCharTable kExprChars;
inline bool IsExprPunct(unsigned char c) { return kExprChars.of[c] & CC_PUNCT; }
// Characters that end a name: operators and placeholders.
inline bool EndsExprName(unsigned char c) { return kExprChars.of[c] & CC_NAME_END; }

// Scanning helpers shared by the rewriting evaluator and the compiler.
char* LastOpenParen(char* p);                      // expression.cpp
char* FindLevelEnd(char* p);                       // expression_level.cpp
char* ReadNumberLiteral(char* p, double* value);   // may rewrite "&H" to "0x"
int MarkerCode(const unsigned char* s);            // expression_calls.cpp

// Each returns false with k.error set on failure.
bool ReadLevel(Keltra& k, ExprState& st, ExprLevel& lv);        // expression_level.cpp
unsigned char OperatorCode(const char* p);                      // expression_level.cpp
// Moves a level's part into the accumulated numbers or texts (expression.cpp).
bool AccumulatePart(Keltra& k, ExprState& st, ExprPart& part, unsigned char* kind,
                    unsigned char* index);
bool ComputeLevel(Keltra& k, ExprLevel& lv);                    // expression_compute.cpp
// Looks a name item up and makes it a text or a number item.
bool ResolveName(Keltra& k, ExprItem& it);
// Binding strength of an operator code, 1 ("&", "|") to 5 ("^"); 0 for
// the comma and punctuation that no level takes.
int OperatorStrength(unsigned char op);
// One numeric operator over *v and r; false with the code of a division
// by zero.
bool Apply(Keltra& k, unsigned char op, double* v, double r);
// The number that items *pos, *pos + 1, ... give with the operators
// between them, up to the next comma or the end; *pos ends on the operator
// after the last one taken.
bool ParseNumbers(Keltra& k, const ExprLevel& lv, int* pos, double* v);
bool CallFunctionItem(Keltra& k, ExprState& st, char* start, char** cursor, ExprItem& item);
bool TakeResult(Keltra& k, int resultType, ExprItem& item);    // expression_calls.cpp
// The number a handler left by its result type; false for a text or none.
bool ResultNumber(Keltra& k, int resultType, double* out);
bool ReadVariable(Keltra& k, Variable* v, ExprItem& item);
// The number a variable other than a text reads as.
double NumberOf(const Variable* v);
bool SetArgument(Keltra& k, ExprState& st, StatementRecord* rec, int arg, int kind, int index);
// Runs a filled call record and takes its result into item.
// Runs a filled call record and takes its result into item. With `args`,
// the record names a subroutine whose arguments are those values
// (Keltra::CallSubDirect) instead of its argument texts.
bool RunCallRecord(Keltra& k, StatementRecord* rec, ExprItem& item, const DirectArg* args = nullptr,
                   int count = 0);
StatementRecord* AcquireCallRecord(Keltra& k);
void ReleaseCallRecord(Keltra& k, StatementRecord* rec);

// The value of an expression once its outermost level is written back:
// a single name is looked up (or called), otherwise the last accumulated
// number or text (expression.cpp).
double FinishExpression(Keltra& k, ExprState& st);

inline int32_t LowInt32(int64_t v) { return (int32_t)(uint32_t)(uint64_t)v; }
// A number a function item passes on as its digits (a whole number that
// fits 32 bits); any other number travels as a fraction.
inline bool TravelsAsDigits(double n) {
    return n >= -2147483648.0 && n <= 2147483647.0 && n == (double)(int32_t)n;
}
// Whether a number that does not travel as digits reads back from its
// fraction text as the same double (expression_calls.cpp). Where it does,
// the handler's value is the number itself and no text need be written.
bool FractionReadsBack(double n);
// A number argument at hand as its handler would read its text: digits as
// an INT, a fraction that reads back as a DOUBLE kind; false where only
// the text gives the value the handler reads.
inline bool NumberArgument(double n, DirectArg* out) {
    if (TravelsAsDigits(n)) {
        out->kind = DirectArg::NUMBER;
        out->number = (int32_t)n;
        return true;
    }
    if (!FractionReadsBack(n)) return false;
    out->kind = DirectArg::DOUBLE;
    out->real = n;
    return true;
}
// The doubleValue a handler reads for number n passed as a function
// item's argument, through its text where it has to be.
double HandlerNumber(double n);
// The value record of a number argument's text (class 0) as any number.
void NumberTextValue(ValueRecord* out, char* text);    // argument.cpp

// Apply's work, inlined where numeric forms are computed step by step.
inline bool ApplyOp(Keltra& k, unsigned char op, double* v, double r) {
    switch (op) {
    case '^': *v = pow(*v, r); return true;
    case '*': *v *= r; return true;
    case '/':
        if (r == 0.0) { k.error = ERR_DIV_ZERO; return false; }
        *v /= r;
        return true;
    case '%': {
        int64_t a = TruncTo64(*v), b = TruncTo64(r);
        if (b == 0) { k.error = ERR_DIV_ZERO; return false; }
        *v = b == -1 ? 0.0 : (double)(a % b);    // INT64_MIN % -1 would trap
        return true;
    }
    case OP_XOR: {
        uint32_t x = (uint32_t)TruncTo64(*v) ^ (uint32_t)TruncTo64(r);
        *v = (double)(int32_t)x;
        return true;
    }
    case '+': *v = *v + r; return true;
    case '-': *v = *v - r; return true;
    case '&':
    case '|': {
        int64_t a = TruncTo64(*v), b = TruncTo64(r);
        *v = (double)(op == '&' ? a & b : a | b);
        return true;
    }
    default: {
        bool holds = op == '<' ? *v < r : op == '>' ? *v > r : op == '=' ? *v == r
                   : op == OP_LE ? *v <= r : op == OP_GE ? *v >= r : *v != r;
        *v = holds ? 1.0 : 0.0;
        return true;
    }
    }
}
float ToFloat(double d);     // beyond the float range: an infinity, never undefined
// Reads a decimal number as strtod does, without the hexadecimal,
// infinity and not-a-number forms the engine's reference library lacks.
double ReadDecimal(const char* s, char** end);

// Length of a string variable's text at its current element, never past
// the end of its storage.
size_t VariableTextLength(const Variable* v);

// Moves len characters into SYSTEM_STRING0 (cut to its capacity less one);
// the text may overlap that storage.
void StoreSystemText(Keltra& k, const char* text, size_t len);
// The start of SYSTEM_STRING0's text ("" when it does not exist).
const char* SystemText(Keltra& k);
