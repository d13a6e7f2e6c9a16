// The checks of expressions: operators between operands, the operator
// words and signs of other dialects, calls of functions and subroutines
// with their argument counts.
#include "checker.h"
#include <cstdio>

namespace checks {

// Reports an operand that directly follows another operand. A name that OperatorWord knows gets
// its hint, an opening parenthesis gets its own message, and any other pair is named by the texts
// of both tokens.
void Checker::MissingOperator(const LexToken& prev, const LexToken& tok) {
    if (tok.kind == LEX_NAME)
        if (const char* how = OperatorWord(tok.text))
            return Error(tok, tok.text + " is no operator here; " + how);
    if (tok.kind == LEX_OPEN)
        return Error(tok, "an operator or comma is missing before (");
    Error(tok, "an operator or comma is missing between " + prev.text + " and " + tok.text);
}

// The call of a keyword or a subroutine at s[i], followed by its
// parenthesised arguments or not; *next is the index after it.
void Checker::FunctionCall(Span s, size_t i, size_t* next) {
    // args starts as an empty span just after the keyword or name; it stays empty when no
    // parenthesis follows.
    const LexToken& f = s[i];
    Span args{s.b + i + 1, s.b + i + 1};
    *next = i + 1;
    // With parentheses, args holds only the tokens strictly inside them, and *next points past the
    // close. For f ( a , b ) at i = 0 the close is 5, args is 2..5 and *next becomes 6.
    if (i + 1 < s.size() && s[i + 1].kind == LEX_OPEN) {
        size_t close = MatchingClose(s, i + 1);
        // MatchingClose returns s.size() for an unmatched parenthesis; *next is still i + 1 here.
        if (close == s.size()) return Error(s[i + 1], "this ( is never closed");
        args = {s.b + i + 2, s.b + close};
        *next = close + 1;
    }
    std::vector<Span> list = SplitArgs(args);
    int count = (int)list.size();
    // A keyword is judged by its StatementInfo; a keyword without one is not checked further.
    if (f.kind == LEX_KEYWORD) {
        const StatementInfo* st = StatementOfSlot(f.slot);
        if (!st) return;
        // The Windows-engine note goes through Report, not Error, so the argument checks below
        // still run.
        if ((st->flags & ST_WINDOWS) && options_.linuxTarget)
            Report(f.column, CHECK_WINDOWS, SlotName(st->slot) + " is a Windows-engine statement; on Linux it stops the program with error 69");
        if (f.slot == SLOT_THEN || f.slot == SLOT_ELSE) return Error(f, f.text + " belongs to a one-line IF");
        // A negative maxArgs means there is no upper limit; ST_NO_COUNT skips the count check
        // altogether.
        if (!(st->flags & ST_NO_COUNT) && (count < st->minArgs || (st->maxArgs >= 0 && count > st->maxArgs))) {
            char buf[64];
            snprintf(buf, sizeof buf, ", not %d", count);
            return Error(f, SlotName(st->slot) + " takes " + CountWords(st->minArgs, st->maxArgs) + buf +
                                "; write: " + SlotName(st->slot) + "(" + st->forms + ")");
        }
        // Only the first argument is checked as a file, and only when there is one.
        if (st->flags & ST_FILE_FIRST && !list.empty()) FileArgument(*st, list[0]);
        // For declaring keywords, the arguments are names being made, so they are not checked as
        // expressions.
        if (st->flags & ST_DECLARES) return;
    } else {
        // This is a name followed by a parenthesis, which Expression hands over as a call.
        const Routine* r = RoutineOf(f.text);
        if (!r) {
            if (const char* here = ForeignFunction(f.text))
                return Error(f, f.text + " is no function here; write " + here);
            // The name has a declared type, so it is a variable written with parentheses where an
            // element needs brackets.
            if (types_.count(Upper(NameBase(f.text))))
                return Error(f, "an element is written with brackets: " + f.text + "[" + Text(args) + "]");
            return Error(f, f.text + " is called but is no subroutine, library function or label");
        }
        // Undeclared routines and those marked anyCount skip the count comparison.
        if (r->declared && !r->anyCount && count != r->params) {
            char buf[160];
            snprintf(buf, sizeof buf, "%s is declared with %d parameter%s and called with %d argument%s",
                     NameBase(f.text).c_str(), r->params, r->params == 1 ? "" : "s", count, count == 1 ? "" : "s");
            return Error(f, buf);
        }
    }
    // Each non-empty argument is checked at its own level; empty ones are passed over here.
    for (Span a : list)
        if (!a.empty()) Expression(a);
}

// The kinds of operands are checked first. Then the tokens are scanned left to right, and due
// alternates between expecting an operand and expecting an operator.
void Checker::Expression(Span s) {
    MixedOperands(s);
    bool due = true;              // an operand comes next
    const LexToken* prev = nullptr;
    for (size_t i = 0; i < s.size();) {
        const LexToken& t = s[i];
        size_t next = i + 1;
        switch (t.kind) {
        case LEX_OPEN: {
            if (!due) { MissingOperator(*prev, t); return; }
            size_t close = MatchingClose(s, i);
            if (close == s.size()) return Error(t, "this ( is never closed");
            // The group is split on commas, so each part between them is checked as an expression
            // of its own.
            for (Span a : SplitArgs({s.b + i + 1, s.b + close}))
                if (!a.empty()) Expression(a);
            next = close + 1;
            due = false;
            // prev is the group's ), so an operand right after it is reported against ).
            prev = &s[close];
            i = next;
            continue;
        }
        case LEX_CLOSE:
            return Error(t, "this ) closes nothing");
        case LEX_NAME: case LEX_NUMBER: case LEX_TEXT: case LEX_CONSTANT: case LEX_AT: case LEX_KEYWORD:
            if (!due) {
                if (t.kind == LEX_NAME && OperatorWord(t.text)) {
                    MissingOperator(*prev, t);
                    return;
                }
                return MissingOperator(*prev, t);
            }
            if (t.kind == LEX_NAME && Upper(t.text) == "NOT")
                return Error(t, std::string("NOT is no operator here; ") + OperatorWord("NOT"));
            if (t.kind == LEX_NAME && i + 1 < s.size() && s[i + 1].kind == LEX_OTHER && s[i + 1].text == "$" &&
                ForeignFunction(t.text))
                return Error(t, t.text + "$ is no function here; write " + ForeignFunction(t.text));
            // A keyword, or a name followed by (, is a call. FunctionCall moves next past its
            // arguments.
            if (t.kind == LEX_KEYWORD || (t.kind == LEX_NAME && i + 1 < s.size() && s[i + 1].kind == LEX_OPEN)) {
                size_t before = messages.size();
                FunctionCall(s, i, &next);
                // The scan stops only when the call added messages and the line is marked failed;
                // otherwise it goes on after the call.
                if (lineFailed_ && messages.size() > before) return;
            } else if (t.kind == LEX_NAME) {
                // A bare routine name is not read as a variable, but one with members or an index
                // is.
                if (!RoutineOf(t.text) || t.text.find_first_of(".[") != std::string::npos) Read(t);
            }
            due = false;
            // prev becomes the last token taken, such as the ) that closes a call.
            prev = &s[next - 1];
            i = next;
            continue;
        case LEX_OP:
            // The operators of other dialects are rejected before the operand order is looked at.
            if (t.text == "**") return Error(t, "** is no operator; a power is written a ^ b");
            if (t.text == "\\") return Error(t, "\\ is no operator; whole-number division is TRUNCATE(a / b)");
            if (t.text == "==") return Error(t, "== is no operator; equality is one =");
            if (t.text == "!=") return Error(t, "!= is no operator; not equal is written a <> b");
            if (t.text == "&&") return Error(t, "&& is no operator; both conditions: (a) & (b)");
            if (t.text == "!") return Error(t, "! is no operator; write x = 0 for a truth value, BITNOT(x) for the bits");
            if (due) {
                // A leading + or - is a sign, so an operand is still due after it.
                if (t.text == "-" || t.text == "+") break;
                return Error(t, t.text + " has no value on its left");
            }
            due = true;
            break;
        case LEX_COMMA:
            // After a comma an operand is due. A trailing comma is therefore caught at the end as
            // an expression ending with the operator ,.
            due = true;
            break;
        case LEX_SEMICOLON:
            return Error(t, "; separates nothing here; values are separated by commas");
        case LEX_COLON:
            return Error(t, "one statement per line; a : does not separate statements");
        case LEX_OTHER:
            if (t.text == "'") return Error(t, "a comment takes a whole line; here ' would be part of the statement");
            return Error(t, "unexpected " + t.text);
        case LEX_ESCAPE:
            // The rest of an expression that contains a raw token escape is not checked.
            return;
        }
        prev = &t;
        i = next;
    }
    // For a + the scan ends with due set and prev on +, which is reported. An empty span never
    // sets prev, so it reports nothing.
    if (due && !s.empty() && prev) Error(*prev, "the expression ends with the operator " + prev->text);
}

}  // namespace checks
