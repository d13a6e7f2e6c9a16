// The second tier of kept lines: assignments, loop ends, loop
// conditions, one-line conditionals and returns run from their memos
// alone. The engine's line cache keeps each line's decoded record; this
// file chooses, when a line is kept, whether it has such a run form, and
// runs it while the line's text is the one it was kept from.
#include "flow/quick_lines.h"
#include "data/assign.h"
#include "flow/flow.h"
#include "eval/compiled.h"

enum { QUICK_NONE, QUICK_ASSIGN, QUICK_NEXT, QUICK_WHILE, QUICK_IF, QUICK_RETURN, QUICK_ASSIGN_NAME };

// The statements whose handler has a twin that runs from the memos.
static uint8_t QuickKind(const StatementRecord* rec) {
    if (rec->code == CODE_ASSIGN && rec->argCount == 2 && rec->argClass[1] == AC_EXPRESSION) return QUICK_ASSIGN;
    if (rec->code == CODE_ASSIGN && rec->argCount == 2 && rec->argClass[1] == AC_NAME) return QUICK_ASSIGN_NAME;
    if (rec->code == CODE_NEXT && rec->argCount >= 1) return QUICK_NEXT;
    if (rec->code == CODE_WHILE && rec->argCount >= 1) return QUICK_WHILE;
    if (rec->code == CODE_IF && rec->argCount >= 1) return QUICK_IF;
    if (rec->code == CODE_RETURN && rec->argCount == 1 &&
        (rec->argClass[0] == AC_EXPRESSION || rec->argClass[0] == AC_NAME))
        return QUICK_RETURN;
    return QUICK_NONE;
}

// A return statement leaves its result type in the record: the record
// holds the line's code and no result before it runs.
static int RunReturn(Keltra& k, DecodedLine* d, StatementRecord* rec) {
    rec->code = d->code;
    rec->resultType = T_NONE;
    return ReturnFromMemos(k, d->runArg[0], KeptArgClasses(d)[0], &d->runForm, KeptMemos(d), rec);
}

// A condition that is no numeric form, evaluated whole from its compiled
// form as CmdIf evaluates it (the first argument up to the then-token, all
// of it in the block form). From then on the line has run, and its outcome
// is what CmdIf makes of the value: an error ends it, a block's false
// condition goes on at its partner line or fails as CmdIf fails.
static int IfFromForm(Keltra& k, DecodedLine* d, bool* truth) {
    const ThenMemo& then = d->then;
    if (!then.known || (then.oneLine && then.cut < 0)) return MEMO_NEVER;
    size_t len = then.oneLine ? (size_t)then.cut : d->runLen[0];
    double v = 0.0;
    int outcome = ValueFromMemo(k, d->runArg[0], len, &d->runForm, &v, true);
    if (outcome != MEMO_RAN || k.error) return outcome;
    *truth = v != 0.0;
    if (then.oneLine) return then.nothing[*truth] ? (int)MEMO_RAN : (int)IF_DECIDED;
    if (*truth) return MEMO_RAN;
    int64_t target = ScanIfFalse(k, k.currentLine);
    if (target < 0) k.error = ERR_NO_ENDIF;
    else k.currentLine = (uint32_t)target;
    return MEMO_RAN;
}

// The part a decided conditional runs, when it is a kept return statement
// or assignment that runs from its memos: the record left as CmdIf leaves
// it after that part's handler.
static int RunPart(Keltra& k, DecodedLine* part, StatementRecord* rec) {
    if (part->run == QUICK_RETURN) return RunReturn(k, part, rec);
    const char* const* arg = part->runArg;
    int ran;
    if (part->run == QUICK_ASSIGN)
        ran = AssignFromMemos(k, arg[0], KeptMemos(part), arg[1], part->runLen[1], &part->runForm, &part->bound);
    else if (part->run == QUICK_ASSIGN_NAME)
        ran = AssignNameFromMemos(k, arg[0], KeptMemos(part), arg[1], part->runLen[1], &part->runForm, &part->bound);
    else
        return MEMO_NOT_NOW;
    if (ran == MEMO_RAN) {
        rec->code = part->code;
        rec->resultType = T_NONE;
    }
    return ran;
}

// A conditional whose part, once decided, may run from its memos here;
// a part that declines runs through CmdIf with the outcome at hand.
static int RunIf(Keltra& k, DecodedLine* d, StatementRecord* rec) {
    bool truth = false;
    int outcome = IfFromMemos(k, d->runArg[0], d->then, &d->runForm, &truth);
    if (outcome == MEMO_NEVER) outcome = IfFromForm(k, d, &truth);
    if (outcome == MEMO_RAN) {
        rec->code = d->code;
        rec->resultType = T_NONE;
    }
    if (outcome != IF_DECIDED) return outcome;
    DecodedLine* part = d->parts[truth];
    if (part && part->run) {
        int ran = RunPart(k, part, rec);
        if (ran == MEMO_RAN) return MEMO_RAN;
        if (ran == MEMO_NEVER) part->run = QUICK_NONE;
    }
    DecideIf(k, truth);
    return MEMO_NOT_NOW;
}

static int RunFromMemos(Keltra& k, DecodedLine* d, StatementRecord* rec) {
    const char* const* arg = d->runArg;
    const uint16_t* len = d->runLen;
    switch (d->run) {
    case QUICK_RETURN: return RunReturn(k, d, rec);
    case QUICK_ASSIGN: return AssignFromMemos(k, arg[0], KeptMemos(d), arg[1], len[1], &d->runForm, &d->bound);
    case QUICK_ASSIGN_NAME:
        return AssignNameFromMemos(k, arg[0], KeptMemos(d), arg[1], len[1], &d->runForm, &d->bound);
    case QUICK_NEXT:   return NextFromMemos(k, arg[0], KeptMemos(d), &d->bound);
    case QUICK_WHILE:  return WhileFromMemos(k, arg[0], len[0], &d->runForm);
    case QUICK_IF:     return RunIf(k, d, rec);
    default:           return MEMO_NEVER;
    }
}


// A quick line run from its memos, rec left holding only its code (and a
// return statement's result type: those lines set both themselves); false
// when it declined (a line that never can is not asked again).
static bool RanFromMemos(Keltra& k, StatementRecord* rec, DecodedLine* d) {
    int ran = RunFromMemos(k, d, rec);
    if (ran == MEMO_NEVER) d->run = QUICK_NONE;
    if (ran != MEMO_RAN) return false;
    if (d->run != QUICK_RETURN && d->run != QUICK_IF) {
        rec->code = d->code;
        rec->resultType = T_NONE;
    }
    rec->memos = nullptr;
    return true;
}

// The quick loop end at line `end` has just stepped back to its loop's
// first line. The lines after that one run from here, again and again, as
// the run loop would run them one by one, for as long as each is a kept
// quick assignment (the loop end itself at `end`) that runs from its memos;
// at the first line that is anything else or declines, the run loop takes
// over with currentLine where it would have it (on the line before).
// The fuzzing build's line bound counts every line run here.
static void RunLoopBody(Keltra& k, StatementRecord* rec, uint32_t end) {
    LineCache& lc = Lines(k);
    if (end >= lc.decoded.size() || end >= k.lineCount) return;
    while (k.currentLine < end) {
        for (uint32_t i = k.currentLine + 1; i <= end; i++) {
            DecodedLine* d = lc.decoded[i];
            bool blank = !*k.lines[i];          // RunLine passes over it
            bool kind = d && (i == end ? d->run == QUICK_NEXT : d->run == QUICK_ASSIGN || d->run == QUICK_ASSIGN_NAME);
            if (!blank && (!kind || !StillMatches(d, k.lines[i]))) {
                k.currentLine = i - 1;
                return;
            }
            if (k.runLimit && ++k.linesRun > k.runLimit) {
                k.currentLine = i;
                k.error = ERR_RUN_LIMIT;
                return;
            }
            k.currentLine = i;
            if (blank) continue;
            if (!RanFromMemos(k, rec, d)) {
                k.currentLine = i - 1;
                if (k.runLimit) k.linesRun--;     // RunLine counts it when it runs the line
                return;
            }
            if (k.error) return;                  // the run loop sees it at this line
            if (i < end && k.currentLine != i) return;   // an assignment does not move the run
        }
        // The loop end ran last: it stepped back again, or the loop is over
        // and the run goes on after it.
        if (k.currentLine == end) return;
    }
}

// Kept line i, unchanged, run from its memos; a loop end that stepped
// back runs its loop's body from here too.
static bool RanKeptLine(Keltra& k, StatementRecord* rec, DecodedLine* d, uint32_t i) {
    if (!RanFromMemos(k, rec, d)) return false;
    if (d->run == QUICK_NEXT && k.currentLine != i) RunLoopBody(k, rec, i);
    return true;
}

const LineTier kQuickLines = {QuickKind, RanKeptLine};
