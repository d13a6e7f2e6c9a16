// Slot 20: stores one or more values into a variable, declaring it first
// when the name is new and automatic declaration is on.
#include <cstring>
#include "data/assign.h"
#include "data/data_state.h"
#include "engine/line_cache.h"
#include "eval/compiled.h"

// Type for an implicit declaration, by the class of the first value;
// -1 when the class gives none.
static int ImplicitType(int argClass, const char* value, const char* target) {
    bool text = strchr(target, '$') != nullptr;
    switch (argClass) {
    case AC_NUMBER:     return strchr(value, '.') ? T_FLOAT : T_INT;
    case AC_TEXT:       return T_STRING;
    case AC_NAME:       return text ? T_STRING : T_INT;
    case AC_EXPRESSION: return text ? T_STRING : T_FLOAT;
    default:            return -1;
    }
}

// A target that is neither indexed nor a member and not a '#' reference
// may be declared by its first assignment.
static Variable* FindTarget(Keltra& k, StatementRecord* rec) {
    char* name = rec->argText[0];
    Variable* v = k.FindVariableMemo(name, MemoOf(rec, 0), 1);
    if (v) return v;
    if (!k.error) k.error = ERR_NOT_FOUND;
    if (!k.autoDeclare || k.error == ERR_RANGE || strpbrk(name, "[.#")) return nullptr;
    int type = ImplicitType(rec->argClass[1], rec->argText[1], name);
    if (type < 0) return nullptr;
    v = k.CreateVariable(name, type, 1, nullptr);
    if (v) k.error = 0;
    return v;
}

// Bytes a scalar store may write at `data` of a variable that is not
// indexed. SYSTEM_0 and ARRAY_0 cells hold a 32-bit number (DECIMAL_PREC).
static size_t ScalarRoom(const Variable* v) {
    size_t size = kTypes[v->type].elementSize;
    if (v->type == T_SYSTEM_0 || v->type == T_ARRAY_0) return 4;
    size_t own = (size_t)v->count * size;
    return own > size ? own : size;
}

// The end of an indexed target: its declared extent (dimensions of 0 left
// out), and never beyond the storage it has.
static unsigned char* IndexedEnd(const Variable* v) {
    if (!v->base) return nullptr;
    uint64_t unit = v->type == T_STRING ? (uint64_t)(v->auxB > 0 ? v->auxB : 0) : kTypes[v->type].elementSize;
    uint64_t extent = unit;
    for (int i = 0; i < 3; i++)
        if (v->dims[i] > 0) extent *= (uint64_t)v->dims[i];
    uint64_t storage = (uint64_t)v->count * (v->type == T_STRING ? 1 : kTypes[v->type].elementSize);
    return v->base + (extent < storage ? extent : storage);
}

// The fields that a store of one number reads (a number has no capacity,
// and one value needs no step).
static AssignTarget NumberTarget(Variable* v) {
    AssignTarget t{};
    t.var = v;
    t.type = v->type;
    t.data = v->data;
    t.end = !v->data ? nullptr : v->isIndexed ? IndexedEnd(v) : v->data + ScalarRoom(v);
    return t;
}

static AssignTarget TargetOf(Variable* v) {
    AssignTarget t = NumberTarget(v);
    t.cap = v->auxA;
    t.indexed = v->isIndexed != 0;
    t.step = v->type == T_STRING ? (size_t)(v->auxA > 0 ? v->auxA : 0) : kTypes[v->type].elementSize;
    return t;
}

// Stores value i (argument i + 1). 0 with the error code set on failure.
static int StoreValue(Keltra& k, StatementRecord* rec, const AssignTarget& t, int i) {
    if (!t.data || !t.end) { k.error = ERR_CONVERSION; return 0; }
    unsigned char* dest = t.data + (size_t)i * t.step;
    if (dest >= t.end) { k.error = ERR_STORE_PAST_END; return 0; }
    char* text = rec->argText[i + 1];
    int code;
    switch (rec->argClass[i + 1]) {
    case AC_NUMBER:
        code = StoreNumberText(k, t, dest, text);
        break;
    case AC_TEXT:
        code = StoreLiteral(t, dest, text);
        break;
    case AC_NAME: {
        Variable* v = k.FindVariableMemo(text, MemoOf(rec, i + 1), 1);
        if (!v) {
            if (!k.error) k.error = ERR_SYNTAX;   // a statement that yields no value
            return 0;
        }
        code = StoreVariable(k, t, dest, v);
        break;
    }
    case AC_EXPRESSION: {
        double d = k.EvaluateExpression(text, ExprMemoOf(rec, i + 1));
        if (k.error) return 0;
        code = StoreExpression(k, t, dest, d);
        break;
    }
    default:
        code = ERR_SYNTAX;
        break;
    }
    if (code) k.error = (unsigned char)code;
    return code ? 0 : 1;
}

StatementRecord* Keltra::CmdAssign(StatementRecord* rec) {
    if (rec->argCount < 2) return Fail(ERR_ARG_COUNT);
    Variable* v = FindTarget(*this, rec);
    if (!v) return nullptr;
    if (v->isConst) return Fail(ERR_CONST_ASSIGN);
    int values = rec->argCount - 1;
    if (values > 1 && !v->isIndexed) return Fail(ERR_SYNTAX);
    AssignTarget t = TargetOf(v);
    PinScope pin(*this);   // a value may run a subroutine that deletes the target
    for (int i = 0; i < values; i++)
        if (!StoreValue(*this, rec, t, i)) return nullptr;
    return rec;
}

static bool IsInt(const BoundName& n) {
    return n.rec && n.rec->type == T_INT;
}

static bool AllInts(const BoundLine& b, size_t names) {
    if (names > BOUND_NAMES || !IsInt(b.target)) return false;
    for (size_t i = 0; i < names; i++)
        if (!IsInt(b.names[i])) return false;
    return true;
}

// Whether the form memo holds, in the epoch the line was bound in, the
// form it held then: no form has been freed since, so the index forms
// its bound names point into (and the target's) are there.
static bool StillBound(Keltra& k, const BoundLine* b, ExprMemo* form) {
    return LiveForm(k, form) == b->form && (!b->computed || form->epoch == b->epoch);
}

// The target's binding: through its name memo, or, for an element whose
// index is computed, through the compiled form of its text (kept in its
// argument's expression memo, which the handler does not use).
static void BindTarget(Keltra& k, BoundLine* b, ArgMemo* memos) {
    b->targetForm = nullptr;
    if (k.BindName(memos[0].name, &b->target)) return;
    const CompiledExpr* tf = LiveForm(k, &memos[0].expr);
    int at = tf && memos[0].expr.epoch == b->epoch ? SoleName(*tf) : -1;
    if (at < 0 || !BindFormName(k, *tf, (size_t)at, &b->target)) return;
    if (b->target.indexed) b->targetForm = tf;
}

// The target's record, as the handler's lookup finds it: bound, through
// its memo, or through its text's compiled form; null where the handler
// has to look it up.
static __attribute__((noinline)) Variable* LookTarget(Keltra& k, const char* target, ArgMemo* memos,
                                                      const BoundLine* b, bool isBound) {
    if (isBound && b->target.indexed && LiveForm(k, &memos[0].expr) == b->targetForm &&
        memos[0].expr.epoch == b->epoch)
        if (Variable* v = k.BoundElement(b->target)) return v;
    if (Variable* v = k.FreshVariable(target, &memos[0].name, true)) return v;   // the kept line's own text
    return NameFromMemo(k, target, strlen(target), &memos[0].expr);
}

static inline Variable* QuickTarget(Keltra& k, const char* target, ArgMemo* memos, const BoundLine* b, bool isBound) {
    if (isBound && b->target.rec && !b->target.indexed)
        if (Variable* v = BoundIntElement(b->target)) return v;
    return LookTarget(k, target, memos, b, isBound);
}

// The records of a quick assignment that just ran, for its next runs in
// this generation of the lists.
static void Bind(Keltra& k, BoundLine* b, ArgMemo* memos, ExprMemo* form) {
    const CompiledExpr* ce = LiveForm(k, form);
    b->generation = 0;
    if (!ce || !ce->numeric) return;
    b->form = ce;
    b->epoch = form->epoch;
    BindTarget(k, b, memos);
    for (size_t i = 0; i < BOUND_NAMES; i++)
        if (i >= ce->nameTokens.size() || !BindFormName(k, *ce, ce->nameTokens[i], &b->names[i]))
            b->names[i] = BoundName{};
    b->computed = false;
    for (const BoundName& n : b->names) b->computed = b->computed || n.indexed;
    b->ints = !b->computed && !b->target.indexed && AllInts(*b, ce->nameTokens.size());
    b->generation = k.listGeneration;
}

// A bound INT target given the value of bound INT names, as the steps of
// AssignFromMemos store it: an INT scalar's cell or an element that
// BoundElement chose has room for the four bytes, and a record's type
// stays what it was made with. False, with nothing stored, where an
// element declines or the value fails (those steps then meet the same).
static bool IntsFromBound(Keltra& k, const BoundLine* b, ExprMemo* form) {
    if (LiveForm(k, form) != b->form) return false;     // `ints`: no index forms are bound
    Variable* v = BoundIntElement(b->target);
    if (!v || v->isConst || !v->data) return false;
    unsigned char* dest = v->data;       // chosen before the value's elements
    double d;
    if (!RunNumericInts(k, *b->form, &d, b->names, b->form->nameTokens.size())) return false;
    uint32_t x = (uint32_t)TruncTo64(d);
    memcpy(dest, &x, sizeof x);
    return true;
}

// Its value from the records bound in this generation, as NumberFromMemo
// would compute it (and with the same outcomes). The line's form memo is
// only ever given the line's text, so a live form it holds at the bound
// address, even one made anew there, reads the same names in the same
// order; its bound index forms need the same epoch as well.
static int NumberFromBound(Keltra& k, const BoundLine* b, ExprMemo* form, double* result) {
    if (!StillBound(k, b, form)) return MEMO_NOT_NOW;
    return NumberOfForm(k, *b->form, result, b->names, BOUND_NAMES);
}

// The handler's steps from the value on where the tier cannot compute the
// value alone: the whole evaluation of the line's compiled form, under the
// pin the handler holds (a call may delete the target), then the store.
// Once the evaluation has begun the line has run, error or not.
static __attribute__((noinline)) int ValueFromForm(Keltra& k, const AssignTarget& t, const char* expr, size_t len,
                                                  ExprMemo* form) {
    PinScope pin(k);
    double d = 0.0;
    int outcome = ValueFromMemo(k, expr, len, form, &d, true);
    if (outcome != MEMO_RAN || k.error) return outcome;
    int code = StoreExpression(k, t, t.data, d);
    if (code) k.error = (unsigned char)code;
    return MEMO_RAN;
}

// A text target, as the handler stores one value: the target's fields
// first, then the value (a join from the texts of its names, or else the
// whole evaluation), then the store. A join leaves its text where the
// evaluator leaves a text (SYSTEM_STRING0); once that is written the line
// has run: a join that read it could not be made again.
static int TextFromMemos(Keltra& k, Variable* v, const char* expr, size_t len, ExprMemo* form) {
    AssignTarget t = TargetOf(v);
    if (!t.data || !t.end || t.data >= t.end) return MEMO_NOT_NOW;
    if (TextFromMemo(k, expr, len, form, true) != MEMO_RAN) return ValueFromForm(k, t, expr, len, form);
    int code = StoreExpression(k, t, t.data, 0.0);
    if (code) k.error = (unsigned char)code;
    return MEMO_RAN;
}

// The same steps as the handler for one value (lookup, constant check,
// target, value, store), with only what cannot fail or change anything
// before the store: any other outcome leaves the line to the handler,
// which then meets the same error.
// Out of line: the run loop's other quick lines need none of its registers.
__attribute__((noinline)) int AssignFromMemos(Keltra& k, const char* target, ArgMemo* memos, const char* expr, size_t len,
                    ExprMemo* form, BoundLine* bound) {
    bool isBound = bound->generation == k.listGeneration;
    if (isBound && bound->ints && IntsFromBound(k, bound, form)) return MEMO_RAN;
    Variable* v = QuickTarget(k, target, memos, bound, isBound);
    if (!v || v->isConst) return MEMO_NOT_NOW;
    if (v->type == T_STRING) return TextFromMemos(k, v, expr, len, form);
    if (!IsNumberType(v->type)) return MEMO_NEVER;   // an object: asked again, it would decline again
    AssignTarget t = NumberTarget(v);
    if (!t.data || !t.end || t.data >= t.end) return MEMO_NOT_NOW;
    double d = 0.0;
    int outcome = isBound ? NumberFromBound(k, bound, form, &d) : MEMO_NOT_NOW;
    bool fromBound = outcome == MEMO_RAN;
    if (!fromBound) outcome = NumberFromMemo(k, expr, len, form, &d, true);
    if (outcome != MEMO_RAN)     // a form the tier cannot compute alone: the whole evaluation
        return outcome == MEMO_NEVER ? ValueFromForm(k, t, expr, len, form) : outcome;
    if (StoreExpression(k, t, t.data, d) != 0) return MEMO_NOT_NOW;
    if (!fromBound) Bind(k, bound, memos, form);
    return MEMO_RAN;
}

// The records of a quick "target=name" that just ran.
static void BindNameLine(Keltra& k, BoundLine* b, ArgMemo* memos, ExprMemo* form) {
    const CompiledExpr* ce = LiveForm(k, form);
    b->generation = 0;
    b->form = ce;
    b->epoch = ce ? form->epoch : LiveForm(k, &memos[0].expr) ? memos[0].expr.epoch : 0;
    b->ints = false;
    BindTarget(k, b, memos);
    for (BoundName& n : b->names) n = BoundName{};
    int at = ce ? SoleName(*ce) : -1;
    if (!k.BindName(memos[1].name, &b->names[0]) && at >= 0) BindFormName(k, *ce, (size_t)at, &b->names[0]);
    b->computed = b->names[0].indexed != nullptr;
    b->generation = k.listGeneration;
}

// The value's record, as the handler's lookup finds it (see QuickTarget).
static Variable* QuickValue(Keltra& k, const char* name, size_t len, ArgMemo* memos, ExprMemo* form,
                            const BoundLine* b, bool isBound) {
    if (isBound && b->names[0].rec && (!b->names[0].indexed || StillBound(k, b, form)))
        if (Variable* v = BoundRecord(k, b->names[0])) return v;
    if (Variable* v = FreshName(k, name, &memos[1].name)) return v;
    return NameFromMemo(k, name, len, form);
}

// The handler's steps for a numeric target and a value that is a numeric
// variable or element: the target's lookup and fields, the value's lookup,
// and the store by the (target, value) pair's conversion, whose failure
// sets the error code as the handler sets it.
__attribute__((noinline)) int AssignNameFromMemos(Keltra& k, const char* target, ArgMemo* memos, const char* name,
                                                  size_t len, ExprMemo* form, BoundLine* bound) {
    bool isBound = bound->generation == k.listGeneration;
    Variable* v = QuickTarget(k, target, memos, bound, isBound);
    if (!v || v->isConst) return MEMO_NOT_NOW;
    if (!IsNumberType(v->type)) return MEMO_NEVER;   // a text or an object: as the value's type below
    AssignTarget t = NumberTarget(v);
    if (!t.data || !t.end || t.data >= t.end) return MEMO_NOT_NOW;
    Variable* w = QuickValue(k, name, len, memos, form, bound, isBound);
    if (!w) return MEMO_NOT_NOW;
    if (!IsNumberType(w->type)) return MEMO_NEVER;
    int code = StoreVariable(k, t, t.data, w);
    if (code) k.error = (unsigned char)code;
    else if (!isBound) BindNameLine(k, bound, memos, form);
    return MEMO_RAN;
}
