// Build-time checks of readable source (see check.h): the walk over the
// lines, the lines that are no keyword statement, and the names.
#include "checker.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace checks {

// Only the first error of a line is kept, while warnings always pass. The message takes its line
// from line_, so the caller sets line_ (and clears lineFailed_) first, as CheckLine and Finish do.
void Checker::Report(int column, CheckKind kind, const std::string& text) {
    if (kind == CHECK_ERROR) {
        if (lineFailed_) return;       // the first fault of a line is the one to fix
        lineFailed_ = true;
    }
    messages.push_back({line_, column, kind, text});
}

const Routine* Checker::RoutineOf(const std::string& name) const {
    // Names are compared upper-cased after NameBase, so a call matches its routine whatever its
    // case.
    auto it = routines_.find(Upper(NameBase(name)));
    return it == routines_.end() ? nullptr : &it->second;
}

// Labels, subroutines, declarations and types, so that a call may come
// before what it calls.
void Checker::Prepass(const std::vector<Tokens>& lines) {
    // Carried from line to line, so NoteKinds knows when a line falls between a TYPE and its end.
    bool inType = false;
    for (const Tokens& t : lines) {
        if (t.empty()) continue;
        Span s{t.data(), t.data() + t.size()};
        NoteKinds(s, &inType);
        // Every name on a line with a raw escape counts as a possible label, so Target never
        // reports a jump to it.
        if (std::any_of(t.begin(), t.end(), [](const LexToken& x) { return x.kind == LEX_ESCAPE; }))
            for (const LexToken& n : t)
                if (n.kind == LEX_NAME) escaped_.insert(Upper(NameBase(n.text)));
        // NAME followed by a colon with no space before it is a label line. operator[] adds an
        // undeclared Routine with default fields, so a call to it skips the argument count.
        if (s[0].kind == LEX_NAME && s.size() >= 2 && s[1].kind == LEX_COLON && !s[1].spaceBefore) {
            routines_[Upper(NameBase(s[0].text))];
            continue;
        }
        if (s[0].kind != LEX_KEYWORD || s.size() < 2) continue;
        int slot = s[0].slot;
        if ((slot == SLOT_SUB || slot == SLOT_LABEL) && s[1].kind == LEX_NAME)
            routines_[Upper(NameBase(s[1].text))];
        if (slot == SLOT_TYPE && s[1].kind == LEX_NAME) userTypes_.insert(Upper(s[1].text));
        // In the library form the first token after DECLARE is text, and the name is taken from
        // index 3. A name with nothing after it, or with no "(", is skipped.
        if (slot == SLOT_DECLARE) {
            size_t i = 1;
            bool library = s[1].kind == LEX_TEXT;
            if (library) i = 3;
            if (i + 1 >= s.size() || s[i].kind != LEX_NAME) continue;
            size_t open = i + 1;
            while (open < s.size() && s[open].kind != LEX_OPEN) open++;
            if (open >= s.size()) continue;
            size_t close = MatchingClose(s, open);
            Span inside{s.b + open + 1, s.b + close};
            // Only DECLARE sets declared and params. A library declare with empty parentheses sets
            // anyCount, so calls to it may pass any number of arguments.
            Routine& r = routines_[Upper(NameBase(s[i].text))];
            r.declared = true;
            std::vector<Span> params = SplitArgs(inside);
            r.params = (int)params.size();
            r.anyCount = library && params.empty();
            // Parameter names go into params_, so Finish warns about none of them.
            for (Span p : params)
                if (!p.empty() && p[0].kind == LEX_NAME) params_.insert(Upper(NameBase(p[0].text)));
        }
    }
}

void Checker::CheckLine(int lineNo, const Tokens& t) {
    line_ = lineNo;
    // Cleared before any check, so this line's first error is reported even if the previous line
    // failed.
    lineFailed_ = false;
    // Comment lines and lines that failed to lex arrive empty and are only counted.
    if (t.empty()) return;
    Span s{t.data(), t.data() + t.size()};
    for (const LexToken& tok : t)
        if (tok.kind == LEX_ESCAPE) {
            // Written token by token: its names count as used both ways.
            for (const LexToken& n : t)
                if (n.kind == LEX_NAME) {
                    read_.insert(Upper(NameBase(n.text)));
                    declared_.insert(Upper(NameBase(n.text)));
                }
            // The line is not checked, but its block keywords still push and pop, so the partner
            // line is no fault.
            EscapedBlocks(s);
            return;
        }
    Statement(s, true);
    // A faulty line still uses its names: no warnings on top of its error.
    if (lineFailed_)
        for (const LexToken& n : t)
            if (n.kind == LEX_NAME) {
                read_.insert(Upper(NameBase(n.text)));
                declared_.insert(Upper(NameBase(n.text)));
            }
}

// GOTO, JUMP and GOSUB name a label or subroutine of the program, or a
// text variable after $ that holds one.
void Checker::Target(const LexToken& name, int slot) {
    if (name.kind != LEX_NAME) return;
    // $name jumps to the label held in that text variable, so it is a read of the variable, not a
    // label name.
    if (name.text[0] == '$') return Read(name);
    std::string base = Upper(NameBase(name.text));
    // The engine keeps a name's first 30 characters; a longer target is
    // looked up whole and never found.
    enum { NAME_KEPT = 30 };
    // For example, a 32-character target fails here, and the message suggests its first 30
    // characters.
    if (base.size() > NAME_KEPT)
        return Error(name, "a name keeps only its first 30 characters, so no label is named " + name.text +
                               "; write " + name.text.substr(0, NAME_KEPT));
    if (escaped_.count(base)) return;
    // A target of at most 30 characters also matches a longer routine whose first 30 characters
    // are the same.
    for (auto& r : routines_)
        if (r.first.substr(0, NAME_KEPT) == base) return;
    Error(name, "there is no label or subroutine " + name.text + "; a label is a line " + name.text +
                    ": (or LABEL " + name.text + "), a subroutine begins with SUB " + name.text +
                    (slot == SLOT_GOSUB ? "" : "; a label held in a text variable is written $variable"));
}

// The tests run in a fixed order: keyword, label line, user-type body, habit word, assignment,
// call, and finally UnknownStatement.
void Checker::Statement(Span s, bool lineStart) {
    const LexToken& first = s[0];
    if (first.kind == LEX_KEYWORD) {
        if (s.size() >= 2 && s[1].kind == LEX_COLON && !s[1].spaceBefore)
            return Error(first, first.text + " is a keyword and cannot be a label; choose another name");
        return KeywordStatement(s, lineStart);
    }
    if (first.kind == LEX_NAME && s.size() >= 2 && s[1].kind == LEX_COLON && !s[1].spaceBefore) {
        // "NAME:" alone, or followed by a ' comment, is a valid label line.
        if (s.size() == 2 || (s[2].kind == LEX_OTHER && s[2].text == "'")) return;   // the rest is ignored
        bool inType = !blocks_.empty() && blocks_.back().slot == SLOT_TYPE;
        // "x: INT" reads as a label followed by a type, so the message gives the DEF form instead.
        if (s[2].kind == LEX_NAME && (IsTypeName(s[2].text) || userTypes_.count(Upper(s[2].text))))
            return Error(first, std::string(inType ? "a member" : "a variable") +
                                    " is declared with DEF; this line is a label named " + first.text +
                                    "; write: DEF " + first.text + ": " + s[2].text);
        return Error(s[2], "a label line ends at its colon and the rest is ignored; put the statement on the next line");
    }
    if (!blocks_.empty() && blocks_.back().slot == SLOT_TYPE && lineStart)
        return Error(first, "a user type holds only DEF lines up to ENDTYPE");
    if (first.kind == LEX_NAME && IsHabitWord(first.text)) return UnknownStatement(s);
    // The first = or == anywhere in the line makes it an assignment; <= and >= are passed over. So
    // "Foo a = 1" comes to Assignment with a two-token target.
    for (size_t i = 0; i < s.size(); i++)
        if (IsOp(s[i], "=") || IsOp(s[i], "==") || IsOp(s[i], "<=") || IsOp(s[i], ">=")) {
            if (s[i].text != "=" && s[i].text != "==") continue;
            return Assignment(s, i);
        }
    if (first.kind == LEX_NAME) {
        if (const Routine* r = RoutineOf(first.text)) {
            Span args = s.From(1);
            // Parentheses are removed only when they wrap all the arguments: "Foo(1, 2)" passes
            // "1, 2", while "Foo (1)+(2)" keeps its tokens.
            if (args.size() >= 2 && args[0].kind == LEX_OPEN && MatchingClose(args, 0) == args.size() - 1)
                args = {args.b + 1, args.e - 1};
            return Call(first, args, *r);
        }
    }
    UnknownStatement(s);
}

void Checker::UnknownStatement(Span s) {
    const LexToken& first = s[0];
    std::string w = Upper(first.text);
    // Each familiar word from elsewhere gets a message with the form used here.
    if (first.kind != LEX_NAME) return Error(first, "a line begins with a statement, a name to assign to, a label or a subroutine to call");
    if (w == "REM") return Error(first, "REM is no comment here; a comment line begins with '");
    if (w == "ELSEIF" || w == "ELSIF")
        return Error(first, "there is no " + first.text + "; write ELSE, then IF ... on its own line, and close the inner IF with its own ENDIF");
    if (w == "LET") return Error(first, "assign without LET: " + Text(s.From(1)));
    if (w == "DIM") return Error(first, "variables are declared with DEF: DEF name: INT, DEF list[10]: STRING");
    if (w == "CALL") return Error(first, "a subroutine is called by its name: " + Text(s.From(1)));
    if (w == "ENDWHILE" || w == "LOOP" || w == "DO")
        return Error(first, "loops are WHILE condition ... WEND and REPEAT ... UNTIL condition");
    if (w == "ENDSUB" || w == "FUNCTION" || w == "ENDFUNCTION")
        return Error(first, "a subroutine is DECLARE name(parameters), then SUB name ... RETURN [value]");
    if (w == "ELSE" || w == "ENDIF") return;   // keywords, never reached
    Error(first, first.text + " is not a statement, a declared subroutine or a label" +
                     (s.size() == 1 ? "; to call a subroutine, define it with SUB " + first.text
                                    : "; an assignment is written " + first.text + " = value"));
}

void Checker::Assignment(Span s, size_t eq) {
    Span target = s.To(eq);
    Span value = s.From(eq + 1);
    // The order matters: a target of one name or constant token must be known before the value is
    // examined.
    if (s[eq].text == "==") return Error(s[eq], "== is no operator; assign with one =, compare with one = inside IF");
    if (target.empty()) return Error(s[eq], "nothing to assign to before =");
    if (target.size() != 1 || (target[0].kind != LEX_NAME && target[0].kind != LEX_CONSTANT)) {
        // "Foo a=b" is a call whose text contains =, and it is taken for an assignment to "Foo a".
        if (target[0].kind == LEX_NAME && RoutineOf(target[0].text))
            return Error(s[eq], "a line with = is an assignment; to pass a text with = to " +
                                    target[0].text + ", put it in a variable first");
        return Error(target[0], "the left side of = must be one variable, not " + Text(target));
    }
    if (value.empty()) return Error(s[eq], "nothing after =");
    AssignedKind(target[0], value);
    // A value from one quote to the last is one text, quotes inside and all.
    if (value[0].kind == LEX_TEXT && value.back().kind == LEX_TEXT &&
        std::none_of(value.b, value.e, [](const LexToken& t) { return t.kind == LEX_OP; }))
        value = value.To(1);
    if (target[0].kind == LEX_NAME) {
        std::string base = Upper(NameBase(target[0].text));
        // Only the first assignment is kept, which is where an unused warning points.
        if (!assigned_.count(base)) assigned_[base] = {line_, target[0].column, NameBase(target[0].text)};
        // Assigning to an element, to a member, or to a name starting with # counts as reading the
        // variable.
        if (target[0].text.find('[') != std::string::npos || target[0].text.find('.') != std::string::npos ||
            target[0].text[0] == '#')
            read_.insert(base);    // an element or member: the variable itself is in use
    }
    Expression(value);
}

void Checker::Call(const LexToken& name, Span args, const Routine& r) {
    std::vector<Span> list = SplitArgs(args);
    // Only declared routines are counted. For example, a routine declared with 2 parameters and
    // called with 1 argument gives "Foo is declared with 2 parameters and called with 1 argument".
    if (r.declared && !r.anyCount && (int)list.size() != r.params) {
        char buf[160];
        snprintf(buf, sizeof buf, "%s is declared with %d parameter%s and called with %d argument%s",
                 NameBase(name.text).c_str(), r.params, r.params == 1 ? "" : "s", (int)list.size(),
                 list.size() == 1 ? "" : "s");
        return Error(name, buf);
    }
    for (Span a : list) Expression(a);
}

void Checker::Read(const LexToken& t) {
    std::string base = Upper(NameBase(t.text));
    read_.insert(base);
    // The first read is kept, which is where an undeclared warning points.
    if (!firstRead_.count(base)) firstRead_[base] = {line_, t.column, NameBase(t.text)};
}

void Checker::Finish() {
    // Blocks still open at the end of the source are reported here. A SUB that saw RETURN is
    // skipped, as is a block already reported when a later SUB began.
    for (const Block& b : blocks_) {
        if ((b.slot == SLOT_SUB && b.sawReturn) || b.reported) continue;
        // Point Report at the block's own line and let it take a new error, since each block is on
        // a different line.
        line_ = b.line;
        lineFailed_ = false;
        char buf[200];
        if (b.slot == SLOT_SUB)
            snprintf(buf, sizeof buf, "SUB %s has no RETURN", b.var.c_str());
        else
            snprintf(buf, sizeof buf, "this %s has no %s", SlotName(b.slot).c_str(), Closer(b.slot));
        Report(b.column, CHECK_ERROR, buf);
    }
    // Names beginning SYSTEM_, and DECIMAL_PREC, are never warned about.
    auto builtIn = [](const std::string& n) { return n.compare(0, 7, "SYSTEM_") == 0 || n == "DECIMAL_PREC"; };
    for (auto& a : assigned_)
        if (!read_.count(a.first) && !params_.count(a.first) && !builtIn(a.first)) {
            line_ = a.second.line;
            Report(a.second.column, CHECK_UNUSED, "a value is assigned to " + a.second.spelt + " but never read; a misspelt name?");
        }
    for (auto& r : firstRead_)
        if (!assigned_.count(r.first) && !declared_.count(r.first) && !params_.count(r.first) &&
            !routines_.count(r.first) && !builtIn(r.first)) {
            line_ = r.second.line;
            Report(r.second.column, CHECK_UNDECLARED, r.second.spelt + " is read but never declared or assigned; a misspelt name?");
        }
    // Messages from Finish come after those of the lines, so they are sorted by position. The sort
    // is stable, so messages at the same position keep the order in which they were found.
    std::stable_sort(messages.begin(), messages.end(), [](const CheckMessage& x, const CheckMessage& y) {
        return x.line != y.line ? x.line < y.line : x.column < y.column;
    });
}

}  // namespace checks

namespace {

bool IsCommentLine(const std::string& s) {
    size_t first = s.find_first_not_of(" \t");
    // A blank line is not a comment line, but it lexes to nothing and is skipped all the same.
    return first != std::string::npos && (s[first] == '\'' || s[first] == ';');
}

}  // namespace

std::vector<CheckMessage> CheckSource(const std::string& source, const CheckOptions& options) {
    std::vector<checks::Tokens> lines;
    for (size_t pos = 0; pos < source.size();) {
        size_t lf = source.find('\n', pos);
        size_t end = lf == std::string::npos ? source.size() : lf;
        std::string line = source.substr(pos, end - pos);
        // A source ending in "\n" adds no empty last line, because pos then equals the size.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Each marker is removed once from the end, after trailing blanks, and {LF} is tried
        // before {NOEOL}. For example, "x {NOEOL}" becomes "x " and "x{LF}{NOEOL}" becomes
        // "x{LF}".
        for (const char* tail : {"{LF}", "{NOEOL}"}) {
            size_t n = strlen(tail);
            size_t last = line.find_last_not_of(" \t");
            if (last != std::string::npos && last + 1 >= n && line.compare(last + 1 - n, n, tail) == 0)
                line.resize(last + 1 - n);
        }
        checks::Tokens t;
        // A skipped line still takes its slot, so index i + 1 stays its 1-based line number.
        if (IsCommentLine(line) || !LexLine(line, &t)) t.clear();
        lines.push_back(t);
    }
    checks::Checker c(options);
    // Prepass must see every line first so that calls and jumps to later definitions resolve, and
    // Finish comes last because it needs every read and assignment.
    c.Prepass(lines);
    for (size_t i = 0; i < lines.size(); i++) c.CheckLine((int)i + 1, lines[i]);
    c.Finish();
    return c.messages;
}
