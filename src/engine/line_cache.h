// Facts about program lines that hold while the line table stands, kept
// per line index so a line that runs again is not worked out again: its
// decoded statement record, and the partner lines its block statement
// looks for. Cleared by Reset; the line table is built anew for each run.
#pragma once
#include <cstdint>
#include <vector>
#include "engine/keltra.h"

struct DecodedLine;
struct CompiledExpr;

// A case line's test: the compiled form of "selector=case text" and, when
// that form only compares the selector's value with one number, a shortcut
// that answers the test from the selector's value: it holds while the
// selector has the same form (its text) and the case text is `text`.
enum { CASE_SHORTCUT_TEXT = 15 };
struct CaseTest {
    ExprMemo test;
    const CompiledExpr* selector;   // null: no shortcut
    uint64_t epoch;                 // the cache epoch `selector` belongs to
    double number;
    char text[CASE_SHORTCUT_TEXT + 1];
};

// Which partner scan a memo answers (see flow/partner.cpp).
enum PartnerKind { PARTNER_IF_FALSE, PARTNER_ELSE_END, PARTNER_SELECT_END,
                   PARTNER_WHILE_END, PARTNER_REPEAT_END, PARTNER_NEXT_CASE, PARTNER_KINDS };

struct LineCache : SubsystemState {
    std::vector<DecodedLine*> decoded;             // by line index, null until kept
    std::vector<DecodedLine*> retired;             // replaced during the run, freed by Reset
    std::vector<int64_t> partners[PARTNER_KINDS];  // by line index, PARTNER_UNKNOWN until scanned
    std::vector<CaseTest> caseTests;               // by line index: a case line's test
    ~LineCache() override;
    void Reset() override;
    void ForgetPartners();
};

enum : int64_t { PARTNER_UNKNOWN = -2 };

inline LineCache& Lines(Keltra& k) { return k.Ext<LineCache>(EXT_LINES); }

// Puts the record line i decoded into when it last ran into rec, as
// DecodeLine would leave it (KEPT_RESTORED). KEPT_NONE when nothing is
// kept for the line or its text has changed since; the caller decodes
// then. KEPT_RAN when the line ran from its memos already (below): the
// error code is set as its handler would set it, and the record holds
// only the line's code.
// `quickTried`: RunQuickLine has just declined the line, which is not
// asked again.
enum { KEPT_NONE, KEPT_RESTORED, KEPT_RAN };
int RestoreDecoded(Keltra& k, StatementRecord* rec, uint32_t i, bool quickTried = false);
// Runs line i from its memos alone when it is kept, unchanged and one of
// the lines below, leaving rec as RestoreDecoded leaves it for KEPT_RAN;
// false when the line has to go through RunLine (nothing a program could
// see was done then).
bool RunQuickLine(Keltra& k, StatementRecord* rec, uint32_t i);

// Kept lines that run from their argument memos alone, each doing what its
// handler does when the memos still answer (see MEMO_RAN in statement.h);
// the error code may be set only as the handler sets it. `form` is a memo
// of the expression's compiled form that is given no other text; the
// target's or loop variable's name memo is given only that argument's
// kept text too (their handlers look the argument up as restored).
// `bound` keeps, for the lists' generation it was made in, the records the
// line's names found that are numeric scalars or elements of numeric
// arrays (Keltra::BindName), so that they are not looked up again while
// that generation lasts (and, for an expression's names, while the line's
// form is the same).
enum { BOUND_NAMES = 6 };
struct BoundLine {
    uint64_t generation;             // 0: nothing bound
    const CompiledExpr* form;
    BoundName target;                // the target or loop variable; null: looked up through its memo
    BoundName names[BOUND_NAMES];    // the expression's, in scan order; null: looked up
    bool ints;                       // an assignment whose target and names are all bound INT records
};
// "target=expression": a numeric target and a numeric expression, or a
// text target and a text joined from texts and text variables by "+".
int AssignFromMemos(Keltra& k, const char* target, ArgMemo* memos, const char* expr, size_t len,
                    ExprMemo* form, BoundLine* bound);
// The counted loop's end: its variable still carries loop state.
int NextFromMemos(Keltra& k, const char* name, ArgMemo* memos, BoundLine* bound);
// The condition loop's start: a numeric condition.
int WhileFromMemos(Keltra& k, const char* cond, size_t len, ExprMemo* form);
// The return statement with an expression or a name (`arg`, of argument
// class `cls`, looked up through `memo`): its steps as its handler takes
// them, the record left as the handler leaves it.
int ReturnFromMemos(Keltra& k, const char* arg, int cls, ExprMemo* form, ArgMemo* memo, StatementRecord* rec);
struct ThenMemo;
// A one-line conditional whose then-token its kept line has shown (then):
// a numeric condition before it (`cond`). MEMO_RAN when the part that the
// outcome selects has nothing to run; IF_DECIDED with *truth set when it
// has (DecideIf then hands the outcome to CmdIf, or the caller runs the
// part as CmdIf would).
enum { IF_DECIDED = MEMO_NEVER + 1 };
int IfFromMemos(Keltra& k, const char* cond, const ThenMemo& then, ExprMemo* form, bool* truth);
void DecideIf(Keltra& k, bool truth);

// DecodeLine of line i into rec (its result), keeping the record when the
// next decode is bound to give the same: the decode left the line's text
// as it was (a first decode may blank an enclosing parenthesis pair or
// cut the line, and the next decode then sees other text), and the line
// is no call by name (rewritten, and resolved through the variable store
// of the moment).
int DecodeAndKeep(Keltra& k, StatementRecord* rec, uint32_t i);

// The statements inside a one-line conditional (after its then-token,
// part 1, or its else-token, part 0) are kept with their line. The owner
// is the kept line whose own statement rec holds (null when rec holds
// something else, e.g. a conditional nested in such a part); ask for it
// before the part is decoded into rec.
DecodedLine* InlineOwner(Keltra& k, const StatementRecord* rec);
bool RestoreInline(Keltra& k, StatementRecord* rec, DecodedLine* owner, int part);
// Where a kept conditional line has its then-token: whether its statement
// text has one, and where it lies in the first argument's text (-1: not
// there). Both depend on the kept texts alone; `known` is 0 until set.
// `nothing[part]`: the part has no statement to run (a line without an
// else-token, or blanks after the token), also known from the texts alone.
struct ThenMemo {
    uint8_t known;
    bool oneLine;
    int16_t cut;
    bool nothing[2];
};
ThenMemo* ThenTokenMemo(DecodedLine* owner);
// `copy` holds the part's text of `size` bytes as DecodeLine left it
// (rec's statement text points into it).
void KeepInline(Keltra& k, const StatementRecord* rec, DecodedLine* owner, int part,
                const char* copy, size_t size);

// The memos of the test a case line makes; null when the line lies
// outside the table.
CaseTest* CaseTestMemo(Keltra& k, uint32_t line);

// The memo of a partner scan from line `from`; null when the line lies
// outside the table (the caller scans then).
int64_t* PartnerMemo(Keltra& k, PartnerKind kind, uint32_t from);
