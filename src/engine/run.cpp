// The run loop: one line at a time through the handler table until the end
// statement, the last line or an error.
#include "engine/keltra.h"
#include "engine/line_cache.h"

int Keltra::Run() {
    error = 0;
    if (!prepared || !image) return 0;
    currentLine = 0;
    lineCount = 0;
    if (!BuildLineTable()) return error == 0;   // an empty program ends quietly
    Lines(*this).Reset();                      // memos of an earlier table
    prepared = 0;                              // no implicit calls during the pass
    if (!LabelPrePass()) return 0;
    prepared = 1;
    currentLine = 0;
    for (;;) {
        int go = StepLine(recA);
        currentLine++;
        if (!go || currentLine >= lineCount || error) break;
    }
    int ok = error == 0;
    Finish();
    consoleOpen = 0;
    return ok;
}

// A line that runs from its memos alone skips the rest of RunLine (the
// fuzzing build's bound counts every line there).
int Keltra::StepLine(StatementRecord* rec) {
    if (!runLimit && currentLine < lineCount && RunQuickLine(*this, rec, currentLine)) return error == 0;
    return RunLine(rec, !runLimit);
}

// The one place where a line is decoded and dispatched; subroutine calls
// run their body through it too.
int Keltra::RunLine(StatementRecord* rec, bool quickTried) {
    if (currentLine >= lineCount) return 0;
    if (runLimit && ++linesRun > runLimit) {   // the fuzzing build's bound
        error = ERR_RUN_LIMIT;
        return 0;
    }
    char* line = lines[currentLine];
    if (!*line) return 1;                      // a blanked label line
    int kept = RestoreDecoded(*this, rec, currentLine, quickTried);
    if (kept == KEPT_RAN) return error == 0;
    if (kept == KEPT_NONE && DecodeAndKeep(*this, rec, currentLine))
        return 0;                              // each line is decoded once, then restored
    error = 0;
    bool ok = Dispatch(rec) != nullptr && error == 0;
    rec->memos = nullptr;                      // the record may be filled by hand next
    return ok;
}

// Codes beyond the table never come from DecodeLine; a caller that builds
// a record by hand gets the bad-code error instead of a wild call.
StatementRecord* Keltra::Dispatch(StatementRecord* rec) {
    Handler h = rec->code < HANDLER_COUNT ? handlers[rec->code] : nullptr;
    if (!h) return Fail(ERR_BAD_CODE);
    return (this->*h)(rec);
}
