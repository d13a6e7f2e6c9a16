// The per-line memos of line_cache.h.
//
// A decoded line is kept as the record's pristine state right after
// DecodeLine: code, argument count, where the statement text begins, and
// the used bytes of each argument text with its class. Handlers edit
// their record in place (a text literal's closing quote becomes NUL, a
// one-line conditional decodes its then-part into it), so every run of
// the line copies the kept state into the record afresh.
// DecodeLine may edit the line itself on its first decode (a parenthesis
// pair blanked, the line cut at a 26th argument); the kept copy of the
// line is its text after that edit, and a line whose text no longer
// matches the copy is decoded again.
// The parts of a one-line conditional are decoded from a copy of the
// part's text; such a part keeps that copy, and its records' statement
// text points into it. Nothing writes through a record's statement text.
#include "engine/line_cache.h"
#include <cstdlib>
#include <cstring>
#include <string>

enum { ARG_COPY_WORD = 8 };

static char* KeptText(DecodedLine* d) {
    return reinterpret_cast<char*>(KeptArgClasses(d) + d->argCount);
}

static char* ArgBytes(DecodedLine* d) {
    return KeptText(d) + d->textSize + 1;
}

static void FreeEntry(DecodedLine* d) {
    if (!d) return;
    FreeEntry(d->parts[0]);
    FreeEntry(d->parts[1]);
    free(d);
}

LineCache::~LineCache() {
    Reset();
}

void LineCache::Reset() {
    for (DecodedLine* d : decoded) FreeEntry(d);
    for (DecodedLine* d : retired) FreeEntry(d);
    decoded.clear();
    retired.clear();
    caseTests.clear();
    ForgetPartners();
}

void LineCache::ForgetPartners() {
    for (std::vector<int64_t>& v : partners) v.clear();
}

// The kept state of rec, whose statement text lies in text[0..size].
// Null when rec cannot be kept (or memory runs out: the line is then
// decoded each time).
static DecodedLine* MakeEntry(Keltra& k, const StatementRecord* rec, const char* text, size_t size) {
    const char* st = rec->statementText;
    if (rec->rewrite || !st || st < text || st > text + size || rec->argCount > MAX_ARGS ||
        size > UINT32_MAX - 1)
        return nullptr;
    size_t argBytes = 0;
    for (int a = 0; a < rec->argCount; a++) {
        size_t n = strnlen(rec->argText[a], ARG_TEXT_SIZE);
        if (n >= ARG_TEXT_SIZE || rec->argClass[a] < 0 || rec->argClass[a] > 255) return nullptr;
        argBytes += n + 1;
    }
    static_assert(sizeof(DecodedLine) % alignof(ArgMemo) == 0, "memos follow the entry");
    size_t bytes = sizeof(DecodedLine) + rec->argCount * (sizeof(ArgMemo) + sizeof(uint16_t) + 1) +
                   size + 1 + argBytes + ARG_COPY_WORD;
    DecodedLine* d = static_cast<DecodedLine*>(malloc(bytes));
    if (!d) return nullptr;
    memset(reinterpret_cast<char*>(d) + bytes - ARG_COPY_WORD, 0, ARG_COPY_WORD);
    d->line = nullptr;
    d->parts[0] = d->parts[1] = nullptr;
    d->textSize = (uint32_t)size;
    d->textOffset = (uint32_t)(st - text);
    d->code = rec->code;
    d->argCount = rec->argCount;
    d->run = k.fastPaths && k.lineTier ? k.lineTier->lower(rec) : 0;
    d->runForm = ExprMemo{nullptr, 0};
    d->bound = BoundLine{};
    d->then = ThenMemo{0, false, -1, {false, false}};
    memset(KeptMemos(d), 0, sizeof(ArgMemo) * d->argCount);
    uint16_t* len = KeptArgLengths(d);
    unsigned char* cls = KeptArgClasses(d);
    memcpy(KeptText(d), text, size);
    KeptText(d)[size] = 0;
    d->kept = KeptText(d);
    char* out = ArgBytes(d);
    d->runArg[0] = d->runArg[1] = out;
    d->runLen[0] = d->runLen[1] = 0;
    for (int a = 0; a < rec->argCount; a++) {
        len[a] = (uint16_t)strlen(rec->argText[a]);
        cls[a] = (unsigned char)rec->argClass[a];
        memcpy(out, rec->argText[a], (size_t)len[a] + 1);
        if (a < 2) {
            d->runArg[a] = out;
            d->runLen[a] = len[a];
        }
        out += len[a] + 1;
    }
    return d;
}

// An argument text of n bytes (its NUL included) copied in whole words:
// a record's argument slots are ARG_TEXT_SIZE bytes, a multiple of the
// word, and the kept texts are followed by a word of the entry, so the
// bytes read and written past the NUL lie in the same blocks.
static_assert(ARG_TEXT_SIZE % ARG_COPY_WORD == 0, "argument slots hold whole words");
static void CopyArgument(char* to, const char* from, size_t n) {
    for (size_t i = 0; i < n; i += ARG_COPY_WORD) memcpy(to + i, from + i, ARG_COPY_WORD);
}

// The record as DecodeLine left it, its statement text in `base`.
static void Restore(DecodedLine* d, StatementRecord* rec, char* base) {
    rec->resultType = T_NONE;
    rec->redirect = 0;
    if (rec->rewrite) {            // as DecodeLine drops an earlier call's rewrite
        free(rec->rewrite);
        rec->rewrite = nullptr;
    }
    rec->code = d->code;
    rec->argCount = d->argCount;
    rec->statementText = base + d->textOffset;
    rec->memos = KeptMemos(d);
    const uint16_t* len = KeptArgLengths(d);
    const unsigned char* cls = KeptArgClasses(d);
    const char* src = ArgBytes(d);
    for (int a = 0; a < d->argCount; a++) {
        CopyArgument(rec->argText[a], src, (size_t)len[a] + 1);
        rec->argClass[a] = cls[a];
        src += len[a] + 1;
    }
}

// The compare kept out of line here: inlined twice, it makes the run
// loop's step too large to be inlined into the loop itself, which costs
// every line more than the call (select and sieve took 4% more).
__attribute__((noinline)) static bool Matches(const DecodedLine* d, const char* line) {
    return StillMatches(d, line);
}

bool RunQuickLine(Keltra& k, StatementRecord* rec, uint32_t i) {
    LineCache& lc = Lines(k);
    if (i >= lc.decoded.size() || !k.lineTier) return false;
    DecodedLine* d = lc.decoded[i];
    return d && d->run && Matches(d, k.lines[i]) && k.lineTier->run(k, rec, d, i);
}

int RestoreDecoded(Keltra& k, StatementRecord* rec, uint32_t i, bool quickTried) {
    LineCache& lc = Lines(k);
    if (i >= lc.decoded.size() || !lc.decoded[i]) return KEPT_NONE;
    DecodedLine* d = lc.decoded[i];
    char* line = k.lines[i];
    if (!Matches(d, line)) return KEPT_NONE;
    if (d->run && !quickTried && k.lineTier && k.lineTier->run(k, rec, d, i)) return KEPT_RAN;
    Restore(d, rec, line);
    return KEPT_RESTORED;
}

// An entry the line no longer matches is put aside first: what is asked
// of the line's entry from now on (its parts, its then-token) must be
// about the text just decoded, or nothing.
int DecodeAndKeep(Keltra& k, StatementRecord* rec, uint32_t i) {
    char* line = k.lines[i];
    std::string before(line);
    LineCache& lc = Lines(k);
    if (i < lc.decoded.size() && lc.decoded[i]) {
        // It may still be running (a part of it deeper on the stack): it
        // is freed with the rest at the end of the run.
        lc.retired.push_back(lc.decoded[i]);
        lc.decoded[i] = nullptr;
    }
    int rc = k.DecodeLine(rec, line);
    if (before != line) {
        // A conditional line cut at its 26th argument may have lost its
        // then-token, which decides whether it opens a block: the scans
        // are done again.
        lc.ForgetPartners();
        return rc;
    }
    if (rc) return rc;
    DecodedLine* d = MakeEntry(k, rec, line, before.size());
    if (!d) return 0;
    d->line = line;
    if (lc.decoded.size() < k.lineCount) lc.decoded.resize(k.lineCount, nullptr);
    lc.decoded[i] = d;
    return 0;
}

DecodedLine* InlineOwner(Keltra& k, const StatementRecord* rec) {
    LineCache& lc = Lines(k);
    uint32_t i = k.currentLine;
    if (!k.lines || i >= k.lineCount || i >= lc.decoded.size() || !lc.decoded[i]) return nullptr;
    DecodedLine* d = lc.decoded[i];
    if (d->line != k.lines[i] || rec->statementText != k.lines[i] + d->textOffset) return nullptr;
    return d;
}

bool RestoreInline(Keltra& k, StatementRecord* rec, DecodedLine* owner, int part) {
    (void)k;
    if (!owner || part < 0 || part > 1 || !owner->parts[part]) return false;
    DecodedLine* d = owner->parts[part];
    Restore(d, rec, KeptText(d));
    return true;
}

ThenMemo* ThenTokenMemo(DecodedLine* owner) {
    return owner ? &owner->then : nullptr;
}

void KeepInline(Keltra& k, const StatementRecord* rec, DecodedLine* owner, int part,
                const char* copy, size_t size) {
    if (!owner || part < 0 || part > 1 || owner->parts[part]) return;
    owner->parts[part] = MakeEntry(k, rec, copy, size);
}

CaseTest* CaseTestMemo(Keltra& k, uint32_t line) {
    if (!k.lines || line >= k.lineCount) return nullptr;
    std::vector<CaseTest>& v = Lines(k).caseTests;
    if (v.size() < k.lineCount) v.resize(k.lineCount, CaseTest{});
    return &v[line];
}

int64_t* PartnerMemo(Keltra& k, PartnerKind kind, uint32_t from) {
    if (!k.lines || from >= k.lineCount) return nullptr;
    std::vector<int64_t>& v = Lines(k).partners[kind];
    if (v.size() < k.lineCount) v.resize(k.lineCount, PARTNER_UNKNOWN);
    return &v[from];
}
