// The second tier of kept lines: assignments, loop ends, loop
// conditions, one-line conditionals and returns run from their memos
// alone. The engine's line cache keeps each line's decoded record; this
// file chooses, when a line is kept, whether it has such a run form, and
// runs it while the line's text is the one it was kept from.
#include "flow/quick_lines.h"
#include "data/assign.h"
#include "flow/flow.h"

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

// A one-line conditional; a decided part that is a kept return statement
// runs from its memos here, with the record as CmdIf would leave it.
static int RunIf(Keltra& k, DecodedLine* d, StatementRecord* rec) {
    bool truth = false;
    int outcome = IfFromMemos(k, d->runArg[0], d->then, &d->runForm, &truth);
    if (outcome == MEMO_RAN) {
        rec->code = d->code;
        rec->resultType = T_NONE;
    }
    if (outcome != IF_DECIDED) return outcome;
    DecodedLine* part = d->parts[truth];
    if (part && part->run == QUICK_RETURN) {
        int ran = RunReturn(k, part, rec);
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
