// The form of a number routine, worked out from its lines as the decoder,
// the conditional, the return statement and the expression compiler see
// them. Anything outside the few shapes whose run is known step by step
// leaves the routine unfit, and its calls run line by line.
#include "flow/routine.h"
#include <cstring>
#include "data/data_state.h"
#include "eval/compiled.h"
#include "engine/value.h"

namespace {

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

// The key of a plain name as the lookup takes it: blanks around it are
// passed over, and it has no member, index, pointer sign or inner blank
// and is short enough to be kept. Null when the text is anything else.
const char* PlainName(const char* s, size_t len, size_t* keyLen) {
    const char* end = s + len;
    while (s < end && IsBlank(*s)) s++;
    while (end > s && IsBlank(end[-1])) end--;
    size_t n = (size_t)(end - s);
    if (n == 0 || n > NAME_MAX_KEPT || !IsNameStart(s[0])) return nullptr;
    for (size_t i = 1; i < n; i++)
        if (!IsNameChar(s[i])) return nullptr;
    *keyLen = n;
    return s;
}

// One of the static records, which every lookup meets first.
bool StaticName(Keltra& k, const char* s, size_t len) {
    for (Variable* r = &k.stdoutVar; r; r = r->next) {
        if (NameEquals(r->name, s, len)) return true;
        if (r == &k.decimalVar) break;
    }
    return false;
}

class Builder {
public:
    Builder(Keltra& k, Routine& r) : k(k), r(r) {}
    bool Build();

private:
    Keltra& k;
    Routine& r;

    // The parameter whose name the key is; -1 for none.
    int ParamIndex(const char* key, size_t len) const {
        for (int i = 0; i < r.paramCount; i++)
            if (NameEquals(r.paramNames[i], key, len)) return i;
        return -1;
    }
    // In the body the chain holds the parameters alone: a plain name that
    // is no static record finds the parameter of that name, if any.
    int ParamOf(const char* text, size_t len) {
        const char* s = PlainName(text, len, &len);
        return s && !StaticName(k, s, len) ? ParamIndex(s, len) : -1;
    }
    bool Templates();
    bool Line(char* text, bool* last);
    bool Return(StatementRecord* rec, RoutineLine& line);
    bool Expression(const char* text, size_t len, RoutineCode& code);
    bool Level(const CompiledExpr& ce, const CompiledLevel& cl, bool last, RoutineCode& code, int* numbers,
               int* names);
    bool Part(const CompiledExpr& ce, const CompiledLevel& cl, int first, int last, int slot, RoutineCode& code);
    bool Push(const CompiledExpr& ce, const CompiledToken& t, bool negate, RoutineCode& code);
    bool Call(const CompiledExpr& ce, const CompiledCall& c, RoutineCode& code);

    // What each slot of the expression holds: a number, or a parameter's
    // name (a plain list's name, which a call binds by its type).
    enum { SLOT_UNSET, SLOT_NUMBER, SLOT_PARAM };
    uint8_t slotKind[EXPR_MAX_SLOTS];
    uint8_t slotParam[EXPR_MAX_SLOTS];
};

// Scalar INT and DOUBLE templates, each copied with storage of its own.
bool Builder::Templates() {
    const Variable* t = r.label->params ? r.label->params->next : nullptr;
    for (r.paramCount = 0; t; t = t->next, r.paramCount++) {
        if (r.paramCount == ROUTINE_MAX_PARAMS) return false;
        if ((t->type != T_INT && t->type != T_DOUBLE) || t->isIndexed || t->count != 1 || t->borrowsData)
            return false;
        memcpy(r.paramNames[r.paramCount], t->name, sizeof t->name);
        r.paramNames[r.paramCount][sizeof t->name - 1] = 0;
        r.paramTypes[r.paramCount] = t->type;
    }
    return true;
}

bool Builder::Push(const CompiledExpr& ce, const CompiledToken& t, bool negate, RoutineCode& code) {
    RoutineStep s{};
    s.negate = negate;
    switch (t.kind) {
    case CT_NUMBER:
        s.kind = RS_NUMBER;
        s.number = t.number;
        break;
    case CT_CONSTANT:
        s.kind = RS_CONSTANT;
        s.index = t.offset;
        break;
    case CT_NAME: {
        int p = ParamOf(ce.pool.data() + t.offset, t.length);
        if (p < 0) return false;
        s.kind = RS_PARAM;
        s.index = (uint16_t)p;
        break;
    }
    case CT_SLOT:
        if (t.code >= EXPR_MAX_SLOTS || slotKind[t.code] != SLOT_NUMBER) return false;
        s.kind = RS_SLOT;
        s.index = t.code;
        break;
    case CT_CALL:
        if (!Call(ce, ce.calls[t.offset], code)) return false;
        code.back().negate = negate;
        return true;
    default:
        return false;
    }
    code.push_back(s);
    return true;
}

// A call by name of a subroutine found among the globals (a parameter or
// a static record of that name would be found first), its arguments in
// the slots of its list.
bool Builder::Call(const CompiledExpr& ce, const CompiledCall& c, RoutineCode& code) {
    size_t len = 0;
    const char* name = PlainName(ce.pool.data() + c.nameOffset, c.nameLength, &len);
    if (c.code >= 0 || c.tooManyArgs || c.argCount > ROUTINE_MAX_PARAMS || !name || StaticName(k, name, len) ||
        ParamIndex(name, len) >= 0)
        return false;
    RoutineCall call{};
    std::string callee(name, len);
    size_t at = 0;
    while (at < r.calleeNames.size() && r.calleeNames[at] != callee) at++;
    if (at == r.calleeNames.size()) r.calleeNames.push_back(callee);
    call.callee = (uint16_t)at;
    call.argCount = (uint8_t)c.argCount;
    for (int i = 0; i < c.argCount; i++) {
        uint8_t slot = ce.argSlots[c.firstArg + i];
        if (slot >= EXPR_MAX_SLOTS || slotKind[slot] == SLOT_UNSET) return false;
        bool param = slotKind[slot] == SLOT_PARAM;
        call.args[i] = RoutineArg{param, param ? slotParam[slot] : slot};
    }
    RoutineStep s{};
    s.kind = RS_CALL;
    s.index = (uint16_t)r.calls.size();
    r.calls.push_back(call);
    code.push_back(s);
    return true;
}

// One part of a level: items `first` to `last` and the operators between
// them. A lone name is a name part, which only a call's argument list
// takes (bound by the parameter's type); anything else is a number part,
// its names read, the negated items negated, and the operators reduced by
// strength, each left-associative, as the evaluator climbs them.
bool Builder::Part(const CompiledExpr& ce, const CompiledLevel& cl, int first, int last, int slot,
                   RoutineCode& code) {
    const CompiledToken* t = ce.tokens.data() + cl.firstToken;
    auto negated = [&](int i) { return (cl.negated >> (i + 1) & 1) != 0; };
    if (first == last && t[first].kind == CT_NAME) {
        int p = ParamOf(ce.pool.data() + t[first].offset, t[first].length);
        if (p < 0 || negated(first) || slot < 0) return false;
        slotKind[slot] = SLOT_PARAM;
        slotParam[slot] = (uint8_t)p;
        return true;
    }
    uint8_t order[EXPR_MAX_ITEMS + EXPR_MAX_OPS];
    int n = PostfixOrder(cl.ops, first, last, order);
    if (n == 0) return false;
    for (int i = 0; i < n; i++) {
        int e = order[i];
        if (e & POSTFIX_OP) code.push_back(RoutineStep{RS_OP, cl.ops[e & ~POSTFIX_OP], false, 0, 0.0});
        else if (!Push(ce, t[e], negated(e), code)) return false;
    }
    if (slot >= 0) {
        code.push_back(RoutineStep{RS_SAVE, 0, false, (uint16_t)slot, 0.0});
        slotKind[slot] = SLOT_NUMBER;
    }
    return true;
}

// A level's steps, part by part; the parts of a level in parentheses go
// to its slots, and the last level is the one part of the expression.
bool Builder::Level(const CompiledExpr& ce, const CompiledLevel& cl, bool last, RoutineCode& code, int* numbers,
                    int* names) {
    if (cl.writeFail || cl.noParts || cl.inParens == last || cl.tokenCount != cl.itemCount ||
        cl.itemCount == 0 || cl.itemCount > EXPR_MAX_ITEMS || cl.itemCount != cl.opCount + 1)
        return false;
    const CompiledToken* t = ce.tokens.data() + cl.firstToken;
    for (int i = 0; i < cl.tokenCount; i++)
        if (t[i].item != i) return false;
    if (last ? cl.partCount != 1 : cl.firstSlot + cl.partCount > EXPR_MAX_SLOTS) return false;
    int part = 0, first = 0;
    for (int i = 0; i <= cl.opCount; i++) {
        if (i < cl.opCount && cl.ops[i] != ',') continue;
        int slot = last ? -1 : cl.firstSlot + part;
        if (part == cl.partCount || !Part(ce, cl, first, i, slot, code)) return false;
        (slot >= 0 && slotKind[slot] == SLOT_PARAM ? *names : *numbers)++;
        part++;
        first = i + 1;
    }
    return part == cl.partCount;
}

// The steps must leave one value, and never hold more than the run's
// stack takes; the accumulated parts stay within the evaluator's limits.
bool CodeFits(const RoutineCode& code) {
    int depth = 0;
    for (const RoutineStep& s : code) {
        if (s.kind == RS_OP || s.kind == RS_SAVE) {
            if (depth < (s.kind == RS_OP ? 2 : 1)) return false;
            depth--;
        } else if (++depth > EXPR_MAX_ITEMS) {
            return false;
        }
    }
    return depth == 1;
}

bool Builder::Expression(const char* text, size_t len, RoutineCode& code) {
    if (len == 0 || len > EXPR_TEXT_MAX || BeginsWithEventWindow(text)) return false;
    CompiledExpr ce;
    std::string own(text, len);        // the compiler reads the text to its NUL
    CompileExpression(ce, own.c_str(), len);
    if (!ce.usable || ce.levels.empty() || ce.levels.size() > EXPR_MAX_NUMBERS) return false;
    memset(slotKind, SLOT_UNSET, sizeof slotKind);
    int numbers = 0, names = 0;
    for (size_t i = 0; i < ce.levels.size(); i++)
        if (!Level(ce, ce.levels[i], i + 1 == ce.levels.size(), code, &numbers, &names)) return false;
    return numbers <= EXPR_MAX_NUMBERS && names <= EXPR_MAX_TEXTS && CodeFits(code);
}

// The return statement's one value, as the argument reader classes it.
bool Builder::Return(StatementRecord* rec, RoutineLine& line) {
    if (rec->code != CODE_RETURN || rec->argCount != 1) return false;
    const char* arg = rec->argText[0];
    size_t len = strlen(arg);
    switch (rec->argClass[0]) {
    case AC_NAME: {
        int p = ParamOf(arg, len);
        if (p < 0) return false;
        line.ret = RET_PARAM;
        line.param = (uint8_t)p;
        return true;
    }
    case AC_NUMBER:
        line.ret = RET_INT;
        return ShortDecimal(arg, &line.number);   // an INT
    case AC_EXPRESSION:
        line.ret = RET_EXPRESSION;
        return Expression(arg, len, line.value);
    default:
        return false;
    }
}

// One body line, decoded from a copy that the decoder must leave as it
// was (so that every decode of the line gives the same). *last: the line
// is the unconditional return that ends the body.
bool Builder::Line(char* text, bool* last) {
    RoutineLine line{};
    *last = false;
    if (!*text) {
        line.blank = true;
        r.body.push_back(std::move(line));
        return true;
    }
    std::string copy(text);
    StatementRecord* rec = NewWorkRecord();
    if (!rec) return false;
    bool ok = k.DecodeLine(rec, &copy[0]) == 0 && copy == text;
    if (ok && rec->code == CODE_RETURN) {
        ok = Return(rec, line);
        *last = true;
    } else if (ok) {
        // A one-line conditional with no else part: the condition is the
        // first argument up to the then-token, the part is what follows
        // the token in the statement text.
        const char* then = rec->code == CODE_IF && rec->argCount == 1 ? FindThenToken(rec->statementText) : nullptr;
        const char* cut = then ? FindThenToken(rec->argText[0]) : nullptr;
        ok = cut && !FindElseToken(then + 3) &&
             Expression(rec->argText[0], (size_t)(cut - rec->argText[0]), line.cond);
        if (ok) {
            std::string part(SkipBlanks(then + 3));
            Keltra::FreeStatementRecord(rec);
            rec = NewWorkRecord();
            ok = rec && !part.empty() && k.DecodeLine(rec, &part[0]) == 0 && Return(rec, line);
            line.conditional = true;
        }
    }
    Keltra::FreeStatementRecord(rec);
    if (ok) r.body.push_back(std::move(line));
    return ok;
}

bool Builder::Build() {
    if (!Templates()) return false;
    for (int i = 0; i < ROUTINE_MAX_LINES; i++) {
        uint32_t at = (uint32_t)r.line + 1 + (uint32_t)i;
        if (at >= k.lineCount) return false;
        r.texts.push_back(k.lines[at]);
        bool last;
        if (!Line(k.lines[at], &last)) return false;
        if (last) return r.calleeNames.size() <= UINT16_MAX;
    }
    return false;
}

}  // namespace

void BuildRoutine(Keltra& k, Routine& r) {
    r.paramsHead = r.label->params;
    r.line = r.label->auxA;
    r.texts.clear();
    r.body.clear();
    r.calls.clear();
    r.calleeNames.clear();
    r.callees.clear();
    r.ran = r.declined = 0;
    r.fit = false;
    if (r.label->type != T_LABEL_0 || r.label->isDll || r.line < 0) return;
    // The decoder and the compiler report what they refuse through the
    // error code, which is the caller's.
    unsigned char error = k.error;
    r.fit = Builder(k, r).Build();
    k.error = error;
}
