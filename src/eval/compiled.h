// Compiled expressions: the result of scanning an expression text once.
//
// The rewriting evaluator reads every level of the text again each time
// the text is evaluated. What it finds there does not depend on values:
// which levels come in which order, their items and operators, literals,
// names, constants, function tokens and the shape of their argument lists.
// Only the values of names and results, and whether a reduced part is a
// number or a text, change from one evaluation to the next. The compiler
// (compiled_build.cpp) runs the same scan over a copy of the text and keeps
// what it finds; the runner (compiled_run.cpp) fills the level's items from
// it and computes the level with the evaluator's own code, so lookups,
// calls, arithmetic and error codes come in the same order as before.
//
// A text the compiler cannot prove it reproduces (stray placeholder bytes,
// a literal or name that would take in bytes of a reduced part, too many
// parts) is left to the rewriting evaluator.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "eval/expression.h"

// What a token of a level does at run time, in scan order.
enum CompiledTokenKind : uint8_t {
    CT_NUMBER,       // a literal number
    CT_TEXT,         // a text literal (pool text)
    CT_NAME,         // a name still to be resolved (pool text)
    CT_CONSTANT,     // a predefined constant, read when the token runs
    CT_NAMED_VALUE,  // "@NAME" (pool text, upper case)
    CT_SLOT,         // a part of a reduced level
    CT_CALL,         // a function item
    CT_FAIL,         // the scan stops here with an error code
};

struct CompiledToken {
    uint8_t kind;
    uint8_t item;          // the item it fills; EXPR_MAX_ITEMS when there is no room
    uint8_t code;          // CT_FAIL: the error code; CT_SLOT: the slot
    uint16_t offset;       // pool offset, constant index or call number
    uint16_t length;       // pool text length
    double number;
};

// Where a call's statement text holds a byte of a reduced part: its
// placeholder kind, or its index.
struct CompiledPatch {
    uint16_t offset;
    uint8_t slot;
    uint8_t isIndex;
};

struct CompiledCall {
    int16_t code;          // statement code of a marker; -1: a subroutine by name
    uint16_t nameOffset;   // the name in the pool
    uint16_t nameLength;
    bool tooManyArgs;      // more than 25 arguments: fails after the target
    uint16_t firstArg, argCount;        // slots of its arguments (argSlots)
    uint32_t textOffset, textLength;    // its statement text (callTexts)
    uint16_t firstPatch, patchCount;    // patches
    uint32_t firstMemo;                 // callMemos: one for the name and each argument
    bool fromList;                      // its arguments are the tokens of the plain list
    uint16_t listToken;                 // that starts at this token (LinkListsToCalls)
};

// A numeric form as code over one frame of values: the values of the
// names (first, in scan order), the literal numbers and constants, then
// one value for the result of each operation. An operation applies
// operator `op` to its operands `left` and `right` (frame indices, each
// negated as it is read when its flag is set); NUMERIC_CALL instead calls
// the number form of function `right` (a statement code) on `left` as its
// handler reads the argument: a name argument (`named`) as its variable
// holds it, any other number as it would read from its text.
// NUMERIC_DIRECT runs the direct form of call `right` (of the form's
// calls) and leaves its number at `out`: its arguments are the tokens of
// its plain list, or the value of the operation just before it, whose
// number is at `left`, or whose text (where that one has `named` set: it
// may leave a text for the next) is where a direct form leaves a text.
enum { NUMERIC_CALL = 0xFF, NUMERIC_DIRECT = 0xFE, NUMERIC_DIRECT_ARGS = 6 };
struct NumericOperation {
    uint8_t op;
    bool negateLeft, negateRight;
    uint16_t left, right, out;
    bool named;
};
struct NumericConstant {
    uint16_t at, index;    // frame index, constant index
};
struct NumericCode {
    std::vector<NumericOperation> operations;
    std::vector<NumericConstant> constants;
    mutable std::vector<double> frame;   // literals set once; the rest written by each run
    uint16_t result = 0;
    bool negateResult = false;
    // Whether it calls functions; then, by name, whether the name is a
    // call's argument.
    bool calls = false;
    std::vector<uint8_t> argName;
};

// A postfix entry: an item index, or POSTFIX_OP + the operator's index.
enum { POSTFIX_OP = 0x80 };

// The order the parser reduces items `first` to `last` of a level and the
// operators between them (ops[first] to ops[last - 1]) in, as postfix
// entries written to out (room for the items and operators); the number
// of entries, or 0 when one of the operators is no numeric operator (the
// comma, stray punctuation).
int PostfixOrder(const uint8_t* ops, int first, int last, uint8_t* out);

struct CompiledLevel {
    uint16_t firstToken, tokenCount;
    uint8_t itemCount, opCount, partCount, firstSlot;
    uint8_t ops[EXPR_MAX_OPS];
    uint32_t negated;
    bool noParts;
    bool inParens;
    uint8_t writeFail;     // the placeholders do not fit the level (an unclosed "(")
    // A level of operands under numeric operators only (no comma, none
    // missing) keeps the order its parser reduces them in; it is computed
    // from that when all its items turn out to be numbers.
    uint8_t postfixLength; // 0: the parser computes it
    uint8_t postfix[EXPR_MAX_ITEMS + EXPR_MAX_OPS];
    // A list in parentheses of numbers, constants, texts and names, only
    // commas between them and nothing negated (a function item's argument
    // list): each token is a part as it stands, and nothing is looked up.
    bool plainList;
    // Such a list read by one call alone (CompiledCall::fromList): its
    // texts are copied out only when that call needs them as texts.
    bool feedsCall;
    // A level in parentheses of names, numbers and constants only, one
    // token per item in order, under numeric operators (postfix): when
    // its names are numbers it is computed straight from its tokens.
    bool plainNumeric;
    // One function item alone, not negated: its value is the level's one
    // part as it stands (CallLevel).
    bool soleCall;
};

struct CompiledExpr;

// A name token "key[index]" of a numeric form whose one index holds an
// operator: the lookup would split the brackets and evaluate the index
// text on every access. The key is looked up through a memo of its own,
// and the index runs from its own numeric form; the element is then
// selected as the lookup selects it (see Keltra::BoundElement). Names
// inside the index may have index forms of their own, to a small depth.
// A form that declines after its index ran has evaluated nothing but
// numeric forms of its own texts, which never fall back inside: the path
// that takes the text then does that work once more, not once per level.
struct IndexedName {
    std::string key;                      // the key's text alone
    mutable NameMemo keyMemo;
    std::unique_ptr<CompiledExpr> index;  // numeric
};

struct CompiledExpr {
    std::string text;      // the key: the exact bytes
    uint64_t hash = 0;
    bool usable = false;   // false: the rewriting evaluator takes it
    // Numbers, constants and names under numeric operators only, at every
    // level: RunNumeric may compute it without the working state, from
    // the values of its names (read in scan order) by its code.
    bool numeric = false;
    // The same with function items of one number among them (whose number
    // forms the code calls): RunNumericCalls computes it. Those who bind
    // numeric forms and run them as they stand take only the others.
    bool numericCalls = false;
    // One level of texts and names joined by "+" alone, nothing negated:
    // RunTextJoin may join it from the texts of its names.
    bool textJoin = false;
    NumericCode code;      // what RunNumeric runs
    std::vector<uint16_t> nameTokens;
    // By token: a name's index form, or null (empty: none has one).
    std::vector<std::unique_ptr<IndexedName>> indexed;
    std::vector<CompiledLevel> levels;
    std::vector<CompiledToken> tokens;
    std::vector<CompiledCall> calls;
    std::vector<uint8_t> argSlots;
    std::vector<CompiledPatch> patches;
    std::string pool;      // names and texts, each followed by a NUL
    std::string callTexts;
    // The lookups of the name tokens, by token (a name's text is the same
    // on every run; the memo checks that the lists are too).
    mutable std::vector<NameMemo> memos;
    // The lookups of each call's arguments, as a kept line keeps those of
    // its arguments: an argument's text may differ between runs (a reduced
    // part's value), which each memo checks.
    mutable std::vector<ArgMemo> callMemos;
    // Each call by name: its subroutine, when a running one found it among
    // the globals.
    mutable std::vector<GlobalMemo> labelMemos;
    int pins = 0;          // evaluations running it
    bool retired = false;  // dropped from the cache while running: freed when unpinned
    size_t Bytes() const;
    size_t IndexBytes() const;
};

// What the lookup selects for a binding without an index form: the
// scalar, or the element of the array that the INT index selects, read
// afresh (the shape fields of a record may be set by hand: parameters);
// null where the lookup would do anything else. Inline: it is the hot one.
inline Variable* BoundIntElement(const BoundName& b) {
    Variable* r = b.rec;
    if (!b.index) return r;
    if (!r->isIndexed || b.index->type != T_INT || !b.index->data || !r->base) return nullptr;
    int32_t n;
    memcpy(&n, b.index->data, sizeof n);
    if (n < 0 || n >= r->dims[0]) return nullptr;
    uint64_t unit = kTypes[r->type].elementSize;
    if ((uint64_t)n * unit + unit > (uint64_t)r->count * unit) return nullptr;
    r->data = r->base + (uint64_t)n * unit;
    return r;
}
// Keltra::FreshVariable of a fixed text, out of line.
Variable* FreshName(Keltra& k, const char* text, NameMemo* memo);
// Keltra::BoundElement, the call kept for index forms.
inline Variable* BoundRecord(Keltra& k, const BoundName& b) {
    return b.indexed ? k.BoundElement(b) : BoundIntElement(b);
}

// Scans text (n bytes) into ce; ce.usable tells whether it may run.
// `depth`: how deep index forms nest above this one. `forms`: the
// interpreter's direct forms, whose number forms a numeric form may call
// (none without; index forms never call).
void CompileExpression(CompiledExpr& ce, const char* text, size_t n, int depth = 0,
                       const DirectForm* forms = nullptr);

// The record the name token `at` of a form stands for, found through its
// memo or its index form as RunNumeric finds it; null where the whole
// lookup has to take it (nothing changed then but where an array's `data`
// points, which every lookup sets afresh).
Variable* FormName(Keltra& k, const CompiledExpr& ce, size_t at);
// BindName for the name token `at` of a form that has just been run in
// the lists' present generation; an element with an index form is bound
// to its array and that form, which lives as long as ce does.
bool BindFormName(Keltra& k, const CompiledExpr& ce, size_t at, BoundName* out);
// The one name a usable form consists of (a name text compiled as an
// expression, nothing negated): its token, or -1.
int SoleName(const CompiledExpr& ce);
// The record a kept name text (len bytes) stands for when it is an element
// with an index form, through the compiled form of the text that memo
// holds (FormName of its sole name); null, with nothing else done, where
// it is not or the whole lookup has to take it.
Variable* NameFromMemo(Keltra& k, const char* text, size_t len, ExprMemo* memo);

// EvaluateExpression of the text a form was compiled from, the form
// pinned by the caller and unpinned here (expression.cpp).
double EvaluateForm(Keltra& k, CompiledExpr* ce);
// Evaluates a usable compiled expression with the working state st.
double RunCompiled(Keltra& k, ExprState& st, const CompiledExpr& ce);

// Computes a numeric form straight from the values of its names, when
// every name's memo still answers for it and names a number; the error
// code is set as RunCompiled sets it. False, with nothing done, when
// RunCompiled has to take it. `bound`, when given, holds the records of
// the first `boundCount` names in scan order as BindName gave them in the
// lists' present generation (null, or an element BoundElement declines:
// looked up through the memo).
bool RunNumeric(Keltra& k, const CompiledExpr& ce, double* result, const BoundName* bound = nullptr,
                size_t boundCount = 0);

// RunNumeric for a form with function items (numericCalls); false, with
// nothing done, when RunCompiled has to take it: a function whose number
// form is gone, a name that is a result variable (which a call may write
// before the evaluator would read it) or a name argument that is no
// number the handler reads as it stands.
bool RunNumericCalls(Keltra& k, const CompiledExpr& ce, double* result);

// RunNumeric for a form whose names are all bound (the first `count`, as
// many as it has) to records of type INT: scalars, or INT arrays with an
// INT index (no index forms). False, with the error code 0, where an element declines or
// an operation fails (the caller then takes the whole path, which meets
// the same); reading an element moves its array's `data` as RunNumeric does.
bool RunNumericInts(Keltra& k, const CompiledExpr& ce, double* result, const BoundName* bound, size_t count);

// Joins a text-join form when every name's memo still answers for it and
// names a text variable, leaving the result where RunCompiled leaves a
// text (SYSTEM_STRING0, the text-result flag set); false, with nothing
// done, when RunCompiled has to take it.
bool RunTextJoin(Keltra& k, const CompiledExpr& ce);

// The value of a kept argument's expression text (len bytes) from its
// memo, when its form is numeric and computes without error: MEMO_RAN with
// *result set, else MEMO_NOT_NOW or MEMO_NEVER with nothing changed and
// the error code 0. `sameText`: the memo has only ever been given this
// text, so a form it holds need not be compared with it.
int NumberFromMemo(Keltra& k, const char* text, size_t len, ExprMemo* memo, double* result,
                   bool sameText = false);
// The same for a join: MEMO_RAN with the joined text where RunTextJoin
// leaves it, else MEMO_NOT_NOW or MEMO_NEVER with nothing changed.
int TextFromMemo(Keltra& k, const char* text, size_t len, ExprMemo* memo, bool sameText = false);
// The same for any usable form, run as EvaluateExpression runs it (calls
// and all): MEMO_RAN with *result as EvaluateExpression returns it and the
// error code set where it failed; MEMO_NEVER, with nothing done, when no
// form stands for the text (the rewriting evaluator takes it).
int ValueFromMemo(Keltra& k, const char* text, size_t len, ExprMemo* memo, double* result,
                  bool sameText = false);
// The same for a numeric form at hand (RunNumeric's `bound` as there):
// MEMO_RAN or MEMO_NOT_NOW, the error code 0.
int NumberOfForm(Keltra& k, const CompiledExpr& ce, double* result, const BoundName* bound = nullptr,
                 size_t boundCount = 0);

// EvaluateExpression of the text a, sep, b when the memo holds its numeric
// form and that computes from the memos of its names: true with *result
// (0 when the error code was set) as EvaluateExpression would return it;
// false with nothing done, when the whole evaluation has to take the text.
bool NumberOfJoined(Keltra& k, const char* a, char sep, const char* b, ExprMemo* memo, double* result);

// The compiled form of text (n bytes), compiled on first sight; null
// when the rewriting evaluator is to take it. The caller pins it while it
// runs (a nested evaluation may drop it from the cache).
// A memo, when given, is tried first and then set to what was found.
CompiledExpr* FindCompiled(Keltra& k, const char* text, size_t n, ExprMemo* memo = nullptr);
void UnpinCompiled(CompiledExpr* ce);
// The memo's form while the cache holds it; null otherwise (not pinned).
CompiledExpr* LiveForm(Keltra& k, const ExprMemo* memo);
// Whether form's text is a, then sep, then b (each of a and b to its NUL).
bool IsJoinedText(const CompiledExpr& form, const char* a, char sep, const char* b);
// Whether the numeric form `joined` runs the operations of the numeric form
// `first` and then compares their result with one number (*number): its
// value is then 1 when the value of `first` equals *number, else 0, and
// it fails exactly when `first` does.
bool ComparesWithNumber(const CompiledExpr& first, const CompiledExpr& joined, double* number);
// The memo's form when its text is a, sep and b: the joined text need not
// be made to find that it was seen before. Null otherwise (nothing is
// compiled); pinned like FindCompiled's.
CompiledExpr* FindJoined(Keltra& k, const char* a, char sep, const char* b, ExprMemo* memo);
void FreeCompiledCache(EvalState& es);
// How many forms the cache holds and their approximate size.
void CompiledCacheSize(Keltra& k, size_t* entries, size_t* bytes);
