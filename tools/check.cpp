// Build-time checks of readable source (see check.h): blocks, operators,
// argument counts and kinds, names, and the habits of other dialects.
#include "check.h"
#include "check_lex.h"
#include "statements.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

namespace {

using Tokens = std::vector<LexToken>;

// A run of tokens [b, e) of one line.
struct Span {
    const LexToken* b;
    const LexToken* e;
    size_t size() const { return (size_t)(e - b); }
    bool empty() const { return b == e; }
    const LexToken& operator[](size_t i) const { return b[i]; }
    const LexToken& back() const { return e[-1]; }
    Span From(size_t i) const { return {b + std::min(i, size()), e}; }
    Span To(size_t i) const { return {b, b + std::min(i, size())}; }
};

std::string Upper(std::string s) {
    for (char& c : s) c = (char)toupper((unsigned char)c);
    return s;
}

bool IsWord(const LexToken& t, const char* word) {
    return (t.kind == LEX_NAME || t.kind == LEX_KEYWORD) && Upper(t.text) == word;
}
bool IsOp(const LexToken& t, const char* op) { return t.kind == LEX_OP && t.text == op; }

// Slots the block checks follow.
enum {
    SLOT_FOR = 2, SLOT_NEXT = 3, SLOT_WHILE = 4, SLOT_WEND = 5, SLOT_IF = 6, SLOT_ENDIF = 7,
    SLOT_GOSUB = 44, SLOT_RETURN = 45, SLOT_SELECT = 41, SLOT_CASE = 42, SLOT_ENDSELECT = 43,
    SLOT_DEFAULT = 52, SLOT_ELSE = 55, SLOT_SUB = 56, SLOT_TYPE = 74, SLOT_ENDTYPE = 75,
    SLOT_REPEAT = 78, SLOT_UNTIL = 79, SLOT_END = 22, SLOT_DEF = 21, SLOT_DECLARE = 83,
    SLOT_PRINT = 0, SLOT_CALLDLL = 120, SLOT_THEN = 218, SLOT_CONST = 123, SLOT_LABEL = 23,
    SLOT_CONSOLECOLOR = 88, SLOT_WRITEFILE = 17,
};

const char* const kTypeNames[] = {
    "STRING", "CHAR", "INT", "FLOAT", "MEMORY", "FILE", "WINDOW", "DIALOG", "BFILE", "ISTRING",
    "WORD", "DOUBLE", "POINTER", "INT64", "UINT64", "UINT", "ARRAY_0", "SYSTEM_0", "LABEL_0", "USER_0",
};

bool IsTypeName(const std::string& word) {
    for (const char* t : kTypeNames)
        if (Upper(word) == t) return true;
    return false;
}

// Functions of other dialects and the keyword that does their work here.
const char* const kForeignFunctions[][2] = {
    {"LEN", "SIZEOF(text)"}, {"MID", "SUBSTRING(text, start, length)"},
    {"LEFT", "LEFTPART(text, n)"}, {"RIGHT", "RIGHTPART(text, n)"}, {"ABS", "ABSOLUTE(x)"},
    {"INT", "FLOOR(x) or TRUNCATE(x)"}, {"FIX", "TRUNCATE(x)"}, {"STR", "NUMBERTOTEXT(x)"},
    {"VAL", "TEXTTODOUBLE(text)"}, {"CHR", "CODETOCHAR(code)"}, {"ASC", "CHARCODE(text)"},
    {"UCASE", "UPPERCASE(text)"}, {"LCASE", "LOWERCASE(text)"}, {"INSTR", "FINDTEXT(text, pattern)"},
    {"SQR", "SQRT(x)"}, {"RND", "RANDOM(x)"}, {"ATN", "ARCTAN(x)"}, {"SGN", "SIGN(x)"},
    {"HEX", "HEXTEXT(x)"}, {"SPACE", "SPACES(n)"}, {"LTRIM", "TRIMLEFT(text)"},
    {"RTRIM", "TRIMRIGHT(text)"}, {"EOF", "ENDOFFILE(f)"},
};

const char* ForeignFunction(const std::string& name) {
    std::string u = Upper(name);
    if (!u.empty() && u.back() == '$') u.pop_back();
    for (auto& f : kForeignFunctions)
        if (u == f[0]) return f[1];
    return nullptr;
}

// Operator words of other dialects, and how they are written here.
const char* OperatorWord(const std::string& word) {
    std::string u = Upper(word);
    if (u == "MOD") return "the remainder is written a % b";
    if (u == "AND") return "both conditions: (a) & (b), each comparison gives 1 or 0";
    if (u == "OR") return "either condition: (a) | (b), each comparison gives 1 or 0";
    if (u == "XOR") return "exclusive or is written a || b";
    if (u == "NOT") return "write x = 0 for a truth value, BITNOT(x) for the bits";
    if (u == "DIV") return "whole-number division is TRUNCATE(a / b)";
    if (u == "TO" || u == "STEP") return "a counted loop is FOR i, first, limit [, step]";
    return nullptr;
}

struct Routine {
    int params = 0;
    bool anyCount = false;     // a library function declared with ()
    bool declared = false;     // by DECLARE
};

// Where a name was first met, and how it was spelt there.
struct Place {
    int line, column;
    std::string spelt;
};

struct Block {
    int slot;                  // the opening statement
    int line, column;
    std::string var;           // FOR: the loop variable; SUB: the name
    bool sawElse = false;
    bool sawReturn = false;    // SUB: a RETURN or END somewhere in the body
    bool reported = false;     // already named in an error
};

const char* Closer(int slot) {
    switch (slot) {
    case SLOT_FOR: return "NEXT";
    case SLOT_WHILE: return "WEND";
    case SLOT_REPEAT: return "UNTIL";
    case SLOT_IF: return "ENDIF";
    case SLOT_SELECT: return "ENDSELECT";
    case SLOT_TYPE: return "ENDTYPE";
    case SLOT_SUB: return "RETURN";
    }
    return "?";
}

std::string SlotName(int slot) {
    const StatementInfo* st = StatementOfSlot(slot);
    return st ? std::string(st->names, strcspn(st->names, " ")) : "?";
}

// Arguments split at top-level commas.
std::vector<Span> SplitArgs(Span s) {
    std::vector<Span> args;
    if (s.empty()) return args;
    int depth = 0;
    const LexToken* start = s.b;
    for (const LexToken* t = s.b; t != s.e; t++) {
        if (t->kind == LEX_OPEN) depth++;
        else if (t->kind == LEX_CLOSE) depth--;
        else if (t->kind == LEX_COMMA && depth == 0) {
            args.push_back({start, t});
            start = t + 1;
        }
    }
    args.push_back({start, s.e});
    return args;
}

// The index of the ")" that closes the "(" at s[i], or s.size().
size_t MatchingClose(Span s, size_t i) {
    int depth = 0;
    for (size_t j = i; j < s.size(); j++) {
        if (s[j].kind == LEX_OPEN) depth++;
        else if (s[j].kind == LEX_CLOSE && --depth == 0) return j;
    }
    return s.size();
}

// A statement's arguments lose one pair of parentheses around them all,
// as the engine reads them: PRINT("a", b).
Span StripEnclosing(Span s, int slot) {
    if (s.size() < 2 || s[0].kind != LEX_OPEN || s.back().kind != LEX_CLOSE) return s;
    if (slot == SLOT_IF || slot == SLOT_CASE) return s;
    size_t close = MatchingClose(s, 0);
    bool comma = false;
    for (size_t i = 0; i < s.size(); i++)
        if (s[i].kind == LEX_COMMA) { comma = true; if (i < close) break; return s; }
    if (!comma) return s;
    return {s.b + 1, s.e - 1};
}

std::string CountWords(int min, int max) {
    char buf[64];
    if (min == max) snprintf(buf, sizeof buf, "%d argument%s", min, min == 1 ? "" : "s");
    else if (max < 0) snprintf(buf, sizeof buf, "at least %d argument%s", min, min == 1 ? "" : "s");
    else if (max == min + 1) snprintf(buf, sizeof buf, "%d or %d arguments", min, max);
    else snprintf(buf, sizeof buf, "%d to %d arguments", min, max);
    return buf;
}

std::string Text(Span s) {
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        if (i && s[i].spaceBefore) out += ' ';
        out += s[i].text;
    }
    return out;
}

// First words of other dialects' statements.
bool IsHabitWord(const std::string& word) {
    static const char* const kWords[] = {"REM", "ELSEIF", "ELSIF", "LET", "DIM", "CALL", "ENDWHILE",
                                         "LOOP", "DO", "ENDSUB", "FUNCTION", "ENDFUNCTION"};
    for (const char* w : kWords)
        if (Upper(word) == w) return true;
    return false;
}

// The text of s with its semicolons made commas.
std::string WithCommas(Span s) {
    std::string out = Text(s);
    std::replace(out.begin(), out.end(), ';', ',');
    return out;
}

class Checker {
public:
    explicit Checker(const CheckOptions& o) : options_(o) {}
    void Prepass(const std::vector<Tokens>& lines);
    void CheckLine(int lineNo, const Tokens& tokens);
    void Finish();
    std::vector<CheckMessage> messages;

private:
    void Error(const LexToken& at, const std::string& text) { Report(at.column, CHECK_ERROR, text); }
    void Report(int column, CheckKind kind, const std::string& text);
    void Statement(Span s, bool lineStart);
    void KeywordStatement(Span s, bool lineStart);
    void Blocks(int slot, Span s);
    void PopBlock(int closer, const LexToken& at, const char* opener);
    void Assignment(Span s, size_t eq);
    void Call(const LexToken& name, Span args, const Routine& r);
    void UnknownStatement(Span s);
    void Expression(Span s);
    void FunctionCall(Span s, size_t i, size_t* next);
    void MissingOperator(const LexToken& prev, const LexToken& tok);
    void Declaration(int slot, Span args);
    void FileArgument(const StatementInfo& st, Span arg);
    void Read(const LexToken& t);
    const Routine* RoutineOf(const std::string& name) const;

    CheckOptions options_;
    int line_ = 0;
    bool lineFailed_ = false;
    std::map<std::string, Routine> routines_;      // upper-case names
    std::map<std::string, std::string> types_;     // declared variable -> type
    std::set<std::string> userTypes_, params_, declared_, read_;
    std::map<std::string, Place> assigned_, firstRead_;   // by upper-case name
    std::vector<Block> blocks_;
};

void Checker::Report(int column, CheckKind kind, const std::string& text) {
    if (kind == CHECK_ERROR) {
        if (lineFailed_) return;       // the first fault of a line is the one to fix
        lineFailed_ = true;
    }
    messages.push_back({line_, column, kind, text});
}

const Routine* Checker::RoutineOf(const std::string& name) const {
    auto it = routines_.find(Upper(NameBase(name)));
    return it == routines_.end() ? nullptr : &it->second;
}

// Labels, subroutines, declarations and types, so that a call may come
// before what it calls.
void Checker::Prepass(const std::vector<Tokens>& lines) {
    for (const Tokens& t : lines) {
        if (t.empty()) continue;
        Span s{t.data(), t.data() + t.size()};
        if (s[0].kind == LEX_NAME && s.size() >= 2 && s[1].kind == LEX_COLON && !s[1].spaceBefore) {
            routines_[Upper(NameBase(s[0].text))];
            continue;
        }
        if (s[0].kind != LEX_KEYWORD || s.size() < 2) continue;
        int slot = s[0].slot;
        if ((slot == SLOT_SUB || slot == SLOT_LABEL) && s[1].kind == LEX_NAME)
            routines_[Upper(NameBase(s[1].text))];
        if (slot == SLOT_TYPE && s[1].kind == LEX_NAME) userTypes_.insert(Upper(s[1].text));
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
            Routine& r = routines_[Upper(NameBase(s[i].text))];
            r.declared = true;
            std::vector<Span> params = SplitArgs(inside);
            r.params = (int)params.size();
            r.anyCount = library && params.empty();
            for (Span p : params)
                if (!p.empty() && p[0].kind == LEX_NAME) params_.insert(Upper(NameBase(p[0].text)));
        }
    }
}

void Checker::CheckLine(int lineNo, const Tokens& t) {
    line_ = lineNo;
    lineFailed_ = false;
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
            return;
        }
    Statement(s, true);
}

void Checker::Statement(Span s, bool lineStart) {
    const LexToken& first = s[0];
    if (first.kind == LEX_KEYWORD) {
        if (s.size() >= 2 && s[1].kind == LEX_COLON && !s[1].spaceBefore)
            return Error(first, first.text + " is a keyword and cannot be a label; choose another name");
        return KeywordStatement(s, lineStart);
    }
    if (first.kind == LEX_NAME && s.size() >= 2 && s[1].kind == LEX_COLON && !s[1].spaceBefore) {
        if (s.size() == 2 || (s[2].kind == LEX_OTHER && s[2].text == "'")) return;   // the rest is ignored
        bool inType = !blocks_.empty() && blocks_.back().slot == SLOT_TYPE;
        if (s[2].kind == LEX_NAME && (IsTypeName(s[2].text) || userTypes_.count(Upper(s[2].text))))
            return Error(first, std::string(inType ? "a member" : "a variable") +
                                    " is declared with DEF; this line is a label named " + first.text +
                                    "; write: DEF " + first.text + ": " + s[2].text);
        return Error(s[2], "a label line ends at its colon and the rest is ignored; put the statement on the next line");
    }
    if (!blocks_.empty() && blocks_.back().slot == SLOT_TYPE && lineStart)
        return Error(first, "a user type holds only DEF lines up to ENDTYPE");
    if (first.kind == LEX_NAME && IsHabitWord(first.text)) return UnknownStatement(s);
    for (size_t i = 0; i < s.size(); i++)
        if (IsOp(s[i], "=") || IsOp(s[i], "==") || IsOp(s[i], "<=") || IsOp(s[i], ">=")) {
            if (s[i].text != "=" && s[i].text != "==") continue;
            return Assignment(s, i);
        }
    if (first.kind == LEX_NAME) {
        if (const Routine* r = RoutineOf(first.text)) {
            Span args = s.From(1);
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
    if (s[eq].text == "==") return Error(s[eq], "== is no operator; assign with one =, compare with one = inside IF");
    if (target.empty()) return Error(s[eq], "nothing to assign to before =");
    if (target.size() != 1 || (target[0].kind != LEX_NAME && target[0].kind != LEX_CONSTANT)) {
        if (target[0].kind == LEX_NAME && RoutineOf(target[0].text))
            return Error(s[eq], "a line with = is an assignment; to pass a text with = to " +
                                    target[0].text + ", put it in a variable first");
        return Error(target[0], "the left side of = must be one variable, not " + Text(target));
    }
    if (value.empty()) return Error(s[eq], "nothing after =");
    // A value from one quote to the last is one text, quotes inside and all.
    if (value[0].kind == LEX_TEXT && value.back().kind == LEX_TEXT &&
        std::none_of(value.b, value.e, [](const LexToken& t) { return t.kind == LEX_OP; }))
        value = value.To(1);
    if (target[0].kind == LEX_NAME) {
        std::string base = Upper(NameBase(target[0].text));
        if (!assigned_.count(base)) assigned_[base] = {line_, target[0].column, NameBase(target[0].text)};
        if (target[0].text.find('[') != std::string::npos || target[0].text.find('.') != std::string::npos ||
            target[0].text[0] == '#')
            read_.insert(base);    // an element or member: the variable itself is in use
    }
    Expression(value);
}

void Checker::Call(const LexToken& name, Span args, const Routine& r) {
    std::vector<Span> list = SplitArgs(args);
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
    if (!firstRead_.count(base)) firstRead_[base] = {line_, t.column, NameBase(t.text)};
}

void Checker::KeywordStatement(Span s, bool lineStart) {
    const LexToken& kw = s[0];
    const StatementInfo* st = StatementOfSlot(kw.slot);
    if (!st) return;
    Span rest = s.From(1);
    if (!rest.empty() && (IsOp(rest[0], "=") || IsOp(rest[0], "==")))
        return Error(kw, kw.text + " is a keyword and cannot be a variable name; choose another name");
    if ((st->flags & ST_WINDOWS) && options_.linuxTarget)
        Report(kw.column, CHECK_WINDOWS, SlotName(st->slot) + " is a Windows-engine statement; on Linux it stops the program with error 69");
    int slot = st->slot;
    if (lineStart && !blocks_.empty() && blocks_.back().slot == SLOT_TYPE && slot != SLOT_DEF && slot != SLOT_ENDTYPE)
        return Error(kw, "a user type holds only DEF lines up to ENDTYPE");

    if (slot == SLOT_IF) {
        size_t then = rest.size();
        for (size_t i = 0; i < rest.size(); i++)
            if (rest[i].kind == LEX_KEYWORD && rest[i].slot == SLOT_THEN) { then = i; break; }
        if (rest.empty()) return Error(kw, "IF needs a condition");
        if (then == rest.size()) {
            Expression(rest);
            if (lineStart) blocks_.push_back({SLOT_IF, line_, kw.column, "", false});
            return;
        }
        if (then == 0) return Error(rest[0], "IF needs a condition before THEN");
        if (then + 1 == rest.size()) {
            // Meant as a block: follow it as one, so its ENDIF is no second fault.
            if (lineStart) blocks_.push_back({SLOT_IF, line_, kw.column, "", false});
            return Error(rest[then], "THEN ends the line, so the block below always runs; a block IF has no THEN: IF " +
                                         Text(rest.To(then)) + " ... ENDIF");
        }
        Expression(rest.To(then));
        Span tail = rest.From(then + 1);
        size_t elsePos = tail.size();
        for (size_t i = 0; i < tail.size(); i++)
            if (tail[i].kind == LEX_KEYWORD && tail[i].slot == SLOT_ELSE) { elsePos = i; break; }
        // An empty part is allowed: IF c THEN ELSE x runs x only when c is false.
        if (elsePos > 0) Statement(tail.To(elsePos), false);
        if (elsePos + 1 < tail.size()) Statement(tail.From(elsePos + 1), false);
        return;
    }
    if (slot == SLOT_FOR) {
        if (lineStart) blocks_.push_back({SLOT_FOR, line_, kw.column, "", false});
        if (!rest.empty() && rest[0].kind == LEX_NAME) {
            declared_.insert(Upper(NameBase(rest[0].text)));
            if (lineStart) blocks_.back().var = NameBase(rest[0].text);
        }
        for (size_t i = 0; i < rest.size(); i++)
            if (IsOp(rest[i], "=") || IsWord(rest[i], "TO")) {
                std::string hint = "FOR variable, first, limit [, step]";
                size_t eq = 0, to = 0, step = 0;
                for (size_t j = 0; j < rest.size(); j++) {
                    if (!eq && IsOp(rest[j], "=")) eq = j;
                    else if (!to && IsWord(rest[j], "TO")) to = j;
                    else if (!step && IsWord(rest[j], "STEP")) step = j;
                }
                if (eq && to > eq)
                    hint = "FOR " + Text(rest.To(eq)) + ", " + Text({rest.b + eq + 1, rest.b + to}) + ", " +
                           (step > to ? Text({rest.b + to + 1, rest.b + step}) + ", " + Text(rest.From(step + 1))
                                      : Text(rest.From(to + 1)));
                return Error(rest[i], "FOR separates its parts with commas; write: " + hint);
            }
    }
    if (slot == SLOT_RETURN || slot == SLOT_END)
        for (Block& b : blocks_)
            if (b.slot == SLOT_SUB) b.sawReturn = true;
    if (lineStart) Blocks(slot, s);

    if (slot == SLOT_END && !rest.empty()) {
        static const char* const kEnds[][2] = {{"IF", "ENDIF"}, {"SELECT", "ENDSELECT"}, {"TYPE", "ENDTYPE"},
                                               {"SUB", "RETURN"}, {"WHILE", "WEND"}, {"FUNCTION", "RETURN"}};
        for (auto& e : kEnds)
            if (IsWord(rest[0], e[0])) {
                if (lineStart && !blocks_.empty() && SlotName(blocks_.back().slot) == e[0]) blocks_.pop_back();
                return Error(kw, std::string("END ") + e[0] + " is written as one word here: " + e[1]);
            }
    }
    if (slot == SLOT_ELSE && !rest.empty() && rest[0].kind == LEX_KEYWORD && rest[0].slot == SLOT_IF)
        return Error(rest[0], "ELSE IF does not chain; put IF on its own line after ELSE and close it with its own ENDIF");
    if (slot == SLOT_NEXT && rest.empty()) {
        std::string var = !blocks_.empty() && blocks_.back().slot == SLOT_FOR ? blocks_.back().var : "i";
        return Error(kw, "NEXT names its loop variable: NEXT " + var);
    }
    for (size_t i = 0; i < rest.size(); i++) {
        if (rest[i].kind == LEX_SEMICOLON)
            return Error(rest[i], slot == SLOT_PRINT ? "PRINT separates its values with commas: PRINT " +
                                                       WithCommas(rest)
                                                     : "; separates nothing here; arguments are separated by commas");
        if (rest[i].kind == LEX_KEYWORD && rest[i].slot == SLOT_THEN)
            return Error(rest[i], "THEN belongs to a one-line IF");
    }

    Span args = StripEnclosing(rest, slot);
    std::vector<Span> list = SplitArgs(args);
    int count = (int)list.size();
    if (!(st->flags & ST_NO_COUNT) && (count < st->minArgs || (st->maxArgs >= 0 && count > st->maxArgs))) {
        char buf[64];
        snprintf(buf, sizeof buf, ", not %d", count);
        std::string form = SlotName(slot) + (st->forms[0] ? " " + std::string(st->forms) : "");
        return Error(kw, SlotName(slot) + " takes " + CountWords(st->minArgs, st->maxArgs) + buf + "; write: " + form);
    }
    if (st->flags & ST_FILE_FIRST && !list.empty()) FileArgument(*st, list[0]);
    if (st->flags & ST_DECLARES) return Declaration(slot, args);
    if (st->flags & (ST_NAMES | ST_FREE_TEXT)) {
        for (size_t i = 0; i < rest.size(); i++)
            if (rest[i].kind == LEX_NAME && rest[i].text[0] == '$') Read(rest[i]);
            else if (rest[i].kind == LEX_KEYWORD && (slot == SLOT_SUB || slot == SLOT_LABEL))
                return Error(rest[i], rest[i].text + " is a keyword and cannot name a subroutine or label");
        return;
    }
    size_t from = 0;
    if ((slot == SLOT_GOSUB || slot == SLOT_CALLDLL) && !list.empty()) {
        from = 1;
        if (!list[0].empty() && list[0][0].kind == LEX_NAME) {
            const Routine* r = RoutineOf(list[0][0].text);
            if (r && r->declared && !r->anyCount && count - 1 != r->params) {
                char buf[160];
                snprintf(buf, sizeof buf, "%s is declared with %d parameter%s and called with %d argument%s",
                         NameBase(list[0][0].text).c_str(), r->params, r->params == 1 ? "" : "s", count - 1,
                         count - 1 == 1 ? "" : "s");
                return Error(list[0][0], buf);
            }
            if (list[0][0].text[0] == '$') Read(list[0][0]);
        }
    }
    for (size_t i = from; i < list.size(); i++) {
        if (list[i].empty()) {
            if (slot == SLOT_PRINT || slot == SLOT_WRITEFILE || slot == SLOT_CONSOLECOLOR) continue;
            return Error(i ? list[i - 1].back() : kw, "an argument is missing between two commas");
        }
        Expression(list[i]);
    }
    if ((slot == 1 || slot == 16 || slot == 118 || slot == 144) && !list.empty())
        for (Span a : list)
            if (a.size() == 1 && a[0].kind == LEX_NAME) declared_.insert(Upper(NameBase(a[0].text)));
}

void Checker::FileArgument(const StatementInfo& st, Span arg) {
    if (arg.size() != 1) return;
    const LexToken& a = arg[0];
    std::string name = SlotName(st.slot);
    std::string hint = "; declare one with DEF f: FILE (BFILE for records) and write " + name + " f, ...";
    if (a.kind == LEX_NUMBER || a.kind == LEX_TEXT)
        return Error(a, name + " wants a file variable here, not " +
                            (a.kind == LEX_NUMBER ? "the number " : "the text ") + a.text + hint);
    if (a.kind == LEX_NAME && a.text[0] != '#') {
        auto it = types_.find(Upper(NameBase(a.text)));
        if (it != types_.end() && it->second != "FILE" && it->second != "BFILE")
            return Error(a, name + " wants a FILE or BFILE variable; " + a.text + " is " + it->second + hint);
    }
}

// DEF, CONST, DECLARE, TYPE and their kin: the names they make must not be
// keywords, and a variable's type must be a type.
void Checker::Declaration(int slot, Span args) {
    for (size_t i = 0; i < args.size(); i++)
        if (args[i].kind == LEX_KEYWORD) {
            if (slot == 216 && i == 0) continue;
            return Error(args[i], args[i].text + " is a keyword and cannot be a name; choose another name");
        }
    if (slot == SLOT_DEF) {
        size_t colon = args.size();
        for (size_t i = 0; i < args.size(); i++)
            if (args[i].kind == LEX_COLON) { colon = i; break; }
        for (size_t i = 0; i < colon; i++)
            if (IsWord(args[i], "AS"))
                return Error(args[i], "DEF writes the type after a colon: DEF " + Text(args.To(i)) + ": " +
                                          Text(args.From(i + 1)));
        if (colon == args.size()) return Error(args[0], "DEF needs a type after a colon: DEF " + Text(args) + ": INT");
        if (colon + 1 >= args.size()) return Error(args[colon], "DEF needs a type after its colon");
        std::string type = Upper(args[colon + 1].text);
        if (!IsTypeName(type) && !userTypes_.count(type))
            return Error(args[colon + 1], args[colon + 1].text + " is no type; the types are STRING, INT, FLOAT, DOUBLE, "
                                           "CHAR, WORD, UINT, INT64, UINT64, ISTRING, POINTER, MEMORY, FILE, BFILE, "
                                           "WINDOW, DIALOG and the program's own TYPEs");
        bool inType = !blocks_.empty() && blocks_.back().slot == SLOT_TYPE;
        for (size_t i = 0; i < colon; i++)
            if (args[i].kind == LEX_NAME && !inType) {
                std::string base = Upper(NameBase(args[i].text));
                declared_.insert(base);
                types_[base] = type;
            }
    }
    if (slot == SLOT_CONST) {
        for (Span a : SplitArgs(args))
            if (!a.empty() && a[0].kind == LEX_NAME) declared_.insert(Upper(NameBase(a[0].text)));
    }
}

void Checker::PopBlock(int opener, const LexToken& at, const char* closer) {
    if (blocks_.empty() || blocks_.back().slot == SLOT_SUB)
        return Error(at, std::string(closer) + " without its " + SlotName(opener));
    const Block& top = blocks_.back();
    if (top.slot != opener) {
        char buf[200];
        snprintf(buf, sizeof buf, "%s closes a %s, but the %s of line %d is still open; close it with %s first",
                 closer, SlotName(opener).c_str(), SlotName(top.slot).c_str(), top.line, Closer(top.slot));
        Error(at, buf);
    }
    blocks_.pop_back();      // after a mismatch too: one fault, one message
}

void Checker::Blocks(int slot, Span s) {
    const LexToken& kw = s[0];
    switch (slot) {
    case SLOT_FOR: break;      // pushed before its own checks
    case SLOT_WHILE: case SLOT_REPEAT: case SLOT_SELECT: case SLOT_TYPE:
        blocks_.push_back({slot, line_, kw.column, "", false});
        break;
    case SLOT_NEXT:
        if (!blocks_.empty() && blocks_.back().slot == SLOT_FOR && s.size() == 2 && s[1].kind == LEX_NAME &&
            !blocks_.back().var.empty() && Upper(NameBase(s[1].text)) != Upper(blocks_.back().var)) {
            char buf[160];
            snprintf(buf, sizeof buf, "NEXT %s closes the loop of line %d, whose variable is %s",
                     s[1].text.c_str(), blocks_.back().line, blocks_.back().var.c_str());
            Error(s[1], buf);
        }
        return PopBlock(SLOT_FOR, kw, "NEXT");
    case SLOT_WEND: return PopBlock(SLOT_WHILE, kw, "WEND");
    case SLOT_UNTIL: return PopBlock(SLOT_REPEAT, kw, "UNTIL");
    case SLOT_ENDIF: return PopBlock(SLOT_IF, kw, "ENDIF");
    case SLOT_ENDSELECT: return PopBlock(SLOT_SELECT, kw, "ENDSELECT");
    case SLOT_ENDTYPE: return PopBlock(SLOT_TYPE, kw, "ENDTYPE");
    case SLOT_ELSE:
        if (blocks_.empty() || blocks_.back().slot != SLOT_IF)
            return Error(kw, "ELSE without an IF block (a block IF has no THEN)");
        if (blocks_.back().sawElse) return Error(kw, "a second ELSE in one IF block");
        blocks_.back().sawElse = true;
        break;
    case SLOT_CASE: case SLOT_DEFAULT:
        if (blocks_.empty() || blocks_.back().slot != SLOT_SELECT)
            return Error(kw, SlotName(slot) + " outside a SELECT block");
        break;
    case SLOT_SUB:
        // A body may end in a loop or a one-line IF that returns, or run on
        // into the next one; it needs a RETURN or END somewhere.
        for (Block& b : blocks_) {
            char buf[200];
            if ((b.slot == SLOT_SUB && b.sawReturn) || b.reported) continue;
            b.reported = true;
            if (b.slot == SLOT_SUB)
                snprintf(buf, sizeof buf, "SUB %s of line %d has no RETURN before this SUB", b.var.c_str(), b.line);
            else
                snprintf(buf, sizeof buf, "a subroutine cannot start inside the %s of line %d; close it with %s first",
                         SlotName(b.slot).c_str(), b.line, Closer(b.slot));
            Error(kw, buf);
            break;
        }
        blocks_.erase(std::remove_if(blocks_.begin(), blocks_.end(),
                                     [](const Block& b) { return b.slot == SLOT_SUB; }),
                      blocks_.end());
        blocks_.push_back({SLOT_SUB, line_, kw.column, s.size() > 1 ? NameBase(s[1].text) : "", false});
        break;
    case SLOT_RETURN: case SLOT_END:
        if (!blocks_.empty() && blocks_.back().slot == SLOT_SUB) blocks_.pop_back();
        break;
    }
}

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
    const LexToken& f = s[i];
    Span args{s.b + i + 1, s.b + i + 1};
    *next = i + 1;
    if (i + 1 < s.size() && s[i + 1].kind == LEX_OPEN) {
        size_t close = MatchingClose(s, i + 1);
        if (close == s.size()) return Error(s[i + 1], "this ( is never closed");
        args = {s.b + i + 2, s.b + close};
        *next = close + 1;
    }
    std::vector<Span> list = SplitArgs(args);
    int count = (int)list.size();
    if (f.kind == LEX_KEYWORD) {
        const StatementInfo* st = StatementOfSlot(f.slot);
        if (!st) return;
        if ((st->flags & ST_WINDOWS) && options_.linuxTarget)
            Report(f.column, CHECK_WINDOWS, SlotName(st->slot) + " is a Windows-engine statement; on Linux it stops the program with error 69");
        if (f.slot == SLOT_THEN || f.slot == SLOT_ELSE) return Error(f, f.text + " belongs to a one-line IF");
        if (!(st->flags & ST_NO_COUNT) && (count < st->minArgs || (st->maxArgs >= 0 && count > st->maxArgs))) {
            char buf[64];
            snprintf(buf, sizeof buf, ", not %d", count);
            return Error(f, SlotName(st->slot) + " takes " + CountWords(st->minArgs, st->maxArgs) + buf +
                                "; write: " + SlotName(st->slot) + "(" + st->forms + ")");
        }
        if (st->flags & ST_FILE_FIRST && !list.empty()) FileArgument(*st, list[0]);
        if (st->flags & ST_DECLARES) return;
    } else {
        const Routine* r = RoutineOf(f.text);
        if (!r) {
            if (const char* here = ForeignFunction(f.text))
                return Error(f, f.text + " is no function here; write " + here);
            if (types_.count(Upper(NameBase(f.text))))
                return Error(f, "an element is written with brackets: " + f.text + "[" + Text(args) + "]");
            return Error(f, f.text + " is called but is no subroutine, library function or label");
        }
        if (r->declared && !r->anyCount && count != r->params) {
            char buf[160];
            snprintf(buf, sizeof buf, "%s is declared with %d parameter%s and called with %d argument%s",
                     NameBase(f.text).c_str(), r->params, r->params == 1 ? "" : "s", count, count == 1 ? "" : "s");
            return Error(f, buf);
        }
    }
    for (Span a : list)
        if (!a.empty()) Expression(a);
}

void Checker::Expression(Span s) {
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
            for (Span a : SplitArgs({s.b + i + 1, s.b + close}))
                if (!a.empty()) Expression(a);
            next = close + 1;
            due = false;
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
            if (t.kind == LEX_KEYWORD || (t.kind == LEX_NAME && i + 1 < s.size() && s[i + 1].kind == LEX_OPEN)) {
                size_t before = messages.size();
                FunctionCall(s, i, &next);
                if (lineFailed_ && messages.size() > before) return;
            } else if (t.kind == LEX_NAME) {
                if (!RoutineOf(t.text) || t.text.find_first_of(".[") != std::string::npos) Read(t);
            }
            due = false;
            prev = &s[next - 1];
            i = next;
            continue;
        case LEX_OP:
            if (t.text == "**") return Error(t, "** is no operator; a power is written a ^ b");
            if (t.text == "\\") return Error(t, "\\ is no operator; whole-number division is TRUNCATE(a / b)");
            if (t.text == "==") return Error(t, "== is no operator; equality is one =");
            if (t.text == "!=") return Error(t, "!= is no operator; not equal is written a <> b");
            if (t.text == "&&") return Error(t, "&& is no operator; both conditions: (a) & (b)");
            if (t.text == "!") return Error(t, "! is no operator; write x = 0 for a truth value, BITNOT(x) for the bits");
            if (due) {
                if (t.text == "-" || t.text == "+") break;
                return Error(t, t.text + " has no value on its left");
            }
            due = true;
            break;
        case LEX_COMMA:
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
            return;
        }
        prev = &t;
        i = next;
    }
    if (due && !s.empty() && prev) Error(*prev, "the expression ends with the operator " + prev->text);
}

void Checker::Finish() {
    for (const Block& b : blocks_) {
        if ((b.slot == SLOT_SUB && b.sawReturn) || b.reported) continue;
        line_ = b.line;
        lineFailed_ = false;
        char buf[200];
        if (b.slot == SLOT_SUB)
            snprintf(buf, sizeof buf, "SUB %s has no RETURN", b.var.c_str());
        else
            snprintf(buf, sizeof buf, "this %s has no %s", SlotName(b.slot).c_str(), Closer(b.slot));
        Report(b.column, CHECK_ERROR, buf);
    }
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
    std::stable_sort(messages.begin(), messages.end(), [](const CheckMessage& x, const CheckMessage& y) {
        return x.line != y.line ? x.line < y.line : x.column < y.column;
    });
}

bool IsCommentLine(const std::string& s) {
    size_t first = s.find_first_not_of(" \t");
    return first != std::string::npos && (s[first] == '\'' || s[first] == ';');
}

}  // namespace

std::vector<CheckMessage> CheckSource(const std::string& source, const CheckOptions& options) {
    std::vector<Tokens> lines;
    for (size_t pos = 0; pos < source.size();) {
        size_t lf = source.find('\n', pos);
        size_t end = lf == std::string::npos ? source.size() : lf;
        std::string line = source.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (const char* tail : {"{LF}", "{NOEOL}"}) {
            size_t n = strlen(tail);
            size_t last = line.find_last_not_of(" \t");
            if (last != std::string::npos && last + 1 >= n && line.compare(last + 1 - n, n, tail) == 0)
                line.resize(last + 1 - n);
        }
        Tokens t;
        if (IsCommentLine(line) || !LexLine(line, &t)) t.clear();
        lines.push_back(t);
    }
    Checker c(options);
    c.Prepass(lines);
    for (size_t i = 0; i < lines.size(); i++) c.CheckLine((int)i + 1, lines[i]);
    c.Finish();
    return c.messages;
}
