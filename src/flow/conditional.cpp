// The conditional: one-line form with then- and else-tokens inside the
// line, and the block form with its else and end lines.
#include "flow/flow.h"
#include "flow/quick_lines.h"
#include "eval/compiled.h"
#include <cstdlib>
#include <cstring>

// Runs the statement after the then-token (true) or the else-token (false)
// in this record. The line is copied first: decoding edits its text, and
// the cut at the else-token must not reach the program image. A part
// decoded before is restored from the line cache instead.
static StatementRecord* RunInlineStatement(Keltra& k, StatementRecord* rec, bool truth) {
    DecodedLine* owner = InlineOwner(k, rec);
    if (RestoreInline(k, rec, owner, truth)) {
        k.error = 0;
        return k.Dispatch(rec);
    }
    ThenMemo* memo = ThenTokenMemo(owner);
    if (memo && memo->nothing[truth]) return rec;
    const char* line = rec->statementText;
    const char* then = FindThenToken(line);
    if (!then) return rec;         // the caller saw it; the line has changed since
    const char* otherwise = FindElseToken(then + 3);
    const char* start;
    if (truth) start = then + 3;
    else if (otherwise) start = otherwise + 3;
    else {
        if (memo) memo->nothing[truth] = true;
        return rec;
    }
    size_t len = strlen(start);
    if (truth && otherwise) len = (size_t)(otherwise - start);
    char* copy = static_cast<char*>(malloc(len + 1));
    if (!copy) return k.Fail(ERR_NO_MEMORY);
    memcpy(copy, start, len);
    copy[len] = 0;
    char* stmt = SkipBlanks(copy);
    StatementRecord* result = rec;
    if (!*stmt && memo) memo->nothing[truth] = true;
    if (*stmt) {
        if (k.DecodeLine(rec, stmt)) result = nullptr;
        else {
            KeepInline(k, rec, owner, truth, copy, len);
            k.error = 0;
            result = k.Dispatch(rec);
        }
    }
    free(copy);
    return result;
}

// The block form: a true condition goes on to the next line, a false one
// to the partner CmdIf finds (the handler reports a missing one).
static int BlockIfFromMemos(Keltra& k, const char* cond, ExprMemo* form) {
    double v = 0.0;
    int outcome = NumberFromMemo(k, cond, strlen(cond), form, &v, true);
    if (outcome != MEMO_RAN || v != 0.0) return outcome;
    int64_t target = ScanIfFalse(k, k.currentLine);
    if (target < 0) return MEMO_NOT_NOW;
    k.currentLine = (uint32_t)target;
    return MEMO_RAN;
}

// The condition is what CmdIf evaluates: the first argument up to the
// then-token (all of it in the block form), here computed from its numeric
// form as EvaluateExpression computes it first.
int IfFromMemos(Keltra& k, const char* cond, const ThenMemo& then, ExprMemo* form, bool* truth) {
    if (!then.known) return MEMO_NOT_NOW;
    if (!then.oneLine) return BlockIfFromMemos(k, cond, form);
    if (then.cut < 0) return MEMO_NEVER;
    double v = 0.0;
    int outcome = NumberFromMemo(k, cond, (size_t)then.cut, form, &v, true);
    if (outcome != MEMO_RAN) return outcome;
    *truth = v != 0.0;
    return then.nothing[*truth] ? (int)MEMO_RAN : (int)IF_DECIDED;
}

// The line goes on to CmdIf with the outcome (the record is restored in
// between, and nothing else runs).
void DecideIf(Keltra& k, bool truth) {
    FlowState& fs = Flow(k);
    fs.decidedLine = (uint64_t)k.currentLine + 1;
    fs.decidedTruth = truth;
}

// The outcome DecideIf left for this line, taken once; -1 when none.
static int DecidedTruth(Keltra& k) {
    FlowState& fs = Flow(k);
    int truth = fs.decidedLine == (uint64_t)k.currentLine + 1 ? fs.decidedTruth : -1;
    fs.decidedLine = 0;
    return truth;
}

StatementRecord* Keltra::CmdIf(StatementRecord* rec) {
    int decided = DecidedTruth(*this);
    if (rec->argCount == 0) return Fail(ERR_SYNTAX);
    char* cond = rec->argText[0];
    // A kept line's record holds its kept texts: where the then-token lies
    // in them is found once.
    ThenMemo* memo = ThenTokenMemo(InlineOwner(*this, rec));
    bool oneLine;
    char* cut = nullptr;
    if (memo && memo->known) {
        oneLine = memo->oneLine;
        if (memo->cut >= 0) cut = cond + memo->cut;
    } else {
        oneLine = FindThenToken(rec->statementText) != nullptr;
        if (oneLine) cut = const_cast<char*>(FindThenToken(cond));
        if (memo) *memo = ThenMemo{1, oneLine, (int16_t)(cut ? cut - cond : -1), {false, false}};
    }
    if (cut) *cut = 0;
    int truth = decided >= 0 && oneLine && cut ? decided : ConditionTrue(*this, cond, ExprMemoOf(rec, 0));
    if (truth < 0) return nullptr;
    if (oneLine) return RunInlineStatement(*this, rec, truth != 0);
    if (truth) return rec;
    int64_t target = ScanIfFalse(*this, currentLine);
    if (target < 0) return Fail(ERR_NO_ENDIF);
    currentLine = (uint32_t)target;
    return rec;
}

// Reached when the true part runs into the else line: skip to the end line.
StatementRecord* Keltra::CmdElse(StatementRecord* rec) {
    int64_t target = ScanElseEnd(*this, currentLine);
    if (target < 0) return Fail(ERR_ELSE_NO_END);
    currentLine = (uint32_t)target;
    return rec;
}
