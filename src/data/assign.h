// The assignment statement's view of its target, and the conversions
// from each kind of value into a target cell.
#pragma once
#include <cstddef>
#include <cstdint>
#include "engine/keltra.h"

// The target as the lookup left it. Taken once, before any value is
// evaluated: a value may name the same variable and move its `data`.
struct AssignTarget {
    Variable* var;
    int type;
    unsigned char* data;       // the element the target text selected
    int32_t cap;               // text capacity at data (strings)
    unsigned char* end;        // no store reaches this address
    size_t step;               // distance between consecutive values
    bool indexed;
};

// Each returns 0 or the error code for the failure.
int StoreNumberText(Keltra& k, const AssignTarget& t, unsigned char* dest, const char* text);
int StoreLiteral(const AssignTarget& t, unsigned char* dest, const char* text);
int StoreVariable(Keltra& k, const AssignTarget& t, unsigned char* dest, Variable* v);
int StoreExpression(Keltra& k, const AssignTarget& t, unsigned char* dest, double d);

// A kept assignment "target=expression" run from its argument memos alone
// (the second tier, flow/quick_lines.h): a numeric target and a numeric
// expression, or a text target and a text joined from texts and text
// variables by "+". MEMO_RAN, MEMO_NOT_NOW or MEMO_NEVER as there.
struct BoundLine;
int AssignFromMemos(Keltra& k, const char* target, ArgMemo* memos, const char* expr, size_t len,
                    ExprMemo* form, BoundLine* bound);
// The same for "target=name": a numeric target given a numeric variable
// or element, converted as the handler converts a variable's value.
int AssignNameFromMemos(Keltra& k, const char* target, ArgMemo* memos, const char* name, size_t len,
                        ExprMemo* form, BoundLine* bound);
