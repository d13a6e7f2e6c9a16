// Facts about program lines that hold while the line table stands, kept
// per line index so a line that runs again is not worked out again: its
// decoded statement record, and the partner lines its block statement
// looks for. Cleared by Reset; the line table is built anew for each run.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>
#include "engine/keltra.h"

struct CompiledExpr;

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

// The records a kept line's names found that are numeric scalars or
// elements of numeric arrays (Keltra::BindName), kept for the lists'
// generation they were found in, so that they are not looked up again
// while that generation lasts (and, for an expression's names, while the
// line's form is the same).
enum { BOUND_NAMES = 6 };
// A name bound with an index form also needs the form that holds it:
// `form` (the expression's) or `targetForm` (the target text compiled as
// a name) from the compiled-form cache's epoch `epoch`, which no form of
// has been freed while a memo still holds it with that epoch.
struct BoundLine {
    uint64_t generation;             // 0: nothing bound
    const CompiledExpr* form;
    const CompiledExpr* targetForm;
    uint64_t epoch;
    BoundName target;                // the target or loop variable; null: looked up through its memo
    BoundName names[BOUND_NAMES];    // the expression's, in scan order; null: looked up
    bool ints;                       // an assignment whose target and names are all bound INT records
    bool computed;                   // a name of `form` is bound with an index form
};

// A kept line. The run form (`run`) is chosen by the second tier
// (Keltra::lineTier) when the line is kept; the engine only keeps it.
struct DecodedLine {
    const char* line;        // the line table entry it was decoded from (null for a part)
    DecodedLine* parts[2];   // a conditional's else-part and then-part
    const char* kept;        // the kept text (KeptText), checked on every run
    uint32_t textSize;       // bytes of the kept text before its final NUL
    uint32_t textOffset;     // where the statement text begins in it
    uint16_t code;
    uint16_t argCount;
    uint8_t run;             // the second tier's run form; 0: the handler runs it
    const char* runArg[2];   // its first two argument texts (in this entry)
    uint16_t runLen[2];
    ExprMemo runForm;        // the compiled form of the expression it then computes
    BoundLine bound;         // records its names found
    ThenMemo then;           // a conditional's then-token
    // followed by: ArgMemo memo[argCount] (the lookups of the argument
    // texts, which every restore puts back unchanged), uint16_t
    // argLen[argCount], unsigned char argClass[argCount], the kept text and
    // a NUL, and each argument text and its NUL
};

inline ArgMemo* KeptMemos(DecodedLine* d) {
    return reinterpret_cast<ArgMemo*>(d + 1);
}
inline uint16_t* KeptArgLengths(DecodedLine* d) {
    return reinterpret_cast<uint16_t*>(KeptMemos(d) + d->argCount);
}
inline unsigned char* KeptArgClasses(DecodedLine* d) {
    return reinterpret_cast<unsigned char*>(KeptArgLengths(d) + d->argCount);
}
// Equality of n bytes, word by word: lines are short and checked on
// every run, so this stays inline.
inline bool SameBytes(const char* a, const char* b, size_t n) {
    if (n < 8) {
        if (n < 4) {
            for (size_t i = 0; i < n; i++)
                if (a[i] != b[i]) return false;
            return true;
        }
        uint32_t x, y, u, v;       // the first and the last four, overlapping
        memcpy(&x, a, 4);
        memcpy(&y, b, 4);
        memcpy(&u, a + n - 4, 4);
        memcpy(&v, b + n - 4, 4);
        return x == y && u == v;
    }
    uint64_t x, y;
    for (size_t i = 0; i + 8 <= n; i += 8) {
        memcpy(&x, a + i, 8);
        memcpy(&y, b + i, 8);
        if (x != y) return false;
    }
    memcpy(&x, a + n - 8, 8);      // the tail, overlapping the last word
    memcpy(&y, b + n - 8, 8);
    return x == y;
}

// Whether line (a line table entry) still has the text d was kept from:
// the kept text was the line's, NUL included, so these bytes are the line's own.
inline bool StillMatches(const DecodedLine* d, const char* line) {
    return d->line == line && SameBytes(line, d->kept, (size_t)d->textSize + 1);
}

// The second tier: how kept lines run without their handler. `lower`
// chooses a kept line's run form from its decoded record (0: none);
// `run` runs kept line i, unchanged since it was kept, from that form,
// leaving rec as RestoreDecoded leaves it for KEPT_RAN, or declines with
// nothing a program could see done (false). The flow layer binds both;
// unbound, or with the fast paths off, every line runs through its handler.
struct LineTier {
    uint8_t (*lower)(const StatementRecord* rec);
    bool (*run)(Keltra& k, StatementRecord* rec, DecodedLine* d, uint32_t i);
};

// Runs line i through the second tier when it is kept, unchanged and has
// a run form; false when the line has to go through RunLine.
bool RunQuickLine(Keltra& k, StatementRecord* rec, uint32_t i);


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
