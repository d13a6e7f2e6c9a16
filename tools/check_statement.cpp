// The checks of a statement line: its argument count and kinds, the
// one-line IF, FOR with its commas, declarations, and the habits of other
// dialects that begin with a keyword.
#include "checker.h"
#include <cctype>
#include <cstdio>

namespace checks {

// s starts with a keyword. lineStart is false for the parts of a one-line IF, and only line starts
// open or close blocks.
void Checker::KeywordStatement(Span s, bool lineStart) {
    const LexToken& kw = s[0];
    const StatementInfo* st = StatementOfSlot(kw.slot);
    if (!st) return;
    Span rest = s.From(1);
    // Catches a keyword used as an assignment target, as in PRINT = 3.
    if (!rest.empty() && (IsOp(rest[0], "=") || IsOp(rest[0], "==")))
        return Error(kw, kw.text + " is a keyword and cannot be a variable name; choose another name");
    if ((st->flags & ST_WINDOWS) && options_.linuxTarget)
        Report(kw.column, CHECK_WINDOWS, SlotName(st->slot) + " is a Windows-engine statement; on Linux it stops the program with error 69");
    int slot = st->slot;
    // The innermost open block is a TYPE, where only DEF and ENDTYPE may begin a line.
    if (lineStart && !blocks_.empty() && blocks_.back().slot == SLOT_TYPE && slot != SLOT_DEF && slot != SLOT_ENDTYPE)
        return Error(kw, "a user type holds only DEF lines up to ENDTYPE");

    if (slot == SLOT_IF) {
        size_t then = rest.size();
        for (size_t i = 0; i < rest.size(); i++)
            if (rest[i].kind == LEX_KEYWORD && rest[i].slot == SLOT_THEN) { then = i; break; }
        if (rest.empty()) return Error(kw, "IF needs a condition");
        // Without THEN this is a block IF: its condition is checked, and a block is opened at a
        // line start.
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
        // In a one-line IF, the condition is what comes before THEN. The parts before and after
        // ELSE are each checked as statements with lineStart false, so they open no blocks.
        Expression(rest.To(then));
        Span tail = rest.From(then + 1);
        size_t elsePos = tail.size();
        for (size_t i = 0; i < tail.size(); i++)
            if (tail[i].kind == LEX_KEYWORD && tail[i].slot == SLOT_ELSE) { elsePos = i; break; }
        // An empty part is allowed: IF c THEN ELSE x runs x only when c is false.
        if (elsePos > 0) Statement(tail.To(elsePos), false);
        // With no ELSE, elsePos equals tail.size() and this part is skipped; an ELSE at the end
        // leaves nothing to check either.
        if (elsePos + 1 < tail.size()) Statement(tail.From(elsePos + 1), false);
        return;
    }
    if (slot == SLOT_FOR) {
        // The FOR block is opened before the syntax checks, so the block is tracked even when the
        // line is faulted below.
        if (lineStart) blocks_.push_back({SLOT_FOR, line_, kw.column, "", false});
        if (!rest.empty() && rest[0].kind == LEX_NAME) {
            // The loop variable counts as declared and is kept on the block for the NEXT hint.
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
                // For FOR i = 1 TO 10 STEP 2, eq is 1, to is 3 and step is 5, which gives the hint
                // FOR i, 1, 10, 2.
                if (eq && to > eq)
                    hint = "FOR " + Text(rest.To(eq)) + ", " + Text({rest.b + eq + 1, rest.b + to}) + ", " +
                           (step > to ? Text({rest.b + to + 1, rest.b + step}) + ", " + Text(rest.From(step + 1))
                                      : Text(rest.From(to + 1)));
                return Error(rest[i], "FOR separates its parts with commas; write: " + hint);
            }
    }
    // RETURN or END marks every open SUB block as having returned, at any depth.
    if (slot == SLOT_RETURN || slot == SLOT_END)
        for (Block& b : blocks_)
            if (b.slot == SLOT_SUB) b.sawReturn = true;
    if (lineStart) Blocks(slot, s);

    if (slot == SLOT_END && !rest.empty()) {
        static const char* const kEnds[][2] = {{"IF", "ENDIF"}, {"SELECT", "ENDSELECT"}, {"TYPE", "ENDTYPE"},
                                               {"SUB", "RETURN"}, {"WHILE", "WEND"}, {"FUNCTION", "RETURN"}};
        for (auto& e : kEnds)
            if (IsWord(rest[0], e[0])) {
                // The innermost block is popped when it is of the named kind, as the one-word form
                // would close it.
                if (lineStart && !blocks_.empty() && SlotName(blocks_.back().slot) == e[0]) blocks_.pop_back();
                return Error(kw, std::string("END ") + e[0] + " is written as one word here: " + e[1]);
            }
    }
    if (slot == SLOT_ELSE && !rest.empty() && rest[0].kind == LEX_KEYWORD && rest[0].slot == SLOT_IF)
        return Error(rest[0], "ELSE IF does not chain; put IF on its own line after ELSE and close it with its own ENDIF");
    if (slot == SLOT_NEXT && rest.empty()) {
        // The hint names the innermost FOR's variable, or i when no FOR is open.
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

    // The argument count is taken over what StripEnclosing leaves of the rest.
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
    // The engine reads the mode's first letter; any other stops the run.
    if (slot == SLOT_OPENFILE && count == 3 && list[2].size() == 1 && list[2][0].kind == LEX_TEXT) {
        const std::string& mode = list[2][0].text;
        char letter = mode.size() > 1 ? (char)toupper((unsigned char)mode[1]) : 0;
        if (letter != 'R' && letter != 'W' && letter != 'A')
            return Error(list[2][0], "the mode of OPENFILE is \"R\" to read, \"W\" to write a new file or \"A\" to append");
    }
    // Declaring statements go to Declaration instead of the expression checks.
    if (st->flags & ST_DECLARES) return Declaration(slot, args);
    if (st->flags & (ST_NAMES | ST_FREE_TEXT)) {
        // GOTO and JUMP names are targets, $ names are read, and SUB and LABEL may not be named by
        // a keyword.
        for (size_t i = 0; i < rest.size(); i++)
            if (rest[i].kind == LEX_NAME && (slot == SLOT_GOTO || slot == SLOT_JUMP)) Target(rest[i], slot);
            else if (rest[i].kind == LEX_NAME && rest[i].text[0] == '$') Read(rest[i]);
            else if (rest[i].kind == LEX_KEYWORD && (slot == SLOT_SUB || slot == SLOT_LABEL))
                return Error(rest[i], rest[i].text + " is a keyword and cannot name a subroutine or label");
        return;
    }
    size_t from = 0;
    // The first argument names the routine, so count - 1 is compared with its parameters. GOSUB f,
    // a, b gives 2.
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
            // A GOSUB whose first argument is a single name makes that name a target.
            if (slot == SLOT_GOSUB && list[0].size() == 1) Target(list[0][0], slot);
            else if (list[0][0].text[0] == '$') Read(list[0][0]);
        }
    }
    for (size_t i = from; i < list.size(); i++) {
        // Empty arguments pass only for PRINT, WRITEFILE and CONSOLECOLOR. The error sits on the
        // last token of the previous argument, or on the keyword for the first.
        if (list[i].empty()) {
            if (slot == SLOT_PRINT || slot == SLOT_WRITEFILE || slot == SLOT_CONSOLECOLOR) continue;
            return Error(i ? list[i - 1].back() : kw, "an argument is missing between two commas");
        }
        Expression(list[i]);
    }
    // For these four slots, each argument that is a lone name is recorded as declared.
    if ((slot == 1 || slot == 16 || slot == 118 || slot == 144) && !list.empty())
        for (Span a : list)
            if (a.size() == 1 && a[0].kind == LEX_NAME) declared_.insert(Upper(NameBase(a[0].text)));
}

// Only a one-token argument is judged. A number or text literal is rejected, and so is a name
// whose recorded type is neither FILE nor BFILE; # names and names without a type pass.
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
            // For slot 216 the first argument may be a keyword; every other keyword is refused.
            if (slot == 216 && i == 0) continue;
            return Error(args[i], args[i].text + " is a keyword and cannot be a name; choose another name");
        }
    if (slot == SLOT_DEF) {
        size_t colon = args.size();
        for (size_t i = 0; i < args.size(); i++)
            if (args[i].kind == LEX_COLON) { colon = i; break; }
        // AS is looked for before a missing colon, so DEF a AS INT gets the rewrite DEF a: INT.
        for (size_t i = 0; i < colon; i++)
            if (IsWord(args[i], "AS"))
                return Error(args[i], "DEF writes the type after a colon: DEF " + Text(args.To(i)) + ": " +
                                          Text(args.From(i + 1)));
        if (colon == args.size()) return Error(args[0], "DEF needs a type after a colon: DEF " + Text(args) + ": INT");
        // A colon that ends the line leaves no type.
        if (colon + 1 >= args.size()) return Error(args[colon], "DEF needs a type after its colon");
        std::string type = Upper(args[colon + 1].text);
        if (!IsTypeName(type) && !userTypes_.count(type))
            return Error(args[colon + 1], args[colon + 1].text + " is no type; the types are STRING, INT, FLOAT, DOUBLE, "
                                           "CHAR, WORD, UINT, INT64, UINT64, ISTRING, POINTER, MEMORY, FILE, BFILE, "
                                           "WINDOW, DIALOG and the program's own TYPEs");
        // Inside a TYPE block the DEF names are members, so they are not recorded as variables.
        bool inType = !blocks_.empty() && blocks_.back().slot == SLOT_TYPE;
        for (size_t i = 0; i < colon; i++)
            if (args[i].kind == LEX_NAME && !inType) {
                std::string base = Upper(NameBase(args[i].text));
                declared_.insert(base);
                // types_ feeds the file check in FileArgument and the bracket hint in
                // FunctionCall.
                types_[base] = type;
            }
    }
    if (slot == SLOT_CONST) {
        // For CONST, the leading name of each comma-separated part is recorded as declared.
        for (Span a : SplitArgs(args))
            if (!a.empty() && a[0].kind == LEX_NAME) declared_.insert(Upper(NameBase(a[0].text)));
    }
}

}  // namespace checks
