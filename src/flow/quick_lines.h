// The second tier's statements: kept lines that run from their argument
// memos alone, each doing what its handler does when the memos still
// answer (see MEMO_RAN in engine/statement.h); the error code may be set
// only as the handler sets it. `form` is a memo of the expression's
// compiled form that is given no other text; the target's or loop
// variable's name memo is given only that argument's kept text too
// (their handlers look the argument up as restored).
#pragma once
#include "engine/line_cache.h"

// The counted loop's end: its variable still carries loop state.
int NextFromMemos(Keltra& k, const char* name, ArgMemo* memos, BoundLine* bound);
// The condition loop's start: a numeric condition.
int WhileFromMemos(Keltra& k, const char* cond, size_t len, ExprMemo* form);
// The return statement with an expression or a name (`arg`, of argument
// class `cls`, looked up through `memo`): its steps as its handler takes
// them, the record left as the handler leaves it.
int ReturnFromMemos(Keltra& k, const char* arg, int cls, ExprMemo* form, ArgMemo* memo, StatementRecord* rec);
// A one-line conditional whose then-token its kept line has shown (then):
// a numeric condition before it (`cond`). MEMO_RAN when the part that the
// outcome selects has nothing to run; IF_DECIDED with *truth set when it
// has (DecideIf then hands the outcome to CmdIf, or the caller runs the
// part as CmdIf would).
enum { IF_DECIDED = MEMO_NEVER + 1 };
int IfFromMemos(Keltra& k, const char* cond, const ThenMemo& then, ExprMemo* form, bool* truth);
void DecideIf(Keltra& k, bool truth);

// The tier the engine's line cache runs kept lines through.
extern const LineTier kQuickLines;
