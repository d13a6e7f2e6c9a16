// The statement record: one decoded line.
#pragma once
#include <cstdint>
#include "engine/statement_codes.h"

enum ArgClass : int32_t {
    AC_NUMBER = 0, AC_TEXT = 1, AC_NAME = 2, AC_EXPRESSION = 3, AC_OTHER = 4,
};

enum { MAX_ARGS = 25, ARG_TEXT_SIZE = 256 };

struct Variable;
// What a lookup of one name text found, and under which list generation
// (see Keltra::FindVariableMemo and data/find_memo.cpp).
enum { NAME_MEMO_TEXT = 39 };
// How a memo's text was read: nothing remembered, "name", "name[digits]", "name[index]".
enum SiteShape : uint8_t { SITE_NONE, SITE_PLAIN, SITE_NUMBER, SITE_NAME_INDEX };
struct NameMemo {
    Variable* hit;             // null: nothing remembered
    Variable* indexHit;        // "name[index]": the variable of a name index
    uint64_t generation;
    uint64_t globals;          // the globals' generation then (for hits among them)
    int64_t number;            // "name[digits]": the index
    uint8_t shape;             // how the text was read
    uint8_t keyAt, keyLen;     // where the name and the index name lie in text
    uint8_t indexAt, indexLen;
    uint8_t keyPos, indexPos;  // where the hits were in the current chain (0: unknown; 0xFF: globals)
    char text[NAME_MEMO_TEXT + 1];   // the text, byte for byte
};

// The records a name memo found, kept by a line while the lists stand:
// a numeric scalar (index null), or a numeric array and the INT scalar
// whose value selects its element (see Keltra::BindName), or a numeric
// array and the index form of a compiled name that computes the index
// (valid while that form lives; see IndexedName).
struct IndexedName;
struct BoundName {
    Variable* rec;             // null: nothing bound
    Variable* index;
    const IndexedName* indexed;
};

// A global record found by a plain name, and the globals' generation
// then (see FindGlobalMemo). A memo is only ever given one name text, so
// where the name lies in it is read once.
struct GlobalMemo {
    Variable* hit;             // null: nothing remembered
    uint64_t generation;
    uint8_t keyAt, keyLen;     // the name in the text, while hit is set
    uint8_t where;             // while hit is set: found at the top (1) or from a subroutine (2)
};

// The compiled form an expression text was found as, and the generation
// of the compiled-form cache it was found in (see FindCompiled).
struct CompiledExpr;
struct ExprMemo {
    CompiledExpr* form;
    uint64_t epoch;
};

struct ArgMemo {
    NameMemo name;
    ExprMemo expr;
};

// A kept line that may run from its memos alone: it ran (MEMO_RAN), or
// nothing was changed and its handler has to run it, this time
// (MEMO_NOT_NOW) or always (MEMO_NEVER: its expression is neither numeric
// nor a join, or its target neither a number nor a text; a target declared
// anew with another type later only goes through the handler, as every
// line may).
enum { MEMO_RAN, MEMO_NOT_NOW, MEMO_NEVER };

struct StatementRecord {
    uint16_t code;
    uint16_t argCount;
    char* statementText;
    char* argText[MAX_ARGS];   // each points into one block of 25 x 256 + 1 bytes
    int32_t argClass[MAX_ARGS];
    int32_t resultType;        // 99 = no result
    int32_t redirect;          // 1 when the print handler writes to a file
    char* block;               // the argument text block
    char* rewrite;             // an implicit call's rewritten text, kept until the next decode
    // One lookup memo per argument while the record holds a kept line's
    // texts (they are the same on every run of the line); null otherwise.
    ArgMemo* memos;
    // The label a function item's target was found as, and the generation
    // of the lists then: the call handler takes it while the lists stand
    // instead of looking the same name up again. Null otherwise.
    Variable* label;
    uint64_t labelGeneration;
};

// The lookup memos of argument i, null when the record has none.
inline NameMemo* MemoOf(StatementRecord* rec, int i) {
    return rec->memos && i >= 0 && i < rec->argCount ? &rec->memos[i].name : nullptr;
}
inline ExprMemo* ExprMemoOf(StatementRecord* rec, int i) {
    return rec->memos && i >= 0 && i < rec->argCount ? &rec->memos[i].expr : nullptr;
}
