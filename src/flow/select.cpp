// The selection block: select line, case lines, default line, end line.
#include "flow/flow.h"
#include "engine/line_cache.h"
#include "eval/compiled.h"
#include "eval/expression.h"
#include <cstring>

// The selector's text and, when its form is numeric and computed without
// error, that form and its value. Numeric forms look names up and nothing
// else, so computing one up front changes nothing a case test would not.
struct Selector {
    const char* text;
    ExprMemo form;              // form null: each case test computes it
    double value;
};

static Selector ReadSelector(Keltra& k, StatementRecord* rec) {
    Selector sel{rec->argText[0], {nullptr, 0}, 0.0};
    if (!rec->memos) return sel;
    // A kept line's memo is only ever given that line's text.
    ExprMemo* memo = &rec->memos[0].expr;
    double v;
    if (NumberFromMemo(k, sel.text, strlen(sel.text), memo, &v, true) != MEMO_RAN) return sel;
    sel.form = *memo;
    sel.value = v;
    return sel;
}

// After a case test ran in full: when its form only compares the
// selector's value with one number, the next test of this selector and
// this case text compares the values instead.
static void LearnShortcut(Keltra& k, CaseTest* ct, const Selector& sel, const char* caseText) {
    ct->selector = nullptr;
    size_t n = strnlen(caseText, CASE_SHORTCUT_TEXT + 1);
    if (!sel.form.form || n > CASE_SHORTCUT_TEXT) return;
    const CompiledExpr* first = LiveForm(k, &sel.form);
    const CompiledExpr* joined = LiveForm(k, &ct->test);   // a test the evaluator refused keeps an older one
    if (!first || !joined || !IsJoinedText(*joined, sel.text, '=', caseText) ||
        !ComparesWithNumber(*first, *joined, &ct->number))
        return;
    memcpy(ct->text, caseText, n + 1);
    ct->selector = sel.form.form;
    ct->epoch = sel.form.epoch;
}

// Whether a case text is the one a shortcut was learned for (no longer
// than CASE_SHORTCUT_TEXT, so the walk ends within kept's bytes).
static bool SameCaseText(const char* kept, const char* text) {
    for (size_t i = 0;; i++) {
        if (kept[i] != text[i]) return false;
        if (!kept[i]) return true;
    }
}

// The shortcut's answer for a case line (0 or 1); -1 when it has none for
// this selector and this case text. A shortcut is only ever learned on a
// case line, and a line's statement code stays as long as the line table.
static int ShortcutAnswer(const Selector& sel, const CaseTest* ct, const char* caseText) {
    if (!ct || !sel.form.form || ct->selector != sel.form.form || ct->epoch != sel.form.epoch ||
        !SameCaseText(ct->text, caseText))
        return -1;
    return sel.value == ct->number;
}

// Evaluates "selector=case text" for one case line, whose test memo is ct
// (null outside the table). Selector and case text together may exceed
// the 256-byte argument buffer: the text is joined in a buffer one byte
// longer than the evaluator takes, so a longer one is still refused as too
// long. A test seen before is found without joining.
static __attribute__((noinline)) int CaseMatches(Keltra& k, const Selector& sel, uint32_t caseLine, CaseTest* ct) {
    const char* caseText = k.lines[caseLine] + 3;
    ExprMemo* memo = ct ? &ct->test : nullptr;
    const char* selector = sel.text;
    double v;
    if (!NumberOfJoined(k, selector, '=', caseText, memo, &v)) {
        char text[EXPR_TEXT_MAX + 2];
        size_t cap = sizeof text - 1;
        size_t n = strnlen(selector, cap);
        memcpy(text, selector, n);
        if (n < cap) text[n++] = '=';
        size_t m = strnlen(caseText, cap - n);
        memcpy(text + n, caseText, m);
        text[n + m] = 0;
        v = k.EvaluateExpression(text, memo);
    }
    if (k.error) return -1;
    if (ct) LearnShortcut(k, ct, sel, caseText);
    return v != 0.0;
}

// The line before the first one after a matched case line that is no
// case or default line; -2 when the block ends first.
static int64_t BodyAfter(Keltra& k, uint32_t caseLine, uint32_t end) {
    for (uint32_t i = caseLine + 1; i < end; i++) {
        int code = LineCode(k, i);
        if (code != CODE_CASE && code != CODE_DEFAULT) return (int64_t)i - 1;
    }
    return -2;
}

// A case line's test memo, read in place once the line cache has it: the
// block is walked on every run of the select line.
static CaseTest* TestOf(Keltra& k, LineCache& lc, uint32_t line) {
    return line < lc.caseTests.size() ? &lc.caseTests[line] : CaseTestMemo(k, line);
}

// Finds the first body line of the matching case (or the default line);
// returns -1 on an evaluation error, -2 when nothing matched. Only the
// block's own case and default lines are visited.
static int64_t FindCaseBody(Keltra& k, const Selector& selector, uint32_t from, uint32_t end) {
    LineCache& lc = Lines(k);
    int64_t defaultLine = -2;
    for (int64_t i = ScanNextCase(k, from); i >= 0 && i < end; i = ScanNextCase(k, (uint32_t)i)) {
        CaseTest* ct = TestOf(k, lc, (uint32_t)i);
        int m = ShortcutAnswer(selector, ct, k.lines[i] + 3);
        if (m < 0 && LineCode(k, (uint32_t)i) == CODE_DEFAULT) {
            defaultLine = i;
            continue;
        }
        if (m < 0) m = CaseMatches(k, selector, (uint32_t)i, ct);
        if (m < 0) return -1;
        if (m) return BodyAfter(k, (uint32_t)i, end);
    }
    return defaultLine;
}

StatementRecord* Keltra::CmdSelect(StatementRecord* rec) {
    int64_t end = ScanSelectEnd(*this, currentLine);
    if (end < 0) return Fail(ERR_NO_ENDSELECT);
    if (rec->argCount == 0) return Fail(ERR_SYNTAX);
    if (!PushFrame(*this, (int32_t)end, MARK_SELECT)) return nullptr;
    int64_t target = FindCaseBody(*this, ReadSelector(*this, rec), currentLine, (uint32_t)end);
    if (target == -1) return nullptr;
    if (target >= 0) currentLine = (uint32_t)target;
    return rec;
}

// A case body ran into the next case or default line: leave the block.
StatementRecord* Keltra::CmdCaseEnd(StatementRecord* rec) {
    if (PopControl(*this) != MARK_SELECT) return Fail(ERR_CASE_NO_SELECT);
    currentLine = (uint32_t)PopControl(*this);
    return rec;
}

StatementRecord* Keltra::CmdEndSelect(StatementRecord* rec) {
    if (PopControl(*this) != MARK_SELECT) return Fail(ERR_ENDSELECT_NO_SELECT);
    PopControl(*this);
    return rec;
}
