// Parameters of a subroutine call: one copy per template, and the binding
// of each argument by value or by reference according to the parameter's
// type.
#include "flow/flow.h"
#include "flow/call_frames.h"
#include <cstdlib>
#include <cstring>
#include "engine/record_blocks.h"
#include "engine/zero_alloc.h"
#include "data/data_state.h"
#include "data/declared.h"

enum { STRING_PARAM_SIZE = 255, EMPTY_CELL_SIZE = 16 };

// A nameless, zero-filled head record (allocated as the template heads
// are); released with its list.
Variable* NewListHead() {
    Variable* head = NewVariableRecord();
    if (head) head->isParam = 1;
    return head;
}

// Types whose elements have no size: a cell of theirs would be empty.
static bool IsElementless(int type) {
    return type == T_ARRAY_0 || type == T_SYSTEM_0 || type == T_LABEL_0;
}

// The shape a copy takes from its template: by-value types got their own
// zeroed storage from their creation. Element-less types are refused when
// given an argument; without one they get an empty cell like the
// by-reference types (below) instead of a storage of no bytes.
static uint32_t CopyCount(const Variable* t) {
    return IsElementless(t->type) ? 0 : t->count;
}

static void TakeShape(Variable* p, const Variable* t, uint32_t count) {
    p->auxA = t->auxA;
    p->auxB = t->auxB;
    p->auxC = t->auxC;
    p->borrowsData = t->borrowsData;
    p->isParam = 1;
    memcpy(p->dims, t->dims, sizeof p->dims);
    p->count = count;
    if (!count) p->borrowsData = 1;
    p->isIndexed = t->isIndexed;
}

static Variable* CopyTemplate(Keltra& k, const Variable* t, Variable* head) {
    char name[sizeof t->name];
    memcpy(name, t->name, sizeof name);
    name[sizeof name - 1] = 0;
    uint32_t count = CopyCount(t);
    Variable* p = k.CreateVariable(name, t->type, count, head);
    if (p) TakeShape(p, t, count);
    return p;
}

// A template that CopyTemplate would copy as a plain scalar number: its
// name came out of a creation in the template list, so it is unique there
// and a creation takes it as it stands unless its ends are blank (a name
// cut at its kept length).
// *len is the length of its name.
static bool PlainNumberTemplate(const Variable* t, size_t* len) {
    if (!IsNumberType(t->type) || t->isIndexed || t->count != 1 || t->borrowsData) return false;
    size_t n = 0;
    while (n < NAME_MAX_KEPT && t->name[n] && t->name[n] != '[') n++;
    *len = n;
    return n && (n == NAME_MAX_KEPT || !t->name[n]) && !IsBlank(t->name[0]) && !IsBlank(t->name[n - 1]);
}

// What CopyTemplate makes of such templates, made directly: a call's list
// of fewer records than an index needs. Kept apart from
// CopyPlainTemplates below: it is also the fast paths off's way, and one
// loop for both kinds made calls with number parameters slower. -1 with nothing done when a
// template is of another kind or there are too many.
static int CopyNumberTemplates(Keltra& k, const Variable* first, Variable* head) {
    size_t lengths[INDEX_MIN_RECORDS];
    int n = 0;
    for (const Variable* t = first; t; t = t->next, n++)
        if (n + 2 >= INDEX_MIN_RECORDS || !PlainNumberTemplate(t, &lengths[n])) return -1;
    Variable* last = head;
    n = 0;
    for (const Variable* t = first; t; t = t->next) {
        Variable* p = k.AppendNumberScalar(last, t->name, lengths[n++], t->type);
        if (!p) return 0;
        p->auxA = t->auxA;
        p->auxB = t->auxB;
        p->auxC = t->auxC;
        p->isParam = 1;
        memcpy(p->dims, t->dims, sizeof p->dims);
        last = p;
    }
    return 1;
}

// The same for lists with templates of other kinds, each created as
// prepared, without reading its name again (the names are unique in the
// template list, so no copy meets another's). -1 with nothing done when a
// template's name would be read otherwise or there are too many.
static int CopyPlainTemplates(Keltra& k, const Variable* first, Variable* head) {
    enum { MOST = INDEX_MIN_RECORDS - 2 };
    DeclaredRecord prepared[MOST];
    int n = 0;
    for (const Variable* t = first; t; t = t->next, n++)
        if (n >= MOST || !PrepareCopy(t, CopyCount(t), &prepared[n])) return -1;
    Variable* last = head;
    n = 0;
    for (const Variable* t = first; t; t = t->next, n++) {
        Variable* p = AppendDeclared(k, last, prepared[n]);
        if (!p) return 0;
        TakeShape(p, t, CopyCount(t));
        last = p;
    }
    return 1;
}

// Appends one copy per template of the label to `head`. 0 with the error
// code set on failure (the copies made so far stay in the list).
int MakeCallParameters(Keltra& k, Variable* label, Variable* head) {
    Variable* first = label->params ? label->params->next : nullptr;
    int made = CopyNumberTemplates(k, first, head);
    if (made < 0 && k.fastPaths) made = CopyPlainTemplates(k, first, head);
    if (made >= 0) return made;
    for (Variable* t = first; t; t = t->next)
        if (!CopyTemplate(k, t, head)) return 0;
    return 1;
}

// A STRING parameter given a value gets a 255-byte buffer of its own (one
// an earlier call's kept frame gave back, cleared, when there is one).
static int GiveStringBuffer(Keltra& k, Variable* p) {
    unsigned char* buf = TakeSpareString(k);
    if (!buf) buf = static_cast<unsigned char*>(ZeroAlloc(STRING_PARAM_SIZE));
    if (!buf) return 0;
    p->data = p->base = buf;
    p->count = STRING_PARAM_SIZE;
    p->auxA = STRING_PARAM_SIZE;
    p->auxB = 1;
    p->dims[0] = STRING_PARAM_SIZE;
    p->dims[1] = p->dims[2] = 0;
    p->isIndexed = 1;
    p->borrowsData = 0;
    return 1;
}

// A parameter bound by reference that got no argument has no storage; it
// gets a zeroed cell so that it reads as empty or zero and nothing ever
// follows a null cell. An array parameter keeps its zero dimensions, so
// any index into it fails with error 7.
static int GiveEmptyStorage(Keltra& k, Variable* p) {
    if (p->type == T_STRING) return GiveStringBuffer(k, p);
    unsigned char* cell = static_cast<unsigned char*>(ZeroAlloc(EMPTY_CELL_SIZE));
    if (!cell) return 0;
    p->data = cell;
    if (p->isIndexed) p->base = cell;
    p->count = 1;
    p->borrowsData = 0;
    return 1;
}

// By reference: the parameter refers to the caller's string or array.
static int BindReference(Variable* p, const Variable* s) {
    if (s->type != p->type || !s->isIndexed || !s->data) return ERR_TYPE;
    p->borrowsData = 1;
    p->data = s->data;
    p->base = s->base;
    memcpy(p->dims, s->dims, sizeof p->dims);
    p->auxA = s->auxA;
    p->auxB = s->auxB;
    p->auxC = s->auxC;
    p->count = s->count;
    return 0;
}

static bool IsSmallInteger(int t) {
    return t == T_CHAR || t == T_INT || t == T_WORD || t == T_UINT;
}

static int BindInt32(Variable* p, const ValueRecord& v) {
    int32_t n;
    if (IsSmallInteger(v.type)) n = v.intValue;
    else if (v.type == T_FLOAT) n = TruncToInt32(v.floatValue);
    else if (v.type == T_DOUBLE) n = TruncToInt32(v.doubleValue);
    else return ERR_TYPE;
    if (p->type == T_WORD) {
        uint16_t w = (uint16_t)n;
        memcpy(p->data, &w, sizeof w);
    } else {
        memcpy(p->data, &n, sizeof n);
    }
    return 0;
}

static int BindFloat(Variable* p, const ValueRecord& v) {
    float f;
    if (v.type == T_INT || v.type == T_WORD || v.type == T_UINT) f = (float)v.intValue;
    else if (v.type == T_FLOAT) f = v.floatValue;
    else if (v.type == T_DOUBLE) f = (float)v.doubleValue;
    else return ERR_TYPE;
    memcpy(p->data, &f, sizeof f);
    return 0;
}

static int BindDouble(Variable* p, const ValueRecord& v) {
    double d;
    if (v.type == T_INT || v.type == T_WORD || v.type == T_UINT) d = (double)v.intValue;
    else if (v.type == T_FLOAT || v.type == T_DOUBLE) d = v.doubleValue;
    else return ERR_TYPE;
    memcpy(p->data, &d, sizeof d);
    return 0;
}

static int BindInt64(Variable* p, const ValueRecord& v) {
    int64_t n;
    if (IsSmallInteger(v.type)) n = (int64_t)v.intValue;
    else if (v.type == T_FLOAT) n = TruncTo64(v.floatValue);
    else if (v.type == T_DOUBLE) n = TruncTo64(v.doubleValue);
    else if (v.type == T_INT64 || v.type == T_UINT64) n = v.int64Value;
    else return ERR_TYPE;
    memcpy(p->data, &n, sizeof n);
    return 0;
}

static int BindString(Keltra& k, Variable* p, const ValueRecord& v) {
    if (v.type != T_STRING) return ERR_TYPE;
    if (!p->data && !GiveStringBuffer(k, p)) return ERR_NO_MEMORY;
    size_t cap = p->auxA > 1 ? (size_t)p->auxA - 1 : 0;
    size_t n = v.text ? strnlen(v.text, cap) : 0;
    if (n) memcpy(p->data, v.text, n);
    p->data[n] = 0;
    return 0;
}

// Objects are shared: the parameter's cell is the caller's cell.
static int BindObject(Variable* p, const ValueRecord& v) {
    const Variable* s = v.variable;
    if (!s || s->type != p->type || !s->data) return ERR_TYPE;
    p->data = s->data;
    if (p->type == T_USER_0) p->auxC = s->auxC;
    return 0;
}

// A POINTER parameter shares a POINTER argument's cell. Any other variable
// becomes the parameter's pointee; the parameter gets a cell of its own
// holding that variable's address (a pointer cell laid over a smaller
// variable's storage would read and write past it).
static int BindPointer(Variable* p, const ValueRecord& v) {
    Variable* s = v.variable;
    if (!s || !s->data) return ERR_TYPE;
    if (s->type == T_POINTER) {
        p->data = s->data;
        p->pointee = s->pointee;
        return 0;
    }
    unsigned char* cell = static_cast<unsigned char*>(ZeroAlloc(EMPTY_CELL_SIZE));
    if (!cell) return ERR_NO_MEMORY;
    void* address = s->data;
    memcpy(cell, &address, sizeof address);
    p->data = cell;
    p->count = 1;
    p->borrowsData = 0;
    p->pointee = s;
    return 0;
}

static int BindValue(Keltra& k, Variable* p, const ValueRecord& v) {
    if (p->isIndexed && p->type != T_STRING) return ERR_TYPE;   // array without a variable
    switch (p->type) {
    case T_STRING: return BindString(k, p, v);
    case T_INT: case T_UINT: case T_WORD: return p->data ? BindInt32(p, v) : ERR_TYPE;
    case T_FLOAT: return p->data ? BindFloat(p, v) : ERR_TYPE;
    case T_DOUBLE: return p->data ? BindDouble(p, v) : ERR_TYPE;
    case T_INT64: case T_UINT64: return p->data ? BindInt64(p, v) : ERR_TYPE;
    case T_MEMORY: case T_FILE: case T_WINDOW: case T_DIALOG: case T_BFILE: case T_USER_0:
        return BindObject(p, v);
    case T_POINTER: return BindPointer(p, v);
    case T_CHAR: case T_ARRAY_0: case T_SYSTEM_0: case T_LABEL_0: case T_ISTRING:
        return ERR_BAD_PARAM_TYPE;
    default: return ERR_TYPE;
    }
}

static int BindOne(Keltra& k, Variable* p, const ValueRecord& v) {
    if (v.variable && p->isIndexed) return BindReference(p, v.variable);
    return BindValue(k, p, v);
}

// Parameters that got no argument and have no storage get an empty cell.
__attribute__((always_inline)) static inline int GiveMissingStorage(Keltra& k, Variable* head) {
    for (Variable* p = head->next; p; p = p->next)
        if (!p->data && !GiveEmptyStorage(k, p)) {
            k.error = ERR_NO_MEMORY;
            return 0;
        }
    return 1;
}

static int Bind(Keltra& k, Variable* p, const ValueRecord& v) {
    int code = BindOne(k, p, v);
    if (code) k.error = (unsigned char)code;
    return !code;
}

// The value of a number text "I.DDDDDDDD00000000" (I up to nine digits,
// optional minus) whose decimals are a multiple of 1/256, as a call's
// fractional argument travels: the value is exact in a double, so it is
// also what strtod reads. False for any other text.
static bool BinaryFractionText(const char* t, double* out) {
    bool negative = *t == '-';
    const char* p = t + negative;
    int64_t whole = 0;
    int n = 0;
    for (; *p >= '0' && *p <= '9'; p++, n++) {
        if (n == 9) return false;
        whole = whole * 10 + (*p - '0');
    }
    if (!n || *p++ != '.') return false;
    uint32_t decimals = 0;
    for (int i = 0; i < 16; i++, p++) {
        if (*p < '0' || *p > '9' || (i >= 8 && *p != '0')) return false;
        if (i < 8) decimals = decimals * 10 + (uint32_t)(*p - '0');
    }
    if (*p || decimals % 390625u) return false;   // 10^8 / 256
    double v = (double)(whole * 256 + decimals / 390625u) / 256.0;
    *out = negative ? -v : v;
    return true;
}

// A number literal with a decimal point reads as a FLOAT-typed value with
// the full double; a DOUBLE or FLOAT parameter takes it as BindDouble and
// BindFloat would. False, with nothing done, for anything else.
static bool BindFractionLiteral(Keltra& k, Variable* p, const StatementRecord* rec, int i) {
    double d;
    if (!k.fastPaths || k.error || rec->argClass[i] != AC_NUMBER || p->isIndexed || !p->data ||
        (p->type != T_DOUBLE && p->type != T_FLOAT) || !BinaryFractionText(rec->argText[i], &d))
        return false;
    if (p->type == T_DOUBLE) {
        memcpy(p->data, &d, sizeof d);
    } else {
        float f = (float)d;        // within FLOAT's range: no limit applies
        memcpy(p->data, &f, sizeof f);
    }
    return true;
}

// Argument i (from 1) goes to the i-th parameter; extra arguments are
// ignored, parameters without one keep their zero value.
int BindArguments(Keltra& k, StatementRecord* rec, Variable* head) {
    Variable* p = head->next;
    for (int i = 1; i < rec->argCount && p; i++, p = p->next) {
        if (BindFractionLiteral(k, p, rec, i)) continue;
        ValueRecord v;
        if (!k.EvaluateArgument(&v, rec, i, T_ANYTHING) || !Bind(k, p, v)) return 0;
    }
    return GiveMissingStorage(k, head);
}

int BindDirectArguments(Keltra& k, const DirectArg* args, int count, Variable* head) {
    Variable* p = head->next;
    for (int i = 0; i < count && p; i++, p = p->next) {
        ValueRecord v;
        if (!k.DirectValue(&v, args[i], T_ANYTHING) || !Bind(k, p, v)) return 0;
    }
    return GiveMissingStorage(k, head);
}
