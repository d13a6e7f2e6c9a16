// Creations worked out ahead: what CreateVariable makes of a declaration
// text, read once, so that the same record can be made again and again
// without reading the text, scanning the list or evaluating anything.
#pragma once
#include <cstdint>
#include "engine/keltra.h"

// The dimensions of an indexed variable and its element count.
struct Shape {
    int32_t dims[3];
    int n;
    uint64_t count;
};

struct DeclaredRecord {
    char name[NAME_MAX_KEPT + 1];   // the record's name, NUL-terminated
    uint8_t len;
    uint8_t type;
    uint32_t count;
    bool bracket;                   // indexed by its dimensions (`shape`)
    Shape shape;
};

// What CreateVariable(text, type, 1, list) would check and make of text,
// when that depends on the text alone: its dimensions, if any, are literal
// numbers. False, with nothing changed, when the creation would fail on
// the text or needs the evaluator (the caller leaves it to CreateVariable).
bool PrepareDeclaration(Keltra& k, const char* text, int type, DeclaredRecord* out);

// The template of a call's parameter as a creation of `count` elements
// (0: no storage) in the call's list. False for a name that a creation
// would read otherwise than it stands, or a type the name alone cannot make.
bool PrepareCopy(const Variable* t, uint32_t count, DeclaredRecord* out);

// CreateVariable of a prepared creation in a call's list that no chain
// holds yet, linked after `last`, that list's last record: for a list that
// holds no record of that name and is too short to be indexed (as
// Keltra::AppendNumberScalar). Null with the error code set when its
// storage could not be made.
Variable* AppendDeclared(Keltra& k, Variable* last, const DeclaredRecord& d);
