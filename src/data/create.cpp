// Creating variable records: the name with its dimensions, the duplicate
// check, the storage shape of each type; and the three static records
// that begin the main list.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "engine/record_blocks.h"
#include "engine/zero_alloc.h"
#include "data/data_state.h"
#include "data/declared.h"

// One variable's storage may not exceed this; a larger declaration fails
// with error 2 before anything is allocated (offsets stay in 32 bits).
#ifdef KELTRA_FUZZ_BUILD
// Fuzzed runs are bounded in lines, so each line's work must stay small:
// creating and releasing a gigabyte array in a loop would take hours.
static const uint64_t STORAGE_LIMIT = 1ull << 24;
#else
static const uint64_t STORAGE_LIMIT = 1ull << 30;
#endif
// Every allocation has at least this many bytes, so a record of a type
// without element size (SYSTEM_0, ARRAY_0) still has a cell to hold the
// 32-bit number an assignment may store.
enum { MIN_STORAGE = 8 };

void Keltra::LinkStaticRecords() {
    ListsChanged();
    Variable* recs[3] = {&stdoutVar, &stdinVar, &decimalVar};
    memset(&stdoutVar, 0, sizeof stdoutVar);
    memset(&stdinVar, 0, sizeof stdinVar);
    memset(&decimalVar, 0, sizeof decimalVar);
    strcpy(stdoutVar.name, "SYSTEM_STDOUT0");
    strcpy(stdinVar.name, "SYSTEM_STDIN0");
    strcpy(decimalVar.name, "DECIMAL_PREC");
    stdoutVar.type = stdinVar.type = T_FILE;
    decimalVar.type = T_SYSTEM_0;
    stdoutVar.data = reinterpret_cast<unsigned char*>(&stdoutCell);
    stdinVar.data = reinterpret_cast<unsigned char*>(&stdinCell);
    decimalVar.data = reinterpret_cast<unsigned char*>(&decimalPrec);
    for (int i = 0; i < 3; i++) {
        recs[i]->isStatic = 1;
        recs[i]->count = 1;
        recs[i]->prev = i ? recs[i - 1] : nullptr;
        recs[i]->next = i < 2 ? recs[i + 1] : nullptr;
    }
}

// The name part of a declaration text: up to the first '[' outside double
// quotes, blanks trimmed. *bracket is that '[' or null.
static size_t DeclaredName(const char* text, const char** start, const char** bracket) {
    bool quoted = false;
    const char* s = text;
    for (; *s; s++) {
        if (*s == '"') quoted = !quoted;
        else if (*s == '[' && !quoted) break;
    }
    *bracket = *s ? s : nullptr;
    const char* p = text;
    while (p < s && IsBlank(*p)) p++;
    while (s > p && IsBlank(s[-1])) s--;
    *start = p;
    return (size_t)(s - p);
}

// A dimension is an expression when its text begins with '(', '@', a
// letter or a statement marker, else an integer literal with automatic base.
static bool IsDimensionExpression(const char* buf) {
    unsigned char c = (unsigned char)buf[0];
    return c == '(' || c == '@' || c == MARKER_LEAD || (c < 0x80 && isalpha(c));
}

// One dimension's value. Returns 0 with the error code set on failure.
static int64_t DimensionValue(Keltra& k, const TextPiece& piece) {
    char buf[ARG_TEXT_SIZE];
    if (!PieceText(piece, buf, sizeof buf)) { k.error = ERR_TOO_LONG; return 0; }
    int64_t v;
    if (IsDimensionExpression(buf)) {
        double d = k.EvaluateExpression(buf);
        if (k.error) return 0;
        if (std::isnan(d)) { k.error = ERR_ZERO_DIMENSION; return 0; }
        v = d >= 4294967296.0 ? INT64_MAX : TruncTo64(d);
    } else {
        v = strtoll(buf, nullptr, 0);
    }
    // A size of 0 is error 45; a negative size is refused the same way.
    if (v <= 0) { k.error = ERR_ZERO_DIMENSION; return 0; }
    return v;
}

// Reads the dimensions after the '['. 0 with the error code set on failure.
// A dimension may be an expression, and an expression may run a statement
// (a name that is no variable falls back to one) that declares or deletes
// variables: this runs before the record is made and linked, so there is
// no half-made record for that statement to find or free.
static int ReadShape(Keltra& k, const char* open, int type, uint64_t count, Shape* sh) {
    TextPiece piece[3];
    int n = 0;
    if (!SplitBracket(open, open + strlen(open), piece, &n)) { k.error = ERR_SYNTAX; return 0; }
    // A sized string has one dimension: its length. Further ones are
    // ignored, so no index can reach past its storage.
    if (type == T_ISTRING && n > 1) n = 1;
    sh->n = n;
    for (int i = 0; i < n; i++) {
        int64_t v = DimensionValue(k, piece[i]);
        if (!v) return 0;
        if ((uint64_t)v > STORAGE_LIMIT) { k.error = ERR_NO_MEMORY; return 0; }
        sh->dims[i] = (int32_t)v;
        count *= (uint64_t)v;
        if (count > STORAGE_LIMIT) { k.error = ERR_NO_MEMORY; return 0; }
    }
    if (type == T_ISTRING) count += 1;
    if (count == 0 || count * kTypes[type].elementSize > STORAGE_LIMIT) { k.error = ERR_NO_MEMORY; return 0; }
    sh->count = count;
    return 1;
}

// Allocates the storage of an indexed variable of the given shape.
// 0 with the error code set on failure.
static int ShapeIndexed(Keltra& k, Variable* r, const Shape& sh, int type) {
    for (int i = 0; i < sh.n; i++) r->dims[i] = sh.dims[i];
    if (type == T_ISTRING) {
        r->dims[0] += 1;
        r->auxB = 1;
        r->auxA = r->dims[0];
    }
    uint64_t bytes = sh.count * kTypes[type].elementSize;
    unsigned char* p = static_cast<unsigned char*>(ZeroAlloc(bytes < MIN_STORAGE ? (uint64_t)MIN_STORAGE : bytes));
    if (!p) { k.error = ERR_NO_MEMORY; return 0; }
    r->base = r->data = p;
    r->isIndexed = 1;
    r->count = (uint32_t)sh.count;
    return 1;
}

static int ShapeScalar(Keltra& k, Variable* r, int type, uint64_t count) {
    uint64_t bytes = count * kTypes[type].elementSize;
    unsigned char* p = count == 1 && IsNumberType(type)
                           ? NewNumberCell()    // MIN_STORAGE bytes, the size of any number
                           : static_cast<unsigned char*>(ZeroAlloc(bytes < MIN_STORAGE ? (uint64_t)MIN_STORAGE : bytes));
    if (!p) { k.error = ERR_NO_MEMORY; return 0; }
    r->data = p;
    r->count = (uint32_t)count;
    if (type == T_STRING) {
        r->auxB = 1;
        r->dims[0] = (int32_t)count;
        r->base = r->data;
        r->isIndexed = 1;
    }
    return 1;
}

static Variable* Refuse(Keltra& k, unsigned char code) {
    k.error = code;
    return nullptr;
}

// Whether records entering or leaving the list that `start` walks leave
// the globals as they were: a list behind a nameless head (the current
// chain of a running subroutine begins with its call's head).
static bool BehindHead(const Keltra& k, const Variable* start) {
    if (start == &k.stdinVar) start = k.decimalVar.next;
    return start && !start->name[0] && !start->isStatic;
}

static void Changed(Keltra& k, bool behindHead) {
    if (behindHead) k.ChainChanged();
    else k.ListsChanged();
}

static void Link(Keltra& k, Variable* last, Variable* r, bool behindHead) {
    Changed(k, behindHead);
    r->prev = last;
    r->next = last->next;
    if (r->next) r->next->prev = r;   // never for a true last record
    last->next = r;
}

// A record whose storage could not be made is taken out again, so that no
// record without storage is left behind for later statements to find.
static Variable* Undo(Keltra& k, Variable* r, bool behindHead) {
    Changed(k, behindHead);
    IndexForget(Data(k), r);
    if (r->prev && r->prev->next == r) r->prev->next = r->next;
    if (r->next) r->next->prev = r->prev;
    Data(k).pointers.erase(r);
    FreeVariableRecord(r);
    return nullptr;
}

// The record of a creation whose checks have passed, linked after `last`
// in the list walked from `start` and given its storage (its shape read
// already when it has a bracket), or taken out again. A null start: a
// call's list that no chain holds yet, too short to be indexed, where no
// lookup has anything to make void.
static Variable* MakeRecord(Keltra& k, Variable* start, Variable* last, const char* key, size_t len,
                            int type, uint32_t count, bool bracket, const Shape& shape) {
    Variable* r = NewVariableRecord();
    if (!r) return Refuse(k, ERR_NO_MEMORY);
    bool behindHead = !start || BehindHead(k, start);
    if (start) {
        Link(k, last, r, behindHead);
    } else {
        r->prev = last;
        last->next = r;
    }
    memcpy(r->name, key, len);
    r->type = (unsigned char)type;
    if (start) IndexNewRecord(k, start, r);
    if (type == T_POINTER) Data(k).pointers.insert(r);

    if (type == T_STRING) r->auxA = r->auxB = 255;
    if (count == 0) {
        if (bracket || type == T_STRING) r->isIndexed = 1;
        return r;
    }
    int ok = bracket ? ShapeIndexed(k, r, shape, type) : ShapeScalar(k, r, type, count);
    if (!ok) return Undo(k, r, behindHead);
    if (type == T_ISTRING) r->type = T_STRING;
    return r;
}

Variable* Keltra::CreateVariable(char* name, int type, uint32_t count, Variable* list) {
    if (!name || type < 0 || type >= T_COUNT) return Refuse(*this, ERR_SYNTAX);
    Variable* start = (!list || IsStaticRecord(*this, list)) ? &stdinVar : list;
    const char* key;
    const char* bracket;
    size_t len = DeclaredName(name, &key, &bracket);
    if (len > NAME_MAX_KEPT) len = NAME_MAX_KEPT;
    if (len == 0) return Refuse(*this, ERR_SYNTAX);   // a nameless record would pass for a list head
    if (type == T_ISTRING && !bracket) return Refuse(*this, ERR_STRING_NO_SIZE);
    Variable* last = nullptr;
    if (ScanForCreate(*this, start, key, len, &last)) return Refuse(*this, ERR_DUPLICATE);
    if (type == T_STRING && count) count = 255;   // a text holds 255 characters
    Shape shape{};
    if (count && bracket) {
        if (!ReadShape(*this, bracket + 1, type, count, &shape)) return nullptr;
        // The dimensions' statements may have changed the list: look again.
        if (ScanForCreate(*this, start, key, len, &last)) return Refuse(*this, ERR_DUPLICATE);
    }
    return MakeRecord(*this, start, last, key, len, type, count, bracket != nullptr, shape);
}

// The checks of CreateVariable that read the text, in its order, and the
// shape it reads; the duplicate scans are the caller's. Dimensions that
// are expressions are refused before any is read.
bool PrepareDeclaration(Keltra& k, const char* text, int type, DeclaredRecord* out) {
    if (!text || type < 0 || type >= T_COUNT) return false;
    const char* key;
    const char* bracket;
    size_t len = DeclaredName(text, &key, &bracket);
    if (len > NAME_MAX_KEPT) len = NAME_MAX_KEPT;
    if (len == 0 || (type == T_ISTRING && !bracket)) return false;
    memset(out, 0, sizeof *out);
    memcpy(out->name, key, len);
    out->len = (uint8_t)len;
    out->type = (uint8_t)type;
    out->count = type == T_STRING ? 255 : 1;
    out->bracket = bracket != nullptr;
    if (!bracket) return true;
    TextPiece piece[3];
    int n = 0;
    if (!SplitBracket(bracket + 1, bracket + 1 + strlen(bracket + 1), piece, &n)) return false;
    for (int i = 0; i < n; i++) {
        char buf[ARG_TEXT_SIZE];
        if (!PieceText(piece[i], buf, sizeof buf) || IsDimensionExpression(buf)) return false;
    }
    unsigned char error = k.error;
    bool ok = ReadShape(k, bracket + 1, type, out->count, &out->shape) != 0;
    k.error = error;
    return ok;
}

// A template's name is the key of its own creation; a copy reads it again,
// which gives the same key unless its ends are blank (a name cut at its
// kept length), it holds a '[' (which may be read as a bracket), or it is
// empty. An ISTRING copy without a bracket would be refused.
bool PrepareCopy(const Variable* t, uint32_t count, DeclaredRecord* out) {
    size_t n = strnlen(t->name, NAME_MAX_KEPT);
    if (!n || t->type >= T_COUNT || t->type == T_ISTRING || IsBlank(t->name[0]) || IsBlank(t->name[n - 1]) ||
        memchr(t->name, '[', n))
        return false;
    memset(out, 0, sizeof *out);
    memcpy(out->name, t->name, n);
    out->len = (uint8_t)n;
    out->type = t->type;
    out->count = t->type == T_STRING && count ? 255 : count;
    return true;
}

Variable* AppendDeclared(Keltra& k, Variable* last, const DeclaredRecord& d) {
    return MakeRecord(k, nullptr, last, d.name, d.len, d.type, d.count, d.bracket, d.shape);
}

Variable* Keltra::AppendNumberScalar(Variable* last, const char* name, size_t len, int type) {
    Variable* r = NewVariableRecord();
    unsigned char* cell = NewNumberCell();
    if (!r || !cell) {
        FreeVariableRecord(r);
        FreeNumberCell(cell);
        return Refuse(*this, ERR_NO_MEMORY);
    }
    r->prev = last;             // no lookup reaches the list yet: nothing to make void
    last->next = r;
    memcpy(r->name, name, len);
    r->type = (unsigned char)type;
    r->data = cell;
    r->count = 1;
    return r;
}
