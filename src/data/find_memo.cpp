// Lookups that remember what they found (docs/engine.md, "What keeps a
// remembered fact valid"). A site that looks the same name text up again
// and again keeps the record it found, the list generation then and the
// text byte for byte; while both hold, only the steps after the match are
// redone.
//
// Only the shapes that repeat in loops are remembered: "total", "a[i]" and
// "a[3]", blanks around the parts. Anything else (a member, a reference,
// the event window, a quote, an operator, a second index), a miss, a
// missing element and the call fall-back take the whole FindVariable each
// time: the memo path changes and evaluates nothing before it gives up, so
// the whole lookup is still the first to evaluate anything nested.
//
// A hit is remembered where the lookup finds it: in the main list, or,
// inside a subroutine, among the globals behind the call's chain (each
// name of the site on its own). Every value of the list generation stands
// for one value of the globals' generation, so a global hit holds under
// it like any other. Under a new list generation (every call makes a new
// chain) the chain is walked again; while it lacks the name and the
// globals' generation is the one of the memo, the global is taken again
// without a look into the globals.
#include <cstdlib>
#include <cstring>
#include "data/data_state.h"
#include "eval/compiled.h"

namespace {

struct SiteName {
    const char* key = nullptr;
    size_t len = 0;
    const char* index = nullptr;   // null: no index
    size_t indexLen = 0;
    SiteShape shape = SITE_NONE;
};

struct SiteChars {
    bool of[256];
    SiteChars() : of() {
        for (int c = '!'; c < 0xFE; c++) of[c] = !strchr(".[]#\",()*+-<>|&=~^/@%;:!'", c);
    }
};
const SiteChars kSiteChars;

const char* SitePart(const char* s, const char** start, size_t* len) {
    s = SkipBlanks(s);
    *start = s;
    while (kSiteChars.of[(unsigned char)*s]) s++;
    *len = (size_t)(s - *start);
    return SkipBlanks(s);
}

bool ParseSite(const char* s, SiteName* site) {
    s = SitePart(s, &site->key, &site->len);
    site->shape = SITE_PLAIN;
    if (*s == '[') {
        s = SitePart(s + 1, &site->index, &site->indexLen);
        if (*s != ']' || site->indexLen == 0) return false;
        s = SkipBlanks(s + 1);
        bool digits = site->index[0] >= '0' && site->index[0] <= '9';
        for (size_t i = 0; digits && i < site->indexLen; i++)
            if (site->index[i] < '0' || site->index[i] > '9') return false;
        if (!digits && site->indexLen > NAME_MAX_KEPT) return false;
        site->shape = digits ? SITE_NUMBER : SITE_NAME_INDEX;
    }
    return !*s && site->len > 0 && site->len <= NAME_MAX_KEPT;
}

// The element that the lookup selects for a one-index site; null where it
// would do anything else (an error, a look into the globals).
Variable* SiteElement(Keltra& k, Variable* r, const NameMemo& m) {
    if (r->type == T_STRING && r->auxB == 1 && r->dims[0] > 0) r->auxA = r->dims[0];
    if (!r->isIndexed) return r;          // an index on a scalar is not read
    int64_t ix[3] = {m.number, 0, 0};
    if (m.shape == SITE_NAME_INDEX) {
        Variable* iv = m.indexHit;
        if (!iv) return nullptr;
        ResolvePlain(iv);
        if (iv->type != T_INT || !iv->data) return nullptr;
        int32_t n;
        memcpy(&n, iv->data, sizeof n);
        ix[0] = n;
    }
    if (ix[0] < 0 || ix[0] >= r->dims[0]) return nullptr;
    unsigned char saved = k.error;
    if (PlaceElement(k, r, ix, 1)) return r;
    k.error = saved;
    return nullptr;
}

// A walk that finds a name of the current chain near its start again by
// place. A chain never holds two records of one name (the creation of a
// second one is refused), and a name found in the chain is none of the
// fixed static names: the record at the same place with the same name is
// what the whole walk finds. A call's chain is made anew on every call, in
// the same order, so a name seen in the last call is found in one step.
// A hit among the globals behind the chain has the place GLOBAL_PLACE.
enum { CHAIN_PLACES = 16, GLOBAL_PLACE = 0xFF };

uint8_t ChainPlace(Keltra& k, const Variable* hit) {
    uint8_t place = 1;
    for (Variable* r = k.decimalVar.next; r && place <= CHAIN_PLACES; r = r->next, place++)
        if (r == hit) return place;
    return 0;
}

// A name written as it was declared needs no case folding.
inline bool SameName(const char* stored, const char* key, size_t len) {
    size_t i = 0;
    while (i < len && stored[i] == key[i]) i++;
    return (len > 0 && i == len && !stored[len]) || NameEquals(stored, key, len);
}

// The record at `place` of the current chain when it has the name.
Variable* AtPlace(Keltra& k, uint8_t place, const char* key, size_t len) {
    Variable* r = k.decimalVar.next;
    for (uint8_t p = place; r && p > 1; p--) r = r->next;
    return r && SameName(r->name, key, len) ? r : nullptr;
}

// The globals chain the lookup goes on to after a miss in the main list:
// only while a subroutine runs (at the top the globals are the current
// chain) and there are globals.
Variable* GlobalsBehind(const Keltra& k) {
    return k.scopeList.Count() > 0 ? static_cast<Variable*>(k.scopeList.Head()) : nullptr;
}

// The record the lookup's walks find for a name, and its place. `known`
// is the global that this place found under the globals' generation as it
// stands (null: none).
Variable* MatchByPlace(Keltra& k, const char* key, size_t len, uint8_t* place, Variable* known) {
    bool wasGlobal = *place == GLOBAL_PLACE;
    if (*place && !wasGlobal) {
        if (Variable* r = AtPlace(k, *place, key, len)) return r;
    }
    Variable* hit = MatchName(k, &k.stdoutVar, key, len);
    *place = hit ? ChainPlace(k, hit) : 0;
    if (hit) return hit;
    Variable* globals = GlobalsBehind(k);
    if (!globals) return nullptr;
    hit = wasGlobal && known ? known : MatchName(k, globals, key, len);
    if (hit) *place = GLOBAL_PLACE;
    return hit;
}

// The memo's text read before: only the walks are done again.
bool Rematch(Keltra& k, NameMemo& m) {
    bool held = m.globals == k.globalsGeneration;
    m.hit = MatchByPlace(k, m.text + m.keyAt, m.keyLen, &m.keyPos, held ? m.hit : nullptr);
    if (!m.hit) {
        m.shape = SITE_NONE;
        return false;
    }
    m.indexHit = m.shape == SITE_NAME_INDEX
                     ? MatchByPlace(k, m.text + m.indexAt, m.indexLen, &m.indexPos, held ? m.indexHit : nullptr)
                     : nullptr;
    m.generation = k.listGeneration;
    m.globals = k.globalsGeneration;
    return true;
}

// Looks the site up afresh into the memo; false when it is not one to
// remember.
bool Remember(Keltra& k, const char* text, NameMemo& m) {
    if (m.shape != SITE_NONE && SameMemoText(text, m)) return Rematch(k, m);
    m.shape = SITE_NONE;
    SiteName site;
    size_t n = strnlen(text, NAME_MEMO_TEXT + 1);
    if (n > NAME_MEMO_TEXT || !ParseSite(text, &site)) return false;
    m.keyPos = m.indexPos = 0;
    m.hit = MatchByPlace(k, site.key, site.len, &m.keyPos, nullptr);
    if (!m.hit) return false;
    m.indexHit =
        site.shape == SITE_NAME_INDEX ? MatchByPlace(k, site.index, site.indexLen, &m.indexPos, nullptr) : nullptr;
    m.number = 0;
    if (site.shape == SITE_NUMBER) {
        char buf[NAME_MEMO_TEXT + 1];
        memcpy(buf, site.index, site.indexLen);
        buf[site.indexLen] = 0;
        m.number = strtoll(buf, nullptr, 0);    // as an index literal is read
    }
    m.generation = k.listGeneration;
    m.globals = k.globalsGeneration;
    memcpy(m.text, text, n + 1);
    m.keyAt = (uint8_t)(site.key - text);
    m.keyLen = (uint8_t)site.len;
    m.indexAt = site.index ? (uint8_t)(site.index - text) : 0;
    m.indexLen = (uint8_t)site.indexLen;
    m.shape = site.shape;
    return true;
}

// Kept out of line: the fresh path is the hot one.
__attribute__((noinline)) bool RememberAgain(Keltra& k, const char* text, NameMemo& m) {
    return Remember(k, text, m);
}

}  // namespace

static bool Fresh(const Keltra& k, const char* name, const NameMemo& m) {
    return m.shape != SITE_NONE && m.generation == k.listGeneration && SameMemoText(name, m);
}

// The global a plain name's memo found, while the chain does not have
// the name and the globals stand as they were (see the top).
static __attribute__((noinline)) Variable* GlobalAgain(Keltra& k, const NameMemo& m) {
    bool held = m.globals == k.globalsGeneration && GlobalsBehind(k);
    return held && !MatchName(k, &k.stdoutVar, m.text + m.keyAt, m.keyLen) ? m.hit : nullptr;
}

// Rematch of a plain name, kept inline: a subroutine's names are in a
// chain made anew by every call, found again by place.
static Variable* PlainAgain(Keltra& k, NameMemo& m) {
    if (m.shape != SITE_PLAIN || !m.keyPos) return nullptr;
    Variable* r = m.keyPos == GLOBAL_PLACE ? GlobalAgain(k, m) : AtPlace(k, m.keyPos, m.text + m.keyAt, m.keyLen);
    if (!r) return nullptr;
    m.hit = r;
    m.generation = k.listGeneration;
    return r;
}

__attribute__((noinline)) Variable* Keltra::StaleVariable(const char* name, NameMemo* memo, bool fixedText) {
    NameMemo& m = *memo;
    bool same = m.shape != SITE_NONE && (fixedText || SameMemoText(name, m));
    // A stale memo is made again when the walks find the name (which is
    // all the whole lookup would do first).
    if (!same || m.generation != listGeneration) {
        if (same && PlainAgain(*this, m)) return ResolvePlain(m.hit);
        if (!RememberAgain(*this, name, m)) return nullptr;
    }
    return m.shape == SITE_PLAIN ? ResolvePlain(m.hit) : SiteElement(*this, m.hit, m);
}

Variable* Keltra::PlainNumber(const NameMemo& m) const {
    if (m.shape != SITE_PLAIN || m.generation != listGeneration || !m.hit) return nullptr;
    Variable* r = m.hit;
    return !r->isIndexed && IsNumberType(r->type) ? r : nullptr;
}

// An array of numbers has no text capacity to set and its element lies
// where PlaceElement puts it; SiteElement reads an INT index only.
bool Keltra::BindName(const NameMemo& m, BoundName* out) const {
    *out = BoundName{};
    if (m.shape == SITE_PLAIN) return (out->rec = PlainNumber(m)) != nullptr;
    if (m.shape != SITE_NAME_INDEX || m.generation != listGeneration || !m.hit || !m.indexHit) return false;
    Variable* r = m.hit;
    Variable* iv = m.indexHit;
    if (!r->isIndexed || !IsNumberType(r->type) || iv->isIndexed || iv->type != T_INT) return false;
    out->rec = r;
    out->index = iv;
    return true;
}

// The value of an index form as the lookup takes an index expression's
// (truncated to a whole number); false, with the error code as it was,
// where the form declines or fails (the lookup then meets the same).
static bool IndexFromForm(Keltra& k, const IndexedName& x, int64_t* out) {
    unsigned char saved = k.error;
    k.error = 0;
    double d;
    bool ok = RunNumeric(k, *x.index, &d) && !k.error;
    k.error = saved;
    if (ok) *out = TruncTo64(d);
    return ok;
}

// An element whose index form runs as it is selected; it reads names
// only, so giving up after it ran leaves nothing the lookup would not do
// the same way.
static Variable* ComputedElement(Keltra& k, const BoundName& b) {
    Variable* r = b.rec;
    int64_t n;
    if (!r->isIndexed || !r->base || !IsNumberType(r->type) || !IndexFromForm(k, *b.indexed, &n)) return nullptr;
    if (n < 0 || n >= r->dims[0]) return nullptr;
    uint64_t unit = kTypes[r->type].elementSize;
    if ((uint64_t)n * unit + unit > (uint64_t)r->count * unit) return nullptr;
    r->data = r->base + (uint64_t)n * unit;
    return r;
}

// What SiteElement and PlaceElement do for a binding (see BoundRecord).
Variable* Keltra::BoundElement(const BoundName& b) {
    return b.indexed ? ComputedElement(*this, b) : BoundIntElement(b);
}

Variable* Keltra::FindVariableMemo(char* name, NameMemo* memo, int allowCall) {
    if (!memo || !name) return FindVariable(name, nullptr, allowCall);
    NameMemo& m = *memo;
    if (m.shape == SITE_PLAIN && m.generation != listGeneration && SameMemoText(name, m) && PlainAgain(*this, m))
        return ResolvePlain(m.hit);
    if (Fresh(*this, name, m) || Remember(*this, name, m)) {
        if (m.shape == SITE_PLAIN) return ResolvePlain(m.hit);
        if (Variable* r = SiteElement(*this, m.hit, m)) return r;
    }
    return FindVariable(name, nullptr, allowCall);
}

Variable* Keltra::FindGlobalMemo(char* name, GlobalMemo* memo) {
    enum { NOWHERE, AT_TOP, IN_CALL };
    int where = scopeList.Count() == 0 ? AT_TOP : scopeList.Head() ? IN_CALL : NOWHERE;
    if (memo && memo->hit && memo->generation == globalsGeneration && memo->where == where &&
        (where == AT_TOP || !MatchName(*this, &stdoutVar, name + memo->keyAt, memo->keyLen)))
        return ResolvePlain(memo->hit);
    SiteName site;
    if (!memo || where == NOWHERE || !ParseSite(name, &site) || site.shape != SITE_PLAIN) {
        if (memo) memo->hit = nullptr;
        return FindVariable(name, nullptr, 0);
    }
    // The static records and the current chain come first, as in the walk
    // (above for a remembered name). While no subroutine runs, the current
    // chain is the globals: every change to it is one to their generation.
    Variable* v = FindVariable(name, nullptr, 0);
    bool global = v && site.key - name <= UINT8_MAX &&
                  (where == AT_TOP || !MatchName(*this, &stdoutVar, site.key, site.len));
    memo->hit = global ? v : nullptr;
    memo->generation = globalsGeneration;
    memo->keyAt = (uint8_t)(site.key - name);
    memo->keyLen = (uint8_t)site.len;
    memo->where = (uint8_t)where;
    return v;
}
