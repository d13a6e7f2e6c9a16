// Running a compiled expression: each level's items are filled from its
// tokens in scan order (running function items as they come), the level is
// computed by the evaluator's ComputeLevel, and its parts are accumulated
// as the rewriting evaluator accumulates them, their kinds and indices kept
// per slot for the levels that refer to them.
#include <cstring>
#include "eval/compiled.h"

namespace {

enum { MAX_DIRECT_ARGS = NUMERIC_DIRECT_ARGS };

bool Fail(Keltra& k, unsigned char code) {
    k.error = code;
    return false;
}

void SetNumber(ExprItem& it, double v) {
    it.kind = EK_NUMBER;
    it.number = v;
    it.text = nullptr;
    it.len = 0;
    it.memo = nullptr;
}

void SetText(ExprItem& it, unsigned char kind, char* text, size_t len) {
    it.kind = kind;
    it.number = 0.0;
    it.text = text;
    it.len = len;
    it.memo = nullptr;
}

// A reduced part, as the reader takes its placeholder.
void TakeSlot(ExprState& st, int slot, ExprItem& it) {
    int index = st.slotIndex[slot];
    if (st.slotKind[slot] == PH_NUMBER) {
        SetNumber(it, st.numbers[index - 1]);
        return;
    }
    char* text = st.texts[index - 1].buf;
    bool name = st.slotKind[slot] == PH_NAME;
    if (name && text[0] == '-') text++;       // its minus sign is in the level's mask
    SetText(it, name ? EK_NAME : EK_TEXT, text, strlen(text));
}

// The statement text the handler would see: the working text from the
// function item on, with the bytes of reduced parts filled in.
char* CallText(ExprState& st, const CompiledExpr& ce, const CompiledCall& c) {
    char* out = st.callText;
    memcpy(out, ce.callTexts.data() + c.textOffset, c.textLength + 1);
    for (int i = 0; i < c.patchCount; i++) {
        const CompiledPatch& p = ce.patches[c.firstPatch + i];
        out[p.offset] = (char)(p.isIndex ? st.slotIndex[p.slot] : st.slotKind[p.slot]);
    }
    return out;
}

// Code and first argument, as for a function item read from the text.
bool SetTarget(Keltra& k, ExprState& st, StatementRecord* rec, const CompiledExpr& ce, const CompiledCall& c,
               int* arg) {
    if (c.code >= 0) {
        rec->code = (uint16_t)c.code;
        *arg = 0;
        return true;
    }
    char* name = st.work + c.nameOffset;
    size_t len = c.nameLength;
    Variable* v = k.FindGlobalMemo(name, &ce.labelMemos[(size_t)(&c - ce.calls.data())]);
    if (v && v->type == T_LABEL_0 && len < ARG_TEXT_SIZE) memcpy(rec->argText[0], name, len + 1);
    if (!v || v->type != T_LABEL_0) return Fail(k, k.error ? k.error : (unsigned char)ERR_SYNTAX);
    if (len >= ARG_TEXT_SIZE) return Fail(k, ERR_TOO_LONG);
    rec->label = v;
    rec->labelGeneration = k.listGeneration;
    rec->code = v->isDll ? CODE_CALLDLL : CODE_CALL;
    rec->argClass[0] = AC_NAME;
    *arg = 1;
    return true;
}

// The item's arguments as a direct form takes them, the first of them
// being argument `first` of the call record (1 after a subroutine's name);
// false where one would not read back from its text as it stands (a number
// only its text gives, a text too long for an argument, a negated name, a
// name without a fresh lookup memo).
bool DirectArgs(Keltra& k, ExprState& st, const CompiledExpr& ce, const CompiledCall& c, int first,
                DirectArg* out) {
    if (c.tooManyArgs || c.argCount > MAX_DIRECT_ARGS) return false;
    for (int i = 0; i < c.argCount; i++) {
        int slot = ce.argSlots[c.firstArg + i];
        int kind = st.slotKind[slot], index = st.slotIndex[slot];
        int limit = kind == PH_NUMBER ? st.numberCount : st.textCount;
        if (index < 1 || index > limit) return false;
        DirectArg& a = out[i];
        if (kind == PH_NUMBER) {
            if (!NumberArgument(st.numbers[index - 1], &a)) return false;
            continue;
        }
        char* text = st.texts[index - 1].buf;
        size_t len = text ? strlen(text) : 0;
        if (!text || len + 2 >= ARG_TEXT_SIZE) return false;
        if (kind == PH_TEXT) {
            a.kind = DirectArg::TEXT;
            a.text = text;
            continue;
        }
        if (kind != PH_NAME || text[0] == '-') return false;
        a.var = k.FreshVariable(text, &ce.callMemos[c.firstMemo + first + i].name, false);
        if (!a.var) return false;
        a.kind = DirectArg::VARIABLE;
    }
    return true;
}

// The arguments of a call fed by the pending list, as DirectArgs would
// take them once the list's texts were copied: numbers as accumulated,
// texts and names straight from the tokens (the pool's texts end in NUL).
bool ListArgs(Keltra& k, ExprState& st, const CompiledExpr& ce, const CompiledCall& c, DirectArg* out) {
    if (c.argCount > MAX_DIRECT_ARGS) return false;
    const CompiledLevel& list = *st.pending;
    const CompiledToken* t = ce.tokens.data() + c.listToken;
    for (int i = 0; i < c.argCount; i++, t++) {
        DirectArg& a = out[i];
        if (t->kind == CT_NUMBER || t->kind == CT_CONSTANT) {
            if (!NumberArgument(st.numbers[st.slotIndex[list.firstSlot + i] - 1], &a)) return false;
            continue;
        }
        if ((size_t)t->length + 2 >= ARG_TEXT_SIZE) return false;
        char* text = st.work + t->offset;
        if (t->kind == CT_TEXT) {
            a.kind = DirectArg::TEXT;
            a.text = text;
            continue;
        }
        a.var = k.FreshVariable(text, &ce.callMemos[c.firstMemo + i].name, false);
        if (!a.var) return false;
        a.kind = DirectArg::VARIABLE;
    }
    return true;
}

// The pending list's texts copied where AppendList copies them.
bool CopyPending(Keltra& k, ExprState& st, const CompiledExpr& ce) {
    const CompiledLevel& list = *st.pending;
    st.pending = nullptr;
    const CompiledToken* t = ce.tokens.data() + list.firstToken;
    for (int i = 0; i < list.tokenCount; i++, t++) {
        if (t->kind == CT_NUMBER || t->kind == CT_CONSTANT) continue;
        GrowText& g = st.texts[st.slotIndex[list.firstSlot + i] - 1];
        if (g.Reserve((uint32_t)t->length + 1) < (uint32_t)t->length + 1) return Fail(k, ERR_NO_MEMORY);
        memcpy(g.buf, st.work + t->offset, t->length);
        g.buf[t->length] = 0;
    }
    return true;
}

// A statement-coded item with a direct form, from its resolved arguments;
// DIRECT_DECLINED when the item has to run as a statement.
// `inPlace`: a text result stays in SYSTEM_STRING0, the item a text
// without bytes (see CallLevel).
int RunDirect(Keltra& k, const DirectForm& f, const CompiledCall& c, const DirectArg* args, ExprItem& item,
              bool inPlace) {
    StatementRecord* rec = AcquireCallRecord(k);
    if (!rec) return DIRECT_DECLINED;
    rec->resultType = T_NONE;
    int outcome = f.run(k, rec, args, c.argCount);
    if (outcome == DIRECT_DONE && inPlace && rec->resultType == T_STRING) SetText(item, EK_TEXT, nullptr, 0);
    else if (outcome == DIRECT_DONE && !TakeResult(k, rec->resultType, item)) outcome = DIRECT_FAILED;
    ReleaseCallRecord(k, rec);
    return outcome;
}

// The call the pending list feeds, through its direct form; any other way
// (or any other reader) has the list's texts copied first: DIRECT_DECLINED
// when the call is then to run as any other. Out of line: the calls of
// other forms need none of its registers.
__attribute__((noinline)) int PendingCall(Keltra& k, ExprState& st, const CompiledExpr& ce, const CompiledCall& c,
                                          ExprItem& item, bool inPlace) {
    DirectArg args[MAX_DIRECT_ARGS];
    if (c.fromList && st.pending->firstToken == c.listToken && !k.error && k.directs[c.code].run &&
        ListArgs(k, st, ce, c, args)) {
        int outcome = RunDirect(k, k.directs[c.code], c, args, item, inPlace);
        if (outcome != DIRECT_DECLINED) {
            st.pending = nullptr;
            return outcome;
        }
    }
    return CopyPending(k, st, ce) ? DIRECT_DECLINED : DIRECT_FAILED;
}

// A statement-coded item goes to its direct form, a subroutine's call to
// the call handler with its arguments at hand (that reads no statement
// text, which is made for the other calls only), where the arguments allow.
// The direct call stands for the call handler in the table, and only
// while that is the engine's own.
// Inline at both its sites (an item of a level, a level of one item): the
// run of every expression with calls goes through one of them.
inline __attribute__((always_inline)) bool RunCall(Keltra& k, ExprState& st, const CompiledExpr& ce,
                                                   const CompiledCall& c, ExprItem& item, bool inPlace = false) {
    SetNumber(item, 0.0);
    bool sub = c.code < 0;
    DirectArg args[MAX_DIRECT_ARGS];
    if (st.pending) {
        int outcome = PendingCall(k, st, ce, c, item, inPlace);
        if (outcome != DIRECT_DECLINED) return outcome == DIRECT_DONE;
    }
    bool allowed = sub ? k.handlers[CODE_CALL] == &Keltra::CmdCallSub : k.directs[c.code].run != nullptr;
    bool direct = !k.error && allowed && DirectArgs(k, st, ce, c, sub, args);
    if (direct && !sub) {
        int outcome = RunDirect(k, k.directs[c.code], c, args, item, inPlace);
        if (outcome != DIRECT_DECLINED) return outcome == DIRECT_DONE;
    }
    StatementRecord* rec = AcquireCallRecord(k);
    if (!rec) return Fail(k, k.error ? k.error : (unsigned char)ERR_NO_MEMORY);
    rec->resultType = T_NONE;
    rec->redirect = 0;
    rec->argCount = 0;
    int arg;
    bool ok = SetTarget(k, st, rec, ce, c, &arg);
    if (ok && direct && sub && rec->code == CODE_CALL) {
        rec->argCount = (uint16_t)(c.argCount + 1);
        ok = RunCallRecord(k, rec, item, args, c.argCount);
        rec->label = nullptr;
        ReleaseCallRecord(k, rec);
        return ok;
    }
    rec->statementText = CallText(st, ce, c);
    for (int i = 0; ok && i < c.argCount; i++) {
        int slot = ce.argSlots[c.firstArg + i];
        ok = SetArgument(k, st, rec, arg++, st.slotKind[slot], st.slotIndex[slot]);
    }
    if (ok) {
        rec->argCount = (uint16_t)arg;
        if (arg <= c.argCount + 1) rec->memos = &ce.callMemos[c.firstMemo];
        ok = RunCallRecord(k, rec, item);
        rec->memos = nullptr;          // the record goes back to the pool
    }
    rec->label = nullptr;
    ReleaseCallRecord(k, rec);
    return ok;
}

// Fills the level's items; false when a token fails.
bool FillItems(Keltra& k, ExprState& st, const CompiledExpr& ce, const CompiledLevel& cl) {
    ExprLevel& lv = st.level;
    const CompiledToken* t = ce.tokens.data() + cl.firstToken;
    for (int n = cl.tokenCount; n > 0; n--, t++) {
        ExprItem& it = lv.items[t->item < EXPR_MAX_ITEMS ? t->item : 0];
        switch (t->kind) {
        case CT_NUMBER:
            SetNumber(it, t->number);
            break;
        case CT_TEXT:
            SetText(it, EK_TEXT, st.work + t->offset, t->length);
            break;
        case CT_NAME:
            SetText(it, EK_NAME, st.work + t->offset, t->length);
            it.memo = &ce.memos[(size_t)(t - ce.tokens.data())];
            break;
        case CT_CONSTANT:
            SetNumber(it, (double)(uint32_t)k.constants[t->offset]);
            break;
        case CT_NAMED_VALUE: {
            int32_t value;
            if (!k.namedValues.Find(st.work + t->offset, &value)) return Fail(k, ERR_NO_NAMED_VALUE);
            if (t->item >= EXPR_MAX_ITEMS) return Fail(k, ERR_TOO_MANY_OPS);
            SetNumber(it, (double)(uint32_t)value);
            break;
        }
        case CT_SLOT:
            if (st.pending && !CopyPending(k, st, ce)) return false;
            TakeSlot(st, t->code, it);
            break;
        case CT_CALL:
            if (!RunCall(k, st, ce, ce.calls[t->offset], it)) return false;
            break;
        default:
            return Fail(k, t->code);
        }
    }
    lv.itemCount = cl.itemCount;
    lv.opCount = cl.opCount;
    memcpy(lv.ops, cl.ops, sizeof lv.ops);
    lv.negated = cl.negated;
    lv.noParts = cl.noParts;
    return true;
}

// The level's one part from the postfix order over the values of its
// items (value(i), negated by the mask), with the parser's arithmetic;
// false with the error code set when an operation fails.
template <class Value>
bool PostfixPart(Keltra& k, ExprLevel& lv, const CompiledLevel& cl, uint32_t negated, Value value) {
    double stack[EXPR_MAX_ITEMS];
    int depth = 0;
    for (int n = 0; n < cl.postfixLength; n++) {
        int e = cl.postfix[n];
        if (e & POSTFIX_OP) {
            depth--;
            if (!Apply(k, cl.ops[e & ~POSTFIX_OP], &stack[depth - 1], stack[depth])) return false;
            continue;
        }
        double v = value(e);
        stack[depth++] = (negated >> (e + 1) & 1) ? -v : v;
    }
    lv.partCount = 1;
    lv.parts[0].kind = EK_NUMBER;
    lv.parts[0].number = stack[0];
    k.textResult = 0;
    return true;
}

// A level of numeric operators: its names are resolved in the order the
// evaluator resolves them, and when every item is a number the postfix
// order gives the part with the parser's arithmetic. Anything else (a text
// among the items) goes on through ComputeLevel, which finds the names
// resolved already.
bool ComputePostfix(Keltra& k, ExprLevel& lv, const CompiledLevel& cl) {
    bool numbers = true;
    for (int i = 0; i < lv.itemCount; i++) {
        ExprItem& it = lv.items[i];
        if (it.kind == EK_NAME && !ResolveName(k, it)) return false;
        numbers = numbers && it.kind == EK_NUMBER;
    }
    if (!numbers) return ComputeLevel(k, lv);
    return PostfixPart(k, lv, cl, lv.negated, [&](int e) { return lv.items[e].number; });
}

// A plain numeric level computed from its tokens, leaving its one part as
// ComputePostfix leaves it: its names are looked up in item order through
// their memos, then the postfix order gives the value with the parser's
// arithmetic. False, with nothing done but lookups (which change nothing
// the level's own would not), when a name is no number there: the level
// then takes the whole path. An operation that fails sets the error code,
// as there, and *failed. Out of line: the levels of other expressions need
// none of its registers.
__attribute__((noinline)) bool NumericLevel(Keltra& k, ExprLevel& lv, const CompiledExpr& ce, const CompiledLevel& cl,
                                             bool* failed) {
    double value[EXPR_MAX_ITEMS];
    const CompiledToken* t = ce.tokens.data() + cl.firstToken;
    for (int i = 0; i < cl.tokenCount; i++, t++) {
        if (t->kind == CT_NUMBER) {
            value[i] = t->number;
        } else if (t->kind == CT_CONSTANT) {
            value[i] = (double)(uint32_t)k.constants[t->offset];
        } else {
            Variable* v = k.FreshVariable(ce.pool.data() + t->offset, &ce.memos[(size_t)(t - ce.tokens.data())], true);
            if (!v || v->type == T_STRING || v->type == T_LABEL_0) return false;
            value[i] = NumberOf(v);
        }
    }
    if (!PostfixPart(k, lv, cl, cl.negated, [&](int e) { return value[e]; })) *failed = true;
    return true;
}

// Accumulates the level's parts; a level in parentheses keeps their kinds
// and indices in its slots (an empty pair gives the empty placeholder).
bool AppendParts(Keltra& k, ExprState& st, const CompiledLevel& cl) {
    ExprLevel& lv = st.level;
    for (int i = 0; i < lv.partCount; i++) {
        unsigned char kind, index;
        if (!AccumulatePart(k, st, lv.parts[i], &kind, &index)) return false;
        if (cl.inParens && i < cl.partCount) {
            st.slotKind[cl.firstSlot + i] = kind;
            st.slotIndex[cl.firstSlot + i] = index;
        }
    }
    if (cl.writeFail) return Fail(k, cl.writeFail);
    if (cl.inParens && lv.partCount == 0) {
        st.slotKind[cl.firstSlot] = PH_EMPTY;
        st.slotIndex[cl.firstSlot] = 1;
    }
    return true;
}

// A text a handler left in SYSTEM_STRING0 as the whole expression's
// value: TakeResult would copy it out (to its capacity less one) and
// FinishExpression back. Where it lies at the start of its storage with
// the full capacity (as ResultStorage leaves it), that only ends it there.
void SettleSystemText(Keltra& k, ExprItem& scratch) {
    Variable* v = k.sysString;
    if (v && v->data && v->data == v->base && v->auxA >= 1 && (v->dims[0] <= 0 || v->auxA == v->dims[0])) {
        char* text = reinterpret_cast<char*>(v->data);
        text[strnlen(text, (size_t)v->auxA - 1)] = 0;
        return;
    }
    if (TakeResult(k, T_STRING, scratch)) StoreSystemText(k, scratch.text, scratch.len);
}

// A level that is one function item and nothing else (not negated): its
// one part is the item's value, accumulated straight from the item, where
// ComputeLevel would copy it into a part first. The expression's last
// level leaves a text a direct form made in SYSTEM_STRING0, where
// FinishExpression would put it back: LEVEL_SETTLED, the expression's
// value in *last.
enum { LEVEL_FAILED, LEVEL_ACCUMULATED, LEVEL_SETTLED };
int CallLevel(Keltra& k, ExprState& st, const CompiledExpr& ce, const CompiledLevel& cl, double* last) {
    ExprLevel& lv = st.level;
    ExprItem& it = lv.items[0];
    if (!RunCall(k, st, ce, ce.calls[ce.tokens[cl.firstToken].offset], it, last != nullptr)) return LEVEL_FAILED;
    bool text = it.kind == EK_TEXT;
    k.textResult = text;
    if (text && !it.text) {
        if (st.textCount >= EXPR_MAX_TEXTS) {
            k.error = ERR_EXPR_TOO_LONG;
            return LEVEL_FAILED;
        }
        SettleSystemText(k, it);
        *last = st.numberCount ? st.numbers[st.numberCount - 1] : 0.0;
        return LEVEL_SETTLED;
    }
    ExprPart& part = lv.parts[0];
    lv.partCount = 1;
    part.kind = it.kind;
    part.number = it.number;
    if (text) {
        char* buf = part.text.buf;             // the item's copy becomes the part's
        uint32_t cap = part.text.cap;
        part.text.buf = it.own.buf;
        part.text.cap = it.own.cap;
        it.own.buf = buf;
        it.own.cap = cap;
    }
    unsigned char kind, index;
    if (!AccumulatePart(k, st, part, &kind, &index)) return LEVEL_FAILED;
    if (cl.inParens) {
        st.slotKind[cl.firstSlot] = kind;
        st.slotIndex[cl.firstSlot] = index;
    }
    return LEVEL_ACCUMULATED;
}

// A plain list: the parts the evaluator would make of its items and
// accumulate, made straight from the tokens. Without `copy` its texts are
// only counted, and the list is left pending (CopyPending).
bool AppendList(Keltra& k, ExprState& st, const CompiledExpr& ce, const CompiledLevel& cl, bool copy) {
    const CompiledToken* t = ce.tokens.data() + cl.firstToken;
    for (int i = 0; i < cl.tokenCount; i++, t++) {
        unsigned char kind;
        int index;
        if (t->kind == CT_NUMBER || t->kind == CT_CONSTANT) {
            if (st.numberCount >= EXPR_MAX_NUMBERS) return Fail(k, ERR_EXPR_TOO_LONG);
            st.numbers[st.numberCount++] =
                t->kind == CT_NUMBER ? t->number : (double)(uint32_t)k.constants[t->offset];
            kind = PH_NUMBER;
            index = st.numberCount;
        } else {
            if (st.textCount >= EXPR_MAX_TEXTS) return Fail(k, ERR_EXPR_TOO_LONG);
            GrowText& g = st.texts[st.textCount++];
            if (copy) {
                if (g.Reserve((uint32_t)t->length + 1) < (uint32_t)t->length + 1) return Fail(k, ERR_NO_MEMORY);
                memcpy(g.buf, st.work + t->offset, t->length);
                g.buf[t->length] = 0;
            }
            kind = t->kind == CT_TEXT ? PH_TEXT : PH_NAME;
            index = st.textCount;
        }
        st.slotKind[cl.firstSlot + i] = kind;
        st.slotIndex[cl.firstSlot + i] = (unsigned char)index;
    }
    k.textResult = cl.tokenCount == 1 && ce.tokens[cl.firstToken].kind == CT_TEXT;
    if (!copy) st.pending = &cl;
    return true;
}

}  // namespace

// A function item of a numeric form: its number form on the argument as
// the handler reads it, the result left where the handler leaves it.
static __attribute__((noinline)) double CallNumber(Keltra& k, const NumericOperation& o, double arg) {
    const DirectForm& f = k.directs[o.right];
    double r = f.number(o.named ? arg : HandlerNumber(arg));
    if (f.resultType == T_INT) {
        int32_t n = (int32_t)r;
        k.SetResultInt(nullptr, n);
        return n;
    }
    k.SetResultDouble(nullptr, r);
    return r;
}

// Checks made before a form with calls runs, so that it declines before
// it has done anything: every function still has its number form (a
// handler may be rebound), and no name is a result variable, which a call
// may write before the evaluator would read the name; a name argument is
// of a type whose value record's forms all follow from the number it
// holds (a 64-bit integer's intValue is its low bits, not its double's).
static bool DirectReady(Keltra& k, const CompiledExpr& ce, const NumericOperation& o);

static bool CallsReady(Keltra& k, const CompiledExpr& ce) {
    for (const NumericOperation& o : ce.code.operations) {
        if (o.op < NUMERIC_DIRECT) continue;
        if (o.op == NUMERIC_DIRECT) {
            if (!DirectReady(k, ce, o)) return false;
            continue;
        }
        const DirectForm& f = k.directs[o.right];
        if (!f.number || (f.resultType != T_INT && f.resultType != T_DOUBLE)) return false;
    }
    return true;
}

static bool CallName(const Keltra& k, const NumericCode& c, size_t i, const Variable* v) {
    if (k.IsNumberResult(v)) return false;
    if (!c.argName[i]) return true;
    switch (v->type) {
    case T_INT: case T_FLOAT: case T_WORD: case T_DOUBLE: case T_UINT:
        return true;
    }
    return false;        // a CHAR's double is 0, other types fail
}

// What a direct operation of a numeric form gave (RunDirectOp).
enum { OP_DECLINED, OP_NUMBER, OP_TEXT };

// A direct operation's argument list, its names looked up as DirectArgs
// looks them up (through the same memos): a name that is a variable a
// function's result goes to declines before anything ran, so that each
// operation the whole path runs again reads what it read here.
static bool DirectReady(Keltra& k, const CompiledExpr& ce, const NumericOperation& o) {
    const CompiledCall& call = ce.calls[o.right];
    if (!k.directs[call.code].run) return false;
    if (!call.fromList) return true;
    const CompiledToken* t = ce.tokens.data() + call.listToken;
    for (int i = 0; i < call.argCount; i++, t++) {
        if (t->kind != CT_NAME) continue;
        Variable* v = k.FreshVariable(ce.pool.data() + t->offset, &ce.callMemos[call.firstMemo + i].name, false);
        if (!v || v == k.sysString || k.IsNumberResult(v)) return false;
    }
    return true;
}

// The arguments of a direct operation as the whole path passes them to
// the direct form: list tokens as AppendList and DirectArgs make them, or
// the value of the operation before, its text cut where TakeResult cuts
// it. False where the whole path would not call the direct form.
static bool DirectOpArgs(Keltra& k, const CompiledExpr& ce, const CompiledCall& call, const NumericOperation& o,
                         const double* frame, bool textLeft, DirectArg* out) {
    if (!call.fromList) {
        if (!textLeft) return NumberArgument(frame[o.left], &out[0]);
        Variable* s = k.sysString;
        size_t room = s && s->auxA > 0 ? (size_t)s->auxA - 1 : 0;
        const char* text = SystemText(k);
        size_t len = strnlen(text, room);
        if (len == room || len + 2 >= ARG_TEXT_SIZE) return false;
        out[0].kind = DirectArg::TEXT;
        out[0].text = const_cast<char*>(text);
        return true;
    }
    const CompiledToken* t = ce.tokens.data() + call.listToken;
    for (int i = 0; i < call.argCount; i++, t++) {
        DirectArg& a = out[i];
        if (t->kind == CT_NUMBER || t->kind == CT_CONSTANT) {
            double n = t->kind == CT_NUMBER ? t->number : (double)(uint32_t)k.constants[t->offset];
            if (!NumberArgument(n, &a)) return false;
            continue;
        }
        if ((size_t)t->length + 2 >= ARG_TEXT_SIZE) return false;
        const char* text = ce.pool.data() + t->offset;
        if (t->kind == CT_TEXT) {
            a.kind = DirectArg::TEXT;
            a.text = const_cast<char*>(text);
            continue;
        }
        a.var = k.FreshVariable(text, &ce.callMemos[call.firstMemo + i].name, false);
        if (!a.var) return false;
        a.kind = DirectArg::VARIABLE;
    }
    return true;
}

// A direct operation (`textLeft`: the one before left a text): OP_NUMBER
// with its number in the frame, OP_TEXT with its text left for the next
// operation, or OP_DECLINED.
static __attribute__((noinline)) int RunDirectOp(Keltra& k, const CompiledExpr& ce, const NumericOperation& o,
                                                 double* frame, bool textLeft) {
    const CompiledCall& call = ce.calls[o.right];
    DirectArg args[NUMERIC_DIRECT_ARGS];
    if (!DirectOpArgs(k, ce, call, o, frame, textLeft, args)) return OP_DECLINED;
    StatementRecord* rec = AcquireCallRecord(k);
    if (!rec) return OP_DECLINED;
    rec->resultType = T_NONE;
    int outcome = k.directs[call.code].run(k, rec, args, call.argCount);
    int type = rec->resultType;
    ReleaseCallRecord(k, rec);
    if (outcome != DIRECT_DONE) return OP_DECLINED;
    if (type == T_STRING) return o.named ? OP_TEXT : OP_DECLINED;
    return ResultNumber(k, type, &frame[o.out]) ? OP_NUMBER : OP_DECLINED;
}

static int RunDirectOp(Keltra& k, const CompiledExpr& ce, const NumericOperation& o, double* frame, bool textLeft);

// The operations of a numeric form once its names' values are in the
// frame: constants, then the operations, then the result. False with the
// error code set when an operation fails (nothing is stored in *result then).
// A direct operation that declines, or fails, leaves *declined set and the
// error code 0: the whole path runs the text again (their only effect is
// their results, which it writes the same way).
template <bool calls>
static bool RunSteps(Keltra& k, const NumericCode& c, double* frame, double* result,
                     const CompiledExpr* ce = nullptr, bool* declined = nullptr) {
    bool textLeft = false;
    for (const NumericConstant& n : c.constants) frame[n.at] = (double)(uint32_t)k.constants[n.index];
    for (const NumericOperation& o : c.operations) {
        double a = frame[o.left];
        if (o.negateLeft) a = -a;
        if (calls && o.op >= NUMERIC_DIRECT) {
            if (o.op == NUMERIC_CALL) {
                frame[o.out] = CallNumber(k, o, a);
                continue;
            }
            int ran = RunDirectOp(k, *ce, o, frame, textLeft);
            textLeft = ran == OP_TEXT;
            if (ran != OP_DECLINED) continue;
            k.error = 0;
            *declined = true;
            return false;
        }
        double b = frame[o.right];
        if (o.negateRight) b = -b;
        if (!ApplyOp(k, o.op, &a, b)) return false;
        frame[o.out] = a;
    }
    *result = c.negateResult ? -frame[c.result] : frame[c.result];
    k.textResult = 0;
    return true;
}

static const CompiledExpr* KeptForm(Keltra& k, const char* text, size_t len, ExprMemo* memo, bool sameText,
                                    CompiledExpr** pinned);
static int NumberOfCalls(Keltra& k, const CompiledExpr& ce, double* result);

static const IndexedName* IndexOf(const CompiledExpr& ce, size_t at) {
    return at < ce.indexed.size() ? ce.indexed[at].get() : nullptr;
}

// The element of an index form: the key through its own memo, then the
// index, as the lookup takes them.
// FreshVariable for the lookups off the hot paths: one call site, so that
// the hot ones keep it inline.
__attribute__((noinline)) Variable* FreshName(Keltra& k, const char* text, NameMemo* memo) {
    return k.FreshVariable(text, memo, true);
}

static __attribute__((noinline)) Variable* IndexedElement(Keltra& k, const IndexedName& x) {
    Variable* r = FreshName(k, x.key.c_str(), &x.keyMemo);
    if (!r || !r->isIndexed) return r;     // an index on a scalar is not read
    return IsNumberType(r->type) ? k.BoundElement(BoundName{r, nullptr, &x}) : nullptr;
}

__attribute__((noinline)) Variable* FormName(Keltra& k, const CompiledExpr& ce, size_t at) {
    if (const IndexedName* x = IndexOf(ce, at)) return IndexedElement(k, *x);
    return FreshName(k, ce.pool.data() + ce.tokens[at].offset, &ce.memos[at]);
}

// A memo of the key's plain text that the run refreshed holds its record
// while the generation stands (a miss leaves no record).
bool BindFormName(Keltra& k, const CompiledExpr& ce, size_t at, BoundName* out) {
    const IndexedName* x = IndexOf(ce, at);
    if (!x) return k.BindName(ce.memos[at], out);
    *out = BoundName{};
    const NameMemo& m = x->keyMemo;
    Variable* r = m.generation == k.listGeneration ? m.hit : nullptr;
    if (!r || !r->isIndexed || !IsNumberType(r->type)) return false;
    *out = BoundName{r, nullptr, x};
    return true;
}

int SoleName(const CompiledExpr& ce) {
    if (!ce.usable || ce.levels.size() != 1) return -1;
    const CompiledLevel& cl = ce.levels[0];
    bool sole = !cl.inParens && !cl.plainList && !cl.writeFail && cl.itemCount == 1 && cl.opCount == 0 &&
                cl.tokenCount == 1 && !cl.negated && ce.tokens[cl.firstToken].kind == CT_NAME;
    return sole ? cl.firstToken : -1;
}

// A text whose form is no element with an index form never is one (the
// form depends on the bytes alone): the memo says so with this epoch,
// which no cache has, and no form.
static const uint64_t NOT_INDEXED = ~0ull;

Variable* NameFromMemo(Keltra& k, const char* text, size_t len, ExprMemo* memo) {
    if (memo->epoch == NOT_INDEXED) return nullptr;
    CompiledExpr* pinned;
    const CompiledExpr* ce = KeptForm(k, text, len, memo, true, &pinned);
    // Without an index form the name's own memo has given the answer.
    int at = ce ? SoleName(*ce) : -1;
    bool indexed = at >= 0 && IndexOf(*ce, (size_t)at);
    Variable* v = indexed ? FormName(k, *ce, (size_t)at) : nullptr;
    if (pinned) UnpinCompiled(pinned);      // a lookup compiles nothing
    if (ce && !indexed) *memo = ExprMemo{nullptr, NOT_INDEXED};
    return v;
}

// Every name first, in scan order: reading a fresh memo's record changes
// nothing that the whole run would not set the same way, so giving up
// here is safe, and a later step cannot meet a stale one. Each value is
// read as its element is selected (two elements of one array move the
// same record). A form with calls checks its names as CallName says.
template <bool calls>
static bool ReadNames(Keltra& k, const CompiledExpr& ce, double* frame, const BoundName* bound, size_t boundCount) {
    const NumericCode& c = ce.code;
    size_t names = ce.nameTokens.size();
    for (size_t i = 0; i < names; i++) {
        if (i < boundCount && bound[i].rec) {
            if (Variable* var = BoundRecord(k, bound[i])) {
                if (calls && !CallName(k, c, i, var)) return false;
                frame[i] = NumberOf(var);
                continue;
            }
        }
        size_t at = ce.nameTokens[i];
        const IndexedName* x = IndexOf(ce, at);
        Variable* var = x ? IndexedElement(k, *x)
                          : k.FreshVariable(ce.pool.data() + ce.tokens[at].offset, &ce.memos[at], true);
        if (!var || var->type == T_STRING || var->type == T_LABEL_0) return false;
        if (calls && !CallName(k, c, i, var)) return false;
        frame[i] = NumberOf(var);
    }
    return true;
}

bool RunNumericCalls(Keltra& k, const CompiledExpr& ce, double* result) {
    const NumericCode& c = ce.code;
    if (!CallsReady(k, ce) || !ReadNames<true>(k, ce, c.frame.data(), nullptr, 0)) return false;
    bool declined = false;
    RunSteps<true>(k, c, c.frame.data(), result, &ce, &declined);
    return !declined;
}

bool RunNumeric(Keltra& k, const CompiledExpr& ce, double* result, const BoundName* bound, size_t boundCount) {
    const NumericCode& c = ce.code;
    double* frame = c.frame.data();
    if (!ReadNames<false>(k, ce, frame, bound, boundCount)) return false;
    RunSteps<false>(k, c, frame, result);     // an operation that fails leaves the error code
    return true;
}

bool RunNumericInts(Keltra& k, const CompiledExpr& ce, double* result, const BoundName* bound, size_t count) {
    const NumericCode& c = ce.code;
    double* frame = c.frame.data();
    for (size_t i = 0; i < count; i++) {
        Variable* var = BoundIntElement(bound[i]);
        if (!var) return false;
        int32_t n = 0;
        if (var->data) memcpy(&n, var->data, sizeof n);
        frame[i] = n;
    }
    if (RunSteps<false>(k, c, frame, result)) return true;
    k.error = 0;
    return false;
}

static bool SameOperation(const NumericOperation& a, const NumericOperation& b) {
    return a.op == b.op && a.negateLeft == b.negateLeft && a.negateRight == b.negateRight && a.left == b.left &&
           a.right == b.right && a.out == b.out && a.named == b.named;
}

// The names are read in the same order from the same texts, so both forms
// see the same values; `joined` then runs the operations of `first` on the
// same frame, and adds one literal and one comparison of their result with
// it. The literals of `first` (the frame's entries that no name, constant
// or operation writes) must be the same numbers.
bool ComparesWithNumber(const CompiledExpr& first, const CompiledExpr& joined, double* number) {
    const NumericCode& a = first.code;
    const NumericCode& b = joined.code;
    size_t n = a.operations.size(), size = a.frame.size(), names = first.nameTokens.size();
    if (!first.numeric || !joined.numeric || b.operations.size() != n + 1 || b.frame.size() != size + 2 ||
        names != joined.nameTokens.size() || a.constants.size() != b.constants.size() || b.negateResult)
        return false;
    std::vector<bool> written(size, false);
    for (size_t i = 0; i < n; i++) {
        if (!SameOperation(a.operations[i], b.operations[i])) return false;
        written[a.operations[i].out] = true;
    }
    for (size_t i = 0; i < a.constants.size(); i++) {
        const NumericConstant &x = a.constants[i], &y = b.constants[i];
        if (x.at != y.at || x.index != y.index) return false;
        written[x.at] = true;
    }
    for (size_t i = names; i < size; i++)
        if (!written[i] && memcmp(&a.frame[i], &b.frame[i], sizeof(double)) != 0) return false;
    const NumericOperation& compare = b.operations[n];
    if (compare.op != '=' || compare.left != a.result || compare.negateLeft != a.negateResult ||
        compare.right != size || compare.negateRight || compare.out != size + 1 || b.result != size + 1)
        return false;
    for (size_t i = 0; i < names; i++) {
        const char* x = first.pool.data() + first.tokens[first.nameTokens[i]].offset;
        const char* y = joined.pool.data() + joined.tokens[joined.nameTokens[i]].offset;
        if (strcmp(x, y) != 0) return false;
    }
    *number = b.frame[size];
    return true;
}

// Each name's text is taken as its element is selected (two elements of
// one array move the same record), into a buffer of the evaluator's, so
// that SYSTEM_STRING0 among the names is read before it is written.
bool RunTextJoin(Keltra& k, const CompiledExpr& ce) {
    const CompiledLevel& cl = ce.levels[0];
    GrowText& out = k.Ext<EvalState>(EXT_EVAL).joined;
    size_t len = 0;
    if (out.buf) out.buf[0] = 0;
    for (int i = 0; i < cl.tokenCount; i++) {
        size_t at = cl.firstToken + (size_t)i;
        const CompiledToken& t = ce.tokens[at];
        const char* text = ce.pool.data() + t.offset;
        size_t n = t.length;
        if (t.kind == CT_NAME) {
            Variable* v = k.FreshVariable(text, &ce.memos[at], true);
            if (!v || v->type != T_STRING) return false;
            text = v->data ? reinterpret_cast<const char*>(v->data) : "";
            n = VariableTextLength(v);
        }
        if (len + n + 1 > UINT32_MAX / 2 || out.Reserve((uint32_t)(len + n + 1)) < len + n + 1) return false;
        memcpy(out.buf + len, text, n);
        len += n;
        out.buf[len] = 0;          // growing keeps the text to its terminator
    }
    StoreSystemText(k, out.buf, len);
    k.textResult = 1;
    return true;
}

// The form of a kept argument text, or null while the evaluator takes no
// compiled forms (or memory runs out); *pinned is the form to unpin after
// use. A numeric form or a join runs nothing that could drop it from the
// cache, so the memo's live form is taken without a pin.
static const CompiledExpr* KeptForm(Keltra& k, const char* text, size_t len, ExprMemo* memo, bool sameText,
                                    CompiledExpr** pinned) {
    *pinned = nullptr;
    if (!k.Ext<EvalState>(EXT_EVAL).compile) return nullptr;
    const CompiledExpr* ce = sameText ? LiveForm(k, memo) : nullptr;
    if (!ce) ce = *pinned = FindCompiled(k, text, len, memo);
    return ce;
}

// Whether a text compiles to a numeric form or a join depends on its bytes
// alone: a text that does not is never asked again.
int NumberFromMemo(Keltra& k, const char* text, size_t len, ExprMemo* memo, double* result,
                   bool sameText) {
    CompiledExpr* pinned;
    const CompiledExpr* ce = KeptForm(k, text, len, memo, sameText, &pinned);
    if (!ce) return MEMO_NOT_NOW;
    int outcome = ce->numeric ? NumberOfForm(k, *ce, result) : NumberOfCalls(k, *ce, result);
    if (pinned) UnpinCompiled(pinned);
    return outcome;
}

int TextFromMemo(Keltra& k, const char* text, size_t len, ExprMemo* memo, bool sameText) {
    CompiledExpr* pinned;
    const CompiledExpr* ce = KeptForm(k, text, len, memo, sameText, &pinned);
    if (!ce) return MEMO_NOT_NOW;
    int outcome = MEMO_NEVER;
    if (ce->textJoin) {
        k.textResult = 0;
        outcome = RunTextJoin(k, *ce) ? MEMO_RAN : MEMO_NOT_NOW;
    }
    if (pinned) UnpinCompiled(pinned);
    return outcome;
}

// A form found once is found again while the memo holds it: a text that
// has none (the rewriting evaluator's, or memory ran out) is not asked
// again. The form is pinned while it runs: a call may empty the cache.
int ValueFromMemo(Keltra& k, const char* text, size_t len, ExprMemo* memo, double* result, bool sameText) {
    if (!k.Ext<EvalState>(EXT_EVAL).compile) return MEMO_NOT_NOW;
    CompiledExpr* ce = sameText ? LiveForm(k, memo) : nullptr;
    if (ce) ce->pins++;
    else if (!(ce = FindCompiled(k, text, len, memo))) return MEMO_NEVER;
    *result = EvaluateForm(k, ce);
    return MEMO_RAN;
}

// The same for a form with calls (MEMO_NEVER for any other): one whose
// operation fails has run its calls, which the whole path runs again to
// the same effect (their only effect is their result).
static __attribute__((noinline)) int NumberOfCalls(Keltra& k, const CompiledExpr& ce, double* result) {
    if (!ce.numericCalls) return MEMO_NEVER;
    k.error = 0;
    int outcome = RunNumericCalls(k, ce, result) && !k.error ? MEMO_RAN : MEMO_NOT_NOW;
    k.error = 0;
    return outcome;
}

int NumberOfForm(Keltra& k, const CompiledExpr& ce, double* result, const BoundName* bound, size_t boundCount) {
    k.error = 0;
    int outcome = RunNumeric(k, ce, result, bound, boundCount) && !k.error ? MEMO_RAN : MEMO_NOT_NOW;
    k.error = 0;
    return outcome;
}

// A joined text the memo holds is one the evaluator took: no longer than
// it takes.
bool NumberOfJoined(Keltra& k, const char* a, char sep, const char* b, ExprMemo* memo, double* result) {
    CompiledExpr* ce = FindJoined(k, a, sep, b, memo);
    if (!ce) return false;
    k.textResult = 0;
    bool ran = ce->numeric ? RunNumeric(k, *ce, result) : ce->numericCalls && RunNumericCalls(k, *ce, result);
    UnpinCompiled(ce);
    if (ran && k.error) *result = 0.0;
    return ran;
}

double RunCompiled(Keltra& k, ExprState& st, const CompiledExpr& ce) {
    memcpy(st.work, ce.pool.data(), ce.pool.size());
    st.numberCount = st.textCount = 0;
    st.pending = nullptr;
    for (const CompiledLevel& cl : ce.levels) {
        if (cl.plainList) {
            if (!AppendList(k, st, ce, cl, !cl.feedsCall)) return 0.0;
            continue;
        }
        if (cl.soleCall) {
            double value;
            bool final = &cl == &ce.levels.back() && !cl.inParens;
            int outcome = CallLevel(k, st, ce, cl, final ? &value : nullptr);
            if (outcome == LEVEL_FAILED) return 0.0;
            if (outcome == LEVEL_SETTLED) return value;
            continue;
        }
        bool failed = false;
        if (cl.plainNumeric && NumericLevel(k, st.level, ce, cl, &failed)) {
            if (failed || !AppendParts(k, st, cl)) return 0.0;
            continue;
        }
        if (!FillItems(k, st, ce, cl)) return 0.0;
        bool computed = cl.postfixLength ? ComputePostfix(k, st.level, cl) : ComputeLevel(k, st.level);
        if (!computed || !AppendParts(k, st, cl)) return 0.0;
    }
    return FinishExpression(k, st);
}
